#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "core/haul/HaulTables.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kavelto {
class TInputData;
} // namespace kavelto

namespace kavelto::ui {

// "運土集計表": every haul of the plan with its distance, volume and work, and the totals with
// the average distance, a snapshot taken by Execute. A click on a column header sorts the
// hauls ascending by that column; the total row stays last. Modal, made once.
class TCalcOutCarryForm : public QDialog {
    Q_OBJECT

public:
    explicit TCalcOutCarryForm(QWidget* parent = nullptr);

    void SetInputData(TInputData* doc) { FInputData = doc; }
    TInputData* InputData() const { return FInputData; }
    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }

    // Fills the table from the document and shows it modally.
    void Execute();
    void Fill();
    // Sorts the hauls ascending by the key of column `column`.
    void RootGridButtonClick(int column);

    // How far the plan's total work lies from the least possible for the same volumes and
    // routes, shown under the table; empty text shows nothing.
    void SetOptimumText(const QString& text);

    QTableWidget* RootGrid() const { return FRootGrid; }
    QLabel* OptimumLabel() const { return FOptimumLabel; }

private:
    void ShowRows();

    TInputData* FInputData = nullptr;
    std::function<void(const QString&, const QString&)> FHelp;
    std::vector<THaulTableRow> FRows;
    QTableWidget* FRootGrid;
    QLabel* FOptimumLabel;
    QPushButton* FSpeedButton23;
};

// A heading in the tables' markup, where the text between "%u" and "%b" is raised: "土量(m%u3%b)"
// reads 土量(m³).
QString SuperscriptText(const QString& markup);

} // namespace kavelto::ui
