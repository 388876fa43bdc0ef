/*
 * TCalcProgressScope stands in as the document's progress sink and prompter for one calculation:
 * the constructor remembers the current pair and installs itself, and the destructor hides the
 * window and puts the pair back. The position and the message are buffered and reach the window
 * only in Flush, which Title and the throttled ProcessEvents call. Ask and Notify hide the window
 * first, then pass the question on to the remembered prompter.
 */
#include "ui/haul/HaulProgress.h"

#include <QApplication>
#include <QCursor>

#include "core/document/DataUnit.h"
#include "ui/app/MessageProgressUnit.h"

namespace kavelto::ui {

TCalcProgressScope::TCalcProgressScope(TInputData& doc, TMessageProgressForm& window)
    : doc_(doc), window_(window), prompter_(doc.Prompter()), progress_(doc.Progress()) {
    doc_.SetProgress(this);
    doc_.SetPrompter(this);
}

TCalcProgressScope::~TCalcProgressScope() {
    Hide();
    doc_.SetProgress(&progress_);
    doc_.SetPrompter(&prompter_);
}

void TCalcProgressScope::Show() {
    if (!window_.isVisible()) {
        window_.show();
    }
    // busy_ makes sure the override cursor is set once and restored once, since Qt stacks override
    // cursors.
    if (!busy_) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        busy_ = true;
    }
}

void TCalcProgressScope::Hide() {
    window_.hide();
    if (busy_) {
        QApplication::restoreOverrideCursor();
        busy_ = false;
    }
}

namespace {

constexpr std::chrono::milliseconds kEventInterval{40};

} // namespace

void TCalcProgressScope::Init() {
    window_.Init();
    // value_ holds min, max and position in slots 0, 1 and 2, read back from the window after its
    // Init.
    value_[0] = window_.Min();
    value_[1] = window_.Max();
    value_[2] = window_.Position();
    positionPending_ = false;
    message_.reset();
    // A zeroed timestamp lets the first ProcessEvents flush at once.
    lastEvents_ = {};
    Show();
}

void TCalcProgressScope::Flush() {
    if (message_) {
        window_.Message(*message_);
        message_.reset();
    }
    if (positionPending_) {
        window_.SetPosition(value_[2]);
        positionPending_ = false;
    }
}

void TCalcProgressScope::Title(const std::string& title) {
    Flush();
    window_.Title(title);
}
void TCalcProgressScope::Message(const std::string& message) {
    // Only the latest message is kept; an earlier unflushed one is dropped.
    message_ = message;
}
void TCalcProgressScope::SetMin(int value) {
    value_[0] = value;
    // Min and max go to the window at once; only the position waits for Flush.
    window_.SetMin(value);
}
void TCalcProgressScope::SetMax(int value) {
    value_[1] = value;
    window_.SetMax(value);
}
void TCalcProgressScope::SetPosition(int value) {
    value_[2] = value;
    positionPending_ = true;
}
int TCalcProgressScope::Min() const {
    return value_[0];
}
int TCalcProgressScope::Max() const {
    return value_[1];
}
int TCalcProgressScope::Position() const {
    return value_[2];
}
void TCalcProgressScope::ProcessEvents() {
    const auto now = std::chrono::steady_clock::now();
    // At most one pass every 40 ms; calls in between return at once. Calls at 0, 10 and 45 ms
    // flush at 0 and 45 (the timing counts from the end of a pass).
    if (now - lastEvents_ < kEventInterval) {
        return;
    }
    Flush();
    window_.ProcessEvents();
    lastEvents_ = std::chrono::steady_clock::now();
}
bool TCalcProgressScope::Cancel() const {
    return window_.Cancel();
}
void TCalcProgressScope::SetCancel() {
    window_.SetCancel();
}

TMsgButton TCalcProgressScope::Ask(const std::string& text, const std::string& caption, TMsgIcon icon,
                                   TMsgButtons buttons) {
    // The window and wait cursor go before the question is asked, and stay hidden until the next
    // Init.
    Hide();
    return prompter_.Ask(text, caption, icon, buttons);
}

void TCalcProgressScope::Notify(const std::string& text, const std::string& caption, TMsgIcon icon) {
    Hide();
    prompter_.Notify(text, caption, icon);
}

} // namespace kavelto::ui
