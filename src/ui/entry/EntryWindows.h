#pragma once

namespace kavelto::ui {

class TMainForm;

// Creates the base settings dialog and the CSV import dialog as children of
// the main window and gives the data-entry commands their windows: 基本設定
// opens the settings modally and applies them on OK; メッシュデータ入力 opens
// the mesh data editor, made anew whenever the last one was closed.
void InstallEntryWindows(TMainForm& form);

} // namespace kavelto::ui
