#pragma once

#include <QFrame>

#include "core/common/Progress.h"

class QLabel;
class QProgressBar;

namespace kavelto::ui {

// Progress of a long operation that cannot be stopped (the mesh editor building its trees):
// a title, a bar and the count of steps done out of the total. Borderless, above the other
// windows, in the middle of the screen; the operation shows and hides it.
class TProgressForm : public QFrame, public TProgressBase {
    Q_OBJECT

public:
    explicit TProgressForm(QWidget* parent = nullptr);

    QLabel* Label1() const { return label1_; }
    QProgressBar* ProgressBar1() const { return progressBar1_; }
    QLabel* Label2() const { return label2_; }

protected:
    void ShowInit() override;
    void ShowTitle(const std::string& title) override;
    void ShowBar() override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* label1_;
    QProgressBar* progressBar1_;
    QLabel* label2_;
};

// Puts a window in the middle of the screen it is on (the primary screen before it is shown).
void CenterOnScreen(QWidget& window);

} // namespace kavelto::ui
