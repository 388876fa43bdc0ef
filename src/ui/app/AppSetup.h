#pragma once

#include <functional>

class QApplication;
class QIcon;

namespace kavelto::ui {

// The application title; also the caption of every error box.
inline constexpr const char* kAppTitle = "Kavelto";

// Makes the Windows font names used by the program's windows and reports resolve to
// IPAGothic, which has every glyph; without this fontconfig falls back to a Latin font and
// Japanese text comes out in mixed fonts.
void InstallFontSubstitutes();

// Installs Qt's own Japanese strings (はい/いいえ/キャンセル, file dialogs) on the application.
// Returns false when the translation is not installed; the program then runs in English
// button texts.
bool InstallJapaneseTranslation(QApplication& app);

// The program's icon (a site mesh over cut and fill ground with a haul arrow).
QIcon AppIcon();

// Everything the program sets up before its first window: title, icon, the desktop entry it
// belongs to, fonts, translation.
void SetupApplication(QApplication& app);

// Whether the command line holds option `name` ("--export-pdf"), alone or as "name=VALUE":
// the program's modes without a window are chosen before any Qt object exists.
bool HasLongOption(int argc, char** argv, const char* name);

// Runs the work of a mode without a window and gives its exit status: the work's own, or 1
// with the program's message (or another error's text after "kavelto: ") on stderr.
int RunBatchMode(const std::function<int()>& work);

} // namespace kavelto::ui
