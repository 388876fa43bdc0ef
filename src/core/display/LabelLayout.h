#pragma once

// Where the labels of a plan go so that none covers another. Two needs meet
// here. On the screen a label of a size set as a share of the mesh shrinks
// with the zoom until it is unreadable: it is drawn at a legible minimum
// wherever that fits its mesh or block and stays clear of the labels already
// placed, the block numbers and volumes first. On paper and in CAD every haul
// label of a block corner is kept, but the stacks of neighbouring blocks run
// into each other: a label that would cover another is stacked further or
// moved along its own haul line, with a leader back to the line.
//
// Boxes are axis-parallel, in whatever units the drawing uses (view pixels
// with y down, paper millimetres with y up): only numeric order matters.

#include "core/document/Records.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kavelto {

struct TLabelBox {
    double Left = 0;
    double Low = 0; // the smaller y, whichever way y points
    double Right = 0;
    double High = 0;

    // Boxes that only touch do not overlap: stacked lines share an edge.
    bool Overlaps(const TLabelBox& o) const {
        return Left < o.Right && o.Left < Right && Low < o.High && o.Low < High;
    }
};

// The box of a label whose corner of smallest coordinates is `corner`.
inline TLabelBox BoxAt(TDoublePoint corner, double width, double height) {
    return {corner.X, corner.Y, corner.X + width, corner.Y + height};
}

// The boxes already taken, found again through a grid of buckets, so that a
// plan with thousands of labels is not a pairwise comparison.
class TLabelSpace {
public:
    // cell: the bucket size, about a label's height.
    explicit TLabelSpace(double cell);
    bool Free(const TLabelBox& box) const;
    void Take(const TLabelBox& box);
    bool TryTake(const TLabelBox& box) {
        if (!Free(box))
            return false;
        Take(box);
        return true;
    }
    const std::vector<TLabelBox>& Boxes() const { return FBoxes; }

private:
    template <class F>
    bool ForCells(const TLabelBox& box, F f) const;

    double FCell;
    std::vector<TLabelBox> FBoxes;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> FBuckets;
    std::vector<std::uint32_t> FHuge; // boxes over too many buckets, checked always
};

// The pixel height a screen text is drawn at: its own height where that is
// legible; else the legible height where a block of `lines` lines of
// `columns` half-width columns fits the room (pixels) of its mesh or block;
// else 0, the text is left out.
std::int32_t LegibleHeight(std::int32_t nominal, std::int32_t legible, double columns, double lines,
                           double roomWidth, double roomHeight);

// A haul label and the line it belongs to, in the drawing's units.
struct TLineLabel {
    TDoublePoint Corner; // where it stands unless that is taken
    double Width = 0;
    double Height = 0;
    TDoublePoint StackStep;                          // to the next line of its block's stack
    const std::vector<TDoublePoint>* Line = nullptr; // its haul line (may be empty)
};

struct TLinePlace {
    bool Placed = false;
    TDoublePoint Corner;
    bool Leader = false; // moved away from its block: a line from the box to its haul line
    TDoublePoint LeaderFrom;
    TDoublePoint LeaderTo;
};

// Places the labels in order, each clear of the boxes in `space` and of those
// placed before it: where it stands or a few lines further down its stack;
// with keepAll (paper, CAD) then beside its haul line (half way first, then
// nearer either end) and else further down its stack until it is clear.
// Without keepAll (the screen, where zooming in makes room and labels strewn
// along the lines would bury them) a label with no clear place near its block
// is left out. Every placed box is added to `space`.
std::vector<TLinePlace> PlaceLineLabels(const std::vector<TLineLabel>& labels, TLabelSpace& space,
                                        bool keepAll);

// The point at share f (0..1) of a polyline's length.
TDoublePoint PointAlong(const std::vector<TDoublePoint>& line, double f);

} // namespace kavelto
