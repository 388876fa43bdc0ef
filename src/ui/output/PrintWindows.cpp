#include "ui/output/PrintWindows.h"

#include "ui/app/MainUnit.h"
#include "ui/output/PrintOutUnit.h"

namespace kavelto::ui {

void InstallPrintWindows(TMainForm& form) {
    auto* printout = new TPrintoutForm(&form);
    TMainForm* main = &form;
    printout->SetHelp([main](const QString& topic, const QString& anchor) { main->OpenHelp(topic, anchor); });
    // Assigned before every showing, so the printouts offered follow the current phases.
    form.SetCommandHandler(TCommand::PrintMeshCalcItem, [main, printout] {
        printout->SetInputData(&main->InputData());
        printout->SetFileName(main->FileName());
        printout->Execute(0);
    });
}

} // namespace kavelto::ui
