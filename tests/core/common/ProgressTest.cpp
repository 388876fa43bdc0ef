/*
 * Exercises the progress objects through their common calls: Init, Min, Max and Position, the
 * title log and the cancel flag. TCountingProgress counts ShowBar repaints to show which setters
 * trigger one. RunSteps is the loop a long operation runs; it drives the recorder and shows that
 * cancel stops the loop.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/common/Progress.h"

namespace kavelto {
namespace {

// Counts how often the bar would be repainted.
class TCountingProgress : public TProgressBase {
public:
    int barUpdates = 0;

protected:
    void ShowBar() override { ++barUpdates; }
};

// Init restores Min 0, Max 100 and Position 0, and clears the title, the message, the log and any
// cancel set earlier, so one object can serve the next operation.
TEST(Progress, InitResetsEverythingIncludingCancel) {
    TNullProgress p;
    p.Title("初期化");
    p.Message("CNo.3");
    p.SetMin(5);
    p.SetMax(9);
    p.SetPosition(7);
    p.SetCancel();
    p.Init();
    EXPECT_EQ(p.Min(), 0);
    EXPECT_EQ(p.Max(), 100);
    EXPECT_EQ(p.Position(), 0);
    EXPECT_FALSE(p.Cancel());
    EXPECT_EQ(p.CurrentTitle(), "");
    EXPECT_EQ(p.CurrentMessage(), "");
    EXPECT_TRUE(p.Log().empty());
}

TEST(Progress, ReadsReturnTheValueSetWhileTheBarStaysSane) {
    // Reads return the stored values, but the bar range stays non-empty: a Max not above Min
    // becomes Min + 1, and the position is clamped into the range. The counter shows Position -
    // Min over Max - Min, so min 50, max 40, position 45 gives -5/-10.
    const struct {
        int min, max, position;
        int barMin, barMax, barPosition;
        const char* counter;
    } cases[] = {
        {0, 100, 40, 0, 100, 40, "40/100"}, {0, 0, 0, 0, 1, 0, "0/0"}, // Max 0: the bar gets 1, Max reads 0
        {10, 20, 5, 10, 20, 10, "-5/10"}, // below Min: the bar sits at its minimum
        {0, 10, 15, 0, 10, 10, "15/10"},  // past Max: the bar is full
        {50, 40, 45, 50, 51, 50, "-5/-10"},
    };
    for (const auto& c : cases) {
        TNullProgress p;
        p.SetMin(c.min);
        p.SetMax(c.max);
        p.SetPosition(c.position);
        EXPECT_EQ(p.Min(), c.min);
        EXPECT_EQ(p.Max(), c.max);
        EXPECT_EQ(p.Position(), c.position);
        EXPECT_EQ(p.BarMinimum(), c.barMin);
        EXPECT_EQ(p.BarMaximum(), c.barMax);
        EXPECT_EQ(p.BarPosition(), c.barPosition);
        EXPECT_EQ(p.CounterText(), c.counter);
    }
}

// None of these three calls repaints, nor does the repeated SetPosition(1); only the first change
// to 1 triggers a repaint.
TEST(Progress, WritingTheStoredValueDoesNothing) {
    TCountingProgress p;
    p.SetMax(100);
    p.SetMin(0);
    p.SetPosition(0);
    EXPECT_EQ(p.barUpdates, 0);
    p.SetPosition(1);
    p.SetPosition(1);
    EXPECT_EQ(p.barUpdates, 1);
}

TEST(Progress, EveryTitleIsLoggedEvenWhenRepeated) {
    TNullProgress p;
    p.Title("初期化");
    p.Title("最短ルート算出");
    p.Title("最短ルート算出");
    EXPECT_EQ(p.Log(), (std::vector<std::string>{"初期化", "最短ルート算出", "最短ルート算出"}));
    EXPECT_EQ(p.CurrentTitle(), "最短ルート算出");
}

// The loop every long operation runs: position, events, cancel check.
int RunSteps(IProgress& progress, int steps) {
    // Init comes first so that a cancel left over from an earlier run does not stop this one.
    progress.Init();
    progress.SetMax(steps);
    int done = 0;
    for (int i = 1; i <= steps; ++i) {
        progress.SetPosition(i);
        progress.ProcessEvents();
        if (progress.Cancel()) {
            break;
        }
        ++done;
    }
    return done;
}

TEST(Progress, CancelStopsTheLoopAndStaysSetUntilInit) {
    TRecordingProgress p;
    // The third ProcessEvents sets cancel, so steps 1 and 2 finish and RunSteps returns 2. The
    // flag then holds until Init.
    p.CancelAfter(3);
    EXPECT_EQ(RunSteps(p, 10), 2);
    EXPECT_TRUE(p.Cancel());
    p.ProcessEvents();
    p.SetPosition(9);
    EXPECT_TRUE(p.Cancel());
    p.Init();
    EXPECT_FALSE(p.Cancel());
    EXPECT_EQ(RunSteps(p, 4), 4) << "the scripted press happens once";
}

TEST(Progress, RecorderListsTheCallsInOrder) {
    TRecordingProgress p;
    RunSteps(p, 2);
    p.Title("初期化");
    p.Message("CNo.1");
    EXPECT_EQ(p.Calls(),
              (std::vector<std::string>{"Init", "Max 2", "Position 1", "ProcessEvents", "Position 2",
                                        "ProcessEvents", "Title 初期化", "Message CNo.1"}));
    EXPECT_EQ(p.ProcessEventsCount(), 2);
}

TEST(Progress, ConsoleWritesTitlesAndMessages) {
    std::ostringstream out;
    TConsoleProgress p(out);
    p.Init();
    p.Title("初期化");
    p.Message("CNo.1");
    p.SetPosition(3);
    EXPECT_EQ(out.str(), "初期化\n  CNo.1\n");
}

} // namespace
} // namespace kavelto
