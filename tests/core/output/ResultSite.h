#pragma once

// A calculated project for the result tables, reports and windows.

#include "core/document/DataUnit.h"
#include "core/volumes/VolumeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kavelto::test {

// A point-method site of 10 m meshes (100 m² each) with two soil layers and
// topsoil, small enough to work out by hand:
//   (0,0)  2 m of fill                                  → fill 200
//   (1,0)  2 m down, 0.2 m topsoil, layer 1 1 m thick    → topsoil 20, cut 80 + 100,
//                                                          converted 72 + 120
//   (0,1)  level                                        → a result of zeros
//   (12,1) 15 m down, layer 1 5 m thick                  → cut 500 + 1,000,
//                                                          converted 450 + 1,200
// Totals: fill 200, cut 1,680 (580 + 1,100), converted 1,842 (522 + 1,320),
// topsoil 20. The layers are converted with 0.9 and 1.2 (rateType 0: the cut is
// corrected), fill with 1.0. Layer 2's name exists in CP932 but not in plain
// Shift-JIS.
inline void MakeResultSite(TInputData& doc, std::int32_t rateType = 0) {
    doc.SetMeshSpan(10);
    doc.SetLayer(2);
    doc.SetHyoudo(true);
    doc.SetRateType(rateType);
    doc.SetCalcType(0);
    doc.SetLayerName(1, "砂質土");
    doc.SetLayerName(2, "軟岩Ⅰ");
    doc.SetLayerRate(0, 0, 1.0);
    doc.SetLayerRate(1, 0, 0.9);
    doc.SetLayerRate(2, 0, 1.2);
    AddPoint(doc, {.X = 0, .Y = 0, .GH = 10, .FH = 12, .Layers = {1}});
    AddPoint(doc, {.X = 1, .Y = 0, .GH = 10, .FH = 8, .Topsoil = 0.2, .Layers = {1}});
    AddPoint(doc, {.X = 0, .Y = 1, .GH = 10, .FH = 10, .Layers = {1}});
    AddPoint(doc, {.X = 12, .Y = 1, .GH = 20, .FH = 5, .Layers = {5}});
    ASSERT_TRUE(doc.Calcrate());
}

} // namespace kavelto::test
