/*
 * Finds the help pages and shows them in one help window with contents, back, forward and in-page
 * search. HelpFolderCandidates and FindHelpFolder pick the first folder that holds the contents
 * page, trying the folder beside the program before the install location. HelpPageName maps a help
 * key to its file. THelpBrowserViewer creates the THelpForm on its first Show, placing it beside
 * its owner, and moves it under whichever modal window is active on later calls. Each Show then
 * sets the prompter, the folder and the page. The form runs its toolbar and search commands
 * through RunGuarded, so a failure shows in the error box.
 */
#include "ui/app/HelpUnit.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>

#include "ui/app/Guard.h"

// Where an installed program finds its help, relative to the folder of the program; the
// install rule puts the pages there.
#ifndef KAVELTO_HELP_FROM_BIN
#define KAVELTO_HELP_FROM_BIN "../share/kavelto/help"
#endif

namespace kavelto::ui {
namespace {

constexpr const char* kWindowTitle = "Kavelto ヘルプ";

} // namespace

QStringList HelpFolderCandidates(const QString& programDir) {
    const QDir dir(programDir);
    return {QDir::cleanPath(dir.filePath(QStringLiteral("help"))),
            QDir::cleanPath(dir.filePath(QStringLiteral(KAVELTO_HELP_FROM_BIN)))};
}

QString FindHelpFolder(const QStringList& candidates) {
    for (const QString& folder : candidates) {
        // A folder counts only when it holds the contents page; if none does, the result is empty.
        if (QFileInfo(QDir(folder).filePath(QLatin1String(kHelpContentsPage))).isFile()) {
            return folder;
        }
    }
    return {};
}

QString HelpPageName(const QString& helpTxt) {
    // An empty key opens the contents; "survey" becomes "survey.html".
    return helpTxt.isEmpty() ? QString::fromLatin1(kHelpContentsPage) : helpTxt + QStringLiteral(".html");
}

// --- the help window -------------------------------------------------------------------------

THelpForm::THelpForm(QWidget* parent)
    : QMainWindow(parent, Qt::Window), FBrowser(new QTextBrowser(this)), FFindEdit(new QLineEdit(this)),
      FFindStatus(new QLabel(this)) {
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    // Wide enough for the pictures of the windows on the pages.
    resize(820, 700);

    FBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    FBrowser->setAccessibleName(QStringLiteral("ヘルプページ"));
    // Pages link to each other by relative names; a link to the web goes to the web browser.
    FBrowser->setOpenExternalLinks(true);
    setCentralWidget(FBrowser);

    QToolBar* bar = addToolBar(QStringLiteral("ヘルプ"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    FContentsAction = bar->addAction(QStringLiteral("目次"));
    FContentsAction->setObjectName(QStringLiteral("HelpContentsBtn"));
    FContentsAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    FBackAction = bar->addAction(QStringLiteral("戻る"));
    FBackAction->setObjectName(QStringLiteral("HelpBackBtn"));
    FBackAction->setShortcut(QKeySequence::Back);
    // Back and forward start disabled and then follow the browser's history through the signals
    // connected below.
    FBackAction->setEnabled(false);
    FForwardAction = bar->addAction(QStringLiteral("進む"));
    FForwardAction->setObjectName(QStringLiteral("HelpForwardBtn"));
    FForwardAction->setShortcut(QKeySequence::Forward);
    FForwardAction->setEnabled(false);
    bar->addSeparator();

    FFindEdit->setObjectName(QStringLiteral("HelpFindEdit"));
    FFindEdit->setAccessibleName(QStringLiteral("ページ内検索"));
    FFindEdit->setPlaceholderText(QStringLiteral("ページ内検索"));
    FFindEdit->setClearButtonEnabled(true);
    FFindEdit->setMaximumWidth(220);
    bar->addWidget(FFindEdit);
    FFindNextAction = bar->addAction(QStringLiteral("次を検索"));
    FFindNextAction->setObjectName(QStringLiteral("HelpFindNextBtn"));
    FFindNextAction->setShortcut(QKeySequence::FindNext);
    FFindPreviousAction = bar->addAction(QStringLiteral("前を検索"));
    FFindPreviousAction->setObjectName(QStringLiteral("HelpFindPreviousBtn"));
    FFindPreviousAction->setShortcut(QKeySequence::FindPrevious);
    FFindStatus->setObjectName(QStringLiteral("HelpFindStatus"));
    FFindStatus->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(FFindStatus);

    // The standard Find key is a window action rather than a toolbar button, so it works anywhere
    // in the form and only moves the focus to the search box.
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] {
        FFindEdit->setFocus(Qt::ShortcutFocusReason);
        FFindEdit->selectAll();
    });

    connect(FContentsAction, &QAction::triggered, this, [this] { Guard([this] { ShowContents(); }); });
    connect(FBackAction, &QAction::triggered, this, [this] { Guard([this] { FBrowser->backward(); }); });
    connect(FForwardAction, &QAction::triggered, this, [this] { Guard([this] { FBrowser->forward(); }); });
    connect(FBrowser, &QTextBrowser::backwardAvailable, FBackAction, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, FForwardAction, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::sourceChanged, this, [this] { Guard([this] { PageChanged(); }); });
    connect(FFindEdit, &QLineEdit::returnPressed, this, [this] { Guard([this] { FindText(false); }); });
    // Typing clears an old "not found" message, so the message never describes a different search.
    connect(FFindEdit, &QLineEdit::textChanged, FFindStatus, &QLabel::clear);
    connect(FFindNextAction, &QAction::triggered, this, [this] { Guard([this] { FindText(false); }); });
    connect(FFindPreviousAction, &QAction::triggered, this, [this] { Guard([this] { FindText(true); }); });
}

void THelpForm::Guard(const std::function<void()>& body) {
    RunGuarded(FPrompter, body);
}

void THelpForm::SetFolder(const QString& folder) {
    FFolder = folder;
}

void THelpForm::ShowPage(const QString& page, const QString& anchor) {
    // Pages are local files under FFolder, so SetFolder must come first; Show always calls it just
    // before.
    QUrl url = QUrl::fromLocalFile(QDir(FFolder).filePath(page));
    if (!anchor.isEmpty()) {
        url.setFragment(anchor);
    }
    // The same page again at another anchor only scrolls; at the same anchor, the browser
    // would do nothing, yet the reader may have scrolled away since.
    if (url == FBrowser->source() && !anchor.isEmpty()) {
        FBrowser->scrollToAnchor(anchor);
        return;
    }
    FBrowser->setSource(url);
}

void THelpForm::ShowContents() {
    ShowPage(QString::fromLatin1(kHelpContentsPage), QString());
}

void THelpForm::PageChanged() {
    const QString title = FBrowser->documentTitle();
    // A page titled 目次 gives the window title "Kavelto ヘルプ - 目次".
    setWindowTitle(title.isEmpty() ? QString::fromUtf8(kWindowTitle)
                                   : QString::fromUtf8(kWindowTitle) + QStringLiteral(" - ") + title);
    // A find message from the previous page no longer applies.
    FFindStatus->clear();
}

bool THelpForm::FindText(bool backward) {
    const QString text = FFindEdit->text();
    FFindStatus->clear();
    if (text.isEmpty()) {
        return false;
    }
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A new search starts from what the reader sees, not from the top of the page: opened at
    // a section, the section's own words come first.
    const QTextCursor current = FBrowser->textCursor();
    // If the selection already equals the search text, a previous find left it there, and the
    // search goes on from it. Otherwise the cursor moves to the visible corner in the search
    // direction.
    if (current.selectedText().compare(text, Qt::CaseInsensitive) != 0) {
        const QRect view = FBrowser->viewport()->rect();
        FBrowser->setTextCursor(FBrowser->cursorForPosition(backward ? view.bottomRight() : view.topLeft()));
    }
    if (FBrowser->find(text, flags)) {
        return true;
    }
    // Round the end of the page, as readers expect of a find that goes on.
    QTextCursor start(FBrowser->document());
    // The second try starts at the far end for the search direction: the start of the document
    // going forward, the end going backward.
    start.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    FBrowser->setTextCursor(start);
    if (FBrowser->find(text, flags)) {
        return true;
    }
    // Found nowhere: the reader's cursor is restored, and the label names the missing text.
    FBrowser->setTextCursor(current);
    FFindStatus->setText(QStringLiteral("「%1」はこのページにありません。").arg(text));
    return false;
}

// --- the viewer ------------------------------------------------------------------------------

THelpBrowserViewer::THelpBrowserViewer(QWidget* mainWindow, std::function<IPrompter*()> prompter)
    : FMainWindow(mainWindow), FPrompter(std::move(prompter)) {}

THelpBrowserViewer::~THelpBrowserViewer() {
    delete FForm.data();
}

bool THelpBrowserViewer::Show(const QString& helpFolder, const QString& page, const QString& anchor) {
    // A missing page returns false without creating or changing the window.
    if (!QFileInfo(QDir(helpFolder).filePath(page)).isFile()) {
        return false;
    }
    // The help is owned by the modal dialog in front if there is one, so it is not blocked behind
    // that dialog; otherwise the main window owns it.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr) {
        owner = FMainWindow;
    }
    if (!FForm) {
        FForm = new THelpForm(owner);
        // Beside the window that asked rather than over it: the reader looks at both.
        const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            const QRect free = screen->availableGeometry();
            // Example: on a free area 1024 wide and 728 high, the form becomes min(820, 682) = 682
            // wide and min(700, 688) = 688 high.
            FForm->resize(std::min(FForm->width(), free.width() * 2 / 3),
                          std::min(FForm->height(), free.height() - 40));
            // right() + 1 is the x just past the free area, so the form's right edge meets the
            // screen edge and its top meets the top of the free area.
            FForm->move(free.right() + 1 - FForm->width(), free.top());
        }
    } else if (FForm->parentWidget() != owner) {
        const QRect place = FForm->geometry();
        // setParent resets the window flags and hides the widget, so the flags are passed back and
        // the geometry restored; show below makes the form visible again.
        FForm->setParent(owner, FForm->windowFlags());
        FForm->setGeometry(place);
    }
    // The prompter is fetched on each Show, so the form reports errors through the current one;
    // without a getter, errors are not shown.
    FForm->SetPrompter(FPrompter ? FPrompter() : nullptr);
    FForm->SetFolder(helpFolder);
    FForm->show();
    FForm->ShowPage(page, anchor);
    // raise and activateWindow bring a form that is already open to the front on every request.
    FForm->raise();
    FForm->activateWindow();
    return true;
}

} // namespace kavelto::ui
