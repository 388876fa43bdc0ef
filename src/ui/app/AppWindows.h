#pragma once

namespace kavelto::ui {

class TMainForm;

// Creates the program's dialogs and result windows, in the order the program has always
// created them, and plugs each into the main window (its command handler, the plan view
// factory, phase listeners). A command whose window is not created here stays disabled.
void InstallWindows(TMainForm& form);

} // namespace kavelto::ui
