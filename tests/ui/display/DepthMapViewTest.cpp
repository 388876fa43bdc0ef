// The cut/fill map in the plan view: the check box "切盛図" of the mesh pages, kept in the
// program's settings and not in the project, the map worked out once per change of the project,
// drawn under the grid with the background's brightening and a legend.

#include "ui/display/DepthMapUnit.h"

#include "core/display/DepthMap.h"
#include "core/display/PlanOverlays.h"
#include "core/document/DataUnit.h"
#include "ui/display/QPainterCanvas.h"
#include "ui/display/ViewUnit.h"

#include <QCheckBox>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavelto::ui {
namespace {

struct DepthMapView : testing::Test {
    QTemporaryDir Dir;
    QString SettingsPath;
    TInputData Doc;

    void SetUp() override {
        SettingsPath = Dir.filePath(QStringLiteral("Kavelto.ini"));
        SetPlanViewSettingsFile(SettingsPath);
        Doc.SetMeshSpan(10);
        // Ten by six points: the western half 1 m in fill, the eastern half 1 m in cut.
        for (std::int32_t y = 0; y < 6; ++y) {
            for (std::int32_t x = 0; x < 10; ++x) {
                TGridData d;
                d.X = x;
                d.Y = y;
                d.GH = 10;
                d.FH = x < 5 ? 11 : 9;
                Doc.SetMeshData(d);
            }
        }
        // Saved: no change of the project is pending.
        ASSERT_TRUE(Doc.FileSave(Dir.filePath(QStringLiteral("site.msh")).toStdString()));
    }
    void TearDown() override { SetPlanViewSettingsFile({}); }

    static std::vector<QCheckBox*> Checks(TViewForm& form) {
        std::vector<QCheckBox*> checks;
        for (QCheckBox* c : form.findChildren<QCheckBox*>()) {
            if (c->text() == QStringLiteral("切盛図")) {
                checks.push_back(c);
            }
        }
        return checks;
    }
    // The plan at 2 pixels a metre, mesh (0, 0) at pixel (40, 40).
    static QImage Render(TViewForm& form) {
        form.SetScale(2);
        form.SetBasePoint({-20, -20});
        return form.RenderPlan(QSize(400, 300));
    }
};

TEST_F(DepthMapView, TheChoiceIsTheProgramsAndOutlivesTheWindow) {
    {
        TViewForm form(nullptr);
        form.SetInputData(&Doc);
        const std::vector<QCheckBox*> checks = Checks(form);
        ASSERT_EQ(checks.size(), 2u) << "one on each mesh page";
        for (QCheckBox* c : checks) {
            EXPECT_FALSE(c->isChecked()) << "off at first";
        }
        checks[1]->click();
        EXPECT_TRUE(form.DepthMapView());
        EXPECT_TRUE(checks[0]->isChecked()) << "the two pages show the same choice";
        EXPECT_FALSE(Doc.EditFlg()) << "not a change of the project";
    }
    {
        TViewForm again(nullptr);
        EXPECT_TRUE(Checks(again)[0]->isChecked()) << "kept while the program runs";
    }
    EXPECT_TRUE(
        QSettings(SettingsPath, QSettings::IniFormat).value(QStringLiteral("PlanView/DepthMap")).toBool());
    SetPlanViewSettingsFile(SettingsPath); // as at the next start of the program
    EXPECT_TRUE(DepthMapShown()) << "kept in the settings";
    SetDepthMapShown(false);
    SetPlanViewSettingsFile(SettingsPath);
    EXPECT_FALSE(DepthMapShown());
}

TEST_F(DepthMapView, MapUnderTheGridWithItsLegendOnTheMeshPagesOnly) {
    TViewForm form(nullptr);
    form.SetInputData(&Doc);
    const QImage plain = Render(form);
    EXPECT_EQ(plain.pixelColor(35, 35), QColor(Qt::white));

    form.SetDepthMapView(true);
    const TDepthMap map(Doc);
    const TColor fill = map.Scale().ColorOf(map.Scale().ClassOf(1));
    const TColor cut = map.Scale().ColorOf(map.Scale().ClassOf(-1));
    QImage image = Render(form);
    EXPECT_EQ(image.pixelColor(45, 45), ToQColor(fill)) << "point (0, 0) in fill";
    EXPECT_EQ(image.pixelColor(40 + 9 * 20 + 5, 45), ToQColor(cut)) << "point (9, 0) in cut";
    EXPECT_EQ(image.pixelColor(40, 45), QColor(Qt::black)) << "the grid over the map";
    // The legend box in a corner clear of the mesh (the lower left is under it here): the
    // highest fill at the top, level in the middle in a grey of its own.
    const TDepthLegendLook look;
    const TCanvasSize legend = DepthLegendSize(map.Scale(), look);
    const TCanvasRect mesh = MeshViewExtent(Doc, 2, {-20, -20});
    const TCanvasPoint at = FreeCorner({0, 0, 400, 300}, mesh, legend, 8);
    EXPECT_TRUE(at.X >= mesh.Right || at.X + legend.Width <= mesh.Left || at.Y >= mesh.Bottom ||
                at.Y + legend.Height <= mesh.Top)
        << "clear of the mesh";
    EXPECT_NE(at, (TCanvasPoint{8, 300 - 8 - legend.Height})) << "the mesh reaches the lower left";
    const int x = at.X + look.Padding + look.SwatchWidth / 2;
    const int top = at.Y + look.Padding + look.TextHeight + look.Padding;
    const QPoint highest(x, top + look.RowHeight / 2);
    const QPoint level(x, top + map.Scale().Classes() * look.RowHeight + look.RowHeight / 2);
    EXPECT_EQ(image.pixelColor(level), ToQColor(kLevelDepthColor));
    EXPECT_EQ(image.pixelColor(highest), ToQColor(fill));

    form.SetRasterThick(1);
    image = Render(form);
    EXPECT_EQ(image.pixelColor(45, 45), ToQColor(fill | 0x5F5F5F)) << "lightened with the image";
    EXPECT_EQ(image.pixelColor(highest), ToQColor(fill | 0x5F5F5F));
    form.SetRasterThick(0);

    form.SetDrawPage(1);
    EXPECT_EQ(Render(form).pixelColor(45, 45), ToQColor(fill));
    form.SetDrawPage(2);
    EXPECT_EQ(Render(form).pixelColor(45, 45), QColor(Qt::white)) << "not under the block pages";
    SetDepthMapShown(false);
}

TEST_F(DepthMapView, WorkedOutOncePerChangeOfThePoints) {
    TViewForm form(nullptr);
    form.SetInputData(&Doc);
    form.SetDepthMapView(true);
    Render(form);
    Render(form);
    EXPECT_EQ(form.DepthMap().Builds(), 1) << "not per paint";
    Doc.SetViewInt(VI_MeshValueSize, 20);
    Render(form);
    EXPECT_EQ(form.DepthMap().Builds(), 1) << "display settings leave the map alone";

    TGridData d = Doc.GetXYToData(0, 0);
    d.FH = 7;
    Doc.SetMeshData(d);
    const QImage image = Render(form);
    EXPECT_EQ(form.DepthMap().Builds(), 2);
    const TDepthMap map(Doc);
    EXPECT_EQ(image.pixelColor(45, 45), ToQColor(map.Scale().ColorOf(map.Scale().ClassOf(-3))))
        << "the point changed, the map with it";
    Doc.SetCalcType(1);
    Render(form);
    EXPECT_EQ(form.DepthMap().Builds(), 3) << "another calculation method, other cells";
    SetDepthMapShown(false);
}

} // namespace
} // namespace kavelto::ui
