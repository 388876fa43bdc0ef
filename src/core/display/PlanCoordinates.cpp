// Plan coordinates: mesh metres, background-image pixels, view pixels and
// paper units, and the placement of the mesh on the image.

#include "core/common/Error.h"
#include "core/common/Rounding.h"
#include "core/display/RasterTransform.h"
#include "core/document/DataUnit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavelto {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// x + rnd(d) as a raster pixel coordinate.
std::int32_t ShiftedPixel(std::int32_t x, double d) {
    const double r = double(x) + rnd(d);
    // The negated test also fails for NaN, which passes neither comparison, so a not-a-number
    // shift raises instead of reaching the cast.
    if (!(r >= INT32_MIN && r <= INT32_MAX))
        RaiseRange();
    return static_cast<std::int32_t>(r);
}

} // namespace

// Gives the cosine and sine of Degrees minus Rotate (radians). A whole multiple of 90 degrees
// takes exact 0 and ±1 from a table instead of cos(pi/2). For example, Degrees 270 gives i = 3, so
// Cos = -sin(Rotate) and Sin = -cos(Rotate).
void AxisCosSin(double Degrees, double Rotate, double& Cos, double& Sin) {
    const double quarter = Degrees / 90;
    // The 1e9 bound keeps the cast of quarter to long long in range; larger or non-finite angles
    // go the general way.
    if (quarter == std::floor(quarter) && std::fabs(quarter) < 1e9) {
        // cos(A - r) = cos A cos r + sin A sin r, with cos A and sin A in {0, ±1}.
        static constexpr double kCos[4] = {1, 0, -1, 0};
        static constexpr double kSin[4] = {0, 1, 0, -1};
        const auto q = static_cast<long long>(quarter);
        // Folds negative quarters into 0..3: -90 degrees gives q = -1, -1 % 4 = -1, and then (-1 +
        // 4) % 4 = 3, the same entry as 270.
        const int i = static_cast<int>(((q % 4) + 4) % 4);
        const double cr = std::cos(Rotate);
        const double sr = std::sin(Rotate);
        Cos = kCos[i] * cr + kSin[i] * sr;
        Sin = kSin[i] * cr - kCos[i] * sr;
        return;
    }
    Cos = std::cos(Degrees * kDegree - Rotate);
    Sin = std::sin(Degrees * kDegree - Rotate);
}

// Works out the cosine and sine of both axis angles once, each less the raster rotation, for every
// later ToRaster and ToMesh call.
TRasterTransform::TRasterTransform(TDoublePoint Axes, double Rotate, double Scale, TIntPoint Pos)
    : FScale(Scale), FPosX(Pos.X), FPosY(Pos.Y) {
    AxisCosSin(Axes.X, Rotate, FCosA, FSinA);
    AxisCosSin(Axes.Y, Rotate, FCosB, FSinB);
}

// Rounds with rnd and raises on a result outside int32, NaN included.
std::int32_t PixelRound(double x) {
    const double r = rnd(x);
    if (!(r >= INT32_MIN && r <= INT32_MAX))
        RaiseRange();
    return static_cast<std::int32_t>(r);
}

TIntPoint RasterToViewPos(TDoublePoint Raster, TDoublePoint Base, double Scale) {
    return {PixelRound((Raster.X - Base.X) * Scale), PixelRound((Raster.Y - Base.Y) * Scale)};
}

// Yields a code from 0 to 7: twice the grid direction, where anything outside 0..2 counts as 3,
// plus 1 when the arrow style is nonzero. For example, direction 2 with an arrow gives 5.
std::int32_t TInputData::OrientationCode() const {
    const std::int32_t direct = FGridDirect >= 0 && FGridDirect <= 2 ? FGridDirect : 3;
    return 2 * direct + (FArrowStle != 0 ? 1 : 0);
}

// Gives the degree angles fed to AxisCosSin for the mesh X and Y axes. Arrow style 0 swaps the
// pair. Directions 0 and 2 with an arrow turn both by 180: direction 0 then gives {90, 180}.
TDoublePoint MeshAxisAngles(std::int32_t gridDirect, std::int32_t arrowStyle) {
    double first = 90;
    double second = 0;
    switch (gridDirect) {
    case 0:
        first = 270;
        second = 0;
        break;
    case 1:
        first = 270;
        second = 180;
        break;
    case 2:
        first = 90;
        second = 180;
        break;
    default:
        break;
    }
    if (arrowStyle == 0) {
        return {second, first};
    } else if (gridDirect == 0 || gridDirect == 2) {
        auto turn = [](double a) { return a < 180 ? a + 180 : a - 180; };
        return {turn(first), turn(second)};
    } else {
        return {first, second};
    }
}

void TInputData::UpdateAxisAngles() {
    FBaseRotate = MeshAxisAngles(FGridDirect, FArrowStle);
}

// Builds the transform from the current placement on each call, so a setter's change shows in the
// next conversion.
TDoublePoint TInputData::MeshToRasterPos(double X, double Y) const {
    return TRasterTransform(FBaseRotate, RasterRotate(), RasterScale(), FRasterPos).ToRaster(X, Y);
}

TDoublePoint TInputData::RasterPosToMesh(double X, double Y) const {
    return TRasterTransform(FBaseRotate, RasterRotate(), RasterScale(), FRasterPos).ToMesh(X, Y);
}

TIntPoint TInputData::MeshToViewPos(double X, double Y, TDoublePoint Base, double Scale) const {
    return RasterToViewPos(MeshToRasterPos(X, Y), Base, Scale);
}

TDoublePoint TInputData::MeshToPaperPos(double X, double Y, TDoublePoint Base, double Factor) const {
    double cosA = 1, sinA = 0, cosB = 0, sinB = 1;
    AxisCosSin(FBaseRotate.X, 0, cosA, sinA);
    AxisCosSin(FBaseRotate.Y, 0, cosB, sinB);
    return {(X * cosA + Y * sinA - Base.X) * Factor, (Base.Y - (X * cosB + Y * sinB)) * Factor};
}

// Adds the raster offset from From to To to the image position; rotation and scale stay as they
// are.
void TInputData::MoveRasterPlacement(TDoublePoint From, TDoublePoint To) {
    const TDoublePoint m = MeshToRasterPos(From.X, From.Y);
    const TDoublePoint t = MeshToRasterPos(To.X, To.Y);
    SetRasterPos({ShiftedPixel(FRasterPos.X, t.X - m.X), ShiftedPixel(FRasterPos.Y, t.Y - m.Y)});
}

void TInputData::RotateRasterPlacement(TDoublePoint Centre, TDoubleLine Axis, TDoublePoint Target) {
    const TDoublePoint r0 = MeshToRasterPos(Centre.X, Centre.Y);
    // The new rotation adds the turn from the Axis direction to the Centre-to-Target direction.
    const double rotate = RasterRotate() + std::atan2(Target.Y - Centre.Y, Target.X - Centre.X) -
                          std::atan2(Axis.Pos2.Y - Axis.Pos1.Y, Axis.Pos2.X - Axis.Pos1.X);
    const TDoublePoint r1 =
        TRasterTransform(FBaseRotate, rotate, RasterScale(), FRasterPos).ToRaster(Centre.X, Centre.Y);
    // The position is corrected with r0, taken before the rotation changed, so Centre stays on the
    // same raster point.
    const TIntPoint pos{ShiftedPixel(FRasterPos.X, r0.X - r1.X), ShiftedPixel(FRasterPos.Y, r0.Y - r1.Y)};
    SetRasterRotate(rotate);
    SetRasterPos(pos);
}

// Scales by the ratio of raster distances Base-to-Target over Base-to-Ref and keeps Base fixed:
// distances 10 and 20 double the scale. Returns false, changing nothing, when Ref lies on Base.
bool TInputData::ScaleRasterPlacement(TDoublePoint Base, TDoublePoint Ref, TDoublePoint Target) {
    const TDoublePoint r0 = MeshToRasterPos(Base.X, Base.Y);
    const TDoublePoint rr = MeshToRasterPos(Ref.X, Ref.Y);
    const TDoublePoint rt = MeshToRasterPos(Target.X, Target.Y);
    const double from = std::hypot(rr.X - r0.X, rr.Y - r0.Y);
    const double to = std::hypot(rt.X - r0.X, rt.Y - r0.Y);
    if (!(from > 0))
        return false;
    const double scale = RasterScale() * to / from;
    // A zero scale would collapse the mesh to a point that no later command
    // can grow again, and the inverse transform would divide by it.
    if (!(std::isfinite(scale) && scale != 0))
        return false;
    const TDoublePoint r1 =
        TRasterTransform(FBaseRotate, RasterRotate(), scale, FRasterPos).ToRaster(Base.X, Base.Y);
    const TIntPoint pos{ShiftedPixel(FRasterPos.X, r0.X - r1.X), ShiftedPixel(FRasterPos.Y, r0.Y - r1.Y)};
    SetRasterScale(scale);
    SetRasterPos(pos);
    return true;
}

// Sets rotation 0 and fits the mesh area, widened by one span on each side, into the image. With
// columns 0..9 and span 5, (9 + 2) * 5 = 55 m across. An image 1100 pixels wide then allows 20
// pixels per metre. The smaller of the width and height ratios is kept.
void TInputData::ResetRasterPlacement(const TIntRect& MeshArea) {
    SetRasterRotate(0);
    SetRasterScale(1);
    const double span = FMeshSpan;
    const TIntRect& a = MeshArea;
    double bx = 0;
    double by = 0;
    if (a.Left < a.Right && a.Top < a.Bottom) {
        if (FRaster.Width() >= 2 && FRaster.Height() >= 2) {
            const double across = (double(a.Right) - a.Left + 2) * span;
            const double down = (double(a.Bottom) - a.Top + 2) * span;
            // A nonzero arrow style turns the mesh, so its down extent meets the image width
            // instead of its across extent.
            const double m = FArrowStle == 0 ? across : down;
            const double l = FArrowStle == 0 ? down : across;
            const double scale = std::min(FRaster.Width() / m, FRaster.Height() / l);
            // A zero mesh span leaves nothing to fit: keep scale 1.
            if (std::isfinite(scale) && scale > 0)
                SetRasterScale(scale);
        }
        const double left = (1 - double(a.Left)) * span;
        const double top = (1 - double(a.Top)) * span;
        const double right = (double(a.Right) + 1) * span;
        const double bottom = (double(a.Bottom) + 1) * span;
        // Each orientation code takes its position from a different pair of widened area edges.
        switch (OrientationCode()) {
        case 0:
            bx = left;
            by = bottom;
            break;
        case 1:
            bx = top;
            by = right;
            break;
        case 2:
            bx = right;
            by = bottom;
            break;
        case 3:
            bx = bottom;
            by = right;
            break;
        case 4:
            bx = right;
            by = top;
            break;
        case 5:
            bx = bottom;
            by = left;
            break;
        case 6:
            bx = left;
            by = top;
            break;
        default:
            bx = top;
            by = left;
            break; // 7
        }
    }
    // Still 1 unless the fit above set a scale; an empty or inverted area keeps position 0, 0.
    const double scale = RasterScale();
    SetRasterPos({PixelRound(bx * scale), PixelRound(by * scale)});
}

} // namespace kavelto
