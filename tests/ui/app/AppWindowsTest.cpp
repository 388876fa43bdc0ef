// The whole program as main() puts it together, driven the way a new user meets it: open
// projects one after the other, import points, close.
#include "ui/app/AppWindows.h"

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/app/FileDialogs.h"
#include "ui/app/MainUnit.h"
#include "ui/display/ViewUnit.h"
#include "ui/entry/CSVInputUnit.h"
#include "ui/entry/GridDataInputUnit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <utility>

namespace kavelto::ui {
namespace {

class TOpenAnswers : public IFileDialogs {
public:
    QString Next;
    QString OpenProject() override { return std::exchange(Next, QString()); }
    QString SaveProject(const std::optional<QString>&) override { return {}; }
    QString OpenPicture() override { return {}; }
};

// Three layers with topsoil, as most sites have: loading one goes through setters that a
// project of five layers without options never calls.
QString WriteSite(const QString& path, std::int32_t x0, std::int32_t y0, std::int32_t size) {
    TInputData doc;
    doc.SetLayer(3);
    doc.SetHyoudo(true);
    doc.SetLayerName(1, "砂質土");
    doc.SetPhase(0, true); // base settings confirmed: the mesh editor is offered
    for (std::int32_t y = y0; y < y0 + size; ++y) {
        for (std::int32_t x = x0; x < x0 + size; ++x) {
            TGridData p = doc.GetXYToData(x, y);
            p.X = x;
            p.Y = y;
            p.GH = 10 + x;
            p.FH = 9;
            doc.SetMeshData(p);
        }
    }
    EXPECT_TRUE(doc.FileSave(QFile::encodeName(path).toStdString()));
    return path;
}

class AppWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        form = std::make_unique<TMainForm>();
        form->SetPrompter(&prompter);
        form->SetFileDialogs(&dialogs);
        InstallWindows(*form);
        form->resize(1024, 768);
        form->show();
        QApplication::processEvents(); // the first showing makes the plan view and fits it
        view = form->findChild<TViewForm*>();
        ASSERT_NE(view, nullptr);
        small = WriteSite(dir.filePath(QStringLiteral("small.msh")), 0, 0, 3);
        large = WriteSite(dir.filePath(QStringLiteral("large.msh")), 100, 50, 40);
    }
    void TearDown() override { form.reset(); }

    void Open(const QString& path) {
        dialogs.Next = path;
        form->Action(TCommand::OpenAction)->trigger();
    }

    TMeshInputForm* OpenEditor() {
        form->Action(TCommand::InputMeshItem)->trigger();
        return form->findChild<TMeshInputForm*>();
    }

    // The plan shows the whole site when fitting it again changes nothing.
    void ExpectFitted(const char* after) {
        const double scale = view->Scale();
        const TDoublePoint base = view->BasePoint();
        view->FitAll();
        EXPECT_DOUBLE_EQ(scale, view->Scale()) << after;
        EXPECT_DOUBLE_EQ(base.X, view->BasePoint().X) << after;
        EXPECT_DOUBLE_EQ(base.Y, view->BasePoint().Y) << after;
    }

    QTemporaryDir dir;
    TScriptedPrompter prompter;
    TOpenAnswers dialogs;
    QString small;
    QString large;
    std::unique_ptr<TMainForm> form;
    TViewForm* view = nullptr;
};

TEST_F(AppWindows, AProjectJustOpenedIsReplacedAndClosedWithoutQuestion) {
    Open(small);
    ASSERT_EQ(form->InputData().GetInputMeshCount(), 9);
    EXPECT_FALSE(form->InputData().EditFlg());
    Open(large);
    OpenEditor();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(prompter.Prompts().empty());
}

TEST_F(AppWindows, TheWholeSiteIsShownAfterEveryLoad) {
    Open(small);
    ExpectFitted("開く");
    form->OpenFileNamed(large); // a dropped file
    ExpectFitted("a dropped file");
    form->Action(TCommand::NewDataAction)->trigger();
    ExpectFitted("新規作成");
}

TEST_F(AppWindows, ReplacingTheProjectRebindsTheOpenEditor) {
    Open(large);
    TMeshInputForm* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->TreeClick(editor->YTopNode());
    editor->SelectListRow(5);
    ASSERT_GT(editor->InputIndex(), 0);

    Open(small);
    EXPECT_EQ(editor->InputIndex(), 0);
    EXPECT_EQ(editor->InputText(0).toStdString(), "");
    EXPECT_EQ(editor->ListModel()->rowCount(), 0);
    EXPECT_EQ(editor->YTopNode()->childCount(), 3); // rows 0-2 of the new project

    // Registering now changes the point of the new project that the row names, and no other.
    editor->SetInputText(0, QStringLiteral("1"));
    editor->SetInputText(1, QStringLiteral("2"));
    editor->SetInputText(3, QStringLiteral("25"));
    editor->Register();
    const TInputData& doc = form->InputData();
    EXPECT_EQ(doc.GetInputMeshCount(), 9);
    for (std::int32_t i = 0; i < doc.MeshCount(); ++i) {
        const TGridData p = doc.GetIndexToData(i);
        EXPECT_EQ(p.GH, p.X == 1 && p.Y == 2 ? 25 : 10 + p.X) << p.X << "," << p.Y;
    }

    prompter.AddAnswer(TMsgButton::No); // the change is not saved
    form->Action(TCommand::NewDataAction)->trigger();
    EXPECT_EQ(editor->YTopNode()->childCount(), 0);
    EXPECT_EQ(editor->InputIndex(), 0);
}

TEST_F(AppWindows, CsvImportShowsTheWholeSiteWithTheEditorInFront) {
    Open(small);
    TMeshInputForm* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowType(), Qt::Tool) << "a tool window stays over the main window";
    const QString csv = dir.filePath(QStringLiteral("points.csv"));
    {
        std::ofstream out(QFile::encodeName(csv).toStdString(), std::ios::binary);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                out << 200 + x << ',' << 300 + y << ",9.0,10.0\r\n";
    }
    auto* import = form->findChild<TCSVInputForm*>();
    ASSERT_NE(import, nullptr);
    import->SetFilePicker([&] { return csv; });
    import->SetPreviewRunner([&] {
        // Closing the preview hands the focus back to the main window.
        form->activateWindow();
        QApplication::processEvents();
        return true;
    });
    editor->CsvInputButton()->click();
    QApplication::processEvents();

    EXPECT_EQ(form->InputData().GetInputMeshCount(), 909);
    ExpectFitted("CSV入力");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), editor);
}

} // namespace
} // namespace kavelto::ui
