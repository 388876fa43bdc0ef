/*
 * Wraps three Qt file dialogs, one each for opening a project, saving a project and opening a
 * picture. Each public call goes through Dialog, which creates and configures its dialog on first
 * use only, and then through Run, which returns the first chosen file or an empty string. Because
 * the dialogs persist, their folder and file name carry over between calls. NameFilters turns the
 * "description|patterns" strings into Qt's filter form.
 */
#include "ui/app/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kavelto::ui {

QStringList NameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Entries are taken in pairs, and a trailing description without patterns is dropped. For
    // example, "全データ|*.*" becomes "全データ (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            if (p == QLatin1String("*.*")) {
                p = QStringLiteral("*");
            }
        }
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

TQtFileDialogs::TQtFileDialogs(QWidget* parent) : parent_(parent) {}

TQtFileDialogs::~TQtFileDialogs() {
    // QPointer becomes null when the parent has already deleted a dialog, and deleting null does
    // nothing.
    delete open_;
    delete save_;
    delete picture_;
}

QFileDialog& TQtFileDialogs::Dialog(QPointer<QFileDialog>& slot, bool project, bool save) {
    const char* filter = project ? kProjectFilter : kPictureFilter;
    // Configuration happens only at creation, so a slot's mode and filters stay fixed after its
    // first use.
    if (slot.isNull()) {
        slot = new QFileDialog(parent_);
        slot->setNameFilters(NameFilters(QString::fromUtf8(filter)));
        // The descriptions already say what the patterns are.
        slot->setOption(QFileDialog::HideNameFilterDetails);
        slot->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        slot->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (project) {
            slot->setDefaultSuffix(QStringLiteral("msh"));
        }
    }
    return *slot;
}

namespace {

QString Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString TQtFileDialogs::OpenProject() {
    return Run(Dialog(open_, true, false));
}

QString TQtFileDialogs::SaveProject(const std::optional<QString>& start) {
    QFileDialog& dialog = Dialog(save_, true, true);
    if (start) {
        const QFileInfo info(*start);
        // An empty start leaves the dialog in the folder it already shows.
        if (!start->isEmpty()) {
            dialog.setDirectory(info.absolutePath());
        }
        dialog.selectFile(info.fileName());
    }
    return Run(dialog);
}

QString TQtFileDialogs::OpenPicture() {
    return Run(Dialog(picture_, false, false));
}

} // namespace kavelto::ui
