#pragma once

#include "core/output/ResultTables.h"
#include "ui/output/CsvSaveDialog.h"

#include <QDialog>

#include <functional>
#include <vector>

class QPushButton;
class QScrollBar;
class QTableWidget;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// "土量計算の詳細": the converted volumes of every mesh. A large site has a
// million meshes, so the grid holds one page of rows and its own scroll bar
// pages through the results, reading each page from the project on demand.
class TCalcAllForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 22;

    explicit TCalcAllForm(QWidget* parent = nullptr);
    ~TCalcAllForm() override;

    // Stores the project, builds the columns and shows the first page.
    void SetInputData(TInputData* doc);
    TInputData* InputData() const { return FInputData; }

    int Execute();

    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }
    void SetCsvPathAsker(std::function<QString()> ask) { FAskCsvPath = std::move(ask); }

    // Rows to fit the grid's height, then the page at the scroll bar's place.
    void FillPage();
    void ExportCsv();

    QTableWidget* Grid() const { return FGrid; }
    QScrollBar* ScrollBar() const { return FScrollBar; }
    // One row under the grid: the volumes summed over every mesh result.
    QTableWidget* TotalGrid() const { return FTotalGrid; }
    QPushButton* CsvButton() const { return FCsvButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Guard(const std::function<void()>& body);

    TInputData* FInputData = nullptr;
    std::vector<TDetailColumn> FColumns;
    std::function<void(const QString&, const QString&)> FHelp;
    std::function<QString()> FAskCsvPath;
    TCsvSaveDialog FSaveDialog;

    QTableWidget* FGrid;
    QScrollBar* FScrollBar;
    QTableWidget* FTotalGrid;
    QPushButton* FCsvButton;
};

} // namespace kavelto::ui
