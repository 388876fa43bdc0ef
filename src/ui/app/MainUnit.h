#pragma once

#include <QMainWindow>

class QMdiArea;

namespace kavelto::ui {

// The main window: an MDI frame that will hold the plan view. For now it shows the empty
// frame with the caption of a project without a file name.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return mdiArea_; }

private:
    QMdiArea* mdiArea_;
};

} // namespace kavelto::ui
