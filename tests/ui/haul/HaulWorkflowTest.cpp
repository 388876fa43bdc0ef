// The whole haul workflow through the windows on the sample project, checked against the
// batch tool on the same file.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/document/DataUnit.h"
#include "ui/haul/CalcOutCarryUnit.h"
#include "ui/haul/CalcOutRootUnit.h"
#include "ui/haul/CalcTransportUnit.h"
#include "ui/haul/HaulGrid.h"
#include "ui/haul/HaulSite.h"

namespace kavelto::ui {
namespace {

TEST(HaulWorkflow, TheHaulTableOfTheWindowsIsTheBatchToolsTable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.msh"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KAVELTO_SAMPLE_MSH), path));
    test::THaulWindowsSite site;
    site.Form->OpenFileNamed(path);
    ASSERT_EQ(site.Form->FileName(), path);
    ASSERT_TRUE(site.Doc().GetPhase(3));

    // Balance with an adjustment point picked on the plan, and keep it.
    site.Command(TCommand::CalcPhase2Item);
    auto* balance = site.Window<TCalcPhase2Form>();
    ASSERT_TRUE(balance->isVisible());
    balance->SpeedButton1()->click();
    QWidget* area = site.View()->DrawArea();
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(area->width() / 3, area->height() / 2));
    const double x = site.Doc().BlockControlPosX();
    ASSERT_NE(x, -60.0) << "the point comes from the plan, not from the file";
    balance->BitBtn1()->click();
    ASSERT_TRUE(site.Form->SaveFile());

    // The batch tool works on the saved file while the windows do the same.
    QProcess cli;
    cli.start(QStringLiteral(KAVELTO_CLI), {QStringLiteral("haul"), path});
    ASSERT_TRUE(cli.waitForStarted());

    site.Command(TCommand::CalcPhase2Item);
    site.Prompter.AddAnswer(TMsgButton::Yes); // the distance table
    balance->RootCalcBtn()->click();
    ASSERT_TRUE(site.Doc().GetPhase(5));
    EXPECT_TRUE(site.Window<TCalcOutRootForm>()->isVisible());
    EXPECT_TRUE(balance->CarryCalcBtn()->isEnabled());

    // The haul table is modal: read it once it is up, then close it.
    auto* hauls = site.Window<TCalcOutCarryForm>();
    QString table;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() == hauls) {
            hauls->RootGrid()->selectAll();
            table = GridSelectionText(*hauls->RootGrid());
            // The batch tool prints the least-work line under its table, as the window shows it.
            if (hauls->OptimumLabel()->isVisible()) {
                table += hauls->OptimumLabel()->text() + QLatin1Char('\n');
            }
            hauls->reject();
        }
    });
    watch.start(50);
    site.Prompter.AddAnswer(TMsgButton::Yes); // the haul table
    balance->CarryCalcBtn()->click();
    watch.stop();
    EXPECT_TRUE(site.Doc().GetPhase(6));
    EXPECT_EQ(site.Prompter.NoticeCount(), 0u);

    // It may well have finished while the windows were busy.
    if (cli.state() != QProcess::NotRunning) {
        ASSERT_TRUE(cli.waitForFinished(-1));
    }
    ASSERT_EQ(cli.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QString expected = QString::fromUtf8(cli.readAllStandardOutput());
    ASSERT_FALSE(table.isEmpty());
    EXPECT_EQ(table, expected);
    EXPECT_TRUE(table.contains(QStringLiteral("調整点")));
    EXPECT_TRUE(table.contains(QStringLiteral("最小仕事量")));
}

} // namespace
} // namespace kavelto::ui
