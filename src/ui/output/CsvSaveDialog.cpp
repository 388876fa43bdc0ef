/*
 * Builds one save-file picker the first time Ask is called and reuses it afterwards, so its folder
 * and file name carry over between exports. Its name filters are kCsvFilter converted to Qt's
 * form.
 */
#include "ui/output/CsvSaveDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace kavelto::ui {

namespace {

// "description|p1;p2|..." as Qt's "description (p1 p2)"; "*.*" is any file,
// with or without a dot in its name.
QStringList CsvNameFilters() {
    // The parts alternate between description and pattern list. The loop condition drops a
    // trailing description that has no patterns. For example, "CSV形式(.csv)|*.csv" becomes
    // "CSV形式(.csv) (*.csv)".
    const QStringList parts = QString::fromUtf8(kCsvFilter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        patterns.replaceInStrings(QStringLiteral("*.*"), QStringLiteral("*"));
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

} // namespace

TCsvSaveDialog::~TCsvSaveDialog() {
    // QPointer reads null if the parent already destroyed the picker, and deleting null does
    // nothing.
    delete FDialog.data();
}

QString TCsvSaveDialog::Ask() {
    if (!FDialog) {
        FDialog = new QFileDialog(FParent);
        FDialog->setAcceptMode(QFileDialog::AcceptSave);
        FDialog->setFileMode(QFileDialog::AnyFile);
        FDialog->setDefaultSuffix(QStringLiteral("csv"));
        FDialog->setNameFilters(CsvNameFilters());
        FDialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    // Cancelling, or accepting with no file selected, yields an empty string.
    if (FDialog->exec() != QDialog::Accepted || FDialog->selectedFiles().isEmpty())
        return {};
    return FDialog->selectedFiles().constFirst();
}

} // namespace kavelto::ui
