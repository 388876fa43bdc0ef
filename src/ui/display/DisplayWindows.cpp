#include "ui/display/DisplayWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include "core/document/DataUnit.h"
#include "ui/app/MainUnit.h"
#include "ui/display/EditHistoryUnit.h"
#include "ui/display/LengthColorUnit.h"
#include "ui/display/RasterFile.h"
#include "ui/display/ViewUnit.h"

namespace kavelto::ui {

void InstallDisplayWindows(TMainForm& form) {
    TMainForm* main = &form;
    form.SetPlanViewFactory([main]() -> QWidget* {
        auto* view = new TViewForm(main);
        view->SetInputData(&main->InputData());
        // A calculation changes the phases without touching what the mouse edits keep: the
        // edits made before it can still be taken back, but no longer with the results of then.
        main->AddPhaseListener([view = QPointer<TViewForm>(view)](int, bool) {
            if (view) {
                view->History().PhaseChanged();
            }
        });
        // Once the window has its size, the whole plan is shown; so it is whenever another
        // project or a new set of points arrives, rather than the old site's view of it.
        QTimer::singleShot(0, view, [view] { view->FitAll(); });
        const auto fit = [main, view] { main->Guard([view] { view->FitAll(); }); };
        QObject::connect(main, &TMainForm::DocumentReplaced, view, fit);
        QObject::connect(main, &TMainForm::MeshReplaced, view, fit);
        return view;
    });
    form.SetRasterLoader(
        [main](const QString& path) { main->Guard([main, &path] { OpenRaster(main->InputData(), path); }); });
    auto* colors = new TLineColorChangeForm(&form);
    colors->SetHelp([main](const QString& topic, const QString& anchor) { main->OpenHelp(topic, anchor); });
    form.SetCommandHandler(TCommand::CarryColorItem, [main, colors] {
        colors->SetInputData(&main->InputData());
        colors->exec();
    });
}

TViewForm* PlanView(const TMainForm& form) {
    for (QMdiSubWindow* child : form.MdiArea()->subWindowList()) {
        if (auto* view = qobject_cast<TViewForm*>(child->widget())) {
            return view;
        }
    }
    return nullptr;
}

} // namespace kavelto::ui
