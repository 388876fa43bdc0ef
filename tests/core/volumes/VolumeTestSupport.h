#pragma once

// Small sites whose volumes are worked out by hand in the tests.

#include "core/document/DataUnit.h"

#include <array>
#include <cstdint>

namespace kavelto::test {

// One mesh point; layers are LAYER[1..4] (thicknesses, or elevations in
// elevation input).
struct TPointSpec {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    double GH = 0;
    double FH = 0;
    double Topsoil = 0;
    std::array<double, 4> Layers{};
    double CSink = 0;
    double BSink = 0;
};

inline void AddPoint(TInputData& doc, const TPointSpec& p) {
    TGridData d;
    d.X = p.X;
    d.Y = p.Y;
    d.GH = p.GH;
    d.FH = p.FH;
    d.LAYER[0] = p.Topsoil;
    for (std::size_t i = 0; i < 4; ++i)
        d.LAYER[i + 1] = p.Layers[i];
    d.CSink = p.CSink;
    d.BSink = p.BSink;
    doc.SetMeshData(d);
}

// Four points around one cell, ground at 10 m everywhere, one soil layer
// converted with rate 2, mesh span 4 m (a quarter cell is 4 m²):
//
//   (0,1) FH  9: 1 m cut     (1,1) FH 10: level
//   (0,0) FH 12: 2 m fill    (1,0) FH 11: 1 m fill
inline void MakeFourCornerSite(TInputData& doc, std::int32_t calcType) {
    doc.SetMeshSpan(4);
    doc.SetLayer(1);
    doc.SetLayerRate(1, 0, 2.0);
    doc.SetCalcType(calcType);
    AddPoint(doc, {.X = 0, .Y = 0, .GH = 10, .FH = 12});
    AddPoint(doc, {.X = 1, .Y = 0, .GH = 10, .FH = 11});
    AddPoint(doc, {.X = 0, .Y = 1, .GH = 10, .FH = 9});
    AddPoint(doc, {.X = 1, .Y = 1, .GH = 10, .FH = 10});
}

// The mesh result at (x, y), or a record of zeros.
inline TGridCalcData FindMesh(const TInputData& doc, std::int32_t x, std::int32_t y) {
    for (std::int32_t i = 0; i < doc.CalcMeshCount(); ++i) {
        const TGridCalcData m = doc.GetIndextoCalcMesh(i);
        if (m.X == x && m.Y == y)
            return m;
    }
    return TGridCalcData{};
}

} // namespace kavelto::test
