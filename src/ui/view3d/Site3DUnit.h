#pragma once

#include <QOpenGLWidget>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/display/Site3D.h"
#include "ui/view3d/Site3DCamera.h"
#include "ui/view3d/Site3DRenderer.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class QTimer;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

class TMainForm;

// The drawing area of 3次元表示: the scene in OpenGL, turned with the left button, moved with
// the right (or the middle) button, brought closer with the wheel; the legend and the north
// arrow painted over it.
class TSite3DView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TSite3DView(QWidget* parent = nullptr);
    ~TSite3DView() override;

    // The scene in full, and its coarser copy drawn while the view moves.
    void SetScene(TSite3DScene scene, TSite3DScene moving, double exaggeration, bool keepCamera);
    void SetLayers(const TSite3DLayers& layers);
    void ResetCamera();
    const TSite3DCamera& Camera() const { return FCamera; }
    // Why OpenGL cannot draw here, empty while it can.
    const QString& Failure() const { return FFailure; }

signals:
    // OpenGL could not be started: the window says so instead of drawing.
    void Failed(const QString& reason);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Teardown();
    // The view moves: the coarse copy is drawn until a quarter of a second without a move
    // (wheel, keys) or the button's release.
    void Moving(bool held);

    std::unique_ptr<TSite3DRenderer> FRenderer;
    std::unique_ptr<TSite3DRenderer> FMovingRenderer;
    TSite3DScene FScene;
    TSite3DScene FMovingScene;
    bool FSceneDirty = false;
    bool FMoving = false;
    QTimer* FStill = nullptr;
    double FExaggeration = 1;
    TSite3DLayers FLayers;
    TSite3DCamera FCamera;
    QPoint FLastMouse;
    QString FFailure;
};

// 3次元表示: the ground and the planned surface of the project with the cut and fill in the
// 切盛図's colours, block boundaries, haul lines and impassable areas, at a chosen vertical
// exaggeration.
class TSite3DForm : public QWidget {
    Q_OBJECT
public:
    explicit TSite3DForm(QWidget* parent = nullptr);

    void SetInputData(TInputData* doc);
    // Builds the scene again from the document (after it changed), keeping the view.
    void Refresh();
    // The scene is built again the next time the window is shown.
    void Invalidate();
    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }

    TSite3DView* View() const { return FView; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Rebuild(bool keepCamera);
    TSite3DLayers Layers() const;

    TInputData* FInputData = nullptr;
    TSite3DView* FView = nullptr;
    QLabel* FMessage = nullptr;
    QSpinBox* FExaggeration = nullptr;
    QCheckBox* FGround = nullptr;
    QCheckBox* FPlan = nullptr;
    QCheckBox* FBlocks = nullptr;
    QCheckBox* FHauls = nullptr;
    QCheckBox* FAreas = nullptr;
    bool FDirty = true;
    std::function<void(const QString& topic, const QString& anchor)> FHelp;
};

// The command 3次元表示 in the データ操作 menu and on a tool bar of the main window.
void InstallSite3DWindow(TMainForm& form);

} // namespace kavelto::ui
