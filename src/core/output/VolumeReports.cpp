// The printed volume reports. Totals are summed in 64 bits: the sum of a
// column of 32-bit mesh volumes over a large site need not fit in 32.

#include "core/output/VolumeReports.h"

#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"
#include "core/output/ReportDocument.h"
#include "core/output/ReportStyle.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace kavelto {

namespace {

std::string BlankVolume(std::int64_t v) {
    // The trailing space belongs to every volume text in the summary report. The mesh and block
    // reports use VolumeText without it.
    return FormatNumber("%.0n ", v);
}

std::string BlankRate(double r) {
    return FormatNumber("%.3f ", r);
}

} // namespace

void AddVolumeSummaryReport(TListDocument& list, const TInputData& doc) {
    const int n = ReportLayers(doc);
    const TGridCalcData v = doc.GetCalcSumVolume();
    // The rows are the header, fill, cut, n layers, the balance and, optionally, topsoil: with n =
    // 3 and topsoil that makes 8.
    const std::int32_t rows = n + 4 + (doc.Hyoudo() ? 1 : 0);
    TReportTable& t = list.AddTable(4, rows);
    t.Title = "土量集計表";
    t.FixedRow = rows;
    const std::int32_t widths[4] = {600, 300, 200, 400};
    for (std::int32_t c = 0; c < 4; ++c)
        t.SetColWidth(c, widths[c]);
    for (std::int32_t r = 0; r < rows; ++r) {
        t.SetRowHeight(r, -80);
        for (std::int32_t c = 0; c < 4; ++c)
            t.SetFontHeight(c, r, 50);
    }

    HeaderCell(t, 0, 0, "");
    HeaderCell(t, 1, 0, "土　　量");
    HeaderCell(t, 2, 0, "変化率");
    HeaderCell(t, 3, 0, "補正土量");

    const bool fillRate = doc.RateType() == 1;
    t.SetText(0, 1, " 盛　 土　 量");
    RightCell(t, 1, 1, BlankVolume(v.BV[0]));
    if (fillRate)
        RightCell(t, 2, 1, BlankRate(doc.GetLayerRate(0, 0)));
    RightCell(t, 3, 1, BlankVolume(v.BV[1]));

    t.SetText(0, 2, " 切　 土　 量");
    RightCell(t, 1, 2, BlankVolume(v.CV[0][0]));
    RightCell(t, 3, 2, BlankVolume(v.CV[1][0]));

    for (int k = 1; k <= n; ++k) {
        const auto i = std::size_t(k);
        // Layer k goes on row 2 + k, so the layers fill rows 3..n+2 and the balance lands on n +
        // 3.
        t.SetText(0, 2 + k, "　（" + doc.GetLayerName(k) + "）");
        RightCell(t, 1, 2 + k, BlankVolume(v.CV[0][i]));
        if (!fillRate)
            RightCell(t, 2, 2 + k, BlankRate(doc.GetLayerRate(k, 0)));
        RightCell(t, 3, 2 + k, BlankVolume(v.CV[1][i]));
    }

    // Cut left over is surplus soil to dispose of; otherwise fill must be brought in.
    const std::int64_t balance = std::int64_t(v.CV[1][0]) - std::int64_t(v.BV[1]);
    // The comparison is strict, so equal totals read 不足土量 with a balance of 0.
    t.SetText(0, n + 3, v.BV[1] < v.CV[1][0] ? " 残　 土 　量" : " 不 足 土 量");
    RightCell(t, 3, n + 3, BlankVolume(std::llabs(balance)), true);
    if (doc.Hyoudo()) {
        t.SetText(0, n + 4, " 表　 土　 量");
        RightCell(t, 3, n + 4, BlankVolume(v.HV));
    }

    // Rules are drawn after every cell is written.
    RuleTable(t);
}

void AddMeshVolumeReport(TListDocument& list, const TInputData& doc) {
    const int n = ReportLayers(doc);
    // Layer columns appear only from two layers up: with one layer, n = 1 gives m = 0, because the
    // layer would repeat the cut.
    const int m = n >= 2 ? n : 0;
    const bool topsoil = doc.Hyoudo();
    // The columns are three position columns, two groups of fill, cut and m layers, and an
    // optional topsoil column. With n = 3 and topsoil that is 7 + 6 + 1 = 14.
    const std::int32_t cols = 7 + 2 * m + (topsoil ? 1 : 0);
    const std::int32_t count = std::max<std::int32_t>(doc.CalcMeshCount(), 0);
    // The rows are two header rows, one row per mesh result and the total row.
    const std::int32_t rows = count + 3;
    const std::int32_t group1 = 3 + (topsoil ? 1 : 0);
    // Group 1, the volumes as computed, starts after the position and topsoil columns. Group 2,
    // the corrected volumes, starts 2 + m columns later. With n = 3 and topsoil these are 4 and 9.
    const std::int32_t group2 = group1 + 2 + m;

    // The volume columns of a mesh result: (column, value, bold).
    const auto volumes = [=](const TGridCalcData& r, auto put) {
        // The same lambda places both the sums and the cells, so each value lands in the same
        // column in both. p = 0 reads the computed values and p = 1 the corrected ones.
        if (topsoil)
            put(3, r.HV, false);
        for (std::size_t p = 0; p < 2; ++p) {
            const std::int32_t g = p == 0 ? group1 : group2;
            put(g, r.BV[p], true);
            put(g + 1, r.CV[p][0], true);
            for (int k = 1; k <= m; ++k)
                put(g + 1 + k, r.CV[p][std::size_t(k)], false);
        }
    };
    // The sums of the total row, over every mesh (the topsoil column included).
    std::vector<std::int64_t> sums(std::size_t(cols), 0);
    // The sums are taken once, before the table's fill callback exists, and are captured by value
    // with the rest.
    for (std::int32_t i = 0; i < count; ++i)
        volumes(doc.GetIndextoCalcMesh(i),
                [&](std::int32_t col, std::int32_t value, bool) { sums[std::size_t(col)] += value; });

    // A pointer to the document is captured rather than a copy, so the document must still be
    // alive whenever the fill callback runs.
    const TInputData* d = &doc;
    list.AddItem(TReportTable::Lazy(cols, rows, 2, [=](TReportTable& t) {
        t.Title = "メッシュ土量計算一覧表";
        t.FixedRow = 2;

        // 1500 is shared over the non-position columns and kept within 120..250. For example, 14
        // columns gives 1500 / 11 = 136, and 7 columns gives 375, which drops to 250. cols - 3 is
        // at least 4, so the division is never by zero.
        const std::int32_t other = std::min(std::max(1500 / (cols - 3), 120), 250);
        for (std::int32_t c = 0; c < cols; ++c)
            t.SetColWidth(c, c < 3 ? 100 : other);
        SetRowHeights(t, 0, 1, 60);
        SetRowHeights(t, 2, rows - 1, -60);

        // Header: the mesh and its position, then the volumes as computed and as converted.
        std::int32_t c = 0;
        // Each of the first three header cells spans both header rows.
        for (const char* text : {"メッシュ\r\n番号", "Ｘ", "Ｙ"}) {
            HeaderCell(t, c, 0, text);
            t.JointCells(c, 0, c, 1);
            ++c;
        }
        if (topsoil) {
            HeaderCell(t, c, 0, "表土");
            t.JointCells(c, 0, c, 1);
        }
        for (std::int32_t g : {group1, group2}) {
            HeaderCell(t, g, 0, g == group1 ? "土　　量" : "補　正　土　量");
            // The group title spans the fill, cut and layer columns of its group.
            t.JointCells(g, 0, g + 1 + m, 0);
            HeaderCell(t, g, 1, "盛土", true);
            HeaderCell(t, g + 1, 1, "切土", true);
            for (int k = 1; k <= m; ++k)
                HeaderCell(t, g + 1 + k, 1, d->GetLayerName(k));
        }

        // One row per mesh result.
        const bool pointMethod = d->CalcType() == 0;
        // Only the rows in the range HeldRows returns are filled. Table row r shows mesh result r
        // - 2.
        const auto [first, end] = t.HeldRows(2, 2 + count);
        for (std::int32_t row = first; row < end; ++row) {
            const TGridCalcData r = d->GetIndextoCalcMesh(row - 2);
            RightCell(t, 0, row, FormatNumber("%d ", r.Num));
            if (pointMethod) {
                RightCell(t, 1, row, FormatNumber("%d ", r.X));
                RightCell(t, 2, row, FormatNumber("%d ", r.Y));
            } else {
                // For the four-point methods each coordinate shows its pair, e.g. "12,13".
                RightCell(t, 1, row, IntText(r.X) + "," + IntText(std::int64_t(r.X) + 1));
                RightCell(t, 2, row, IntText(r.Y) + "," + IntText(std::int64_t(r.Y) + 1));
            }
            volumes(r, [&](std::int32_t col, std::int32_t value, bool bold) {
                RightCell(t, col, row, VolumeText(std::int64_t(value)), bold);
            });
        }

        const std::int32_t total = rows - 1;
        CentreCell(t, 0, total, "計");
        // "計" spans the three position columns.
        t.JointCells(0, total, 2, total);
        for (std::int32_t col = 3; col < cols; ++col) {
            // Fill and cut are bold in both groups, as in the mesh rows.
            const bool bold = col == group1 || col == group1 + 1 || col == group2 || col == group2 + 1;
            RightCell(t, col, total, VolumeText(sums[std::size_t(col)]), bold);
        }

        RuleTable(t);
        // Group rules are drawn after RuleTable, so they sit over its thin lines above the total
        // row and at each group's first column.
        RuleRow(t, total, kRuleGroup);
        RuleColumn(t, group1, kRuleGroup);
        RuleColumn(t, group2, kRuleGroup);
    }));
}

void AddBlockVolumeReport(TListDocument& list, const TInputData& doc) {
    const int n = ReportLayers(doc);
    // The columns are Block No., fill with its centroid X and Y, cut with its centroid, the
    // balance, the mesh list and n layer columns: 1 + 3 + 3 + 1 + 1 + n.
    const std::int32_t cols = n + 9;
    const std::int32_t count = std::max<std::int32_t>(doc.CalcBlocCount(), 0);
    // The rows are three header rows, one row per block and the total row.
    const std::int32_t rows = count + 4;

    // The sums of the total row, over every block.
    std::int64_t sumFill = 0;
    std::int64_t sumCut = 0;
    // The vector is indexed 1..5 by layer. Index 0 stays unused because the cut total is kept in
    // sumCut.
    std::vector<std::int64_t> sumLayer(6, 0);
    for (std::int32_t i = 0; i < count; ++i) {
        const TBlockCalcData b = doc.GetIndexToBlockData(i);
        for (int k = 1; k <= n; ++k)
            sumLayer[std::size_t(k)] += b.CV[std::size_t(k)];
        sumFill += b.BV;
        sumCut += b.CV[0];
    }

    const TInputData* d = &doc;
    list.AddItem(TReportTable::Lazy(cols, rows, 3, [=](TReportTable& t) {
        t.Title = "ブロック土量集計表";
        t.FixedRow = 3;

        // 1800 is shared over n + 8 columns and capped at 200. For n = 5 this gives 138, and the
        // mesh list column gets 1.5 times that, about 207.
        const std::int32_t w = std::min(1800 / (n + 8), 200);
        for (std::int32_t c = 0; c < cols; ++c)
            t.SetColWidth(c, c == 0 ? 100 : c == 8 ? WidthRound(1.5 * w) : w);
        SetRowHeights(t, 0, 2, -45);
        SetRowHeights(t, 3, rows - 1, -60);

        // All header rows are greyed first, so cells that are never written, or are covered by
        // joins, still show the header ground.
        GreyHeaderRows(t);
        HeaderCell(t, 0, 0, "Block\r\nNo.");
        t.JointCells(0, 0, 0, 2);
        CentroidGroupHeader(t, 1, "盛　　　　土", "土量");
        CentroidGroupHeader(t, 4, "切　　　　土", "土量");
        HeaderCell(t, 7, 0, "切盛\r\n過不足");
        t.JointCells(7, 0, 7, 2);
        HeaderCell(t, 8, 0, "Block\r\n構成\r\nMesh");
        t.JointCells(8, 0, 8, 2);
        // The title is spaced out once it spans three or more layers. It is joined across the
        // layer columns only when there are at least two.
        HeaderCell(t, 9, 0, n >= 3 ? "層　別　土　量" : "層別土量");
        if (n >= 2)
            t.JointCells(9, 0, 8 + n, 0);
        for (int k = 1; k <= n; ++k) {
            HeaderCell(t, 8 + k, 1, d->GetLayerName(k));
            // Each layer name spans header rows 1 and 2.
            t.JointCells(8 + k, 1, 8 + k, 2);
        }

        const auto [first, end] = t.HeldRows(3, 3 + count);
        for (std::int32_t row = first; row < end; ++row) {
            const TBlockCalcData b = d->GetIndexToBlockData(row - 3);
            RightCell(t, 0, row, IntText(b.Num));
            RightCell(t, 1, row, VolumeText(std::int64_t(b.BV)));
            RightCell(t, 2, row, FormatNumber("%.3f", b.BXj));
            RightCell(t, 3, row, FormatNumber("%.3f", b.BYj));
            RightCell(t, 4, row, VolumeText(std::int64_t(b.CV[0])));
            RightCell(t, 5, row, FormatNumber("%.3f", b.CXj));
            RightCell(t, 6, row, FormatNumber("%.3f", b.CYj));
            // Negative when the block needs more fill than it cuts.
            RightCell(t, 7, row, VolumeText(std::int64_t(b.CV[0]) - std::int64_t(b.BV)));
            std::string meshes;
            // Mesh numbers 3, 4 and 7 read "3, 4, 7". A block with no meshes gets an empty cell.
            for (std::int32_t num : b.Meshs) {
                if (!meshes.empty())
                    meshes += ", ";
                meshes += IntText(num);
            }
            CentreCell(t, 8, row, std::move(meshes));
            for (int k = 1; k <= n; ++k)
                RightCell(t, 8 + k, row, VolumeText(std::int64_t(b.CV[std::size_t(k)])));
        }

        const std::int32_t total = rows - 1;
        CentreCell(t, 0, total, "計");
        // The total row fills only fill, cut and the layers. Centroids, balance and the mesh list
        // stay blank.
        RightCell(t, 1, total, VolumeText(sumFill));
        RightCell(t, 4, total, VolumeText(sumCut));
        for (int k = 1; k <= n; ++k)
            RightCell(t, 8 + k, total, VolumeText(sumLayer[std::size_t(k)]));

        RuleTable(t);
        // Medium rules mark the starts of the fill group, the cut group, the balance, the mesh
        // list and the first layer column.
        for (std::int32_t c : {1, 4, 7, 8, 9})
            RuleColumn(t, c, kRuleGroup);
    }));
}

} // namespace kavelto
