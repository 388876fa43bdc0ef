/*
 * Tests InstallEntryWindows on a TMainForm: the mesh input command stays disabled until phase 0 is
 * set, triggering it opens a single TMeshInputForm bound to the main form's document, and a new
 * editor is made once the old one has deleted itself.
 */
#include "ui/entry/EntryWindows.h"

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/app/MainUnit.h"
#include "ui/entry/GridDataInputUnit.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace kavelto::ui {
namespace {

TEST(EntryWindows, CommandsOpenTheEditorAgainAfterItWasClosed) {
    TMainForm form;
    TScriptedPrompter prompter;
    form.SetPrompter(&prompter);
    InstallEntryWindows(form);
    EXPECT_TRUE(form.Action(TCommand::InputBaseItem)->isEnabled());
    EXPECT_FALSE(form.Action(TCommand::InputMeshItem)->isEnabled()); // no base settings yet
    form.InputData().SetPhase(0, true);
    ASSERT_TRUE(form.Action(TCommand::InputMeshItem)->isEnabled());

    form.Action(TCommand::InputMeshItem)->trigger();
    QPointer<TMeshInputForm> first = form.findChild<TMeshInputForm*>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->InputData(), &form.InputData());
    // Triggering again while the editor is open reuses it rather than adding a second one.
    form.Action(TCommand::InputMeshItem)->trigger();
    EXPECT_EQ(form.findChildren<TMeshInputForm*>().size(), 1);

    first->close(); // frees itself
    // Flushing deferred deletes is what actually destroys the closed editor, so the QPointer reads
    // null afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    form.Action(TCommand::InputMeshItem)->trigger();
    EXPECT_EQ(form.findChildren<TMeshInputForm*>().size(), 1);
    EXPECT_TRUE(form.Action(TCommand::PrintDataItem)->isEnabled()); // the editor prints
}

} // namespace
} // namespace kavelto::ui
