// The program's help window: a page opened at its section, contents, back and forward, find,
// and the way the windows' help buttons reach it.

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/app/HelpPageReader.h"
#include "ui/app/HelpUnit.h"
#include "ui/app/MainUnit.h"
#include "ui/entry/BaseDataUnit.h"
#include "ui/entry/EntryWindows.h"
#include "ui/haul/CalcTransportUnit.h"
#include "ui/haul/HaulWindows.h"

namespace kavelto::ui {
namespace {

using test::HelpPagesDir;

QString PageOf(const QTextBrowser& browser) {
    return QFileInfo(browser.source().toLocalFile()).fileName();
}

// The top of the block that holds the element `anchor`, in the browser's document.
int AnchorTop(QTextBrowser& browser, const QString& anchor) {
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        bool here = block.charFormat().anchorNames().contains(anchor);
        for (auto it = block.begin(); !here && !it.atEnd(); ++it) {
            here = it.fragment().charFormat().anchorNames().contains(anchor);
        }
        if (here) {
            return int(browser.document()->documentLayout()->blockBoundingRect(block).top());
        }
    }
    return -1;
}

class HelpFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetFolder(HelpPagesDir());
        form.resize(700, 500);
        form.show();
        QApplication::processEvents();
    }
    THelpForm form;
};

TEST_F(HelpFormTest, OpensThePageScrolledToItsSection) {
    form.ShowPage(QStringLiteral("DataMenu.html"), QStringLiteral("ControlPoint"));
    QApplication::processEvents();
    QTextBrowser& browser = *form.Browser();
    EXPECT_EQ(PageOf(browser), QStringLiteral("DataMenu.html"));
    EXPECT_EQ(browser.source().fragment(), QStringLiteral("ControlPoint"));
    const int top = AnchorTop(browser, QStringLiteral("ControlPoint"));
    ASSERT_GT(top, 0);
    // The section's heading is at the top of the window, not somewhere down the page.
    EXPECT_EQ(browser.verticalScrollBar()->value(), std::min(top, browser.verticalScrollBar()->maximum()));
    EXPECT_TRUE(form.windowTitle().contains(QStringLiteral("データ操作 メニュー")));

    // Asked again for the same section after the reader scrolled away: back at the section.
    browser.verticalScrollBar()->setValue(0);
    form.ShowPage(QStringLiteral("DataMenu.html"), QStringLiteral("ControlPoint"));
    QApplication::processEvents();
    EXPECT_EQ(browser.verticalScrollBar()->value(), std::min(top, browser.verticalScrollBar()->maximum()));
}

TEST_F(HelpFormTest, ContentsBackAndForward) {
    QTextBrowser& browser = *form.Browser();
    form.ShowPage(QStringLiteral("FileMenu.html"), QStringLiteral("print"));
    EXPECT_FALSE(form.BackAction()->isEnabled());
    form.ContentsAction()->trigger();
    EXPECT_EQ(PageOf(browser), QString::fromLatin1(kHelpContentsPage));
    ASSERT_TRUE(form.BackAction()->isEnabled());
    EXPECT_FALSE(form.ForwardAction()->isEnabled());

    form.BackAction()->trigger();
    EXPECT_EQ(PageOf(browser), QStringLiteral("FileMenu.html"));
    EXPECT_TRUE(form.ForwardAction()->isEnabled());
    form.ForwardAction()->trigger();
    EXPECT_EQ(PageOf(browser), QString::fromLatin1(kHelpContentsPage));
}

TEST_F(HelpFormTest, FindStartsAtWhatIsShownAndGoesRoundThePage) {
    const QString word = QStringLiteral("土砂調整ポイント");
    QTextBrowser& browser = *form.Browser();
    // Opened at a section, a new search finds the section's own words first.
    form.ShowPage(QStringLiteral("DataMenu.html"), QStringLiteral("ControlPoint"));
    QApplication::processEvents();
    form.FindEdit()->setText(word);
    ASSERT_TRUE(form.FindText(false));
    EXPECT_EQ(browser.textCursor().selectedText(), word);
    const QTextBlock section = browser.textCursor().block();
    EXPECT_TRUE(
        section.charFormat().anchorNames().contains(QStringLiteral("ControlPoint")) ||
        section.begin().fragment().charFormat().anchorNames().contains(QStringLiteral("ControlPoint")))
        << section.text().toStdString();

    // From the top, the next place, and backwards from the first place round to the last.
    form.ShowPage(QStringLiteral("DataMenu.html"), QString());
    QApplication::processEvents();
    browser.setTextCursor(QTextCursor(browser.document()));
    form.FindNextAction()->trigger();
    const int first = browser.textCursor().selectionStart();
    form.FindNextAction()->trigger();
    EXPECT_GT(browser.textCursor().selectionStart(), first);
    QTextCursor atFirst(browser.document());
    atFirst.setPosition(first);
    atFirst.setPosition(first + int(word.size()), QTextCursor::KeepAnchor);
    browser.setTextCursor(atFirst);
    form.FindPreviousAction()->trigger();
    const int last = browser.textCursor().selectionStart();
    EXPECT_GT(last, first);
    EXPECT_TRUE(form.FindStatus()->text().isEmpty());

    // A word that is not there: said so, and the reader's place is kept.
    form.FindEdit()->setText(QStringLiteral("存在しない語句"));
    EXPECT_FALSE(form.FindText(false));
    EXPECT_EQ(form.FindStatus()->text(), QStringLiteral("「存在しない語句」はこのページにありません。"));
    EXPECT_EQ(browser.textCursor().selectionStart(), last);
}

TEST(HelpFolders, BesideTheProgramThenTheInstalledShareFolder) {
    EXPECT_EQ(HelpFolderCandidates(QStringLiteral("/opt/kavelto/bin")),
              (QStringList{QStringLiteral("/opt/kavelto/bin/help"),
                           QStringLiteral("/opt/kavelto/share/kavelto/help")}));
    QTemporaryDir empty;
    EXPECT_EQ(FindHelpFolder({empty.path(), HelpPagesDir()}), HelpPagesDir());
    EXPECT_TRUE(FindHelpFolder({empty.path()}).isEmpty());
    EXPECT_EQ(HelpPageName(QStringLiteral("DataMenu")), QStringLiteral("DataMenu.html"));
    EXPECT_EQ(HelpPageName(QString()), QString::fromLatin1(kHelpContentsPage));
}

// The main window with its own help window, the help beside the sources.
struct THelpSite {
    TScriptedPrompter Prompter;
    std::unique_ptr<TMainForm> Form = std::make_unique<TMainForm>();
    THelpSite() {
        Form->SetPrompter(&Prompter);
        Form->SetHelpFolders({HelpPagesDir()});
    }
    THelpForm* Help() const { return Form->findChild<THelpForm*>(); }
};

TEST(HelpWindow, TheBalancingDialogsHelpButtonOpensItsSection) {
    THelpSite site;
    InstallHaulWindows(*site.Form);
    auto* balance = site.Form->findChild<TCalcPhase2Form*>();
    ASSERT_TRUE(balance);
    balance->SetInputData(&site.Form->InputData());
    balance->Execute();
    ASSERT_TRUE(balance->isVisible());

    balance->SpeedButton2()->click();
    THelpForm* help = site.Help();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(PageOf(*help->Browser()), QStringLiteral("DataMenu.html"));
    EXPECT_EQ(help->Browser()->source().fragment(), QStringLiteral("CalcCarry"));
    EXPECT_EQ(site.Prompter.NoticeCount(), 0u);

    // ヘルプ › ヘルプ: the same window, at the contents.
    site.Form->findChild<QAction*>(QStringLiteral("HelpContentsItem"))->trigger();
    EXPECT_EQ(site.Help(), help);
    EXPECT_EQ(PageOf(*help->Browser()), QString::fromLatin1(kHelpContentsPage));
}

TEST(HelpWindow, OpenedFromAModalDialogItBelongsToThatDialog) {
    // A modal dialog blocks every window that is not its own: the help must be one of its own.
    THelpSite site;
    InstallEntryWindows(*site.Form);
    auto* base = site.Form->findChild<TBaseInputForm*>();
    ASSERT_TRUE(base);
    QWidget* owner = nullptr;
    QTimer::singleShot(0, base, [&] {
        base->HelpButton()->click();
        if (THelpForm* help = site.Help()) {
            owner = help->parentWidget();
        }
        base->reject();
    });
    site.Form->Action(TCommand::InputBaseItem)->trigger();
    ASSERT_TRUE(site.Help());
    EXPECT_EQ(owner, base);
    EXPECT_EQ(site.Help()->Browser()->source().fragment(), QStringLiteral("BaseInput"));

    // Asked from the main window again: the same window, back under the main window.
    THelpForm* help = site.Help();
    site.Form->OpenHelp(QStringLiteral("FileMenu"), QStringLiteral("print"));
    EXPECT_EQ(site.Help(), help);
    EXPECT_EQ(help->parentWidget(), site.Form.get());
    EXPECT_TRUE(help->isVisible());
}

TEST(HelpWindow, APageMissingFromTheFolderIsNamed) {
    QTemporaryDir dir;
    QFile contents(dir.filePath(QString::fromLatin1(kHelpContentsPage)));
    ASSERT_TRUE(contents.open(QIODevice::WriteOnly));
    contents.write("<html><head><title>t</title></head><body></body></html>");
    contents.close();
    THelpSite site;
    site.Form->SetHelpFolders({dir.path()});
    site.Form->OpenHelp(QStringLiteral("DataMenu"), QStringLiteral("CalcCarry"));
    ASSERT_EQ(site.Prompter.Prompts().size(), 1u);
    EXPECT_EQ(site.Prompter.Prompts()[0].text,
              "ヘルプファイル「" + dir.filePath(QStringLiteral("DataMenu.html")).toStdString() +
                  "」が見つかりません。");
    EXPECT_FALSE(site.Help());
}

} // namespace
} // namespace kavelto::ui
