#pragma once

#include <QString>

namespace kavelto::ui {

// Shows the program's help file. Behind an interface so that tests can see what was asked.
class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    // Shows `topic` of `helpFile` (its table of contents when topic is empty), at `anchor`
    // when that is not empty. False when no program could show the file.
    virtual bool Show(const QString& helpFile, const QString& topic, const QString& anchor) = 0;
};

// Hands the help file to the desktop's viewer for its kind of file. Desktop viewers of
// compiled help take no topic on their command line, so the file opens at its contents.
class TDesktopHelpViewer : public IHelpViewer {
public:
    bool Show(const QString& helpFile, const QString& topic, const QString& anchor) override;
};

} // namespace kavelto::ui
