#include "ui/entry/MeshDataPrint.h"

#include "core/output/MeshDataReport.h"
#include "ui/app/MainUnit.h"
#include "ui/entry/GridDataInputUnit.h"
#include "ui/report/ReportExport.h"
#include "ui/report/ReportPreview.h"

#include <memory>

namespace kavelto::ui {

void PrintMeshData(const TInputData& doc, QWidget* parent, const QString& fileName) {
    auto list = std::make_shared<TListDocument>();
    AddMeshDataList(*list, doc);
    TReportJob job = MakeReportJob(doc, fileName.toStdString());
    job.Add(std::move(list));
    ReportPreviewer().Show(parent, std::move(job));
}

void InstallMeshDataPrint(TMainForm& form, std::function<TMeshInputForm*()> editor) {
    TMainForm* main = &form;
    form.SetCommandHandler(TCommand::PrintDataItem, [main, editor] {
        TMeshInputForm* e = editor();
        e->SetInputData(&main->InputData());
        e->showMinimized();
        e->InputPrintOut();
        // Freed now, not at the next turn of the event loop: the command is over for it.
        delete e;
    });
}

} // namespace kavelto::ui
