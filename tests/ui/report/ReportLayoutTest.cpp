/*
 * Tests how report lists are laid out on pages. LayoutList takes tables, images, spacers and page
 * breaks, a page width and height, and a text measurer, and returns pages of laid blocks whose
 * rows, tops and heights are checked here. NumberedTable builds tables with rows fixed at 60 and
 * each row's index as its text, TablesOn picks the laid tables out of a page, and Bottom gives a
 * laid table's lowest edge. The cases cover breaks between rows with repeated headers, merged rows
 * kept together, titles kept with their table, shrinking of wide tables, large images and overfull
 * cells, and lazy tables laid out like their whole copies.
 */
#include "ui/report/ReportLayout.h"

#include "core/output/ReportDocument.h"
#include "ui/report/ReportText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kavelto::ui {
namespace {

// Header rows 0..header-1, then numbered body rows; every row fixed at 60.
TReportTable NumberedTable(std::int32_t header, std::int32_t body) {
    TReportTable t(3, header + body);
    t.FixedRow = header;
    for (std::int32_t r = 0; r < t.RowCount(); ++r) {
        // A negative height fixes the row at 60, while a positive one lets the row grow with its
        // text (see WideTablesShrinkAndGrowingRowsFitTheirText).
        t.SetRowHeight(r, -60);
        // Each row's text is its own index, so a laid row can be matched to its source row.
        t.SetText(0, r, r < header ? "見出し" + std::to_string(r) : std::to_string(r));
    }
    return t;
}

std::vector<const TLaidTable*> TablesOn(const TLaidPage& page) {
    std::vector<const TLaidTable*> tables;
    for (const TLaidBlock& b : page.Blocks)
        if (const auto* t = std::get_if<TLaidTable>(&b))
            tables.push_back(t);
    return tables;
}

double Bottom(const TLaidTable& t) {
    // Row tops are relative to the table's top. For example, a table at 0 whose last row is the
    // 16th row of 60 ends at 15 × 60 + 60 = 960.
    return t.Top + t.Rows.back().Top + t.Rows.back().Height;
}

TEST(ReportLayout, ATallTableBreaksBetweenRowsAndRepeatsItsHeader) {
    const TReportText text;
    TListDocument list;
    list.AddItem(NumberedTable(2, 40));
    // The page is 1800 wide and 1000 high. At most 16 rows of 60 fit on a page, so 2 header rows
    // plus 14 body rows per page need three pages for 40 body rows.
    const std::vector<TLaidPage> pages = LayoutList(list, 1800, 1000, text);
    ASSERT_GT(pages.size(), 2u);

    std::vector<std::int32_t> body;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto tables = TablesOn(pages[p]);
        ASSERT_EQ(tables.size(), 1u) << p;
        const TLaidTable& t = *tables[0];
        ASSERT_GE(t.Rows.size(), 3u);
        // The two header rows, 0 and 1, open every page.
        EXPECT_EQ(t.Rows[0].Row, 0);
        EXPECT_EQ(t.Rows[1].Row, 1);
        EXPECT_LE(Bottom(t), 1000.0) << p;
        // ContinuesBelow is set on every page except the last.
        EXPECT_EQ(t.ContinuesBelow, p + 1 < pages.size());
        for (std::size_t i = 2; i < t.Rows.size(); ++i)
            body.push_back(t.Rows[i].Row);
    }
    // Every body row once, in order.
    ASSERT_EQ(body.size(), 40u);
    // The body rows are 2 through 41, since the header takes rows 0 and 1.
    for (std::int32_t i = 0; i < 40; ++i)
        EXPECT_EQ(body[std::size_t(i)], i + 2);
}

TEST(ReportLayout, RowsJoinedByAMergedCellStayOnOnePage) {
    const TReportText text;
    // 16 rows of 60 fit under the header on a page of 1,000; rows 15..18 are one merged cell.
    TReportTable t = NumberedTable(0, 30);
    // Without the join the first page would end at row 15, inside the cell. The whole cell moves
    // to the next page, so the first page ends at row 14.
    t.JointCells(1, 15, 1, 18);
    TListDocument list;
    list.AddItem(std::move(t));
    const std::vector<TLaidPage> pages = LayoutList(list, 1800, 1000, text);
    ASSERT_GE(pages.size(), 2u);
    const TLaidTable& first = *TablesOn(pages[0])[0];
    const TLaidTable& second = *TablesOn(pages[1])[0];
    EXPECT_EQ(first.Rows.back().Row, 14);
    EXPECT_EQ(second.Rows.front().Row, 15);
    // The four joined rows, 15 through 18, are the first four on the second page.
    EXPECT_EQ(second.Rows[3].Row, 18);
}

TEST(ReportLayout, ATitleStaysWithTheFirstRowsOfItsTable) {
    const TReportText text;
    TListDocument list;
    list.AddItem(NumberedTable(1, 14)); // 15 × 60 = 900 of 1,000
    // The second table needs its title, a header row and 3 body rows, but only 100 is left on the
    // first page. The title moves with the table and starts the second page at top 0.
    TReportTable second = NumberedTable(1, 3);
    second.Title = "ブロック土量集計表";
    list.AddItem(std::move(second));
    const std::vector<TLaidPage> pages = LayoutList(list, 1800, 1000, text);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[1].Blocks.size(), 2u);
    EXPECT_EQ(std::get<TLaidText>(pages[1].Blocks[0]).Text, "ブロック土量集計表");
    EXPECT_EQ(std::get<TLaidText>(pages[1].Blocks[0]).Top, 0);
}

TEST(ReportLayout, PageBreaksSpacersAndAllHeaderTables) {
    const TReportText text;
    TListDocument list;
    list.AddNewPage(); // nothing on the page yet: no empty page
    list.AddItem(NumberedTable(1, 2));
    list.AddSpacer(5000); // runs past the page: the next item starts a page
    TReportTable summary = NumberedTable(6, 0);
    summary.FixedRow = 6; // all header: kept whole, nothing repeated
    list.AddItem(std::move(summary));
    list.AddNewPage();
    list.AddNewPage();
    list.AddItem(NumberedTable(1, 1));
    const std::vector<TLaidPage> pages = LayoutList(list, 1800, 1000, text);
    // There are three pages: the small table, the all-header summary pushed down by the spacer,
    // and the last table. The two breaks in a row open only one page.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(TablesOn(pages[1])[0]->Rows.size(), 6u);
    // The spacer overran the first page, so the summary starts at the top of the second.
    EXPECT_EQ(TablesOn(pages[1])[0]->Top, 0);
    EXPECT_EQ(TablesOn(pages[2]).size(), 1u);
}

TEST(ReportLayout, WideTablesShrinkAndGrowingRowsFitTheirText) {
    const TReportText text;
    TReportTable t(2, 2);
    t.SetColWidth(0, 2000);
    t.SetColWidth(1, 1600);
    t.SetRowHeight(0, 60);  // grows
    t.SetRowHeight(1, -60); // fixed
    const std::string lines = "一行目\r\n二行目\r\n三行目\r\n四行目";
    t.SetText(0, 0, lines);
    t.SetText(0, 1, lines);
    TListDocument list;
    list.AddItem(std::move(t));
    const std::vector<TLaidPage> pages = LayoutList(list, 1800, 2500, text);
    const TLaidTable& laid = *TablesOn(pages[0])[0];
    // The columns total 2000 + 1600 = 3600 on a page 1800 wide, so the scale is 1800 / 3600 = 0.5
    // and the right edge of the last column lands at 1800.
    EXPECT_DOUBLE_EQ(laid.Scale, 0.5);
    EXPECT_DOUBLE_EQ(laid.ColLeft.back(), 1800);
    // The growing row is four lines at font 25 scaled by 0.5, times the line spacing, plus the top
    // and bottom padding scaled the same way.
    EXPECT_NEAR(laid.Rows[0].Height, 4 * 25 * 0.5 * kReportLineSpacing + 2 * kCellPadY * 0.5, 1e-9);
    // The fixed row keeps its 60, scaled to 30, even though its four lines would need more.
    EXPECT_DOUBLE_EQ(laid.Rows[1].Height, 30);
}

TEST(ReportLayout, ImagesLargerThanThePageShrinkToIt) {
    const TReportText text;
    TListDocument list;
    TReportImage image;
    image.Title = "図";
    image.Width = 4000;
    image.Height = 1000;
    list.AddItem(std::move(image));
    const std::vector<TLaidPage> pages = LayoutList(list, 2000, 2500, text);
    const TLaidImage& laid = std::get<TLaidImage>(pages[0].Blocks[0]);
    // The 4000 × 1000 image on a 2000-wide page scales by 0.5 to a height of 500. The laid height
    // adds the title height and 25 to that.
    EXPECT_DOUBLE_EQ(laid.Height, kReportTitleHeight + 25 + 500);
}

TEST(ReportText, FixedCellsShrinkTheirTextRatherThanLoseIt) {
    const TReportText text;
    std::string meshes;
    for (int m = 1000; m < 1025; ++m)
        meshes += (meshes.empty() ? "" : ", ") + std::to_string(m);
    // Twenty-five numbers joined by comma and blank do not fit 230 × 50 at font 25, so the font
    // shrinks until the lines, broken at the blanks, fit the height of 50.
    const TFittedText fitted = text.Fit(meshes, 25, false, 230, 50);
    EXPECT_LE(fitted.Height(), 50.0);
    EXPECT_LT(fitted.FontHeight, 25.0);
    std::string joined;
    for (const std::string& line : fitted.Lines) {
        EXPECT_LE(text.LineWidth(line, fitted.FontHeight, false), 230.0 + 1e-6);
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, meshes); // broken at the blanks, nothing lost
    // A line a little too wide shrinks instead of breaking.
    const TFittedText heading = text.Fit("メッシュ", 25, false, 90);
    EXPECT_EQ(heading.Lines.size(), 1u);
    // A single line only slightly too wide keeps one line and scales its font by 90 over its width
    // at font 25.
    EXPECT_NEAR(heading.FontHeight, 25 * 90 / text.LineWidth("メッシュ", 25, false), 1e-9);
}

// A lazy table (made a slice at a time, longer than one slice here) breaks into the same
// pages, row for row, as the same table made whole, and keeps none of its rows.
TEST(ReportLayout, ALazyTableBreaksAsItsWholeTable) {
    const TReportText text;
    constexpr std::int32_t kRows = 2600;
    // The callback sets the header on every call but writes text and tall heights only for the
    // rows HeldRows reports as held in the current slice.
    const auto lazy = TReportTable::Lazy(3, kRows + 2, 2, [](TReportTable& t) {
        t.FixedRow = 2;
        t.Title = "一覧";
        t.SetText(0, 0, "見出し");
        t.JointCells(0, 0, 0, 1);
        t.SetRowHeights(0, 1, 60);
        t.SetRowHeights(2, t.RowCount() - 1, -45);
        const auto [first, end] = t.HeldRows(2, t.RowCount());
        for (std::int32_t r = first; r < end; ++r) {
            // Every 500th row is taller, so page breaks fall unevenly.
            t.SetText(0, r, std::to_string(r));
            // Rows 500, 1000 through 2500 get 300 instead of 45.
            if (r % 500 == 0)
                t.SetRowHeight(r, -300);
        }
    });
    TListDocument lazyList;
    lazyList.AddItem(lazy);
    TListDocument wholeList;
    // Whole() gives the same table built in full, which serves as the reference layout.
    wholeList.AddItem(lazy.Whole());
    const std::vector<TLaidPage> a = LayoutList(lazyList, 1800, 2500, text);
    const std::vector<TLaidPage> b = LayoutList(wholeList, 1800, 2500, text);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 2u);
    for (std::size_t p = 0; p < a.size(); ++p) {
        const auto ta = TablesOn(a[p]);
        const auto tb = TablesOn(b[p]);
        ASSERT_EQ(ta.size(), 1u);
        ASSERT_EQ(tb.size(), 1u);
        ASSERT_EQ(ta[0]->Rows.size(), tb[0]->Rows.size()) << p;
        for (std::size_t i = 0; i < ta[0]->Rows.size(); ++i) {
            EXPECT_EQ(ta[0]->Rows[i].Row, tb[0]->Rows[i].Row);
            EXPECT_DOUBLE_EQ(ta[0]->Rows[i].Height, tb[0]->Rows[i].Height);
        }
        // Each laid table of the lazy list still refers to the lazy table itself.
        EXPECT_TRUE(ta[0]->Table->IsLazy());
    }
}

} // namespace
} // namespace kavelto::ui
