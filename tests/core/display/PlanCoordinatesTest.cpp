#include <gtest/gtest.h>

#include "core/common/Error.h"
#include "core/display/BmpHeaderImage.h"
#include "core/display/PlanView.h"
#include "core/document/DataUnit.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace kavelto {
namespace {

void Orient(TInputData& doc, std::int32_t code) {
    doc.SetGridDirect(code / 2);
    doc.SetArrowStyle(code % 2);
    doc.UpdateAxisAngles();
}

// Screen direction of a mesh axis with no image rotation: +1/-1 along x or y.
struct TDir {
    int X;
    int Y;
};

TDir ScreenDir(const TInputData& doc, double dx, double dy) {
    const TDoublePoint o = doc.MeshToRasterPos(0, 0);
    const TDoublePoint p = doc.MeshToRasterPos(dx, dy);
    return {int(std::lround(p.X - o.X)), int(std::lround(p.Y - o.Y))};
}

TEST(PlanCoordinates, EveryOrientationCodeTurnsTheAxesAsTheBaseSettingsShowThem) {
    struct TCase {
        std::int32_t Code;
        double XAngle, YAngle;
        TDir PlusX, PlusY; // screen y points down
    };
    const TCase cases[] = {
        {0, 0, 270, {1, 0}, {0, -1}},    {1, 90, 180, {0, -1}, {1, 0}}, {2, 180, 270, {-1, 0}, {0, -1}},
        {3, 270, 180, {0, -1}, {-1, 0}}, {4, 180, 90, {-1, 0}, {0, 1}}, {5, 270, 0, {0, 1}, {-1, 0}},
        {6, 0, 90, {1, 0}, {0, 1}},      {7, 90, 0, {0, 1}, {1, 0}},
    };
    for (const TCase& c : cases) {
        TInputData doc;
        Orient(doc, c.Code);
        EXPECT_EQ(doc.OrientationCode(), c.Code);
        EXPECT_EQ(doc.BaseRotate(), (TDoublePoint{c.XAngle, c.YAngle})) << c.Code;
        const TDir x = ScreenDir(doc, 1, 0);
        const TDir y = ScreenDir(doc, 0, 1);
        EXPECT_TRUE(x.X == c.PlusX.X && x.Y == c.PlusX.Y) << "+X of code " << c.Code;
        EXPECT_TRUE(y.X == c.PlusY.X && y.Y == c.PlusY.Y) << "+Y of code " << c.Code;
    }
}

TEST(PlanCoordinates, OutOfRangeOrientationSettingsReadAsTheLastDirection) {
    TInputData doc;
    doc.SetGridDirect(9);
    doc.SetArrowStyle(2);
    doc.UpdateAxisAngles();
    EXPECT_EQ(doc.OrientationCode(), 7);
    EXPECT_EQ(doc.BaseRotate(), (TDoublePoint{90, 0}));
}

TEST(PlanCoordinates, RasterToMeshUndoesMeshToRasterForEveryOrientation) {
    const TDoublePoint points[] = {{0, 0}, {123.25, -47.5}, {-3000.125, 8000.75}};
    for (std::int32_t code = 0; code < 8; ++code) {
        for (const double rotate : {0.0, 0.5235987755982988, -2.1, 3.0}) {
            TInputData doc;
            Orient(doc, code);
            doc.SetRasterRotate(rotate);
            doc.SetRasterScale(2.75);
            doc.SetRasterPos({-140, 33});
            for (const TDoublePoint& p : points) {
                const TDoublePoint r = doc.MeshToRasterPos(p.X, p.Y);
                const TDoublePoint back = doc.RasterPosToMesh(r.X, r.Y);
                EXPECT_NEAR(back.X, p.X, 1e-9) << "code " << code << " rotate " << rotate;
                EXPECT_NEAR(back.Y, p.Y, 1e-9) << "code " << code << " rotate " << rotate;
            }
        }
    }
}

TEST(PlanCoordinates, TheDefaultPlacementPutsMetresOnImagePixelsExactly) {
    TInputData doc;
    doc.UpdateAxisAngles();
    EXPECT_EQ(doc.MeshToRasterPos(120, 340), (TDoublePoint{120, 340}));
    doc.SetRasterPos({7, -3});
    doc.SetRasterScale(0.5);
    EXPECT_EQ(doc.MeshToRasterPos(120, 340), (TDoublePoint{67, 167}));
}

TEST(PlanCoordinates, ViewPositionsRoundHalvesToEven) {
    TInputData doc;
    doc.UpdateAxisAngles();
    struct TCase {
        double X, Y;
        TIntPoint View;
    };
    // (raster - base) × scale with base (0.5, 0) and scale 1: 3 - 0.5 = 2.5 → 2, 4.5 → 4, -1.5 → -2.
    const TCase cases[] = {{3, 2.5, {2, 2}}, {5, 3.5, {4, 4}}, {-1, -1.5, {-2, -2}}, {1.2, 0.6, {1, 1}}};
    for (const TCase& c : cases)
        EXPECT_EQ(doc.MeshToViewPos(c.X, c.Y, {0.5, 0}, 1), c.View) << c.X << ", " << c.Y;
    EXPECT_EQ(doc.MeshToViewPos(10, 20, {4, 8}, 2.5), (TIntPoint{15, 30}));
}

TEST(PlanCoordinates, AViewPositionBeyondThirtyTwoBitsIsARangeError) {
    TInputData doc;
    doc.UpdateAxisAngles();
    EXPECT_NO_THROW(doc.MeshToViewPos(2147483647, 0, {0, 0}, 1));
    for (const double x : {2147483648.0, -2147483649.0, 1e300, std::nan("")}) {
        try {
            doc.MeshToViewPos(x, 0, {0, 0}, 1);
            ADD_FAILURE() << x;
        } catch (const EKaveltoError& e) {
            EXPECT_EQ(std::string(e.what()), kRangeText);
        }
    }
}

TEST(PlanCoordinates, PaperCoordinatesPointUpAndIgnoreTheImagePlacement) {
    TInputData doc; // code 6: X right, Y down on the screen → up on paper means -Y
    doc.SetRasterRotate(1);
    doc.SetRasterScale(9);
    doc.UpdateAxisAngles();
    EXPECT_EQ(doc.MeshToPaperPos(30, 50, {10, 100}, 0.5), (TDoublePoint{10, 25}));
    Orient(doc, 0); // X right, Y up
    EXPECT_EQ(doc.MeshToPaperPos(30, 50, {10, 100}, 0.5), (TDoublePoint{10, 75}));
}

TEST(PlanPlacement, MovingShiftsTheImagePositionByTheRoundedDistance) {
    TInputData doc;
    doc.UpdateAxisAngles();
    doc.SetRasterScale(1.5);
    doc.SetRasterPos({10, 20});
    doc.MoveRasterPlacement({0, 0}, {3, -5}); // raster distance (4.5, -7.5) → (4, -8)
    EXPECT_EQ(doc.RasterPos(), (TIntPoint{14, 12}));
}

TEST(PlanPlacement, RotatingTurnsTheAxisOntoTheTargetAndKeepsTheCentreInPlace) {
    for (std::int32_t code : {0, 3, 6}) {
        TInputData doc;
        Orient(doc, code);
        doc.SetRasterScale(2);
        doc.SetRasterPos({500, 400});
        const TDoublePoint centre{40, 60};
        const TDoublePoint before = doc.MeshToRasterPos(centre.X, centre.Y);
        const TDoublePoint target = doc.MeshToRasterPos(40, 100); // straight along +Y from the centre
        // Turn the X axis line onto the direction of +Y.
        doc.RotateRasterPlacement(centre, {{0, 60}, {100, 60}}, {40, 100});
        EXPECT_NEAR(doc.RasterRotate(), std::numbers::pi / 2, 1e-12) << code;
        const TDoublePoint after = doc.MeshToRasterPos(centre.X, centre.Y);
        EXPECT_NEAR(after.X, before.X, 0.5) << code;
        EXPECT_NEAR(after.Y, before.Y, 0.5) << code;
        // The X axis from the centre now points where the target was on the image.
        const TDoublePoint alongX = doc.MeshToRasterPos(centre.X + 40, centre.Y);
        EXPECT_NEAR(alongX.X, target.X, 0.5) << code;
        EXPECT_NEAR(alongX.Y, target.Y, 0.5) << code;
    }
}

TEST(PlanPlacement, ScalingMovesTheReferenceToTheTargetAboutTheBasePoint) {
    TInputData doc;
    doc.UpdateAxisAngles();
    doc.SetRasterPos({100, 100});
    EXPECT_TRUE(doc.ScaleRasterPlacement({0, 0}, {10, 0}, {0, 25}));
    EXPECT_DOUBLE_EQ(doc.RasterScale(), 2.5);
    EXPECT_EQ(doc.RasterPos(), (TIntPoint{100, 100})); // the base point stays
    EXPECT_TRUE(doc.ScaleRasterPlacement({10, 10}, {20, 10}, {15, 10}));
    EXPECT_DOUBLE_EQ(doc.RasterScale(), 1.25);
    // The image position moves in whole pixels: 12.5 rounds to 12.
    EXPECT_EQ(doc.RasterPos(), (TIntPoint{112, 112}));
    EXPECT_EQ(doc.MeshToRasterPos(10, 10), (TDoublePoint{124.5, 124.5}));
}

TEST(PlanPlacement, AScaleWithAZeroDivisorOrAZeroResultIsRefused) {
    TInputData doc;
    doc.UpdateAxisAngles();
    doc.SetRasterScale(3);
    doc.SetRasterPos({5, 6});
    int notifications = 0;
    doc.OnDataChange = [&](TInputData&, TChangeDataType) { ++notifications; };
    EXPECT_FALSE(doc.ScaleRasterPlacement({10, 10}, {10, 10}, {50, 50})); // reference on the base point
    EXPECT_FALSE(doc.ScaleRasterPlacement({10, 10}, {20, 10}, {10, 10})); // target on the base point
    EXPECT_EQ(doc.RasterScale(), 3);
    EXPECT_EQ(doc.RasterPos(), (TIntPoint{5, 6}));
    EXPECT_EQ(notifications, 0);
}

TEST(PlanPlacement, ResetFitsTheWidenedMeshAreaIntoTheImageFromItsTopLeftPixel) {
    // Mesh area 2..7 × 1..4 on 10 m meshes: widened by one mesh it is 70 m × 50 m.
    const TIntRect area{2, 1, 7, 4};
    for (std::int32_t code = 0; code < 8; ++code) {
        TInputData doc;
        doc.SetMeshSpan(10);
        doc.SetRaster(test::BmpHeaderImage(350, 600));
        Orient(doc, code);
        doc.SetRasterRotate(0.3);
        doc.ResetRasterPlacement(area);
        EXPECT_EQ(doc.RasterRotate(), 0);
        // ArrowStyle 0 lays X across: min(350 / 70, 600 / 50); ArrowStyle 1 lays Y across:
        // min(350 / 50, 600 / 70).
        EXPECT_DOUBLE_EQ(doc.RasterScale(), code % 2 == 0 ? 5 : 7) << code;
        // The corner of the widened area shown top-left lands on pixel (0, 0).
        double minX = 1e9, minY = 1e9;
        for (const double x : {10.0, 80.0})
            for (const double y : {0.0, 50.0}) {
                const TDoublePoint r = doc.MeshToRasterPos(x, y);
                minX = std::min(minX, r.X);
                minY = std::min(minY, r.Y);
            }
        EXPECT_NEAR(minX, 0, 0.5) << code;
        EXPECT_NEAR(minY, 0, 0.5) << code;
    }
}

TEST(PlanPlacement, ResetWithoutAnImageKeepsScaleOneAndOnlyPlacesTheMesh) {
    TInputData doc; // a 1 × 1 image, code 6
    doc.SetMeshSpan(10);
    doc.UpdateAxisAngles();
    doc.SetRasterScale(4);
    doc.ResetRasterPlacement({2, 1, 7, 4});
    EXPECT_EQ(doc.RasterScale(), 1);
    EXPECT_EQ(doc.RasterPos(), (TIntPoint{-10, 0}));
    doc.ResetRasterPlacement({3, 3, 3, 3}); // a single cell: nothing to fit
    EXPECT_EQ(doc.RasterPos(), (TIntPoint{0, 0}));
}

TEST(PlanView, ScaleRequestsAreClampedAndTinyChangesIgnored) {
    TPlanViewState v;
    struct TCase {
        double Request;
        double Result;
        bool Changed;
    };
    // The threshold is a thousandth of the scale: at the smallest scale a zoom step of a few
    // percent still counts, at scale 2 a change of 0.0008 does not.
    const TCase steps[] = {{0.001, 0.01, true},   {0.0104, 0.0104, true}, {1000, 100, true},
                           {99.9996, 100, false}, {2, 2, true},           {2.0008, 2, false},
                           {2.0012, 2.0012, true}};
    for (const TCase& c : steps) {
        EXPECT_EQ(v.SetScale(c.Request), c.Changed) << c.Request;
        EXPECT_EQ(v.Scale(), c.Result) << c.Request;
    }
}

// At the smallest scales a zoom step is less than a thousandth: it must still
// zoom, or a plan fitted at 0.01 (a site with a point far away) could never be
// brought closer with the zoom buttons.
TEST(PlanView, TheZoomButtonsLeaveTheSmallestScales) {
    TPlanViewState v;
    v.SetScale(kMinViewScale);
    for (int i = 0; i < kZoomSteps; ++i)
        v.ZoomAt(v.Scale() * TPlanViewState::ZoomStepFactor(true), {400, 300});
    EXPECT_NEAR(v.Scale(), 2 * kMinViewScale, 1e-12);
    for (int i = 0; i < kZoomSteps; ++i)
        v.ZoomAt(v.Scale() * TPlanViewState::ZoomStepFactor(false), {400, 300});
    EXPECT_NEAR(v.Scale(), kMinViewScale, 1e-12);
}

TEST(PlanView, ZoomingInAndOutKeepsThePointAtTheViewCentre) {
    TInputData doc;
    doc.UpdateAxisAngles();
    TPlanViewState v;
    v.SetBasePoint({37.5, -12});
    const TIntPoint centre{400, 300};
    const TDoublePoint meshBefore = v.ViewToMesh(doc, centre);
    for (const bool zoomIn : {true, false}) {
        for (int i = 0; i < kZoomSteps; ++i)
            v.ZoomAt(v.Scale() * TPlanViewState::ZoomStepFactor(zoomIn), centre);
        EXPECT_NEAR(v.Scale(), zoomIn ? 2 : 1, 0.02);
        const TDoublePoint meshNow = v.ViewToMesh(doc, centre);
        EXPECT_NEAR(meshNow.X, meshBefore.X, 1e-9);
        EXPECT_NEAR(meshNow.Y, meshBefore.Y, 1e-9);
    }
    EXPECT_NEAR(v.WheelScale(120), v.Scale() * std::pow(1.2, 1.2), 1e-12);
}

TEST(PlanView, FitAllCentresTheMeshAreaAndTheImage) {
    TInputData doc;
    doc.SetMeshSpan(10);
    doc.UpdateAxisAngles();
    TPlanViewState v;
    v.SetMeshArea({0, 0, 8, 3}); // widened: -10..90 × -10..40 m = 100 × 50 raster pixels
    v.FitAll(doc, 400, 400);
    EXPECT_DOUBLE_EQ(v.Scale(), 4);
    EXPECT_EQ(v.BasePoint(), (TDoublePoint{-10, -35})); // 200 pixels of picture centred in 400
    EXPECT_EQ(v.MeshToView(doc, -10, -10), (TIntPoint{0, 100}));
    EXPECT_EQ(v.MeshToView(doc, 90, 40), (TIntPoint{400, 300}));

    doc.SetRaster(test::BmpHeaderImage(200, 50)); // the image reaches further right
    v.FitAll(doc, 400, 400);
    EXPECT_DOUBLE_EQ(v.Scale(), 400.0 / 210);

    // A project just opened, never drawn: the fit takes its own orientation (Y up here).
    TInputData opened;
    opened.SetMeshSpan(10);
    opened.SetGridDirect(0);
    TPlanViewState fresh;
    fresh.SetMeshArea({0, 0, 8, 3});
    fresh.FitAll(opened, 400, 400);
    EXPECT_EQ(fresh.MeshToView(opened, -10, 40), (TIntPoint{0, 100}));
    EXPECT_EQ(fresh.MeshToView(opened, 90, -10), (TIntPoint{400, 300}));

    TPlanViewState untouched;
    untouched.FitAll(doc, 0, 300); // no room to show anything
    EXPECT_EQ(untouched.Scale(), 1);
    EXPECT_EQ(untouched.BasePoint(), (TDoublePoint{0, 0}));
}

TEST(PlanView, PanningMovesThePictureWithTheMouse) {
    TPlanViewState v;
    v.SetScale(2);
    v.Pan(10, -4);
    EXPECT_EQ(v.BasePoint(), (TDoublePoint{-5, 2}));
}

} // namespace
} // namespace kavelto
