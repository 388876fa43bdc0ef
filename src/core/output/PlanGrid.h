#pragma once

// The grid of a plan for CAD: which mesh lines and block lines are drawn, and
// how far. A site is normally one block-aligned rectangle and gets the whole
// grid of its mesh area. A mistyped point far away (a mesh number of
// 30,000,000 in one CSV row) stretches that area over empty kilometres; then
// the grid is drawn only over the blocks around the points that exist, so the
// drawing costs in proportion to the points, and the far point still shows
// where it is.

#include "core/document/Records.h"

#include <cstdint>
#include <vector>

namespace kavelto {

// One grid line: column (or row) Line, drawn from mesh index From to To along it.
struct TGridRun {
    std::int64_t Line = 0;
    std::int64_t From = 0;
    std::int64_t To = 0;
    friend bool operator==(const TGridRun&, const TGridRun&) = default;
};

struct TPlanGrid {
    // Mesh lines in ascending order of Line, then From.
    std::vector<TGridRun> Columns;
    std::vector<TGridRun> Rows;
    // Block boundaries: Line is the first mesh index of the block after it.
    std::vector<TGridRun> BlockColumns;
    std::vector<TGridRun> BlockRows;
};

// The block grid of the plan: size and offset along X and Y, and whether the
// last mesh line of a block is its own (the point method, k = 1) or shared
// with the next block (the four-point methods, k = 0).
struct TBlockGrid {
    std::int64_t SizeX = 1;
    std::int64_t SizeY = 1;
    std::int64_t OffsetX = 0;
    std::int64_t OffsetY = 0;
    std::int64_t K = 0;
};

// True when the whole grid of the mesh area costs no more than a few lines per
// point: every ordinary site.
bool WholeGridFits(const TIntRect& Area, std::int64_t LivePoints);

// Every column and row of the mesh area from edge to edge; block lines every
// block from Left while they stay within Right + 1 (Bottom + 1). No block lines
// for a block size below 1.
TPlanGrid WholeGrid(const TIntRect& Area, const TBlockGrid& Blocks);

// The grid over the blocks that hold a point or a neighbour of one (the blocks
// the mesh area of that point alone would cover), merged where they touch.
TPlanGrid SparseGrid(const std::vector<TIntPoint>& Points, const TBlockGrid& Blocks);

} // namespace kavelto
