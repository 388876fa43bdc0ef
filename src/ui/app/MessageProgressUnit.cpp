/*
 * Builds the cancellable progress window and fills it from the hooks of TProgressBase. ShowTitle
 * sets the bold, underlined heading and also appends it to the read-only log, so the log keeps
 * every stage reported so far. ShowMessage sets the centred line, and ShowBar copies the base's
 * minimum, maximum and position onto the bar. ShowInit empties all three texts and resets the bar;
 * the constructor calls it last, so the window opens blank. Each time the window is shown it is
 * centred again.
 */
#include "ui/app/MessageProgressUnit.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/VirerProgressUnit.h"

namespace kavelto::ui {

// Qt::Window makes the frame a top-level window even when it has a parent. bitBtn1_ starts null
// and is taken from the button box, which creates and owns the Cancel button.
TMessageProgressForm::TMessageProgressForm(QWidget* parent)
    : QFrame(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      titleLabel_(new QLabel(this)), messageLabel_(new QLabel(this)), progressBar1_(new QProgressBar(this)),
      memo1_(new QPlainTextEdit(this)), bitBtn1_(nullptr) {
    setObjectName(QStringLiteral("MessageProgressForm"));
    titleLabel_->setObjectName(QStringLiteral("TitleLabel"));
    messageLabel_->setObjectName(QStringLiteral("MessageLabel"));
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    memo1_->setObjectName(QStringLiteral("Memo1"));

    QFont titleFont = titleLabel_->font();
    titleFont.setBold(true);
    titleFont.setUnderline(true);
    titleLabel_->setFont(titleFont);
    messageLabel_->setAlignment(Qt::AlignCenter);
    memo1_->setReadOnly(true);
    memo1_->setFocusPolicy(Qt::NoFocus);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->setCenterButtons(true);
    bitBtn1_ = buttons->button(QDialogButtonBox::Cancel);
    bitBtn1_->setObjectName(QStringLiteral("BitBtn1"));
    // Pressing Cancel only raises the flag; the operation stops at its next step and hides
    // the window itself.
    connect(bitBtn1_, &QPushButton::clicked, this, [this] { SetCancel(); });

    // Without a title bar, a raised edge keeps the window apart from what lies below.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel_);
    layout->addWidget(messageLabel_);
    layout->addWidget(progressBar1_);
    layout->addWidget(memo1_);
    layout->addWidget(buttons);
    // The starting size; the layout may still grow the window to fit its contents.
    resize(400, 300);
    ShowInit();
}

// Runs pending events, so a Cancel click reaches SetCancel while the operation is still running
// its steps.
void TMessageProgressForm::ProcessEvents() {
    QCoreApplication::processEvents();
}

void TMessageProgressForm::ShowInit() {
    memo1_->clear();
    messageLabel_->clear();
    titleLabel_->clear();
    ShowBar();
}

void TMessageProgressForm::ShowTitle(const std::string& title) {
    const QString text = QString::fromStdString(title);
    titleLabel_->setText(text);
    memo1_->appendPlainText(text);
}

void TMessageProgressForm::ShowMessage(const std::string& message) {
    messageLabel_->setText(QString::fromStdString(message));
    // repaint() draws at once instead of waiting for the event loop.
    messageLabel_->repaint();
}

void TMessageProgressForm::ShowBar() {
    progressBar1_->setRange(BarMinimum(), BarMaximum());
    progressBar1_->setValue(BarPosition());
    progressBar1_->repaint();
}

// Centring comes after the base handler, so CenterOnScreen works with the window's current frame
// and screen.
void TMessageProgressForm::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    CenterOnScreen(*this);
}

} // namespace kavelto::ui
