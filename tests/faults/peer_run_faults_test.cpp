// The relay box during a measurement run and the signal generator during the immunity test's
// level setting, gone, silent or garbled: the run goes on or ends as it should, what was measured
// stays, and the next run works once the peer is back.

#include <gtest/gtest.h>

#include <algorithm>

#include "relay_box.h"
#include "tests/applications/immunity_bench_fixture.h"

namespace quorvel {
namespace {

// ---- Relay box: switching before each segment of a run ----------------------------------------------

struct RelayRunCase {
    const char* name;
    SerialFaults faults;
    int redLines;  // one per string the run could not write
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
        {"gone", {.gone = true}, 2, ""},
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
        EXPECT_EQ(LinesOf(6).size(), c.redLines);
        for (const QString& line : LinesOf(6)) EXPECT_EQ(ColourOf(line), kMessageRed);
        EXPECT_TRUE(dialogs.Texts().isEmpty());
        EXPECT_EQ(Switched(box), c.boxGot);

        // The box back: the next run switches it before each segment.
        box.SetFaults({});
        const std::string before = Switched(box);
        MainMessagePanel().ClearMessages();
        m.run.Play(false);
        EXPECT_EQ(Switched(box), before + "\x01\x02");
        EXPECT_TRUE(LinesOf(6).isEmpty());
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
        const frepow good = measure.MeasureImmunityPoint(0, 1000000, 1, -30, -20);
        EXPECT_EQ(good.e, 0);

        Fault(kSsg, c.fault, 1);
        const frepow r = measure.MeasureImmunityPoint(0, 2000000, 1, -30, -20);
        EXPECT_EQ(r.f, "2000000");
        const int red = MainMessagePanel().MessageErrorCount();
        std::printf("%s: e=%d p=%s red=%d memo=%d\n", c.fault, r.e, qPrintable(r.p), red,
                    int(view.memo.size()));
        for (const MessageLine& l : MainMessagePanel().Lines()) std::printf("  %s\n", qPrintable(l.text));

        Fault(kSsg, c.fault, 0);
        ClearLogs();
        const frepow again = measure.MeasureImmunityPoint(0, 3000000, 1, -30, -20);
        EXPECT_EQ(again.e, 0);
        const auto log = Sim(kSsg).CommandLog();
        EXPECT_NE(std::find(log.begin(), log.end(), ":SOUR:POW -20.00"), log.end());
        view.memo.clear();
    }
}

}  // namespace
}  // namespace quorvel
