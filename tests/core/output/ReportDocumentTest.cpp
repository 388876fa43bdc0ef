/*
 * Tests the report layer: a table that ignores indices past its edges, merges cells and keeps rule
 * lines with the colour and width current when each is drawn; text markers that split report text
 * into raised, lowered and normal runs; line splitting; and a page document that starts a page
 * itself when drawn on with none open.
 */
#include "core/output/ReportDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavelto {
namespace {

using testing::ElementsAre;

// Indices past either end, negative ones included, change nothing; the total width stays 200 for
// the two columns, so the width given to column 7 went nowhere.
TEST(ReportTable, WritesOutsideTheTableChangeNothing) {
    TReportTable t(2, 2);
    t.SetText(0, 0, "a");
    t.SetText(2, 0, "outside");
    t.SetText(-1, 1, "outside");
    t.Cell(0, 5).Text = "outside";
    t.SetColWidth(7, 300);
    t.SetRowHeight(-1, 300);
    EXPECT_EQ(t.Cell(0, 0).Text, "a");
    EXPECT_EQ(t.Cell(2, 0).Text, "");
    EXPECT_EQ(t.Cell(0, 5).Text, "");
    EXPECT_EQ(t.ColWidth(7), 0);
    EXPECT_EQ(t.TotalWidth(), 200);
}

TEST(ReportTable, MergesCoverTheirCellsAndGiveWayToLaterOverlaps) {
    TReportTable t(4, 3);
    // Cells (1,0) to (3,0) become one merge, and any cell inside it reports the whole range.
    t.JointCells(1, 0, 3, 0);
    EXPECT_EQ(t.MergeOf(2, 0), (TCellRange{1, 0, 3, 0}));
    EXPECT_TRUE(t.SameMerge(1, 0, 3, 0));
    EXPECT_FALSE(t.SameMerge(0, 0, 1, 0));
    EXPECT_EQ(t.MergeOf(2, 1), (TCellRange{2, 1, 2, 1}));

    // Corners given in any order and cut to the table.
    t.JointCells(3, 2, 2, 1);
    EXPECT_EQ(t.MergeOf(2, 2), (TCellRange{2, 1, 3, 2}));
    // The far corner 9 is cut to 3; this merge overlaps the earlier {2,1,3,2} merge in row 2, so
    // that one is removed entirely.
    t.JointCells(0, 2, 9, 2);
    EXPECT_EQ(t.MergeOf(0, 2), (TCellRange{0, 2, 3, 2}));
    // The overlapped merge is gone as a whole, not just where it overlapped.
    EXPECT_EQ(t.MergeOf(2, 1), (TCellRange{2, 1, 2, 1}));
    EXPECT_EQ(t.MergeOf(1, 0), (TCellRange{1, 0, 3, 0}));
}

TEST(ReportTable, LinesTakeTheCurrentColourAndWidth) {
    TReportTable t(3, 2);
    t.LineColor = 0x808080;
    t.LineWidth = 3;
    t.VerticalLine(3, 0, 1);
    t.LineWidth = 1;
    t.HorizontalLine(1, 2, 0);
    // With false the rule at (1,1) stays unset, as its width 0 below shows.
    t.HorizontalLine(1, 1, 1, false);
    EXPECT_EQ(t.VRule(3, 1), (TReportRule{0x808080, 3}));
    EXPECT_EQ(t.VRule(0, 1).Width, 0);
    EXPECT_EQ(t.HRule(1, 0), (TReportRule{0x808080, 1}));
    EXPECT_EQ(t.HRule(1, 1).Width, 0);
    EXPECT_EQ(t.HRule(2, 0).Width, 0);
    EXPECT_EQ(t.VRule(4, 0).Width, 0);
}

TEST(ReportText, MarkersRaiseAndLowerTextAndAreDropped) {
    // %u starts raised text, %d lowered text and %b returns to normal; the markers themselves
    // appear in no run.
    EXPECT_THAT(SplitMarkedText("土量\u3000Ｖ(m%u3%b)"),
                ElementsAre(TTextRun{"土量\u3000Ｖ(m", TTextRise::Normal}, TTextRun{"3", TTextRise::Super},
                            TTextRun{")", TTextRise::Normal}));
    EXPECT_THAT(SplitMarkedText("Ｌ%dAVG%b ＝ 1.5"),
                ElementsAre(TTextRun{"Ｌ", TTextRise::Normal}, TTextRun{"AVG", TTextRise::Sub},
                            TTextRun{" ＝ 1.5", TTextRise::Normal}));
    // A percent sign that starts no marker is text.
    EXPECT_THAT(SplitMarkedText("50%"), ElementsAre(TTextRun{"50%", TTextRise::Normal}));
    // A marker with no text after it gives no runs at all.
    EXPECT_THAT(SplitMarkedText("%u"), ElementsAre());
    // The CRLF becomes one space and the markers are dropped.
    EXPECT_EQ(PlainReportText("土量\r\nＶ(m%u3%b)"), "土量 Ｖ(m3)");
}

TEST(ReportText, LinesBreakAtCrLfAndLoneBreaks) {
    EXPECT_THAT(SplitReportLines("Block\r\n構成\r\nMesh"), ElementsAre("Block", "構成", "Mesh"));
    EXPECT_THAT(SplitReportLines("a\nb\rc"), ElementsAre("a", "b", "c"));
    EXPECT_THAT(SplitReportLines(""), ElementsAre(""));
}

TEST(PageDocument, ImagesGoOnTheCurrentPage) {
    TPageDocument pages;
    pages.SetGeometry({2970, 4200, 100, 100, 100, 100});
    // Both 100 margins come off 2970; the height also loses the header and footer bands.
    EXPECT_EQ(pages.DrawWidth(), 2770);
    EXPECT_EQ(pages.DrawHeight(), 4000 - kReportHeaderBand - kReportFooterBand);
    auto image = std::make_shared<TReportImage>();
    pages.Draw(image, {0, 0, 10, 10}); // no page yet: one is started
    // The first Draw made page 0, so this page is page 1 and takes the next two images.
    pages.NewPage();
    pages.Draw(image, {0, 0, 10, 10});
    pages.Draw(image, {0, 0, 5, 5});
    ASSERT_EQ(pages.Pages().size(), 2u);
    EXPECT_EQ(pages.Pages()[1].Images.size(), 2u);
    pages.AllPageClear();
    EXPECT_TRUE(pages.Pages().empty());
}

} // namespace
} // namespace kavelto
