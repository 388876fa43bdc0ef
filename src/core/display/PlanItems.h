#pragma once

// What every drawing of the plan shows, worked out once for the screen, the
// SVG, the printed figures and the plans for CAD: the frame of the block grid,
// where the value lines of a point go, the centroid labels, and the hauls with
// their labels — which are drawn, in which order, and on which line of which
// block corner each label goes. The drawings differ only in units (pixels or
// paper millimetres), where a text is anchored, layers, and what the screen
// leaves out.

#include "core/document/Records.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kavelto {

class TInputData;

// The block grid in mesh metres.
struct TBlockFrame {
    std::int32_t SizeX = 0; // meshes per block along X and Y
    std::int32_t SizeY = 0;
    double OffsetX = 0; // meshes from mesh 0 to the first block line
    double OffsetY = 0;
    double Width = 0; // a block's extent across and down the screen
    double Height = 0;

    // The corner of lowest mesh coordinates of a block of the results.
    TDoublePoint Corner(const TBlockCalcData& b, double span) const {
        return {b.X * span * SizeX + OffsetX * span, b.Y * span * SizeY + OffsetY * span};
    }
};

// One label of a haul: the block corner it starts from, the line it takes there
// (labels of one block stack downwards) and its text.
struct THaulLabel {
    std::int32_t Block = 0; // the block whose corner it is; below 0: the adjustment point
    TDoublePoint Corner;
    std::int32_t Line = 0;
    std::string Text;
};

// The labels of the hauls of one plan, counted per block as they come.
class THaulLabels {
public:
    explicit THaulLabels(const TInputData& doc) : D(doc) {}
    // The label of haul h at block n (stored: the haul's own point, where n is
    // the adjustment point, which has no block corner).
    THaulLabel Next(std::int32_t n, TDoublePoint stored, std::string text);

private:
    const TInputData& D;
    // Lines used per block; all adjustment-point labels share the count of 0.
    // Per block that has labels: a block number says nothing about how many
    // blocks there are (a file may hold any).
    std::unordered_map<std::int32_t, std::int32_t> FLines;
};

class TPlanItems {
public:
    static TBlockFrame BlockFrame(const TInputData& doc);

    // The placement key of the value lines of mesh points on mesh pattern 0 or
    // 1: the corner the engineer chose (the computed meshes of the mesh and
    // prism methods always the first), with the plan's orientation code.
    static std::int32_t MeshValueKey(const TInputData& doc, std::int32_t pattern, std::int32_t code);

    // Whether a haul of distance class `cls` (−1: none) is drawn. Only a plan by
    // distance class (byClass) chooses: a haul without a class always, one
    // longer than every class never, the others when their bit is set in
    // lengthFlg (below 0: every class).
    static bool HaulDrawn(const TInputData& doc, std::int32_t cls, bool byClass, std::int32_t lengthFlg);

    // Calls visit(haul, class) for every haul the plan shows, first those
    // inside blocks, then those between blocks, each in list order.
    template <class TVisit>
    static void ForEachHaul(const TInputData& doc, bool inside, bool between, bool byClass,
                            std::int32_t lengthFlg, TVisit visit);

    // The labels of a haul, to be drawn in this order: "ブロック内 L=… V=…" at its
    // block, or "搬出先 …" at the cut block and "搬入元 …" at the fill block.
    static void HaulLabelsOf(const TCarrySoilData& h, THaulLabels& labels, std::vector<THaulLabel>& out);

    // "CV=…" and "BV=…" of a centroid.
    static std::string CutLabel(std::int32_t volume);
    static std::string FillLabel(std::int32_t volume);

private:
    static const std::vector<TCarrySoilData>& Hauls(const TInputData& doc);
    static std::int32_t ClassOf(const TInputData& doc, const TCarrySoilData& h);
};

template <class TVisit>
void TPlanItems::ForEachHaul(const TInputData& doc, bool inside, bool between, bool byClass,
                             std::int32_t lengthFlg, TVisit visit) {
    for (int pass = 0; pass < 2; ++pass) {
        const bool insidePass = pass == 0;
        if (insidePass ? !inside : !between)
            continue;
        for (const TCarrySoilData& h : Hauls(doc)) {
            if ((h.CNo == h.BNo) != insidePass)
                continue;
            const std::int32_t cls = ClassOf(doc, h);
            if (HaulDrawn(doc, cls, byClass, lengthFlg))
                visit(h, cls);
        }
    }
}

} // namespace kavelto
