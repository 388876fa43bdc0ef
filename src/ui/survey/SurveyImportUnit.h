#pragma once
// "測量データ取込": survey files (LandXML surfaces, DEM rasters, point text, LAS) into the
// mesh heights. The user lists the files with the target of each, places the mesh on the
// site (origin, rotation; for a project without points also the span), previews which mesh
// points the surfaces cover, and imports. Reading and sampling happen in the preview with
// progress and キャンセル; the project changes only on 取込.

#include "core/survey/SurfaceImport.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kavelto {
class IProgress;
class IPrompter;
class TInputData;
} // namespace kavelto

namespace kavelto::ui {

class TMessageProgressForm;

// The coverage of a planned import drawn as the plan shows it, north up: green where every
// surface gives a height, amber where only some do, grey for a mesh point none covers.
class TCoverageView : public QWidget {
    Q_OBJECT
public:
    explicit TCoverageView(QWidget* parent = nullptr);
    void SetPlan(const survey::TSurveyImportPlan* plan);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const survey::TSurveyImportPlan* FPlan = nullptr;
};

class TSurveyImportForm : public QDialog {
    Q_OBJECT
public:
    explicit TSurveyImportForm(QWidget* parent = nullptr);

    // Binds the dialog to the document and fills the georeference from the project's.
    void SetInputData(TInputData* doc);
    // Errors of the buttons go to the prompter's error box.
    void SetPrompter(IPrompter* prompter) { FPrompter = prompter; }
    // The progress window of long reads (with キャンセル); null: none.
    void SetProgressWindow(TMessageProgressForm* window) { FProgressWindow = window; }
    // The file picker; tests answer it. Default: a Qt file dialog.
    void SetFilePicker(std::function<QStringList()> pick) { FPickFiles = std::move(pick); }

    // A row per file; a LandXML file lists its surfaces. The target is the first one no row
    // has yet.
    void AddFile(const QString& path);
    void RemoveSelected();
    // The import as the controls describe it; refuses numbers that are not numbers.
    survey::TSurveyImportRequest Request() const;
    // Reads the surfaces and shows the coverage and the summary. False when cancelled.
    bool Preview();
    // Origin := the corner of the surfaces' common extent where the mesh indices start
    // counting up for the project's orientation (whole metres, inside); rotation 0.
    bool OriginFromSurfaces();
    // Plans (unless the preview is current) and applies. False when cancelled.
    bool Import();
    // The summary of the last plan, as the dialog shows it.
    QString SummaryText() const;

    QTableWidget* FilesGrid() const { return FGrid; }
    QLineEdit* OriginEEdit() const { return FOriginE; }
    QLineEdit* OriginNEdit() const { return FOriginN; }
    QLineEdit* AngleEdit() const { return FAngle; }
    QLineEdit* MeshSpanEdit() const { return FSpan; }
    QLineEdit* ExtentEdit() const { return FExtent; }
    QLabel* SummaryLabel() const { return FSummary; }
    QPushButton* ImportButton() const { return FImport; }
    const std::optional<survey::TSurveyImportPlan>& Plan() const { return FPlan; }

private:
    void InputsChanged();
    QComboBox* TargetBox(int row) const;
    QComboBox* SurfaceBox(int row) const;

    TInputData* FInputData = nullptr;
    IPrompter* FPrompter = nullptr;
    TMessageProgressForm* FProgressWindow = nullptr;
    std::function<QStringList()> FPickFiles;
    std::optional<survey::TSurveyImportPlan> FPlan;
    bool FPlanCurrent = false;

    QTableWidget* FGrid;
    QLineEdit* FOriginE;
    QLineEdit* FOriginN;
    QLineEdit* FAngle;
    QLineEdit* FSpan;
    QLineEdit* FExtent; // limits the points made for a project without points
    TCoverageView* FCoverage;
    QLabel* FSummary;
    QPushButton* FImport;
};

} // namespace kavelto::ui
