#pragma once

#include <QFrame>

#include "core/common/Progress.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kavelto::ui {

// Progress of a long operation that the user may stop (route search, haul assignment): a
// title, the item being worked on, a bar, the log of the stages so far and a Cancel button.
// The document reports through it; the operation polls Cancel between its steps. While it
// is shown the other windows take no input, so no second command starts in the middle of
// a calculation. Borderless, above the other windows, in the middle of the screen.
class TMessageProgressForm : public QFrame, public TProgressBase {
    Q_OBJECT

public:
    explicit TMessageProgressForm(QWidget* parent = nullptr);

    void ProcessEvents() override;

    QLabel* TitleLabel() const { return titleLabel_; }
    QLabel* MessageLabel() const { return messageLabel_; }
    QProgressBar* ProgressBar1() const { return progressBar1_; }
    QPlainTextEdit* Memo1() const { return memo1_; }
    QPushButton* BitBtn1() const { return bitBtn1_; }

protected:
    void ShowInit() override;
    void ShowTitle(const std::string& title) override;
    void ShowMessage(const std::string& message) override;
    void ShowBar() override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* titleLabel_;
    QLabel* messageLabel_;
    QProgressBar* progressBar1_;
    QPlainTextEdit* memo1_;
    QPushButton* bitBtn1_;
};

// Shows a progress window for as long as it lives: the window goes away however the
// operation ends, an error included.
class TProgressShown {
public:
    explicit TProgressShown(QWidget& window) : window_(window) { window_.show(); }
    ~TProgressShown() { window_.hide(); }
    TProgressShown(const TProgressShown&) = delete;
    TProgressShown& operator=(const TProgressShown&) = delete;

private:
    QWidget& window_;
};

} // namespace kavelto::ui
