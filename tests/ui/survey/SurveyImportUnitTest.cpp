// 測量データ取込 as a user drives it: files listed with their surfaces and targets, the mesh
// placed, previewed and imported; the project it makes equals the one the batch tool makes
// from the same files.

#include "ui/survey/SurveyImportUnit.h"

#include "core/common/Error.h"
#include "core/document/DataUnit.h"

#include "core/survey/SurveyTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavelto::ui {
namespace {

const std::string kTif = std::string(KAVELTO_SOURCE_DIR) + "/tests/data/survey/plane.tif";

// The plane of the raster fixture on a 20 m grid over E 1000..1100, N 2000..2080, as two
// surfaces of one LandXML file.
std::string WritePlaneXml(const QTemporaryDir& dir) {
    std::vector<survey::TSurfacePoint> pts;
    for (double n = 2000; n <= 2080; n += 20)
        for (double e = 1000; e <= 1100; e += 20)
            pts.push_back({e, n, 100 + 0.1 * e + 0.05 * n});
    std::vector<std::vector<int>> faces;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            const int a = r * 6 + c + 1;
            faces.push_back({a, a + 1, a + 7});
            faces.push_back({a, a + 7, a + 6});
        }
    std::vector<survey::TSurfacePoint> low = pts;
    for (auto& p : low)
        p.Z -= 1;
    return test::WriteFile(dir.filePath("ground.xml").toStdString(),
                           test::LandXmlText({{"旧地盤", low, faces}, {"現況", pts, faces}}));
}

TEST(SurveyImportForm, NewProjectFromLandXmlAndGeoTiffEqualsTheBatchTools) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string xml = WritePlaneXml(dir);
    TInputData doc;
    doc.SetGridDirect(0);
    TSurveyImportForm form;
    form.SetInputData(&doc);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("測量データ取込"));
    EXPECT_TRUE(form.MeshSpanEdit()->isEnabled()) << "a project without points takes the span";

    form.AddFile(QString::fromStdString(xml));
    form.AddFile(QString::fromStdString(kTif));
    auto* surface = qobject_cast<QComboBox*>(form.FilesGrid()->cellWidget(0, 1));
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->count(), 2);
    surface->setCurrentIndex(1); // 現況
    auto* target = qobject_cast<QComboBox*>(form.FilesGrid()->cellWidget(1, 2));
    EXPECT_EQ(target->currentText(), QStringLiteral("計画高")) << "the second file takes the next target";

    // X east and Y north: the mesh starts at the south-west corner of the common extent (the
    // raster's pixel centres lie inside the TIN's).
    ASSERT_TRUE(form.OriginFromSurfaces());
    EXPECT_EQ(form.OriginEEdit()->text(), QStringLiteral("1001.000"));
    EXPECT_EQ(form.OriginNEdit()->text(), QStringLiteral("2001.000"));

    form.OriginEEdit()->setText("1000");
    form.OriginNEdit()->setText("2000");
    form.MeshSpanEdit()->setText("10");
    ASSERT_TRUE(form.Preview());
    EXPECT_EQ(form.Plan()->Points, 62);
    EXPECT_TRUE(form.SummaryLabel()->text().contains(QStringLiteral("地盤高：62 点に標高")))
        << form.SummaryLabel()->text().toStdString();
    EXPECT_EQ(doc.GetInputMeshCount(), 0) << "the preview changes nothing";
    ASSERT_TRUE(form.Import());
    ASSERT_EQ(doc.GetInputMeshCount(), 62);
    EXPECT_EQ(doc.MeshSpan(), 10);

    const QString out = dir.filePath("batch.msh");
    QProcess cli;
    cli.start(KAVELTO_CLI, {"import-surface", "--new", "--mesh-span", "10", "--orientation", "0", "--origin",
                            "1000,2000", "--ground", QString::fromStdString(xml + "#現況"), "--plan",
                            QString::fromStdString(kTif), "-o", out});
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    TInputData batch;
    batch.FileLoad(out.toStdString());
    ASSERT_EQ(batch.GetInputMeshCount(), doc.GetInputMeshCount());
    for (std::int32_t i = 0; i < doc.MeshCount(); ++i) {
        const TGridData a = doc.GetIndexToData(i), b = batch.GetXYToData(a.X, a.Y);
        ASSERT_NE(b.Index, 0) << a.X << "," << a.Y;
        EXPECT_EQ(a.GH, b.GH);
        EXPECT_EQ(a.FH, b.FH);
    }
}

// A broken file is refused when it is added, naming it; a number that is not a number is
// refused when the mesh is placed.
TEST(SurveyImportForm, RefusesBrokenFilesAndNumbers) {
    QTemporaryDir dir;
    const std::string broken =
        test::WriteFile(dir.filePath("broken.xml").toStdString(), "<LandXML><Surfaces>");
    TInputData doc;
    TSurveyImportForm form;
    form.SetInputData(&doc);
    try {
        form.AddFile(QString::fromStdString(broken));
        FAIL() << "accepted";
    } catch (const EKaveltoError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("ファイル「" + broken + "」を読み込めません。"))
            << e.what();
    }
    EXPECT_EQ(form.FilesGrid()->rowCount(), 0);
    form.AddFile(QString::fromStdString(kTif));
    form.OriginEEdit()->setText("1,000");
    EXPECT_THROW(form.Request(), EKaveltoError);
    form.OriginEEdit()->setText("1000");
    form.ExtentEdit()->setText("1000,2000,1050");
    EXPECT_THROW(form.Request(), EKaveltoError);
    form.ExtentEdit()->setText("1050, 2050, 1000, 2000");
    const std::optional<survey::TSiteExtent> e = form.Request().Extent;
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->MinE, 1000);
    EXPECT_EQ(e->MaxN, 2050);
}

// The origin of a point cloud is picked from its points' extent, south-west corner in whole
// metres inside it.
TEST(SurveyImportForm, PicksTheOriginFromAPointCloud) {
    QTemporaryDir dir;
    const std::string xyz = test::WriteFile(dir.filePath("cloud.xyz").toStdString(),
                                            "X,Y,Z\n1000.4,2000.6,10\n1100.2,2010.9,11\n1050,2080.7,12\n");
    TInputData doc;
    doc.SetGridDirect(0);
    TSurveyImportForm form;
    form.SetInputData(&doc);
    form.AddFile(QString::fromStdString(xyz));
    ASSERT_TRUE(form.OriginFromSurfaces());
    EXPECT_EQ(form.OriginEEdit()->text(), QStringLiteral("1001.000"));
    EXPECT_EQ(form.OriginNEdit()->text(), QStringLiteral("2001.000"));
}

} // namespace
} // namespace kavelto::ui
