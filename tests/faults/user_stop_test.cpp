// The user's Stop, Pause and Play clicks in every phase of a run, of a re-measurement started by
// hand and of the R&S scan loop, on virtual time against the simulated analyzer. Each case: the
// run ends (or pauses, resumes and finishes), its messages, the buttons afterwards, the data of
// the finished segments kept, no wait left hanging, and a following run that works.

#include <gtest/gtest.h>

#include "core/message_catalogue.h"
#include "user_fixture.h"

using namespace quorvel;

namespace {

enum class Click { Stop, PauseThenPlay, PauseThenStop, PauseOnly };

struct RunCase {
    const char* name;
    // When the click comes: a command the analyzer received (its n-th time) or a panel line.
    const char* command;
    int occurrence;
    const char* panelLine;
    quint32 delayMs;
    Click click;
    bool repeat;   // "S" ticked
    bool noDrift;  // "ND" ticked: the automatic re-measurement after the pass
    // What the user must find afterwards.
    int sweepsKept;      // segments whose trace is in the chart at the end (of the last pass)
    int pausedAtSeg;     // "Info: measurement pause at seg N", 0 for none
    bool pausedStopped;  // "Info: measurement paused & stopped"
    int stoppedLines;    // "Info: measurement stopped"
    const char* passes;  // the pass counter
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kPausedAt = 91;
constexpr int kPausedAndStopped = 92;
constexpr int kStopped = 93;
constexpr int kRemeasureStart = 97;
constexpr int kRemeasureDone = 98;
constexpr int kWaitingToStop = 129;
constexpr int kWaitingForPause = 154;
constexpr int kNoDriftDone1 = 160;

// clang-format off
const RunCase kRunCases[] = {
    // name                       command                    n  panel line                                 delay  click                   S      ND     read pause p&s  93  passes
    {"SegmentSetup",              ":SENS:FREQ:STAR 30000000", 1, nullptr,                                    0,    Click::Stop,          false, false, 1,   0,    false, 1, "1"},
    {"SweepWait",                 ":INIT:IMM",                2, nullptr,                                    1500, Click::Stop,          false, false, 1,   0,    false, 1, "1"},
    {"TraceRead",                 ":TRAC:DATA? TRACE1",       2, nullptr,                                    0,    Click::Stop,          false, false, 2,   0,    false, 1, "1"},
    {"BetweenSegments",           nullptr,                    0, "Info: measurement done  seg 2 / 3",        0,    Click::Stop,          false, false, 2,   0,    false, 1, "1"},
    {"AutoRemeasure",             nullptr,                    0, "Info: set1 measure peak 1 ",               0,    Click::Stop,          false, true, 3,   0,    false, 0, "1"},
    {"BetweenPasses",             nullptr,                    0, "Info: measurement done  seg 3 / 3",        0,    Click::Stop,          true,  false, 0,   0,    false, 1, "2"},
    {"PauseInSweepWait",          ":INIT:IMM",                2, nullptr,                                    1500, Click::PauseThenPlay, false, false, 3,   3,    false, 0, "1"},
    {"PauseInTraceRead",          ":TRAC:DATA? TRACE1",       1, nullptr,                                    0,    Click::PauseThenPlay, false, false, 3,   2,    false, 0, "1"},
    {"PauseBetweenSegments",      nullptr,                    0, "Info: measurement done  seg 1 / 3",        0,    Click::PauseThenPlay, false, false, 3,   2,    false, 0, "1"},
    {"PauseThenStopInSweepWait",  ":INIT:IMM",                1, nullptr,                                    50,   Click::PauseThenStop, false, false, 1,   2,    true,  1, "1"},
    {"PauseThenStopBetweenPasses",nullptr,                    0, "Info: measurement done  seg 3 / 3",        0,    Click::PauseThenStop, true,  false, 0,   1,    true,  1, "2"},
    {"PauseInAutoRemeasure",      nullptr,                    0, "Info: set1 measure peak 1 ",               0,    Click::PauseOnly,     false, true, 3,   0,    false, 0, "1"},
};
// clang-format on

class UserStopRun : public UserStopFixture, public ::testing::WithParamInterface<RunCase> {
  protected:
    void SetUp() override {
        UserStopFixture::SetUp();
        ConnectDsa();
    }
};

TEST_P(UserStopRun, EndsOrResumesAsTheUserAskedAndKeepsTheData) {
    const RunCase& c = GetParam();
    LoadThree();
    core.runFlags.RepeatRun = hookedView.repeat = c.repeat;
    hookedView.noDrift = c.noDrift;

    PhaseTrigger trigger;
    if (c.command) trigger.command = c.command;
    trigger.occurrence = c.command ? c.occurrence : 1;
    if (c.panelLine) trigger.panelLine = QString::fromLatin1(c.panelLine);
    trigger.delayMs = c.delayMs;
    bool playEnabledWhilePaused = false;
    ClickAt(trigger, [&] {
        switch (c.click) {
            case Click::Stop:
                ClickStop();
                // Stopping: all three buttons off until the loop sees it.
                EXPECT_FALSE(hookedView.play || hookedView.stop || hookedView.pause);
                break;
            case Click::PauseOnly:
                ClickPause();
                break;
            case Click::PauseThenPlay:
            case Click::PauseThenStop:
                ClickPause();
                playEnabledWhilePaused = hookedView.play && hookedView.stop && !hookedView.pause;
                pump_.After(5000, [&] {
                    if (c.click == Click::PauseThenPlay)
                        ClickPlay();
                    else
                        ClickStop();
                });
                break;
        }
    });
    const quint32 started = clock_.TickMs();
    ClickPlay();

    ASSERT_TRUE(Fired()) << "the phase was never reached";
    // No wait was left to run out: the run ended within its own plan's time (three sweeps, the
    // model's delays, a five-second pause and the re-measurement's dwell), not at a time-out.
    EXPECT_LT(clock_.TickMs() - started, 60000u);

    EXPECT_EQ(LinesOf(kPausedAt),
              c.pausedAtSeg ? QStringList{MessageText(kPausedAt) + " " + QString::number(c.pausedAtSeg)}
                            : QStringList{});
    EXPECT_EQ(LinesOf(kPausedAndStopped).size(), c.pausedStopped ? 1 : 0);
    EXPECT_EQ(LinesOf(kStopped).size(), c.stoppedLines);
    if (c.click == Click::Stop || c.click == Click::PauseThenStop) {
        EXPECT_EQ(LinesOf(kWaitingToStop).size(), 1);
    }
    if (c.click != Click::Stop) {
        EXPECT_EQ(LinesOf(kWaitingForPause).size(), 1);
    }
    if (c.click == Click::PauseThenPlay || c.click == Click::PauseThenStop) {
        EXPECT_TRUE(playEnabledWhilePaused);
    }
    EXPECT_EQ(hookedView.passCounter, c.passes);
    if (c.repeat) {
        // Stop unticks "S".
        EXPECT_FALSE(core.runFlags.RepeatRun);
        EXPECT_FALSE(hookedView.repeat);
    }
    if (c.noDrift) {
        EXPECT_EQ(LinesOf(kRemeasureStart).size(), 1);
        EXPECT_EQ(LinesOf(kRemeasureDone).size(), 1);
        EXPECT_EQ(LinesOf(kNoDriftDone1).size(), 1);
        const int measured = m.peakResults.Set(1).qpLines.size();
        if (c.click == Click::Stop) {
            EXPECT_EQ(measured, 1);  // the peak in hand is finished, no further one started
        } else {
            EXPECT_EQ(measured, m.peakResults.Set(1).SelectedCount());  // a pause does not hold it
        }
    }

    // The data of every segment read is kept: the raw points of its sweep, and no unevaluated
    // placeholders below the plan's first frequency (150 kHz) in the corrected trace. A second pass
    // starts with empty raw traces; the corrected trace of the first pass stays until it is replaced.
    const ChartSeries& raw = chart.Series(ChartRole::Raw1);
    const ChartSeries& corrected = chart.Series(ChartRole::Set1);
    EXPECT_GE(raw.Count(), c.sweepsKept * 601 - 2);
    EXPECT_LE(raw.Count(), c.sweepsKept * 601);
    EXPECT_EQ(PointsBelowKhz(ChartRole::Set1, 150), 0);
    if (c.repeat) {
        EXPECT_GE(corrected.Count(), 3 * 601 - 2);
    } else {
        EXPECT_LE(corrected.Count(), raw.Count());
        // "Displ. Peaks" evaluates every kept sweep again, also after a Stop inside the evaluation.
        m.peakLists.DisplayPeaks();
        EXPECT_EQ(corrected.Count(), raw.Count());
        EXPECT_EQ(m.peakResults.Set(1).peakLines.isEmpty(), c.sweepsKept == 0);
    }

    ExpectIdle();
    if (c.click == Click::Stop || c.click == Click::PauseThenStop) {
        EXPECT_EQ(core.frame.RemainingSeconds, 0);
    }

    // Usable afterwards: a new run measures the whole plan.
    pump_.probe = nullptr;
    core.runFlags.RepeatRun = hookedView.repeat = false;
    hookedView.noDrift = false;
    Sim().ClearCommandLog();
    MainMessagePanel().ClearMessages();
    ClickPlay();
    EXPECT_EQ(CommandCount(kDsa, kTraceQuery), 3);
    EXPECT_EQ(LinesOf(96).size(), 3);
    EXPECT_TRUE(LinesOf(kStopped).isEmpty());
    // Every reply answers its own query: three whole sweeps and no read error.
    EXPECT_GE(raw.Count(), 3 * 601 - 2);
    EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 0) << Lines().join("\n").toStdString();
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Phases, UserStopRun, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// "Run both sets": a Stop during the first set ends the run; the other set is not started.
TEST_F(UserStopRun, StopDuringTheFirstOfBothSetsMeasuresNoSecondSet) {
    LoadThree();
    LoadSet(2, {{150000, 1000000, "9000", 100}});
    core.runFlags.RunBothSets = hookedView.runBothSets = true;
    ClickAt({":INIT:IMM", 2, {}, 1000}, [&] { ClickStop(); });
    ClickPlay();

    EXPECT_EQ(LinesOf(70), QStringList{"Info: measurement set 1 150kHz -> 300000kHz"});
    EXPECT_EQ(LinesOf(kStopped).size(), 1);
    EXPECT_EQ(chart.Series(ChartRole::Raw2).Count(), 0);
    EXPECT_GE(chart.Series(ChartRole::Raw1).Count(), 601);
    EXPECT_EQ(m.state.ChosenSet, 1);
    EXPECT_TRUE(core.runFlags.RunBothSets);  // the box stays ticked for the next Play
    ExpectIdle();

    // The next Play measures both sets again.
    pump_.probe = nullptr;
    Sim().ClearCommandLog();
    MainMessagePanel().ClearMessages();
    ClickPlay();
    EXPECT_EQ(CommandCount(kDsa, kTraceQuery), 4);
    EXPECT_EQ(chart.Series(ChartRole::Raw2).Count(), 601) << Lines().join("\n").toStdString();
    ExpectIdle();
}

// With "S" and "ND" ticked, the re-measurement after a pass gives the buttons back as if the run
// had ended; the next pass must still run with Stop and Pause usable, and Stop must end it.
TEST_F(UserStopRun, StopStaysUsableInThePassAfterAnAutomaticRemeasurement) {
    LoadThree();
    core.runFlags.RepeatRun = hookedView.repeat = true;
    hookedView.noDrift = true;
    bool stopUsable = false, pauseUsable = false, playLocked = false;
    ClickAt({{}, 2, "Info: start seg 2 / 3", 0}, [&] {
        stopUsable = hookedView.stop;
        pauseUsable = hookedView.pause;
        playLocked = !hookedView.play;
        ClickStop();
    });
    ClickPlay();

    ASSERT_TRUE(Fired());
    EXPECT_EQ(hookedView.passCounter, "2");
    EXPECT_TRUE(stopUsable);
    EXPECT_TRUE(pauseUsable);
    EXPECT_TRUE(playLocked);
    EXPECT_EQ(LinesOf(kRemeasureStart).size(), 1);  // pass 2 was stopped before its re-measurement
    EXPECT_EQ(LinesOf(kStopped).size(), 1);
    ExpectIdle();
}

// The R&S FPC scan loop: its status poll has no time-out (the analyzer may sweep for hours) and
// ends on the operation-complete bit or on Stop.
constexpr const char* kFpc = "TCPIP0::rs-fpc1500::INSTR";

struct FpcCase {
    const char* name;
    long incompletePolls;  // -1: the bit never comes
    int clickAtPoll;       // the n-th "*OPC;*ESR?"
    Click click;
    int tracesRead;
    int pausedAtSeg;
    int stoppedLines;
};

void PrintTo(const FpcCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const FpcCase kFpcCases[] = {
    // name                      polls  at  click                   read pause 93
    {"StopInTheEndlessPoll",      -1,   5,  Click::Stop,           0,   0,    1},
    {"PauseInThePoll",             4,   2,  Click::PauseThenPlay,  2,   2,    0},
    {"PauseThenStopInEndlessPoll",-1,   3,  Click::PauseThenStop,  0,   0,    1},
};
// clang-format on

class UserStopFpc : public UserStopFixture, public ::testing::WithParamInterface<FpcCase> {
  protected:
    void SetUp() override {
        UserStopFixture::SetUp();
        ConnectDsa(kFpc, kFamilyRsFpc, 0);
    }
    int TraceReads() {
        const std::vector<std::string> log = Sim(kFpc).CommandLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& c) {
            return c.find("trace1:data?") != std::string::npos;
        }));
    }
};

TEST_P(UserStopFpc, StatusPollEndsOnStopOrCompletes) {
    const FpcCase& c = GetParam();
    LoadSet(1, {{9000, 30000000, "9000", 1000}, {30000000, 60000000, "9000", 1000}});
    Fault(kFpc, "esr_incomplete_polls", c.incompletePolls);
    ClickAt(
        {"*OPC;*ESR?", c.clickAtPoll, {}, 0},
        [&] {
            if (c.click == Click::Stop) {
                ClickStop();
                return;
            }
            ClickPause();
            pump_.After(5000, [&] { c.click == Click::PauseThenPlay ? ClickPlay() : ClickStop(); });
        },
        kFpc);
    const quint32 started = clock_.TickMs();
    ClickPlay();

    ASSERT_TRUE(Fired());
    // One poll a second: the poll ended within seconds of the click, not at a time-out.
    EXPECT_LT(clock_.TickMs() - FiredAtMs(), 30000u);
    EXPECT_LT(clock_.TickMs() - started, 60000u);
    EXPECT_EQ(TraceReads(), c.tracesRead);
    EXPECT_EQ(LinesOf(kPausedAt).size(), c.pausedAtSeg ? 1 : 0) << Lines().join("\n").toStdString();
    EXPECT_EQ(LinesOf(kStopped).size(), c.stoppedLines);
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count() > 0, c.tracesRead > 0);
    ExpectIdle();

    // Usable afterwards: with the analyzer completing again a new run reads both segments.
    pump_.probe = nullptr;
    Fault(kFpc, "esr_incomplete_polls", 0);
    Sim(kFpc).ClearCommandLog();
    ClickPlay();
    EXPECT_EQ(TraceReads(), 2);
    ExpectIdle();
}

// Re-measurement started by hand ("Measure (ignore drift)" / "Measure (consider drift)") with
// Stop pressed while the first selected peak is measured. The drift scans of methods 6 and 11 stop
// at once; methods 7 and 9 scan to the end; every method then measures no further peak.
struct RemeasureCase {
    const char* name;
    bool fpc;
    bool drift;
    quint32 delayMs;  // after "measure peak 1" appeared
    bool scanCut;     // the drift scan ended before its last point
};

void PrintTo(const RemeasureCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const RemeasureCase kRemeasureCases[] = {
    // name                        fpc    drift  delay  cut
    {"Method5DwellWait",           false, false, 500,   false},
    {"Method6DriftScanStops",      false, true,  5000,  true},
    {"Method3MarkerReading",       true,  false, 500,   false},
    {"Method7DriftScanRunsOn",     true,  true,  5000,  false},
};
// clang-format on

// The scan points a drift scan marked on the chart (plain solid marks without a label).
class ScanMarks : public ChartMarkDrawing {
  public:
    int scanPoints = 0;
    void DrawPeakMark(int, const QColor&, double, double) override {}
    void DrawRemeasureMark(const QColor&, double, double) override {}
    void DrawFreqMark(const QString& label, const QColor&, Qt::PenStyle style, double, double) override {
        if (label.isEmpty() && style == Qt::SolidLine) ++scanPoints;
    }
    void DrawPeakCrosshair(double, double) override {}
};

class UserStopRemeasure : public UserStopFixture, public ::testing::WithParamInterface<RemeasureCase> {
  protected:
    void SetUp() override {
        UserStopFixture::SetUp();
        if (GetParam().fpc)
            ConnectDsa(kFpc, kFamilyRsFpc, 0);
        else
            ConnectDsa();
        m.chartMarks.Set(&marks);
    }
    ScanMarks marks;
};

TEST_P(UserStopRemeasure, StopEndsBeforeTheNextPeakAndKeepsTheMeasuredOne) {
    const RemeasureCase& c = GetParam();
    LoadSet(1, {{150000, 30000000, "9000", 1000}});
    ClickPlay();  // a run gives the peaks
    ASSERT_GE(m.peakResults.Set(1).peakLines.size(), 2);
    m.peakLists.SetSelectBoxTicked(1, true);
    const int selected = m.peakResults.Set(1).SelectedCount();
    ASSERT_GE(selected, 2);
    const QStringList peaksBefore = m.peakResults.Set(1).peakLines;
    MainMessagePanel().ClearMessages();

    ClickAt({{}, 1, MessageText(156) + " ", c.delayMs}, [&] { ClickStop(); });
    if (c.drift)
        m.peakLists.MeasureConsiderDrift();
    else
        m.peakLists.MeasureIgnoreDrift();

    ASSERT_TRUE(Fired());
    EXPECT_EQ(PanelLinesStarting(MessageText(156) + " "), 1);  // no second peak started
    EXPECT_EQ(m.peakResults.Set(1).qpLines.size(), 1);         // the peak in hand is kept
    EXPECT_EQ(LinesOf(c.drift ? 157 : kNoDriftDone1).size(), 1);
    const int stoppedScan = marks.scanPoints;
    EXPECT_EQ(m.peakResults.Set(1).peakLines, peaksBefore);  // the peak list itself untouched
    EXPECT_TRUE(hookedView.play);
    EXPECT_FALSE(hookedView.stop);
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();

    // Usable afterwards: the same entry measures every selected peak.
    pump_.probe = nullptr;
    MainMessagePanel().ClearMessages();
    if (c.drift)
        m.peakLists.MeasureConsiderDrift();
    else
        m.peakLists.MeasureIgnoreDrift();
    EXPECT_EQ(m.peakResults.Set(1).qpLines.size(), selected);
    if (c.drift) {
        // The drift scan of the stopped peak against a whole one (every peak scans as many points).
        const int wholeScan = (marks.scanPoints - stoppedScan) / selected;
        ASSERT_GT(wholeScan, 1);
        if (c.scanCut) {
            EXPECT_LT(stoppedScan, wholeScan);
        } else {
            EXPECT_EQ(stoppedScan, wholeScan);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, UserStopRemeasure, ::testing::ValuesIn(kRemeasureCases),
                         [](const ::testing::TestParamInfo<RemeasureCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Phases, UserStopFpc, ::testing::ValuesIn(kFpcCases),
                         [](const ::testing::TestParamInfo<FpcCase>& info) { return info.param.name; });

}  // namespace
