#pragma once

#include "core/entry/BaseInput.h"

#include <QDialog>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

class TEntryGrid;

// "基本データ入力": the project-wide settings. Loading fills every control from
// the document; nothing reaches the document before the caller, after OK,
// calls DataRenewal. Created once and reused for every project.
class TBaseInputForm : public QDialog {
    Q_OBJECT

public:
    explicit TBaseInputForm(QWidget* parent = nullptr);

    // Binds the dialog to a document and loads every control from it.
    void SetInputData(TInputData* doc);
    TInputData* InputData() const { return FInputData; }
    // The help of the window: (topic, anchor).
    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }

    // Modal; true when closed with OK.
    bool Execute();
    // Writes the controls into the document (a layer count outside 1..5
    // raises the document's message and leaves the rest unapplied).
    void DataRenewal();

    // What the controls hold now.
    TBaseInputValues Values() const;
    // The choices that decide which grid cells are open.
    TBaseInputChoices Choices() const;
    // Enter as the dialog handles it, from the widget that has the focus.
    void EnterPressed(QWidget* from);

    QLineEdit* Edit1() const { return FEdit1; }
    QLineEdit* MeshSpanEdit() const { return FMeshSpanEdit; }
    QComboBox* ComboBox1() const { return FComboBox1; }
    QToolButton* GridDirectionBtn(int i) const { return FGridDirectionBtn[std::size_t(i)]; }
    QRadioButton* ArrowStyleItem(int i) const { return FArrowStyle[std::size_t(i)]; }
    QCheckBox* FumikomiCheck() const { return FFumikomiCheck; }
    QCheckBox* AtumituCheck() const { return FAtumituCheck; }
    QRadioButton* HyoudoItem(int i) const { return FHyoudo[std::size_t(i)]; }
    QRadioButton* SolidTypeItem(int i) const { return FSolidType[std::size_t(i)]; }
    QRadioButton* CalctypeItem(int i) const { return FCalcType[std::size_t(i)]; }
    QRadioButton* RateTypeItem(int i) const { return FRateType[std::size_t(i)]; }
    TEntryGrid* StringGrid1() const { return FStringGrid1; }
    TEntryGrid* StringGrid2() const { return FStringGrid2; }
    QComboBox* RoundCombo() const { return FRoundCombo; }
    QLineEdit* BlockSizeXEdit() const { return FBlockSizeXEdit; }
    QLineEdit* BlockSizeYEdit() const { return FBlockSizeYEdit; }
    QLineEdit* BlockPositinXEdit() const { return FBlockPositinXEdit; }
    QLineEdit* BlockPositinYEdit() const { return FBlockPositinYEdit; }
    QTabWidget* Pages() const { return FPages; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* CancelButton() const { return FCancel; }
    QPushButton* HelpButton() const { return FHelpButton; }

    int LayerCount() const { return FLayer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadControls();
    void LayerTextChanged();
    // Opens and closes the grid cells for the current choices and redraws both grids.
    void UpdateGrids();
    void GridEnter(TEntryGrid* grid);
    TEntryGrid* GridOf(QWidget* w) const;

    TInputData* FInputData = nullptr;
    std::int32_t FLayer = 0;
    std::function<void(const QString&, const QString&)> FHelp;

    QLineEdit* FEdit1;
    QTabWidget* FPages;
    QLineEdit* FMeshSpanEdit;
    QComboBox* FComboBox1;
    std::array<QToolButton*, 4> FGridDirectionBtn{};
    QButtonGroup* FGridDirectionGroup;
    std::array<QRadioButton*, 2> FArrowStyle{};
    QCheckBox* FFumikomiCheck;
    QCheckBox* FAtumituCheck;
    std::array<QRadioButton*, 2> FHyoudo{};
    std::array<QRadioButton*, 2> FSolidType{};
    TEntryGrid* FStringGrid2;
    std::array<QRadioButton*, 3> FCalcType{};
    std::array<QRadioButton*, 2> FRateType{};
    TEntryGrid* FStringGrid1;
    QComboBox* FRoundCombo;
    QLineEdit* FBlockSizeXEdit;
    QLineEdit* FBlockSizeYEdit;
    QLineEdit* FBlockPositinXEdit;
    QLineEdit* FBlockPositinYEdit;
    QPushButton* FHelpButton;
    QPushButton* FOk;
    QPushButton* FCancel;
};

// The picture of mesh orientation `direct` (0..3): the origin corner of the
// mesh and its two axis arrows, ① the vertical and ② the horizontal one.
QPixmap OrientationPicture(int direct, int size);

} // namespace kavelto::ui
