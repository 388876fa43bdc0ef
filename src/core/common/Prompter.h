#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

namespace kavelto {

// Questions and notices from the core to the user. The core never opens a window: it asks
// through an IPrompter that the program gives it (message boxes in the UI, fixed answers in
// the CLI, scripted answers in tests).

enum class TMsgIcon { None, Information, Warning, Error, Question };

enum class TMsgButton { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

// A set of buttons, written TMsgButton::Yes | TMsgButton::No or {TMsgButton::Ok}.
class TMsgButtons {
public:
    constexpr TMsgButtons() = default;
    constexpr TMsgButtons(TMsgButton button) : bits_(Bit(button)) {}
    constexpr TMsgButtons(std::initializer_list<TMsgButton> buttons) {
        for (TMsgButton b : buttons) {
            bits_ |= Bit(b);
        }
    }

    constexpr bool Has(TMsgButton button) const { return (bits_ & Bit(button)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TMsgButtons operator|(TMsgButtons other) const { return FromBits(bits_ | other.bits_); }
    constexpr bool operator==(const TMsgButtons&) const = default;

    // The buttons in the order of TMsgButton.
    std::vector<TMsgButton> List() const;

private:
    static constexpr uint32_t Bit(TMsgButton b) { return uint32_t{1} << static_cast<unsigned>(b); }
    static constexpr TMsgButtons FromBits(uint32_t bits) {
        TMsgButtons r;
        r.bits_ = bits;
        return r;
    }
    uint32_t bits_ = 0;
};

constexpr TMsgButtons operator|(TMsgButton a, TMsgButton b) {
    return TMsgButtons(a) | TMsgButtons(b);
}

class IPrompter {
public:
    virtual ~IPrompter() = default;
    // A modal question; returns the button the user chose, one of buttons.
    virtual TMsgButton Ask(const std::string& text, const std::string& caption, TMsgIcon icon,
                           TMsgButtons buttons) = 0;
    // A modal notice with an OK button.
    virtual void Notify(const std::string& text, const std::string& caption, TMsgIcon icon) = 0;
};

// For tests: answers from a queue filled beforehand, and a record of everything asked and
// told. Asking with no answer left, or being answered with a button the question does not
// offer, is a fault of the test script and throws std::logic_error.
class TScriptedPrompter : public IPrompter {
public:
    struct TPrompt {
        bool question = false; // true: Ask, false: Notify
        std::string text;
        std::string caption;
        TMsgIcon icon = TMsgIcon::None;
        TMsgButtons buttons;
        TMsgButton answer = TMsgButton::Ok; // the answer given (Ok for a notice)
    };

    TScriptedPrompter() = default;
    TScriptedPrompter(std::initializer_list<TMsgButton> answers) : answers_(answers) {}

    void AddAnswer(TMsgButton answer) { answers_.push_back(answer); }
    std::size_t AnswersLeft() const { return answers_.size(); }

    const std::vector<TPrompt>& Prompts() const { return prompts_; }
    std::size_t QuestionCount() const;
    std::size_t NoticeCount() const;
    void ClearPrompts() { prompts_.clear(); }

    TMsgButton Ask(const std::string& text, const std::string& caption, TMsgIcon icon,
                   TMsgButtons buttons) override;
    void Notify(const std::string& text, const std::string& caption, TMsgIcon icon) override;

private:
    std::deque<TMsgButton> answers_;
    std::vector<TPrompt> prompts_;
};

// For the batch tool: every question gets the same answer, chosen on the command line. When
// a question does not offer that answer, the cautious choice among its buttons is taken:
// Cancel, No, Abort, Ignore, Ok, Retry, Yes, in that order of preference. Questions, answers
// and notices are written to a stream (standard error by default).
class TFixedPrompter : public IPrompter {
public:
    explicit TFixedPrompter(TMsgButton answer);
    TFixedPrompter(TMsgButton answer, std::ostream& log);

    TMsgButton Ask(const std::string& text, const std::string& caption, TMsgIcon icon,
                   TMsgButtons buttons) override;
    void Notify(const std::string& text, const std::string& caption, TMsgIcon icon) override;

private:
    TMsgButton answer_;
    std::ostream& log_;
};

// English name of a button for logs and the command line: "ok", "cancel", "yes", ...
const char* ButtonName(TMsgButton button);

} // namespace kavelto
