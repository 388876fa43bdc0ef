#include "ui/app/VirerProgressUnit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace kavelto::ui {

void CenterOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

TProgressForm::TProgressForm(QWidget* parent)
    : QFrame(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      label1_(new QLabel(this)), progressBar1_(new QProgressBar(this)), label2_(new QLabel(this)) {
    setObjectName(QStringLiteral("ProgressForm"));
    label1_->setObjectName(QStringLiteral("Label1"));
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    label2_->setObjectName(QStringLiteral("Label2"));

    QFont bold = label1_->font();
    bold.setBold(true);
    label1_->setFont(bold);
    QPalette highlighted = label1_->palette();
    highlighted.setColor(QPalette::WindowText, highlighted.color(QPalette::Highlight));
    label1_->setPalette(highlighted);
    label2_->setAlignment(Qt::AlignCenter);
    // The counter below says how far it is; a percentage on the bar would only repeat it.
    progressBar1_->setTextVisible(false);

    // Without a title bar, a raised edge keeps the window apart from what lies below.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1_);
    layout->addWidget(progressBar1_);
    layout->addWidget(label2_);
    setFixedWidth(360);
    ShowInit();
}

void TProgressForm::ShowInit() {
    label1_->clear();
    ShowBar();
}

void TProgressForm::ShowTitle(const std::string& title) {
    label1_->setText(QString::fromStdString(title));
}

void TProgressForm::ShowBar() {
    progressBar1_->setRange(BarMinimum(), BarMaximum());
    progressBar1_->setValue(BarPosition());
    label2_->setText(QString::fromStdString(CounterText()));
    // The operation holds the event loop: paint now or the user sees nothing move.
    label2_->repaint();
    progressBar1_->repaint();
}

void TProgressForm::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    CenterOnScreen(*this);
}

} // namespace kavelto::ui
