#pragma once

#include <functional>

#include <QDialog>

class QLabel;
class QTableWidget;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// "運土線色変更": the colours of the haul lines inside and between blocks, and of each
// distance class.
class TLineColorChangeForm : public QDialog {
    Q_OBJECT

public:
    explicit TLineColorChangeForm(QWidget* parent = nullptr);

    void SetInputData(TInputData* doc);
    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }
    // The colour picker; tests put a scripted one in. Returns false when cancelled.
    void SetColorPicker(std::function<bool(QColor& color)> pick) { FPick = std::move(pick); }

    // Fills the swatches and the class list from the project.
    void Refill();
    // "色変更" of row 0 (inside blocks) or 1 (between blocks) of the haul line group.
    void ChangeCarryColor(int row);
    // "色変更" of distance class `index`.
    void ChangeClassColor(int index);
    QTableWidget* ClassTable() const { return FClasses; }

private:
    bool Pick(QColor& color);

    TInputData* FInputData = nullptr;
    QLabel* FInSwatch;
    QLabel* FOutSwatch;
    QTableWidget* FClasses;
    std::function<void(const QString&, const QString&)> FHelp;
    std::function<bool(QColor&)> FPick;
};

} // namespace kavelto::ui
