/*
 * Converts the program's icon and button enums to QMessageBox values and shows a modal box with
 * only the requested buttons. Default and Escape buttons are chosen by fixed preference lists, and
 * the clicked button is mapped back to its enum. Notify shows an OK-only box and returns nothing.
 */
#include "ui/app/QtPrompter.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace kavelto::ui {
namespace {

// TMsgIcon::None, and any value the switch does not list, gives QMessageBox::NoIcon.
QMessageBox::Icon ToQtIcon(TMsgIcon icon) {
    switch (icon) {
    case TMsgIcon::Information:
        return QMessageBox::Information;
    case TMsgIcon::Warning:
        return QMessageBox::Warning;
    case TMsgIcon::Error:
        return QMessageBox::Critical;
    case TMsgIcon::Question:
        return QMessageBox::Question;
    case TMsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A value the switch does not list gives NoButton.
QMessageBox::StandardButton ToQtButton(TMsgButton button) {
    switch (button) {
    case TMsgButton::Ok:
        return QMessageBox::Ok;
    case TMsgButton::Cancel:
        return QMessageBox::Cancel;
    case TMsgButton::Yes:
        return QMessageBox::Yes;
    case TMsgButton::No:
        return QMessageBox::No;
    case TMsgButton::Abort:
        return QMessageBox::Abort;
    case TMsgButton::Retry:
        return QMessageBox::Retry;
    case TMsgButton::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::NoButton;
}

// The first of `order` that the box offers.
TMsgButton FirstOffered(TMsgButtons buttons, std::initializer_list<TMsgButton> order, TMsgButton fallback) {
    // For example, buttons {Yes, No} with order {Ok, Yes, Retry} gives Yes; if none match, the
    // fallback is returned.
    for (TMsgButton b : order) {
        if (buttons.Has(b)) {
            return b;
        }
    }
    return fallback;
}

} // namespace

// Only CR LF pairs are replaced: "a\r\nb" becomes "a\nb", while a lone CR is kept.
QString MessageBoxText(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

TMsgButton TQtPrompter::Ask(const std::string& text, const std::string& caption, TMsgIcon icon,
                            TMsgButtons buttons) {
    // An empty set becomes OK alone, so List() always has a front() and back() below.
    if (buttons.Empty()) {
        buttons = TMsgButton::Ok;
    }
    // NoButton in the constructor means the box shows only the buttons added in the loop.
    QMessageBox box(ToQtIcon(icon), QString::fromStdString(caption), MessageBoxText(text),
                    QMessageBox::NoButton, parent_);
    for (TMsgButton b : buttons.List()) {
        box.addButton(ToQtButton(b));
    }
    // Default when none of Ok, Yes or Retry is offered: for {Abort, Ignore} it is whichever of the
    // two is listed first.
    const TMsgButton first = buttons.List().front();
    box.setDefaultButton(
        ToQtButton(FirstOffered(buttons, {TMsgButton::Ok, TMsgButton::Yes, TMsgButton::Retry}, first)));
    // For {Yes, No}, Escape is No; when none of Cancel, No or Ok is offered, Escape is the last
    // listed button.
    box.setEscapeButton(box.button(ToQtButton(
        FirstOffered(buttons, {TMsgButton::Cancel, TMsgButton::No, TMsgButton::Ok}, buttons.List().back()))));
    box.exec();

    const QAbstractButton* clicked = box.clickedButton();
    for (TMsgButton b : buttons.List()) {
        // Matches by pointer against each offered button; a null clickedButton matches none and
        // falls through.
        if (clicked != nullptr && clicked == box.button(ToQtButton(b))) {
            return b;
        }
    }
    // Closed without a button: the cautious answer, as Escape would give.
    return FirstOffered(buttons, {TMsgButton::Cancel, TMsgButton::No, TMsgButton::Abort, TMsgButton::Ignore},
                        first);
}

// The result of exec() is ignored, because OK is the only answer.
void TQtPrompter::Notify(const std::string& text, const std::string& caption, TMsgIcon icon) {
    QMessageBox box(ToQtIcon(icon), QString::fromStdString(caption), MessageBoxText(text), QMessageBox::Ok,
                    parent_);
    box.exec();
}

} // namespace kavelto::ui
