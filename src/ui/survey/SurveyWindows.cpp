#include "ui/survey/SurveyWindows.h"

#include "core/common/Error.h"
#include "core/document/DataUnit.h"
#include "ui/app/Guard.h"
#include "ui/app/MainUnit.h"
#include "ui/survey/SurveyImportUnit.h"

#include <QAction>
#include <QMenu>

#include <memory>
#include <vector>

namespace kavelto::ui {

namespace {

// The project before and after the last import, to take it back.
struct TUndoImport {
    std::vector<std::uint8_t> Before;
    std::vector<std::uint8_t> After;
    bool EditFlgBefore = false;
};

} // namespace

void InstallSurveyWindows(TMainForm& form) {
    auto* dialog = new TSurveyImportForm(&form);
    TMainForm* main = &form;
    dialog->SetPrompter(&form.Prompter());
    dialog->SetProgressWindow(form.MessageProgressForm());

    auto* import = new QAction(QStringLiteral("測量データ取込"), &form);
    import->setObjectName(QStringLiteral("SurveyImportItem"));
    auto* undo = new QAction(QStringLiteral("測量データ取込を元に戻す"), &form);
    undo->setObjectName(QStringLiteral("SurveyUndoItem"));
    undo->setEnabled(false);
    auto state = std::make_shared<TUndoImport>();

    QObject::connect(import, &QAction::triggered, main, [main, dialog, undo, state] {
        RunGuarded(&main->Prompter(), [&] {
            TInputData& doc = main->InputData();
            dialog->SetInputData(&doc);
            std::vector<std::uint8_t> before;
            doc.SaveToBytes(before);
            const bool editBefore = doc.EditFlg();
            if (dialog->exec() != QDialog::Accepted)
                return;
            state->Before = std::move(before);
            state->EditFlgBefore = editBefore;
            doc.SaveToBytes(state->After);
            undo->setEnabled(true);
            emit main->MeshReplaced();
            main->RedrawPlanViews();
            main->Prompter().Notify(dialog->SummaryText().toStdString(), "測量データ取込",
                                    TMsgIcon::Information);
        });
    });
    QObject::connect(undo, &QAction::triggered, main, [main, undo, state] {
        RunGuarded(&main->Prompter(), [&] {
            TInputData& doc = main->InputData();
            std::vector<std::uint8_t> now;
            doc.SaveToBytes(now);
            undo->setEnabled(false);
            if (now != state->After)
                throw EKaveltoError("取込の後にデータが変更されているため、取込を元に戻せません。");
            doc.LoadFromBytes(state->Before);
            // Loading counts as opening a file; a project that had unsaved changes before the
            // import has them again and must still be offered for saving. The document has no
            // setter for its modified flag: a section set and removed again marks the edit
            // and leaves the project as it was.
            if (state->EditFlgBefore && !doc.EditFlg()) {
                doc.SetExtraSection("UNDO", {1});
                doc.SetExtraSection("UNDO", {});
            }
            state->Before.clear();
            state->After.clear();
            emit main->MeshReplaced();
            main->RedrawPlanViews();
        });
    });
    // Another project in the window: the import taken back would replace it.
    QObject::connect(main, &TMainForm::DocumentReplaced, undo, [undo, state] {
        undo->setEnabled(false);
        state->Before.clear();
        state->After.clear();
    });

    if (QMenu* data = form.findChild<QMenu*>(QStringLiteral("DataMenu"))) {
        QAction* before = nullptr;
        const QList<QAction*> actions = data->actions();
        for (int i = 0; i + 1 < actions.size(); ++i)
            if (actions[i] == form.Action(TCommand::InputMeshItem))
                before = actions[i + 1];
        data->insertAction(before, import);
        data->insertAction(before, undo);
    }
}

} // namespace kavelto::ui
