#pragma once

// The modeless windows the main window opens beside itself (運土計算, 距離集計, ルート表示):
// how assistive technology sees them and where they open.

#include <QAccessible>
#include <QRect>
#include <vector>

class QWidget;

namespace kavelto::ui {

// A top-level QWidget reaches a screen reader as a bare panel ("filler") and is not announced
// when it opens. Marked windows are given the role of a dialog or a window; the factory that
// does it is installed once at start-up (SetupApplication).
void MarkWindowRole(QWidget* window, QAccessible::Role role);
void InstallWindowRoles();

// Where a tool window of `size` (its frame included) opens: beside the main window's frame if
// the screen has room there, else inside the main window's area at its right edge below the
// menu and tool bars — in both cases clear of the other tool windows shown (taken from right
// to left), as far as the screen allows.
QPoint ToolWindowPosition(const QRect& screen, const QRect& mainFrame, int mainContentTop, const QSize& size,
                          const std::vector<QRect>& others);

// Moves the window there the first time it is shown; afterwards it opens where the user left
// it. Call before show().
void PlaceToolWindow(QWidget* window);

} // namespace kavelto::ui
