/*
 * Turns an unmodified F1 press into a click on the best-placed help button of the window in front,
 * or into the main window's contents callback when that window has none. The event filter finds
 * the focus widget and its window, and Press asks HelpButtonFor for a button. HelpButtonFor scores
 * each visible, enabled help button by how deep a parent it shares with the focus; tool bar
 * buttons lose out unless the focus is in that tool bar. The filter consumes every such F1, even
 * when nothing opened.
 */
#include "ui/app/HelpKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QToolBar>
#include <QWidget>

namespace kavelto::ui {

namespace {

bool IsHelpButton(const QAbstractButton* b) {
    const QString help = QStringLiteral("ヘルプ");
    if (b->text() == help || b->accessibleName() == help) {
        return true;
    }
    const auto* box = qobject_cast<const QDialogButtonBox*>(b->parentWidget());
    // A button without the name still counts when its button box gives it the help role.
    return box != nullptr && box->buttonRole(const_cast<QAbstractButton*>(b)) == QDialogButtonBox::HelpRole;
}

int Depth(const QWidget* w) {
    int depth = 0;
    // Counts parents up to the window, which is not counted: a direct child of the window has
    // depth 1, and the window itself has 0.
    for (; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        ++depth;
    }
    return depth;
}

// Depth of the deepest widget that holds both a and b (0: only the window).
int SharedDepth(const QWidget* a, const QWidget* b) {
    for (const QWidget* p = a; p != nullptr; p = p->parentWidget()) {
        // Walks up from a; the first widget that is b or contains b is the deepest one they share.
        if (p == b || p->isAncestorOf(b)) {
            return Depth(p);
        }
        if (p->isWindow()) {
            break;
        }
    }
    return 0;
}

const QToolBar* ToolBarOf(const QWidget* w) {
    for (; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (const auto* bar = qobject_cast<const QToolBar*>(w)) {
            return bar;
        }
    }
    return nullptr;
}

} // namespace

QAbstractButton* HelpButtonFor(QWidget* window, QWidget* focus) {
    if (window == nullptr) {
        return nullptr;
    }
    // A focus in another window says nothing about this window's buttons, so it is ignored.
    if (focus != nullptr && focus->window() != window) {
        focus = nullptr;
    }
    QAbstractButton* best = nullptr;
    // Starts below -1, so that a tool bar button scored -1 can still win when it is the only
    // candidate.
    int bestDepth = -2;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() != window || !b->isVisible() || !b->isEnabled() || !IsHelpButton(b)) {
            continue;
        }
        // A tool bar's help is about the tool bar: it counts when the focus is on it.
        const QToolBar* bar = ToolBarOf(b);
        // Example: with the focus in a group box placed directly on the window, a help button
        // inside that box scores the box's depth 1. It beats a button placed directly on the
        // window, which scores 0. On a tie the first button found stays.
        const int depth = bar != nullptr && (focus == nullptr || ToolBarOf(focus) != bar) ? -1
                          : focus != nullptr ? SharedDepth(b, focus)
                                             : 0;
        if (depth > bestDepth) {
            best = b;
            bestDepth = depth;
        }
    }
    return best;
}

THelpKey::THelpKey(QWidget* mainWindow, std::function<void()> contents)
    : QObject(mainWindow), FMain(mainWindow), FContents(std::move(contents)) {}

bool THelpKey::Press(QWidget* window, QWidget* focus) {
    if (QAbstractButton* b = HelpButtonFor(window, focus)) {
        b->click();
        return true;
    }
    if (window == FMain && FContents) {
        FContents();
        return true;
    }
    return false;
}

bool THelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift+F1 and other chords, repeats while F1 is held, and keys pressed while a popup is open
    // all pass on untouched.
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat() ||
        QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    // The key goes to the focus widget of the window in front.
    QWidget* focus = qobject_cast<QWidget*>(watched);
    if (focus == nullptr) {
        focus = QApplication::focusWidget();
    }
    // Without any focus widget, the active window is used with a null focus.
    QWidget* window = focus != nullptr ? focus->window() : QApplication::activeWindow();
    Press(window, focus);
    // Handled once, whichever widget the key was on its way to.
    return true;
}

} // namespace kavelto::ui
