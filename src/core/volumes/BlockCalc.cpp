// Blocks: the haul planning moves soil block by block, so the mesh results
// are grouped into rectangles of BlockXSize × BlockYSize meshes with their
// converted volumes summed and their centroids weighted by those volumes.

#include "core/volumes/BlockIndex.h"

#include "core/common/Checked.h"
#include "core/common/Error.h"
#include "core/document/DataUnit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_map>

namespace kavelto {

namespace {

// Division and remainder truncating toward zero, as the block grid has always
// been laid. A zero block size is a setting no dialog allows.
std::int32_t TruncDiv(std::int32_t a, std::int32_t b) {
    if (b == 0)
        RaiseRange();
    if (a == INT32_MIN && b == -1)
        RaiseOverflow();
    return a / b;
}

std::int32_t TruncMod(std::int32_t a, std::int32_t b) {
    if (b == 0)
        RaiseRange();
    if (b == -1)
        return 0;
    return a % b;
}

// Finds the block of a mesh without walking the block list: blocks inside the
// block grid of the calculation area sit in a table addressed like their
// block number, anything else (only settings no dialog allows lead there) in
// a hash table. Either way the first block created for a pair of block
// indices is the one found, as a walk from the start of the list would.
class TBlockFinder {
public:
    // Meshes lie in the calculation area [minX, maxX] × [minY, maxY].
    TBlockFinder(std::vector<TBlockCalcData>& blocks, TIntPoint size, TIntPoint origin, TIntPoint minNo,
                 TIntPoint count, TIntRect area, std::size_t meshes)
        : FBlocks(blocks), FMinNo(minNo), FCount(count), FArea(area) {
        // The block index of every column and row of the area, worked out once.
        // (64-bit counters: the area may end at the last 32-bit index.)
        FColumn.reserve(std::size_t(std::int64_t(area.Right) - area.Left + 1));
        for (std::int64_t x = area.Left; x <= area.Right; ++x)
            FColumn.push_back(BlockIndexOf(std::int32_t(x), origin.X, size.X));
        FRow.reserve(std::size_t(std::int64_t(area.Bottom) - area.Top + 1));
        for (std::int64_t y = area.Top; y <= area.Bottom; ++y)
            FRow.push_back(BlockIndexOf(std::int32_t(y), origin.Y, size.Y));

        const std::int64_t cells = std::int64_t(count.X) * count.Y;
        // A sparse site on a large area would make the table mostly empty.
        if (count.X > 0 && count.Y > 0 && cells <= std::int64_t(meshes) * 4 + 1024)
            FTable.assign(std::size_t(cells), -1);
        const std::int64_t perBlock = std::abs(std::int64_t(size.X)) * std::abs(std::int64_t(size.Y));
        FMeshesPerBlock = std::size_t(std::min<std::int64_t>(perBlock, 256));
        FBlocks.reserve(std::min(FTable.empty() ? meshes : FTable.size(), meshes));
    }

    TBlockCalcData& FindBlock(std::int32_t x, std::int32_t y) {
        const std::int32_t bx = FColumn[std::size_t(x - FArea.Left)];
        const std::int32_t by = FRow[std::size_t(y - FArea.Top)];
        std::int32_t* pos = nullptr;
        const std::int64_t col = std::int64_t(bx) - FMinNo.X;
        const std::int64_t row = std::int64_t(by) - FMinNo.Y;
        if (!FTable.empty() && col >= 0 && col < FCount.X && row >= 0 && row < FCount.Y) {
            pos = &FTable[std::size_t(row * FCount.X + col)];
        } else {
            const std::uint64_t key = (std::uint64_t(std::uint32_t(bx)) << 32) | std::uint32_t(by);
            pos = &FOutside.try_emplace(key, -1).first->second;
        }
        if (*pos < 0) {
            *pos = CheckedInt32(FBlocks.size());
            TBlockCalcData& b = FBlocks.emplace_back();
            b.X = bx;
            b.Y = by;
            b.Meshs.reserve(FMeshesPerBlock);
        }
        return FBlocks[std::size_t(*pos)];
    }

private:
    std::vector<TBlockCalcData>& FBlocks;
    TIntPoint FMinNo;
    TIntPoint FCount;
    TIntRect FArea;
    std::vector<std::int32_t> FColumn;
    std::vector<std::int32_t> FRow;
    std::size_t FMeshesPerBlock = 0;
    std::vector<std::int32_t> FTable;
    std::unordered_map<std::uint64_t, std::int32_t> FOutside;
};

bool NumLess(const TBlockCalcData& a, const TBlockCalcData& b) {
    return a.Num < b.Num;
}

} // namespace

std::int32_t BlockIndexOf(std::int32_t v, std::int32_t o, std::int32_t size) {
    const std::int32_t d = CheckedSub(v, o);
    const std::int32_t q = TruncDiv(d, size);
    return d < 0 ? CheckedSub(q, 1) : q;
}

void TInputData::CalcBlocks() {
    if (FGridCalcList.empty()) {
        SetPhase(3, false);
        return;
    }

    const TIntPoint origin{TruncMod(FBlockPoint.X, FBlockSize.X), TruncMod(FBlockPoint.Y, FBlockSize.Y)};
    TBlockFinder finder(FBlockCalcList, FBlockSize, origin, FBlockMinNo, FBlockCount,
                        TIntRect{FMinX, FMinY, FMaxX, FMaxY}, FGridCalcList.size());

    // Only converted volumes reach the blocks. The centroid sums are moments
    // until every mesh is in.
    for (const TGridCalcData& m : FGridCalcList) {
        TBlockCalcData& b = finder.FindBlock(m.X, m.Y);
        b.Meshs.push_back(m.Num);
        CheckedAddTo(b.BV, m.BV[1]);
        for (std::size_t j = 0; j < 6; ++j)
            CheckedAddTo(b.CV[j], m.CV[1][j]);
        b.CXj = b.CXj + m.CV[1][0] * m.CXj;
        b.CYj = b.CYj + m.CV[1][0] * m.CYj;
        b.BXj = b.BXj + m.BV[1] * m.BXj;
        b.BYj = b.BYj + m.BV[1] * m.BYj;
    }

    // Blocks are numbered row by row over the block grid of the whole area,
    // so numbers keep their place when a neighbouring block has no mesh.
    for (TBlockCalcData& b : FBlockCalcList) {
        const std::int32_t row = CheckedSub(b.Y, FBlockMinNo.Y);
        const std::int32_t col = CheckedSub(b.X, FBlockMinNo.X);
        b.Num = CheckedAdd(CheckedAdd(CheckedMul(row, FBlockCount.X), col), 1);
        // A block without cut keeps its cut centroid at (0, 0), one without
        // fill its fill centroid.
        if (b.CV[0] > 0) {
            b.CXj = b.CXj / b.CV[0];
            b.CYj = b.CYj / b.CV[0];
        }
        if (b.BV > 0) {
            b.BXj = b.BXj / b.BV;
            b.BYj = b.BYj / b.BV;
        }
    }

    if (!std::is_sorted(FBlockCalcList.begin(), FBlockCalcList.end(), NumLess))
        std::sort(FBlockCalcList.begin(), FBlockCalcList.end(), NumLess);

    SetPhase(3, !FBlockCalcList.empty());
}

TBlockCalcData TInputData::GetIndexToBlockData(std::int32_t index) const {
    if (index < 0 || std::size_t(index) >= FBlockCalcList.size())
        return TBlockCalcData{};
    return FBlockCalcList[std::size_t(index)];
}

TBlockCalcData TInputData::GetNumberToBlockData(std::int32_t num) const {
    // From the end, so that the last block carrying the number wins, also in a
    // list read from a file that was not written in block order.
    for (auto it = FBlockCalcList.rbegin(); it != FBlockCalcList.rend(); ++it)
        if (it->Num == num)
            return *it;
    return TBlockCalcData{};
}

} // namespace kavelto
