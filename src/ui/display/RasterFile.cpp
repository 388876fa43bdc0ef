#include "ui/display/RasterFile.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <emf2svg.h>

#include "core/common/Error.h"
#include "core/document/DataUnit.h"
#include "ui/display/WmfPicture.h"

namespace kavelto::ui {

namespace {

[[noreturn]] void Refuse(const QString& path, const QString& reason) {
    RaiseReadError(path.toStdString(), reason.toStdString());
}

// The reasons in the words of Qt's image reader, which the program's translation gives in
// Japanese, so that a metafile or a missing file is refused as any other picture is.
QString FileNotFoundReason() {
    return QCoreApplication::translate("QImageReader", "File not found");
}

QString UnreadableReason() {
    return QCoreApplication::translate("QImageReader", "Unable to read image data");
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Refuse(path, file.errorString());
    }
    return file.readAll();
}

// Metafiles have no pixels: they are drawn at the size their header gives, on white.
QImage RenderSvg(const QString& path, const QByteArray& svg) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        Refuse(path, UnreadableReason());
    }
    QSize size = renderer.defaultSize();
    if (size.isEmpty()) {
        size = QSize(800, 600);
    }
    // A metafile whose frame claims a poster keeps a size the plan view can still hold.
    size = size.boundedTo(QSize(8000, 8000));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    renderer.render(&painter);
    return image;
}

QImage ReadEmf(const QString& path) {
    QByteArray bytes = ReadAll(path);
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* out = nullptr;
    std::size_t outLength = 0;
    const int ok = emf2svg(bytes.data(), std::size_t(bytes.size()), &out, &outLength, &options);
    std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
    if (ok == 0 || out == nullptr || outLength == 0) {
        Refuse(path, UnreadableReason());
    }
    return RenderSvg(path, QByteArray(out, qsizetype(outLength)));
}

} // namespace

QImage ReadRasterImage(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!QFileInfo(path).isFile()) {
        Refuse(path, FileNotFoundReason());
    }
    if (suffix == QLatin1String("emf")) {
        return ReadEmf(path);
    }
    if (suffix == QLatin1String("wmf")) {
        const QImage image = RenderWmf(ReadAll(path));
        if (image.isNull()) {
            Refuse(path, UnreadableReason());
        }
        return image;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        Refuse(path, reader.errorString());
    }
    // Transparent parts of a GIF or PNG show as the white of the plan view.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

std::vector<std::uint8_t> ToBmpBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void OpenRaster(TInputData& doc, const QString& path) {
    const QImage image = ReadRasterImage(path);
    doc.OpenRaster(TRasterImage(ToBmpBytes(image)));
}

} // namespace kavelto::ui
