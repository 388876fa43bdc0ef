/*
 * Gives prompt buttons their set, their names and two non-interactive prompters. Button sets are
 * bit masks, and List reads them back in enum order. The scripted prompter takes answers from a
 * queue in order and records every question and notice. An answer is taken from the queue only
 * when the question offers it. The fixed prompter gives one answer to every question, falls back
 * to a preference order when that answer is not offered, and logs each exchange to a stream.
 */
#include "core/common/Prompter.h"

#include <iostream>
#include <stdexcept>

namespace kavelto {

namespace {

// Listed in enum order, so List returns buttons in that order.
constexpr TMsgButton kAllButtons[] = {TMsgButton::Ok,    TMsgButton::Cancel, TMsgButton::Yes,
                                      TMsgButton::No,    TMsgButton::Abort,  TMsgButton::Retry,
                                      TMsgButton::Ignore};

// The fallback preference for TFixedPrompter, starting with the buttons that back out.
constexpr TMsgButton kCautiousOrder[] = {TMsgButton::Cancel, TMsgButton::No, TMsgButton::Abort,
                                         TMsgButton::Ignore, TMsgButton::Ok, TMsgButton::Retry,
                                         TMsgButton::Yes};

} // namespace

std::vector<TMsgButton> TMsgButtons::List() const {
    std::vector<TMsgButton> list;
    for (TMsgButton b : kAllButtons) {
        if (Has(b)) {
            list.push_back(b);
        }
    }
    return list;
}

const char* ButtonName(TMsgButton button) {
    switch (button) {
    case TMsgButton::Ok:
        return "ok";
    case TMsgButton::Cancel:
        return "cancel";
    case TMsgButton::Yes:
        return "yes";
    case TMsgButton::No:
        return "no";
    case TMsgButton::Abort:
        return "abort";
    case TMsgButton::Retry:
        return "retry";
    case TMsgButton::Ignore:
        return "ignore";
    }
    // Reached only for a value outside the enum's named buttons.
    return "?";
}

std::size_t TScriptedPrompter::QuestionCount() const {
    std::size_t n = 0;
    for (const TPrompt& p : prompts_) {
        n += p.question ? 1 : 0;
    }
    return n;
}

std::size_t TScriptedPrompter::NoticeCount() const {
    return prompts_.size() - QuestionCount();
}

TMsgButton TScriptedPrompter::Ask(const std::string& text, const std::string& caption, TMsgIcon icon,
                                  TMsgButtons buttons) {
    // The queue is checked before it changes: a question that throws leaves the answers as they
    // were.
    if (answers_.empty()) {
        throw std::logic_error("TScriptedPrompter: unexpected question \"" + text + "\"");
    }
    const TMsgButton answer = answers_.front();
    if (!buttons.Has(answer)) {
        throw std::logic_error("TScriptedPrompter: answer \"" + std::string(ButtonName(answer)) +
                               "\" is not offered by the question \"" + text + "\"");
    }
    answers_.pop_front();
    // Only questions that got an answer are recorded.
    prompts_.push_back({true, text, caption, icon, buttons, answer});
    return answer;
}

void TScriptedPrompter::Notify(const std::string& text, const std::string& caption, TMsgIcon icon) {
    // A notice is recorded with Ok as both its buttons and its answer.
    prompts_.push_back({false, text, caption, icon, TMsgButton::Ok, TMsgButton::Ok});
}

TFixedPrompter::TFixedPrompter(TMsgButton answer) : TFixedPrompter(answer, std::cerr) {}

TFixedPrompter::TFixedPrompter(TMsgButton answer, std::ostream& log) : answer_(answer), log_(log) {}

TMsgButton TFixedPrompter::Ask(const std::string& text, const std::string& caption, TMsgIcon,
                               TMsgButtons buttons) {
    TMsgButton chosen = answer_;
    // If answer_ is Yes and the buttons are No and Cancel, the loop picks Cancel. With an empty
    // button set, the result stays Ok.
    if (!buttons.Has(chosen)) {
        chosen = TMsgButton::Ok;
        for (TMsgButton b : kCautiousOrder) {
            if (buttons.Has(b)) {
                chosen = b;
                break;
            }
        }
    }
    // Writes one line per question, such as "caption: text -> cancel".
    log_ << caption << ": " << text << " -> " << ButtonName(chosen) << '\n';
    return chosen;
}

void TFixedPrompter::Notify(const std::string& text, const std::string& caption, TMsgIcon) {
    log_ << caption << ": " << text << '\n';
}

} // namespace kavelto
