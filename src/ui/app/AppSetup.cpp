/*
 * Prepares the process before its first window. SetupApplication sets, in order, the name, the
 * icon, the desktop entry, the font substitutions, Qt's Japanese translation and the window roles.
 * AppIcon registers the linked-in resources on its first call, so any caller can use it without an
 * earlier step. HasLongOption and RunBatchMode serve the runs without a window, which choose their
 * mode from argv.
 */
#include "ui/app/AppSetup.h"

#include <cstring>
#include <exception>
#include <iostream>

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/common/Error.h"
#include "ui/app/ToolWindow.h"

// Resources of a static library are linked in only when initialised by name, and the
// initialiser lives in the global namespace.
static void InitAppResources() {
    Q_INIT_RESOURCE(kavelto);
}

namespace kavelto::ui {

void InstallFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"));
}

bool InstallJapaneseTranslation(QApplication& app) {
    // Parented to the application so that it lives as long as the application; a translator that
    // fails to load is deleted at once.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

QIcon AppIcon() {
    // The static is initialised only on the first call, so the resources are registered once
    // however often the icon is asked for.
    static const bool initialised = (InitAppResources(), true);
    (void)initialised;
    return QIcon(QStringLiteral(":/kavelto/kavelto.svg"));
}

void SetupApplication(QApplication& app) {
    QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
    QApplication::setWindowIcon(AppIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("kavelto"));
    InstallFontSubstitutes();
    InstallJapaneseTranslation(app);
    InstallWindowRoles();
}

int RunBatchMode(const std::function<int()>& work) {
    try {
        return work();
    } catch (const EKaveltoError& e) {
        std::cerr << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "kavelto: " << e.what() << "\n";
    }
    return 1;
}

bool HasLongOption(int argc, char** argv, const char* name) {
    const std::size_t n = std::strlen(name);
    // Starts at 1 to skip the program name. The character after the prefix must end the argument
    // or be '=', so "--export-pdf" does not match "--export-pdfx".
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0 && (argv[i][n] == '\0' || argv[i][n] == '='))
            return true;
    return false;
}

} // namespace kavelto::ui
