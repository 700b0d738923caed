// The relay box during a measurement run and the signal generator during the immunity test's
// level setting, gone, silent or garbled: the run goes on or ends as it should, what was measured
// stays, and the next run works once the peer is back.

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

#include "measurement/receiver_segment.h"
#include "relay_box.h"
#include "tests/applications/immunity_bench_fixture.h"
#include "tests/instruments/receiver_fixture.h"

namespace quorvel {
namespace {

// ---- Relay box: switching before each segment of a run ----------------------------------------------

struct RelayRunCase {
    const char* name;
    SerialFaults faults;
    int redLines;  // one for the first string the run could not write, none for the rest
    const char* boxGot;
};

class RelayRunFaults : public SequenceFixture {
  protected:
    RelayBox& Box() {
        auto set =
            reinterpret_cast<QvsimSetSerialPeerFn>(dlsym(in.visa.VisaLibraryHandle, "qvsim_set_serial_peer"));
        auto get = reinterpret_cast<QvsimSerialPeerFn>(dlsym(in.visa.VisaLibraryHandle, "qvsim_serial_peer"));
        EXPECT_TRUE(set && get);
        EXPECT_EQ(set(kRelay, "relay:relay-9600", 0), 0);
        return *static_cast<RelayBox*>(get(kRelay));
    }
    // Every byte the box got, in order (the run's waits are virtual, so its strings may merge).
    std::string Switched(RelayBox& box) {
        box.TakeOutput(SimClock::now() + RelayBox::kGap * 2);
        std::string bytes;
        for (const RelayByteString& s : box.Strings()) bytes += s.bytes;
        return bytes;
    }
};

TEST_F(RelayRunFaults, TheRunMeasuresEverySegmentAndTheNextRunSwitchesAgain) {
    const RelayRunCase cases[] = {
        {"gone", {.gone = true}, 1, ""},
        // The box answers nothing: the program cannot tell a silent or garbling box from a good one.
        {"silent", {.silent = true}, 0, ""},
        {"garbled", {.garbled = true}, 0, "\x01\x02"},
    };
    for (const RelayRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        MainMessagePanel().ClearMessages();
        chart.Series(ChartRole::Raw1).Clear();
        Connect("rigol-dsa815");
        RelayBox& box = Box();
        ConnectRelay();
        box.SetFaults(c.faults);
        LoadSet(1, {{150000, 1000000, "9000", 100, "10", "off", "POS", "/$01"},
                    {1000000, 30000000, "9000", 100, "10", "off", "POS", "/$02"}});
        m.run.Play(false);

        // The run measured both segments and ended as a run ends.
        EXPECT_GT(chart.Series(ChartRole::Raw1).Count(), 0);
        EXPECT_EQ(peaks.Count("display"), 2);
        EXPECT_TRUE(view.play && !view.stop);
        EXPECT_EQ(LinesOf(kWriteFailedQuietlyMessage).size(), c.redLines);
        for (const QString& line : LinesOf(kWriteFailedQuietlyMessage))
            EXPECT_EQ(ColourOf(line), kMessageRed);
        EXPECT_TRUE(dialogs.Texts().isEmpty());
        EXPECT_EQ(Switched(box), c.boxGot);

        // The box back: the next run switches it before each segment.
        box.SetFaults({});
        const std::string before = Switched(box);
        MainMessagePanel().ClearMessages();
        m.run.Play(false);
        EXPECT_EQ(Switched(box), before + "\x01\x02");
        EXPECT_TRUE(LinesOf(kWriteFailedQuietlyMessage).isEmpty());
        in.sessions.CloseSerialSession();
        in.sessions.CloseAnalyzerSession();
        peaks.calls.clear();
    }
}

// ---- Signal generator: the immunity test's level setting ------------------------------------------------

struct LevelCase {
    const char* fault;
    int redLines;
};

TEST_F(ImmunityPoint, AGeneratorThatIsGoneOrSilentStillEndsThePointAndTheNextPointWorks) {
    const LevelCase cases[] = {{"link_closed", 1}, {"write_failure", 1}, {"no_reply", 0}};
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.fault);
        Connect("rigol-dsa815");
        ConnectGenerator();
        Reading("-30.25");
        MainMessagePanel().ClearMessages();
        const frepow good = measure.MeasureImmunityPoint(0, 1000000, 1, -30, -20, running);
        EXPECT_EQ(good.e, 0);

        Fault(kSsg, c.fault, 1);
        const frepow r = measure.MeasureImmunityPoint(0, 2000000, 1, -30, -20, running);
        EXPECT_EQ(r.f, "2000000");
        const int red = MainMessagePanel().MessageErrorCount();
        std::printf("%s: e=%d p=%s red=%d memo=%d\n", c.fault, r.e, qPrintable(r.p), red,
                    int(view.memo.size()));
        for (const MessageLine& l : MainMessagePanel().Lines()) std::printf("  %s\n", qPrintable(l.text));

        Fault(kSsg, c.fault, 0);
        ClearLogs();
        const frepow again = measure.MeasureImmunityPoint(0, 3000000, 1, -30, -20, running);
        EXPECT_EQ(again.e, 0);
        const auto log = Sim(kSsg).CommandLog();
        EXPECT_NE(std::find(log.begin(), log.end(), ":SOUR:POW -20.00"), log.end());
        view.memo.clear();
    }
}

// ---- Receiver application: receiver segments -------------------------------------------------------------

class ReceiverSegmentFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        SetDecimalSeparator(QLatin1Char('.'));
        auto t = std::make_unique<SimReceiverTransport>(sim, time.pump, time.clock);
        transport = t.get();
        in.receiverLink.SetTransport(std::move(t));
        transport->clientUp = transport->serverUp = true;
        in.sessions.ReceiverConnected = true;
        in.state.InstrumentFamily = kFamilyVoskReceiver;
        in.state.SweepPoints = 751;
        core.settings.VOSK_MODE = 1;
        m.view.Set(&view);
        m.peaks.Set(&peaks);
        Add(150000, 30000000);
        Add(30000000, 1000000000);
    }
    void Add(qint64 start, qint64 stop) {
        SegTable& table = m.tables.Set1Segments;
        const int n = table.Count + 1;
        Seg& seg = table.At(n);
        seg.Start = start;
        seg.Stop = stop;
        seg.bw = "9000";
        seg.Sweep = 20000;
        seg.Att = 10;
        seg.PreAmp = "off";
        seg.Det = "POS";
        seg.Flt = "6dB";
        table.Count = n;
        table.TotalSweepMs += seg.Sweep;
    }
    bool Measure(int n) {
        SegmentRunContext ctx;
        ctx.segments = m.tables.Set1Segments;
        ctx.n = n;
        ctx.raw = &raw;
        return m.voskSegments.VoskMeasureSegment(ctx);
    }
    QStringList Lines() const {
        QStringList out;
        for (const MessageLine& l : MainMessagePanel().Lines()) out << l.text;
        return out;
    }

    VirtualWaits time;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    CoreContext core;
    InstrumentContext in{core, MainMessagePanel()};
    ChartModel chart;
    ChartSeries& raw = chart.Series(ChartRole::Raw1);
    EditorState editor;
    MeasurementContext m{core, in, chart, editor};
    FakeRunView view;
    RecordingPeaks peaks;
    sim::ReceiverSimCore sim{*sim::FindReceiverProfile("vosk-r7")};
    SimReceiverTransport* transport = nullptr;
};

struct ReceiverSegmentCase {
    const char* fault;
    bool stop;        // the run poll waits for the receiver until Stop: the user stops
    bool zeroPoints;  // the segment's points arrive unreadable (0) with one error line
};

TEST_F(ReceiverSegmentFaults, ASegmentEndsTheFirstSegmentsPointsStayAndTheNextSegmentIsRead) {
    const ReceiverSegmentCase cases[] = {
        {"gone", true, false},
        {"silent", true, false},
        // Noise is never "NO": the run poll runs out (message with 501), then the data is read.
        {"garbled", false, true},
    };
    for (const ReceiverSegmentCase& c : cases) {
        SCOPED_TRACE(c.fault);
        raw.Clear();
        MainMessagePanel().ClearMessages();
        dialogs.ClearRecords();
        core.runFlags.StopRequested = false;
        ASSERT_TRUE(Measure(1));
        ASSERT_EQ(raw.Count(), 751);
        const std::vector<double> first = raw.YValues();
        MainMessagePanel().ClearMessages();

        const std::string f = c.fault;
        transport->sendFails = f == "gone";
        sim.silent = f == "silent";
        sim.garbled = f == "garbled";
        const quint32 start = time.clock.TickMs();
        if (c.stop) time.pump.At(start + 5000, [this] { core.runFlags.StopRequested = true; });
        Measure(2);
        // The segment ended: on Stop within the reply wait that was running, or at the poll's end.
        if (c.stop) {
            EXPECT_LT(time.clock.TickMs() - start, 60000u);
            EXPECT_EQ(raw.Count(), 751);
        } else if (c.zeroPoints) {
            EXPECT_TRUE(Lines().contains(MessageText(kVoskRunTimeout) + " 501"))
                << Lines().join('|').toStdString();
            EXPECT_EQ(Lines().filter(MessageText(kReceiverDataReadError)).size(), 1);
            ASSERT_EQ(raw.Count(), 1502);
            EXPECT_EQ(std::count(raw.YValues().begin() + 751, raw.YValues().end(), 0.0), 751);
        }
        EXPECT_TRUE(dialogs.Texts().isEmpty());
        // The first segment's points stay as they were read.
        EXPECT_EQ(std::vector<double>(raw.YValues().begin(), raw.YValues().begin() + 751), first);

        // The receiver back: the segment is read.
        transport->sendFails = sim.silent = sim.garbled = false;
        core.runFlags.StopRequested = false;
        EXPECT_TRUE(Measure(2));
        ASSERT_EQ(raw.Count(), 1502);
        EXPECT_EQ(std::count(raw.YValues().begin() + 751, raw.YValues().end(), 0.0), 0);
    }
}

}  // namespace
}  // namespace quorvel
