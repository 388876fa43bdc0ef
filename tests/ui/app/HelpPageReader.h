#pragma once

// Reads the program's help pages as the help window reads them: through a QTextBrowser, so
// that what counts as an anchor, a link or a picture is what the reader's window makes of
// the HTML.

#include <QDir>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

namespace kavelto::ui::test {

// The help pages in the repository.
inline QString HelpPagesDir() {
    return QStringLiteral(KAVELTO_HELP_DIR);
}

struct THelpPage {
    QString Title;
    QSet<QString> Anchors;
    QStringList Links;    // hrefs as written
    QStringList Pictures; // image sources as written
};

inline THelpPage ReadHelpPage(const QString& path) {
    QTextBrowser browser;
    browser.setSource(QUrl::fromLocalFile(path));
    THelpPage page;
    page.Title = browser.documentTitle();
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        // An id on a block element lands on the block's format, an id on a heading or an
        // inline element on its first characters.
        for (const QString& name : block.charFormat().anchorNames()) {
            page.Anchors.insert(name);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& name : format.anchorNames()) {
                page.Anchors.insert(name);
            }
            if (format.isAnchor() && !format.anchorHref().isEmpty() &&
                !page.Links.contains(format.anchorHref())) {
                page.Links << format.anchorHref();
            }
            if (format.isImageFormat()) {
                page.Pictures << format.toImageFormat().name();
            }
        }
    }
    return page;
}

} // namespace kavelto::ui::test
