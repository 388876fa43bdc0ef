/*
 * Creates the volume summary, per-mesh table, change-rate and DXF windows once, as children of the
 * main form, and binds three commands to them. Each handler hands its window the main form's
 * current input data just before Execute, so it works on the document loaded at that moment. All
 * three result windows share one help callback, and the summary is handed the table and rate
 * windows.
 */
#include "ui/output/ResultWindows.h"

#include "ui/app/MainUnit.h"
#include "ui/output/CalcOutDetailUnit.h"
#include "ui/output/CalcOutView.h"
#include "ui/output/DXFOutUnit.h"
#include "ui/volumes/RateCalcUnit.h"

namespace kavelto::ui {

void InstallResultWindows(TMainForm& form) {
    auto* summary = new TCalcOutForm(&form);
    auto* detail = new TCalcAllForm(&form);
    auto* rates = new TTargetRateCalcForm(&form);
    TMainForm* main = &form;
    const auto help = [main](const QString& topic, const QString& anchor) { main->OpenHelp(topic, anchor); };
    summary->SetHelp(help);
    detail->SetHelp(help);
    rates->SetHelp(help);
    summary->SetDetailForm(detail);
    summary->SetRateForm(rates);

    // The data pointer is fetched at every command rather than at install time.
    form.SetCommandHandler(TCommand::CalcOutSumDataItem, [main, summary] {
        summary->SetInputData(&main->InputData());
        summary->Execute();
    });
    form.SetCommandHandler(TCommand::CalcOutDetailItem, [main, detail] {
        detail->SetInputData(&main->InputData());
        detail->Execute();
    });

    auto* dxf = new TDXFOutForm(&form);
    form.SetCommandHandler(TCommand::DXFOutItem, [main, dxf] {
        dxf->SetInputData(&main->InputData());
        dxf->Execute();
    });
}

} // namespace kavelto::ui
