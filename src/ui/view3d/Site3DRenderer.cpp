/*
 * Draws the 3D scene with OpenGL 3.3 core. Initialize checks the current context and compiles one
 * shader pair. Upload copies the scene's five meshes into vertex arrays, Render draws a frame from
 * a camera with chosen layers, and Release frees the GL objects. FReady gates Upload and Render,
 * so they only clear or return before a successful Initialize and after Release. Every GL call
 * works on the current context, which must be the one Initialize ran in.
 */
#include "ui/view3d/Site3DRenderer.h"

#include <QOpenGLContext>

namespace kavelto::ui {

namespace {

// Positions in scene metres; colours as bytes. The fragment shader lights each triangle by
// its own facing (the derivatives of the position give its normal), both sides alike, so the
// surfaces need no normals of their own and a mirrored mesh lights the same.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aColor;
uniform mat4 uMvp;
out vec3 vPos;
out vec3 vColor;
void main() {
    vPos = aPos;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// With uShade 1, lighting follows the face normal taken from the screen-space derivatives. abs
// lights both sides alike, and the 0.45 floor keeps faces turned away visible: a face square to
// the light gets full colour, one edge-on gets 45%.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vPos;
in vec3 vColor;
uniform int uShade;
uniform vec3 uLight;
uniform float uAlpha;
out vec4 fragColor;
void main() {
    vec3 c = vColor;
    if (uShade == 1) {
        vec3 n = normalize(cross(dFdx(vPos), dFdy(vPos)));
        c *= 0.45 + 0.55 * abs(dot(n, uLight));
    }
    fragColor = vec4(c, uAlpha);
}
)";

// The ground is drawn see-through over the planned surface, so that a cut (planned surface
// below the ground) still shows its colour.
constexpr float kGroundAlpha = 0.45f;

} // namespace

TSite3DRenderer::~TSite3DRenderer() = default;

bool TSite3DRenderer::Initialize(QString* error) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // The reason is written only when the caller gave somewhere to put it; the result is always
    // false.
    const auto fail = [error](const QString& why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    if (context == nullptr || !context->isValid())
        return fail(QStringLiteral("OpenGL の描画環境を作成できません。"));
    const QSurfaceFormat format = context->format();
    // OpenGL ES is refused whatever its version, since the shaders declare desktop GLSL 330 core.
    if (context->isOpenGLES() || format.majorVersion() < kMajor ||
        (format.majorVersion() == kMajor && format.minorVersion() < kMinor)) {
        return fail(QStringLiteral("OpenGL %1.%2 以上が必要です（この環境は %3.%4）。")
                        .arg(kMajor)
                        .arg(kMinor)
                        .arg(format.majorVersion())
                        .arg(format.minorVersion()));
    }
    // Resolves the QOpenGLExtraFunctions base for the current context; every gl* call below relies
    // on it.
    initializeOpenGLFunctions();
    FProgram = std::make_unique<QOpenGLShaderProgram>();
    if (!FProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
        !FProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) || !FProgram->link()) {
        const QString log = FProgram->log();
        // The program is dropped on failure, so FReady stays false and a later Initialize starts
        // afresh.
        FProgram.reset();
        return fail(QStringLiteral("OpenGL のシェーダを準備できません。\n") + log);
    }
    // Each of the five meshes gets its VAO and three buffers now, empty; Upload fills them.
    for (TMeshBuffers* m : {&FGround, &FPlan, &FWalls, &FBlocks, &FHauls}) {
        m->Vao.create();
        m->Positions.create();
        m->Colors.create();
        m->Indices.create();
    }
    FReady = true;
    return true;
}

void TSite3DRenderer::UploadArrays(TMeshBuffers& m, const std::vector<float>& positions,
                                   const std::vector<std::uint8_t>& colors,
                                   const std::vector<std::uint32_t>* indices) {
    // The binder keeps the VAO bound for the whole function, so the attribute layout and the index
    // buffer binding are recorded in it, and it unbinds on return.
    QOpenGLVertexArrayObject::Binder bind(&m.Vao);
    m.Positions.bind();
    // Three floats per vertex, tightly packed with stride 0, as attribute 0.
    m.Positions.allocate(positions.data(), int(positions.size() * sizeof(float)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    m.Colors.bind();
    m.Colors.allocate(colors.data(), int(colors.size()));
    glEnableVertexAttribArray(1);
    // Three bytes per vertex; GL_TRUE normalises 0..255 to 0..1, so 128 becomes about 0.5.
    glVertexAttribPointer(1, 3, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
    if (indices != nullptr) {
        m.Indices.bind();
        m.Indices.allocate(indices->data(), int(indices->size() * sizeof(std::uint32_t)));
        m.Count = int(indices->size());
    } else {
        // Without indices the count is the vertex count: 12 floats give 4 vertices, two segments
        // under GL_LINES.
        m.Count = int(positions.size() / 3);
    }
}

void TSite3DRenderer::Upload(const TSite3DScene& scene) {
    if (!FReady)
        return;
    UploadArrays(FGround, scene.Ground.Positions, scene.Ground.Colors, &scene.Ground.Indices);
    UploadArrays(FPlan, scene.Plan.Positions, scene.Plan.Colors, &scene.Plan.Indices);
    UploadArrays(FWalls, scene.Walls.Positions, scene.Walls.Colors, &scene.Walls.Indices);
    // Blocks and hauls are drawn unindexed as line lists, so their index arrays are never read.
    UploadArrays(FBlocks, scene.Blocks.Positions, scene.Blocks.Colors, nullptr);
    UploadArrays(FHauls, scene.Hauls.Positions, scene.Hauls.Colors, nullptr);
}

void TSite3DRenderer::Draw(TMeshBuffers& m, GLenum mode, bool indexed) {
    // An empty mesh is skipped without binding its VAO; this also covers meshes never uploaded or
    // already released.
    if (m.Count == 0)
        return;
    QOpenGLVertexArrayObject::Binder bind(&m.Vao);
    if (indexed)
        glDrawElements(mode, m.Count, GL_UNSIGNED_INT, nullptr);
    else
        glDrawArrays(mode, 0, m.Count);
}

void TSite3DRenderer::Render(const TSite3DCamera& camera, QSize pixels, const TSite3DLayers& layers) {
    // The clear happens even when not ready, so a failed renderer still leaves a plain background.
    glViewport(0, 0, pixels.width(), pixels.height());
    glClearColor(0.93f, 0.95f, 0.97f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!FReady)
        return;
    glEnable(GL_DEPTH_TEST);
    // Culling is off because the shader lights both sides alike and a surface may be seen from
    // below.
    glDisable(GL_CULL_FACE);
    FProgram->bind();
    FProgram->setUniformValue("uMvp", camera.Projection(pixels) * camera.View());
    // Light from the north-west, high: the usual direction of relief shading.
    FProgram->setUniformValue("uLight", QVector3D(-0.4f, 0.4f, 0.82f).normalized());

    // Opaque layers are drawn first with depth writes on; the lines after them are unshaded, in
    // their flat vertex colours.
    FProgram->setUniformValue("uAlpha", 1.0f);
    FProgram->setUniformValue("uShade", 1);
    if (layers.Plan)
        Draw(FPlan, GL_TRIANGLES, true);
    if (layers.Areas)
        Draw(FWalls, GL_TRIANGLES, true);
    FProgram->setUniformValue("uShade", 0);
    if (layers.Blocks)
        Draw(FBlocks, GL_LINES, false);
    if (layers.Hauls) {
        glLineWidth(1.0f);
        Draw(FHauls, GL_LINES, false);
    }
    if (layers.Ground) {
        FProgram->setUniformValue("uShade", 1);
        // The ground is translucent only when the plan is shown. With depth writes off, it is
        // tested against the opaque layers but writes no depth of its own.
        FProgram->setUniformValue("uAlpha", layers.Plan ? kGroundAlpha : 1.0f);
        if (layers.Plan) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        Draw(FGround, GL_TRIANGLES, true);
        // Restored whatever the branch, so the next frame starts with depth writes on and blending
        // off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    FProgram->release();
}

void TSite3DRenderer::Release() {
    for (TMeshBuffers* m : {&FGround, &FPlan, &FWalls, &FBlocks, &FHauls}) {
        m->Positions.destroy();
        m->Colors.destroy();
        m->Indices.destroy();
        m->Vao.destroy();
        // A count of 0 makes Draw skip the mesh until the next Upload.
        m->Count = 0;
    }
    FProgram.reset();
    // After this, Upload returns and Render only clears; Initialize must run again before anything
    // is drawn.
    FReady = false;
}

} // namespace kavelto::ui
