#pragma once

// The placement of the mesh on the background image as one affine map, with
// its sines and cosines worked out once: a plan page converts every mesh point,
// centroid and route point through it.

#include "core/document/Records.h"

namespace kavelto {

class TRasterTransform {
public:
    // AxisX, AxisY: direction angles of the mesh axes in degrees (multiples of
    // 90 in practice, which are taken exactly); Rotate: the image rotation in
    // radians; Scale: image pixels per metre; Pos: image pixel of mesh (0, 0).
    TRasterTransform(TDoublePoint Axes, double Rotate, double Scale, TIntPoint Pos);

    TDoublePoint ToRaster(double X, double Y) const {
        const double u = X * FCosA + Y * FSinA;
        const double v = X * FCosB + Y * FSinB;
        return {u * FScale + FPosX, v * FScale + FPosY};
    }
    TDoublePoint ToMesh(double x, double y) const {
        const double u = (x - FPosX) / FScale;
        const double v = (y - FPosY) / FScale;
        return {u * FCosA + v * FCosB, u * FSinA + v * FSinB};
    }

private:
    double FCosA = 1;
    double FSinA = 0;
    double FCosB = 0;
    double FSinB = 1;
    double FScale = 1;
    double FPosX = 0;
    double FPosY = 0;
};

// cos and sin of an angle in degrees minus a rotation in radians; exact for
// the quarter-turn axis angles, so that an unrotated plan lands on whole
// metres with no 6e-17 residue.
void AxisCosSin(double Degrees, double Rotate, double& Cos, double& Sin);

// The angles in degrees of the mesh's X and Y axes on the plan (as BaseRotate
// holds them) for a grid direction and axis-label style.
TDoublePoint MeshAxisAngles(std::int32_t gridDirect, std::int32_t arrowStyle);

// A raster position in view pixels: nearest, halves to even; a position
// outside the 32-bit range (or not a number) is a range error.
TIntPoint RasterToViewPos(TDoublePoint Raster, TDoublePoint Base, double Scale);

// rnd(x) as a pixel count or offset; outside the 32-bit range a range error.
std::int32_t PixelRound(double x);

} // namespace kavelto
