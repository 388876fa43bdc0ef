#include "ui/haul/HaulWindows.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/document/DataUnit.h"
#include "ui/app/MainUnit.h"
#include "ui/app/ToolWindow.h"
#include "ui/display/ViewUnit.h"
#include "ui/haul/AllRootSelectUnit.h"
#include "ui/haul/CalcOutCarryUnit.h"
#include "ui/haul/CalcOutRootUnit.h"
#include "ui/haul/CalcTransportUnit.h"
#include "ui/haul/LengthGroupUnit.h"

namespace kavelto::ui {

void InstallHaulWindows(TMainForm& form) {
    TMainForm* main = &form;
    const auto findView = [main]() -> TViewForm* {
        for (QMdiSubWindow* child : main->MdiArea()->subWindowList()) {
            if (auto* view = qobject_cast<TViewForm*>(child->widget())) {
                return view;
            }
        }
        return nullptr;
    };
    const auto help = [main](const QString& topic, const QString& anchor) { main->OpenHelp(topic, anchor); };

    auto* balance = new TCalcPhase2Form(&form);
    auto* selector = new TAllRootSelectForm(&form);
    auto* routes = new TCalcOutRootForm(&form);
    auto* hauls = new TCalcOutCarryForm(&form);
    auto* classes = new TLengthGroupForm(&form);

    balance->SetHelp(help);
    selector->SetHelp(help);
    routes->SetHelp(help);
    hauls->SetHelp(help);
    classes->SetHelp(help);
    balance->SetPlanView(findView);
    selector->SetPlanView(findView);
    routes->SetPlanView(findView);
    balance->SetProgressWindow(form.MessageProgressForm());

    const auto openRoutes = [main, routes] {
        routes->SetInputData(&main->InputData());
        routes->Execute();
    };
    const auto openHauls = [main, hauls] {
        hauls->SetInputData(&main->InputData());
        hauls->Execute();
    };
    balance->SetTables(openRoutes, openHauls);

    form.SetCommandHandler(TCommand::CalcPhase2Item, [main, balance] {
        balance->SetInputData(&main->InputData());
        balance->Execute();
    });
    form.SetCommandHandler(TCommand::Action1, [main, classes] {
        classes->SetInputData(&main->InputData());
        classes->Execute();
    });
    form.SetCommandHandler(TCommand::RootViewItem, openRoutes);
    form.SetCommandHandler(TCommand::CarryViewItem, openHauls);

    // 運土線表示切替: the plan's own mouse commands and area marks give way to looking at
    // routes, and the selector opens.
    auto* openSelector = new QAction(QStringLiteral("運土線表示切替"), &form);
    openSelector->setObjectName(QString::fromLatin1(TViewForm::kRouteSelectorCommand));
    QObject::connect(openSelector, &QAction::triggered, &form, [main, selector, findView] {
        main->Guard([main, selector, findView] {
            TInputData& doc = main->InputData();
            doc.NpPickPosEnabled = false;
            if (TViewForm* view = findView()) {
                // The view releases its tool-bar commands, takes up route picking and closes
                // the selector again when its haul page is left.
                view->SetRouteSelector(selector, [selector](TInputData* d) {
                    selector->SetInputData(d);
                    selector->RootBoxSetData();
                    PlaceToolWindow(selector);
                });
                view->ShowRouteSelector();
                return;
            }
            selector->SetInputData(&doc);
            selector->Execute();
        });
    });

    form.AddPhaseListener([balance, selector, routes](int phase, bool) {
        // New blocks (a volume calculation, another project) make the open balancing grid
        // stale: storing it would put one project's corrections into another.
        if (phase == 3 && balance->isVisible()) {
            balance->Fill();
        }
        if (phase >= 4 && phase <= 6 && balance->isVisible()) {
            balance->BtnChange();
        }
        if (phase == 5 && selector->isVisible()) {
            selector->RootBoxSetData();
        }
        // The open distance table lists the routes there are now (none after another project),
        // not those it was opened with.
        if (phase == 5 && routes->isVisible()) {
            routes->Fill();
        }
    });
}

} // namespace kavelto::ui
