#pragma once

#include <QOpenGLBuffer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QSize>
#include <QString>

#include <memory>

#include "core/display/Site3D.h"
#include "ui/view3d/Site3DCamera.h"

namespace kavelto::ui {

// What of the scene is drawn.
struct TSite3DLayers {
    bool Ground = true;
    bool Plan = true;
    bool Blocks = true;
    bool Hauls = true;
    bool Areas = true;
};

// The OpenGL side of the 3D view: the scene's arrays in vertex buffers, one small shader, and
// the drawing of a frame. Every call needs the context it was initialised in to be current;
// the window and the picture export each own one renderer in their own context.
class TSite3DRenderer : protected QOpenGLExtraFunctions {
public:
    TSite3DRenderer() = default;
    ~TSite3DRenderer();
    TSite3DRenderer(const TSite3DRenderer&) = delete;
    TSite3DRenderer& operator=(const TSite3DRenderer&) = delete;

    // Compiles the shader; false with the reason when the context cannot run it (an OpenGL
    // older than 3.3).
    bool Initialize(QString* error);
    // Replaces what is drawn.
    void Upload(const TSite3DScene& scene);
    // One frame at the size of the current framebuffer, in device pixels.
    void Render(const TSite3DCamera& camera, QSize pixels, const TSite3DLayers& layers);
    // Frees the buffers while the context is still current.
    void Release();

    // The OpenGL version a context must offer.
    static constexpr int kMajor = 3;
    static constexpr int kMinor = 3;

private:
    struct TMeshBuffers {
        QOpenGLVertexArrayObject Vao;
        QOpenGLBuffer Positions{QOpenGLBuffer::VertexBuffer};
        QOpenGLBuffer Colors{QOpenGLBuffer::VertexBuffer};
        QOpenGLBuffer Indices{QOpenGLBuffer::IndexBuffer};
        int Count = 0; // indices, or vertices for lines
    };
    void UploadArrays(TMeshBuffers& m, const std::vector<float>& positions,
                      const std::vector<std::uint8_t>& colors, const std::vector<std::uint32_t>* indices);
    void Draw(TMeshBuffers& m, GLenum mode, bool indexed);

    std::unique_ptr<QOpenGLShaderProgram> FProgram;
    TMeshBuffers FGround, FPlan, FWalls, FBlocks, FHauls;
    bool FReady = false;
};

} // namespace kavelto::ui
