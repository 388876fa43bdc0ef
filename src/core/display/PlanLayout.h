#pragma once

// Where the texts of the plan go. Pure arithmetic in mesh metres, shared by the
// plan drawing and the DXF plans (which anchor texts at their baseline and
// pass line index j + 1 where the screen passes j).
//
// Placement keys: the orientation code c (0..7) picks the screen directions of
// the mesh axes; a key is c + 10 × base, where base is the corner of the point
// the value lines go to (mesh texts) or 1 for the haul labels of a block.

#include "core/document/Records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kavelto {

// The font every text of the plan asks for.
inline constexpr std::string_view kPlanFontName = "ＭＳ ゴシック";

// Sizes (% of the mesh span) of the haul plan's block numbers and labels while
// the project holds none.
inline constexpr double kHaulNumberSize = 10;
inline constexpr double kHaulLabelSize = 15;

// Where the axis numbers stand, per orientation code: offsets from the grid
// lines and edges in mesh spans, a constant and a multiple of the text's width
// w (in spans). The screen and the DXF plans keep their own tables, as they
// anchor texts differently.
struct TAxisOffset {
    double Const;
    double PerWidth;
    double At(double w) const { return Const + PerWidth * w; }
};

struct TAxisNumberPlace {
    TAxisOffset ColumnX; // along the column's grid line
    TAxisOffset TopY;    // beyond the Top edge (added to Top - e)
    TAxisOffset BottomY; // beyond the Bottom edge (added to Bottom + e)
    TAxisOffset RowY;    // along the row's grid line
    TAxisOffset LeftX;   // beyond the Left edge (added to Left - e)
    TAxisOffset RightX;  // beyond the Right edge (added to Right + e)
};

// Half-width columns of a text: 1 for an ASCII or half-width katakana
// character, 2 for any other. The layout treats a column as half the text
// height wide.
std::int32_t TextColumns(std::string_view utf8);

// Anchor (top-left of the text before rotation) of value line j of k around a
// mesh point, for placement key 0..7, 10..17, 20..27 or 30..37 (base 0..3:
// below-right, below-left, above-right, above-left of the point on the
// screen). n: the line's columns; u: text height; l: the point mark's radius,
// both in metres. An unknown key leaves the anchor on the point.
TDoublePoint MeshTextPos(std::int32_t Key, TDoublePoint Point, std::int32_t j, std::int32_t k, std::int32_t n,
                         double u, double l);

// Anchor of a text in a block whose corner of lowest mesh coordinates is
// Corner (metres, before the point-method offset a is taken off).
//   j = -1: the block number, at the block's corner shown top-left;
//   Key 0..7 (the orientation code): value line j of k, the lines centred in
//   the block, each right-aligned in a field of five full-width characters;
//   Key 10..17: haul label j, stacked down the screen from Corner.
// bw and bh are the block's width and height on the screen (metres).
TDoublePoint BlockTextPos(std::int32_t Key, TDoublePoint Corner, std::int32_t j, std::int32_t k, double u,
                          std::int32_t n, double a, double bw, double bh);

// "No.%d" of a block number, or "調整点" for the adjustment point (any
// negative number).
std::string BlockLabelName(std::int32_t n);

// Font angle (tenths of a degree, counter-clockwise on the screen) that keeps
// the plan's texts turning with the mesh: +rotate for the orientations whose
// axes turn counter-clockwise on the screen (0, 3, 4, 7), -rotate for the
// mirrored ones (1, 2, 5, 6).
std::int32_t TextEscapement(std::int32_t Code, double RasterRotate);

} // namespace kavelto
