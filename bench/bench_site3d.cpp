// The 3D view on a million-point site, on whatever OpenGL the display offers (Mesa's software
// renderer under Xvfb here): building the scene from the document, the first frame (scene,
// upload and drawing) and a frame while orbiting. Run on a display:
//   xvfb-run -a -s "-screen 0 1280x900x24" build/bench/bench_site3d
// Targets: the first frame within 2 s, orbiting at 10 frames per second or more (the view draws
// a coarser copy of the site while it moves).

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "BenchSites.h"
#include "core/document/DataUnit.h"
#include "ui/app/AppSetup.h"
#include "ui/view3d/Site3DExport.h"
#include "ui/view3d/Site3DRenderer.h"

namespace kavelto {
namespace {

using namespace bench;

const QSize kFrame(1280, 900);

TInputData& MillionPoints() {
    static TInputData* doc = [] {
        auto* d = new TInputData();
        RollingGroundSettings(*d);
        for (int y = 0; y < kMillionSide; ++y)
            for (int x = 0; x < kMillionSide; ++x) {
                TGridData p = RollingGroundPoint(x, y);
                d->SetMeshData(p);
            }
        return d;
    }();
    return *doc;
}

// One context and framebuffer for every benchmark, as the window keeps its own.
struct TGl {
    QOffscreenSurface Surface;
    QOpenGLContext Context;
    std::unique_ptr<QOpenGLFramebufferObject> Fbo;
    bool Ok = false;
    TGl() {
        QSurfaceFormat format;
        format.setVersion(ui::TSite3DRenderer::kMajor, ui::TSite3DRenderer::kMinor);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        Surface.setFormat(format);
        Surface.create();
        Context.setFormat(format);
        Ok = Context.create() && Context.makeCurrent(&Surface);
        if (Ok) {
            QOpenGLFramebufferObjectFormat f;
            f.setAttachment(QOpenGLFramebufferObject::Depth);
            f.setSamples(0); // as the window draws: no multisampling
            Fbo = std::make_unique<QOpenGLFramebufferObject>(kFrame, f);
        }
    }
    void Finish() { Context.functions()->glFinish(); }
};

// Left alive to the end: a context torn down after the application is gone crashes.
TGl& Gl() {
    static TGl* gl = new TGl();
    return *gl;
}

void BM_BuildScene(benchmark::State& state) {
    TInputData& doc = MillionPoints();
    for (auto _ : state) {
        const TSite3DScene scene = ui::BuildViewScene(doc);
        benchmark::DoNotOptimize(scene.Plan.Indices.data());
        state.counters["triangles"] = double(scene.Plan.TriangleCount() + scene.Ground.TriangleCount());
    }
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond)->Iterations(2);

// The shared context with a renderer started in it; false (the benchmark skipped) where the
// display offers no OpenGL 3.3.
bool Start(benchmark::State& state, ui::TSite3DRenderer& renderer) {
    if (!Gl().Ok) {
        state.SkipWithError("no OpenGL context: run on a display");
        return false;
    }
    if (!renderer.Initialize(nullptr)) {
        state.SkipWithError("OpenGL 3.3 core is not available");
        return false;
    }
    return true;
}

void BM_FirstFrame(benchmark::State& state) {
    TInputData& doc = MillionPoints();
    TGl& gl = Gl();
    for (auto _ : state) {
        ui::TSite3DRenderer renderer;
        if (!Start(state, renderer))
            return;
        // The window builds the still scene and the one drawn while it moves.
        const TSite3DScene scene = ui::BuildViewScene(doc);
        const TSite3DScene moving = ui::BuildViewScene(doc, 1, ui::kSite3DMovingCells);
        benchmark::DoNotOptimize(moving.Plan.Indices.data());
        renderer.Upload(scene);
        gl.Fbo->bind();
        renderer.Render(ui::TSite3DCamera::Default(scene.Radius()), kFrame, {});
        gl.Finish();
        gl.Fbo->release();
        renderer.Release();
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OrbitFrame(benchmark::State& state) {
    TInputData& doc = MillionPoints();
    TGl& gl = Gl();
    ui::TSite3DRenderer renderer;
    if (!Start(state, renderer))
        return;
    const TSite3DScene scene = ui::BuildViewScene(doc, 1, ui::kSite3DMovingCells);
    renderer.Upload(scene);
    ui::TSite3DCamera camera = ui::TSite3DCamera::Default(scene.Radius());
    gl.Fbo->bind();
    for (auto _ : state) {
        camera.Orbit({8, 0});
        renderer.Render(camera, kFrame, {});
        gl.Finish();
    }
    gl.Fbo->release();
    renderer.Release();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OrbitFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace
} // namespace kavelto

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kavelto::ui::SetupApplication(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
