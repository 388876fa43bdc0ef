// The help's getting-started page, followed in the program's windows as a new user follows it:
// the totals the page shows are the ones the windows show. When a calculation changes on
// purpose, the page (and its pictures, scripts/help-screenshots.sh) must change with it.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/app/AppWindows.h"
#include "ui/app/HelpPageReader.h"
#include "ui/app/MainUnit.h"
#include "ui/entry/BaseDataUnit.h"
#include "ui/entry/CSVInputUnit.h"
#include "ui/entry/EntryGrid.h"
#include "ui/entry/GridDataInputUnit.h"
#include "ui/haul/CalcOutCarryUnit.h"
#include "ui/haul/CalcTransportUnit.h"
#include "ui/output/CalcOutView.h"

namespace kavelto::ui {
namespace {

// The figures of a table of the page (by its id), row by row, each row's non-empty cells
// after the first; header rows give none.
std::vector<QStringList> PageTable(const QString& html, const QString& id) {
    const QRegularExpression table(QStringLiteral("<table[^>]*id=\"%1\"[^>]*>(.*?)</table>").arg(id),
                                   QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"));
    std::vector<QStringList> rows;
    for (auto r = row.globalMatch(table.match(html).captured(1)); r.hasNext();) {
        QStringList cells;
        for (auto c = cell.globalMatch(r.next().captured(1)); c.hasNext();) {
            cells << c.next().captured(1).trimmed();
        }
        if (cells.size() > 1) {
            cells.removeFirst();
            cells.removeAll(QString());
            rows.push_back(cells);
        }
    }
    return rows;
}

// A grid's rows below the header, each row's non-empty cells after the first.
std::vector<QStringList> GridFigures(const QTableWidget& grid, int firstRow) {
    std::vector<QStringList> rows;
    for (int r = firstRow; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < grid.columnCount(); ++c) {
            const QTableWidgetItem* item = grid.item(r, c);
            if (item != nullptr && !item->text().trimmed().isEmpty()) {
                cells << item->text().trimmed();
            }
        }
        rows.push_back(cells);
    }
    return rows;
}

// Runs `open` and hands the modal window it shows to `read`, then closes that window.
void ReadModal(const std::function<void()>& open, const std::function<void(QWidget*)>& read) {
    bool seen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget(); w != nullptr && !seen) {
            seen = true;
            read(w);
            static_cast<QDialog*>(w)->reject();
        }
    });
    watch.start(20);
    open();
    watch.stop();
    EXPECT_TRUE(seen);
}

TEST(GettingStarted, TheStepsOfThePageReachTheTotalsItShows) {
    QFile pageFile(QDir(test::HelpPagesDir()).filePath(QStringLiteral("start.html")));
    ASSERT_TRUE(pageFile.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(pageFile.readAll());
    const std::vector<QStringList> pageTotals = PageTable(page, QStringLiteral("Totals"));
    const std::vector<QStringList> pageHaulTotals = PageTable(page, QStringLiteral("HaulTotals"));
    ASSERT_EQ(pageTotals.size(), 7u);
    ASSERT_EQ(pageHaulTotals.size(), 1u);

    TScriptedPrompter prompter;
    TMainForm form;
    form.SetPrompter(&prompter);
    InstallWindows(form);
    form.resize(1000, 700);
    form.show();
    form.FirstShow();
    QApplication::processEvents();

    // 1, 2: 新規作成, then 基本設定 with the page's values.
    form.Action(TCommand::NewDataAction)->trigger();
    auto* base = form.findChild<TBaseInputForm*>();
    ASSERT_TRUE(base);
    QTimer::singleShot(0, base, [base] {
        base->Edit1()->setText(QStringLiteral("造成予定地"));
        base->MeshSpanEdit()->setText(QStringLiteral("10"));
        base->ComboBox1()->setEditText(QStringLiteral("3"));
        base->HyoudoItem(1)->click();
        base->CalctypeItem(1)->click();
        base->StringGrid1()->SetCellText(2, 1, QStringLiteral("砂質土"));
        base->BlockSizeXEdit()->setText(QStringLiteral("4"));
        base->BlockSizeYEdit()->setText(QStringLiteral("4"));
        base->OkButton()->click();
    });
    form.Action(TCommand::InputBaseItem)->trigger();
    ASSERT_TRUE(form.InputData().GetPhase(0));

    // 3: メッシュデータ入力 → CSV入力 with the sample file.
    form.Action(TCommand::InputMeshItem)->trigger();
    auto* editor = form.findChild<TMeshInputForm*>();
    auto* csv = form.findChild<TCSVInputForm*>();
    ASSERT_TRUE(editor && csv);
    csv->SetFilePicker([] { return QStringLiteral(KAVELTO_SOURCE_DIR "/examples/points_utf8.csv"); });
    csv->SetPreviewRunner([] { return true; });
    editor->CsvInputButton()->click();
    EXPECT_EQ(form.InputData().GetInputMeshCount(), 120);
    // The count the import reports, as the page quotes it.
    ASSERT_EQ(prompter.NoticeCount(), 1u);
    EXPECT_EQ(prompter.Prompts().back().text, "120 点を読み込みました。");
    EXPECT_TRUE(page.contains(QString::fromStdString(prompter.Prompts().back().text)));
    prompter.ClearPrompts();
    editor->close();

    // 4: 土量計算, and the summary it opens.
    auto* summary = form.findChild<TCalcOutForm*>();
    std::vector<QStringList> shown;
    ReadModal([&] { form.Action(TCommand::CalcPhase1Item)->trigger(); },
              [&](QWidget* w) {
                  ASSERT_EQ(w, summary);
                  shown = GridFigures(*summary->Grid(), 1);
              });
    EXPECT_EQ(shown, pageTotals);

    // 5, 6: 運土計算... with the adjustment point at (−40, 45), routes, then the haul plan.
    form.Action(TCommand::CalcPhase2Item)->trigger();
    auto* balance = form.findChild<TCalcPhase2Form*>();
    ASSERT_TRUE(balance->isVisible());
    EXPECT_EQ(balance->ControlVolEdit()->text(), QStringLiteral("5,980"));
    EXPECT_TRUE(balance->AutoControlBox()->isChecked());
    balance->XPosEdit()->setText(QStringLiteral("-40"));
    balance->YPosEdit()->setText(QStringLiteral("45"));
    prompter.AddAnswer(TMsgButton::No); // the distance table
    balance->RootCalcBtn()->click();
    ASSERT_TRUE(form.InputData().GetPhase(5));

    auto* hauls = form.findChild<TCalcOutCarryForm*>();
    std::vector<QStringList> haulRows;
    prompter.AddAnswer(TMsgButton::Yes); // the haul table
    ReadModal([&] { balance->CarryCalcBtn()->click(); },
              [&](QWidget* w) {
                  ASSERT_EQ(w, hauls);
                  haulRows = GridFigures(*hauls->RootGrid(), 0);
              });
    ASSERT_EQ(haulRows.size(), 26u) << "25 hauls and the total";
    EXPECT_EQ(haulRows.back(), pageHaulTotals.front());
    EXPECT_EQ(prompter.AnswersLeft(), 0u);
    EXPECT_EQ(prompter.NoticeCount(), 0u);

    // The line under the table, as the page quotes it.
    const QString leastWork = QString::fromStdString(form.InputData().HaulLeastWorkText());
    EXPECT_FALSE(leastWork.isEmpty());
    EXPECT_TRUE(page.contains(leastWork)) << leastWork.toStdString();
}

} // namespace
} // namespace kavelto::ui
