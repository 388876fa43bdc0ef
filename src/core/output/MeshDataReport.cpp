/*
 * Builds the printed table of entered mesh points. Live points are gathered with their list
 * positions, sorted by Y, X and position, and cut to the last of each (Y, X). The document's flags
 * choose the columns. The table's fill callback keeps a pointer to the document and reads each
 * printed point back by its position, so the document must outlive the table.
 */
#include "core/output/MeshDataReport.h"

#include "core/common/NumberFormat.h"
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

constexpr std::array<const char*, 4> kThickness = {"１層厚", "２層厚", "３層厚", "４層厚"};
constexpr std::array<const char*, 4> kElevation = {"２層標高", "３層標高", "４層標高", "５層標高"};

// Pos is the point's index in the document's list; it breaks ties when sorting and fetches the
// record again when the row is filled.
struct TPrintedPoint {
    std::int32_t Y;
    std::int32_t X;
    std::int32_t Pos;
};

} // namespace

void AddMeshDataList(TListDocument& list, const TInputData& doc) {
    // The points in (Y, X) order; of two live points on the same indices the later one
    // in the list is the one the project uses, and the only one printed.
    std::vector<TPrintedPoint> points;
    const std::int32_t meshCount = doc.MeshCount();
    // A negative count is clamped to 0 before the conversion to size_t.
    points.reserve(std::size_t(std::max(meshCount, 0)));
    for (std::int32_t i = 0; i < meshCount; ++i) {
        // A deleted point reads back as the default record, which has no list position.
        const TGridData g = doc.GetIndexToData(i);
        if (g.Index > 0 && !g.DelFlg)
            points.push_back({g.Y, g.X, i});
    }
    std::sort(points.begin(), points.end(), [](const TPrintedPoint& a, const TPrintedPoint& b) {
        if (a.Y != b.Y)
            return a.Y < b.Y;
        if (a.X != b.X)
            return a.X < b.X;
        // Equal indices keep list order, so the later point ends its run; for example, positions 4
        // and 9 on one (Y, X) give 4 first and then 9.
        return a.Pos < b.Pos;
    });
    std::vector<TPrintedPoint> unique;
    unique.reserve(points.size());
    // Only the last entry of each (Y, X) run is kept, which is the later point in the list.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (i + 1 == points.size() || points[i + 1].Y != points[i].Y || points[i + 1].X != points[i].X)
            unique.push_back(points[i]);

    struct TColumn {
        std::string Title;
        int Value; // 0 X, 1 Y, 2 FH, 3 GH, 4.. LAYER[0..4], 9 CSink, 10 BSink
    };
    std::vector<TColumn> cols{{"Ｘ", 0}, {"Ｙ", 1}, {"計画高", 2}, {"地盤高", 3}};
    if (doc.Hyoudo())
        cols.push_back({"表土厚", 4});
    const auto& layerTitles = doc.SolidType() == 1 ? kElevation : kThickness;
    // Layer is clamped to 1..5 and the loop starts at 1; for example, Layer 3 adds columns 5 and 6
    // (LAYER[1], LAYER[2]), and LAYER[0] shows only as 表土厚.
    for (int k = 1; k < std::clamp<std::int32_t>(doc.Layer(), 1, 5); ++k)
        cols.push_back({layerTitles[std::size_t(k - 1)], 4 + k});
    if (doc.Fumikomi())
        cols.push_back({"踏込沈下", 9});
    if (doc.Atumitu())
        cols.push_back({"圧密沈下", 10});

    const auto colCount = std::int32_t(cols.size());
    // One header row plus one row per printed point.
    const auto rows = std::int32_t(unique.size()) + 1;
    const TInputData* d = &doc;
    // Shared, so that each copy of the callback refers to the same vector.
    auto printed = std::make_shared<const std::vector<TPrintedPoint>>(std::move(unique));
    list.AddItem(TReportTable::Lazy(colCount, rows, 1, [=](TReportTable& t) {
        t.Title = "入力メッシュデータ";
        t.FixedRow = 1;
        // colCount is at least 4, so this never divides by zero; 4 columns give 900, capped to
        // 250, and 10 give 225.
        const std::int32_t other = std::max(150, std::min(250, 1800 / (colCount - 2)));
        for (std::int32_t c = 0; c < colCount; ++c) {
            t.SetColWidth(c, c < 2 ? 100 : other);
            HeaderCell(t, c, 0, cols[std::size_t(c)].Title);
        }
        t.SetRowHeight(0, 60);
        SetRowHeights(t, 1, rows - 1, -50);

        // Only the rows HeldRows returns are filled; row r shows printed point r − 1.
        const auto [first, end] = t.HeldRows(1, rows);
        for (std::int32_t row = first; row < end; ++row) {
            const TGridData g = d->GetIndexToData((*printed)[std::size_t(row - 1)].Pos);
            for (std::int32_t c = 0; c < colCount; ++c) {
                const int v = cols[std::size_t(c)].Value;
                std::string text;
                if (v <= 1) {
                    text = FormatNumber("%d ", v == 0 ? g.X : g.Y);
                } else {
                    const double value = v == 2    ? g.FH
                                         : v == 3  ? g.GH
                                         : v == 9  ? g.CSink
                                         : v == 10 ? g.BSink
                                                   : g.LAYER[std::size_t(v - 4)];
                    text = FormatNumber("%.3f ", value);
                }
                RightCell(t, c, row, std::move(text));
            }
        }

        // Columns ruled in grey; a line under the header and round the list closes it.
        t.LineColor = kReportRuleGrey;
        t.LineWidth = kRuleThin;
        // colCount + 1 lines, both outer edges included.
        for (std::int32_t c = 0; c <= colCount; ++c)
            t.VerticalLine(c, 0, rows - 1);
        for (std::int32_t r : {0, 1, rows})
            t.HorizontalLine(r, 0, colCount - 1);
    }));
}

} // namespace kavelto
