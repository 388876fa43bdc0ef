/*
 * Tests the main window, TMainForm, with every outside effect replaced by a fake: a scripted
 * prompter records each message and answers questions from a queue, TFakeFileDialogs answers file
 * pickers from queues, and TFakeHelpViewer records help requests. Each test gets a fresh form from
 * the fixture with the fakes injected, then triggers menu actions or calls the form's public entry
 * points. It checks the recorded prompts, the document's title, edit flag and phases, the
 * remembered file name and the caption. A command is enabled only when its phase is on and it has
 * a handler, so tests about phases first give every command one.
 */
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

#include "core/common/Error.h"
#include "core/document/DataUnit.h"
#include "ui/app/AppSetup.h"
#include "ui/app/FileDialogs.h"
#include "ui/app/HelpUnit.h"
#include "ui/app/HelpViewer.h"
#include "ui/app/MainUnit.h"

namespace kavelto::ui {
namespace {

// The exact question asked before changes are dropped. Prompts are compared as whole strings, so
// the \r\n breaks are part of what must match.
constexpr const char* kSaveQuestion =
    "データが変更されています。\r\n保存しますか？\r\n\r\n「はい」：データを保存後、操作を継続します。\r\n「い"
    "いえ」："
    "データの保存を行わず、操作を続行します。\r\n「キャンセル」：操作を中止します。";
// The notice for a file that does not load as a project. Three tests expect it with caption
// "Kavelto" and an error icon.
constexpr const char* kRefusedFile =
    "選択されたファイルは、このプログラム用のファイルでないかもしくはファイルが壊れています。";

// File pickers answered from queues; an empty queue answers as a cancelled picker.
class TFakeFileDialogs : public IFileDialogs {
public:
    // Each queue gives one answer per picker call, front first. For example {good, bad} makes the
    // first 開く open good and the second open bad; a third call finds the queue empty and acts as a
    // cancelled picker.
    std::deque<QString> OpenAnswers;
    std::deque<QString> SaveAnswers;
    std::deque<QString> PictureAnswers;
    // These counters show whether a picker was reached at all. After Cancel on the save question,
    // OpenCalls must still be 0.
    int OpenCalls = 0;
    int PictureCalls = 0;
    // The start passed to each SaveProject call, in order, so its size also counts the calls. Save
    // of an unnamed project passes an empty string, the 名前を付けて保存 command passes nullopt, and
    // SaveAs passes the current file.
    std::vector<std::optional<QString>> SaveStarts;

    QString OpenProject() override {
        ++OpenCalls;
        return Next(OpenAnswers);
    }
    QString SaveProject(const std::optional<QString>& start) override {
        // The start is recorded before answering, so cancelled calls are counted too.
        SaveStarts.push_back(start);
        return Next(SaveAnswers);
    }
    QString OpenPicture() override {
        ++PictureCalls;
        return Next(PictureAnswers);
    }

private:
    // Takes the front answer and removes it. An empty queue yields a null QString, which the form
    // treats as a cancelled picker.
    static QString Next(std::deque<QString>& answers) {
        if (answers.empty()) {
            return {};
        }
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Records the folder, page and anchor of each Show call and returns Result. Setting Result to
// false lets a test make the viewer fail.
class TFakeHelpViewer : public IHelpViewer {
public:
    bool Result = true;
    std::vector<std::array<QString, 3>> Calls;
    bool Show(const QString& helpFolder, const QString& page, const QString& anchor) override {
        Calls.push_back({helpFolder, page, anchor});
        return Result;
    }
};

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Asserting here stops the test before a form exists if the temporary folder could not be
        // made.
        ASSERT_TRUE(dir.isValid());
        // A new form for each test, given the fakes before any action runs. No state carries over
        // between tests.
        form = std::make_unique<TMainForm>();
        form->SetPrompter(&prompter);
        form->SetFileDialogs(&dialogs);
        form->SetHelpViewer(&help);
    }

    // Paths inside the per-test temporary folder. The name is read as UTF-8, so unusual names such
    // as "[*].msh" pass through unchanged.
    QString PathOf(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // A project file with the given title and one mesh point.
    QString WriteProject(const char* name, const char* title) const {
        // The document's own FileSave writes the file, so it is one the form will accept. EXPECT
        // is used because the helper must still return the path.
        TInputData doc;
        doc.SetTitle(title);
        TGridData p = doc.GetXYToData(0, 0);
        p.FH = 1;
        doc.SetMeshData(p);
        const QString path = PathOf(name);
        // QFile::encodeName turns the path into the local 8-bit form that std::string file APIs
        // expect. The same conversion is used wherever the tests read or write directly.
        EXPECT_TRUE(doc.FileSave(QFile::encodeName(path).toStdString()));
        return path;
    }

    // Writes the bytes exactly, in binary mode, for files the form must refuse and for cut-off
    // copies. The temporary stream closes at the end of the statement, so the file is complete
    // before the path is returned.
    QString WriteBytes(const char* name, const std::string& bytes) const {
        const QString path = PathOf(name);
        std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << bytes;
        return path;
    }

    // The form's own document: a change made through it is what the form asks about before
    // replacing it.
    TInputData& Doc() { return form->InputData(); }

    // Gives every command a window that counts how often it was opened.
    void PlugAllWindows() {
        // Gives each of the kCommandCount commands a handler that counts its triggers in opened.
        // Tests of phase enabling need this, because a command without a handler stays disabled in
        // every phase.
        for (int i = 0; i < kCommandCount; ++i) {
            form->SetCommandHandler(TCommand(i), [this, i] { ++opened[TCommand(i)]; });
        }
    }

    // Declared first, so it is destroyed last and the files outlive the form and the fakes.
    QTemporaryDir dir;
    TScriptedPrompter prompter;
    TFakeFileDialogs dialogs;
    TFakeHelpViewer help;
    std::map<TCommand, int> opened;
    std::unique_ptr<TMainForm> form; // last: goes first, while the fakes still exist
};

// A notice is a prompt that is not a question. Its text, caption and icon must match exactly; its
// buttons are not checked.
void ExpectNotice(const TScriptedPrompter::TPrompt& p, const std::string& text, const std::string& caption,
                  TMsgIcon icon) {
    EXPECT_FALSE(p.question);
    EXPECT_EQ(p.text, text);
    EXPECT_EQ(p.caption, caption);
    EXPECT_EQ(p.icon, icon);
}

// The save question: Yes, No and Cancel with the information icon, under the caption データ変更のため確認.
void ExpectSaveQuestion(const TScriptedPrompter::TPrompt& p) {
    EXPECT_TRUE(p.question);
    EXPECT_EQ(p.text, kSaveQuestion);
    EXPECT_EQ(p.caption, "データ変更のため確認");
    EXPECT_EQ(p.icon, TMsgIcon::Information);
    EXPECT_EQ(p.buttons, TMsgButton::Yes | TMsgButton::No | TMsgButton::Cancel);
}

// --- start-up ------------------------------------------------------------------------------

TEST_F(MainFormTest, StartsWithEmptyCaptionAndOffersOnlyCommandsThatWork) {
    // FirstShow runs without show(). The empty brackets mean no file is named, and the single MDI
    // child is already there.
    form->FirstShow();
    EXPECT_EQ(form->windowTitle().toStdString(), "Kavelto []");
    ASSERT_EQ(form->MdiArea()->subWindowList().size(), 1);
    // A maximised MDI child must not add its own title to the caption.
    form->show();
    // A native window exists only after show(); its title is the caption the platform actually
    // displays.
    ASSERT_NE(form->windowHandle(), nullptr);
    EXPECT_EQ(form->windowHandle()->title().toStdString(), "Kavelto []");

    // メッシュデータ入力 waits for phase 0; everything whose window is still to come is
    // disabled, 土量計算 included only if it had no phase 1: it runs here.
    const std::vector<TCommand> enabled = {TCommand::NewDataAction, TCommand::OpenAction,
                                           TCommand::SaveAction,    TCommand::FileSaveAs1,
                                           TCommand::FileExit1,     TCommand::CalcPhase1Item};
    // Every command is checked: enabled exactly when listed. The objectName in the message says
    // which one failed.
    for (int i = 0; i < kCommandCount; ++i) {
        const bool expected = std::find(enabled.begin(), enabled.end(), TCommand(i)) != enabled.end();
        EXPECT_EQ(form->Action(TCommand(i))->isEnabled(), expected)
            << form->Action(TCommand(i))->objectName().toStdString();
    }
    EXPECT_TRUE(prompter.Prompts().empty());
}

TEST_F(MainFormTest, MenusInOrderWithCaptionsAndShortcuts) {
    // (depth, caption): the menu bar's menus at depth 0, their items below; "-" a separator.
    std::vector<std::pair<int, std::string>> items;
    // std::function lets the lambda call itself for submenus. A submenu's items follow their
    // parent item one level deeper, e.g. 印刷 at depth 1 followed by データ印刷 at depth 2.
    std::function<void(const QMenu*, int)> walk = [&](const QMenu* menu, int depth) {
        for (const QAction* a : menu->actions()) {
            items.emplace_back(depth, a->isSeparator() ? std::string("-") : a->text().toStdString());
            if (a->menu() != nullptr) {
                walk(a->menu(), depth + 1);
            }
        }
    };
    // The menu bar's own actions are depth 0; each one's menu is walked from depth 1.
    for (const QAction* top : form->menuBar()->actions()) {
        items.emplace_back(0, top->text().toStdString());
        walk(top->menu(), 1);
    }
    const std::vector<std::pair<int, std::string>> expected = {{0, "ファイル"},
                                                               {1, "新規作成"},
                                                               {1, "開く(&O)..."},
                                                               {1, "背景画像を開く"},
                                                               {1, "-"},
                                                               {1, "上書き保存"},
                                                               {1, "名前を付けて保存"},
                                                               {1, "-"},
                                                               {1, "印刷"},
                                                               {2, "データ印刷"},
                                                               {2, "土量計算印刷"},
                                                               {1, "DXF出力"},
                                                               {1, "-"},
                                                               {1, "終了(&X)"},
                                                               {0, "データ操作"},
                                                               {1, "基本設定"},
                                                               {1, "メッシュデータ入力"},
                                                               {1, "-"},
                                                               {1, "土量計算"},
                                                               {1, "運土計算..."},
                                                               {1, "距離区分設定"},
                                                               {1, "計算結果表示"},
                                                               {2, "土量集計表"},
                                                               {2, "土量一覧表"},
                                                               {2, "距離一覧表"},
                                                               {2, "運土集計表"},
                                                               {0, "ヘルプ"},
                                                               {1, "ヘルプ"},
                                                               {1, "バージョン情報"}};
    // The whole list is compared at once, so a wrong order, a moved separator, or an extra or
    // missing item each fails.
    EXPECT_EQ(items, expected);

    // Only these commands have shortcuts. Every other command must have an empty QKeySequence, as
    // the loop below checks.
    const std::map<TCommand, const char*> keys = {
        {TCommand::NewDataAction, "Ctrl+N"},     {TCommand::OpenAction, "Ctrl+O"},
        {TCommand::SaveAction, "Ctrl+S"},        {TCommand::FileSaveAs1, "Ctrl+Shift+S"},
        {TCommand::PrintMeshCalcItem, "Ctrl+P"}, {TCommand::FileExit1, "Ctrl+Q"},
    };
    for (int i = 0; i < kCommandCount; ++i) {
        const QAction* a = form->Action(TCommand(i));
        const auto key = keys.find(TCommand(i));
        const QKeySequence shortcut =
            key != keys.end() ? QKeySequence(QString::fromLatin1(key->second)) : QKeySequence();
        EXPECT_EQ(a->shortcut(), shortcut) << a->objectName().toStdString();
    }
    // 運土線色変更 has no menu item: the plan view calls it.
    EXPECT_EQ(form->Action(TCommand::CarryColorItem)->text().toStdString(), "運土線色変更");
    // An action with no menu item still carries a category property naming the menu it belongs to.
    EXPECT_EQ(form->Action(TCommand::DXFOutItem)->property("category").toString().toStdString(),
              "データ操作");
}

TEST_F(MainFormTest, PhaseNotificationsSetExactlyTheCommandsOfTheirPhase) {
    // All commands get handlers so that phases alone decide what is enabled.
    PlugAllWindows();
    // The phase that governs each command. Commands not in the map must not react to any phase.
    const std::map<TCommand, int> phaseOf = {
        {TCommand::InputMeshItem, 0},     {TCommand::PrintDataItem, 1},      {TCommand::CalcPhase1Item, 1},
        {TCommand::PrintMeshCalcItem, 2}, {TCommand::CalcOutSumDataItem, 2}, {TCommand::CalcOutDetailItem, 2},
        {TCommand::CalcPhase2Item, 3},    {TCommand::RootViewItem, 5},       {TCommand::CarryViewItem, 6},
    };
    // Disabled before any notification. Every other command starts enabled, since each now has a
    // handler.
    const std::set<TCommand> offAtStart = {TCommand::InputMeshItem, TCommand::RootViewItem,
                                           TCommand::CarryViewItem};
    std::map<TCommand, bool> expected;
    for (int i = 0; i < kCommandCount; ++i) {
        expected[TCommand(i)] = offAtStart.count(TCommand(i)) == 0;
    }
    // Compares every command with its expected state. The message names the step and the command
    // that differ.
    auto check = [&](const std::string& when) {
        for (const auto& [command, on] : expected) {
            EXPECT_EQ(form->Action(command)->isEnabled(), on)
                << when << ": " << form->Action(command)->objectName().toStdString();
        }
    };
    check("start");
    // Phases 0 to 9 are switched on, then off, then on again. After each notification, exactly the
    // commands mapped to that phase take the new value. Phases with no command, such as 4, must
    // change nothing, and the second "on" pass shows that disabled commands come back.
    for (bool value : {true, false, true}) {
        for (int phase = 0; phase <= 9; ++phase) {
            Doc().OnPhaseChange(Doc(), phase, value);
            for (auto& [command, on] : expected) {
                if (phaseOf.count(command) != 0 && phaseOf.at(command) == phase) {
                    on = value;
                }
            }
            check("phase " + std::to_string(phase) + (value ? " on" : " off"));
        }
    }
}

TEST_F(MainFormTest, CommandWithoutItsWindowStaysDisabledWhateverItsPhase) {
    // Phases 5 and 2 are on, yet both commands stay off because neither has a handler.
    Doc().OnPhaseChange(Doc(), 5, true);
    Doc().OnPhaseChange(Doc(), 2, true);
    EXPECT_FALSE(form->Action(TCommand::RootViewItem)->isEnabled());
    EXPECT_FALSE(form->Action(TCommand::CalcOutSumDataItem)->isEnabled());

    // With phase 5 already on, the handler alone enables the command; clearing it with nullptr
    // disables it again.
    form->SetCommandHandler(TCommand::RootViewItem, [this] { ++opened[TCommand::RootViewItem]; });
    EXPECT_TRUE(form->Action(TCommand::RootViewItem)->isEnabled());
    form->Action(TCommand::RootViewItem)->trigger();
    EXPECT_EQ(opened[TCommand::RootViewItem], 1);
    form->SetCommandHandler(TCommand::RootViewItem, nullptr);
    EXPECT_FALSE(form->Action(TCommand::RootViewItem)->isEnabled());

    // The background image comes with its loader; cancelling the picker loads nothing.
    EXPECT_FALSE(form->Action(TCommand::RasterLoadItem)->isEnabled());
    std::vector<QString> loaded;
    form->SetRasterLoader([&](const QString& path) { loaded.push_back(path); });
    EXPECT_TRUE(form->Action(TCommand::RasterLoadItem)->isEnabled());
    // The first answer is a cancelled picker, so the loader is not called. The second loads the
    // path. Both triggers reach the picker.
    dialogs.PictureAnswers = {QString(), QStringLiteral("/plans/site.png")};
    form->Action(TCommand::RasterLoadItem)->trigger();
    form->Action(TCommand::RasterLoadItem)->trigger();
    EXPECT_EQ(dialogs.PictureCalls, 2);
    EXPECT_EQ(loaded, std::vector<QString>{QStringLiteral("/plans/site.png")});
}

TEST_F(MainFormTest, LoadsEachExistingCommandLineFileInTurn) {
    // Two real files, a missing one and a folder. The missing file and the folder are skipped
    // without a message, and the last file that loads wins. The caption shows its base name
    // without the extension.
    const QString first = WriteProject("first.msh", "First");
    const QString second = WriteProject("second.msh", "Second");
    form->LoadStartupFiles({first, PathOf("missing.msh"), dir.path(), second});
    EXPECT_EQ(Doc().Title(), "Second");
    EXPECT_EQ(form->FileName(), second);
    EXPECT_EQ(form->windowTitle().toStdString(), "Kavelto [second]");
    EXPECT_TRUE(prompter.Prompts().empty());
    // Loading a project leaves the volume calculation available.
    EXPECT_TRUE(form->Action(TCommand::CalcPhase1Item)->isEnabled());
}

TEST_F(MainFormTest, RefusedCommandLineFileIsReportedAndEndsTheLoading) {
    const QString good = WriteProject("good.msh", "Good");
    // Plain text of some length that is not a project, so loading fails on its content, not on a
    // missing file.
    const QString bad = WriteBytes("bad.msh", "not a project file at all, long enough for the magic");
    // SetStartupFiles only stores the list; FirstShow loads it. The refusal ends the loading, so
    // good.msh after it is never read and the document stays empty.
    form->SetStartupFiles({bad, good});
    form->FirstShow();
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    ExpectNotice(prompter.Prompts()[0], kRefusedFile, "Kavelto", TMsgIcon::Error);
    EXPECT_EQ(Doc().Title(), "");
    EXPECT_TRUE(form->FileName().isEmpty());
    EXPECT_EQ(form->windowTitle().toStdString(), "Kavelto []");
}

// --- the file workflow ---------------------------------------------------------------------

TEST_F(MainFormTest, NewAsksBeforeDroppingChanges) {
    // One row per answer to the save question: whether the project was replaced, and the notice
    // shown when it was not.
    struct TCase {
        TMsgButton answer;
        bool replaced;            // the project became a new one
        const char* cancelNotice; // shown when it did not
    };
    const TCase cases[] = {
        {TMsgButton::Cancel, false, "データの新規作成をキャンセルしました。"},
        {TMsgButton::No, true, nullptr},
        {TMsgButton::Yes, true, nullptr},
    };
    // Each round rewrites work.msh with the title "Work", so a Yes in an earlier round does not
    // change what later rounds find on disk.
    for (const TCase& c : cases) {
        SCOPED_TRACE(ButtonName(c.answer));
        const QString path = WriteProject("work.msh", "Work");
        form->LoadStartupFiles({path});
        Doc().SetTitle("Changed");
        prompter.ClearPrompts();
        // Queued before the trigger, because the question is asked inside the action.
        prompter.AddAnswer(c.answer);

        form->Action(TCommand::NewDataAction)->trigger();

        ASSERT_GE(prompter.Prompts().size(), 1u);
        ExpectSaveQuestion(prompter.Prompts()[0]);
        if (c.cancelNotice != nullptr) {
            ASSERT_EQ(prompter.Prompts().size(), 2u);
            ExpectNotice(prompter.Prompts()[1], c.cancelNotice, "新規データ", TMsgIcon::Error);
        } else {
            EXPECT_EQ(prompter.Prompts().size(), 1u);
        }
        // Replaced means a fresh project: empty title, not edited, no file name, empty caption
        // brackets. Cancel leaves the edited project as it was.
        EXPECT_EQ(Doc().Title(), c.replaced ? "" : "Changed");
        EXPECT_EQ(Doc().EditFlg(), !c.replaced);
        EXPECT_EQ(form->FileName().isEmpty(), c.replaced);
        EXPECT_EQ(form->windowTitle().toStdString(), c.replaced ? "Kavelto []" : "Kavelto [work]");

        // Yes saved the changes before the new project began.
        TInputData onDisk;
        onDisk.FileLoad(QFile::encodeName(path).toStdString());
        // Yes saves to the known file without a picker, so the disk holds "Changed"; No and Cancel
        // leave "Work".
        EXPECT_EQ(onDisk.Title(), c.answer == TMsgButton::Yes ? "Changed" : "Work");
    }
}

TEST_F(MainFormTest, UnchangedProjectIsReplacedWithoutQuestion) {
    // After 新規作成 the document is unedited, so the following 開く has nothing to ask about.
    form->Action(TCommand::NewDataAction)->trigger();
    const QString path = WriteProject("plain.msh", "Plain");
    dialogs.OpenAnswers = {path};
    form->Action(TCommand::OpenAction)->trigger();
    EXPECT_TRUE(prompter.Prompts().empty());
    EXPECT_EQ(form->FileName(), path);
    EXPECT_EQ(form->windowTitle().toStdString(), "Kavelto [plain]");
}

TEST_F(MainFormTest, OpenStoppedByTheQuestionOrThePicker) {
    Doc().SetTitle("Changed");
    // Cancel to the save question stops before the picker: OpenCalls stays 0 and a cancel notice
    // follows.
    prompter.AddAnswer(TMsgButton::Cancel);
    form->Action(TCommand::OpenAction)->trigger();
    ASSERT_EQ(prompter.Prompts().size(), 2u);
    ExpectSaveQuestion(prompter.Prompts()[0]);
    ExpectNotice(prompter.Prompts()[1], "ファイルを開く操作をキャンセルしました。", "ファイルを開く",
                 TMsgIcon::Error);
    EXPECT_EQ(dialogs.OpenCalls, 0);

    // Cancelling the picker does nothing at all.
    prompter.ClearPrompts();
    // No skips saving and opens the picker, which is empty and so cancelled. Only the question is
    // recorded and the document is unchanged.
    prompter.AddAnswer(TMsgButton::No);
    form->Action(TCommand::OpenAction)->trigger();
    EXPECT_EQ(dialogs.OpenCalls, 1);
    EXPECT_EQ(prompter.Prompts().size(), 1u);
    EXPECT_EQ(Doc().Title(), "Changed");
}

TEST_F(MainFormTest, SaveOfANewProjectAsksForAName) {
    Doc().SetTitle("Site");
    // Cancelled picker.
    form->Action(TCommand::SaveAction)->trigger();
    ASSERT_EQ(dialogs.SaveStarts.size(), 1u);
    EXPECT_EQ(dialogs.SaveStarts[0], std::optional<QString>(QString()));
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    ExpectNotice(prompter.Prompts()[0], "保存をキャンセルしました。", "確認", TMsgIcon::Error);
    EXPECT_TRUE(Doc().EditFlg());

    // A chosen name: saved there, remembered, shown.
    prompter.ClearPrompts();
    const QString path = PathOf("site.msh");
    dialogs.SaveAnswers = {path};
    form->Action(TCommand::SaveAction)->trigger();
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    ExpectNotice(prompter.Prompts()[0], "ファイルに保存しました。", "確認", TMsgIcon::Information);
    EXPECT_EQ(form->FileName(), path);
    EXPECT_EQ(form->windowTitle().toStdString(), "Kavelto [site]");
    EXPECT_FALSE(Doc().EditFlg());

    // From now on 上書き保存 writes without asking.
    Doc().SetTitle("Site 2");
    prompter.ClearPrompts();
    form->Action(TCommand::SaveAction)->trigger();
    // Still two picker calls: the third save used the remembered name.
    EXPECT_EQ(dialogs.SaveStarts.size(), 2u);
    ExpectNotice(prompter.Prompts().at(0), "ファイルに保存しました。", "確認", TMsgIcon::Information);
    TInputData onDisk;
    onDisk.FileLoad(QFile::encodeName(path).toStdString());
    EXPECT_EQ(onDisk.Title(), "Site 2");
}

// Another program replaced the project after it was opened: 上書き保存 asks before writing over
// that version; answered No, nothing is written; after our own save it asks no more.
TEST_F(MainFormTest, SaveAsksBeforeWritingOverAFileChangedOnDisk) {
    const QString path = WriteProject("shared.msh", "Ours");
    form->LoadStartupFiles({path});
    Doc().SetTitle("Ours, edited");
    // A colleague's save: another size and another time.
    WriteProject("shared.msh", "Theirs, with a longer title");
    const std::string file = QFile::encodeName(path).toStdString();
    // The expected question shows the path with native separators.
    const std::string question =
        FormatMessage(kChangedOnDiskQuestion, QDir::toNativeSeparators(path).toStdString());

    // No writes nothing: the disk keeps the other title and the document stays edited.
    prompter.AddAnswer(TMsgButton::No);
    form->Action(TCommand::SaveAction)->trigger();
    ASSERT_EQ(prompter.Prompts().size(), 2u);
    EXPECT_TRUE(prompter.Prompts()[0].question);
    EXPECT_EQ(prompter.Prompts()[0].text, question);
    EXPECT_EQ(prompter.Prompts()[0].buttons, TMsgButton::Yes | TMsgButton::No);
    ExpectNotice(prompter.Prompts()[1], "保存をキャンセルしました。", "確認", TMsgIcon::Error);
    TInputData onDisk;
    onDisk.FileLoad(file);
    EXPECT_EQ(onDisk.Title(), "Theirs, with a longer title");
    EXPECT_TRUE(Doc().EditFlg());

    prompter.ClearPrompts();
    // Yes writes over the changed file after the same question.
    prompter.AddAnswer(TMsgButton::Yes);
    form->Action(TCommand::SaveAction)->trigger();
    ASSERT_EQ(prompter.Prompts().size(), 2u);
    EXPECT_EQ(prompter.Prompts()[0].text, question);
    ExpectNotice(prompter.Prompts()[1], "ファイルに保存しました。", "確認", TMsgIcon::Information);
    onDisk.FileLoad(file);
    EXPECT_EQ(onDisk.Title(), "Ours, edited");

    // Our own save is the version we know now.
    Doc().SetTitle("Ours again");
    prompter.ClearPrompts();
    // After its own save the form knows the file's current state, so only the success notice
    // appears.
    form->Action(TCommand::SaveAction)->trigger();
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    ExpectNotice(prompter.Prompts()[0], "ファイルに保存しました。", "確認", TMsgIcon::Information);
}

TEST_F(MainFormTest, SaveAsCommandKeepsThePickersPlaceAndSaysNothingWhenCancelled) {
    const QString path = WriteProject("old.msh", "Old");
    form->LoadStartupFiles({path});
    // The command passes no start (nullopt), and a cancelled 名前を付けて保存 shows no notice, unlike a
    // cancelled 上書き保存.
    form->Action(TCommand::FileSaveAs1)->trigger();
    ASSERT_EQ(dialogs.SaveStarts.size(), 1u);
    EXPECT_FALSE(dialogs.SaveStarts[0].has_value());
    EXPECT_TRUE(prompter.Prompts().empty());

    const QString copy = PathOf("copy.msh");
    dialogs.SaveAnswers = {copy};
    form->Action(TCommand::FileSaveAs1)->trigger();
    EXPECT_EQ(form->FileName(), copy);
    EXPECT_EQ(form->windowTitle().toStdString(), "Kavelto [copy]");
    ExpectNotice(prompter.Prompts().at(0), "ファイルに保存しました。", "確認", TMsgIcon::Information);

    // The operation SaveAs (used by the save question) starts at the current file.
    EXPECT_FALSE(form->SaveAs());
    EXPECT_EQ(dialogs.SaveStarts.back(), std::optional<QString>(copy));
}

TEST_F(MainFormTest, RefusedFileIsForgottenSoThatSaveAsksForAName) {
    const QString good = WriteProject("good.msh", "Good");
    // Content that is not a project file, kept in full so the end of the test can check it was
    // never overwritten.
    const std::string badBytes = "QuormVirer but not really a project file";
    const QString bad = WriteBytes("bad.msh", badBytes);
    dialogs.OpenAnswers = {good, bad};
    form->Action(TCommand::OpenAction)->trigger();
    ASSERT_EQ(form->FileName(), good);

    // The second picker answer is refused: the good file's name is dropped and the caption
    // brackets empty out.
    form->Action(TCommand::OpenAction)->trigger();
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    ExpectNotice(prompter.Prompts()[0], kRefusedFile, "Kavelto", TMsgIcon::Error);
    EXPECT_TRUE(form->FileName().isEmpty());
    EXPECT_EQ(form->windowTitle().toStdString(), "Kavelto []");

    prompter.ClearPrompts();
    // With no name, Save must ask for one and the picker cancels. The refused file's bytes on disk
    // stay as they were.
    form->Action(TCommand::SaveAction)->trigger();
    EXPECT_EQ(dialogs.SaveStarts.size(), 1u);
    ExpectNotice(prompter.Prompts().at(0), "保存をキャンセルしました。", "確認", TMsgIcon::Error);
    std::ifstream in(QFile::encodeName(bad).toStdString(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), badBytes);
}

// Windows bound to the document hear every time it holds another project, and only then.
TEST_F(MainFormTest, AnnouncesEveryReplacedProject) {
    int replaced = 0;
    // Counts the signal across a sequence of operations. Each step's message names the operation
    // that was expected to replace the project, or not.
    QObject::connect(form.get(), &TMainForm::DocumentReplaced, [&] { ++replaced; });
    const QString good = WriteProject("good.msh", "Good");
    const QString bad = WriteBytes("bad.msh", "QuormVirer but not really a project file");

    form->LoadStartupFiles({good});
    EXPECT_EQ(replaced, 1) << "command line";
    dialogs.OpenAnswers = {good, bad};
    form->Action(TCommand::OpenAction)->trigger();
    EXPECT_EQ(replaced, 2) << "開く";
    form->Action(TCommand::OpenAction)->trigger();
    EXPECT_EQ(replaced, 3) << "a refused file leaves a new project";
    // The picker queue is now empty, so 開く is cancelled and nothing is replaced.
    form->Action(TCommand::OpenAction)->trigger();
    EXPECT_EQ(replaced, 3) << "picker cancelled";
    form->OpenFileNamed(good);
    EXPECT_EQ(replaced, 4) << "dropped";
    form->Action(TCommand::NewDataAction)->trigger();
    EXPECT_EQ(replaced, 5) << "新規作成";
    Doc().SetTitle("Changed");
    // The document is edited, so 新規作成 asks, and Cancel keeps the project without a signal.
    prompter.AddAnswer(TMsgButton::Cancel);
    form->Action(TCommand::NewDataAction)->trigger();
    EXPECT_EQ(replaced, 5) << "新規作成 stopped by the question";
}

// A file that breaks off half-way is refused, and nothing of what was read
// before the break is left to pass for a project on the screen.
TEST_F(MainFormTest, ATruncatedFileLeavesANewProjectNotHalfOfIt) {
    const QString good = WriteProject("good.msh", "Good");
    // Copies the good file's bytes and keeps only the first 1200 of them.
    std::ifstream in(QFile::encodeName(good).toStdString(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const QString half = WriteBytes("half.msh", bytes.substr(0, 1200)); // past the title, into the points
    dialogs.OpenAnswers = {good, half};
    form->Action(TCommand::OpenAction)->trigger();
    ASSERT_EQ(Doc().Title(), "Good");

    form->Action(TCommand::OpenAction)->trigger();
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    ExpectNotice(prompter.Prompts()[0], kRefusedFile, "Kavelto", TMsgIcon::Error);
    // After the refusal the document is a fresh one: no title, no mesh points, phase 0 off and not
    // edited.
    EXPECT_EQ(Doc().Title(), "");
    EXPECT_EQ(Doc().MeshCount(), 0);
    EXPECT_FALSE(Doc().GetPhase(0));
    EXPECT_FALSE(Doc().EditFlg());
}

TEST_F(MainFormTest, FailedSaveKeepsNameAndChangesAndTheWindowGoesOn) {
    const QString path = WriteProject("kept.msh", "Kept");
    form->LoadStartupFiles({path});
    Doc().SetTitle("Changed");
    // The folder does not exist, so the write fails.
    const QString nowhere = PathOf("no-such-folder/x.msh");
    dialogs.SaveAnswers = {nowhere};
    form->Action(TCommand::FileSaveAs1)->trigger();
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    const auto& error = prompter.Prompts()[0];
    EXPECT_EQ(error.caption, "Kavelto");
    EXPECT_EQ(error.icon, TMsgIcon::Error);
    // rfind(..., 0) == 0 is a prefix test: the text must begin with the formatted write error;
    // anything after it is allowed.
    EXPECT_EQ(error.text.rfind(FormatMessage(kWriteErrorText, QFile::encodeName(nowhere).toStdString()), 0),
              0u)
        << error.text;
    // The failed save keeps the old name, caption and edited state, and the following Save writes
    // to the old file.
    EXPECT_EQ(form->FileName(), path);
    EXPECT_EQ(form->windowTitle().toStdString(), "Kavelto [kept]");
    EXPECT_TRUE(Doc().EditFlg());

    prompter.ClearPrompts();
    form->Action(TCommand::SaveAction)->trigger();
    ExpectNotice(prompter.Prompts().at(0), "ファイルに保存しました。", "確認", TMsgIcon::Information);
    EXPECT_FALSE(Doc().EditFlg());
}

TEST_F(MainFormTest, ClosingAsksWhileThereAreChanges) {
    form->show();
    // Nothing changed, so close() succeeds without a question.
    EXPECT_TRUE(form->close()); // nothing changed: no question

    form->show();
    Doc().SetTitle("Changed");
    // Cancel keeps the window open.
    prompter.AddAnswer(TMsgButton::Cancel);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ExpectSaveQuestion(prompter.Prompts().at(0));

    // Yes with a picker that is cancelled: nothing saved, so the window stays.
    prompter.AddAnswer(TMsgButton::Yes);
    EXPECT_FALSE(form->close());

    // No closes without saving.
    prompter.AddAnswer(TMsgButton::No);
    EXPECT_TRUE(form->close());
}

TEST_F(MainFormTest, DroppedProjectFileOpensThroughTheOpenFlow) {
    const QString path = WriteProject("dropped.MSH", "Dropped");
    QMimeData data;
    // The list holds a text file and then an upper-case .MSH file; the project file is taken even
    // though it is not first.
    data.setUrls({QUrl::fromLocalFile(PathOf("notes.txt")), QUrl::fromLocalFile(path)});
    Doc().SetTitle("Changed");
    // The document is edited, so the drop goes through the save question; No lets the open
    // continue.
    prompter.AddAnswer(TMsgButton::No);

    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    // Lets any work posted while the drop was handled run before the checks.
    QApplication::processEvents();

    ExpectSaveQuestion(prompter.Prompts().at(0));
    EXPECT_EQ(Doc().Title(), "Dropped");
    EXPECT_EQ(form->FileName(), path);
}

TEST(DroppedProjectFile, TakesTheFirstLocalMshFile) {
    struct TCase {
        std::vector<QUrl> urls;
        QString expected;
    };
    // The extension is matched without regard to case, and the first local .msh wins. A web URL, a
    // longer extension and a non-project file give an empty string.
    const TCase cases[] = {
        {{QUrl::fromLocalFile("/a/site.msh")}, "/a/site.msh"},
        {{QUrl::fromLocalFile("/a/SITE.MSH")}, "/a/SITE.MSH"},
        {{QUrl::fromLocalFile("/a/plan.png"), QUrl::fromLocalFile("/a/b.msh"),
          QUrl::fromLocalFile("/a/c.msh")},
         "/a/b.msh"},
        {{QUrl::fromLocalFile("/a/plan.png")}, ""},
        {{QUrl("https://example.org/site.msh")}, ""},
        {{QUrl::fromLocalFile("/a/site.msh.bak")}, ""},
    };
    for (const TCase& c : cases) {
        QMimeData data;
        data.setUrls(QList<QUrl>(c.urls.begin(), c.urls.end()));
        EXPECT_EQ(DroppedProjectFile(&data), c.expected);
    }
    // A path sent as plain text is not a URL and is ignored.
    QMimeData text;
    text.setText(QStringLiteral("/a/site.msh"));
    EXPECT_EQ(DroppedProjectFile(&text), QString());
}

TEST_F(MainFormTest, CaptionShowsAFileNamedLikeTheModifiedMark) {
    // In a Qt window title "[*]" marks where the modified flag is shown; a file named that way
    // must still appear literally in the caption.
    const QString path = WriteProject("[*].msh", "Odd");
    form->LoadStartupFiles({path});
    form->show();
    ASSERT_NE(form->windowHandle(), nullptr);
    EXPECT_EQ(form->windowHandle()->title().toStdString(), "Kavelto [[*]]");
}

// --- the volume calculation ----------------------------------------------------------------

class VolumeCommandTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        form->SetCommandHandler(TCommand::CalcOutSumDataItem, [this] { ++summaries; });
        // A 3 by 3 grid at X and Y equal to its indices, with GH 2 and FH 1 at each point, so the
        // calculation has a mesh with a difference in every cell.
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                TGridData p = Doc().GetXYToData(x, y);
                p.X = x;
                p.Y = y;
                p.GH = 2;
                p.FH = 1;
                Doc().SetMeshData(p);
            }
        }
    }
    // Counts how often the summary window is opened.
    int summaries = 0;
};

TEST_F(VolumeCommandTest, WithoutRoutesCalculatesAndShowsTheSummary) {
    // Nothing was calculated yet, so no question: phase 2 is set and the summary opens once.
    form->Action(TCommand::CalcPhase1Item)->trigger();
    EXPECT_TRUE(prompter.Prompts().empty());
    EXPECT_TRUE(Doc().GetPhase(2));
    EXPECT_EQ(summaries, 1);
    EXPECT_TRUE(form->Action(TCommand::CalcOutSumDataItem)->isEnabled());
}

TEST_F(VolumeCommandTest, WithRoutesAsksFirst) {
    struct TCase {
        TMsgButton answer;
        bool recalculated;
        int summaries;
    };
    // No shows the summary of the existing results without recalculating, Yes recalculates and
    // shows it, and Cancel does nothing.
    const TCase cases[] = {
        {TMsgButton::No, false, 1},
        {TMsgButton::Yes, true, 1},
        {TMsgButton::Cancel, false, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(ButtonName(c.answer));
        // Each round first calculates to reach phase 2, then sets phases 4 and 5 as results beyond
        // it. This makes the command ask.
        ASSERT_TRUE(Doc().Calcrate());
        Doc().SetPhase(4, true);
        Doc().SetPhase(5, true);
        summaries = 0;
        prompter.ClearPrompts();
        prompter.AddAnswer(c.answer);

        form->Action(TCommand::CalcPhase1Item)->trigger();

        ASSERT_EQ(prompter.Prompts().size(), 1u);
        const auto& q = prompter.Prompts()[0];
        EXPECT_TRUE(q.question);
        EXPECT_EQ(q.text,
                  "既に、ルート算出以降の計算が終了しています。\r\n土量計算を行うとルート計算以降の結果が初期"
                  "化されます。"
                  "\r\n再計算を行ってもよろしいですか？\r\n\r\n「はい」：土量計算を行います。\r\n「いいえ」："
                  "計算を行わず結果のみを表示します。\r\n「キャンセル」：何もしません。");
        EXPECT_EQ(q.caption, "再計算の確認");
        EXPECT_EQ(q.icon, TMsgIcon::Question);
        EXPECT_EQ(q.buttons, TMsgButton::Yes | TMsgButton::No | TMsgButton::Cancel);
        // Recalculating clears the routes; the other answers keep them.
        EXPECT_EQ(Doc().GetPhase(5), !c.recalculated);
        EXPECT_TRUE(Doc().GetPhase(2));
        EXPECT_EQ(summaries, c.summaries);
        // The route command has no handler here, so it stays disabled whatever phase 5 is.
        EXPECT_EQ(form->Action(TCommand::RootViewItem)->isEnabled(), false); // its window is still to come
    }
}

// 土量計算 that computes nothing says why instead of doing nothing. (It is offered on a new
// project; deleting the last point takes phase 1 and with it the command away.)
TEST_F(MainFormTest, VolumeCalculationWithoutAnyMeshSaysWhy) {
    // A handler is set so that only the calculation's own checks can keep the summary closed.
    form->SetCommandHandler(TCommand::CalcOutSumDataItem, [this] { ++opened[TCommand::CalcOutSumDataItem]; });
    struct TCase {
        const char* What;
        std::function<void(TInputData&)> Make;
        const char* Text;
    };
    const TCase cases[] = {
        {"no mesh points", [](TInputData&) {}, "メッシュデータがありません。"},
        // One level point: the four-point method finds no cell with cut or fill.
        {"no cell with a volume",
         [](TInputData& doc) {
             // The point is stored once with its defaults, then read back and given equal heights
             // of 5. Cut and fill are both zero.
             doc.SetCalcType(1);
             TGridData p = doc.GetXYToData(0, 0);
             doc.SetMeshData(p);
             p = doc.GetXYToData(0, 0);
             p.GH = 5;
             p.FH = 5;
             doc.SetMeshData(p);
         },
         "土量を計算できるメッシュがありません。"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Clears the document between cases.
        Doc().Initialize();
        c.Make(Doc());
        prompter.ClearPrompts();
        form->Action(TCommand::CalcPhase1Item)->trigger();
        ASSERT_EQ(prompter.Prompts().size(), 1u);
        // Each case gives a warning under the caption 土量計算. Phase 2 stays off and the summary is
        // not opened.
        ExpectNotice(prompter.Prompts()[0], c.Text, "土量計算", TMsgIcon::Warning);
        EXPECT_FALSE(Doc().GetPhase(2));
        EXPECT_EQ(opened[TCommand::CalcOutSumDataItem], 0);
    }
}

TEST_F(VolumeCommandTest, CalculationErrorGoesToTheErrorBox) {
    // Makes the calculated volumes too large, so the calculation reports an overflow.
    Doc().SetMeshSpan(1e6); // volumes beyond 32 bits
    form->Action(TCommand::CalcPhase1Item)->trigger();
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    // The overflow reaches the error box and the summary is not opened. NewDataAction still being
    // enabled shows the form goes on working.
    ExpectNotice(prompter.Prompts()[0], std::string(kOverflowText), "Kavelto", TMsgIcon::Error);
    EXPECT_EQ(summaries, 0);
    EXPECT_TRUE(form->Action(TCommand::NewDataAction)->isEnabled());
}

// --- hooks for the other windows -------------------------------------------------------------

class TCountingPlanView : public QWidget, public IPlanView {
public:
    // Counts the redraws the form asks of the plan view.
    void ReView() override { ++redraws; }
    int redraws = 0;
};

TEST_F(MainFormTest, PlanViewIsTheOneChildAndRedrawsOnHaulPhases) {
    TCountingPlanView* view = nullptr;
    // The factory runs during FirstShow, and its view becomes the single MDI child.
    form->SetPlanViewFactory([&] { return view = new TCountingPlanView; });
    std::vector<std::pair<int, bool>> heard;
    form->AddPhaseListener([&](int phase, bool value) { heard.emplace_back(phase, value); });
    form->FirstShow();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(form->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(form->MdiArea()->subWindowList()[0]->widget(), view);
    // FirstShow already reports phase 0 as off to listeners.
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{0, false}}));

    // Seven notifications, phases 0 to 6, are sent as on. Three of them redraw the view, and the
    // listener hears all seven, giving 1 + 7 = 8 entries.
    for (int phase = 0; phase <= 6; ++phase) {
        Doc().OnPhaseChange(Doc(), phase, true);
    }
    EXPECT_EQ(view->redraws, 3);
    EXPECT_EQ(heard.size(), 8u);
}

TEST_F(MainFormTest, ErrorOfAWindowCommandEndsInTheErrorBox) {
    // An error raised inside a command handler is caught by the form and shown in the error box.
    form->SetCommandHandler(TCommand::DXFOutItem, [] { RaiseOverflow(); });
    form->Action(TCommand::DXFOutItem)->trigger();
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    ExpectNotice(prompter.Prompts()[0], std::string(kOverflowText), "Kavelto", TMsgIcon::Error);
}

TEST_F(MainFormTest, HelpOpensTheTopicOrSaysWhyNot) {
    // No contents page in either folder: the message names every place that was searched.
    const QString beside = PathOf("bin/help");
    const QString shared = PathOf("share/kavelto/help");
    form->SetHelpFolders({beside, shared});
    form->OpenHelp(QStringLiteral("DataMenu"), QStringLiteral("BaseInput"));
    EXPECT_TRUE(help.Calls.empty());
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    EXPECT_EQ(prompter.Prompts()[0].text, "ヘルプファイル「" + (beside + "/index.html").toStdString() +
                                              "」「" + (shared + "/index.html").toStdString() +
                                              "」が見つかりません。");
    EXPECT_EQ(prompter.Prompts()[0].caption, "Kavelto");

    // The pages in the second folder: each topic is its page, the contents its own page.
    ASSERT_TRUE(QDir().mkpath(shared));
    WriteBytes("share/kavelto/help/index.html", "<html></html>");
    prompter.ClearPrompts();
    form->OpenHelp(QStringLiteral("DataMenu"), QStringLiteral("BaseInput"));
    form->OpenHelp(QStringLiteral("ToolBar"), QString());
    form->findChild<QAction*>(QStringLiteral("HelpContentsItem"))->trigger();
    EXPECT_TRUE(prompter.Prompts().empty());
    const std::vector<std::array<QString, 3>> expected = {
        {shared, "DataMenu.html", "BaseInput"},
        {shared, "ToolBar.html", ""},
        {shared, "index.html", ""},
    };
    EXPECT_EQ(help.Calls, expected);

    // A page the viewer cannot show is named.
    help.Result = false;
    form->OpenHelp(QStringLiteral("DataMenu"), QStringLiteral("CalcCarry"));
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    EXPECT_EQ(prompter.Prompts()[0].text,
              "ヘルプファイル「" + (shared + "/DataMenu.html").toStdString() + "」が見つかりません。");
}

TEST_F(MainFormTest, HelpIsLookedForBesideTheProgramAndInTheShareFolder) {
    // By default the folders are the candidates derived from the running program's folder.
    EXPECT_EQ(form->HelpFolders(), HelpFolderCandidates(QCoreApplication::applicationDirPath()));
}

// --- application set-up ----------------------------------------------------------------------

TEST(AppSetup, WindowsFontNamesResolveToIpaGothic) {
    // Resolution depends on the IPAGothic font being installed where the tests run.
    InstallFontSubstitutes();
    for (const char* name : {"ＭＳ ゴシック", "MS Gothic"}) {
        EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(name))).family(), QStringLiteral("IPAGothic")) << name;
    }
}

TEST(AppSetup, MessageBoxButtonsSpeakJapanese) {
    // The test program runs SetupApplication like the real one.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The ampersand is removed and only the leading characters are compared, so a mnemonic suffix
    // after the word does not matter.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')).left(2), QStringLiteral("はい"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')).left(3), QStringLiteral("いいえ"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

TEST(AppSetup, IconIsBuiltIn) {
    EXPECT_FALSE(AppIcon().isNull());
    // The icon must hold an actual image at 32×32, not only be non-null, and it is also set as the
    // application's window icon.
    EXPECT_FALSE(AppIcon().pixmap(32, 32).isNull());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

} // namespace
} // namespace kavelto::ui
