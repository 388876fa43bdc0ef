#include "HaulSite.h"

#include <cmath>
#include <random>
#include <vector>

namespace kavelto::bench {

namespace {

constexpr int kMeshesPerBlock = 5;
constexpr double kSpan = 10.0;

double Centimetres(double metres) {
    return std::nearbyint(metres * 100.0) / 100.0;
}

// An area from its corners, counterclockwise, placed through the document's own editing
// operations: a triangle first, then its corners moved and the rest added.
void AddArea(TInputData& doc, const std::vector<TDoublePoint>& corners) {
    const std::int32_t a = doc.CreateNotPassageArea(corners[0].X, corners[0].Y);
    for (std::int32_t k = 0; k < 3; ++k) {
        doc.EditNotPassagePoint(a, k, corners[std::size_t(k)].X, corners[std::size_t(k)].Y);
    }
    for (std::size_t k = 3; k < corners.size(); ++k) {
        doc.AddNewNotPassagePoint(a, std::int32_t(k) - 1, corners[k].X, corners[k].Y);
    }
}

} // namespace

void BuildHaulSite(TInputData& doc, int blocks, std::uint32_t seed) {
    std::mt19937 gen(seed);
    auto uniform = [&gen](double lo, double hi) { return lo + (hi - lo) * (double(gen()) / 4294967296.0); };
    doc.SetTitle("運土計算の試験用造成地");
    doc.SetMeshSpan(kSpan);
    // One mesh per point: n × 5 points make n blocks.
    doc.SetCalcType(0);
    doc.SetLayer(1);
    doc.SetBlockXSize(kMeshesPerBlock);
    doc.SetBlockYSize(kMeshesPerBlock);
    doc.SetPhase(0, true);

    // Hills and hollows two to five blocks across, at random phases.
    struct TWave {
        double kx, ky, phase, height;
    };
    std::vector<TWave> waves;
    for (int w = 0; w < 4; ++w) {
        const double lx = uniform(2, 5) * kMeshesPerBlock;
        const double ly = uniform(2, 5) * kMeshesPerBlock;
        waves.push_back({2 * M_PI / lx, 2 * M_PI / ly, uniform(0, 2 * M_PI), uniform(0.6, 1.6)});
    }
    const int n = blocks * kMeshesPerBlock;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            double ground = 50.0;
            for (const TWave& w : waves) {
                ground += w.height * std::sin(w.kx * x + w.phase) * std::cos(w.ky * y - w.phase);
            }
            TGridData p;
            p.X = x;
            p.Y = y;
            p.GH = Centimetres(ground);
            p.FH = 50.0;
            doc.SetMeshData(p);
        }
    }
    doc.Calcrate();

    const double size = n * kSpan;
    const auto at = [size](double fx, double fy) { return TDoublePoint{fx * size, fy * size}; };
    // A building.
    AddArea(doc, {at(0.20, 0.20), at(0.32, 0.20), at(0.32, 0.30), at(0.20, 0.30)});
    // A pond.
    {
        std::vector<TDoublePoint> pond;
        for (int k = 0; k < 9; ++k) {
            const double angle = 2 * M_PI * k / 9;
            pond.push_back(at(0.70 + 0.08 * std::cos(angle), 0.30 + 0.06 * std::sin(angle)));
        }
        AddArea(doc, pond);
    }
    // An L-shaped yard.
    AddArea(doc,
            {at(0.25, 0.60), at(0.45, 0.60), at(0.45, 0.66), at(0.31, 0.66), at(0.31, 0.82), at(0.25, 0.82)});
    // A long strip, a stream with a crossing beyond its end.
    AddArea(doc, {at(0.55, 0.55), at(0.90, 0.70), at(0.89, 0.72), at(0.54, 0.57)});

    // Surplus or missing soil goes to (or comes from) just west of the site.
    doc.SetBlockControlPosX(-30.0);
    doc.SetBlockControlPosY(size / 2);
}

} // namespace kavelto::bench
