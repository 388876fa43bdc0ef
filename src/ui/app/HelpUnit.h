#pragma once

#include <functional>

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "ui/app/HelpViewer.h"

class QAction;
class QLabel;
class QLineEdit;
class QTextBrowser;

namespace kavelto {
class IPrompter;
}

namespace kavelto::ui {

// The help is a folder of HTML pages: the contents page, one page per help topic named after
// the topic ("DataMenu" → DataMenu.html) with an element id for every anchor the windows
// open, and the pictures beside them.
inline constexpr const char* kHelpContentsPage = "index.html";

// The folders where the pages may be, in the order they are tried: "help" beside the program
// (the build tree links it there) and the share folder of an installed program
// (<prefix>/bin/kavelto → <prefix>/share/kavelto/help).
QStringList HelpFolderCandidates(const QString& programDir);

// The first of `candidates` that holds the contents page; empty when none does.
QString FindHelpFolder(const QStringList& candidates);

// The page of a help topic; the contents page for an empty topic.
QString HelpPageName(const QString& helpTxt);

// The program's help window: the pages in a text browser with the contents, back and forward,
// and a find field for the page shown. One window for the life of its owner; each request
// shows the page asked for, at its anchor.
class THelpForm : public QMainWindow {
    Q_OBJECT

public:
    explicit THelpForm(QWidget* parent = nullptr);

    void SetPrompter(IPrompter* prompter) { FPrompter = prompter; }

    // The folder whose contents page 目次 returns to.
    void SetFolder(const QString& folder);
    const QString& Folder() const { return FFolder; }

    // Shows `page` (a file name inside the folder) scrolled to the element `anchor`.
    void ShowPage(const QString& page, const QString& anchor);
    void ShowContents();

    // Selects the next (or previous) place where the find field's text occurs on the page,
    // going round the page's end; false when the text is nowhere on it.
    bool FindText(bool backward);

    QTextBrowser* Browser() const { return FBrowser; }
    QLineEdit* FindEdit() const { return FFindEdit; }
    QAction* ContentsAction() const { return FContentsAction; }
    QAction* BackAction() const { return FBackAction; }
    QAction* ForwardAction() const { return FForwardAction; }
    QAction* FindNextAction() const { return FFindNextAction; }
    QAction* FindPreviousAction() const { return FFindPreviousAction; }
    QLabel* FindStatus() const { return FFindStatus; }

private:
    void Guard(const std::function<void()>& body);
    void PageChanged();

    IPrompter* FPrompter = nullptr;
    QString FFolder;
    QTextBrowser* FBrowser;
    QLineEdit* FFindEdit;
    QLabel* FFindStatus;
    QAction* FContentsAction;
    QAction* FBackAction;
    QAction* FForwardAction;
    QAction* FFindNextAction;
    QAction* FFindPreviousAction;
};

// Shows the help in the program's own help window. The window belongs to the main window; a
// request made from a modal dialog moves it under that dialog, since a modal dialog blocks
// every window that is not its own and the help must stay readable beside it.
class THelpBrowserViewer : public IHelpViewer {
public:
    THelpBrowserViewer(QWidget* mainWindow, std::function<IPrompter*()> prompter);
    ~THelpBrowserViewer() override;

    bool Show(const QString& helpFolder, const QString& page, const QString& anchor) override;

    // The help window; null until the first request (and after its owner went away).
    THelpForm* Form() const { return FForm; }

private:
    QWidget* FMainWindow;
    std::function<IPrompter*()> FPrompter;
    QPointer<THelpForm> FForm;
};

} // namespace kavelto::ui
