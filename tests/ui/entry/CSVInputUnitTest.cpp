#include "ui/entry/CSVInputUnit.h"

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace kavelto::ui {
namespace {

QStringList HeaderTitles(const TCSVInputForm& form) {
    QStringList t;
    for (int c = 0; c < form.Model()->columnCount(); ++c)
        t << form.Model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return t;
}

// One file per test process: CTest runs the tests of this file side by side, and one test
// removing its file must not take another's away.
std::string TempCsv(const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("kavelto_csv_form_test-" + std::to_string(getpid()) + ".csv");
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

TEST(CSVInputForm, TitlesFollowTheProject) {
    TInputData doc;
    TScriptedPrompter keep{TMsgButton::No};
    doc.SetPrompter(&keep);
    doc.SetLayer(3);
    doc.SetSolidType(1);
    doc.SetHyoudo(true);
    TCSVInputForm form;
    form.SetInputData(&doc);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("CSV読み込み"));
    EXPECT_EQ(HeaderTitles(form),
              (QStringList{"Ｘ", "Ｙ", "計画高", "地盤高", "２層標高", "３層標高", "表土厚"}));
}

TEST(CSVInputForm, PreviewThenImport) {
    TInputData doc;
    doc.SetLayer(1);
    int notifications = 0;
    doc.OnDataChange = [&](TInputData&, TChangeDataType) { ++notifications; };
    TCSVInputForm form;
    form.SetInputData(&doc);
    const std::string path = TempCsv("# comment\r\n1,2,10,11,99\r\n\r\n3 4 12 13\r\n");
    form.SetFilePicker([&] { return QString::fromStdString(path); });
    bool previewShown = false;
    form.SetPreviewRunner([&] {
        previewShown = true;
        EXPECT_EQ(form.Model()->rowCount(), 3); // the blank line shows as an empty row
        EXPECT_EQ(form.Model()->columnCount(), 4);
        EXPECT_EQ(form.Model()->data(form.Model()->index(0, 3), Qt::DisplayRole).toString(),
                  QStringLiteral("11"));
        return true;
    });
    EXPECT_TRUE(form.Execute());
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(doc.GetInputMeshCount(), 2);
    EXPECT_EQ(doc.GetXYToData(3, 4).GH, 13);
    EXPECT_EQ(notifications, 1);
    std::filesystem::remove(path);
}

TEST(CSVInputForm, CancelledPreviewImportsNothing) {
    TInputData doc;
    TCSVInputForm form;
    form.SetInputData(&doc);
    const std::string path = TempCsv("1,2,10,11\r\n");
    form.SetFilePicker([&] { return QString::fromStdString(path); });
    form.SetPreviewRunner([] { return false; });
    EXPECT_FALSE(form.Execute());
    EXPECT_EQ(doc.MeshCount(), 0);
    form.SetFilePicker([] { return QString(); });
    EXPECT_FALSE(form.Execute());
    std::filesystem::remove(path);
}

// After the import the engineer is told how many points were read, and how many values could
// not be read and became 0, with the first line to look at.
TEST(CSVInputForm, TellsHowManyPointsWereReadAndWhatWasNot) {
    TInputData doc;
    doc.SetLayer(1);
    TScriptedPrompter prompter;
    doc.SetPrompter(&prompter);
    TCSVInputForm form;
    form.SetInputData(&doc);
    // UTF-8 with its byte-order mark, as spreadsheets save it.
    const std::string path =
        TempCsv("\xEF\xBB\xBF# X,Y,計画高,地盤高\r\n１,２,５２．５,−３\r\n2,2,52,53\r\n3,2,x,53\r\n");
    form.SetFilePicker([&] { return QString::fromStdString(path); });
    form.SetPreviewRunner([&] {
        EXPECT_EQ(form.Model()->data(form.Model()->index(0, 2), Qt::DisplayRole).toString(),
                  QStringLiteral("52.5"));
        return true;
    });
    EXPECT_TRUE(form.Execute());
    EXPECT_EQ(doc.GetXYToData(1, 2).FH, 52.5);
    EXPECT_EQ(doc.GetXYToData(1, 2).GH, -3);
    ASSERT_EQ(prompter.NoticeCount(), 1u);
    EXPECT_EQ(prompter.Prompts()[0].text,
              "3 点を読み込みました。\n読み取れない値 1 個を 0 としました（4 行目など）。");
    EXPECT_EQ(prompter.Prompts()[0].caption, "CSV読み込み");
    EXPECT_EQ(prompter.Prompts()[0].icon, TMsgIcon::Warning);
    std::filesystem::remove(path);
}

} // namespace
} // namespace kavelto::ui
