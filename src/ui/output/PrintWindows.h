#pragma once

namespace kavelto::ui {

class TMainForm;

// Creates the report selection dialog as a child of the main window and gives it the command
// 土量計算印刷.
void InstallPrintWindows(TMainForm& form);

} // namespace kavelto::ui
