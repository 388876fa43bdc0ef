/*
 * Sets up a tool window for comparing volumes between two surfaces and wires it to the main
 * window's events; the window is found again as a child of the main window with the object name
 * TinVolumeForm. The menu command and OpenTinVolumeWith both go through Open, which hands the
 * window the current project before showing it. A mesh replacement may open the window with the
 * imported ground and plan sources. A document replacement resets the window.
 */
#include "ui/survey/TinVolumeWindows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "core/document/DataUnit.h"
#include "core/survey/Georeference.h"
#include "core/survey/TinVolumeStore.h"
#include "ui/app/MainUnit.h"
#include "ui/app/MessageProgressUnit.h"
#include "ui/survey/TinVolumeLayer.h"
#include "ui/survey/TinVolumeUnit.h"

namespace kavelto::ui {

namespace {

constexpr const char* kCommandName = "TinVolumeItem";

// Null when no child of the main window carries that object name; Open and OpenTinVolumeWith then
// do nothing.
TTinVolumeForm* FormOf(TMainForm& main) {
    return main.findChild<TTinVolumeForm*>(QStringLiteral("TinVolumeForm"));
}

void Open(TMainForm& main) {
    TTinVolumeForm* form = FormOf(main);
    if (form == nullptr)
        return;
    // Passed on every opening rather than once at install, so the window gets the main window's
    // InputData as it is at that moment.
    form->SetInputData(&main.InputData());
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace

void InstallTinVolumeWindow(TMainForm& form) {
    auto* window = new TTinVolumeForm(&form);
    window->setWindowFlag(Qt::Tool);
    TMainForm* main = &form;
    // The window's own work is wrapped in the main window's Guard, as the menu command and the
    // import handler below are.
    window->SetGuard([main](const std::function<void()>& body) { main->Guard(body); });
    window->SetProgress(main->MessageProgressForm(), main->MessageProgressForm());
    // The map outlives no main window: the listener must not reach one that is gone.
    SetTinVolumeMapListener([alive = QPointer<TMainForm>(main)] {
        if (alive)
            alive->RedrawPlanViews();
    });

    auto* command = new QAction(QStringLiteral("TIN法による土量比較"), &form);
    command->setObjectName(QString::fromLatin1(kCommandName));
    // The enabled state follows phase 1 of the project; the phase listener below keeps it current.
    command->setEnabled(form.InputData().GetPhase(1));
    QObject::connect(command, &QAction::triggered, &form, [main] { main->Guard([main] { Open(*main); }); });
    if (auto* data = form.menuBar()->findChild<QMenu*>(QStringLiteral("DataMenu"))) {
        data->addSeparator();
        data->addAction(command);
    }
    // Changes to phases above 1 are ignored; for phase 0 or 1 the state is read again from the
    // project rather than from the listener's flag.
    form.AddPhaseListener([main, command](int phase, bool) {
        if (phase <= 1)
            command->setEnabled(main->InputData().GetPhase(1));
    });
    // After a survey import of both a ground and a plan surface that have not been compared
    // yet, the window opens with them, ready to compute.
    QObject::connect(&form, &TMainForm::MeshReplaced, window, [main] {
        main->Guard([main] {
            // Without survey settings there are no surface sources to offer, so nothing opens.
            const auto settings = survey::LoadSurveySettings(main->InputData());
            if (!settings)
                return;
            QString ground, plan;
            // When several assignments share a target, the last one wins.
            for (const survey::TSurfaceAssignment& a : settings->Sources) {
                if (a.Target == survey::TSurfaceTarget::Ground)
                    ground = QString::fromStdString(a.Source);
                else if (a.Target == survey::TSurfaceTarget::Plan)
                    plan = QString::fromStdString(a.Source);
            }
            const auto stored = survey::StoredTinVolume(main->InputData());
            // Opens only when both surfaces are known and differ from the pair of the stored
            // result: stored Ground A and Plan B with sources A and B again means no opening,
            // while A and C opens.
            if (ground.isEmpty() || plan.isEmpty() ||
                (stored && QString::fromStdString(stored->Ground) == ground &&
                 QString::fromStdString(stored->Plan) == plan))
                return;
            OpenTinVolumeWith(*main, ground, plan);
        });
    });
    // Another project: the window's figures belong to the old one.
    QObject::connect(&form, &TMainForm::DocumentReplaced, window, [window] {
        ShowTinVolumeMap(nullptr, nullptr);
        window->ProjectReplaced();
    });
}

void OpenTinVolumeWith(TMainForm& form, const QString& ground, const QString& plan) {
    // Open runs first, so the window holds the current project before SetSources fills in the
    // names; with no window both steps do nothing.
    Open(form);
    if (TTinVolumeForm* window = FormOf(form))
        window->SetSources(ground, plan);
}

} // namespace kavelto::ui
