/*
 * Passes only its first argument to the desktop's default handler, as a local file URL, and
 * returns whether it opened.
 */
#include "ui/app/HelpViewer.h"

#include <QDesktopServices>
#include <QUrl>

namespace kavelto::ui {

bool TDesktopHelpViewer::Show(const QString& helpFile, const QString& /*topic*/, const QString& /*anchor*/) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile));
}

} // namespace kavelto::ui
