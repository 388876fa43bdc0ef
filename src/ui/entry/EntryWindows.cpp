#include "ui/entry/EntryWindows.h"

#include "ui/app/MainUnit.h"
#include "ui/app/VirerProgressUnit.h"
#include "ui/entry/BaseDataUnit.h"
#include "ui/entry/CSVInputUnit.h"
#include "ui/entry/GridDataInputUnit.h"
#include "ui/entry/MeshDataPrint.h"

#include <QPointer>

#include <memory>

namespace kavelto::ui {

void InstallEntryWindows(TMainForm& form) {
    auto* base = new TBaseInputForm(&form);
    auto* csv = new TCSVInputForm(&form);
    TMainForm* main = &form;
    const auto help = [main](const QString& topic, const QString& anchor) { main->OpenHelp(topic, anchor); };
    base->SetHelp(help);

    form.SetCommandHandler(TCommand::InputBaseItem, [main, base] {
        base->SetInputData(&main->InputData());
        if (base->Execute()) {
            base->DataRenewal();
            main->RedrawPlanViews();
        }
    });

    // The editor frees itself when closed; the pointer then reads null.
    auto editor = std::make_shared<QPointer<TMeshInputForm>>();
    const auto makeEditor = [main, csv, help, editor]() -> TMeshInputForm* {
        if (!*editor) {
            *editor = new TMeshInputForm(main);
            (*editor)->SetProgress(main->ProgressForm(), main->ProgressForm());
            (*editor)->SetCsvInput(csv);
            (*editor)->SetHelp(help);
            QObject::connect(*editor, &TMeshInputForm::MeshImported, main, &TMainForm::MeshReplaced);
            // The preview opens over the editor, or over the main window while the editor
            // lies minimised for データ印刷.
            TMeshInputForm* e = *editor;
            e->SetPrintOut([main, e](TInputData& doc) {
                PrintMeshData(doc, e->isMinimized() ? static_cast<QWidget*>(main) : e, main->FileName());
            });
        }
        return *editor;
    };
    form.SetCommandHandler(TCommand::InputMeshItem, [main, makeEditor] {
        TMeshInputForm* e = makeEditor();
        e->SetInputData(&main->InputData());
        e->show();
        e->raise();
        e->activateWindow();
    });
    // An open editor shows the project it was given: one that replaces it must not be
    // edited through the rows and list positions of the one before.
    QObject::connect(main, &TMainForm::DocumentReplaced, main, [main, editor] {
        if (*editor)
            main->Guard([main, editor] { (*editor)->SetInputData(&main->InputData()); });
    });
    InstallMeshDataPrint(form, makeEditor);
}

} // namespace kavelto::ui
