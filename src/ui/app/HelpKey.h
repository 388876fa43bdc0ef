#pragma once

// F1 anywhere in the program opens the help of the window in front: the help its own help
// button opens, or, for the main window without one, the contents.

#include <functional>

#include <QObject>

class QAbstractButton;
class QWidget;

namespace kavelto::ui {

// The help button of `window` that belongs best to `focus`: of the visible, enabled buttons
// named "ヘルプ" (or a button box's help button), the one that shares the deepest parent with
// the focus; a tool bar's only while the focus is on that tool bar or when there is no other.
QAbstractButton* HelpButtonFor(QWidget* window, QWidget* focus);

class THelpKey : public QObject {
public:
    // contents: the help of the main window when it has no help button of its own.
    THelpKey(QWidget* mainWindow, std::function<void()> contents);

    // What F1 does in the window in front; true when it opened something.
    bool Press(QWidget* window, QWidget* focus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FMain;
    std::function<void()> FContents;
};

} // namespace kavelto::ui
