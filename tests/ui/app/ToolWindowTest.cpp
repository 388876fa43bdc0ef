// The program as a keyboard and a screen reader meet it: the tool windows announced as windows
// and opened beside the main window, a name for every button that says where it leads, the
// shortcuts of the menus, and F1 for the help of the window in front.

#include "ui/app/ToolWindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/app/AppWindows.h"
#include "ui/app/FileDialogs.h"
#include "ui/app/HelpKey.h"
#include "ui/app/HelpViewer.h"
#include "ui/app/MainUnit.h"
#include "ui/display/EditHistoryUnit.h"
#include "ui/display/ViewUnit.h"
#include "ui/entry/EntryGrid.h"
#include "ui/haul/AllRootSelectUnit.h"
#include "ui/haul/CalcOutRootUnit.h"
#include "ui/haul/CalcTransportUnit.h"

namespace kavelto::ui {
namespace {

class THelpCalls : public IHelpViewer {
public:
    std::vector<std::array<QString, 2>> Calls;
    bool Show(const QString&, const QString& page, const QString& anchor) override {
        Calls.push_back({page, anchor});
        return true;
    }
};

class TSaveAnswers : public IFileDialogs {
public:
    QString Save;
    QString OpenProject() override { return {}; }
    QString SaveProject(const std::optional<QString>&) override { return Save; }
    QString OpenPicture() override { return {}; }
};

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        form = std::make_unique<TMainForm>();
        form->SetPrompter(&prompter);
        form->SetFileDialogs(&dialogs);
        form->SetHelpViewer(&help);
        form->SetHelpFolders({QStringLiteral(KAVELTO_HELP_DIR)});
        InstallWindows(*form);
        form->resize(1024, 768);
        form->show();
        QApplication::processEvents(); // the first showing makes the plan view
        view = form->findChild<TViewForm*>();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != form.get() && w->isVisible()) {
                w->hide();
            }
        }
        form.reset();
    }
    template <class T>
    T* Window() {
        return form->findChild<T*>();
    }

    QTemporaryDir dir;
    TScriptedPrompter prompter;
    TSaveAnswers dialogs;
    THelpCalls help;
    std::unique_ptr<TMainForm> form;
    TViewForm* view = nullptr;
};

// --- assistive technology ----------------------------------------------------------------------

TEST_F(Program, ToolWindowsAreAnnouncedAsWindowsByTheirTitle) {
    struct Case {
        QWidget* window;
        QAccessible::Role role;
        const char* name;
    };
    const Case cases[] = {
        {Window<TCalcPhase2Form>(), QAccessible::Dialog, "運土計算"},
        {Window<TCalcOutRootForm>(), QAccessible::Window, "距離集計"},
        {Window<TAllRootSelectForm>(), QAccessible::Dialog, "ルート表示"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.window, nullptr) << c.name;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.window);
        ASSERT_NE(iface, nullptr) << c.name;
        EXPECT_EQ(iface->role(), c.role) << c.name;
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
        // Still the window's own children, in reach of a screen reader's walk.
        EXPECT_GT(iface->childCount(), 0) << c.name;
    }
    // Plain panels stay what they were.
    QWidget panel;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&panel)->role(), QAccessible::Client);
}

// No two buttons a screen reader reaches side by side share a name: the plan's 運土計算 button
// says that it opens the dialog.
TEST_F(Program, ThePlansHaulButtonSaysWhereItLeads) {
    form->InputData().SetPhase(3, true);
    auto* dialog = Window<TCalcPhase2Form>();
    form->Action(TCommand::CalcPhase2Item)->trigger();
    ASSERT_TRUE(dialog->isVisible());
    std::vector<QString> names;
    for (QWidget* window : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(dialog)}) {
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            if (b->window() == window) {
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
                names.push_back(iface->text(QAccessible::Name));
            }
        }
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), QStringLiteral("運土計算")), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), QStringLiteral("運土計算ダイアログを開く")), 1);
    auto* side =
        view->findChild<QPushButton*>(QStringLiteral("CommandButton%1").arg(int(TCommand::CalcPhase2Item)));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->text(), QStringLiteral("運土計算..."));
    dialog->close();
    side->click();
    EXPECT_TRUE(dialog->isVisible());
}

// --- where tool windows open ----------------------------------------------------------------------

TEST(ToolWindowPosition, BesideTheMainWindowElseInsideItClearOfTheOthers) {
    const QRect screen(0, 0, 1280, 900);
    struct Case {
        const char* what;
        QRect main;
        int contentTop;
        QSize size;
        std::vector<QRect> others;
        QPoint at;
    };
    const Case cases[] = {
        {"room on the right", {0, 0, 600, 700}, 60, {500, 600}, {}, {600, 0}},
        {"room on the left only", {600, 100, 600, 700}, 160, {500, 600}, {}, {100, 100}},
        {"a maximised main window: at its right edge below the menus",
         {0, 0, 1280, 900},
         60,
         {747, 640},
         {},
         {533, 60}},
        {"left of the tool window already there",
         {0, 0, 1280, 900},
         60,
         {300, 520},
         {{533, 60, 747, 640}},
         {233, 60}},
        {"no room beside the others: stepped down and in",
         {0, 0, 1280, 900},
         60,
         {747, 640},
         {{533, 60, 747, 640}},
         {501, 92}},
        {"too tall for the screen: its top stays on it", {0, 0, 1280, 900}, 600, {300, 800}, {}, {980, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolWindowPosition(screen, c.main, c.contentTop, c.size, c.others), c.at) << c.what;
    }
}

TEST_F(Program, ToolWindowsOpenClearOfEachOtherAndWhereTheUserLeftThem) {
    form->InputData().SetPhase(3, true);
    auto* haul = Window<TCalcPhase2Form>();
    auto* routes = Window<TCalcOutRootForm>();
    form->Action(TCommand::CalcPhase2Item)->trigger();
    form->InputData().SetPhase(5, true);
    form->Action(TCommand::RootViewItem)->trigger();
    ASSERT_TRUE(haul->isVisible());
    ASSERT_TRUE(routes->isVisible());
    // Side by side where the screen is wide enough for both (the test's screen may not be).
    const QRect screen = form->screen()->availableGeometry();
    if (screen.width() >= haul->frameGeometry().width() + routes->frameGeometry().width()) {
        EXPECT_FALSE(haul->frameGeometry().intersects(routes->frameGeometry()));
    }
    EXPECT_TRUE(screen.contains(routes->frameGeometry().topLeft()));
    // Below the main window's menu bar, never over it.
    const int menuBottom = form->menuBar()->mapToGlobal(QPoint(0, form->menuBar()->height())).y();
    EXPECT_GE(haul->frameGeometry().top(), menuBottom);
    EXPECT_GE(routes->frameGeometry().top(), menuBottom);

    // Put elsewhere, closed and opened again: where the user left it.
    haul->move(40, 200);
    const QPoint left = haul->pos();
    haul->close();
    form->Action(TCommand::CalcPhase2Item)->trigger();
    EXPECT_EQ(haul->pos(), left);
}

// --- keys -------------------------------------------------------------------------------------------

TEST_F(Program, MenusShowTheirKeysAndTheKeysWork) {
    const auto* edit = form->findChild<QMenu*>(QStringLiteral("EditMenu"));
    ASSERT_NE(edit, nullptr);
    // The plan's own undo and redo, between ファイル and データ操作.
    const QList<QAction*> top = form->menuBar()->actions();
    ASSERT_GE(top.size(), 4);
    EXPECT_EQ(top[1]->text(), QStringLiteral("編集"));
    ASSERT_EQ(edit->actions().size(), 2);
    EXPECT_EQ(edit->actions()[0], view->findChild<QAction*>(QStringLiteral("UndoBtn")));
    EXPECT_EQ(edit->actions()[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(edit->actions()[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
    EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("HelpContentsItem"))->shortcut(),
              QKeySequence(Qt::Key_F1));

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // Ctrl+S saves a changed project (a new one under the name given).
    form->InputData().SetTitle("造成");
    dialogs.Save = dir.filePath(QStringLiteral("site.msh"));
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    EXPECT_EQ(prompter.Prompts()[0].text, "ファイルに保存しました。");
    EXPECT_TRUE(QFile::exists(dialogs.Save));
    EXPECT_FALSE(form->InputData().EditFlg());

    // Ctrl+Z takes back a plan edit whatever in the main window has the focus.
    TInputData& doc = form->InputData();
    view->History().Record(doc, TEditKind::Areas, -1, [&doc] { doc.CreateNotPassageArea(10, 10); });
    ASSERT_EQ(doc.NotPassageAreaCount(), 1);
    form->menuBar()->setFocus();
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.NotPassageAreaCount(), 0);
    QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(doc.NotPassageAreaCount(), 1);

    // Ctrl+N: a new project, after the question about the change just made.
    prompter.ClearPrompts();
    prompter.AddAnswer(TMsgButton::No);
    QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    EXPECT_TRUE(prompter.Prompts()[0].question);
    EXPECT_EQ(doc.NotPassageAreaCount(), 0);
}

TEST_F(Program, F1OpensTheHelpOfTheWindowInFront) {
    // The plan: the page shown; its side panel and its drawing area alike.
    view->SetDrawPage(2);
    EXPECT_TRUE(form->HelpKey().Press(form.get(), view->DrawArea()));
    view->SetDrawPage(4);
    EXPECT_TRUE(form->HelpKey().Press(form.get(), nullptr));
    // A tool window of its own.
    form->InputData().SetPhase(3, true);
    auto* haul = Window<TCalcPhase2Form>();
    form->Action(TCommand::CalcPhase2Item)->trigger();
    EXPECT_TRUE(form->HelpKey().Press(haul, haul->BlockGrid()));
    const std::vector<std::array<QString, 2>> expected = {
        {QStringLiteral("OPBlockPanel1.html"), QStringLiteral("Block1")},
        {QStringLiteral("OPCarryPanel1.html"), QStringLiteral("Carry1")},
        {QStringLiteral("DataMenu.html"), QStringLiteral("CalcCarry")},
    };
    EXPECT_EQ(help.Calls, expected);

    // The key itself, pressed in the dialog.
    help.Calls.clear();
    haul->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haul));
    QTest::keyClick(haul->BlockGrid(), Qt::Key_F1);
    ASSERT_EQ(help.Calls.size(), 1u);
    EXPECT_EQ(help.Calls[0][1], QStringLiteral("CalcCarry"));
}

} // namespace
} // namespace kavelto::ui
