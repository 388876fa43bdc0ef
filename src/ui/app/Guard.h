#pragma once

#include <functional>

namespace kavelto {
class IPrompter;
}

namespace kavelto::ui {

// Runs body and shows any error it throws in the error box titled "Kavelto" through the
// prompter (nothing is shown without one). No exception may cross Qt's event loop: a command
// that fails ends there and leaves the window usable. Besides the program's own errors this
// catches every standard exception, so an unexpected one does not end the program with the
// project unsaved; the box then shows it in Japanese (UserMessage), never the library's text.
void RunGuarded(IPrompter* prompter, const std::function<void()>& body);

} // namespace kavelto::ui
