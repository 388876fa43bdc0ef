#pragma once

#include <QPointer>
#include <QWidget>

#include "core/common/Prompter.h"

namespace kavelto::ui {

// Questions and notices as modal message boxes over the main window. The default and the
// Escape button follow the habits of the program's users: OK, else Yes, is the default;
// Escape means Cancel, else No, else OK.
class TQtPrompter : public IPrompter {
public:
    explicit TQtPrompter(QWidget* parent = nullptr) : parent_(parent) {}

    TMsgButton Ask(const std::string& text, const std::string& caption, TMsgIcon icon,
                   TMsgButtons buttons) override;
    void Notify(const std::string& text, const std::string& caption, TMsgIcon icon) override;

private:
    QPointer<QWidget> parent_;
};

// The program's texts break lines with CR LF; a message box wants LF alone.
QString MessageBoxText(const std::string& text);

} // namespace kavelto::ui
