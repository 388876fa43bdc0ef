#pragma once

namespace kavelto::ui {

class TMainForm;

// The plan view as the main window's child, the background image loader and the haul line
// colour dialog.
void InstallDisplayWindows(TMainForm& form);

} // namespace kavelto::ui
