/*
 * Keeps the stored state of a progress sink and tells derived sinks what changed through the Show
 * hooks. Every setter stores first and then calls its hook, so a hook always reads the new state.
 * The bar's range and position are derived on demand from the stored values. The console sink
 * writes titles and messages to a stream. The recording sink logs each call before passing it on,
 * and can set Cancel from inside ProcessEvents.
 */
#include "core/common/Progress.h"

#include <algorithm>
#include <cstdint>
#include <iostream>

#include "core/common/NumberFormat.h"

namespace kavelto {

// State is reset before ShowInit, so a window's controls repaint from the cleared values.
void TProgressBase::Init() {
    cancel_ = false;
    log_.clear();
    message_.clear();
    title_.clear();
    value_[0] = 0;
    value_[1] = 100;
    value_[2] = 0;
    ShowInit();
}

void TProgressBase::Title(const std::string& title) {
    title_ = title;
    log_.push_back(title);
    ShowTitle(title);
}

void TProgressBase::Message(const std::string& message) {
    message_ = message;
    ShowMessage(message);
}

// Index 0 is Min, 1 is Max and 2 is Position. Writing the value already stored skips ShowBar, so a
// loop that sets the same position again does not repaint.
void TProgressBase::SetValue(int index, int value) {
    if (value_[index] == value) {
        return;
    }
    value_[index] = value;
    ShowBar();
}

void TProgressBase::SetMin(int value) {
    SetValue(0, value);
}

void TProgressBase::SetMax(int value) {
    SetValue(1, value);
}

void TProgressBase::SetPosition(int value) {
    SetValue(2, value);
}

int TProgressBase::BarMinimum() const {
    // One below the largest int so that the maximum of minimum + 1 stays representable.
    return std::min(value_[0], INT32_MAX - 1);
}

// With Min 5 and Max 3, the bar's maximum is 6, and a Position of 10 shows as 6.
int TProgressBase::BarMaximum() const {
    return std::max(value_[1], BarMinimum() + 1);
}

int TProgressBase::BarPosition() const {
    return std::clamp(value_[2], BarMinimum(), BarMaximum());
}

std::string TProgressBase::CounterText() const {
    // Differences are taken in 64 bits, since INT32_MAX − INT32_MIN overflows an int. Min 0, Max
    // 10 and Position 3 give "3/10".
    const int64_t done = int64_t{value_[2]} - value_[0];
    const int64_t total = int64_t{value_[1]} - value_[0];
    return FormatNumber("%d", done) + FormatNumber("/%d", total);
}

TConsoleProgress::TConsoleProgress() : TConsoleProgress(std::cerr) {}

TConsoleProgress::TConsoleProgress(std::ostream& out) : out_(out) {}

void TConsoleProgress::ShowTitle(const std::string& title) {
    out_ << title << '\n';
}

void TConsoleProgress::ShowMessage(const std::string& message) {
    // An empty message writes no line.
    if (!message.empty()) {
        out_ << "  " << message << '\n';
    }
}

void TRecordingProgress::Init() {
    // Each override records its call before delegating, so Calls lists the call even when the base
    // ignores an unchanged value.
    calls_.push_back("Init");
    TProgressBase::Init();
}

void TRecordingProgress::Title(const std::string& title) {
    calls_.push_back("Title " + title);
    TProgressBase::Title(title);
}

void TRecordingProgress::Message(const std::string& message) {
    calls_.push_back("Message " + message);
    TProgressBase::Message(message);
}

void TRecordingProgress::SetMin(int value) {
    calls_.push_back(FormatNumber("Min %d", value));
    TProgressBase::SetMin(value);
}

void TRecordingProgress::SetMax(int value) {
    calls_.push_back(FormatNumber("Max %d", value));
    TProgressBase::SetMax(value);
}

void TRecordingProgress::SetPosition(int value) {
    calls_.push_back(FormatNumber("Position %d", value));
    TProgressBase::SetPosition(value);
}

void TRecordingProgress::ProcessEvents() {
    calls_.push_back("ProcessEvents");
    ++processEventsCount_;
    // After CancelAfter(2), the first call lowers the countdown to 1 and the second to 0 and
    // cancels. A negative countdown never reaches 0.
    if (cancelCountdown_ > 0 && --cancelCountdown_ == 0) {
        SetCancel();
    }
}

void TRecordingProgress::SetCancel() {
    calls_.push_back("SetCancel");
    TProgressBase::SetCancel();
}

void TRecordingProgress::CancelAfter(int processEventsCalls) {
    cancelCountdown_ = processEventsCalls;
    // Zero cancels at once, and the cancel is recorded as "SetCancel".
    if (processEventsCalls == 0) {
        SetCancel();
    }
}

} // namespace kavelto
