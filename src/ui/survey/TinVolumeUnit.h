#pragma once
// "TIN法による土量比較": the cut and fill between a ground surface and a plan surface by the TIN
// method over the mesh cells, beside the mesh method's totals and the difference, and the
// difference map on the plan. The surfaces are asked for here (and remembered with the
// project); the calculation shows its progress and can be cancelled.

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

#include "core/survey/TinVolume.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kavelto {
class IProgress;
class TInputData;
} // namespace kavelto

namespace kavelto::ui {

class TTinVolumeForm : public QDialog {
    Q_OBJECT

public:
    explicit TTinVolumeForm(QWidget* parent = nullptr);
    ~TTinVolumeForm() override;

    // The project; the surfaces of its last check fill the fields, and its figures the table.
    void SetInputData(TInputData* doc);
    // Progress with キャンセル during loading and calculating (the main window's), and the
    // window that shows it, shown for the calculation only.
    void SetProgress(IProgress* progress, QWidget* window = nullptr) {
        FProgress = progress;
        FProgressWindow = window;
    }
    // Tests answer the file picker: caption in, path out (empty: cancelled).
    void SetPathAsker(std::function<QString(const QString&)> ask) { FAskPath = std::move(ask); }
    // Runs a calculation or shows an error: the window's guard.
    void SetGuard(std::function<void(const std::function<void()>&)> guard) { FGuard = std::move(guard); }

    // The main window loaded or began another project in the same document: what was shown
    // belongs to the old one.
    void ProjectReplaced();
    // Sources as typed, then the calculation; false when cancelled or nothing could be computed
    // (the figures shown stay as they were).
    void SetSources(const QString& ground, const QString& plan);
    bool Calculate();
    void Browse(QLineEdit* edit);

    const std::optional<survey::TTinVolumeResult>& Result() const { return FResult; }
    QTableWidget* Table() const { return FTable; }
    QLabel* Info() const { return FInfo; }
    QLineEdit* GroundEdit() const { return FGround; }
    QLineEdit* PlanEdit() const { return FPlan; }
    QPushButton* CalcButton() const { return FCalcButton; }
    QCheckBox* MapCheck() const { return FMapCheck; }

private:
    void FillTable();
    void ShowMap();

    TInputData* FInputData = nullptr;
    IProgress* FProgress = nullptr;
    QWidget* FProgressWindow = nullptr;
    std::function<QString(const QString&)> FAskPath;
    std::function<void(const std::function<void()>&)> FGuard;
    std::optional<survey::TTinVolumeResult> FResult;

    QLineEdit* FGround = nullptr;
    QLineEdit* FPlan = nullptr;
    QPushButton* FCalcButton = nullptr;
    QTableWidget* FTable = nullptr;
    QLabel* FInfo = nullptr;
    QCheckBox* FMapCheck = nullptr;
};

} // namespace kavelto::ui
