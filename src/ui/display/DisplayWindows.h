#pragma once

namespace kavelto::ui {

class TMainForm;
class TViewForm;

// The plan view as the main window's child, the background image loader and the haul line
// colour dialog.
void InstallDisplayWindows(TMainForm& form);

// The plan view among the main window's children; nullptr before the window is first shown.
// The haul windows reach it here (picking the adjustment point, highlighting a route, the
// route selector).
TViewForm* PlanView(const TMainForm& form);

} // namespace kavelto::ui
