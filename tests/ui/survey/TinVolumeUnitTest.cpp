// The window "TIN法による土量比較": the figures it shows are the core's, they are kept with the
// project, キャンセル leaves the last figures, and its difference map reaches the plan view.

#include "ui/survey/TinVolumeUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/common/NumberFormat.h"
#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/survey/Georeference.h"
#include "core/survey/SurfaceReader.h"
#include "core/survey/TinVolumeSite.h"
#include "core/survey/TinVolumeStore.h"
#include "ui/app/MainUnit.h"
#include "ui/display/ViewUnit.h"
#include "ui/survey/TinVolumeLayer.h"
#include "ui/survey/TinVolumeWindows.h"

namespace kavelto::ui {
namespace {

// A LandXML TIN over [-10, 110]² in squares of `step`, heights z(x, y).
void WriteLandXml(const QString& path, double step, double (*z)(double, double)) {
    // With step 3 this gives n = 40 squares a side (41 points a row); with step 8 it gives 15.
    // Both cover the mesh's 0..100 m with 10 m to spare on each side.
    const int n = int(120 / step);
    QString text = QStringLiteral(
        "<?xml version=\"1.0\"?>\n<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\">"
        "<Surfaces><Surface name=\"S\"><Definition surfType=\"TIN\"><Pnts>\n");
    // Points are numbered from 1, row by row. Their text is written northing first, then easting
    // and height, as LandXML points are; with n = 40, the point at j = 1, i = 0 gets id 42.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const double x = -10 + i * step, y = -10 + j * step;
            text += QStringLiteral("<P id=\"%1\">%2 %3 %4</P>\n")
                        .arg(j * (n + 1) + i + 1)
                        .arg(y, 0, 'f', 6)
                        .arg(x, 0, 'f', 6)
                        .arg(z(x, y), 0, 'f', 6);
        }
    text += QStringLiteral("</Pnts><Faces>\n");
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // a is the square's lower-left corner, b its right neighbour, c the corner above b and
            // d the corner above a. With n = 40 and a = 1, this gives b = 2, c = 43 and d = 42.
            const int a = j * (n + 1) + i + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
            // QString::arg fills every copy of the lowest marker left, so a goes into both %1 and
            // c into both %3; the square becomes triangles a-b-c and a-c-d.
            text += QStringLiteral("<F>%1 %2 %3</F><F>%1 %3 %4</F>\n").arg(a).arg(b).arg(c).arg(d);
        }
    text += QStringLiteral("</Faces></Definition></Surface></Surfaces></LandXML>\n");
    // The QFile closes and flushes when it leaves scope. A failed open returns from this void
    // function through ASSERT_TRUE.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// A plane rising 0.05 m per metre east, plus a wave of amplitude 0.5 along north. At (0, 0) it is
// 10.
double Ground(double x, double y) {
    return 10 + 0.05 * x + 0.5 * std::sin(y / 7);
}
// A step at x = 50. The plan TIN's points lie at x = 46 and 54, so its triangles slope across the
// step. Mesh points at exactly x = 50 take 12.
double Plan(double x, double) {
    return x < 50 ? 11.0 : 12.0;
}

struct TinVolumeWindow : testing::Test {
    QTemporaryDir Dir;
    TInputData Doc;
    QString GroundPath, PlanPath;

    // The 11 × 11 mesh points at a 10 m span give the 100 cells of the check below. Their heights
    // come from the same two functions, so they agree with the surfaces at the nodes.
    void SetUp() override {
        GroundPath = Dir.filePath(QStringLiteral("ground.xml"));
        PlanPath = Dir.filePath(QStringLiteral("plan.xml"));
        WriteLandXml(GroundPath, 3, Ground);
        WriteLandXml(PlanPath, 8, Plan);
        Doc.SetMeshSpan(10);
        Doc.SetCalcType(1);
        // Mesh X east, Y north: the surfaces are written in mesh metres.
        Doc.SetGridDirect(0);
        Doc.SetArrowStyle(0);
        for (std::int32_t y = 0; y <= 10; ++y)
            for (std::int32_t x = 0; x <= 10; ++x) {
                TGridData d;
                d.X = x;
                d.Y = y;
                d.GH = Ground(x * 10, y * 10);
                d.FH = Plan(x * 10, y * 10);
                Doc.SetMeshData(d);
            }
    }
    // The shown map is kept outside the fixture and is looked up by document, so it is cleared
    // here before Doc goes away.
    void TearDown() override { ShowTinVolumeMap(nullptr, nullptr); }

    // The core's own figures for the same files and mesh, read and computed without progress, as
    // the expected values for the window.
    survey::TTinVolumeResult Direct() {
        const auto g = survey::LoadTinSurface(survey::ParseSurfaceSource(GroundPath.toStdString()), nullptr);
        const auto p = survey::LoadTinSurface(survey::ParseSurfaceSource(PlanPath.toStdString()), nullptr);
        return survey::CalcTinVolume(Doc, g, p, survey::MeshToSiteOf(Doc), nullptr);
    }
    // A cell with no item reads as empty text, so a table that was never filled compares as "".
    static QString Text(TTinVolumeForm& form, int row, int col) {
        const QTableWidgetItem* item = form.Table()->item(row, col);
        return item == nullptr ? QString() : item->text();
    }
};

TEST_F(TinVolumeWindow, ShowsTheCoresFiguresAndKeepsThemWithTheProject) {
    const survey::TTinVolumeResult direct = Direct();
    ASSERT_EQ(direct.Cells.size(), 100u);
    {
        // The form lives only in this block. The figures shown after loading must then come from
        // the saved project alone.
        TTinVolumeForm form;
        form.SetInputData(&Doc);
        form.SetSources(GroundPath, PlanPath);
        ASSERT_TRUE(form.Calculate()) << form.Info()->text().toStdString();
        const auto text = [](const std::string& s) { return QString::fromStdString(s); };
        // Row 0 holds cut and row 1 fill. Column 0 is the TIN method, column 1 the mesh cells,
        // column 3 their difference and column 4 the mesh method.
        EXPECT_EQ(Text(form, 0, 0), text(FormatNumber("%.3n", direct.Cut)));
        EXPECT_EQ(Text(form, 1, 0), text(FormatNumber("%.3n", direct.Fill)));
        EXPECT_EQ(Text(form, 0, 1), text(FormatNumber("%.3n", direct.MeshCellCut)));
        EXPECT_EQ(Text(form, 1, 1), text(FormatNumber("%.3n", direct.MeshCellFill)));
        EXPECT_EQ(
            Text(form, 1, 3),
            text(FormatNumber("%.2f", survey::DifferencePercent(direct.Fill, direct.MeshCellFill)) + "%"));
        EXPECT_EQ(Text(form, 0, 4), text(FormatNumber("%.0n", direct.MeshCut)));
        EXPECT_EQ(Text(form, 1, 4), text(FormatNumber("%.0n", direct.MeshFill)));
        EXPECT_TRUE(form.Info()->text().contains(QStringLiteral("100")));
        EXPECT_FALSE(Doc.GetPhase(2)) << "the mesh method was computed on a copy";
        EXPECT_TRUE(Doc.EditFlg()) << "the check is kept with the project";
    }
    // Saved and loaded again: a new window shows the surfaces and the figures without asking.
    const std::string file = Dir.filePath(QStringLiteral("site.msh")).toStdString();
    // After loading, the window fills its paths and figures from the project without Calculate
    // being called.
    ASSERT_TRUE(Doc.FileSave(file));
    TInputData again;
    again.FileLoad(file);
    TTinVolumeForm form;
    form.SetInputData(&again);
    EXPECT_EQ(form.GroundEdit()->text(), GroundPath);
    EXPECT_EQ(form.PlanEdit()->text(), PlanPath);
    EXPECT_EQ(Text(form, 0, 0), QString::fromStdString(FormatNumber("%.3n", direct.Cut)));
}

TEST_F(TinVolumeWindow, CancelKeepsTheLastFigures) {
    TTinVolumeForm form;
    TRecordingProgress progress;
    form.SetProgress(&progress);
    form.SetInputData(&Doc);
    form.SetSources(GroundPath, PlanPath);
    // The run is cancelled at the first progress step. No figures may then reach the table or the
    // project, and the button must work again.
    progress.CancelAfter(1);
    EXPECT_FALSE(form.Calculate());
    EXPECT_TRUE(Text(form, 0, 0).isEmpty());
    EXPECT_FALSE(survey::StoredTinVolume(Doc).has_value());
    EXPECT_TRUE(form.Info()->text().contains(QStringLiteral("中止")));
    EXPECT_TRUE(form.CalcButton()->isEnabled());
}

TEST_F(TinVolumeWindow, MissingSurfaceIsAskedFor) {
    TTinVolumeForm form;
    form.SetInputData(&Doc);
    // An empty plan path is refused with a request for both files.
    form.SetSources(GroundPath, QString());
    EXPECT_FALSE(form.Calculate());
    EXPECT_EQ(form.Info()->text(), QStringLiteral("地盤面と計画面のファイルを指定してください。"));
    // The asker stands in for the file dialog, so Browse puts its path into the edit without a
    // real dialog.
    form.SetPathAsker([this](const QString&) { return PlanPath; });
    form.Browse(form.PlanEdit());
    EXPECT_EQ(form.PlanEdit()->text(), PlanPath);
}

// The map lies on the mesh pages of the plan until it is hidden or the points change.
TEST_F(TinVolumeWindow, DifferenceMapOnThePlan) {
    TTinVolumeForm form;
    form.SetInputData(&Doc);
    form.SetSources(GroundPath, PlanPath);
    ASSERT_TRUE(form.Calculate());
    ASSERT_NE(ShownTinVolumeMap(&Doc), nullptr);

    // The difference map is shown by the rendered plan changing when it is hidden.
    TViewForm view(nullptr);
    view.SetInputData(&Doc);
    view.SetScale(2);
    view.SetBasePoint({-20, -20});
    const QImage with = view.RenderPlan(QSize(400, 300));
    form.MapCheck()->setChecked(false);
    EXPECT_EQ(ShownTinVolumeMap(&Doc), nullptr);
    const QImage without = view.RenderPlan(QSize(400, 300));
    EXPECT_NE(with, without);

    form.MapCheck()->setChecked(true);
    ASSERT_NE(ShownTinVolumeMap(&Doc), nullptr);
    // Only a change of the mesh data drops the map; a change of display style keeps it.
    TinVolumeMapDataChanged(CDT_ViewStyle);
    EXPECT_NE(ShownTinVolumeMap(&Doc), nullptr) << "a display setting leaves the cells as they are";
    TinVolumeMapDataChanged(CDT_MeshData);
    EXPECT_EQ(ShownTinVolumeMap(&Doc), nullptr);
}

// The command under データ操作 is offered once there are mesh points; a survey import of a
// ground and a plan not compared yet opens the window with them.
TEST_F(TinVolumeWindow, CommandAndSurveyImport) {
    TMainForm main;
    TScriptedPrompter prompter;
    main.SetPrompter(&prompter);
    InstallTinVolumeWindow(main);
    QAction* command = main.findChild<QAction*>(QStringLiteral("TinVolumeItem"));
    ASSERT_NE(command, nullptr);
    // The command stays disabled until phase 1 is set.
    EXPECT_FALSE(command->isEnabled());
    main.InputData().SetPhase(1, true);
    EXPECT_TRUE(command->isEnabled());

    auto* window = main.findChild<TTinVolumeForm*>();
    ASSERT_NE(window, nullptr);
    // With no survey settings stored, a replaced mesh leaves the window closed.
    emit main.MeshReplaced(); // a CSV import: nothing to compare
    EXPECT_FALSE(window->isVisible());
    survey::TSurveySettings settings;
    settings.Sources = {{survey::TSurfaceTarget::Ground, GroundPath.toStdString()},
                        {survey::TSurfaceTarget::Plan, PlanPath.toStdString()}};
    // Once a ground and a plan source are stored, the next replacement opens the window with their
    // paths.
    survey::StoreSurveySettings(main.InputData(), settings);
    emit main.MeshReplaced();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->GroundEdit()->text(), GroundPath);
    EXPECT_EQ(window->PlanEdit()->text(), PlanPath);
}

} // namespace
} // namespace kavelto::ui
