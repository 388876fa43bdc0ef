#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace kavelto {

// Progress of a long operation (route search, haul assignment, rebuilding the mesh editor's
// lists). The operation runs on the user-interface thread: in each step it sets Position,
// calls ProcessEvents so the window can repaint and take a click on Cancel, then reads
// Cancel and stops when it is set.
class IProgress {
public:
    virtual ~IProgress() = default;

    // Back to the start: Min 0, Max 100, Position 0, title, message and log emptied, Cancel
    // cleared.
    virtual void Init() = 0;
    // Shows the stage's title and appends it to the log (the same title twice appears twice).
    virtual void Title(const std::string& title) = 0;
    // Shows the item being worked on.
    virtual void Message(const std::string& message) = 0;

    // Reading returns the value last set, even where the bar shows another (see TProgressBase).
    virtual void SetMin(int value) = 0;
    virtual void SetMax(int value) = 0;
    virtual void SetPosition(int value) = 0;
    virtual int Min() const = 0;
    virtual int Max() const = 0;
    virtual int Position() const = 0;

    // Lets the user interface handle what is pending (repaint, a press on Cancel).
    virtual void ProcessEvents() = 0;
    // True once the user asked to stop; stays true until the next Init.
    virtual bool Cancel() const = 0;
    virtual void SetCancel() = 0;
};

// The bookkeeping shared by every progress sink: stored values, the bar derived from them,
// title, message, log and the Cancel flag. Writing Min, Max or Position with the value already
// stored does nothing. The bar never shows an empty or inverted range: its maximum is at
// least its minimum + 1 and its position lies within [minimum, maximum], while Min, Max and
// Position read back exactly what was set (Max 0 with Min 0 reads 0; the bar's maximum is 1).
// A window derives from this and overrides the Show* hooks to update its controls.
class TProgressBase : public IProgress {
public:
    void Init() override;
    void Title(const std::string& title) override;
    void Message(const std::string& message) override;
    void SetMin(int value) override;
    void SetMax(int value) override;
    void SetPosition(int value) override;
    int Min() const override { return value_[0]; }
    int Max() const override { return value_[1]; }
    int Position() const override { return value_[2]; }
    void ProcessEvents() override {}
    bool Cancel() const override { return cancel_; }
    void SetCancel() override { cancel_ = true; }

    // What the bar shows.
    int BarMinimum() const;
    int BarMaximum() const;
    int BarPosition() const;
    // Steps done out of the total, "%d/%d" of Position − Min and Max − Min (stored values).
    std::string CounterText() const;

    const std::string& CurrentTitle() const { return title_; }
    const std::string& CurrentMessage() const { return message_; }
    const std::vector<std::string>& Log() const { return log_; }

protected:
    // Called after the state changed, to update what the user sees.
    virtual void ShowInit() {}
    virtual void ShowTitle(const std::string& /*title*/) {}
    virtual void ShowMessage(const std::string& /*message*/) {}
    virtual void ShowBar() {}

private:
    void SetValue(int index, int value);

    int value_[3] = {0, 100, 0};
    std::string title_;
    std::string message_;
    std::vector<std::string> log_;
    bool cancel_ = false;
};

// Shows nothing; for callers that do not want progress.
class TNullProgress final : public TProgressBase {};

// For the batch tool: titles and messages as lines on a stream (standard error by default).
class TConsoleProgress final : public TProgressBase {
public:
    TConsoleProgress();
    explicit TConsoleProgress(std::ostream& out);

protected:
    void ShowTitle(const std::string& title) override;
    void ShowMessage(const std::string& message) override;

private:
    std::ostream& out_;
};

// For tests: records every call in order ("Init", "Title 初期化", "Message CNo.1", "Min 0",
// "Max 10", "Position 3", "ProcessEvents", "SetCancel") and can play the user who presses
// Cancel: after CancelAfter(n), the n-th following ProcessEvents sets Cancel.
class TRecordingProgress final : public TProgressBase {
public:
    void Init() override;
    void Title(const std::string& title) override;
    void Message(const std::string& message) override;
    void SetMin(int value) override;
    void SetMax(int value) override;
    void SetPosition(int value) override;
    void ProcessEvents() override;
    void SetCancel() override;

    void CancelAfter(int processEventsCalls);

    const std::vector<std::string>& Calls() const { return calls_; }
    int ProcessEventsCount() const { return processEventsCount_; }
    void ClearCalls() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
    int processEventsCount_ = 0;
    int cancelCountdown_ = -1; // < 0: the user never presses Cancel
};

} // namespace kavelto
