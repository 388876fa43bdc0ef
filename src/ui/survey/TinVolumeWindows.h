#pragma once

#include <QString>

namespace kavelto::ui {

class TMainForm;

// Creates the window "TIN法による土量比較", puts its command under データ操作 (offered once the
// project has mesh points) and lets the plan views repaint when its difference map changes.
void InstallTinVolumeWindow(TMainForm& form);

// Opens the window with these surfaces filled in, ready to compute: for the surface import,
// which knows the ground and the plan the engineer just read.
void OpenTinVolumeWith(TMainForm& form, const QString& ground, const QString& plan);

} // namespace kavelto::ui
