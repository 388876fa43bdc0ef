#pragma once

// "DXF出力": one plan of the project as a DXF drawing for CAD, at a scale the
// engineer types, with the distance classes and impassable areas chosen here.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QFileDialog;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// The save picker's filter, as "description|patterns|...".
inline constexpr const char* kDxfFilter = "DXFファイル|*.dxf|全てのファイル|*.*";

class TDXFOutForm : public QDialog {
    Q_OBJECT

public:
    explicit TDXFOutForm(QWidget* parent = nullptr);
    ~TDXFOutForm() override;

    // Stores the project and lists its distance classes, all checked.
    void SetInputData(TInputData* doc);
    TInputData* InputData() const { return FInputData; }

    // Shows the dialog modally.
    int Execute();

    // The export ("DXF出力"): checks the scale, draws the chosen plan, asks
    // where to save it and writes it. Errors are shown in the error box.
    void Export();

    // The bit set of the checked distance classes (bit k: class k).
    std::int32_t LengthFlags() const;
    // The last file written, for as long as the program runs.
    const QString& FileName() const { return FFileName; }
    // Tests answer the save picker instead of a user: given the proposed path
    // (empty the first time), returns the chosen one, empty when cancelled.
    void SetPathAsker(std::function<QString(const QString&)> ask) { FAskPath = std::move(ask); }

    QLineEdit* ScaleEdit() const { return FScaleEdit; }
    QButtonGroup* PlanTypeItem() const { return FPlanTypeItem; }
    QListWidget* LengthListBox() const { return FLengthListBox; }
    QCheckBox* NonCarryAreaPlot() const { return FNonCarryAreaPlot; }
    QPushButton* ExportButton() const { return FBitBtn1; }
    QPushButton* CloseButton() const { return FBitBtn2; }

private:
    void Guarded(const std::function<void()>& body);
    QString AskPath(const QString& proposed);

    TInputData* FInputData = nullptr;
    QString FFileName;
    QString FConfirmedScale; // an unusual scale the user has said to be meant
    std::function<QString(const QString&)> FAskPath;
    QPointer<QFileDialog> FSaveDialog;

    QLineEdit* FScaleEdit;
    QButtonGroup* FPlanTypeItem;
    QListWidget* FLengthListBox;
    QCheckBox* FNonCarryAreaPlot;
    QPushButton* FBitBtn1;
    QPushButton* FBitBtn2;
};

} // namespace kavelto::ui
