#pragma once

#include "core/volumes/RateAdjust.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

// "変化率調整": the engineer states a target for the converted volumes and
// sees the change rates that reach it; applying writes them into the project.
// The arithmetic is TRateAdjust's; this window shows it and forwards edits.
class TTargetRateCalcForm : public QDialog {
    Q_OBJECT

public:
    // What Execute returns: the caller recalculates for Applied and Reopen,
    // and shows the dialog again for Reopen.
    enum TResult : int { Cancelled = 0, Applied = 1, Reopen = 99 };

    explicit TTargetRateCalcForm(QWidget* parent = nullptr);

    // Stores the project, copies its totals and fills the dialog anew.
    void SetInputData(TInputData* doc);
    TInputData* InputData() const { return FInputData; }
    // The help of the window: (topic, anchor).
    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }

    int Execute();

    // Closing with one of the apply buttons: the amended rates are written first.
    void ApplyAndClose(TResult result);

    const TRateAdjust& Adjust() const { return *FAdjust; }
    QComboBox* TargetMode() const { return FTargetMode; }
    QLineEdit* TargetEdit() const { return FTargetEdit; }
    QLineEdit* CurrentRateEdit() const { return FCurrentRate; }
    QLineEdit* CurrentVolumeEdit() const { return FCurrentVolume; }
    QLineEdit* AmendedRateEdit() const { return FAmendedRate; }
    QLineEdit* AmendedVolumeEdit() const { return FAmendedVolume; }
    QCheckBox* LayerBox(int k) const { return FLayerBoxes[std::size_t(k - 1)]; }
    QPushButton* ApplyRecalcButton() const { return FApplyRecalc; }
    QPushButton* ApplyButton() const { return FApply; }
    QPushButton* CancelButton() const { return FCancel; }

private:
    void TargetChanged();
    void LayerClicked(int k);
    void ShowAmendment();

    TInputData* FInputData = nullptr;
    std::optional<TRateAdjust> FAdjust;
    bool FFilling = false;
    std::function<void(const QString&, const QString&)> FHelp;

    QLineEdit* FCurrentRate;
    QLineEdit* FCurrentVolume;
    QComboBox* FTargetMode;
    QLineEdit* FTargetEdit;
    QLineEdit* FAmendedRate;
    QLineEdit* FAmendedVolume;
    std::array<QCheckBox*, 5> FLayerBoxes{};
    QPushButton* FApplyRecalc;
    QPushButton* FApply;
    QPushButton* FCancel;
};

} // namespace kavelto::ui
