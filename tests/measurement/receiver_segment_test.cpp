/*
 * Tests the receiver segment measurement on a simulated receiver. Each fixture test runs one
 * segment of set 1 through VoskMeasureSegment, then checks the commands the simulated transport
 * logged with their virtual times ("@ms"), the lines drawn on the receiver screen, the chart
 * series and the message panel. The free tests check helpers that only map text and numbers: a
 * bandwidth text to a filter row, a detector to its compliance word, a reply to a progress
 * percent, and a segment count to a time estimate. Waits run on VirtualWaits' pump and clock, so
 * they take no real time. The fixture's contexts are built from members declared before them, so
 * their declaration order matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/virtual_clock.h"
#include "datafiles/editor_state.h"
#include "instruments/instrument_context.h"
#include "instruments/receiver_facts.h"
#include "measurement/measurement_context.h"
#include "measurement/receiver_segment.h"
#include "measurement/run_time.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "tests/instruments/receiver_fixture.h"
#include "tests/measurement/run_fixture.h"

namespace quorvel {
namespace {

// Keeps each set of lines the receiver link asks it to draw, one list per call, so tests can count
// the screens and compare their lines.
class RecordingScreen : public ReceiverScreen {
  public:
    QList<QStringList> shown;
    void DrawReceiverScreen(const QStringList& lines) override { shown << lines; }
};

class ReceiverSegmentTest : public ::testing::Test {
  protected:
    // Clears the panel so each test's line checks start from empty, and pins the decimal separator
    // to '.' so texts such as "0.001" and "20.00sec" come out the same on every machine.
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        SetDecimalSeparator(QLatin1Char('.'));
        // The link owns the transport after the move, so the raw pointer is taken first; tests use
        // it later to read the log.
        auto t = std::make_unique<SimReceiverTransport>(sim, time.pump, time.clock);
        transport = t.get();
        in.receiverLink.SetTransport(std::move(t));
        in.receiverLink.screen.Set(&screen);
        transport->clientUp = transport->serverUp = true;
        in.sessions.ReceiverConnected = true;
        in.state.InstrumentFamily = kFamilyVoskReceiver;
        // The 751 points are what the golden test finds in the Raw1 series after one segment.
        in.state.SweepPoints = 751;
        // Mode 1 is the mode whose screen reads "Mode: Sweep" and which sends the segment's
        // ":SWE:TIME 20s"; the compliance test switches to mode 4, where neither appears.
        core.settings.VOSK_MODE = 1;
        m.view.Set(&view);
        m.peaks.Set(&peaks);
        // 150 kHz to 30 MHz, bandwidth "9000", 20000 ms sweep, attenuation 10, preamp "off",
        // detector POS and filter 6dB; in the golden log these become ":FREQ:STAR 150000Hz",
        // ":SWE:TIME 20s" and ":POW:ATT 10DB".
        AddSegment(m.tables.Set1Segments, {150000, 30000000, "9000", 20000, 10, "off", "POS", "6dB"});
    }
    // `screen` is declared after `in`, so it is destroyed first; clearing the pointer here stops
    // the link from holding a pointer to it after that.
    void TearDown() override { in.receiverLink.screen.Set(nullptr); }

    struct SegSpec {
        qint64 start, stop;
        const char* bw;
        int sweep, att;
        const char* preamp;
        const char* det;
        const char* flt;
    };
    // Appends at index Count + 1, so table indices start at 1. Count and TotalSweepMs move
    // together: after SetUp's segment an empty table has Count 1 and TotalSweepMs 20000.
    static void AddSegment(SegTable& table, const SegSpec& s) {
        const int n = table.Count + 1;
        Seg& seg = table.At(n);
        seg.Start = s.start;
        seg.Stop = s.stop;
        seg.bw = s.bw;
        seg.Sweep = s.sweep;
        seg.Att = s.att;
        seg.PreAmp = s.preamp;
        seg.Det = s.det;
        seg.Flt = s.flt;
        table.Count = n;
        table.TotalSweepMs += s.sweep;
    }
    // Points the run at segment n of set 1, with Raw1 as the series that receives the readings.
    SegmentRunContext Context(int n = 1) {
        SegmentRunContext ctx;
        ctx.segments = m.tables.Set1Segments;
        ctx.n = n;
        ctx.raw = &chart.Series(ChartRole::Raw1);
        return ctx;
    }
    bool Measure(int n = 1) {
        SegmentRunContext ctx = Context(n);
        return m.voskSegments.VoskMeasureSegment(ctx);
    }
    QStringList Lines() const {
        QStringList out;
        for (const MessageLine& l : MainMessagePanel().Lines()) out << l.text;
        return out;
    }
    // The commands without their times.
    QStringList Commands() const {
        QStringList out;
        for (const QString& l : transport->log) out << l.section(' ', 1);
        return out;
    }
    // Counts exact matches only, so ":SWE:TIME 20s" and ":SWE:TIME 751" are counted apart.
    int CountOf(const QString& command) const { return static_cast<int>(Commands().count(command)); }

    VirtualWaits time;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    CoreContext core;
    InstrumentContext in{core, MainMessagePanel()};
    ChartModel chart;
    EditorState editor;
    MeasurementContext m{core, in, chart, editor};
    FakeRunView view;
    RecordingPeaks peaks;
    RecordingScreen screen;
    sim::ReceiverSimCore sim{*sim::FindReceiverProfile("vosk-r7")};
    SimReceiverTransport* transport = nullptr;
};

// Texts that match no row fall back to row 1 ("3000", "", "9 kHz"). "9000,4" lands on the same row
// as "9000" and "999999.5" on the same row as "1000000".
TEST(VoskNumbersTest, FilterRows) {
    const std::pair<const char*, int> cases[] = {
        {"10", 1},  {"100", 2},   {"1000", 3},   {"10000", 4},     {"100000", 5},
        {"200", 7}, {"9000", 8},  {"120000", 9}, {"1000000", 10},  {"3000", 1},
        {"", 1},    {"9 kHz", 1}, {"9000,4", 8}, {"999999.5", 10},
    };
    for (const auto& [rbw, row] : cases) EXPECT_EQ(VoskFilterRow(rbw), row) << rbw;
}

// In compliance mode POS becomes QPEAK and VAV becomes CAV, while RMS stays RMS. Lower-case "pos"
// is not mapped, and outside compliance every word passes through unchanged.
TEST(VoskNumbersTest, DetectorWords) {
    struct Case {
        const char* det;
        bool compliance;
        const char* word;
    };
    const Case cases[] = {{"POS", true, "QPEAK"}, {"VAV", true, "CAV"},  {"RMS", true, "RMS"},
                          {"pos", true, "pos"},   {"POS", false, "POS"}, {"VAV", false, "VAV"}};
    for (const Case& c : cases) EXPECT_EQ(VoskDetectorWord(c.det, c.compliance), c.word) << c.det;
}

// The percent is the number after "YES"; a "NO" reply gives 0. In mode 1 the estimate grows with
// the count (23 segments give 435 s, 5 give 150 s). In mode 3 QPEAK costs more than POS (280 s
// against 240 s), and modes 2 and 4 both give 33 s for three segments.
TEST(VoskNumbersTest, ProgressAndEstimates) {
    EXPECT_EQ(ReplyProgressPercent("YES 45"), 45);
    EXPECT_EQ(ReplyProgressPercent("NO"), 0);
    struct Case {
        int mode, count;
        qint64 sweepMs;
        const char* det;
        int seconds;
    };
    const Case cases[] = {{1, 23, 100000, "POS", 435}, {1, 5, 100000, "POS", 150}, {3, 4, 0, "QPEAK", 280},
                          {3, 4, 0, "POS", 240},       {2, 3, 0, "POS", 33},       {4, 3, 0, "POS", 33}};
    for (const Case& c : cases)
        EXPECT_EQ(VoskEstimateSeconds(c.mode, c.count, c.sweepMs, c.det), c.seconds) << c.mode;
}

// A "set" word, in either case, sends five commands spaced by the third argument (@0, @100 … @400)
// and returns "". A "show" word returns the settings as text, e.g. 9000 Hz with 6dB gives "DT
// 751s" and 1000000 Hz with 3dB gives "DT 376s".
TEST_F(ReceiverSegmentTest, FilterCommandsAndTexts) {
    EXPECT_EQ(m.voskSegments.VoskFilterCommand("SET6DB", "9000", 100), "");
    EXPECT_EQ(transport->log, (QStringList{"@0 :SYS:FLT 6dB", "@100 :SWE:TIME 751", "@200 :EMI:TAUR 0.001",
                                           "@300 :EMI:TAUF 0.16", "@400 :EMI:TAUM 0.16"}));
    // The spacing waits run without pumping events.
    for (const WaitRecord& w : time.pump.Log()) EXPECT_FALSE(w.pump);
    EXPECT_EQ(m.voskSegments.VoskFilterCommand("show6db", "9000", 100),
              "6dB DT 751s MT 0.16s QTr 0.001s QTf 0.16s ");
    EXPECT_EQ(m.voskSegments.VoskFilterCommand("SHOW3DB", "1000000", 100),
              "3dB DT 376s MT 0.1s QTr 0.001s QTf 0.55s ");
    transport->log.clear();
    m.voskSegments.VoskFilterCommand("set3db", "3000", 0);
    EXPECT_EQ(Commands(), (QStringList{":SYS:FLT 3dB", ":SWE:TIME 376", ":EMI:TAUR 0.045", ":EMI:TAUF 0.5",
                                       ":EMI:TAUM 0.16"}));
}

// Segment set-up at @1000, with the filter commands 100 ms apart up to @1400. Attenuation, sweep
// time and detector follow at @1500, then the run starts. The run query comes at @1700 and @3900,
// the error query at @5900, and data is read at @7900. The "YES 45" progress reply shows as "done
// 45%", and the estimate for this one segment is 30 s.
TEST_F(ReceiverSegmentTest, GoldenSegmentLog) {
    EXPECT_TRUE(Measure());
    const QStringList expected{
        "@1000 :FREQ:STAR 150000Hz", "@1000 :FREQ:STOP 30000000Hz",
        "@1000 :BAND:VID:AUTO ON",   "@1000 :SWE:TIME:AUTO OFF",
        "@1000 :BAND:BWID 9000Hz",   "@1000 :SYS:FLT 6dB",
        "@1100 :SWE:TIME 751",       "@1200 :EMI:TAUR 0.001",
        "@1300 :EMI:TAUF 0.16",      "@1400 :EMI:TAUM 0.16",
        "@1500 :POW:ATT 10DB",       "@1500 :SWE:TIME:AUTO OFF",
        "@1500 :SWE:TIME 20s",       "@1500 :SENS:DET:FUNC POS",
        "@1500 :SYS:MSTOP",          "@1500 :INIT:IMM",
        "@1700 :STAT:MRUN?",         "@3900 :STAT:MRUN?",
        "@5900 :STAT:MERR?",         "@7900 :INIT:DATA",
    };
    EXPECT_EQ(transport->log, expected);
    ASSERT_EQ(screen.shown.size(), 1);
    EXPECT_EQ(screen.shown[0],
              (QStringList{"", "Mode: Sweep", "Start: 150.000Hz", "Stop: 30.000.000Hz", "BW: 9000Hz",
                           "Det: POS", "Sweep: 20.00sec", "Flt: 6dB", "Seg: 1/1"}));
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), 751);
    EXPECT_EQ(peaks.calls, std::vector<std::string>{"display"});
    EXPECT_EQ(view.estimated, EstimateTimeText(30));
    EXPECT_EQ(Lines(), (QStringList{"Info: done 45% of segment", MessageText(kVoskErrorStatus) + " = NO",
                                    MessageText(kReceiverSamplesRead) + "751"}));
}

// "on", "ON1", "on2" and "on3" give -10, -10, -20 and -30 dB, whatever the case. "off" sends the
// segment's own 10 dB. "on4" sends no attenuation command at all. The log is cleared for each word
// because the same segment is changed in place.
TEST_F(ReceiverSegmentTest, AttenuationFromThePreamplifierWord) {
    const std::pair<const char*, const char*> cases[] = {{"on", ":POW:ATT -10DB"},  {"ON1", ":POW:ATT -10DB"},
                                                         {"on2", ":POW:ATT -20DB"}, {"on3", ":POW:ATT -30DB"},
                                                         {"off", ":POW:ATT 10DB"},  {"on4", ""}};
    for (const auto& [word, command] : cases) {
        SCOPED_TRACE(word);
        m.tables.Set1Segments.At(1).PreAmp = word;
        transport->log.clear();
        Measure();
        QStringList att;
        for (const QString& c : Commands())
            if (c.startsWith(":POW:ATT")) att << c;
        EXPECT_EQ(att, *command ? QStringList{command} : QStringList{});
    }
}

// Mode 4 with trace 2 adds a set-2 segment. The 200 MHz stop puts "Out of frequency range" on the
// screen's first line. The screen shows the compliance word QPEAK and no sweep line, and two data
// reads fill Raw1 and Raw2.
TEST_F(ReceiverSegmentTest, ComplianceModeScreenAndSecondTrace) {
    core.settings.VOSK_MODE = 4;
    core.settings.Ena_Trace2 = true;
    AddSegment(m.tables.Set2Segments, {150000, 30000000, "9000", 100, 10, "off", "VAV", "3dB"});
    m.tables.Set1Segments.At(1).Stop = 200000000;
    EXPECT_TRUE(Measure());
    EXPECT_EQ(screen.shown[0],
              (QStringList{"Out of frequency range", "Mode: FFT", "Start: 150.000Hz", "Stop: 200.000.000Hz",
                           "BW: 9000Hz", "Det: QPEAK", "Flt: 6dB", "Seg: 1/1"}));
    QStringList detectors;
    for (const QString& c : Commands())
        if (c.startsWith(":SENS:DET")) detectors << c;
    // QPEAK for the set's POS, then CAV for set 2's VAV, in the receiver's words.
    EXPECT_EQ(detectors, (QStringList{":SENS:DET:FUNC QUAS", ":SENS:DET:FUNC AVEMI"}));
    EXPECT_EQ(CountOf(":INIT:DATA"), 2);
    EXPECT_EQ(CountOf(":SWE:TIME 20s"), 0);  // no sweep time outside the sweep mode
    EXPECT_EQ(chart.Series(ChartRole::Raw2).Count(), 751);
    EXPECT_EQ(peaks.calls, (std::vector<std::string>{"evaluate 2", "display"}));
    EXPECT_EQ(view.estimated, EstimateTimeText(11));
}

// The simulator answers the error query with yes for two measures. Each of those returns false,
// logs one "repeat segment 1" line and reads no data; the third measure reads once.
TEST_F(ReceiverSegmentTest, ErrorReportedTwiceIsNotRead) {
    sim.merrYes = 2;
    EXPECT_FALSE(Measure());
    EXPECT_FALSE(Measure());
    EXPECT_EQ(CountOf(":INIT:DATA"), 0);
    int repeats = 0;
    for (const QString& l : Lines()) repeats += l == MessageText(kVoskRepeatSegment) + " 1";
    EXPECT_EQ(repeats, 2);
    EXPECT_TRUE(Measure());
    EXPECT_EQ(CountOf(":INIT:DATA"), 1);
}

// With no replies, the run query is sent 501 times and each one waits 101 times for 2000 ms,
// stoppably. The error query is sent twice and logs six empty statuses, and the data read ends in
// its own timeout line.
TEST_F(ReceiverSegmentTest, SilentReceiverRunsIntoTheTimeouts) {
    sim.silent = true;
    EXPECT_TRUE(Measure());
    EXPECT_EQ(CountOf(":STAT:MRUN?"), 501);
    int replyWaits = 0;
    for (const WaitRecord& w : time.pump.Log()) replyWaits += w.ms == 2000 && w.stoppable;
    EXPECT_EQ(replyWaits, 501 * 101);
    EXPECT_TRUE(Lines().contains(MessageText(kVoskRunTimeout) + " 501"));
    // The error query is sent again at its third empty reply.
    EXPECT_EQ(CountOf(":STAT:MERR?"), 2);
    EXPECT_EQ(Lines().count(MessageText(kVoskErrorStatus) + " = "), 6);
    EXPECT_TRUE(Lines().contains(MessageText(kReceiverDataTimeout)));
}

// Stop is raised at virtual 5000 ms, during the wait after the run query at @1700. The error query
// still goes out at @5000 and again at @11000, and Measure still returns true.
TEST_F(ReceiverSegmentTest, StopEndsTheReplyWait) {
    sim.silent = true;
    time.pump.At(5000, [this] { core.runFlags.StopRequested = true; });
    EXPECT_TRUE(Measure());
    // The error poll still runs (and asks again at its third empty reply); nothing is read.
    EXPECT_EQ(transport->log.mid(transport->log.size() - 3),
              (QStringList{"@1700 :STAT:MRUN?", "@5000 :STAT:MERR?", "@11000 :STAT:MERR?"}));
    EXPECT_EQ(CountOf(":INIT:DATA"), 0);
}

// While the simulator is measuring, VoskIsRunning sends the stop first and asks 200 ms later, and
// the answer gives 0. A silent receiver gives -1.
TEST_F(ReceiverSegmentTest, IsRunningStopsFirstThenAsks) {
    sim.measuring = true;
    EXPECT_EQ(m.voskSegments.VoskIsRunning(), 0);
    EXPECT_EQ(transport->log, (QStringList{"@0 :SYS:MSTOP", "@200 :STAT:MRUN?"}));
    sim.silent = true;
    EXPECT_EQ(m.voskSegments.VoskIsRunning(), -1);
}

}  // namespace
}  // namespace quorvel
