/*
 * Works out what every plan drawing shares: the block grid's frame, the placement key of mesh
 * value lines, which hauls are drawn and the texts of haul and centroid labels. THaulLabels hands
 * out lines per block as labels are asked for, so HaulLabelsOf must be called for the hauls in the
 * order they are drawn, or labels land on other lines.
 */
#include "core/display/PlanItems.h"

#include "core/common/NumberFormat.h"
#include "core/display/PlanLayout.h"
#include "core/document/DataUnit.h"

#include <algorithm>

namespace kavelto {

namespace {

// The block grid's offset: the remainder of truncating division, 0 for a
// block size that divides nothing (0, or -1 which would overflow).
double GridOffset(std::int32_t point, std::int32_t size) {
    return size == 0 || size == -1 ? 0 : point % size;
}

} // namespace

THaulLabel THaulLabels::Next(std::int32_t n, TDoublePoint stored, std::string text) {
    const std::int32_t line = FLines[std::max(n, 0)]++;
    return {n, n < 0 ? stored : D.BlockLabelCorner(n), line, std::move(text)};
}

TBlockFrame TPlanItems::BlockFrame(const TInputData& doc) {
    TBlockFrame f;
    f.SizeX = doc.BlockXSize();
    f.SizeY = doc.BlockYSize();
    f.OffsetX = GridOffset(doc.BlockXPoint(), f.SizeX);
    f.OffsetY = GridOffset(doc.BlockYPoint(), f.SizeY);
    // With ArrowStyle 0 the X axis runs across the screen; otherwise the extents swap, e.g. span
    // 5, SizeX 4, SizeY 2 gives 20 × 10 or 10 × 20.
    const bool xAcross = doc.ArrowStyle() == 0;
    f.Width = doc.MeshSpan() * (xAcross ? f.SizeX : f.SizeY);
    f.Height = doc.MeshSpan() * (xAcross ? f.SizeY : f.SizeX);
    return f;
}

std::int32_t TPlanItems::MeshValueKey(const TInputData& doc, std::int32_t pattern, std::int32_t code) {
    std::int32_t base = doc.MeshValueBase();
    if (pattern == 1 && doc.CalcType() != 0)
        base = 0;
    // Falling back to 0 keeps the key within MeshTextPos's 0..37 for codes 0..7, e.g. base 2, code
    // 5 gives 25.
    if (base < 0 || base > 3)
        base = 0;
    return 10 * base + code;
}

bool TPlanItems::HaulDrawn(const TInputData& doc, std::int32_t cls, bool byClass, std::int32_t lengthFlg) {
    if (!byClass || cls < 0)
        return true;
    if (cls >= doc.LengthGroupCount())
        return false;
    // E.g. lengthFlg 5 (bits 0 and 2) draws classes 0 and 2; a class of 31 or more is drawn only
    // with a negative lengthFlg.
    return lengthFlg < 0 || (cls < 31 && ((lengthFlg >> cls) & 1) != 0);
}

void TPlanItems::HaulLabelsOf(const TCarrySoilData& h, THaulLabels& labels, std::vector<THaulLabel>& out) {
    out.clear();
    // One tail, with the haul's length and first volume, ends every label of the haul.
    const std::string tail = " L=" + FormatNumber("%7.3f", h.Lng) + "m V=" + FormatNumber("%.0n", h.Vol[0]);
    if (h.CNo == h.BNo) {
        out.push_back(labels.Next(h.CNo, h.CPos(), "ブロック内" + tail));
    } else {
        // The cut block's label comes first, then the fill block's, each naming the other block
        // and counting on its own block's lines.
        out.push_back(labels.Next(h.CNo, h.CPos(), "搬出先 " + BlockLabelName(h.BNo) + tail));
        out.push_back(labels.Next(h.BNo, h.BPos(), "搬入元 " + BlockLabelName(h.CNo) + tail));
    }
}

std::string TPlanItems::CutLabel(std::int32_t volume) {
    return FormatNumber("CV=%.0n", volume);
}

std::string TPlanItems::FillLabel(std::int32_t volume) {
    return FormatNumber("BV=%.0n", volume);
}

const std::vector<TCarrySoilData>& TPlanItems::Hauls(const TInputData& doc) {
    return doc.FCarryList;
}

std::int32_t TPlanItems::ClassOf(const TInputData& doc, const TCarrySoilData& h) {
    return doc.LengthGroupIndex(h.Lng);
}

} // namespace kavelto
