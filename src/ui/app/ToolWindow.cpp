#include "ui/app/ToolWindow.h"

#include <algorithm>

#include <QAccessibleWidget>
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace kavelto::ui {

namespace {

constexpr const char* kRoleProperty = "kaveltoWindowRole";
constexpr const char* kPlacedProperty = "kaveltoWindowPlaced";

QAccessibleInterface* WindowRoleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow()) {
        return nullptr;
    }
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid()) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
}

bool Clear(const QRect& r, const std::vector<QRect>& others) {
    for (const QRect& o : others) {
        if (r.intersects(o)) {
            return false;
        }
    }
    return true;
}

} // namespace

void MarkWindowRole(QWidget* window, QAccessible::Role role) {
    window->setProperty(kRoleProperty, int(role));
}

void InstallWindowRoles() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(WindowRoleFactory);
        installed = true;
    }
}

QPoint ToolWindowPosition(const QRect& screen, const QRect& mainFrame, int mainContentTop, const QSize& size,
                          const std::vector<QRect>& others) {
    const auto fits = [&](const QRect& r) { return screen.contains(r) && Clear(r, others); };
    // Beside the main window: right, then left.
    const QRect right(QPoint(mainFrame.right() + 1, mainFrame.top()), size);
    if (fits(right)) {
        return right.topLeft();
    }
    const QRect left(QPoint(mainFrame.left() - size.width(), mainFrame.top()), size);
    if (fits(left)) {
        return left.topLeft();
    }
    // Over the main window's area, below its menus, from its right edge leftwards past the
    // tool windows already there.
    const QRect area = mainFrame.intersected(screen);
    const int top =
        std::clamp(mainContentTop, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    QRect r(QPoint(area.right() + 1 - size.width(), top), size);
    for (;;) {
        bool moved = false;
        for (const QRect& o : others) {
            if (r.intersects(o)) {
                r.moveRight(o.left() - 1);
                moved = true;
            }
        }
        if (!moved || r.left() < screen.left()) {
            break;
        }
    }
    if (r.left() < screen.left() || !Clear(r, others)) {
        // No room beside the others: a little down and in from the right edge, so that the
        // new window's title does not hide the one below.
        r.moveTopLeft(
            QPoint(area.right() + 1 - size.width() - 32 * int(others.size()), top + 32 * int(others.size())));
    }
    // Never beyond the screen, and the title bar never above its top.
    r.moveLeft(
        std::clamp(r.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    r.moveTop(std::clamp(r.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return r.topLeft();
}

void PlaceToolWindow(QWidget* window) {
    if (window->property(kPlacedProperty).toBool()) {
        return; // where the user left it
    }
    QWidget* parent = window->parentWidget();
    QWidget* main = parent != nullptr ? parent->window() : nullptr;
    if (main == nullptr || !main->isVisible()) {
        return;
    }
    window->setProperty(kPlacedProperty, true);
    const QRect mainFrame = main->frameGeometry();
    // A window manager's frame adds to every window what it adds to the main window.
    const QSize decoration = mainFrame.size() - main->geometry().size();
    // The size it will open with: what its layout needs at least.
    window->ensurePolished();
    if (window->layout() != nullptr) {
        window->layout()->activate();
    }
    const QSize size =
        window->size().expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize()) +
        decoration.expandedTo(QSize(0, 0));
    int contentTop = mainFrame.top();
    if (auto* mainWindow = qobject_cast<QMainWindow*>(main);
        mainWindow != nullptr && mainWindow->centralWidget()) {
        contentTop = mainWindow->centralWidget()->mapToGlobal(QPoint(0, 0)).y();
    }
    std::vector<QRect> others;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != window && w != main && w->isVisible() && w->parentWidget() != nullptr &&
            w->parentWidget()->window() == main && w->property(kRoleProperty).isValid()) {
            others.push_back(w->frameGeometry());
        }
    }
    const QScreen* screen = main->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : mainFrame;
    window->move(ToolWindowPosition(available, mainFrame, contentTop, size, others));
}

} // namespace kavelto::ui
