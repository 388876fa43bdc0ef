#pragma once

namespace kavelto::ui {

class TMainForm;

// The haul planning windows: the balancing dialog (運土計算...), the route selector, the
// distance table (距離一覧表), the haul table (運土集計表) and the distance classes
// (距離区分設定), made in this order and plugged into the main window's commands and phases.
// The route selector is the main window's command kRouteSelectorCommand, which the plan
// view's 運土線表示切替 runs.
void InstallHaulWindows(TMainForm& form);

} // namespace kavelto::ui
