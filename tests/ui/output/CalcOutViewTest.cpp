/*
 * Tests two result dialogs built on the sample site from test::MakeResultSite. TCalcOutForm shows
 * the summed volumes of the document's results. It writes a Shift-JIS CSV to a path from an
 * injectable asker and re-runs an injectable rate adjuster until that adjuster stops. TCalcAllForm
 * lists one mesh per row, with as many rows as its viewport holds, and a scroll bar pages through
 * them. A separate one-row grid under the list holds the totals. Errors go to a TScriptedPrompter,
 * which records each prompt so the tests can read it back.
 */
#include "ui/output/CalcOutView.h"
#include "ui/output/CalcOutDetailUnit.h"

#include "core/common/NumberFormat.h"
#include "core/common/Prompter.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "ui/output/ResultSite.h"
#include "ui/output/TableLook.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace kavelto::ui {
namespace {

// Returns an empty string for a cell without an item, so blank cells compare equal to QString().
QString Text(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

// Dereferences the item without a check, so it is only called for cells the form has filled.
QColor Background(const QTableWidget& grid, int row, int column) {
    return grid.item(row, column)->background().color();
}

struct CalcOutForm : testing::Test {
    TInputData Doc;
    TScriptedPrompter Prompter;
    TCalcOutForm Form;
    // The site is built before the form takes the document, and the prompter is attached first so
    // any message is recorded rather than shown.
    void SetUp() override {
        test::MakeResultSite(Doc);
        Doc.SetPrompter(&Prompter);
        Form.SetInputData(&Doc);
        Form.BuildGrid();
    }
};

TEST_F(CalcOutForm, ShowsTheTotalsWithTheirLooks) {
    const QTableWidget& g = *Form.Grid();
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("計算結果"));
    ASSERT_EQ(g.rowCount(), 7);
    ASSERT_EQ(g.columnCount(), 4);
    EXPECT_EQ(g.columnWidth(0), 100);
    EXPECT_EQ(g.columnWidth(3), 120);
    EXPECT_EQ(Text(g, 0, 3), QStringLiteral("補正土量(m³)"));
    // Volumes carry thousands separators and no decimals, while rates are shown with three
    // decimals.
    EXPECT_EQ(Text(g, 2, 1), QStringLiteral("1,680"));
    // The leading ideographic space (U+3000) indents a layer row under its total.
    EXPECT_EQ(Text(g, 4, 0), QStringLiteral("\u3000軟岩Ⅰ"));
    EXPECT_EQ(Text(g, 4, 2), QStringLiteral("1.200"));
    EXPECT_EQ(Text(g, 5, 0), QStringLiteral("残土量"));
    EXPECT_EQ(Text(g, 5, 3), QStringLiteral("1,642"));
    EXPECT_EQ(Text(g, 6, 3), QStringLiteral("20"));

    EXPECT_TRUE(g.item(1, 0)->font().bold());
    EXPECT_EQ(g.item(1, 0)->font().pixelSize(), 15);
    EXPECT_EQ(QFontInfo(g.item(1, 0)->font()).family(), QStringLiteral("IPAGothic"));
    EXPECT_FALSE(g.item(3, 0)->font().bold());
    EXPECT_EQ(Background(g, 3, 1), QColor(Qt::white));
    // Cells without a value take the grid's grey, while value cells are white.
    EXPECT_EQ(Background(g, 3, 0), GridGrey(g));
    EXPECT_EQ(Background(g, 1, 2), GridGrey(g)); // no fill rate in cut correction
    EXPECT_EQ(g.item(3, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(g.item(0, 1)->textAlignment(), int(Qt::AlignCenter));
}

// The volumes name their unit on screen (the export keeps its headings), and every cell's
// digits come from one font, the bold rows' as the others'.
TEST_F(CalcOutForm, VolumesNameTheirUnitAndAllDigitsShareOneFont) {
    const QTableWidget& g = *Form.Grid();
    EXPECT_EQ(Text(g, 0, 1), QStringLiteral("土　　量(m³)"));
    EXPECT_EQ(Text(g, 0, 2), QStringLiteral("変化率"));
    EXPECT_EQ(Text(g, 0, 3), QStringLiteral("補正土量(m³)"));
    for (int r = 1; r < g.rowCount(); ++r) {
        for (int c = 0; c < g.columnCount(); ++c) {
            EXPECT_EQ(QFontInfo(g.item(r, c)->font()).family(), QStringLiteral("IPAGothic")) << r << "," << c;
        }
    }
    EXPECT_TRUE(g.item(1, 1)->font().bold());
    EXPECT_FALSE(g.item(3, 1)->font().bold());

    // The on-screen headings carry "(m³)". The CSV export is checked below to keep the bare
    // headings.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("summary.csv"));
    Form.SetCsvPathAsker([path] { return path; });
    Form.CsvButton()->click();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is written in Shift-JIS with CRLF line ends and quoted fields, so it is converted
    // back to UTF-8 before searching.
    const std::string text = SjisToUtf8(f.readAll().toStdString());
    EXPECT_NE(text.find("\"\",\"土　　量\",\"変化率\",\"補正土量\"\r\n"), std::string::npos) << text;
}

// The form keeps its own copy of the results. BuildGrid after a recalculation still shows the old
// 1,842, and only a new SetInputData takes up the recalculated 1,622.
TEST_F(CalcOutForm, TableShowsTheCopyTakenWithTheProject) {
    Doc.SetLayerRate(2, 0, 1.0);
    Doc.Calcrate();
    Form.BuildGrid();
    EXPECT_EQ(Text(*Form.Grid(), 2, 3), QStringLiteral("1,842"));
    Form.SetInputData(&Doc);
    Form.BuildGrid();
    EXPECT_EQ(Text(*Form.Grid(), 2, 3), QStringLiteral("1,622"));
}

// The adjustment dialog's answers in turn; each applying one writes a new
// layer 2 rate first, as the dialog does.
struct TRateScript {
    std::vector<int> Results;
    std::size_t Calls = 0;
    // Answers are used in order. at() throws if the form calls more often than answers were given.
    // Calls is raised before the rate is written: the first call sets 1.1, the second 1.2 and the
    // third 1.3.
    int operator()(TInputData& doc) {
        const int r = Results.at(Calls++);
        doc.SetLayerRate(2, 0, 1.0 + 0.1 * double(Calls));
        return r;
    }
};

TEST_F(CalcOutForm, RateAdjustmentRecalculatesUntilDone) {
    // The script is shared so that the lambda the form stores and the test read the same call
    // count. The two tests show that 99 recalculates and asks again, 1 recalculates and stops, and
    // 0 stops without recalculating.
    auto script = std::make_shared<TRateScript>(TRateScript{{99, 99, 1}});
    Form.SetRateAdjuster([script](TInputData& doc) { return (*script)(doc); });
    Form.RateButton()->click();
    EXPECT_EQ(script->Calls, 3u);
    // Last rate 1.3: layer 2 converts 1,000 + 100 into 1,430.
    EXPECT_EQ(Form.CalcOut().CV[1][2], 1430);
    // The document's own sum changes as well, not only the form's copy.
    EXPECT_EQ(Doc.GetCalcSumVolume().CV[1][2], 1430);
    EXPECT_EQ(Text(*Form.Grid(), 4, 3), QStringLiteral("1,430"));
    EXPECT_EQ(Text(*Form.Grid(), 4, 2), QStringLiteral("1.300"));
}

TEST_F(CalcOutForm, CancelledAdjustmentDoesNotRecalculate) {
    auto script = std::make_shared<TRateScript>(TRateScript{{99, 0}});
    Form.SetRateAdjuster([script](TInputData& doc) { return (*script)(doc); });
    Form.RateButton()->click();
    EXPECT_EQ(script->Calls, 2u);
    // The first round applied 1.1 and recalculated; the cancelled one did not.
    EXPECT_EQ(Doc.GetCalcSumVolume().CV[1][2], 1210);
    EXPECT_EQ(Form.CalcOut().CV[1][2], 1210);
}

TEST_F(CalcOutForm, CsvExport) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("summary.csv"));
    // An empty path from the asker counts as a cancel, so no file is created.
    Form.SetCsvPathAsker([] { return QString(); }); // cancelled
    Form.CsvButton()->click();
    EXPECT_FALSE(QFile::exists(path));

    Form.SetCsvPathAsker([path] { return path; });
    Form.CsvButton()->click();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string text = SjisToUtf8(f.readAll().toStdString());
    // The file opens with the title line followed by a blank line, and the data rows follow after
    // that.
    EXPECT_EQ(text.substr(0, text.find("\r\n\r\n")), "土量計算集計表");
    EXPECT_NE(text.find("\"盛　土　量\",\"200\",\"\",\"200\"\r\n"), std::string::npos);
}

TEST_F(CalcOutForm, UnwritableCsvIsReportedAndTheDialogStays) {
    // The folder does not exist, so the write fails. The failure comes back as exactly one Error
    // notice through the prompter.
    Form.SetCsvPathAsker([] { return QStringLiteral("/no/such/folder/x.csv"); });
    Form.CsvButton()->click();
    ASSERT_EQ(Prompter.NoticeCount(), 1u);
    EXPECT_EQ(Prompter.Prompts()[0].caption, "Kavelto");
    EXPECT_EQ(Prompter.Prompts()[0].icon, TMsgIcon::Error);
    EXPECT_NE(Prompter.Prompts()[0].text.find("を書き込めません。"), std::string::npos);
}

struct CalcAllForm : testing::Test {
    TInputData Doc;
    TCalcAllForm Form;
    void SetUp() override { test::MakeResultSite(Doc); }
    // A grid whose viewport holds `rows` full rows.
    void SizeFor(int rows) {
        Form.SetInputData(&Doc);
        Form.show();
        const int extra = Form.height() - Form.Grid()->viewport()->height();
        Form.resize(Form.width(), rows * TCalcAllForm::kRowHeight + extra);
    }
};

TEST_F(CalcAllForm, ColumnsAndFirstPage) {
    SizeFor(3);
    const QTableWidget& g = *Form.Grid();
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("土量計算の詳細"));
    ASSERT_EQ(g.columnCount(), 8);
    EXPECT_EQ(Text(g, 0, 1), QStringLiteral("Ｘ番号"));
    EXPECT_EQ(Text(g, 0, 7), QStringLiteral("軟岩Ⅰ(m³)"));
    EXPECT_EQ(g.columnWidth(0), 55);
    // The grid has one header row plus the rows that fit.
    EXPECT_EQ(g.rowCount(), 4); // three rows fit, plus one
    EXPECT_EQ(Text(g, 1, 0), QStringLiteral("    58"));
    EXPECT_EQ(Text(g, 1, 4), QStringLiteral("200"));
    EXPECT_EQ(Text(g, 1, 5), QString()); // no cut: empty and grey
    EXPECT_EQ(Background(g, 1, 5), GridGrey(g));
    EXPECT_EQ(Background(g, 1, 4), QColor(255, 196, 196));
    EXPECT_EQ(Background(g, 1, 1), QColor(224, 255, 255));
    // The sample site has four meshes. The maximum is the last mesh's index, not the mesh count
    // minus the visible rows, so the last mesh can be scrolled to the top row. The page step stays
    // 10 however few rows are visible.
    EXPECT_EQ(Form.ScrollBar()->maximum(), 3);
    EXPECT_EQ(Form.ScrollBar()->pageStep(), 10);
}

// Under the paged rows, one row sums every mesh result: the figures of the summary.
TEST_F(CalcAllForm, TotalsRowSumsEveryMeshAndVolumesNameTheirUnit) {
    SizeFor(3);
    const QTableWidget& g = *Form.Grid();
    // The totals grid has its own single row and must keep the main grid's column widths, so that
    // its figures line up under the paged columns.
    const QTableWidget& t = *Form.TotalGrid();
    ASSERT_EQ(t.rowCount(), 1);
    ASSERT_EQ(t.columnCount(), g.columnCount());
    EXPECT_EQ(Text(g, 0, 0), QStringLiteral("メッシュ"));
    EXPECT_EQ(Text(g, 0, 3), QStringLiteral("表土量(m³)"));
    EXPECT_EQ(Text(g, 0, 4), QStringLiteral("盛土量(m³)"));
    EXPECT_EQ(Text(g, 0, 5), QStringLiteral("切土量(m³)"));
    EXPECT_EQ(Text(t, 0, 0), QStringLiteral("合計"));
    EXPECT_EQ(Text(t, 0, 1), QString());
    const TGridCalcData sum = Doc.GetCalcSumVolume();
    // Each total is formatted from the document's summed volumes with the same "%.0n" format the
    // form uses.
    EXPECT_EQ(Text(t, 0, 3), QString::fromStdString(FormatNumber("%.0n", sum.HV)));
    EXPECT_EQ(Text(t, 0, 4), QString::fromStdString(FormatNumber("%.0n", sum.BV[1])));
    EXPECT_EQ(Text(t, 0, 5), QString::fromStdString(FormatNumber("%.0n", sum.CV[1][0])));
    EXPECT_EQ(Text(t, 0, 7), QString::fromStdString(FormatNumber("%.0n", sum.CV[1][2])));
    EXPECT_TRUE(t.item(0, 4)->font().bold());
    for (int c = 0; c < g.columnCount(); ++c) {
        EXPECT_EQ(t.columnWidth(c), g.columnWidth(c)) << c;
    }
    // Paging leaves the totals alone.
    Form.ScrollBar()->setValue(2);
    EXPECT_EQ(Text(t, 0, 4), QString::fromStdString(FormatNumber("%.0n", sum.BV[1])));
}

TEST_F(CalcAllForm, ScrollingPagesAndClearsRowsPastTheEnd) {
    SizeFor(3);
    // At position 2 the list starts with the third mesh. The fourth and last mesh fills row 2, and
    // row 3, past the end, is blanked and greyed in every column.
    Form.ScrollBar()->setValue(2);
    const QTableWidget& g = *Form.Grid();
    EXPECT_EQ(Text(g, 1, 0), QStringLiteral("    76"));
    EXPECT_EQ(Text(g, 2, 0), QStringLiteral("    88"));
    EXPECT_EQ(Text(g, 2, 6), QStringLiteral("450"));
    for (int c = 0; c < g.columnCount(); ++c) {
        EXPECT_EQ(Text(g, 3, c), QString()) << c;
        EXPECT_EQ(Background(g, 3, c), GridGrey(g)) << c;
    }
}

// The pages are read from the keyboard too: the scroll bar has the focus when the window
// opens, and the paging keys reach it from the buttons as well (where the arrows move
// between the buttons, as in every dialog).
TEST_F(CalcAllForm, KeysPageThroughTheResults) {
    // Thirty more points at X 20 to 49 bring the site to 34 meshes after Calcrate, so the scroll
    // maximum becomes 33.
    for (int i = 0; i < 30; ++i)
        kavelto::test::AddPoint(Doc, {.X = 20 + i, .Y = 5, .GH = 10, .FH = 12, .Layers = {1}});
    Doc.Calcrate();
    SizeFor(3);
    // The window is activated and pending events are processed so that focus can settle before it
    // is checked.
    Form.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(Form.ScrollBar()->maximum(), 33);
    EXPECT_EQ(QApplication::focusWidget(), Form.ScrollBar());
    struct TCase {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Position;
    };
    const auto press = [&](QWidget* target, const std::vector<TCase>& keys) {
        for (const TCase& k : keys) {
            QKeyEvent event(QEvent::KeyPress, k.Key, k.Modifiers);
            QApplication::sendEvent(target, &event);
            EXPECT_EQ(Form.ScrollBar()->value(), k.Position)
                << target->objectName().toStdString() << ", key " << k.Key;
        }
    };
    // Arrows move by one and pages by 10, and Ctrl+End and Ctrl+Home jump to the ends. Moves past
    // either end are clamped, so Down at 33 and Up at 0 change nothing.
    press(Form.ScrollBar(), {{Qt::Key_Down, Qt::NoModifier, 1},
                             {Qt::Key_Down, Qt::NoModifier, 2},
                             {Qt::Key_Up, Qt::NoModifier, 1},
                             {Qt::Key_PageDown, Qt::NoModifier, 11},
                             {Qt::Key_PageDown, Qt::NoModifier, 21},
                             {Qt::Key_PageUp, Qt::NoModifier, 11},
                             {Qt::Key_End, Qt::ControlModifier, 33},
                             {Qt::Key_Down, Qt::NoModifier, 33},
                             {Qt::Key_Home, Qt::ControlModifier, 0},
                             {Qt::Key_Up, Qt::NoModifier, 0}});
    // Keys sent to the CSV button still page the scroll bar. PageDown from 0 gives the page step
    // of 10.
    press(Form.CsvButton(), {{Qt::Key_PageDown, Qt::NoModifier, 10},
                             {Qt::Key_PageUp, Qt::NoModifier, 0},
                             {Qt::Key_End, Qt::ControlModifier, 33},
                             {Qt::Key_Home, Qt::ControlModifier, 0}});
}

TEST_F(CalcAllForm, ResizingRefillsTheRows) {
    // Each resize refills the grid: four visible rows give five grid rows and eight give nine. Row
    // 4 then shows the fourth mesh.
    SizeFor(4);
    EXPECT_EQ(Form.Grid()->rowCount(), 5);
    SizeFor(8);
    EXPECT_EQ(Form.Grid()->rowCount(), 9);
    EXPECT_EQ(Text(*Form.Grid(), 4, 0), QStringLiteral("    88"));
}

TEST_F(CalcAllForm, NoResultsShowEmptyRows) {
    // A document with one layer and no results gives five columns, blank rows and a scroll range
    // of zero.
    TInputData empty;
    empty.SetLayer(1);
    Form.SetInputData(&empty);
    EXPECT_EQ(Form.Grid()->columnCount(), 5);
    EXPECT_EQ(Text(*Form.Grid(), 1, 0), QString());
    EXPECT_EQ(Form.ScrollBar()->maximum(), 0);
}

} // namespace
} // namespace kavelto::ui
