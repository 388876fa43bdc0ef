// The 3D view rendered for real: the sample project's default view as a picture, from the
// program's own export and from the window, shows the planned surface in both cut and fill
// colours. OpenGL needs a display: under the offscreen platform these tests are skipped, and
// CTest runs them once more on a virtual X display where skipping is a failure.

#include "ui/view3d/Site3DExport.h"
#include "ui/view3d/Site3DUnit.h"

#include "core/document/DataUnit.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavelto::ui {
namespace {

bool OpenGLAvailable() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    return surface.isValid() && context.create() && context.makeCurrent(&surface);
}

#define REQUIRE_OPENGL()                                                                                     \
    do {                                                                                                     \
        if (!OpenGLAvailable()) {                                                                            \
            if (qEnvironmentVariableIsSet("KAVELTO_REQUIRE_OPENGL"))                                         \
                FAIL() << "no OpenGL on this display";                                                       \
            GTEST_SKIP() << "no OpenGL under this platform";                                                 \
        }                                                                                                    \
    } while (false)

struct TColourCount {
    int Cut = 0;
    int Fill = 0;
    int Other = 0;
};

// Saturated reds are the cut, blues the fill; the light background and the grey-brown ground
// are neither.
TColourCount CountColours(const QImage& image) {
    TColourCount n;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > c.green() + 60 && c.red() > c.blue() + 60)
                ++n.Cut;
            else if (c.blue() > c.red() + 40)
                ++n.Fill;
            else
                ++n.Other;
        }
    return n;
}

TEST(Site3DRender, TheSampleShowsCutAndFill) {
    REQUIRE_OPENGL();
    TInputData doc;
    doc.FileLoad(KAVELTO_SAMPLE_MSH);
    QString why;
    const QImage image = RenderSite3DImage(doc, QSize(640, 480), &why);
    ASSERT_FALSE(image.isNull()) << why.toStdString();
    const TColourCount n = CountColours(image);
    EXPECT_GT(n.Cut, 200);
    EXPECT_GT(n.Fill, 200);
}

TEST(Site3DRender, TheProgramExportsTheDefaultViewAsPng) {
    REQUIRE_OPENGL();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("site.png"));
    QProcess program;
    program.start(QStringLiteral(KAVELTO_PROGRAM),
                  {QStringLiteral("--export-3d"), out, QStringLiteral("--size"), QStringLiteral("400x300"),
                   QStringLiteral(KAVELTO_SAMPLE_MSH)});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QImage image(out);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(400, 300));
    const TColourCount n = CountColours(image);
    EXPECT_GT(n.Cut, 50);
    EXPECT_GT(n.Fill, 50);

    // Bad sizes and missing projects are refused with a reason, never a picture.
    program.start(QStringLiteral(KAVELTO_PROGRAM),
                  {QStringLiteral("--export-3d"), out, QStringLiteral("--size"), QStringLiteral("9x9"),
                   QStringLiteral(KAVELTO_SAMPLE_MSH)});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 2);
}

TEST(Site3DRender, TheWindowDrawsTheSiteAndTurnsWithTheKeyboard) {
    REQUIRE_OPENGL();
    TInputData doc;
    doc.FileLoad(KAVELTO_SAMPLE_MSH);
    TSite3DForm form;
    form.SetInputData(&doc);
    form.resize(800, 600);
    form.show();
    QApplication::processEvents();
    const QImage first = form.View()->grabFramebuffer();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(form.View()->Failure().isEmpty()) << form.View()->Failure().toStdString();
    const TColourCount n = CountColours(first);
    EXPECT_GT(n.Cut, 100);
    EXPECT_GT(n.Fill, 100);

    const float azimuth = form.View()->Camera().Azimuth;
    form.View()->setFocus();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(form.View(), &right);
    EXPECT_NE(form.View()->Camera().Azimuth, azimuth);
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(form.View(), &home);
    EXPECT_EQ(form.View()->Camera().Azimuth, azimuth);
}

} // namespace
} // namespace kavelto::ui
