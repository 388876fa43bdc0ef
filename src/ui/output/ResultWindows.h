#pragma once

namespace kavelto::ui {

class TMainForm;

// Creates the volume summary, the per-mesh table and the change-rate
// adjustment as children of the main window and gives the summary and the
// table their commands (土量集計表, 土量一覧表). The summary is also what the
// main window shows after a successful volume calculation. The DXF export
// (DXF出力) is created here too.
void InstallResultWindows(TMainForm& form);

} // namespace kavelto::ui
