#pragma once

namespace kavelto::ui {

class TMainForm;

// Puts 測量データ取込 and 測量データ取込を元に戻す into the main window's データ操作 menu,
// after メッシュデータ入力. The import runs in its dialog; taking it back restores the project
// as it was before the import, as one step, while nothing else has changed it since.
void InstallSurveyWindows(TMainForm& form);

} // namespace kavelto::ui
