/*
 * Tests that the mesh editor's 印刷 button and the PrintDataItem command both send a list report of
 * the input mesh to the recording previewer. The previewer keeps each job with its parent widget.
 * PrintDataItem closes an open editor after printing; without one, it makes an editor for the
 * printing and frees it again.
 */
#include "ui/entry/MeshDataPrint.h"

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/output/ReportDocument.h"
#include "ui/app/MainUnit.h"
#include "ui/entry/EntryWindows.h"
#include "ui/entry/GridDataInputUnit.h"
#include "ui/report/ReportTestSupport.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kavelto::ui {
namespace {

// Takes the job's first part as a TListDocument and its first item as a TReportTable. at() and
// std::get throw when the job has another shape, which fails the test.
TReportTable PrintedTable(const TReportJob& job) {
    const auto& list = std::get<std::shared_ptr<TListDocument>>(job.Parts.at(0));
    return std::get<TReportTable>(list->Items().at(0)).Whole();
}

TEST(MeshDataPrint, DataPrintClosesAnOpenEditorAfterPrinting) {
    TMainForm form;
    TScriptedPrompter prompter;
    form.SetPrompter(&prompter);
    InstallEntryWindows(form);
    test::TRecordingPreviewer previewer;
    TGridData p;
    p.X = 3;
    p.Y = 4;
    p.GH = 10;
    p.FH = 11;
    form.InputData().SetPhase(0, true);
    form.InputData().SetMeshData(p);

    form.Action(TCommand::InputMeshItem)->trigger();
    QPointer<TMeshInputForm> editor = form.findChild<TMeshInputForm*>();
    ASSERT_TRUE(editor);
    // The editor's own 印刷: the preview over the editor.
    ASSERT_TRUE(editor->PrintButton()->isEnabled());
    editor->PrintButton()->click();
    ASSERT_EQ(previewer.Jobs.size(), 1u);
    EXPECT_EQ(previewer.Parents[0], editor.data());
    // The X of 3 prints as "3 ", with a trailing space.
    EXPECT_EQ(PrintedTable(previewer.Jobs[0]).Cell(0, 1).Text, "3 ");

    form.Action(TCommand::PrintDataItem)->trigger();
    ASSERT_EQ(previewer.Jobs.size(), 2u);
    EXPECT_EQ(previewer.Parents[1], &form); // the editor lay minimised
    const TReportTable& t = PrintedTable(previewer.Jobs[1]);
    EXPECT_EQ(t.Title, "入力メッシュデータ");
    // A single stored point gives a table whose RowCount is 2.
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_FALSE(editor);

    // Without an open editor one is made for the printing and freed again.
    form.Action(TCommand::PrintDataItem)->trigger();
    // A third job is made, and no TMeshInputForm is left as a child of the main form.
    EXPECT_EQ(previewer.Jobs.size(), 3u);
    EXPECT_EQ(form.findChild<TMeshInputForm*>(), nullptr);
}

} // namespace
} // namespace kavelto::ui
