#pragma once

#include <QMatrix4x4>
#include <QPointF>
#include <QSize>
#include <QVector3D>

namespace kavelto::ui {

// An orbiting camera around a target point of the scene: the direction it looks from (the
// azimuth, clockwise from north, and the elevation above the horizon) and its distance.
struct TSite3DCamera {
    QVector3D Target;
    float Azimuth = 225;  // degrees: 225 looks from the south-west
    float Elevation = 30; // degrees above the horizon
    float Distance = 100;
    float FieldOfView = 35; // vertical, degrees

    // The whole site seen from the south-west, 30° above, as the window opens.
    static TSite3DCamera Default(float radius);

    QVector3D Eye() const;
    QMatrix4x4 View() const;
    QMatrix4x4 Projection(QSize size) const;

    // Mouse gestures: turn by a pixel distance, move the target across the screen, step closer
    // (factor < 1) or farther.
    void Orbit(QPointF pixels);
    void Pan(QPointF pixels, QSize size);
    void Zoom(float factor);

    // Where north points on the screen at the target (a unit vector, y down), for the north
    // arrow.
    QPointF NorthOnScreen(QSize size) const;
};

} // namespace kavelto::ui
