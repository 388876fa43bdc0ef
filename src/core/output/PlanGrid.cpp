#include "core/output/PlanGrid.h"

#include <algorithm>
#include <utility>

namespace kavelto {

namespace {

// Lines a plan may have beyond a few per point before its grid is clipped to
// the blocks in use: far more than any site's edges need.
constexpr std::int64_t kGridLinesPerPoint = 4;
constexpr std::int64_t kGridLinesFree = 4096;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A run of neighbouring blocks along one block column (or row).
struct TBlockRun {
    std::int64_t Major = 0;
    std::int64_t From = 0;
    std::int64_t To = 0;
};

// Runs of consecutive minor indices per major index, from (major, minor) pairs
// sorted by major, then minor.
std::vector<TBlockRun> Runs(const std::vector<std::pair<std::int64_t, std::int64_t>>& blocks) {
    std::vector<TBlockRun> runs;
    for (const auto& [major, minor] : blocks) {
        if (!runs.empty() && runs.back().Major == major && runs.back().To + 1 == minor)
            runs.back().To = minor;
        else
            runs.push_back({major, minor, minor});
    }
    return runs;
}

// Block size and offset along one axis.
struct TBlockAxis {
    std::int64_t Size = 1;
    std::int64_t Offset = 0;
};

// The mesh lines of each run of blocks and the block boundaries on either side of it. `across`
// is the axis the lines are numbered along (X for columns), `along` the one they run along;
// k as in TBlockGrid.
void AddRunLines(const std::vector<TBlockRun>& runs, TBlockAxis across, TBlockAxis along, std::int64_t k,
                 std::vector<TGridRun>& lines, std::vector<TGridRun>& blockLines) {
    for (const TBlockRun& r : runs) {
        const std::int64_t first = across.Offset + across.Size * r.Major;
        const std::int64_t from = along.Offset + along.Size * r.From;
        const std::int64_t to = along.Offset + along.Size * r.To + along.Size - k;
        for (std::int64_t i = first; i <= first + across.Size - k; ++i)
            lines.push_back({i, from, to});
        blockLines.push_back({first, from, to});
        blockLines.push_back({first + across.Size, from, to});
    }
}

// Sorts the runs of each line and joins those that overlap or meet.
void Merge(std::vector<TGridRun>& runs) {
    std::sort(runs.begin(), runs.end(), [](const TGridRun& a, const TGridRun& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.From < b.From;
    });
    std::vector<TGridRun> merged;
    merged.reserve(runs.size());
    for (const TGridRun& r : runs) {
        if (!merged.empty() && merged.back().Line == r.Line && r.From <= merged.back().To + 1)
            merged.back().To = std::max(merged.back().To, r.To);
        else
            merged.push_back(r);
    }
    runs = std::move(merged);
}

} // namespace

bool WholeGridFits(const TIntRect& Area, std::int64_t LivePoints) {
    const std::int64_t w = std::int64_t(Area.Right) - Area.Left + 1;
    const std::int64_t h = std::int64_t(Area.Bottom) - Area.Top + 1;
    return w + h <= kGridLinesPerPoint * LivePoints + kGridLinesFree;
}

TPlanGrid WholeGrid(const TIntRect& Area, const TBlockGrid& Blocks) {
    TPlanGrid g;
    const std::int64_t L = Area.Left, T = Area.Top, R = Area.Right, B = Area.Bottom;
    g.Columns.reserve(std::size_t(std::max<std::int64_t>(0, R - L + 1)));
    for (std::int64_t i = L; i <= R; ++i)
        g.Columns.push_back({i, T, B});
    g.Rows.reserve(std::size_t(std::max<std::int64_t>(0, B - T + 1)));
    for (std::int64_t j = T; j <= B; ++j)
        g.Rows.push_back({j, L, R});
    // A block size below 1 (a damaged project) has no block lines; stepping by
    // it would never end.
    if (Blocks.SizeX < 1 || Blocks.SizeY < 1)
        return g;
    for (std::int64_t x = L; x <= R + 1; x += Blocks.SizeX)
        g.BlockColumns.push_back({x, T, B});
    for (std::int64_t y = T; y <= B + 1; y += Blocks.SizeY)
        g.BlockRows.push_back({y, L, R});
    return g;
}

TPlanGrid SparseGrid(const std::vector<TIntPoint>& Points, const TBlockGrid& Blocks) {
    const std::int64_t sx = std::max<std::int64_t>(1, Blocks.SizeX);
    const std::int64_t sy = std::max<std::int64_t>(1, Blocks.SizeY);
    const std::int64_t ox = Blocks.OffsetX;
    const std::int64_t oy = Blocks.OffsetY;
    const std::int64_t k = Blocks.K;

    // The blocks the widened box of each point touches, as (column, row).
    std::vector<std::pair<std::int64_t, std::int64_t>> blocks;
    for (const TIntPoint& p : Points) {
        const std::int64_t bx0 = FloorDiv(std::int64_t(p.X) - 1 - ox, sx);
        const std::int64_t bx1 = FloorDiv(std::int64_t(p.X) + 1 - ox, sx);
        const std::int64_t by0 = FloorDiv(std::int64_t(p.Y) - 1 - oy, sy);
        const std::int64_t by1 = FloorDiv(std::int64_t(p.Y) + 1 - oy, sy);
        for (std::int64_t bx = bx0; bx <= bx1; ++bx)
            for (std::int64_t by = by0; by <= by1; ++by)
                blocks.emplace_back(bx, by);
    }
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    const std::vector<TBlockRun> columnRuns = Runs(blocks);
    for (auto& b : blocks)
        std::swap(b.first, b.second);
    std::sort(blocks.begin(), blocks.end());
    const std::vector<TBlockRun> rowRuns = Runs(blocks);

    TPlanGrid g;
    AddRunLines(columnRuns, {sx, ox}, {sy, oy}, k, g.Columns, g.BlockColumns);
    AddRunLines(rowRuns, {sy, oy}, {sx, ox}, k, g.Rows, g.BlockRows);
    Merge(g.Columns);
    Merge(g.Rows);
    Merge(g.BlockColumns);
    Merge(g.BlockRows);
    return g;
}

} // namespace kavelto
