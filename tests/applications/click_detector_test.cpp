// The click detector on frames written in the test: duration classes and their bounds, irregular
// clicks, the log line, the 200 ms windows and the clicks-per-minute figure, repeated frames, the
// freeze boxes and the click list beside the list box.
#include <gtest/gtest.h>

#include "click_fixture.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

constexpr int kPoints = 601;
constexpr int kSweep = 400;
constexpr int kLevel = 66;
constexpr float kQuiet = 40.0f;

class ClickDetector : public ClickModeFixture {
  protected:
    void SetUp() override {
        ClickModeFixture::SetUp();
        StartAt(kPoints, kSweep, kLevel);
    }
    // A quiet frame; each frame gets its own last sample so that none is taken for a repeat.
    std::vector<float> Quiet() { return std::vector<float>(kPoints, kQuiet + 0.01f * float(++frames_)); }
    void FeedNext(const std::vector<float>& levels) { Feed(levels, ++frameNumber_); }

    int frames_ = 0;
    qint64 frameNumber_ = 0;
};

TEST_F(ClickDetector, BoundsAt601PointsAnd400MsAre15_15_30_300) {
    const C_R& s = mode.ClickRateState;
    EXPECT_EQ(s.k10, 15);
    EXPECT_EQ(s.g10, 15);
    EXPECT_EQ(s.g20, 30);
    EXPECT_EQ(s.g200, 300);
    // Halves go to the even neighbour: 1001 points over 400 ms give 25.025, 50.05, 500.5.
    StartAt(1001, 400, kLevel);
    EXPECT_EQ(s.k10, 25);
    EXPECT_EQ(s.g20, 50);
    EXPECT_EQ(s.g200, 500);
}

TEST_F(ClickDetector, TickIsSamplesAbovePlusOneAndPicksOneClass) {
    const struct {
        int tick;
        const char* classText;
        int C_R::*counter;
    } cases[] = {
        {15, "T<10 ", &C_R::k10cnt}, {16, "T>10 ", &C_R::g10cnt},  {30, "T>10 ", &C_R::g10cnt},
        {31, "T>20 ", &C_R::g20cnt}, {300, "T>20 ", &C_R::g20cnt}, {301, "T>200 ", &C_R::g200cnt},
    };
    for (const auto& c : cases) {
        const int before = mode.ClickRateState.*c.counter;
        std::vector<float> frame = Quiet();
        Raise(frame, 100, c.tick - 1, 80.0f);
        FeedNext(frame);
        EXPECT_EQ(mode.ClickRateState.*c.counter, before + 1) << c.tick;
        ASSERT_FALSE(view.lines.isEmpty());
        const QString expected = QStringLiteral(" %1%2-%3:%4=")
                                     .arg(QString::fromLatin1(c.classText))
                                     .arg(100)
                                     .arg(100 + c.tick - 1)
                                     .arg(c.tick);
        EXPECT_TRUE(view.lines.last().contains(QString::fromLatin1(c.classText))) << view.lines.last();
        EXPECT_TRUE(view.lines.last().contains(QStringLiteral(" 100-%1:%2=").arg(99 + c.tick).arg(c.tick)))
            << view.lines.last() << " " << expected;
        EXPECT_EQ(mode.ClickRateState.tick, 0);
    }
    EXPECT_EQ(mode.ClickRateState.clickcnt, 6);
    EXPECT_EQ(mode.ClickRateState.g000cnt, 0);
}

TEST_F(ClickDetector, LogLineAsTheExample) {
    waits.clock.Advance(44000);  // 05:10:44
    mode.ClickRateState.clickcnt = 11;
    std::vector<float> frame = Quiet();
    Raise(frame, 230, 7, 68.0f);
    frame[233] = 70.37f;
    Feed(frame, 3051);
    ASSERT_EQ(view.lines.size(), 1);
    EXPECT_EQ(view.lines[0], "12 3051 T<10 13.12.2026 05:10:44 230-237:8=5ms  4.37 ");
}

TEST_F(ClickDetector, ClickStartingAtTheLastSampleIsIrregularWithLengthZero) {
    FeedNext(Frame(kPoints, kQuiet, {{600, 70.0f}}));
    ASSERT_EQ(view.lines.size(), 1);
    EXPECT_EQ(view.lines[0], "1 1 T<? 13.12.2026 05:10:00 600-600:0=0ms  4.00 ");
    EXPECT_EQ(mode.ClickRateState.g000cnt, 1);
    EXPECT_EQ(mode.ClickRateState.timeout, 0) << "no window";
}

TEST_F(ClickDetector, FirstSampleBelowAtTheLastIndexIsIrregularNotItsClass) {
    std::vector<float> frame = Quiet();
    Raise(frame, 590, 10, 75.0f);  // 590 .. 599 above, 600 below
    FeedNext(frame);
    ASSERT_EQ(view.lines.size(), 1);
    EXPECT_EQ(view.lines[0], "1 1 T<? 13.12.2026 05:10:00 590-600:10=7ms  9.00 ");
    EXPECT_EQ(mode.ClickRateState.g000cnt, 1);
    EXPECT_EQ(mode.ClickRateState.k10cnt, 0);
    EXPECT_EQ(mode.ClickRateState.startfn, mode.ClickRateState.stopfn);
}

TEST_F(ClickDetector, SampleAtTheLevelNeitherExtendsNorEndsAClick) {
    std::vector<float> frame = Quiet();
    Raise(frame, 100, 10, 70.0f);  // 100 .. 109
    frame[105] = float(kLevel);
    FeedNext(frame);
    ASSERT_EQ(view.lines.size(), 1);
    EXPECT_TRUE(view.lines[0].contains(" T<10 ")) << view.lines[0];
    EXPECT_TRUE(view.lines[0].contains(" 100-110:10=7ms ")) << view.lines[0];
    // A level sample alone starts nothing.
    FeedNext(Frame(kPoints, kQuiet + 0.5f, {{200, float(kLevel)}}));
    EXPECT_EQ(view.lines.size(), 1);
}

TEST_F(ClickDetector, EveryRecordedClickKeepsItsFrameBesideItsLine) {
    std::vector<float> first = Quiet();
    Raise(first, 10, 5, 70.0f);
    Raise(first, 400, 50, 72.0f);
    FeedNext(first);
    std::vector<float> second = Quiet();
    Raise(second, 590, 11, 71.0f);  // irregular
    FeedNext(second);
    ASSERT_EQ(view.lines.size(), 3);
    ASSERT_EQ(clickList.Count(), 3);
    clicks kept;
    const std::vector<float>* frames[] = {&first, &first, &second};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(clickList.GetValue(i, kept), 1);
        for (int s : {0, 10, 420, 595, 600})
            EXPECT_FLOAT_EQ(float(kept[s]), (*frames[i])[s]) << i << " " << s;
    }
}

TEST_F(ClickDetector, RepeatedFrameIsSkippedWhole) {
    std::vector<float> frame = Quiet();
    FeedNext(frame);
    const std::vector<double> shown = mode.Series1().YValues();
    // Different samples, the same last one: the analyzer sent the last frame again.
    std::vector<float> again = frame;
    Raise(again, 50, 5, 80.0f);
    FeedNext(again);
    EXPECT_TRUE(mode.ClickRateState.ignore);
    EXPECT_EQ(mode.Series1().YValues(), shown);
    EXPECT_EQ(mode.ClickRateState.clickcnt, 0);
    EXPECT_TRUE(view.lines.isEmpty());
    FeedNext(Quiet());
    EXPECT_FALSE(mode.ClickRateState.ignore);
}

TEST_F(ClickDetector, FirstFrameAddsOnePointPerSampleLaterFramesOnlySetLevels) {
    FeedNext(Quiet());
    ASSERT_EQ(mode.Series1().Count(), kPoints);
    EXPECT_EQ(mode.Series1().XValue(600), 600);
    EXPECT_EQ(mode.Series1().PointColour(), kClickFrameColour);
    std::vector<float> next = Quiet();
    next[7] = 50.0f;
    FeedNext(next);
    EXPECT_EQ(mode.Series1().Count(), kPoints);
    EXPECT_DOUBLE_EQ(mode.Series1().YValue(7), 50.0);
}

TEST_F(ClickDetector, WindowClosesWithinItsFrameAtTheIndexReachingTimeout) {
    std::vector<float> frame = Quiet();
    Raise(frame, 100, 4, 70.0f);  // tick 5, ends at 104: window to 300 + 5
    FeedNext(frame);
    EXPECT_EQ(mode.ClickRateState.timeout, 0);
    EXPECT_EQ(mode.ClickRateState.longclicks, 1);

    // A click ending while the window is open is counted but opens none of its own.
    std::vector<float> two = Quiet();
    Raise(two, 10, 4, 70.0f);   // window to 305
    Raise(two, 200, 4, 70.0f);  // inside it
    Raise(two, 400, 4, 70.0f);  // after it closed at 305: a new one, closed at once (400 >= 305)
    FeedNext(two);
    EXPECT_EQ(mode.ClickRateState.k10cnt, 4);
    EXPECT_EQ(mode.ClickRateState.longclicks, 3);
}

TEST_F(ClickDetector, WindowReachingPastItsFrameClosesInALaterFrame) {
    // 200 ms frames: a window is 601 samples plus the click's ticks, longer than the frame.
    StartAt(kPoints, 200, kLevel);
    std::vector<float> frame = Quiet();
    Raise(frame, 50, 3, 70.0f);  // tick 4: window to sample 605
    FeedNext(frame);
    EXPECT_EQ(mode.ClickRateState.longclicks, 0);
    EXPECT_EQ(mode.ClickRateState.timeout, 4) << "the rest of the window, in the next frame";

    // A repeated frame does not advance it.
    std::vector<float> repeated = frame;
    FeedNext(repeated);
    EXPECT_TRUE(mode.ClickRateState.ignore);
    EXPECT_EQ(mode.ClickRateState.timeout, 4);

    FeedNext(Quiet());
    EXPECT_EQ(mode.ClickRateState.timeout, 0);
    EXPECT_EQ(mode.ClickRateState.longclicks, 1);
}

TEST_F(ClickDetector, LongAndIrregularClicksNeverRaiseTheRate) {
    for (int minute = 0; minute < 3; ++minute) {
        std::vector<float> frame = Quiet();
        Raise(frame, 20, 400, 70.0f);                  // "T>200 "
        Raise(frame, 580, 21, 70.0f + float(minute));  // irregular; its own last sample
        FeedNext(frame);
        waits.clock.Advance(61000);
    }
    EXPECT_EQ(mode.ClickRateState.g200cnt, 3);
    EXPECT_EQ(mode.ClickRateState.g000cnt, 3);
    EXPECT_EQ(mode.ClickRateState.timeout, 0);
    EXPECT_EQ(mode.ClickRateState.longclicks, 0);
    EXPECT_EQ(mode.ClickRateState.N, 0);
}

TEST_F(ClickDetector, RateIsTheWindowsOfTheLastWholeMinute) {
    const auto oneShortClick = [this] {
        std::vector<float> frame = Quiet();
        Raise(frame, 100, 4, 70.0f);
        FeedNext(frame);
    };
    oneShortClick();  // t = 0
    waits.clock.Advance(30000);
    oneShortClick();  // t = 30 s
    EXPECT_EQ(mode.ClickRateState.longclicks, 2);
    EXPECT_EQ(mode.ClickRateState.N, 0);
    waits.clock.Advance(29999);
    oneShortClick();  // 59.999 s: not a whole minute yet
    EXPECT_EQ(mode.ClickRateState.N, 0);
    waits.clock.Advance(1);
    oneShortClick();  // 60 s: the minute is complete with this window
    EXPECT_EQ(mode.ClickRateState.N, 4);
    EXPECT_EQ(mode.ClickRateState.longclicks, 0);
    EXPECT_EQ(mode.ClickRateState.time, VirtualNow(waits.clock));
    waits.clock.Advance(60000);
    oneShortClick();
    EXPECT_EQ(mode.ClickRateState.N, 1);
}

TEST_F(ClickDetector, FreezeBoxOfTheClassAsksForOneMoreFrame) {
    mode.FreezeBoxes = {false, false, true, false};  // "T>20 "
    std::vector<float> frame = Quiet();
    Raise(frame, 100, 5, 70.0f);   // "T<10 "
    Raise(frame, 590, 11, 70.0f);  // irregular: no freeze
    FeedNext(frame);
    EXPECT_EQ(mode.ClickFreeze, kClickFreezeOff);
    frame = Quiet();
    Raise(frame, 100, 40, 70.0f);  // "T>20 "
    FeedNext(frame);
    EXPECT_EQ(mode.ClickFreeze, kClickFreezeAfterNext);
}

TEST_F(ClickDetector, SamplesBeyondTheFrameSizeAreNotAnalysed) {
    // 1200 points: the first 1001 are analysed; a click after them is not seen.
    StartAt(1200, 400, kLevel);
    std::vector<float> frame(1200, kQuiet);
    Raise(frame, 1050, 20, 80.0f);
    frame[1000] = 41.0f;
    FeedNext(frame);
    EXPECT_EQ(mode.Series1().Count(), kClickSamples);
    EXPECT_EQ(mode.ClickRateState.clickcnt, 0);
}

}  // namespace
}  // namespace quorvel
