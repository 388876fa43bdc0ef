#pragma once

// A small calculated project for the result windows: point method, 10 m
// meshes, two soil layers converted with 0.9 and 1.2, topsoil.
//   (0,0) fill 200; (1,0) cut 80 + 100 → 72 + 120, topsoil 20;
//   (0,1) nothing; (12,1) cut 500 + 1,000 → 450 + 1,200.

#include "core/document/DataUnit.h"
#include "core/volumes/VolumeTestSupport.h"

namespace kavelto::ui::test {

inline void MakeResultSite(TInputData& doc) {
    doc.SetMeshSpan(10);
    doc.SetLayer(2);
    doc.SetHyoudo(true);
    doc.SetRateType(0);
    doc.SetCalcType(0);
    doc.SetLayerName(1, "砂質土");
    doc.SetLayerName(2, "軟岩Ⅰ");
    doc.SetLayerRate(1, 0, 0.9);
    doc.SetLayerRate(2, 0, 1.2);
    using kavelto::test::AddPoint;
    AddPoint(doc, {.X = 0, .Y = 0, .GH = 10, .FH = 12, .Layers = {1}});
    AddPoint(doc, {.X = 1, .Y = 0, .GH = 10, .FH = 8, .Topsoil = 0.2, .Layers = {1}});
    AddPoint(doc, {.X = 0, .Y = 1, .GH = 10, .FH = 10, .Layers = {1}});
    AddPoint(doc, {.X = 12, .Y = 1, .GH = 20, .FH = 5, .Layers = {5}});
    doc.Calcrate();
}

} // namespace kavelto::ui::test
