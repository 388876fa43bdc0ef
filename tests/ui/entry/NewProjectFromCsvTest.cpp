// A project made by the batch tool from base settings and a CSV file is the project the program
// makes when the engineer starts it new, confirms the same settings in 基本データ入力 and reads
// the same file with CSV入力 of the mesh data editor: the saved files are equal byte for byte.

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/app/MainUnit.h"
#include "ui/entry/BaseDataUnit.h"
#include "ui/entry/CSVInputUnit.h"
#include "ui/entry/EntryGrid.h"
#include "ui/entry/EntryWindows.h"
#include "ui/entry/GridDataInputUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kavelto::ui {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three layers entered as elevations, with topsoil and trampling settlement: the file columns
// are X, Y, 計画高, 地盤高, ２層標高, ３層標高, 表土厚, 踏込沈下. One line is a comment, one
// repeats a point (the later line wins), one leaves out its last fields.
constexpr const char* kCsv = "# 測量 2024-05\r\n"
                             "0,0,50.0,51.20,50.1,48.0,0.3,0.05\r\n"
                             "1,0,50.0,50.80,49.9,47.5,0.3,0.05\r\n"
                             "0,1,50.0,49.10,48.0,46.0,0.2,0.05\r\n"
                             "1,1,50.0,49.60\r\n"
                             "1,0,50.0,50.85,49.9,47.5,0.3,0.04\r\n";

TEST(NewProjectFromCsv, BatchToolMakesTheProjectTheProgramMakes) {
    const fs::path dir = fs::temp_directory_path() / "kavelto_new_project_test";
    fs::create_directories(dir);
    const fs::path csvPath = dir / "points.csv";
    std::ofstream(csvPath, std::ios::binary) << kCsv;

    // In the program: 新規, 基本設定 with OK, メッシュデータ入力 → CSV入力.
    TMainForm form;
    // Choosing 標高 asks whether to convert the points entered so far, then, with topsoil,
    // whether the first layer includes it; the engineer says yes to both.
    TScriptedPrompter prompter{TMsgButton::Yes, TMsgButton::Yes};
    form.SetPrompter(&prompter);
    InstallEntryWindows(form);
    form.Action(TCommand::NewDataAction)->trigger();

    auto* base = form.findChild<TBaseInputForm*>();
    ASSERT_TRUE(base);
    QTimer::singleShot(0, base, [base] {
        base->Edit1()->setText(QStringLiteral("造成工事 第３工区"));
        base->MeshSpanEdit()->setText(QStringLiteral("12.5"));
        base->ComboBox1()->setEditText(QStringLiteral("3"));
        base->SolidTypeItem(1)->click();
        base->HyoudoItem(1)->click();
        base->FumikomiCheck()->click();
        base->CalctypeItem(1)->click();
        base->RateTypeItem(1)->click();
        base->RoundCombo()->setCurrentIndex(2);
        base->GridDirectionBtn(0)->click();
        base->ArrowStyleItem(1)->click();
        base->BlockSizeXEdit()->setText(QStringLiteral("2"));
        base->BlockSizeYEdit()->setText(QStringLiteral("4"));
        base->BlockPositinXEdit()->setText(QStringLiteral("1"));
        base->BlockPositinYEdit()->setText(QStringLiteral("-2"));
        base->StringGrid1()->SetCellText(2, 1, QStringLiteral("砂質土"));
        base->StringGrid1()->SetCellText(1, 2, QStringLiteral("0.95"));
        base->OkButton()->click();
    });
    form.Action(TCommand::InputBaseItem)->trigger();
    ASSERT_TRUE(form.InputData().GetPhase(0));

    form.Action(TCommand::InputMeshItem)->trigger();
    auto* editor = form.findChild<TMeshInputForm*>();
    auto* csv = form.findChild<TCSVInputForm*>();
    ASSERT_TRUE(editor && csv);
    csv->SetFilePicker([&] { return QString::fromStdString(csvPath.string()); });
    csv->SetPreviewRunner([] { return true; });
    editor->CsvInputButton()->click();
    EXPECT_EQ(prompter.AnswersLeft(), 0u);
    ASSERT_EQ(form.InputData().GetInputMeshCount(), 4);
    const fs::path programFile = dir / "program.msh";
    ASSERT_TRUE(form.InputData().FileSave(programFile.string()));

    // The batch tool, from the same choices.
    const fs::path cliFile = dir / "cli.msh";
    fs::remove(cliFile);
    QProcess cli;
    cli.start(QStringLiteral(KAVELTO_CLI), {"import-csv",
                                            "--new",
                                            QString::fromStdString(csvPath.string()),
                                            "-o",
                                            QString::fromStdString(cliFile.string()),
                                            "--title",
                                            "造成工事 第３工区",
                                            "--mesh-span",
                                            "12.5",
                                            "--layers",
                                            "3",
                                            "--layer-input",
                                            "elevation",
                                            "--topsoil",
                                            "--trampling",
                                            "--calc-method",
                                            "column",
                                            "--rate-type",
                                            "fill",
                                            "--rounding",
                                            "up",
                                            "--orientation",
                                            "0",
                                            "--axes",
                                            "1",
                                            "--block-size",
                                            "2,4",
                                            "--block-origin",
                                            "1,-2",
                                            "--soil-name",
                                            "1=砂質土",
                                            "--soil-rate",
                                            "0=0.95"});
    ASSERT_TRUE(cli.waitForFinished(30000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(cli.readAllStandardOutput().contains(
        "columns\tＸ,Ｙ,計画高,地盤高,２層標高,３層標高,表土厚,踏込沈下"));

    const std::string program = ReadBytes(programFile);
    EXPECT_FALSE(program.empty());
    EXPECT_TRUE(program == ReadBytes(cliFile)) << "the two project files differ";
    fs::remove_all(dir);
}

} // namespace
} // namespace kavelto::ui
