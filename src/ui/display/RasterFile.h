#pragma once

#include <cstdint>
#include <vector>

#include <QImage>
#include <QString>

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// Reads a background image file (GIF, PNG, JPEG, BMP, TIFF, ICO through Qt's codecs; EMF
// through libemf2svg and Qt SVG; WMF through our own renderer over libuemf) into a picture on white. A file
// that cannot be read raises the program's read error with the reason on its second line.
QImage ReadRasterImage(const QString& path);

// The bytes of a 24-bit BMP file of the picture: the form the project stores its background in.
std::vector<std::uint8_t> ToBmpBytes(const QImage& image);

// Loads a background image into the project (the main window's 背景画像を開く). The placement
// of the mesh on the image stays as it is. On failure the previous image stays and the error
// is raised.
void OpenRaster(TInputData& doc, const QString& path);

} // namespace kavelto::ui
