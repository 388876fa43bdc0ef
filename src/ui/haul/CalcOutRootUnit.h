#pragma once

#include <cstdint>
#include <functional>

#include <QWidget>

class QTableWidget;
class QPushButton;

namespace kavelto {
class TInputData;
} // namespace kavelto

namespace kavelto::ui {

class TViewForm;

// "距離集計": the route length between every cut block and every fill block after the route
// calculation, filled by Execute and again whenever the routes change while it is open.
// Selecting a row highlights that route on the plan until another row is chosen, the table is
// refilled or it closes. Modeless, made once.
class TCalcOutRootForm : public QWidget {
    Q_OBJECT

public:
    explicit TCalcOutRootForm(QWidget* parent = nullptr);

    void SetInputData(TInputData* doc) { FInputData = doc; }
    TInputData* InputData() const { return FInputData; }
    // The plan view that shows the route of the selected row.
    void SetPlanView(std::function<TViewForm*()> find) { FFindView = std::move(find); }
    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }

    // Fills the table from the document and shows it.
    void Execute();
    void Fill();
    // The route of the row selected before loses its highlight, the route of `row` gets it.
    void RootGridSelectCell(int row);

    QTableWidget* RootGrid() const { return FRootGrid; }
    // True from filling until the first row is selected.
    bool FirstFlg() const { return FFirstFlg; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void DrawRoute(int row);
    // Takes the highlighted route off the plan; no row counts as chosen.
    void ClearHighlight();

    TInputData* FInputData = nullptr;
    std::function<TViewForm*()> FFindView;
    std::function<void(const QString&, const QString&)> FHelp;
    bool FFirstFlg = true;
    bool FNotEvent = false;
    int FSelectedRow = -1;
    QTableWidget* FRootGrid;
    QPushButton* FSpeedButton23;
};

} // namespace kavelto::ui
