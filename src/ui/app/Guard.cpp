/*
 * Catches any standard exception thrown by a command body and, when there is a prompter, shows it
 * in an error box titled with the application name.
 */
#include "ui/app/Guard.h"

#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "ui/app/AppSetup.h"

#include <exception>

namespace kavelto::ui {

void RunGuarded(IPrompter* prompter, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        if (prompter != nullptr) {
            prompter->Notify(UserMessage(e), kAppTitle, TMsgIcon::Error);
        }
    }
}

} // namespace kavelto::ui
