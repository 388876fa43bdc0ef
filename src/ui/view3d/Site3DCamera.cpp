#include "ui/view3d/Site3DCamera.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace kavelto::ui {

TSite3DCamera TSite3DCamera::Default(float radius) {
    TSite3DCamera c;
    // Far enough that a sphere round the whole site fills the view with a margin.
    c.Distance = radius / std::sin(qDegreesToRadians(c.FieldOfView / 2)) * 1.1f;
    return c;
}

QVector3D TSite3DCamera::Eye() const {
    const float a = qDegreesToRadians(Azimuth), e = qDegreesToRadians(Elevation);
    // Azimuth 0 looks from the north: the eye stands north of the target.
    const QVector3D from(std::sin(a) * std::cos(e), std::cos(a) * std::cos(e), std::sin(e));
    return Target + from * Distance;
}

QMatrix4x4 TSite3DCamera::View() const {
    QMatrix4x4 m;
    m.lookAt(Eye(), Target, QVector3D(0, 0, 1));
    return m;
}

QMatrix4x4 TSite3DCamera::Projection(QSize size) const {
    QMatrix4x4 m;
    const float aspect = size.height() > 0 ? float(size.width()) / float(size.height()) : 1.0f;
    // Near and far follow the distance, so that a whole site and a close look both keep their
    // depth resolution.
    m.perspective(FieldOfView, aspect, Distance * 0.01f, Distance * 10.0f);
    return m;
}

void TSite3DCamera::Orbit(QPointF pixels) {
    Azimuth = std::fmod(Azimuth + float(pixels.x()) * 0.4f + 360.0f, 360.0f);
    // Never below the horizon nor straight down, where "up" stops meaning anything.
    Elevation = std::clamp(Elevation + float(pixels.y()) * 0.4f, 2.0f, 89.0f);
}

void TSite3DCamera::Pan(QPointF pixels, QSize size) {
    const QVector3D forward = (Target - Eye()).normalized();
    const QVector3D right = QVector3D::crossProduct(forward, QVector3D(0, 0, 1)).normalized();
    const QVector3D up = QVector3D::crossProduct(right, forward);
    // One pixel moves the target by what one pixel covers at the target's distance.
    const float perPixel =
        2 * Distance * std::tan(qDegreesToRadians(FieldOfView / 2)) / float(std::max(size.height(), 1));
    Target += (-right * float(pixels.x()) + up * float(pixels.y())) * perPixel;
}

void TSite3DCamera::Zoom(float factor) {
    Distance = std::clamp(Distance * factor, 0.5f, 1e7f);
}

QPointF TSite3DCamera::NorthOnScreen(QSize size) const {
    const QMatrix4x4 m = Projection(size) * View();
    const QVector3D a = m.map(Target);
    const QVector3D b = m.map(Target + QVector3D(0, Distance * 0.05f, 0));
    // Normalised device coordinates have y up; the screen has y down.
    QPointF d(b.x() - a.x(), -(b.y() - a.y()));
    d.setX(d.x() * size.width());
    d.setY(d.y() * size.height());
    const double length = std::hypot(d.x(), d.y());
    return length > 1e-9 ? d / length : QPointF(0, -1);
}

} // namespace kavelto::ui
