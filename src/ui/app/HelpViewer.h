#pragma once

#include <QString>

namespace kavelto::ui {

// Shows a page of the program's help. Behind an interface so that tests can see what was asked.
class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    // Shows `page` (a file name such as "DataMenu.html") of the help in `helpFolder`, at the
    // element `anchor` when that is not empty. False when the page could not be shown.
    virtual bool Show(const QString& helpFolder, const QString& page, const QString& anchor) = 0;
};

} // namespace kavelto::ui
