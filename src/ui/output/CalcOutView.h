#pragma once

#include "core/document/Records.h"
#include "ui/output/CsvSaveDialog.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

class TCalcAllForm;
class TTargetRateCalcForm;

// "計算結果": the project's fill, cut, per-layer and topsoil totals before and
// after the change rates, with the balance. From here the engineer exports the
// table, opens the per-mesh list and adjusts the change rates.
class TCalcOutForm : public QDialog {
    Q_OBJECT

public:
    explicit TCalcOutForm(QWidget* parent = nullptr);
    ~TCalcOutForm() override;

    // Stores the project and copies its totals; the table shows this copy.
    void SetInputData(TInputData* doc);
    TInputData* InputData() const { return FInputData; }
    const TGridCalcData& CalcOut() const { return FCalcOut; }

    // Builds the table and shows the dialog modally.
    int Execute();

    // The windows the buttons open, and the help.
    void SetDetailForm(TCalcAllForm* form) { FDetailForm = form; }
    void SetRateForm(TTargetRateCalcForm* form) { FRateForm = form; }
    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }
    // Tests answer the save picker and the rate dialog instead of a user.
    void SetCsvPathAsker(std::function<QString()> ask) { FAskCsvPath = std::move(ask); }
    void SetRateAdjuster(std::function<int(TInputData&)> adjust) { FRateAdjuster = std::move(adjust); }

    // What the buttons do.
    void BuildGrid();
    void ExportCsv();
    void ShowDetail();
    // Adjusts the change rates until the adjustment dialog is done with them,
    // recalculating after every application.
    void AdjustRates();

    QTableWidget* Grid() const { return FGrid; }
    QPushButton* CsvButton() const { return FCsvButton; }
    QPushButton* DetailButton() const { return FDetailButton; }
    QPushButton* RateButton() const { return FRateButton; }

private:
    void Guard(const std::function<void()>& body);
    int RunRateDialog(TInputData& doc);

    TInputData* FInputData = nullptr;
    TGridCalcData FCalcOut;
    TCalcAllForm* FDetailForm = nullptr;
    TTargetRateCalcForm* FRateForm = nullptr;
    std::function<void(const QString&, const QString&)> FHelp;
    std::function<QString()> FAskCsvPath;
    std::function<int(TInputData&)> FRateAdjuster;
    TCsvSaveDialog FSaveDialog;

    QTableWidget* FGrid;
    QPushButton* FCsvButton;
    QPushButton* FDetailButton;
    QPushButton* FRateButton;
};

} // namespace kavelto::ui
