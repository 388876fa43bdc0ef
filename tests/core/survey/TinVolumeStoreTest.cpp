// The last TIN volume check kept with the project, and its printed page.

#include "core/survey/TinVolumeStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <variant>

#include "core/document/DataUnit.h"
#include "core/output/Printouts.h"
#include "core/output/ReportDocument.h"

namespace kavelto::survey {
namespace {

// Fields are set to distinct values so that comparing the record after a save and load checks each
// of them; the cut figures give the printed row below, 1234.5678 − 1200 = 34.568 and 34.568 / 1200
// ≈ 2.88%.
TTinVolumeRecord Sample() {
    TTinVolumeRecord r;
    r.Ground = "/現場/地盤.xml#現況";
    r.Plan = "/現場/計画.xml";
    r.Cut = 1234.5678;
    r.Fill = 987.25;
    r.MeshCellCut = 1200;
    r.MeshCellFill = 1000;
    r.Cells = 400;
    r.UncoveredCells = 3;
    r.MeshCut = 1300;
    r.MeshFill = 1050;
    r.CalcType = 1;
    return r;
}

TEST(TinVolumeStoreTest, SurvivesTheProjectFileAndRefusesOtherBytes) {
    // A fixed folder under the system temp directory; create_directories does nothing if it
    // already exists, and it is removed once the file has been read back.
    const auto dir = std::filesystem::temp_directory_path() / "kavelto-tin-store-test";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "site.msh").string();
    {
        // This document is destroyed at the end of the block, so the one below sees only what the
        // file holds.
        TInputData doc;
        EXPECT_FALSE(StoredTinVolume(doc).has_value());
        StoreTinVolume(doc, Sample());
        // Storing a check counts as an edit of the project.
        EXPECT_TRUE(doc.EditFlg());
        ASSERT_TRUE(doc.FileSave(file));
    }
    TInputData doc;
    doc.FileLoad(file);
    ASSERT_TRUE(StoredTinVolume(doc).has_value());
    EXPECT_EQ(*StoredTinVolume(doc), Sample());
    std::filesystem::remove_all(dir);

    // Truncations at 0, 1, 9 and one byte short of the full length must each decode to nothing.
    std::vector<std::uint8_t> bytes = EncodeTinVolume(Sample());
    for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(9), bytes.size() - 1})
        EXPECT_FALSE(DecodeTinVolume(std::vector(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)))) << cut;
    // The first byte is taken as the encoding's version.
    bytes[0] = 2; // a later version
    EXPECT_FALSE(DecodeTinVolume(bytes));
}

TEST(TinVolumeStoreTest, PrintedPage) {
    TInputData doc;
    TListDocument list;
    // With no stored check the report still gives one table, holding only the notice.
    AddReport(list, doc, TPrintoutId::TinVolumeReport);
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(std::get<TReportTable>(list.Items()[0]).Cell(0, 0).Text,
              "TIN法による土量比較はまだ行われていません。");

    // Offered with mesh points only once there is a check to print.
    doc.SetPhase(1, true);
    const TPrintout& page = *FindPrintout(TPrintoutId::TinVolumeReport);
    EXPECT_FALSE(PrintoutReady(page, doc));
    StoreTinVolume(doc, Sample());
    EXPECT_TRUE(PrintoutReady(page, doc));
    // Cleared so that Items()[0] is the new table and not the notice from above.
    list.AllPageClear();
    AddReport(list, doc, TPrintoutId::TinVolumeReport);
    const TReportTable& t = std::get<TReportTable>(list.Items()[0]);
    EXPECT_EQ(t.Title, "TIN法による土量比較");
    // TIN, mesh over the same cells, difference, per cent, the summary's total.
    const char* cut[] = {"1,234.568", "1,200.000", "34.568", "2.88%", "1,300"};
    const char* fill[] = {"987.250", "1,000.000", "-12.750", "-1.27%", "1,050"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(t.Cell(c + 1, 1).Text, cut[c]);
        EXPECT_EQ(t.Cell(c + 1, 2).Text, fill[c]);
    }
    EXPECT_EQ(t.Cell(1, 3).Text, "/現場/地盤.xml#現況");
    EXPECT_EQ(t.Cell(1, 6).Text, "3");
}

} // namespace
} // namespace kavelto::survey
