#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

class TMainForm;
class TMeshInputForm;

// The mesh points as entered, one table in a list document, shown in the preview.
void PrintMeshData(const TInputData& doc, QWidget* parent, const QString& fileName);

// データ印刷: the mesh data editor (made when there is none, through `editor`) is bound to the
// document, minimised, prints, and is freed — an editor that was open closes.
void InstallMeshDataPrint(TMainForm& form, std::function<TMeshInputForm*()> editor);

} // namespace kavelto::ui
