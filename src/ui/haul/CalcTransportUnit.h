#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace kavelto {
class TInputData;
} // namespace kavelto

namespace kavelto::ui {

class TEntryGrid;
class TMessageProgressForm;
class TViewForm;

// "運土計算": where cut and fill are balanced before soil can be hauled — manual volume
// changes per block and an adjustment point that takes what remains — and where the route
// calculation and the haul assignment start. Modeless and made once; every Execute rebuilds
// the grid and the fields from the document. Edits reach the document only through
// StoreSettings (the close button and the route calculation).
class TCalcPhase2Form : public QWidget {
    Q_OBJECT

public:
    explicit TCalcPhase2Form(QWidget* parent = nullptr);

    // Also brings the buttons up to date (BtnChange).
    void SetInputData(TInputData* doc);
    TInputData* InputData() const { return FInputData; }

    // --- what the dialog talks to -------------------------------------------------------------
    // The window that shows the progress of the two calculations (nullptr: the document's own
    // progress sink, as tests set it).
    void SetProgressWindow(TMessageProgressForm* window) { FProgressWindow = window; }
    // The plan view on which "画面" picks the adjustment point.
    void SetPlanView(std::function<TViewForm*()> find) { FFindView = std::move(find); }
    // The distance table and the haul table offered after each calculation.
    void SetTables(std::function<void()> openRoot, std::function<void()> openCarry) {
        FOpenRoot = std::move(openRoot);
        FOpenCarry = std::move(openCarry);
    }
    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }

    // --- operations ---------------------------------------------------------------------------------
    // Fills the dialog from the document and shows it.
    void Execute();
    void Fill();
    // "運土計算" is offered exactly when routes exist (phase 5) and "運搬ルート計算" is.
    void BtnChange();
    // A click on the header of column 0, 1 or 2: that column again reverses the order, a new
    // one starts descending.
    void BlockGridButtonClick(int ACol);
    // Which calculations the balance allows: the route calculation needs a zero difference
    // or the adjustment point switched on.
    void CheckBoxClick();
    // The cut − fill difference after the changes in the grid, shown and returned.
    double UpdateControlVolume();
    // The grid's changes, the adjustment point and the three options into the document.
    void StoreSettings();
    // Tag 0 "運搬ルート計算", tag 1 "運土計算".
    void RootCalcBtnClick(int tag);
    // "画面": the next click on the plan sets the adjustment point.
    void SpeedButton1Click();
    // The plan view's answer to "画面".
    void SetControlPos(double X, double Y);
    // The sort key of the grid: k > 0 ascending by column k − 1, k < 0 descending by column
    // |k| − 1.
    int SortColumn() const { return FSortColumn; }

    // --- controls, for the tests and the lead's later additions -------------------------------
    QPlainTextEdit* Memo() const { return FMemo; }
    QLineEdit* BVEdit() const { return FBVEdit; }
    QLineEdit* CVEdit() const { return FCVEdit; }
    QCheckBox* ManualControlBox() const { return FManualControlBox; }
    TEntryGrid* BlockGrid() const { return FBlockGrid; }
    QLineEdit* ControlVolEdit() const { return FControlVolEdit; }
    QCheckBox* AutoControlBox() const { return FAutoControlBox; }
    QLineEdit* XPosEdit() const { return FXPosEdit; }
    QLineEdit* YPosEdit() const { return FYPosEdit; }
    QPushButton* SpeedButton1() const { return FSpeedButton1; }
    QCheckBox* NotCarryCheckBox() const { return FNotCarryCheckBox; }
    QCheckBox* ExactCheckBox() const { return FExactCheckBox; }
    QCheckBox* EditedLengthBox() const { return FEditedLengthBox; }
    // The options under the adjustment point; room for one more check box below the last.
    QVBoxLayout* OptionsLayout() const { return FOptionsLayout; }
    QPushButton* RootCalcBtn() const { return FRootCalcBtn; }
    QPushButton* CarryCalcBtn() const { return FCarryCalcBtn; }
    QPushButton* BitBtn1() const { return FBitBtn1; }
    QPushButton* SpeedButton2() const { return FSpeedButton2; }

    // Enter as the grid handles it: on to the next change cell.
    void GridEnter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillGrid();
    void SetRowCells(int row, const std::array<std::int32_t, 5>& values);
    std::int32_t CellInt(int row, int col) const;
    void Guard(const std::function<void()>& body);

    TInputData* FInputData = nullptr;
    TMessageProgressForm* FProgressWindow = nullptr;
    std::function<TViewForm*()> FFindView;
    std::function<void()> FOpenRoot;
    std::function<void()> FOpenCarry;
    std::function<void(const QString&, const QString&)> FHelp;
    double FBV = 0;
    double FCV = 0;
    int FSortColumn = -1;
    bool FNotEvent = false;

    QPlainTextEdit* FMemo;
    QLineEdit* FBVEdit;
    QLineEdit* FCVEdit;
    QCheckBox* FManualControlBox;
    TEntryGrid* FBlockGrid;
    QLineEdit* FControlVolEdit;
    QCheckBox* FAutoControlBox;
    QLineEdit* FXPosEdit;
    QLineEdit* FYPosEdit;
    QPushButton* FSpeedButton1;
    QCheckBox* FNotCarryCheckBox;
    QCheckBox* FExactCheckBox;
    QCheckBox* FEditedLengthBox;
    QVBoxLayout* FOptionsLayout;
    QLabel* FNote;
    QPushButton* FRootCalcBtn;
    QPushButton* FCarryCalcBtn;
    QPushButton* FBitBtn1;
    QPushButton* FSpeedButton2;
};

} // namespace kavelto::ui
