// The printed haul reports. A haul's work (m³ × m) is shown as computed but
// added up rounded to three decimals, so that the totals and average
// distances on paper come out the same whatever order the hauls are in.

#include "core/output/HaulReports.h"

#include "core/common/Checked.h"
#include "core/common/NumberFormat.h"
#include "core/common/Rounding.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "core/output/ReportDocument.h"
#include "core/output/ReportStyle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kavelto {

namespace {

// The space passed to AddSpacer between one table of a report and the next.
constexpr std::int32_t kTableGap = 100;

// Collects the document's hauls in index order, skipping any index for which GetCarryData returns
// null. Every report below works from this list, and HaulClasses relies on getting the same order.
std::vector<const TCarrySoilData*> PlanHauls(const TInputData& doc) {
    std::vector<const TCarrySoilData*> hauls;
    const std::int32_t count = doc.CarryCount();
    // The clamp keeps a negative count from turning into a huge size_t; the loop then runs zero
    // times and the list stays empty.
    hauls.reserve(std::size_t(std::max(count, 0)));
    for (std::int32_t i = 0; i < count; ++i)
        if (const TCarrySoilData* h = doc.GetCarryData(i, -99))
            hauls.push_back(h);
    return hauls;
}

// "平均搬土距離 Ｌ(AVG) ＝ ..." over a whole row. With nothing hauled there is no
// average to give, and the row says so with a dash rather than a division by zero.
void AverageRow(TReportTable& t, std::int32_t row, double sumWork, std::int64_t sumVol) {
    std::string text = "平均搬土距離 Ｌ%dAVG%b ＝ ";
    // The average is total work over total volume. For example, a work of 1500.0 over 30 m³ is
    // written with three decimals as 50.000.
    text += sumVol == 0 ? std::string("──") : FormatNumber("%.3n (ｍ)", sumWork / double(sumVol));
    t.SetText(0, row, std::move(text), TReportAlign::Left);
    // Merging from column 0 to the last column lets the sentence run across the whole row.
    t.JointCells(0, row, t.ColCount() - 1, row);
}

// Writes the distance, volume and work headings into columns col to col+2, each merged from row 0
// down to lastHeaderRow. This lets one call serve both the two-row header of the in-block table
// and the three-row header of the out-of-block table.
void HaulHeaderTriple(TReportTable& t, std::int32_t col, std::int32_t lastHeaderRow) {
    const char* texts[3] = {"距離\r\nＬ(m)", "土量\r\nＶ(m%u3%b)", "仕事量\r\nＬ×Ｖ"};
    for (std::int32_t i = 0; i < 3; ++i) {
        HeaderCell(t, col + i, 0, texts[i]);
        t.JointCells(col + i, 0, col + i, lastHeaderRow);
    }
}

// "土量内訳" over the layer columns from `col`, the layer names below it.
void LayerBreakdownHeader(TReportTable& t, const TInputData& doc, std::int32_t col, int n,
                          bool namesOverTwoRows) {
    // The heading spans the n layer columns; with n = 1 the merge covers a single cell.
    HeaderCell(t, col, 0, "土量内訳");
    t.JointCells(col, 0, col + n - 1, 0);
    for (int k = 1; k <= n; ++k) {
        HeaderCell(t, col + k - 1, 1, doc.GetLayerName(k));
        // The out-of-block table has three header rows, so its layer names are stretched over rows
        // 1 and 2.
        if (namesOverTwoRows)
            t.JointCells(col + k - 1, 1, col + k - 1, 2);
    }
}

// Running totals of the haul columns: volume, work as added up on paper, volume per layer.
struct THaulSums {
    std::int64_t Vol = 0;
    double Work = 0;
    // Index k holds layer k, and SumHauls leaves index 0 untouched, so n can be at most 5.
    std::array<std::int64_t, 6> Layer{};
};

// A haul's volume, work and layer volumes in the columns from `col` on.
void HaulVolumeCells(TReportTable& t, std::int32_t col, std::int32_t row, int n, const TCarrySoilData& h) {
    // The volume goes into column col, the work into col+1 and the layer volumes into col+2
    // onward.
    RightCell(t, col, row, VolumeText(std::int64_t(h.Vol[0])));
    // This cell shows the unrounded product; the total row instead adds up ReportHaulWork, the
    // product rounded to three decimals.
    RightCell(t, col + 1, row, VolumeText(double(h.Vol[0]) * h.Lng));
    for (int k = 1; k <= n; ++k)
        RightCell(t, col + 1 + k, row, VolumeText(std::int64_t(h.Vol[std::size_t(k)])));
}

// The sums of those columns over hauls, in their order.
THaulSums SumHauls(const std::vector<const TCarrySoilData*>& hauls, int n) {
    THaulSums sums;
    for (const TCarrySoilData* h : hauls) {
        for (int k = 1; k <= n; ++k)
            sums.Layer[std::size_t(k)] += h->Vol[std::size_t(k)];
        sums.Vol += h->Vol[0];
        // A haul of 25 m³ over 12.34567 m adds 308.642 here, not 308.64175.
        sums.Work += ReportHaulWork(*h);
    }
    return sums;
}

using THaulRows = std::shared_ptr<const std::vector<const TCarrySoilData*>>;

// The row "計" under those columns, and the average distance under it.
void HaulTotalRows(TReportTable& t, std::int32_t col, std::int32_t total, int n, const THaulSums& sums) {
    // The total sits at row `total` and the average at total+1, so each table using this needs two
    // rows past its data rows.
    CentreCell(t, 0, total, "計");
    RightCell(t, col, total, VolumeText(sums.Vol));
    RightCell(t, col + 1, total, VolumeText(sums.Work));
    for (int k = 1; k <= n; ++k)
        RightCell(t, col + 1 + k, total, VolumeText(sums.Layer[std::size_t(k)]));
    AverageRow(t, total + 1, sums.Work, sums.Vol);
}

// The table has n+7 columns: block number, fill and cut before, fill and cut adjustment, fill
// after, cut after, and the cut split over layers in columns 7 to 6+n. Its rows are two header
// rows plus one per edit entry, with no total row.
void BlockAdjustmentTable(TListDocument& list, const TInputData& doc, int n) {
    const std::int32_t count = doc.BlockEditDataCount();
    TReportTable& t = list.AddTable(n + 7, count + 2);
    t.Title = "ブロック土量調整";
    t.FixedRow = 2;
    // Column widths shrink with the layer count. With n = 3, 1800/9 = 200; with n = 5, 1800/11 =
    // 163.
    const std::int32_t w = std::min(1800 / (n + 6), 200);
    for (std::int32_t c = 0; c < t.ColCount(); ++c)
        t.SetColWidth(c, c == 0 ? 100 : w);
    SetRowHeights(t, 0, t.RowCount() - 1, 60);

    GreyHeaderRows(t);
    HeaderCell(t, 0, 0, "Block\r\nNo.");
    t.JointCells(0, 0, 0, 1);
    HeaderCell(t, 1, 0, "調　整　前");
    t.JointCells(1, 0, 2, 0);
    HeaderCell(t, 3, 0, "調　整　量");
    t.JointCells(3, 0, 4, 0);
    HeaderCell(t, 5, 0, "調　　整　　後");
    // "Adjusted" spans the fill after, the cut after and every layer column of the split.
    t.JointCells(5, 0, 6 + n, 0);
    for (std::int32_t g : {1, 3, 5}) {
        HeaderCell(t, g, 1, "盛土");
        HeaderCell(t, g + 1, 1, "切土");
    }
    for (int k = 1; k <= n; ++k)
        HeaderCell(t, 6 + k, 1, doc.GetLayerName(k));

    for (std::int32_t i = 0; i < count; ++i) {
        const TBlockEditData e = doc.BlockEditData(i);
        // Each edit entry names its block by number; the block's own volumes are looked up from
        // that number.
        const TBlockCalcData b = doc.GetNumberToBlockData(e.Num);
        const std::int32_t row = 2 + i;
        RightCell(t, 0, row, IntText(e.Num));
        RightCell(t, 1, row, VolumeText(std::int64_t(b.BV)));
        RightCell(t, 2, row, VolumeText(std::int64_t(b.CV[0])));
        RightCell(t, 3, row, VolumeText(std::int64_t(e.BV)));
        RightCell(t, 4, row, VolumeText(std::int64_t(e.CV)));
        // The fill after adjustment cannot go below zero. For example, a block fill of 120 with an
        // adjustment of -150 prints 0.
        RightCell(t, 5, row, VolumeText(std::max<std::int64_t>(0, std::int64_t(b.BV) + e.BV)));
        // A correction that would take more cut than the block has leaves none to split.
        const std::int32_t cut = CheckedInt32(std::max<std::int64_t>(0, std::int64_t(b.CV[0]) + e.CV));
        RightCell(t, 6, row, VolumeText(std::int64_t(cut)));
        std::array<std::int32_t, 6> split{};
        // Splits the adjusted cut over the layers, given the block's own cut volumes b.CV. The
        // layer columns read split[1] to split[n].
        doc.CvControl(cut, b.CV, split);
        for (int k = 1; k <= n; ++k)
            RightCell(t, 6 + k, row, VolumeText(std::int64_t(split[std::size_t(k)])));
    }

    RuleTable(t);
    // The group rules set apart the before, adjustment and after column groups.
    for (std::int32_t c : {1, 3, 5})
        RuleColumn(t, c, kRuleGroup);
}

// Lists only the hauls whose cut and fill block are the same. The volume sums are taken now, but
// the cells are written later by the lazy table. The lambda holds the rows through a shared
// pointer and the document through a plain pointer, so the document must outlive the list.
void InBlockHaulTable(TListDocument& list, const TInputData& doc, int n,
                      const std::vector<const TCarrySoilData*>& hauls) {
    auto inside = std::make_shared<std::vector<const TCarrySoilData*>>();
    for (const TCarrySoilData* h : hauls)
        if (h->CNo == h->BNo)
            inside->push_back(h);
    const auto count = std::int32_t(inside->size());
    const THaulSums sums = SumHauls(*inside, n);
    const THaulRows rows = inside;
    const TInputData* d = &doc;
    // There are n+8 columns: block number, cut X/Y, fill X/Y, distance, volume, work and n layers.
    // Rows are two header rows, one per haul, the total and the average; the third argument
    // matches FixedRow.
    list.AddItem(TReportTable::Lazy(n + 8, count + 4, 2, [=](TReportTable& t) {
        t.Title = "ブロック内搬土計算書";
        t.FixedRow = 2;
        const std::int32_t w = std::min(1800 / (n + 7), 200);
        for (std::int32_t c = 0; c < t.ColCount(); ++c)
            t.SetColWidth(c, c == 0 ? 100 : c == 7 ? WidthRound(1.5 * w) : w);
        SetRowHeights(t, 0, t.RowCount() - 1, 60);

        GreyHeaderRows(t);
        HeaderCell(t, 0, 0, "Block\r\nNo.");
        t.JointCells(0, 0, 0, 1);
        for (std::int32_t g : {1, 3}) {
            HeaderCell(t, g, 0, g == 1 ? "切土重心" : "盛土重心");
            t.JointCells(g, 0, g + 1, 0);
            HeaderCell(t, g, 1, "Ｘ");
            HeaderCell(t, g + 1, 1, "Ｙ");
        }
        HaulHeaderTriple(t, 5, 1);
        LayerBreakdownHeader(t, *d, 8, n, false);

        // Only the data rows that this table holds are filled. Each one reads haul row-2 from the
        // shared list.
        const auto [first, end] = t.HeldRows(2, 2 + count);
        for (std::int32_t row = first; row < end; ++row) {
            const TCarrySoilData& h = *(*rows)[std::size_t(row - 2)];
            RightCell(t, 0, row, IntText(h.BNo));
            RightCell(t, 1, row, Coord3n(h.Cx));
            RightCell(t, 2, row, Coord3n(h.Cy));
            RightCell(t, 3, row, Coord3n(h.Bx));
            RightCell(t, 4, row, Coord3n(h.By));
            RightCell(t, 5, row, Coord3n(h.Lng));
            HaulVolumeCells(t, 6, row, n, h);
        }
        // The totals come from sums taken over every haul, not only the rows filled here, so they
        // show the whole table's figures.
        HaulTotalRows(t, 6, count + 2, n, sums);

        RuleTable(t);
        for (std::int32_t c : {1, 5, 8})
            RuleColumn(t, c, kRuleGroup);
    }));
}

// The cut or fill blocks left after the hauls inside blocks: block number, volume and centroid
// in the first four columns of `cols`, with room for a row per block and the total. The column
// widths follow the layer count n in both tables, so that they line up.
TReportTable& BlocksLeftTable(TListDocument& list, std::int32_t cols, std::int32_t count, int n,
                              std::string subtitle, const char* volumeHead) {
    // Rows are two header rows, one per block and a total, with no average row.
    TReportTable& t = list.AddTable(cols, count + 3);
    t.Subtitle = std::move(subtitle);
    t.FixedRow = 2;
    // With n = 2, 1800/5 = 360, which is capped at 200; the volume column gets 1.2 times that.
    const std::int32_t w = std::min(1800 / (n + 3), 200);
    for (std::int32_t c = 0; c < t.ColCount(); ++c)
        t.SetColWidth(c, c == 0 ? 100 : c == 1 ? WidthRound(1.2 * w) : w);
    SetRowHeights(t, 0, t.RowCount() - 1, 60);

    GreyHeaderRows(t);
    HeaderCell(t, 0, 0, "Block\r\nNo.");
    t.JointCells(0, 0, 0, 1);
    HeaderCell(t, 1, 0, volumeHead);
    t.JointCells(1, 0, 1, 1);
    HeaderCell(t, 2, 0, "重　　心");
    t.JointCells(2, 0, 3, 0);
    HeaderCell(t, 2, 1, "Ｘ");
    HeaderCell(t, 3, 1, "Ｙ");
    return t;
}

void BlockLeftCells(TReportTable& t, std::int32_t row, std::int32_t num, std::int64_t vol, double x,
                    double y) {
    BlockLabelCell(t, 0, row, num);
    RightCell(t, 1, row, VolumeText(vol));
    RightCell(t, 2, row, Coord3n(x));
    RightCell(t, 3, row, Coord3n(y));
}

void CutBlocksTable(TListDocument& list, const TInputData& doc, int n) {
    // A negative block count from the document leaves an empty table with just its header and
    // total.
    const std::int32_t count = std::max<std::int32_t>(doc.CutBlockCount(), 0);
    // There are n+4 columns: block number, cut volume, centroid X/Y, then the layer cut volumes in
    // columns 4 to 3+n.
    TReportTable& t = BlocksLeftTable(list, n + 4, count, n, "ブロック内搬土計算後、切土ブロック", "切土量");
    LayerBreakdownHeader(t, doc, 4, n, false);

    std::array<std::int64_t, 6> sums{};
    for (std::int32_t i = 0; i < count; ++i) {
        const TCarryCutData* c = doc.GetCarryCutData(i);
        // A null entry ends the listing early; the rows after it stay blank, and the total stays
        // at row count+2.
        if (c == nullptr)
            break;
        const std::int32_t row = 2 + i;
        BlockLeftCells(t, row, c->Num, c->CV[0], c->Cx, c->Cy);
        for (int k = 1; k <= n; ++k)
            RightCell(t, 3 + k, row, VolumeText(std::int64_t(c->CV[std::size_t(k)])));
        // Index 0 gathers the block's whole cut for column 1; indexes 1 to n gather the layer
        // columns.
        for (std::size_t k = 0; k <= std::size_t(n); ++k)
            sums[k] += c->CV[k];
    }
    const std::int32_t total = count + 2;
    CentreCell(t, 0, total, "計");
    RightCell(t, 1, total, VolumeText(sums[0]));
    for (int k = 1; k <= n; ++k)
        RightCell(t, 3 + k, total, VolumeText(sums[std::size_t(k)]));

    RuleTable(t);
    for (std::int32_t c : {1, 2, 4})
        RuleColumn(t, c, kRuleGroup);
}

void FillBlocksTable(TListDocument& list, const TInputData& doc, int n) {
    const std::int32_t count = std::max<std::int32_t>(doc.BankBlockCount(), 0);
    // Only four columns (block, fill volume, centroid X/Y), since fill has no layer breakdown.
    TReportTable& t = BlocksLeftTable(list, 4, count, n, "ブロック内搬土計算後、盛土ブロック", "盛土量");

    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const TCarryBankData* f = doc.GetCarryBankData(i);
        if (f == nullptr)
            break;
        const std::int32_t row = 2 + i;
        BlockLeftCells(t, row, f->Num, f->BV, f->Bx, f->By);
        sum += f->BV;
    }
    const std::int32_t total = count + 2;
    CentreCell(t, 0, total, "計");
    RightCell(t, 1, total, VolumeText(sum));

    RuleTable(t);
    for (std::int32_t c : {1, 2})
        RuleColumn(t, c, kRuleGroup);
}

// The cut and fill block columns of the out-of-block tables: "切　　土" and "盛　　土" each
// over its block number and centroid.
void CutFillHeader(TReportTable& t) {
    CentroidGroupHeader(t, 0, "切　　土", "Block\r\nNo.");
    CentroidGroupHeader(t, 3, "盛　　土", "Block\r\nNo.");
}

// Fills columns 0 to 6 of an out-of-block row: cut block and centroid, fill block and centroid,
// then the haul distance.
void HaulEnds(TReportTable& t, std::int32_t row, const TCarrySoilData& h) {
    BlockLabelCell(t, 0, row, h.CNo);
    RightCell(t, 1, row, Coord3n(h.Cx));
    RightCell(t, 2, row, Coord3n(h.Cy));
    BlockLabelCell(t, 3, row, h.BNo);
    RightCell(t, 4, row, Coord3n(h.Bx));
    RightCell(t, 5, row, Coord3n(h.By));
    RightCell(t, 6, row, Coord3n(h.Lng));
}

// There is one row per haul whose route has bends. Column 7, the widest, lists the route's inner
// points as "(X,Y) - (X,Y)".
void RoutePointTable(TListDocument& list, const THaulRows& bent) {
    const auto count = std::int32_t(bent->size());
    list.AddItem(TReportTable::Lazy(8, count + 3, 3, [=](TReportTable& t) {
        t.Subtitle = "切盛区間構成点一覧表";
        t.FixedRow = 3;
        const std::int32_t widths[8] = {110, 150, 150, 110, 150, 150, 150, 900};
        for (std::int32_t c = 0; c < 8; ++c)
            t.SetColWidth(c, widths[c]);
        SetRowHeights(t, 0, 2, 45);
        SetRowHeights(t, 3, t.RowCount() - 1, 60);

        GreyHeaderRows(t);
        CutFillHeader(t);
        HeaderCell(t, 6, 0, "距離\r\nＬ(ｍ)");
        t.JointCells(6, 0, 6, 2);
        HeaderCell(t, 7, 0, "構　成　点 （Ｘ,Ｙ）");
        t.JointCells(7, 0, 7, 2);

        const auto [first, end] = t.HeldRows(3, 3 + count);
        for (std::int32_t row = first; row < end; ++row) {
            const TCarrySoilData& h = *(*bent)[std::size_t(row - 3)];
            HaulEnds(t, row, h);
            std::string points;
            // The first and last points of the route are the two ends, which are already shown, so
            // only the inner points are listed. For a route of 4 points, points 1 and 2 are
            // printed. The p+1 < size test also stays valid for routes shorter than two points.
            for (std::size_t p = 1; p + 1 < h.LineList.size(); ++p) {
                if (!points.empty())
                    points += " - ";
                points += "(" + Coord3n(h.LineList[p].X) + "," + Coord3n(h.LineList[p].Y) + ")";
            }
            t.SetText(7, row, std::move(points), TReportAlign::Left);
        }

        RuleTable(t);
        for (std::int32_t c : {3, 6, 7})
            RuleColumn(t, c, kRuleGroup);
    }));
}

std::string ClassName(const TLengthGroup& g) {
    return RecordTextToUtf8(g.Name);
}

} // namespace

double ReportHaulWork(const TCarrySoilData& h) {
    // For example, 25 m³ × 12.34567 m = 308.64175, which becomes 308.642.
    return RoundToDecimals(double(h.Vol[0]) * h.Lng, 3);
}

// Returns one entry per haul of PlanHauls, in the same order. Each entry is the first distance
// group in index order whose length is not exceeded, or -1 when no group fits; null groups are
// passed over.
std::vector<std::int32_t> HaulClasses(const TInputData& doc) {
    const std::vector<const TCarrySoilData*> hauls = PlanHauls(doc);
    std::vector<std::int32_t> classes(hauls.size(), -1);
    const std::int32_t groups = doc.LengthGroupCount();
    for (std::size_t i = 0; i < hauls.size(); ++i) {
        for (std::int32_t g = 0; g < groups; ++g) {
            const TLengthGroup* group = doc.GetLengthGroup(g);
            // A haul exactly at a class limit, to the millimetre, belongs to that class.
            if (group != nullptr && RoundToDecimals(hauls[i]->Lng - group->Length, 3) <= 0) {
                classes[i] = g;
                break;
            }
        }
    }
    return classes;
}

void AddInBlockHaulReport(TListDocument& list, const TInputData& doc) {
    const int n = ReportLayers(doc);
    const std::vector<const TCarrySoilData*> hauls = PlanHauls(doc);
    // The adjustment table appears only when manual block editing is on and there are edits to
    // show.
    if (doc.BlockManualEdit() && doc.BlockEditDataCount() > 0) {
        BlockAdjustmentTable(list, doc, n);
        list.AddSpacer(kTableGap);
    }
    InBlockHaulTable(list, doc, n, hauls);
    list.AddSpacer(kTableGap);
    CutBlocksTable(list, doc, n);
    list.AddSpacer(kTableGap);
    FillBlocksTable(list, doc, n);
}

void AddOutBlockHaulReport(TListDocument& list, const TInputData& doc) {
    const int n = ReportLayers(doc);
    // Both lists are shared with the lazy tables that print them, so they outlive this function.
    // bent is a subset of between.
    auto between = std::make_shared<std::vector<const TCarrySoilData*>>();
    auto bent = std::make_shared<std::vector<const TCarrySoilData*>>();
    for (const TCarrySoilData* h : PlanHauls(doc)) {
        if (h->CNo == h->BNo)
            continue;
        between->push_back(h);
        // A route of more than two points goes round impassable areas.
        if (h->LineList.size() > 2)
            bent->push_back(h);
    }
    const auto count = std::int32_t(between->size());
    const THaulSums sums = SumHauls(*between, n);
    const THaulRows rows = between;
    const TInputData* d = &doc;
    // There are n+9 columns: cut block and centroid, fill block and centroid, distance, volume,
    // work, then layers from column 9. Rows are three header rows, the hauls, the total and the
    // average.
    list.AddItem(TReportTable::Lazy(n + 9, count + 5, 3, [=](TReportTable& t) {
        t.Title = "ブロック外搬土計算書";
        t.FixedRow = 3;
        const std::int32_t w = std::min(1700 / (n + 7), 200);
        for (std::int32_t c = 0; c < t.ColCount(); ++c)
            t.SetColWidth(c, c == 0 || c == 3 ? 100 : c == 8 ? WidthRound(1.5 * w) : w);
        SetRowHeights(t, 0, 2, 45);
        SetRowHeights(t, 3, t.RowCount() - 1, 60);

        GreyHeaderRows(t);
        CutFillHeader(t);
        HaulHeaderTriple(t, 6, 2);
        LayerBreakdownHeader(t, *d, 9, n, true);

        const auto [first, end] = t.HeldRows(3, 3 + count);
        for (std::int32_t row = first; row < end; ++row) {
            const TCarrySoilData& h = *(*rows)[std::size_t(row - 3)];
            HaulEnds(t, row, h);
            HaulVolumeCells(t, 7, row, n, h);
        }
        HaulTotalRows(t, 7, count + 3, n, sums);

        RuleTable(t);
        for (std::int32_t c : {3, 6, 9})
            RuleColumn(t, c, kRuleGroup);
    }));

    // The route table follows only when some haul goes round an impassable area.
    if (!bent->empty()) {
        list.AddSpacer(kTableGap);
        RoutePointTable(list, bent);
    }
}

void AddDistanceClassReport(TListDocument& list, const TInputData& doc) {
    const int n = ReportLayers(doc);
    const std::vector<const TCarrySoilData*> hauls = PlanHauls(doc);
    const std::vector<std::int32_t> classes = HaulClasses(doc);
    const std::int32_t groups = doc.LengthGroupCount();
    // The width is capped at 300. With n = 2, 1700/5.6 ≈ 303.6, which becomes 300; with n = 4 it
    // is about 167.
    const std::int32_t w = std::min(WidthRound(1700 / (2.3 * n + 1)), 300);
    // Only the first class that prints a table carries the report title; later classes get just
    // their subtitle.
    bool first = true;
    double lower = 0;
    for (std::int32_t g = 0; g < groups; ++g) {
        const TLengthGroup* group = doc.GetLengthGroup(g);
        if (group == nullptr)
            continue;
        const double upper = group->Length;
        std::vector<const TCarrySoilData*> members;
        for (std::size_t i = 0; i < hauls.size(); ++i)
            if (classes[i] == g)
                members.push_back(hauls[i]);
        // A class without hauls prints nothing, but its length still bounds the next class.
        const double from = lower;
        lower = upper;
        if (members.empty())
            continue;

        const auto count = std::int32_t(members.size());
        // The layer volumes and works of the class, each work rounded as it is printed.
        std::array<std::int64_t, 6> sumVol{};
        std::array<std::int64_t, 6> sumWork{};
        const auto layerWork = [](const TCarrySoilData& h, std::size_t k) {
            // Each layer's work is rounded to whole units. For example, 12 m³ × 45.678 m = 548.136
            // prints and adds as 548, so the column total equals the sum of the printed cells.
            return std::int64_t(RoundToDecimals(double(h.Vol[k]) * h.Lng, 0));
        };
        for (const TCarrySoilData* h : members) {
            for (std::size_t k = 1; k <= std::size_t(n); ++k) {
                sumVol[k] += h->Vol[k];
                sumWork[k] += layerWork(*h, k);
            }
        }
        const bool titled = first;
        first = false;
        const std::string subtitle =
            ClassName(*group) + " : 距離区分 [" + Coord3n(from) + "＜Ｌ≦" + Coord3n(upper) + "] (ｍ)";
        const THaulRows rows = std::make_shared<const std::vector<const TCarrySoilData*>>(std::move(members));
        const TInputData* d = &doc;
        // There are 2n+3 columns: source block, destination block, distance, n layer volumes and n
        // layer works. Rows are two header rows, the hauls, the total and the average.
        list.AddItem(TReportTable::Lazy(2 * n + 3, count + 4, 2, [=](TReportTable& t) {
            if (titled)
                t.Title = "距離別集計表";
            t.Subtitle = subtitle;
            t.FixedRow = 2;
            for (std::int32_t c = 0; c < t.ColCount(); ++c)
                t.SetColWidth(c, c < 2 ? 110 : c < 3 + n ? w : WidthRound(1.3 * w));
            SetRowHeights(t, 2, t.RowCount() - 1, 60);

            GreyHeaderRows(t);
            const char* heads[3] = {"搬 出\r\nBlock\r\nNo.", "搬 入\r\nBlock\r\nNo.",
                                    "搬 土\r\n距 離\r\nＬ(ｍ)"};
            for (std::int32_t c = 0; c < 3; ++c) {
                HeaderCell(t, c, 0, heads[c]);
                t.JointCells(c, 0, c, 1);
            }
            HeaderCell(t, 3, 0, "土量 Ｖ(ｍ%u3%b)");
            HeaderCell(t, 3 + n, 0, "層別仕事量 Ｌ×Ｖ");
            // With a single layer, each heading already sits over its one column, so no merge is
            // needed.
            if (n > 1) {
                t.JointCells(3, 0, 2 + n, 0);
                t.JointCells(3 + n, 0, 2 + 2 * n, 0);
            }
            for (int k = 1; k <= n; ++k) {
                HeaderCell(t, 2 + k, 1, d->GetLayerName(k));
                HeaderCell(t, 2 + n + k, 1, d->GetLayerName(k));
            }

            const auto [firstRow, end] = t.HeldRows(2, 2 + count);
            for (std::int32_t row = firstRow; row < end; ++row) {
                const TCarrySoilData& h = *(*rows)[std::size_t(row - 2)];
                BlockLabelCell(t, 0, row, h.CNo);
                BlockLabelCell(t, 1, row, h.BNo);
                RightCell(t, 2, row, Coord3n(h.Lng));
                for (int k = 1; k <= n; ++k) {
                    const auto K = std::size_t(k);
                    RightCell(t, 2 + k, row, VolumeText(std::int64_t(h.Vol[K])));
                    RightCell(t, 2 + n + k, row, VolumeText(layerWork(h, K)));
                }
            }
            const std::int32_t total = count + 2;
            CentreCell(t, 0, total, "計");
            t.JointCells(0, total, 1, total);
            CentreCell(t, 0, total + 1, "平均搬土距離");
            t.JointCells(0, total + 1, 1, total + 1);
            for (int k = 1; k <= n; ++k) {
                const auto K = std::size_t(k);
                RightCell(t, 2 + k, total, VolumeText(sumVol[K]));
                RightCell(t, 2 + n + k, total, VolumeText(sumWork[K]));
                // Each layer's average distance is its work over its volume: 5480 over 120 gives
                // 45.667. A layer with no volume in this class shows a dash instead.
                if (sumVol[K] == 0)
                    CentreCell(t, 2 + n + k, total + 1, "──");
                else
                    RightCell(t, 2 + n + k, total + 1, Coord3n(double(sumWork[K]) / double(sumVol[K])));
            }

            RuleTable(t);
            for (std::int32_t c : {2, 3, 3 + n})
                RuleColumn(t, c, kRuleGroup);
        }));
        // A gap follows every class table that is printed, including the last.
        list.AddSpacer(kTableGap);
    }
}

} // namespace kavelto
