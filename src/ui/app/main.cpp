#include <QApplication>
#include <QScreen>

#include "ui/app/AppSetup.h"
#include "ui/app/AppWindows.h"
#include "ui/app/MainUnit.h"
#include "ui/report/ReportExport.h"
#include "ui/view3d/Site3DExport.h"

int main(int argc, char** argv) {
    // kavelto --export-pdf OUT.pdf ... FILE.msh writes reports without a window.
    if (kavelto::ui::WantsReportExport(argc, argv)) {
        return kavelto::ui::RunReportExport(argc, argv);
    }
    // kavelto --export-3d OUT.png [--size WxH] FILE.msh renders the 3D view without a window.
    if (kavelto::ui::WantsSite3DExport(argc, argv)) {
        return kavelto::ui::RunSite3DExport(argc, argv);
    }
    QApplication app(argc, argv);
    kavelto::ui::SetupApplication(app);

    kavelto::ui::TMainForm mainForm;
    kavelto::ui::InstallWindows(mainForm);
    // Every argument that names an existing file is loaded, in order, once the window shows.
    mainForm.SetStartupFiles(QCoreApplication::arguments().mid(1));
    // Without a window manager (a bare X server) "maximised" means nothing: start with the
    // size of the screen so the window fills it either way.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        mainForm.setGeometry(screen->availableGeometry());
    }
    mainForm.showMaximized();
    return QApplication::exec();
}
