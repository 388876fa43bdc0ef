#include <gtest/gtest.h>

#include "core/display/PlanLayout.h"
#include "core/document/DataUnit.h"

#include <algorithm>
#include <numbers>

namespace kavelto {
namespace {

// Screen position (raster pixels, y down) of a mesh point with no image placement.
struct TScreen {
    explicit TScreen(std::int32_t code) {
        doc.SetGridDirect(code / 2);
        doc.SetArrowStyle(code % 2);
        doc.UpdateAxisAngles();
    }
    TDoublePoint operator()(TDoublePoint p) const { return doc.MeshToRasterPos(p.X, p.Y); }
    TInputData doc;
};

// Where the value block lands around a point on the screen, whatever the orientation:
// base 0 below-right, 1 below-left, 2 above-right, 3 above-left of the point's mark.
TEST(PlanLayout, ValueLinesAroundAMeshPointSitInTheChosenCornerOnTheScreen) {
    const TDoublePoint point{30, 50};
    const double u = 3; // text height
    const double l = 1; // mark radius
    const std::int32_t k = 3;
    const std::int32_t n = 5; // "9.000"
    const double B = (8 - n) * u / 2;
    const double C = (n + 1) * u / 2;
    for (std::int32_t code = 0; code < 8; ++code) {
        const TScreen screen(code);
        const TDoublePoint p = screen(point);
        for (std::int32_t base = 0; base < 4; ++base) {
            for (std::int32_t j = 0; j < k; ++j) {
                const TDoublePoint a = screen(MeshTextPos(10 * base + code, point, j, k, n, u, l));
                // Right of the point: right-aligned in eight columns; left of it: ending half a
                // column before it. Below: line j starts j lines under the mark; above: the
                // last line ends on top of the mark.
                const double left = base % 2 == 0 ? p.X + B : p.X - C;
                const double top = base < 2 ? p.Y + l + u * j : p.Y - l - u * (k - j);
                EXPECT_NEAR(a.X, left, 1e-9) << "code " << code << " base " << base << " line " << j;
                EXPECT_NEAR(a.Y, top, 1e-9) << "code " << code << " base " << base << " line " << j;
            }
        }
    }
}

TEST(PlanLayout, BlockNumbersValuesAndHaulLabelsKeepTheirPlaceInTheBlockOnTheScreen) {
    const double span = 10;
    const double u = 2;
    const double a = 5; // the point method's half mesh
    struct TSize {
        std::int32_t X, Y;
    };
    // A square block, and blocks longer along X and along Y: with ArrowStyle 1 the X axis runs up
    // or down the screen, so the block's screen width is its Y extent.
    for (const TSize size : {TSize{3, 3}, TSize{2, 4}, TSize{5, 2}}) {
        for (std::int32_t code = 0; code < 8; ++code) {
            const TScreen screen(code);
            const TDoublePoint corner{40, 60};
            const double xExtent = span * size.X;
            const double yExtent = span * size.Y;
            const double bw = code % 2 == 0 ? xExtent : yExtent;
            const double bh = code % 2 == 0 ? yExtent : xExtent;
            // The block as drawn, shifted by the half mesh of the point method.
            double left = 1e9, top = 1e9;
            for (const double x : {corner.X - a, corner.X - a + xExtent})
                for (const double y : {corner.Y - a, corner.Y - a + yExtent}) {
                    const TDoublePoint s = screen({x, y});
                    left = std::min(left, s.X);
                    top = std::min(top, s.Y);
                }
            const std::string where = "code " + std::to_string(code) + " block " + std::to_string(size.X) +
                                      "x" + std::to_string(size.Y);

            const TDoublePoint number = screen(BlockTextPos(code, corner, -1, 0, u, 0, a, bw, bh));
            EXPECT_NEAR(number.X, left, 1e-9) << where;
            EXPECT_NEAR(number.Y, top, 1e-9) << where;

            const std::int32_t k = 4;
            const std::int32_t n = 5;
            for (std::int32_t j = 0; j < k; ++j) {
                const TDoublePoint v = screen(BlockTextPos(code, corner, j, k, u, n, a, bw, bh));
                // The k lines centred top to bottom, each ending 2.5 characters right of the centre.
                EXPECT_NEAR(v.X + n * u / 2, left + bw / 2 + 2.5 * u, 1e-9) << where << " line " << j;
                EXPECT_NEAR(v.Y, top + (bh - k * u) / 2 + u * j, 1e-9) << where << " line " << j;
            }

            // Haul labels stack down the screen from the corner they are given.
            for (std::int32_t j = 0; j < 3; ++j) {
                const TDoublePoint l = screen(BlockTextPos(code + 10, corner, j, 0, u, 0, a, bw, bh));
                const TDoublePoint shift = screen({corner.X - a, corner.Y - a});
                EXPECT_NEAR(l.X, shift.X, 1e-9) << where << " label " << j;
                EXPECT_NEAR(l.Y, shift.Y + u * j, 1e-9) << where << " label " << j;
            }
        }
    }
}

TEST(PlanLayout, BlockNamesAndTextAngles) {
    EXPECT_EQ(BlockLabelName(12), "No.12");
    EXPECT_EQ(BlockLabelName(-1), "調整点");
    // Texts turn with the mesh: the same way as the raster rotation where the mesh's axes turn
    // counter-clockwise on the screen, the other way where the orientation mirrors them.
    const double thirty = std::numbers::pi / 6;
    for (std::int32_t code = 0; code < 8; ++code) {
        const bool same = code == 0 || code == 3 || code == 4 || code == 7;
        EXPECT_EQ(TextEscapement(code, thirty), same ? 300 : -300) << code;
    }
    EXPECT_EQ(TextEscapement(0, 4 * std::numbers::pi + thirty), 300); // whole turns drop out
    EXPECT_EQ(TextColumns("1,234"), 5);
    EXPECT_EQ(TextColumns("調整点 L="), 9);
}

} // namespace
} // namespace kavelto
