/*
 * Provides the 3D view window. A QOpenGLWidget owns two renderers: one for the full scene, one for
 * a coarser copy drawn while the camera moves. A form around it, with an exaggeration spin box,
 * layer check boxes and buttons, rebuilds both scenes from the project. InstallSite3DWindow
 * creates the form on the first use of its menu and toolbar action and keeps it in a shared
 * QPointer. The main window's document, mesh and phase notifications reach the form only once it
 * exists. Scenes handed to the view are uploaded on its next paint.
 */
#include "ui/view3d/Site3DUnit.h"

#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/document/DataUnit.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/MainUnit.h"
#include "ui/view3d/Site3DExport.h"

namespace kavelto::ui {

namespace {

constexpr const char* kCaption = "3次元表示";
constexpr const char* kNoMeshData = "メッシュデータがありません。";

} // namespace

// --- the drawing area --------------------------------------------------------------------

TSite3DView::TSite3DView(QWidget* parent) : QOpenGLWidget(parent) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(TSite3DRenderer::kMajor, TSite3DRenderer::kMinor);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    // No multisampling on screen: on software OpenGL it costs more than half of every frame,
    // and the view must keep up with the mouse. The exported picture is multisampled.
    format.setSamples(0);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 240);
    setAccessibleName(QStringLiteral("3次元表示の図"));
    // Single-shot: 250 ms after the last wheel or key step, the view leaves coarse mode and
    // repaints in full.
    FStill = new QTimer(this);
    FStill->setSingleShot(true);
    FStill->setInterval(250);
    connect(FStill, &QTimer::timeout, this, [this] {
        FMoving = false;
        update();
    });
}

// held is true while a mouse button is down, so the timer stops and coarse mode lasts until
// release. false restarts the 250 ms countdown, so a run of wheel steps stays coarse until it
// pauses.
void TSite3DView::Moving(bool held) {
    FMoving = true;
    if (held)
        FStill->stop();
    else
        FStill->start();
}

TSite3DView::~TSite3DView() {
    Teardown();
}

void TSite3DView::Teardown() {
    // With no context there is nothing current to free into, so only the objects are dropped. A
    // second call finds FRenderer null and just resets.
    if (FRenderer && context() != nullptr) {
        makeCurrent();
        FRenderer->Release();
        if (FMovingRenderer)
            FMovingRenderer->Release();
        doneCurrent();
    }
    FRenderer.reset();
    FMovingRenderer.reset();
}

// Only stores the scenes; the upload waits for paintGL, where the context is current.
void TSite3DView::SetScene(TSite3DScene scene, TSite3DScene moving, double exaggeration, bool keepCamera) {
    FScene = std::move(scene);
    FMovingScene = std::move(moving);
    FExaggeration = exaggeration;
    FSceneDirty = true;
    // keepCamera false frames the new scene's radius afresh.
    if (!keepCamera)
        FCamera = TSite3DCamera::Default(FScene.Radius());
    update();
}

void TSite3DView::SetLayers(const TSite3DLayers& layers) {
    FLayers = layers;
    update();
}

void TSite3DView::ResetCamera() {
    FCamera = TSite3DCamera::Default(FScene.Radius());
    update();
}

// Both renderers share this widget's context; if either fails, both are dropped and paintGL paints
// white.
void TSite3DView::initializeGL() {
    FRenderer = std::make_unique<TSite3DRenderer>();
    QString why;
    FMovingRenderer = std::make_unique<TSite3DRenderer>();
    // why keeps the first failure's reason; the second renderer is not initialised when the first
    // fails.
    if (!FRenderer->Initialize(&why) || !FMovingRenderer->Initialize(&why)) {
        FRenderer.reset();
        FMovingRenderer.reset();
        FFailure = why;
        emit Failed(why);
        return;
    }
    // The context goes before the widget when the window is torn down.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { Teardown(); });
    // A new context has empty buffers, so both scenes are uploaded again on the next paint.
    FSceneDirty = true;
}

void TSite3DView::paintGL() {
    // Rendering takes device pixels, while the overlay below uses the logical size, since QPainter
    // on the widget scales by the device ratio itself.
    const QSize pixels = size() * devicePixelRatioF();
    if (!FRenderer) {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        return;
    }
    // Both scenes are uploaded together, so the moving copy never lags the full one.
    if (FSceneDirty) {
        FRenderer->Upload(FScene);
        FMovingRenderer->Upload(FMovingScene);
        FSceneDirty = false;
    }
    (FMoving ? FMovingRenderer : FRenderer)->Render(FCamera, pixels, FLayers);
    QPainter painter(this);
    DrawSite3DOverlay(painter, FScene, FCamera, size(), FExaggeration);
}

void TSite3DView::mousePressEvent(QMouseEvent* event) {
    // A press starts coarse drawing, held until release.
    FLastMouse = event->position().toPoint();
    setFocus();
    Moving(true);
}

void TSite3DView::mouseReleaseEvent(QMouseEvent*) {
    // Release goes straight back to full drawing, without the still timer.
    FMoving = false;
    update();
}

void TSite3DView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Deltas are taken from the previous move event: 10 px right with the left button turns the
    // azimuth by 4 degrees.
    const QPointF d = p - FLastMouse;
    FLastMouse = p;
    if (event->buttons() & Qt::LeftButton)
        FCamera.Orbit(d);
    else if (event->buttons() & (Qt::RightButton | Qt::MiddleButton))
        FCamera.Pan(d, size());
    else
        return;
    update();
}

void TSite3DView::wheelEvent(QWheelEvent* event) {
    // One notch is 120; an event under 120 gives 0 steps and is ignored.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        // Each step scales the distance by 0.85: 2 steps give 0.7225, and -1 gives about 1.176.
        FCamera.Zoom(std::pow(0.85f, float(steps)));
        Moving(false);
        update();
    }
}

void TSite3DView::keyPressEvent(QKeyEvent* event) {
    // The keyboard turns and zooms as the mouse does: arrows turn, +/- zoom, Home resets.
    switch (event->key()) {
    case Qt::Key_Left:
        // An arrow step equals a drag of 15 px sideways (6 degrees) or 10 px vertically (4
        // degrees).
        FCamera.Orbit({-15, 0});
        break;
    case Qt::Key_Right:
        FCamera.Orbit({15, 0});
        break;
    case Qt::Key_Up:
        FCamera.Orbit({0, 10});
        break;
    case Qt::Key_Down:
        FCamera.Orbit({0, -10});
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        FCamera.Zoom(0.85f);
        break;
    case Qt::Key_Minus:
        FCamera.Zoom(1 / 0.85f);
        break;
    case Qt::Key_Home:
        ResetCamera();
        break;
    default:
        // Unhandled keys go to the base class and skip the repaint.
        QOpenGLWidget::keyPressEvent(event);
        return;
    }
    // Keys use the still timer, so a held arrow stays coarse until 250 ms after its last repeat.
    Moving(false);
    update();
}

// --- the window --------------------------------------------------------------------------

TSite3DForm::TSite3DForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QString::fromUtf8(kCaption));
    setObjectName(QStringLiteral("Site3DForm"));
    setAccessibleName(QString::fromUtf8(kCaption));
    resize(960, 720);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    layout->addLayout(bar);

    auto* exaggerationLabel = new QLabel(QStringLiteral("高さ倍率(&H)"), this);
    FExaggeration = new QSpinBox(this);
    // The range is 1 to 10; every change rebuilds both scenes with the camera kept.
    FExaggeration->setRange(1, 10);
    FExaggeration->setSuffix(QStringLiteral(" 倍"));
    FExaggeration->setAccessibleName(QStringLiteral("高さ倍率"));
    exaggerationLabel->setBuddy(FExaggeration);
    bar->addWidget(exaggerationLabel);
    bar->addWidget(FExaggeration);

    // Each layer box starts checked, matching the all-true defaults of TSite3DLayers.
    const auto box = [this, bar](const char* caption) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), this);
        b->setChecked(true);
        bar->addWidget(b);
        return b;
    };
    FGround = box("地盤面(&G)");
    FPlan = box("計画面(&P)");
    FBlocks = box("ブロック境界(&B)");
    FHauls = box("運土線(&L)");
    FAreas = box("通行不可能エリア(&A)");
    bar->addStretch(1);
    auto* reset = new QPushButton(QStringLiteral("視点リセット(&R)"), this);
    bar->addWidget(reset);
    auto* help = new QPushButton(QStringLiteral("ヘルプ"), this);
    bar->addWidget(help);

    FMessage = new QLabel(this);
    FMessage->setWordWrap(true);
    FMessage->setVisible(false);
    layout->addWidget(FMessage);
    FView = new TSite3DView(this);
    layout->addWidget(FView, 1);
    auto* hint = new QLabel(QStringLiteral("左ドラッグ：回転　右ドラッグ：移動　ホイール：拡大・縮小　"
                                           "矢印キー：回転　+/-：拡大・縮小　Home：視点リセット"),
                            this);
    layout->addWidget(hint);

    connect(FExaggeration, &QSpinBox::valueChanged, this, [this] { Rebuild(true); });
    for (QCheckBox* b : {FGround, FPlan, FBlocks, FHauls, FAreas})
        connect(b, &QCheckBox::toggled, this, [this] { FView->SetLayers(Layers()); });
    connect(reset, &QPushButton::clicked, FView, &TSite3DView::ResetCamera);
    connect(help, &QPushButton::clicked, this, [this] {
        // Does nothing until SetHelp has given a handler.
        if (FHelp)
            FHelp(QStringLiteral("DataMenu"), QStringLiteral("view3d"));
    });
    connect(FView, &TSite3DView::Failed, this, [this](const QString& reason) {
        // The failure text replaces any message shown, and Rebuild leaves it in place afterwards.
        FMessage->setText(QStringLiteral("3次元表示を利用できません。") + reason);
        FMessage->setVisible(true);
    });
}

TSite3DLayers TSite3DForm::Layers() const {
    TSite3DLayers l;
    l.Ground = FGround->isChecked();
    l.Plan = FPlan->isChecked();
    l.Blocks = FBlocks->isChecked();
    l.Hauls = FHauls->isChecked();
    l.Areas = FAreas->isChecked();
    return l;
}

void TSite3DForm::SetInputData(TInputData* doc) {
    FInputData = doc;
    // Marked pending, so a hidden window builds on its next show; a visible one rebuilds at once
    // with a fresh camera.
    FDirty = true;
    if (isVisible())
        Rebuild(false);
}

void TSite3DForm::Invalidate() {
    // Like SetInputData, but the camera is kept.
    FDirty = true;
    if (isVisible())
        Rebuild(true);
}

void TSite3DForm::Refresh() {
    Rebuild(true);
}

void TSite3DForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (FDirty)
        Rebuild(false);
}

void TSite3DForm::Rebuild(bool keepCamera) {
    // Cleared first, so the pending flag is consumed even when there is no project.
    FDirty = false;
    if (FInputData == nullptr)
        return;
    TBusyCursor busy;
    const double exaggeration = FExaggeration->value();
    TSite3DScene scene = BuildViewScene(*FInputData, exaggeration);
    const std::int64_t points = FInputData->GetInputMeshCount();
    // When the coarse cap gives the same step as the full one, as for a small mesh, the full scene
    // is reused as the moving copy instead of built again.
    TSite3DScene moving = Site3DStepFor(points, kSite3DMovingCells) == Site3DStepFor(points, kSite3DMaxCells)
                              ? scene
                              : BuildViewScene(*FInputData, exaggeration, kSite3DMovingCells);
    const bool empty = scene.Empty();
    // A GL failure message outranks the empty-project message.
    if (FView->Failure().isEmpty()) {
        FMessage->setText(empty ? QString::fromUtf8(kNoMeshData) : QString());
        FMessage->setVisible(empty);
    }
    // Layers are set before the scene; both request a repaint, which Qt merges into one.
    FView->SetLayers(Layers());
    FView->SetScene(std::move(scene), std::move(moving), exaggeration, keepCamera);
}

void InstallSite3DWindow(TMainForm& form) {
    TMainForm* main = &form;
    // The window, and with it the OpenGL surface, is made when it is first asked for: a
    // main window that holds an OpenGL widget needs OpenGL to show itself at all.
    auto window = std::make_shared<QPointer<TSite3DForm>>();
    QObject::connect(main, &TMainForm::DocumentReplaced, main, [window, main] {
        if (*window)
            (*window)->SetInputData(&main->InputData());
    });
    const auto invalidate = [window] {
        if (*window)
            (*window)->Invalidate();
    };
    QObject::connect(main, &TMainForm::MeshReplaced, main, invalidate);
    // Volumes, blocks and hauls come and go with the phases: the draped lines follow them.
    main->AddPhaseListener([invalidate](int, bool) { invalidate(); });

    auto* action = new QAction(QString::fromUtf8(kCaption), main);
    action->setObjectName(QStringLiteral("Site3DItem"));
    action->setToolTip(QStringLiteral("地盤面と計画面を3次元で表示します"));
    QObject::connect(action, &QAction::triggered, main, [main, window] {
        main->Guard([main, window] {
            // The first trigger creates the form as a child of the main window; later triggers
            // reuse it.
            if (!*window) {
                *window = new TSite3DForm(main);
                (*window)->SetInputData(&main->InputData());
                (*window)->SetHelp(
                    [main](const QString& topic, const QString& anchor) { main->OpenHelp(topic, anchor); });
            }
            (*window)->show();
            (*window)->raise();
            (*window)->activateWindow();
        });
    });
    // Without a menu named DataMenu, the command is offered only on the toolbar.
    if (QMenu* data = main->menuBar()->findChild<QMenu*>(QStringLiteral("DataMenu"))) {
        data->addSeparator();
        data->addAction(action);
    }
    // A toolbar named ViewToolBar holds the same action.
    auto* bar = main->addToolBar(QStringLiteral("表示"));
    bar->setObjectName(QStringLiteral("ViewToolBar"));
    bar->addAction(action);
}

} // namespace kavelto::ui
