/*
 * Tests the DXF export dialog. The form takes a drawing scale, a plan type from a ten-button group
 * and a checkable list of the project's distance classes. Its export button first checks the
 * scale: it refuses bad input and asks about unusual values. Only then does it call the injected
 * path asker with the last file written, and write the file. Every message goes through a
 * TScriptedPrompter, which records it and answers with the buttons queued on it. The last case
 * checks that the main window's command opens this dialog on its own project.
 */
#include "ui/output/DXFOutUnit.h"

#include "core/common/Prompter.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "ui/app/MainUnit.h"
#include "ui/output/ResultSite.h"
#include "ui/output/ResultWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kavelto::ui {
namespace {

struct DXFOutForm : testing::Test {
    TInputData Doc;
    TScriptedPrompter Prompter;
    TDXFOutForm Form;
    QTemporaryDir Dir;
    std::vector<QString> Proposed; // what the save picker was offered, each time
    QString Answer;                // what the picker answers
    void SetUp() override {
        test::MakeResultSite(Doc);
        Doc.SetPrompter(&Prompter);
        Form.SetInputData(&Doc);
        // The asker logs each proposal and returns Answer. An empty Answer works as a cancel.
        Form.SetPathAsker([this](const QString& proposed) {
            Proposed.push_back(proposed);
            return Answer;
        });
    }
    QString Path(const char* name) const { return Dir.filePath(QString::fromUtf8(name)); }
    void Click() { Form.ExportButton()->click(); }
};

TEST_F(DXFOutForm, OffersThePlanTypesAndEveryDistanceClassChecked) {
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("DXF出力"));
    EXPECT_TRUE(Form.ScaleEdit()->text().isEmpty());
    ASSERT_EQ(Form.PlanTypeItem()->buttons().size(), 10);
    EXPECT_EQ(Form.PlanTypeItem()->checkedId(), 0);
    EXPECT_EQ(Form.PlanTypeItem()->button(0)->text(), QStringLiteral("メッシュデータ"));
    EXPECT_EQ(Form.PlanTypeItem()->button(8)->text(), QStringLiteral("距離別搬土図"));
    ASSERT_EQ(Form.LengthListBox()->count(), 4);
    EXPECT_EQ(Form.LengthListBox()->item(3)->text(), QStringLiteral("ダンプトラック"));
    // Bit k of LengthFlags is set when list item k is checked. Unchecking item 1 turns 0b1111 into
    // 0b1101.
    EXPECT_EQ(Form.LengthFlags(), 0b1111);
    Form.LengthListBox()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Form.LengthFlags(), 0b1101);
    EXPECT_EQ(Form.NonCarryAreaPlot()->text(), QStringLiteral("通行不能領域を出力する。"));

    // The list follows the project's classes every time the project is handed over.
    Doc.LengthGroupAllSet({{100, "近距離", 0}});
    Form.SetInputData(&Doc);
    ASSERT_EQ(Form.LengthListBox()->count(), 1);
    EXPECT_EQ(Form.LengthFlags(), 0b1);
}

TEST_F(DXFOutForm, AScaleThatIsNoPositiveNumberIsRefusedBeforeAnythingIsAsked) {
    // 1e-306: positive, but 1000 / 1e-306 mm per metre is beyond the doubles; 1e-304: the
    // site's coordinates on paper are.
    const char* scales[] = {"", "0", "-500", "1/500", "abc", "1e-306", "1e-304"};
    // Each rejected scale gives its own error prompt. The picker is never called and the folder
    // stays empty.
    for (const char* scale : scales) {
        Form.ScaleEdit()->setText(QString::fromUtf8(scale));
        Click();
    }
    ASSERT_EQ(Prompter.Prompts().size(), std::size(scales));
    for (const auto& p : Prompter.Prompts()) {
        EXPECT_EQ(p.text, "作図スケールを正しく入力してください。");
        EXPECT_EQ(p.caption, "入力エラー");
        EXPECT_EQ(p.icon, TMsgIcon::Error);
    }
    EXPECT_TRUE(Proposed.empty());
    EXPECT_TRUE(QDir(Dir.path()).isEmpty());
}

// Any positive scale is drawn, but one outside 1/10 … 1/100,000 is more likely a slip of the
// keyboard: the user is asked once, and a No draws nothing.
TEST_F(DXFOutForm, AnUnusualScaleIsAskedAboutOnce) {
    struct Case {
        const char* scale;
        bool asked;
    };
    // Both bounds are inclusive: 10 and 100000 pass without a question. Surrounding spaces are
    // trimmed, while 0.5, 9.99, 100001 and 1e9 fall outside and are asked about.
    const Case cases[] = {{"10", false},  {"100000", false}, {" 500 ", false}, {"0.5", true},
                          {"9.99", true}, {"100001", true},  {"1e9", true}};
    Answer = Path("plan.dxf");
    for (const Case& c : cases) {
        // The prompts and proposals are cleared per case, so the counts below refer to this scale
        // alone.
        Prompter.ClearPrompts();
        Proposed.clear();
        Form.ScaleEdit()->setText(QString::fromUtf8(c.scale));
        if (c.asked) {
            // The No is queued before the click so that the question finds its answer.
            Prompter.AddAnswer(TMsgButton::No);
        }
        Click();
        if (!c.asked) {
            EXPECT_EQ(Proposed.size(), 1u) << c.scale; // straight to the file
            continue;
        }
        ASSERT_EQ(Prompter.Prompts().size(), 1u) << c.scale;
        const auto& q = Prompter.Prompts()[0];
        EXPECT_TRUE(q.question);
        EXPECT_EQ(q.text, "縮尺 1/" + QString::fromUtf8(c.scale).trimmed().toStdString() +
                              " で作図します。よろしいですか？");
        EXPECT_EQ(q.caption, "DXF出力");
        EXPECT_EQ(q.icon, TMsgIcon::Question);
        EXPECT_EQ(q.buttons, TMsgButton::Yes | TMsgButton::No);
        EXPECT_TRUE(Proposed.empty()) << c.scale;

        // Yes draws it; the same scale again is taken as meant.
        Prompter.AddAnswer(TMsgButton::Yes);
        Click();
        EXPECT_EQ(Proposed.size(), 1u) << c.scale;
        Click();
        // The four prompts are the refused question, the accepted question and two success
        // notices. The second export of the same scale is not asked about.
        EXPECT_EQ(Prompter.Prompts().size(), 4u) << c.scale; // the question twice, two notices
    }
    EXPECT_TRUE(QFile::exists(Answer));
}

TEST_F(DXFOutForm, WritesTheChosenPlanAndRemembersTheFile) {
    Form.ScaleEdit()->setText(QStringLiteral(" 500 "));
    // Button 3 selects the block plan. The scale " 500 " is trimmed to 500, inside the range, so
    // nothing is asked.
    Form.PlanTypeItem()->button(3)->click();
    Answer = Path("blocks.dxf");
    Click();
    ASSERT_EQ(Prompter.Prompts().size(), 1u);
    EXPECT_EQ(Prompter.Prompts()[0].text, "DXFファイルを作成しました。");
    EXPECT_EQ(Prompter.Prompts()[0].caption, "DXF出力");
    EXPECT_EQ(Prompter.Prompts()[0].icon, TMsgIcon::Information);
    QFile file(Answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray dxf = file.readAll();
    // A DXF file ends with group code 0 and EOF, and every line ends in CRLF.
    EXPECT_TRUE(dxf.endsWith("  0\r\nEOF\r\n"));
    // The block plan's layer of block texts, in the file's code page.
    EXPECT_TRUE(dxf.contains(QByteArray::fromStdString("  2\r\n" + Utf8ToSjis("ブロック文字") + "\r\n")));
    EXPECT_EQ(Form.FileName(), Answer);

    // The next export proposes the last file; cancelling writes nothing and says nothing.
    Answer.clear();
    Click();
    // The first picker call was offered an empty path and the second the file just written. An
    // empty answer writes nothing, shows no prompt and leaves FileName as it was.
    EXPECT_EQ(Proposed, (std::vector<QString>{QString(), Path("blocks.dxf")}));
    EXPECT_EQ(Prompter.Prompts().size(), 1u);
    EXPECT_EQ(Form.FileName(), Path("blocks.dxf"));
}

TEST_F(DXFOutForm, AFileThatCannotBeWrittenIsReportedWithTheSystemsReason) {
    Form.ScaleEdit()->setText(QStringLiteral("1000"));
    // The folder does not exist, so opening the file fails. FileName is only remembered after a
    // successful write.
    Answer = Path("no-such-folder/plan.dxf");
    Click();
    ASSERT_EQ(Prompter.Prompts().size(), 1u);
    const std::string message = Prompter.Prompts()[0].text;
    EXPECT_TRUE(message.starts_with("ファイル「")) << message;
    EXPECT_NE(message.find("」を書き込めません。"), std::string::npos) << message;
    EXPECT_EQ(Prompter.Prompts()[0].caption, "Kavelto");
    EXPECT_TRUE(Form.FileName().isEmpty());
}

TEST(DXFOutCommand, TheMainWindowsCommandOpensTheDialogOnItsProject) {
    TScriptedPrompter prompter;
    auto form = std::make_unique<TMainForm>();
    form->SetPrompter(&prompter);
    // The command is disabled until InstallResultWindows creates the dialog.
    EXPECT_FALSE(form->Action(TCommand::DXFOutItem)->isEnabled()) << "inert until its window exists";
    InstallResultWindows(*form);
    EXPECT_TRUE(form->Action(TCommand::DXFOutItem)->isEnabled());
    auto* dialog = form->findChild<TDXFOutForm*>();
    ASSERT_NE(dialog, nullptr);
    // The click is queued, so it only runs once events are processed. That lets the dialog opened
    // by trigger() be closed again and control come back to the test.
    QMetaObject::invokeMethod(
        dialog, [dialog] { dialog->CloseButton()->click(); }, Qt::QueuedConnection);
    form->Action(TCommand::DXFOutItem)->trigger();
    // The dialog gets the main window's own document, so its list shows that document's four
    // default classes.
    EXPECT_EQ(dialog->InputData(), &form->InputData());
    EXPECT_EQ(dialog->LengthListBox()->count(), 4);
}

} // namespace
} // namespace kavelto::ui
