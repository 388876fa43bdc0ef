#pragma once

#include <functional>

#include <QDialog>

class QPushButton;

namespace kavelto {
class TInputData;
} // namespace kavelto

namespace kavelto::ui {

class TEntryGrid;

// "距離区分設定": the haul distance classes, one row per class with its upper limit and name.
// The dialog works on its grid only; OK writes the classes to the document in ascending
// order, Cancel leaves them as they were. Made once, shown modally.
class TLengthGroupForm : public QDialog {
    Q_OBJECT

public:
    // Two header rows and room for 30 classes.
    static constexpr int kHeaderRows = 2;
    static constexpr int kClassRows = 30;

    explicit TLengthGroupForm(QWidget* parent = nullptr);

    void SetInputData(TInputData* doc) { FInputData = doc; }
    TInputData* InputData() const { return FInputData; }
    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }

    // Fills the grid from the document (Fill) and shows the dialog modally.
    void Execute();
    void Fill();
    // Leaving a limit cell: the limit written with three decimals, and the next class's lower
    // bound following it.
    void LengthGridSelectCell(int row, int col);
    // OK: the classes of the rows up to the first empty limit, into the document.
    void BitBtn1Click();
    // 削除: the current class row goes, the rows below move up.
    void BitBtn3Click();
    // Enter as the grid handles it: on to the next editable cell.
    void GridEnter();

    TEntryGrid* LengthGrid() const { return FLengthGrid; }
    QPushButton* BitBtn1() const { return FBitBtn1; }
    QPushButton* BitBtn2() const { return FBitBtn2; }
    QPushButton* BitBtn3() const { return FBitBtn3; }
    QPushButton* SpeedButton23() const { return FSpeedButton23; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Guard(const std::function<void()>& body);

    TInputData* FInputData = nullptr;
    std::function<void(const QString&, const QString&)> FHelp;
    bool FNotEvent = false;
    TEntryGrid* FLengthGrid;
    QPushButton* FBitBtn1;
    QPushButton* FBitBtn2;
    QPushButton* FBitBtn3;
    QPushButton* FSpeedButton23;
};

} // namespace kavelto::ui
