#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/common/Progress.h"
#include "core/common/Prompter.h"

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

class TMessageProgressForm;

// One haul calculation (routes or assignment) as the user watches it. While the scope lives,
// the document reports to it: the first stage the calculation starts shows the message
// progress window and the busy cursor; a question or notice of the document first puts both
// away, so that a message is never hidden under the window that stays on top; the end of the
// scope puts them away however the calculation ended, an error included, and gives the
// document its own progress window and prompter back.
//
// The assignment reports every tentative move, thousands a second; drawing the bar and letting
// events in for each would make it many times slower than the calculation itself. The window
// therefore sees the position and the message, and the user interface gets its turn, at most
// every few hundredths of a second; Cancel is read as often as the calculation asks.
class TCalcProgressScope final : public IProgress, public IPrompter {
public:
    // Reports to `window`, asks through the document's prompter of the moment.
    TCalcProgressScope(TInputData& doc, TMessageProgressForm& window);
    ~TCalcProgressScope() override;
    TCalcProgressScope(const TCalcProgressScope&) = delete;
    TCalcProgressScope& operator=(const TCalcProgressScope&) = delete;

    void Init() override;
    void Title(const std::string& title) override;
    void Message(const std::string& message) override;
    void SetMin(int value) override;
    void SetMax(int value) override;
    void SetPosition(int value) override;
    int Min() const override;
    int Max() const override;
    int Position() const override;
    void ProcessEvents() override;
    bool Cancel() const override;
    void SetCancel() override;

    TMsgButton Ask(const std::string& text, const std::string& caption, TMsgIcon icon,
                   TMsgButtons buttons) override;
    void Notify(const std::string& text, const std::string& caption, TMsgIcon icon) override;

private:
    void Show();
    void Hide();
    // What was held back goes to the window.
    void Flush();

    TInputData& doc_;
    TMessageProgressForm& window_;
    IPrompter& prompter_;
    IProgress& progress_;
    bool busy_ = false;
    int value_[3] = {0, 100, 0};
    bool positionPending_ = false;
    std::optional<std::string> message_;
    std::chrono::steady_clock::time_point lastEvents_{};
};

} // namespace kavelto::ui
