/*
 * Produces a picture of a project's 3D scene without a window, and runs that as a command-line
 * mode. The command parses the output path, size and project file, then loads the project.
 * RenderSite3DImage creates an offscreen OpenGL 3.3 core context and draws the scene from the
 * default camera into a multisampled framebuffer. It reads the frame back and paints the same
 * overlay the interactive view uses. The PNG is encoded in memory and then written through
 * ReplaceFileBytes.
 */
#include "ui/view3d/Site3DExport.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cstring>
#include <iostream>

#include "core/common/Error.h"
#include "core/document/DataUnit.h"
#include "core/document/ReplaceFile.h"
#include "ui/app/AppSetup.h"
#include "ui/display/QPainterCanvas.h"
#include "ui/view3d/Site3DRenderer.h"

namespace kavelto::ui {

namespace {

// Pixels between the picture edge and the legend, the exaggeration label and the north arrow.
constexpr int kMargin = 10;

// Used for both the offscreen surface and the context, so the two match; the 24 depth bits serve
// the depth test.
QSurfaceFormat Site3DFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(TSite3DRenderer::kMajor, TSite3DRenderer::kMinor);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    return format;
}

// north is a unit vector in screen pixels with y down. The head runs from the tip to a base across
// the centre, 8 px to each side. The tail reaches 22 px the other way, inside a circle of radius
// 28.
void DrawNorthArrow(QPainter& painter, QPointF centre, QPointF north) {
    const double length = 22;
    const QPointF tip = centre + north * length;
    const QPointF tail = centre - north * length;
    // Perpendicular to north: for north (0,-1) this is (1,0), so the head's base lies horizontal.
    const QPointF side(-north.y(), north.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(centre + side * 8);
    head.lineTo(centre - side * 8);
    head.closeSubpath();
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, length + 6, length + 6);
    painter.drawLine(centre, tail);
    painter.setBrush(Qt::black);
    painter.drawPath(head);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(13);
    painter.setFont(font);
    // The N sits 38 px from the centre along north, 10 px outside the circle.
    const QPointF label = centre + north * (length + 16);
    painter.drawText(QRectF(label.x() - 10, label.y() - 9, 20, 18), Qt::AlignCenter, QStringLiteral("N"));
}

} // namespace

TSite3DScene BuildViewScene(const TInputData& doc, double exaggeration, std::int64_t maxCells) {
    TSite3DOptions options;
    options.Exaggeration = exaggeration;
    options.Step = Site3DStepFor(doc.GetInputMeshCount(), maxCells);
    return BuildSite3D(doc, options);
}

void DrawSite3DOverlay(QPainter& painter, const TSite3DScene& scene, const TSite3DCamera& camera, QSize size,
                       double exaggeration) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    {
        QPainterCanvas canvas(painter);
        TDepthLegendLook look;
        // The legend's height is measured with the same look it is drawn with, so its bottom sits
        // kMargin above the lower edge.
        const TCanvasSize legend = DepthLegendSize(scene.Scale, look);
        DrawDepthLegend(canvas, scene.Scale, {kMargin, size.height() - kMargin - legend.Height}, look);
    }
    // The arrow's centre is 40 px in from the right and 58 px down. With north straight up, the
    // N's box starts at y 11, 1 px below the margin.
    const QPointF centre(size.width() - kMargin - 40, kMargin + 48);
    DrawNorthArrow(painter, centre, camera.NorthOnScreen(size));
    QFont font = painter.font();
    font.setBold(false);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(kMargin, kMargin, 300, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("高さ倍率 %1 倍").arg(exaggeration));
}

QImage RenderSite3DImage(const TInputData& doc, QSize size, QString* error) {
    // Surface and context are stack objects, so every return path destroys them.
    QOffscreenSurface surface;
    surface.setFormat(Site3DFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(Site3DFormat());
    // A context that cannot be created or made current fails here with the same message as an
    // invalid surface.
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) {
        if (error != nullptr)
            *error = QStringLiteral("OpenGL の描画環境を作成できません。");
        return {};
    }
    QImage image;
    {
        TSite3DRenderer renderer;
        if (!renderer.Initialize(error)) {
            context.doneCurrent();
            return {};
        }
        QOpenGLFramebufferObjectFormat fboFormat;
        fboFormat.setAttachment(QOpenGLFramebufferObject::Depth);
        // Four samples smooth the edges; toImage resolves them into a plain image.
        fboFormat.setSamples(4);
        QOpenGLFramebufferObject fbo(size, fboFormat);
        const TSite3DScene scene = BuildViewScene(doc);
        renderer.Upload(scene);
        // The camera frames the whole scene radius, as the window does when it opens.
        const TSite3DCamera camera = TSite3DCamera::Default(scene.Radius());
        fbo.bind();
        renderer.Render(camera, size, TSite3DLayers{});
        fbo.release();
        // Read back before Release, then converted to opaque RGB32 before the overlay is painted
        // on it.
        image = fbo.toImage().convertToFormat(QImage::Format_RGB32);
        renderer.Release();
        QPainter painter(&image);
        // Exaggeration 1 matches the default BuildViewScene used above.
        DrawSite3DOverlay(painter, scene, camera, size, 1);
    }
    context.doneCurrent();
    return image;
}

bool WantsSite3DExport(int argc, char** argv) {
    return HasLongOption(argc, argv, "--export-3d");
}

int RunSite3DExport(int argc, char** argv) {
    QApplication app(argc, argv);
    SetupApplication(app);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.msh"), QStringLiteral("the project"));
    // export-3d takes the output path as its value; size defaults to 1280x900.
    const QCommandLineOption out(QStringLiteral("export-3d"), QString(), QStringLiteral("OUT.png"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QString(), QStringLiteral("WxH"),
                                        QStringLiteral("1280x900"));
    parser.addOptions({out, sizeOption});
    if (!parser.parse(QCoreApplication::arguments())) {
        std::cerr << "kavelto: " << parser.errorText().toStdString() << "\n";
        return 2;
    }
    const QStringList files = parser.positionalArguments();
    // The pattern takes 2 to 5 digits per side, so 10x10 or 99999x10 pass it and are caught by the
    // range check below.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$")).match(parser.value(sizeOption));
    // Every usage error exits with 2, before any project is loaded.
    if (files.size() != 1 || parser.value(out).isEmpty() || !m.hasMatch()) {
        std::cerr << "kavelto: --export-3d OUT.png [--size WxH] FILE.msh (size 16x16 to 8192x8192)\n";
        return 2;
    }
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    if (size.width() < 16 || size.height() < 16 || size.width() > 8192 || size.height() > 8192) {
        std::cerr << "kavelto: --size: 16x16 to 8192x8192\n";
        return 2;
    }
    // Failures inside are thrown as EKaveltoError rather than returned, leaving reporting and the
    // exit code to RunBatchMode.
    return RunBatchMode([&]() -> int {
        TInputData doc;
        doc.FileLoad(files.front().toStdString());
        // A project with no mesh points is refused before OpenGL is touched.
        if (doc.GetInputMeshCount() <= 0)
            throw EKaveltoError("メッシュデータがありません。");
        QString why;
        const QImage image = RenderSite3DImage(doc, size, &why);
        if (image.isNull())
            throw EKaveltoError(why.toStdString());
        // Encoded in memory first, so a failing encoder throws before the output file is written.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            throw EKaveltoError("PNG 画像を作成できません。");
        // QFile::encodeName turns the path into the local 8-bit file name encoding.
        ReplaceFileBytes(QFile::encodeName(parser.value(out)).toStdString(),
                         std::string_view(png.constData(), std::size_t(png.size())));
        // On success, one line with the path and the size goes to standard output.
        std::cout << parser.value(out).toStdString() << ": " << size.width() << "x" << size.height() << "\n";
        return 0;
    });
}

} // namespace kavelto::ui
