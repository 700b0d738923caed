// Whole runs on virtual time against the simulated Rigol DSA815: Play, Pause, Stop, "S", both
// sets, relay scripts, and the mended stale pause and lost link.

#include <gtest/gtest.h>

#include <limits>

#include "core/utils_numbers.h"
#include "instruments/analyzer_identification.h"
#include "run_fixture.h"

using namespace quorvel;

namespace {

using Strings = std::vector<std::string>;

class RunScenario : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        ConnectDsa();
    }
    // Three segments of 100, 200 and 300 ms.
    void LoadThree(int set = 1) {
        LoadSet(set, {{150000, 30000000, "9000", 100},
                      {30000000, 100000000, "120000", 200},
                      {100000000, 300000000, "120000", 300}});
    }
    QStringList StartLines() const { return LinesOf(94); }
};

// One segment as MeasureSegmentRigolDsa programs, sweeps, pauses and reads it.
Strings DsaSegment(const char* start, const char* stop, const char* rbw, const char* vbw, const char* sweep) {
    return {std::string(":SENS:FREQ:STAR ") + start,
            std::string(":SENS:FREQ:STOP ") + stop,
            ":SENS:BAND:EMIF:STAT?",
            std::string(":SENS:BAND:RES ") + rbw,
            ":SENS:BAND:VID:AUTO OFF",
            std::string(":SENS:BAND:VID ") + vbw,
            ":SENS:POW:RF:ATT 10",
            ":SENS:POW:GAIN OFF",
            ":SENS:DET:FUNC POS",
            ":INIT:CONT 0",
            std::string(":SENS:SWE:TIME ") + sweep,
            ":INIT:IMM",
            ":INIT:PAU",
            ":FORM:BORD NORM",
            ":FORM:TRACE:DATA REAL,32",
            ":TRAC:DATA? TRACE1"};
}

TEST_F(RunScenario, ThreeSegmentsWithTheSecondUnticked) {
    LoadThree();
    m.CheckList(1).SetTicked(2, false);
    mail.boxes = {true, true, false, false, true, false, false};
    core.settings.Beep = true;
    Sim().ClearCommandLog();
    time.pump.ClearLog();

    m.run.Play(false);

    // The pass's preparation, then segments 1 and 3.
    Strings expected = {":SYST:PRES:TYPE FACT", ":SYSTem:PRESet",
                        ":CAL:AUTO OFF",        "*CLS",
                        ":UNIT:POW DBUV",       ":DISP:WIN:TRAC:X:SCAL:SPAC LIN",
                        ":CAL:AUTO OFF",        ":SENS:SWE:TIME:AUTO OFF"};
    Strings first = DsaSegment("150000", "30000000", "9000", "30000", "0.1");
    first.insert(first.begin() + 3, ":SENS:BAND:EMIF:STAT ON");  // the EMI filter goes on once
    expected.insert(expected.end(), first.begin(), first.end());
    const Strings third = DsaSegment("100000000", "300000000", "120000", "1000000", "0.3");
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_EQ(Sim().CommandLog(), expected);

    // Each segment waits its sweep plus the model's 3000 ms, dispatching events, stoppable.
    const std::vector<WaitRecord>& waits = time.pump.Log();
    ASSERT_GE(waits.size(), 2u);
    EXPECT_EQ(waits[waits.size() - 2].ms, 3100u);
    EXPECT_TRUE(waits[waits.size() - 2].pump && waits[waits.size() - 2].stoppable);
    EXPECT_EQ(waits.back().ms, 3300u);

    EXPECT_EQ(StartLines(), (QStringList{"Info: start seg 1 / 3 waiting for data",
                                         "Info: start seg 3 / 3 waiting for data"}));
    EXPECT_EQ(LinesOf(96),
              (QStringList{"Info: measurement done  seg 1 / 3", "Info: measurement done  seg 3 / 3"}));
    EXPECT_EQ(ColourOf("Info: measurement done  seg 1 / 3"), kMessageBlue);
    EXPECT_EQ(LinesOf(70), QStringList{"Info: measurement set 1 150kHz -> 300000kHz"});
    // Progress: three times the last segment's sweep, one step per measured segment.
    EXPECT_EQ(view.progressMax, 900);
    EXPECT_EQ(view.progressStep, 300);
    EXPECT_EQ(view.progressSteps, 2);
    EXPECT_EQ(view.estimated, "00:00:01");  // 600 ms rounded
    EXPECT_EQ(view.passCounter, "1");
    // 601 points per sweep, both sweeps on the same x values of their segment.
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), 2 * 601);
    EXPECT_EQ(peaks.Count("display"), 2);
    EXPECT_EQ(peaks.Count("clear 1"), 1);

    ASSERT_EQ(mail.sent.size(), 3u);
    EXPECT_EQ(mail.sent[0].subject, "QUORVEL segment 1 of 3 done");
    EXPECT_EQ(mail.sent[0].body, mail.sent[0].subject);
    EXPECT_EQ(mail.sent[0].attachment, "");
    EXPECT_EQ(mail.sent[1].subject, "QUORVEL segment 3 of 3 done");
    EXPECT_EQ(mail.sent[2].subject, "QUORVEL all segments done");
    EXPECT_EQ(beeper.tones,
              (std::vector<RecordingBeeper::Tone>{{2000, 300}, {2000, 300}, {1000, 300}, {2000, 300}}));

    // Idle again.
    EXPECT_TRUE(view.play);
    EXPECT_FALSE(view.stop);
    EXPECT_FALSE(view.pause);
    EXPECT_TRUE(view.runBoxes && view.setChoice && view.menus && view.grid);
    EXPECT_FALSE(core.runFlags.RunActive);
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

TEST_F(RunScenario, PlayDuringAPauseResumesTheRun) {
    LoadThree();
    // Pause while segment 1 is evaluated, Play five seconds later.
    int displays = 0;
    peaks.onDisplayPeaks = [&] {
        if (++displays != 1) return;
        m.run.Pause();
        EXPECT_TRUE(view.play && view.stop && !view.pause);
        time.pump.After(5000, [&] { m.run.Play(false); });
    };
    m.run.Play(false);

    EXPECT_EQ(LinesOf(91), QStringList{"Info: measurement pause at seg 2"});
    EXPECT_EQ(StartLines().size(), 3);
    EXPECT_EQ(LinesOf(108).size(), 2);  // the resume click adds its own "Info: play"
    EXPECT_EQ(LinesOf(70).size(), 1);   // one run only
    EXPECT_TRUE(LinesOf(92).isEmpty());
    EXPECT_EQ(displays, 3);
    EXPECT_TRUE(view.play && !view.pause && !view.stop);
    EXPECT_FALSE(core.runFlags.PauseRequested);
}

TEST_F(RunScenario, StopDuringAPauseEndsTheRun) {
    LoadThree();
    mail.boxes = {true, false, false, false, true, false, false};
    peaks.onDisplayPeaks = [&] {
        m.run.Pause();
        time.pump.After(5000, [&] { m.run.Stop(); });
        peaks.onDisplayPeaks = nullptr;
    };
    m.run.Play(false);

    const QStringList lines = Lines();
    const int paused = lines.indexOf("Info: measurement pause at seg 2");
    const int waitingToStop = lines.indexOf("Info: measurement waiting to stop");
    const int pausedStopped = lines.indexOf("Info: measurement paused & stopped");
    const int stopped = lines.indexOf("Info: measurement stopped");
    ASSERT_GE(paused, 0);
    EXPECT_LT(paused, waitingToStop);
    EXPECT_LT(waitingToStop, pausedStopped);
    EXPECT_EQ(pausedStopped + 1, stopped);
    EXPECT_EQ(ColourOf("Info: measurement stopped"), kMessageBlue);
    EXPECT_EQ(StartLines().size(), 1);
    // The end-of-run notice still goes out.
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].subject, "QUORVEL all segments done");
    EXPECT_TRUE(view.play && !view.stop && !view.pause);
    EXPECT_FALSE(core.runFlags.StopRequested);
    EXPECT_EQ(core.frame.RemainingSeconds, 0);
}

// The project grid is disabled from Play on, so no edit (a margin, a segment file) reaches a run
// that reads it; a pause, Stop and the end enable it again, and a resume disables it once more.
class GridDuringRun;

struct GridDuringRunCase {
    const char* title;
    // Done while the first segment is evaluated; it may note the grid's state itself.
    void (*atFirstSegment)(GridDuringRun& f, std::vector<bool>& gridSeen);
    std::vector<bool> gridAtEvaluations;
};

void PrintTo(const GridDuringRunCase& c, std::ostream* out) {
    *out << c.title;
}

class GridDuringRun : public RunFixture, public ::testing::WithParamInterface<GridDuringRunCase> {
  public:
    using RunFixture::m;
    using RunFixture::time;
    using RunFixture::view;
};

TEST_P(GridDuringRun, DisabledWhileTheRunGoes) {
    const GridDuringRunCase& c = GetParam();
    ConnectDsa();
    LoadSet(1, {{150000, 30000000, "9000", 100},
                {30000000, 100000000, "120000", 200},
                {100000000, 300000000, "120000", 300}});
    std::vector<bool> gridSeen;
    peaks.onDisplayPeaks = [&] {
        gridSeen.push_back(view.grid);
        if (gridSeen.size() == 1) c.atFirstSegment(*this, gridSeen);
    };
    ASSERT_TRUE(view.grid);
    m.run.Play(false);
    EXPECT_EQ(gridSeen, c.gridAtEvaluations);
    EXPECT_TRUE(view.grid);
    EXPECT_FALSE(core.runFlags.RunActive);
}

INSTANTIATE_TEST_SUITE_P(
    Play, GridDuringRun,
    ::testing::Values(
        GridDuringRunCase{"ToTheEnd", [](GridDuringRun&, std::vector<bool>&) {}, {false, false, false}},
        GridDuringRunCase{"Stop", [](GridDuringRun& f, std::vector<bool>&) { f.m.run.Stop(); }, {false}},
        // Paused: enabled (noted at the resume click); resumed: disabled for segments 2 and 3.
        GridDuringRunCase{"PauseAndResume",
                          [](GridDuringRun& g, std::vector<bool>& gridSeen) {
                              g.m.run.Pause();
                              g.time.pump.After(5000, [&g, &gridSeen] {
                                  gridSeen.push_back(g.view.grid);
                                  g.m.run.Play(false);
                              });
                          },
                          {false, true, false, false}}),
    [](const auto& info) { return std::string(info.param.title); });

// A table of more than 1000 segments ends the loop before the pass clears its raw trace; the run's
// start has cleared the set's old traces already (one trace: corrected and raw).
TEST_F(RunScenario, ARefusedTableLeavesNoOldTraceOfTheSet) {
    LoadThree();
    for (int n : {ChartRole::Raw1, ChartRole::Set1, ChartRole::Raw2}) chart.Series(n).AddXY(150, 40);
    m.tables.Set1Segments.Count = kMaxSegments + 1;
    m.run.Play(false);
    EXPECT_EQ(dialogs.Texts(), QStringList{"Seg Count>>:1001"});
    EXPECT_TRUE(chart.Series(ChartRole::Raw1).IsEmpty());
    EXPECT_TRUE(chart.Series(ChartRole::Set1).IsEmpty());
    EXPECT_EQ(chart.Series(ChartRole::Raw2).Count(), 1);  // the other set's trace stays
    EXPECT_TRUE(StartLines().isEmpty());
}

TEST_F(RunScenario, RepeatRunsPassAfterPassUntilStop) {
    LoadThree();
    core.runFlags.RepeatRun = view.repeat = true;
    int displays = 0;
    // Stop during pass 3's first segment.
    peaks.onDisplayPeaks = [&] {
        if (++displays == 7) m.run.Stop();
    };
    m.run.Play(false);

    EXPECT_EQ(view.passCounter, "3");
    EXPECT_EQ(displays, 7);
    EXPECT_EQ(peaks.Count("clear 1"), 3);
    EXPECT_FALSE(core.runFlags.RepeatRun);
    EXPECT_FALSE(view.repeat);  // Stop unticks "S"
    EXPECT_EQ(LinesOf(93).size(), 1);
    EXPECT_TRUE(view.play);
}

TEST_F(RunScenario, BothSetsFromSet1MeasuresSet2NestedAndLeavesItChosen) {
    LoadThree(1);
    LoadSet(2, {{150000, 1000000, "9000", 100}});
    core.runFlags.RunBothSets = view.runBothSets = true;
    m.run.Play(false);

    EXPECT_EQ(LinesOf(70), (QStringList{"Info: measurement set 1 150kHz -> 300000kHz",
                                        "Info: measurement set 2 150kHz -> 1000kHz"}));
    // Three sweeps; where two segments meet, their shared frequency holds one point.
    EXPECT_GE(chart.Series(ChartRole::Raw1).Count(), 3 * 601 - 2);
    EXPECT_EQ(chart.Series(ChartRole::Raw2).Count(), 601);
    EXPECT_EQ(m.state.ChosenSet, 2);
    EXPECT_EQ(view.chosenShown, 2);
    EXPECT_TRUE(core.runFlags.RunBothSets);  // the box is still ticked

    // A later Play starts with Set2.
    MainMessagePanel().ClearMessages();
    m.run.Play(false);
    EXPECT_EQ(LinesOf(70).value(0), "Info: measurement set 2 150kHz -> 1000kHz");
    EXPECT_EQ(m.state.ChosenSet, 1);
}

TEST_F(RunScenario, BothSetsWithTwoTracesMeasuresOnlyTheChosenSet) {
    LoadThree(1);
    LoadSet(2, {{150000, 1000000, "9000", 100}});
    core.settings.Ena_Trace2 = true;
    core.runFlags.RunBothSets = view.runBothSets = true;
    m.run.Play(false);

    const QStringList red = {MessageText(110), MessageText(111)};
    EXPECT_EQ(LinesOf(110), QStringList{red[0]});
    EXPECT_EQ(LinesOf(111), QStringList{red[1]});
    EXPECT_EQ(ColourOf(red[0]), kMessageRed);
    EXPECT_FALSE(view.runBothSets);
    EXPECT_EQ(LinesOf(70).size(), 1);
    EXPECT_EQ(m.state.ChosenSet, 1);
}

TEST_F(RunScenario, RelayScriptPausesWithoutDispatchingAStop) {
    ConnectRelay();
    LoadSet(1, {{150000, 1000000, "9000", 100, "10", "off", "POS", "/$01/d1000/$02"}});
    Sim(kRelay).ClearCommandLog();
    time.pump.ClearLog();
    // The analyzer's preset waits 2 x 2000 ms, then the script starts: a Stop 500 ms into its
    // pause can only run in the next dispatching wait.
    const quint32 stopAt = time.clock.TickMs() + 4500;
    std::vector<std::string> relayAtStop;
    time.pump.At(stopAt, [&] {
        relayAtStop = Sim(kRelay).RawWrites();
        m.run.Stop();
    });
    m.run.Play(false);

    EXPECT_EQ(relayAtStop, (std::vector<std::string>{"\x01", "\x02"}));
    const std::vector<WaitRecord>& waits = time.pump.Log();
    const auto pause = std::find_if(waits.begin(), waits.end(), [](const WaitRecord& w) {
        return w.ms == 1000 && !w.pump && !w.stoppable;
    });
    ASSERT_NE(pause, waits.end());
    EXPECT_EQ(pause->startTick + 500, stopAt);
    // The stop ended the sweep's wait: no trace was read.
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), 0);
    EXPECT_EQ(peaks.Count("display"), 0);
}

TEST_F(RunScenario, APauseAfterTheLastPauseCheckDoesNotSwallowTheNextPlay) {
    LoadThree();
    int displays = 0;
    // Pause while the last segment is evaluated: the loop never sees it.
    peaks.onDisplayPeaks = [&] {
        if (++displays == 3) m.run.Pause();
    };
    m.run.Play(false);
    EXPECT_TRUE(view.play && !view.pause && !view.stop);
    EXPECT_FALSE(core.runFlags.PauseRequested);

    MainMessagePanel().ClearMessages();
    m.run.Play(false);
    EXPECT_EQ(StartLines().size(), 3);  // a new run
    EXPECT_TRUE(view.play && !view.stop);
}

TEST_F(RunScenario, ALinkLostWithRepeatEndsTheRun) {
    LoadThree();
    core.runFlags.RepeatRun = view.repeat = true;
    int displays = 0;
    peaks.onDisplayPeaks = [&] {
        if (++displays == 3) in.sessions.AnalyzerConnected = false;
    };
    m.run.Play(false);

    EXPECT_EQ(LinesOf(109), QStringList{MessageText(109)});
    EXPECT_EQ(ColourOf(MessageText(109)), kMessageRed);
    EXPECT_FALSE(core.runFlags.RepeatRun);
    EXPECT_FALSE(view.repeat);
    EXPECT_EQ(view.passCounter, "1");
    EXPECT_TRUE(view.play && !view.stop && !view.pause);
    EXPECT_FALSE(core.runFlags.RunActive);
}

TEST_F(RunScenario, AutomaticRemeasureRestoresTheUsersPeakCount) {
    LoadSet(1, {{150000, 1000000, "9000", 100}});
    view.noDrift = true;
    core.settings.Remeasure_All_Peaks = true;
    core.settings.MaxPeaks = 9;
    m.run.Play(false);

    const Strings& calls = peaks.calls;
    const auto at = [&](const std::string& c) {
        return std::find(calls.begin(), calls.end(), c) - calls.begin();
    };
    EXPECT_LT(at("select 1 on max 21"), at("select 2 on max 21"));
    EXPECT_LT(at("select 2 on max 21"), at("measure no drift"));
    EXPECT_EQ(peaks.Count("measure drift"), 0);
    EXPECT_EQ(core.settings.MaxPeaks, 9);
    EXPECT_EQ(LinesOf(97), QStringList{"Info: autostart remeasurement set 1"});
    EXPECT_EQ(LinesOf(98), QStringList{"Info: autostart remeasurement done set 1"});
}

TEST_F(RunScenario, EmptyTableAndMissingCheckListItem) {
    // No segments: box 10 with the count, and the pass ends with its mail.
    mail.boxes = {true, false, false, false, true, false, false};
    m.run.Play(false);
    EXPECT_EQ(dialogs.Texts(), QStringList{"No project or segfile loaded, segcount:0"});
    EXPECT_EQ(mail.sent.size(), 1u);

    // A check list shorter than the table: message 90 and the walk ends.
    LoadThree();
    m.CheckList(1).Reset();
    m.CheckList(1).Add("1");
    m.run.Play(false);
    EXPECT_EQ(LinesOf(90), QStringList{"Error: CLB Index error"});
    EXPECT_EQ(StartLines().size(), 1);
}

struct ClearCase {
    bool keepOld, maxHold, trace2;
    bool raw1, raw2, set1, set2;  // still holding points after the run started
};

class ClearingTest : public RunFixture, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearingTest, WhatARunClearsFirst) {
    const ClearCase& c = GetParam();
    // An analyzer whose loop runs without a sequence (a Siglent firmware no row names): the series
    // keep what the clearing left.
    ConnectDsa(kDsa, kFamilySiglent, kModelNone);
    in.state.SiglentSubModel = kSiglentSsa;
    in.state.FirmwareVersion = VersionToInt(QStringLiteral("1.3.0.0")).value_or(0);
    ASSERT_EQ(SegmentLoopFor(in.state, false, c.trace2), SegmentLoopKind::Sequences);
    ASSERT_EQ(ChooseSequence(ChoiceFor(in.state, false, c.trace2)), nullptr);
    LoadSet(1, {{150000, 1000000}});
    for (int n : {ChartRole::Raw1, ChartRole::Raw2, ChartRole::Set1, ChartRole::Set2})
        chart.Series(n).AddXY(1, 1);
    core.settings.Keep_Old_Segments = c.keepOld;
    core.runFlags.MaxHoldOn = c.maxHold;
    core.settings.Ena_Trace2 = c.trace2;
    m.run.Play(false);
    EXPECT_EQ(!chart.Series(ChartRole::Raw1).IsEmpty(), c.raw1);
    EXPECT_EQ(!chart.Series(ChartRole::Raw2).IsEmpty(), c.raw2);
    EXPECT_EQ(!chart.Series(ChartRole::Set1).IsEmpty(), c.set1);
    EXPECT_EQ(!chart.Series(ChartRole::Set2).IsEmpty(), c.set2);
}

INSTANTIATE_TEST_SUITE_P(KeepMaxHoldTrace2, ClearingTest,
                         ::testing::Values(ClearCase{false, false, false, false, true, false, true},
                                           ClearCase{false, false, true, false, false, false, false},
                                           ClearCase{true, false, false, true, true, true, true},
                                           ClearCase{false, true, false, true, true, true, true},
                                           ClearCase{true, true, true, true, true, true, true}));

// The DSA1030 set up for a pass: its own pauses in the set-up, 1000 ms more before the tracking
// generator and the first segment, then its sequence's pauses; none of them dispatches events.
class RunDsa1030 : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        ConnectDsa("TCPIP0::rigol-dsa1030::INSTR", kFamilyRigol, kModelDsa1030);
    }
};

TEST_F(RunDsa1030, SettlesAfterThePassSetUp) {
    LoadSet(1, {{150000, 30000000, "9000", 100}});
    time.pump.ClearLog();
    m.run.Play(false);
    std::vector<std::pair<quint32, bool>> waits;
    for (const WaitRecord& w : time.pump.Log()) waits.emplace_back(w.ms, w.pump);
    // The preset, the set-up (1000 after "*CLS", 500 after each of four steps), the settling, the
    // sequence's pauses (one of them the RBW's), then the segment's sweep and model delay.
    const std::vector<std::pair<quint32, bool>> expected = {
        {2000, false}, {2000, false}, {1000, false}, {500, false}, {500, false},
        {500, false},  {500, false},  {1000, false}, {500, false}, {500, false},
        {500, false},  {500, false},  {500, false},  {500, false}, {3100, true}};
    EXPECT_EQ(waits, expected);
}

// Segments whose sweep times are the largest a segment file holds: the progress bar, whose
// sweep-time total would not fit it, counts the segments instead, one step each; every segment
// waits its sweep and the model's delay.
TEST_F(RunScenario, TheLargestSweepTimesFillTheProgressBarBySegments) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    LoadSet(1, {{150000, 30000000, "9000", kLargest}, {30000000, 100000000, "120000", kLargest}});
    time.pump.ClearLog();
    m.run.Play(false);
    EXPECT_EQ(view.progressMax, 2);
    EXPECT_EQ(view.progressStep, 1);
    EXPECT_EQ(view.progressSteps, 2);
    int sweepWaits = 0;
    for (const WaitRecord& wait : time.pump.Log()) sweepWaits += wait.ms == 2147486647u;
    EXPECT_EQ(sweepWaits, 2);
}

}  // namespace

// An analyzer the program identifies but has no segment loop for (the Hameg HMS): Play measures
// nothing, sends nothing, and says why after "Info: play", in either zero-span setting.
TEST_F(RunFixture, PlayWithAnAnalyzerThatIsNotMeasuredSaysSo) {
    constexpr const char* kHameg = "TCPIP0::hameg-hms3010::INSTR";
    ConnectDsa(kHameg, kFamilyHameg, kModelNone);
    LoadSet(1, {{150000, 1000000}});
    for (const bool zeroSpan : {false, true}) {
        SCOPED_TRACE(zeroSpan);
        MainMessagePanel().ClearMessages();
        view.zeroSpan = zeroSpan;
        m.run.Play(false);
        EXPECT_EQ(LinesOf(415),
                  QStringList{"Error: this analyzer is identified but not measured (no segment sequence "
                              "reads it): Hameg HMS"});
        EXPECT_EQ(ColourOf(LinesOf(415).value(0)), kMessageRed);
        EXPECT_TRUE(Sim(kHameg).CommandLog().empty());
        EXPECT_TRUE(dialogs.Texts().isEmpty());
    }
}

// Every analyzer identified without a segment sequence for it is told at Play as the Hameg is, and
// measured with nothing sent: a UNI-T of none of the four models and an OWON XSA or NSA of
// neither series passed their segments with "measurement done" and drew nothing.
TEST_F(RunFixture, PlayTellsEveryIdentifiedAnalyzerThatNoSequenceReads) {
    struct Case {
        const char* resource;
        const char* reply;
        const char* name;  // as the status bar names it
    } const cases[] = {
        {"TCPIP0::hameg-hms3010::INSTR", "Hameg Instruments,HMS3010,012345678,1.5\n", "Hameg HMS"},
        {"TCPIP0::unit-uts5000::INSTR", "UNI-T,UTS5000,5000A2021001,V1.01.0001\r\n", "UTS5000"},
        {"TCPIP0::owon-xsa1036::INSTR", "OWON,XSA3036-TG,2052011,V3.3.0\r\n", "OWON XSA-V3.3.0"},
    };
    LoadSet(1, {{150000, 1000000}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        ASSERT_EQ(in.sessions.OpenAnalyzerSession(QString::fromLatin1(c.resource)), VI_SUCCESS);
        in.sessions.AnalyzerConnected = true;
        in.state = IdentifyAnalyzer(QString::fromLatin1(c.reply), core.settings, in.state).state;
        ASSERT_TRUE(AnalyzerIdentified(in.state));
        Sim(c.resource).ClearCommandLog();
        MainMessagePanel().ClearMessages();
        m.run.Play(false);
        EXPECT_EQ(LinesOf(415), QStringList{MessageText(415) + QLatin1Char(' ') + c.name});
        EXPECT_EQ(ColourOf(LinesOf(415).value(0)), kMessageRed);
        EXPECT_TRUE(LinesOf(96).isEmpty());  // no segment "measurement done"
        EXPECT_TRUE(Sim(c.resource).CommandLog().empty());
        EXPECT_TRUE(dialogs.Texts().isEmpty());
        in.sessions.CloseAnalyzerSession();
    }
}
