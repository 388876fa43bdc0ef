#pragma once

#include <QByteArray>
#include <QImage>

namespace kavelto::ui {

// Draws a Windows metafile (WMF) on white: lines, polylines, polygons, rectangles, ellipses
// and texts with their pens, brushes and fonts, texts decoded as CP932 as Japanese drawings
// write them. Bitmaps, regions and clipping inside the metafile are left out. A null image
// when the bytes are not a metafile.
QImage RenderWmf(const QByteArray& bytes);

} // namespace kavelto::ui
