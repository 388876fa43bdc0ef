#pragma once

// The million-point sites several benchmarks time, and the folder they write their files to.
// One definition each, so that figures of different benchmarks speak of the same site.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/document/DataUnit.h"

namespace kavelto::bench {

inline constexpr int kMillionSide = 1000; // 1000 x 1000 = one million points

// A gentle slope, fill in the west and cut in the east, a few metres at most: the project
// totals of a million points stay within 32-bit volumes. Topsoil and five layers.
inline TGridData SlopePoint(int x, int y) {
    TGridData p;
    p.X = x;
    p.Y = y;
    p.GH = 50.0 + 0.004 * x + 0.0005 * y;
    p.FH = 52.0;
    p.LAYER = {0.3, 1.0, 1.5, 2.0, 2.5};
    return p;
}

// A rolling ground over a sloping formation: roughly half the site in cut, half in fill, cuts
// reaching through several layers; topsoil, five layers and both settlements entered.
inline TGridData RollingGroundPoint(int x, int y) {
    TGridData d;
    d.X = x;
    d.Y = y;
    d.GH = 50 + 4 * std::sin(x / 37.0) + 3 * std::cos(y / 53.0) + 0.001 * ((x * 7 + y * 13) % 97);
    d.FH = 49 + 0.002 * (x - 500) - 0.001 * (y - 500);
    d.LAYER = {0.3, 0.8 + 0.001 * (x % 11), 1.2, 1.5, 2.0};
    d.CSink = 0.05;
    d.BSink = 0.1;
    return d;
}

// The settings the rolling ground is computed with: 10 m meshes, five layers, topsoil,
// trampling and consolidation settlement.
inline void RollingGroundSettings(TInputData& doc) {
    doc.SetMeshSpan(10);
    doc.SetLayer(5);
    doc.SetHyoudo(true);
    doc.SetFumikomi(true);
    doc.SetAtumitu(true);
}

// A temporary folder for the files a benchmark writes, made on first use.
inline std::string BenchFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavelto-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return folder;
}

} // namespace kavelto::bench
