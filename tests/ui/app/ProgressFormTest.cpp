/*
 * Tests of the two progress windows: TProgressForm's bar, counter and title, and
 * TMessageProgressForm's reset by Init, its title log, its cancel flag and its showing through
 * TProgressShown. Each test builds a form, drives it through its setters, and then reads back both
 * the stored values and the widgets that show them. Cancel is tested with a queued button click.
 * The click only takes effect when the operation calls ProcessEvents between its steps, as a long
 * operation polling for cancel would.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/app/MessageProgressUnit.h"
#include "ui/app/VirerProgressUnit.h"

namespace kavelto::ui {
namespace {

// The bar never shows an empty or inverted range, while the values read back as set.
TEST(ProgressForm, BarAndCounterFollowTheValuesSet) {
    struct TCase {
        const char* what;
        int min, max, position;
        int barMin, barMax, barValue;
        const char* counter;
    };
    // The bar is clamped while the counter shows position minus min over max minus min. With min
    // 10, max 100 and position 3, the bar sits at 10 and the counter reads -7/90. With max 5 below
    // min 10, the bar's range becomes 10..11 and the counter reads 0/-5. With 0..0, the bar's max
    // is raised to 1.
    const TCase cases[] = {
        {"plain", 0, 10, 4, 0, 10, 4, "4/10"},
        {"max 0 with min 0", 0, 0, 0, 0, 1, 0, "0/0"},
        {"position below min", 10, 100, 3, 10, 100, 10, "-7/90"},
        {"max below min", 10, 5, 10, 10, 11, 10, "0/-5"},
        {"position beyond max", 0, 10, 12, 0, 10, 10, "12/10"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh form for each case, so no value set in an earlier case carries over.
        TProgressForm form;
        form.Init();
        form.SetMin(c.min);
        form.SetMax(c.max);
        form.SetPosition(c.position);
        EXPECT_EQ(form.Min(), c.min);
        EXPECT_EQ(form.Max(), c.max);
        EXPECT_EQ(form.Position(), c.position);
        EXPECT_EQ(form.ProgressBar1()->minimum(), c.barMin);
        EXPECT_EQ(form.ProgressBar1()->maximum(), c.barMax);
        EXPECT_EQ(form.ProgressBar1()->value(), c.barValue);
        EXPECT_EQ(form.Label2()->text().toStdString(), c.counter);
    }
}

TEST(ProgressForm, ShowsItsTitleBoldInTheHighlightColour) {
    TProgressForm form;
    form.Title("メッシュ構成展開中");
    EXPECT_EQ(form.Label1()->text().toStdString(), "メッシュ構成展開中");
    EXPECT_TRUE(form.Label1()->font().bold());
    EXPECT_EQ(form.Label1()->palette().color(QPalette::WindowText),
              form.palette().color(QPalette::Highlight));
    EXPECT_EQ(form.Label2()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

TEST(ProgressWindows, BorderlessOnTopInTheMiddleOfTheScreen) {
    TProgressForm simple;
    TMessageProgressForm withCancel;
    for (QWidget* w : {static_cast<QWidget*>(&simple), static_cast<QWidget*>(&withCancel)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
        w->show();
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Allows a small distance for integer rounding of the window's centre and the screen's
        // centre.
        EXPECT_LE((w->frameGeometry().center() - screenCentre).manhattanLength(), 2);
        w->hide();
    }
}

TEST(MessageProgressForm, InitEmptiesEverything) {
    TMessageProgressForm form;
    form.Title("初期化");
    form.Message("CNo.3");
    form.SetMax(7);
    form.SetPosition(5);
    form.SetCancel();
    // Init comes after every field has been set. This shows that it resets the title, message,
    // log, bar range, position and cancel flag together.
    form.Init();
    EXPECT_FALSE(form.Cancel());
    EXPECT_TRUE(form.TitleLabel()->text().isEmpty());
    EXPECT_TRUE(form.MessageLabel()->text().isEmpty());
    EXPECT_TRUE(form.Memo1()->toPlainText().isEmpty());
    EXPECT_EQ(form.ProgressBar1()->minimum(), 0);
    EXPECT_EQ(form.ProgressBar1()->maximum(), 100);
    EXPECT_EQ(form.ProgressBar1()->value(), 0);
    EXPECT_EQ(form.Max(), 100);
    EXPECT_EQ(form.Position(), 0);
}

TEST(MessageProgressForm, LogKeepsEveryTitleShown) {
    TMessageProgressForm form;
    form.Init();
    form.Title("初期化");
    form.Title("最短ルート算出");
    form.Title("最短ルート算出");
    EXPECT_EQ(form.TitleLabel()->text().toStdString(), "最短ルート算出");
    // Every call to Title appends a line to the log, even when it repeats the previous title.
    EXPECT_EQ(form.Memo1()->toPlainText().toStdString(), "初期化\n最短ルート算出\n最短ルート算出");
    EXPECT_TRUE(form.TitleLabel()->font().bold());
    EXPECT_TRUE(form.TitleLabel()->font().underline());
}

TEST(MessageProgressForm, CancelPressedDuringAStepStaysUntilInit) {
    TMessageProgressForm form;
    EXPECT_EQ(form.BitBtn1()->text().toStdString(), "キャンセル");
    form.Init();
    // Shows the form while in scope. The last test shows that it hides again when the scope is
    // left, even through an exception.
    TProgressShown shown(form);
    // While the window is up nothing else takes input: no second command can start.
    EXPECT_EQ(QApplication::activeModalWidget(), &form);

    form.SetMax(10);
    int steps = 0;
    for (int step = 0; step < 10; ++step) {
        form.SetPosition(step);
        if (step == 2) {
            // The user's click waits in the event queue until the operation lets it through.
            QTimer::singleShot(0, form.BitBtn1(), &QPushButton::click);
        }
        form.ProcessEvents();
        ++steps;
        if (form.Cancel()) {
            break;
        }
    }
    // Steps 0, 1 and 2 are each counted. The click queued at step 2 is handled by that step's
    // ProcessEvents, so the loop breaks after the count reaches 3.
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(form.Cancel());
    EXPECT_TRUE(form.isVisible()); // Cancel stops the operation; the operation hides the window
    form.ProcessEvents();
    // Neither ProcessEvents nor a new title clears the flag; only Init does.
    form.Title("最短ルート算出");
    EXPECT_TRUE(form.Cancel());
    form.Init();
    EXPECT_FALSE(form.Cancel());
}

TEST(MessageProgressForm, HiddenHoweverTheOperationEnds) {
    TMessageProgressForm form;
    try {
        TProgressShown shown(form);
        EXPECT_TRUE(form.isVisible());
        // The form is left by an exception, not by the end of the block.
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace kavelto::ui
