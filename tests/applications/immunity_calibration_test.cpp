/*
 * Drives the CDN calibration run against a fake source, a scripted measurement and a recording
 * window, with waits on the virtual clock. Each Run passes the step %, level, start and stop. The
 * run takes the shared busy state and disables the Mode entries through sourceWork and host. It
 * then builds the point list and regulates each point by repeated measurement calls. At the end it
 * switches the source off with one kind -1 call. The tests cover refused input, point counts,
 * tolerances, clamping, ramp targets, aborts and reentry.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "immunity_fake_source.h"
#include "qstring_printer.h"

#include "applications/immunity_calibration.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/number_format.h"
#include "core/virtual_clock.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace quorvel {
namespace {

// Kind -1 is the source-off call. The first call of a run has kind 0 and later ones have kind 1.
struct Call {
    qint64 f;
    int kind;
    double target;
    double level;
    bool stopped;  // the run's stop token was stopped at the call
};

// A scripted measurement: each call takes the next deviation from the script (0 when it runs
// out) and proposes level - deviation, clamped to -40 .. 0 dBm like the real one.
class ScriptedMeasurements : public ImmunityMeasurements {
  public:
    frepow MeasureImmunityPoint(int, qint64 f, int kind, double target, double level,
                                const StopToken& stop) override {
        calls.push_back({f, kind, target, level, stop.Stopped()});
        // An off call returns before using the script or onCall, so onCall counts include off
        // calls only when a measurement comes after them.
        if (kind == -1) return {};
        frepow r;
        r.f = QString::number(f);
        const double d = deviations.empty() ? 0.0 : deviations.front();
        if (!deviations.empty()) deviations.pop_front();
        r.dvf = static_cast<float>(d);
        r.dv = static_cast<int>(std::nearbyint(d));
        r.mark = FormatFixed(target + d, 2, 10, QLatin1Char('.'));  // the reading
        // The tracking generator is corrected by the rounded whole dB, the generator by the exact
        // deviation. Example: level -40 with d = -5 gives -35.
        const double corrected = level - (generator ? d : r.dv);
        if (corrected < -40) {
            r.e = -1;
            r.p = QStringLiteral("-40");
        } else if (corrected > 0) {
            r.e = 1;
            r.p = QStringLiteral("0");
        } else {
            r.p = FormatFixed(corrected, 2, 10, QLatin1Char('.'));
        }
        if (onCall) onCall(static_cast<int>(calls.size()));
        return r;
    }
    void MeasureForwardPower() override {}
    // Counts the measuring calls at f, that is, the initial one plus each correction, ignoring off
    // calls.
    int Measurements(qint64 f) const {
        int n = 0;
        for (const Call& c : calls) n += c.f == f && c.kind != -1;
        return n;
    }
    int SourceOffCalls() const {
        int n = 0;
        for (const Call& c : calls) n += c.kind == -1;
        return n;
    }

    std::vector<Call> calls;
    std::deque<double> deviations;
    bool generator = false;
    std::function<void(int)> onCall;
};

// The window as the run shows on it, and the Mode entries as the run holds the signal source.
class RecordingHost : public ImmunityCalibrationHost, public SourceModeMenu {
  public:
    void AddMemoLine(const QString& line) override { memo << line; }
    int MemoLineCount() const override { return static_cast<int>(memo.size()); }
    void RemoveMemoLine(int index) override {
        if (index >= 0 && index < memo.size()) memo.removeAt(index);
    }
    void ClearMemo() override { memo.clear(); }
    // Only the first flag is recorded: false when the run takes the source, true when it gives it
    // back.
    void SetModeEntriesEnabled(bool entries, bool) override { modeEntries.push_back(entries); }
    void SetSaveEnabled(bool enabled) override { save = enabled; }
    void SetCaption(const QString& text) override { caption = text; }

    QStringList memo;
    std::vector<bool> modeEntries;
    // Starts true, so a test sees the run clear it on a refused or aborted run.
    bool save = true;
    QString caption;
};

// The window's busy state as the run takes and gives it back.
class RecordingBusyView : public ImmunityBusyView {
  public:
    void BusyChanged(ImmunityWork work) override { changes.push_back(work); }
    std::vector<ImmunityWork> changes;
};

// The busy view sees the work taken as Calibration and then given back as None.
const std::vector<ImmunityWork> kCalibrationHeld{ImmunityWork::Calibration, ImmunityWork::None};

class CalibrationRun : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildMessageCatalogue();
        SetDecimalSeparator(QLatin1Char('.'));
        busy.SetView(&busyView);
        // The busy state reaches the Mode entries through sourceWork, which forwards to host.
        busy.SetSourceWork(&sourceWork);
        sourceWork.SetMenu(&host);
    }
    // The parameter order differs from the list RunCalibration takes, which is step, level, start,
    // stop.
    void Run(const char* step, const char* start, const char* stop, const char* ramp = "ramp=off",
             const char* level = "-27.45") {
        run.RunCalibration(QString::fromLatin1(ramp),
                           {QString::fromLatin1(step), QString::fromLatin1(level), QString::fromLatin1(start),
                            QString::fromLatin1(stop)});
    }

    VirtualWaits waits;
    FrepowTable table;
    FakeSource source;
    ScriptedMeasurements measure;
    RecordingHost host;
    ScriptedDialogs dialogs;
    SourceWork sourceWork;
    ImmunityBusy busy;
    RecordingBusyView busyView;
    // Declared last, so everything it is built over already exists.
    ImmunityCalibration run{table, source, measure, host, dialogs, busy};
};

TEST_F(CalibrationRun, WithoutAnAnalyzerNothingStarts) {
    source.connected = false;
    table.SetCount(5);
    // The analyzer check comes before the source is taken: no dialog beyond the one text, the
    // table keeps its 5 rows, and the Mode entries are never touched.
    Run("10", "150000", "80000000");
    EXPECT_EQ(dialogs.Texts(), QStringList{"No device selected"});
    EXPECT_EQ(table.Count(), 5);
    EXPECT_TRUE(measure.calls.empty());
    EXPECT_TRUE(host.modeEntries.empty());
}

TEST_F(CalibrationRun, BadParametersAreRefusedBeforeAnyMeasurement) {
    struct Case {
        const char* step;
        const char* start;
        const char* stop;
        const char* line;
    };
    const Case cases[] = {
        {"x", "150000", "80000000", "Error in step % parameters"},
        {"1.5", "150000", "80000000", "Error in step % parameters"},
        {"10", "150000", "150000", "Error in start/stop parameters"},
        {"10", "abc", "80000000", "Error in start/stop parameters"},
        {"1", "1", "7500000000", "Error: points 1930 >1000"},
        {"1", "1000", "20550000", "Error: points 1000 >1000"},
    };
    for (const Case& c : cases) {
        // The host and the busy changes accumulate, so they are reset for each case; the table is
        // refilled to check that a refusal empties it.
        host = RecordingHost{};
        busyView.changes.clear();
        table.SetCount(3);
        Run(c.step, c.start, c.stop);
        EXPECT_EQ(host.memo, QStringList{QString::fromLatin1(c.line)}) << c.step << " " << c.start;
        EXPECT_EQ(table.Count(), 0) << c.start;
        EXPECT_EQ(host.modeEntries, (std::vector<bool>{false, true})) << c.start;
        EXPECT_EQ(busyView.changes, kCalibrationHeld) << c.start;
        EXPECT_FALSE(host.save);
    }
    EXPECT_TRUE(measure.calls.empty());
}

TEST_F(CalibrationRun, PointListAndResultLines) {
    Run("10", "150000", "80000000");
    // Each point is 10 % above the one before (150000, 165000, …), and the last one is set to the
    // stop, which gives 67 points.
    ASSERT_EQ(table.Count(), 67);
    EXPECT_EQ(table[1].f, "150000");
    EXPECT_EQ(table[2].f, "165000");
    EXPECT_EQ(table[66].f.toLongLong() < 80000000, true);
    EXPECT_EQ(table[67].f, "80000000");
    // Row 0 holds the run's target level rather than a point.
    EXPECT_EQ(table[0].p, "-27.45");
    EXPECT_EQ(host.memo.first(), "Info: Starting calibration 67 points -27.45 dBm  ");
    EXPECT_EQ(host.memo[1], "1/67 Freq: 150.000Hz  TG: -40.00");
    EXPECT_EQ(host.memo.last(), "Info: Calibration done, no errors");
    EXPECT_EQ(host.memo.size(), 69);  // progress lines are replaced
    EXPECT_EQ(host.caption, "CDN Calibration EN61000-4-6");
    EXPECT_TRUE(host.save);
    EXPECT_EQ(host.modeEntries, (std::vector<bool>{false, true}));
    // The source limits are copied once per run.
    EXPECT_EQ(source.copies, 1);
    // First call sets up, the others measure, and the source goes off at the end.
    EXPECT_EQ(measure.calls.front().kind, 0);
    EXPECT_EQ(measure.calls[1].kind, 1);
    EXPECT_EQ(measure.calls.back().kind, -1);
    EXPECT_EQ(measure.SourceOffCalls(), 1);
    EXPECT_EQ(measure.calls.front().level, -40);  // starts at the source minimum
}

TEST_F(CalibrationRun, LargerListsAndStepsBelowOneHertz) {
    struct Case {
        const char* step;
        const char* start;
        const char* stop;
        int points;
    };
    const Case cases[] = {{"1", "1000000", "400000000", 604},
                          {"1", "150000", "80000000", 633},
                          {"1", "1", "100", 100},
                          {"1", "1000", "20540000", 999},
                          {"1", "5000000000", "7500000000", 42}};
    for (const Case& c : cases) {
        Run(c.step, c.start, c.stop);
        EXPECT_EQ(table.Count(), c.points) << c.start;
        EXPECT_EQ(table[c.points].f, QString::fromLatin1(c.stop));
    }
}

TEST_F(CalibrationRun, RegulationToleranceAndLimit) {
    struct Case {
        const char* what;
        bool generator;
        std::deque<double> script;
        int measurements;  // at the first point
    };
    const Case cases[] = {
        {"TG first 2 kept", false, {2}, 1},
        {"TG first 3, then 2 corrected, then 1 kept", false, {3, 2, 1}, 3},
        {"TG 2 after a correction is corrected", false, {-3, 2, 0}, 3},
        {"SG 0.5 kept", true, {0.5}, 1},
        {"SG 0.51 corrected", true, {0.51, 0.2}, 2},
        {"at most 10 corrections", false, std::deque<double>(11, 5.0), 11},
    };
    for (const Case& c : cases) {
        // Reset per case, because calls and the script would carry over. Step 50 % from 1 MHz
        // gives only 1 MHz and 1.2 MHz. The second point takes the script's leftover 0 and is
        // measured once.
        measure = ScriptedMeasurements{};
        measure.generator = c.generator;
        source.generator = c.generator;
        measure.deviations = c.script;
        Run("50", "1000000", "1200000");
        EXPECT_EQ(measure.Measurements(1000000), c.measurements) << c.what;
        EXPECT_EQ(measure.Measurements(1200000), 1) << c.what;
    }
}

TEST_F(CalibrationRun, NextPointStartsFromThisPointsLevel) {
    measure.deviations = {-5, -1, 0};  // -40 + 5 = -35, then -35 + 1 = -34 within 1 dB
    Run("50", "1000000", "1200000");
    // The four calls are 1 MHz at -40, 1 MHz at -35, 1.2 MHz at -34 and the off call.
    ASSERT_EQ(measure.calls.size(), 4u);
    EXPECT_EQ(measure.calls[1].level, -35);
    EXPECT_EQ(measure.calls[2].f, 1200000);
    EXPECT_EQ(measure.calls[2].level, -34);
}

TEST_F(CalibrationRun, ClampedPointsAreReportedAndMarkTheRun) {
    // Trace: at -40 a deviation of -60 asks for +20, which is clamped to 0 with e = 1, eleven
    // times in a row.
    measure.deviations = {-60, -60, -60, -60, -60, -60, -60, -60, -60, -60, -60, 0};
    Run("50", "1000000", "1200000");
    EXPECT_EQ(table[1].e, 1);
    EXPECT_EQ(host.memo[1], "1/2 Freq: 1.000.000Hz  TG: received power too low, set TG=0");
    EXPECT_EQ(host.memo.last(), "Error: Calibration done, errors occured");
    EXPECT_EQ(measure.Measurements(1000000), 11);
    host = RecordingHost{};
    measure = ScriptedMeasurements{};
    // With +30 the request of -70 is clamped to -40 instead.
    measure.deviations = std::deque<double>(11, 30.0);
    Run("50", "1000000", "1200000");
    EXPECT_EQ(host.memo[1], "1/2 Freq: 1.000.000Hz  TG: received power too high, set TG=-40");
}

TEST_F(CalibrationRun, RampTargetsFollowTheIsoProfile) {
    // Steps of 100 % double from 1 MHz to 256 MHz, and 500 MHz is the stop, which gives 10 points.
    // The target comes from the frequency because ramp is on.
    Run("100", "1000000", "500000000", "ramp=on", "0");
    std::map<qint64, double> targets;
    for (const Call& c : measure.calls)
        if (c.kind != -1) targets[c.f] = c.target;
    EXPECT_NEAR(targets.at(2000000), -3.52, 0.005);
    EXPECT_NEAR(targets.at(64000000), 0, 1e-9);
    EXPECT_NEAR(targets.at(500000000), -6.02, 0.005);
    EXPECT_EQ(host.memo[2], "2/10 Freq: 2.000.000Hz  TG: -40.00");
    RecordingHost watch;
    // The line captured during each call shows that a progress line carries the target while the
    // point is measured and is replaced by the TG result afterwards.
    measure.onCall = [&](int) { watch.memo << host.memo.last(); };
    Run("100", "1000000", "500000000", "ramp=on", "0");
    EXPECT_EQ(watch.memo[1], "2/10 Freq: 2.000.000Hz Target value -3.52 dBm");
}

TEST_F(CalibrationRun, AbortBetweenPointsKeepsTheDonePointsAndSwitchesTheSourceOff) {
    measure.onCall = [&](int n) {
        // Call 2 is the first measurement at 165000. The cancel line appears before that point's
        // result line, and the point is still kept.
        if (n == 2) run.Abort();
    };
    Run("10", "150000", "80000000");
    EXPECT_EQ(table.Count(), 2);
    EXPECT_FALSE(host.save);
    EXPECT_EQ(measure.calls.back().kind, -1);
    EXPECT_EQ(measure.SourceOffCalls(), 1);
    EXPECT_EQ(host.memo.mid(1), (QStringList{"1/67 Freq: 150.000Hz  TG: -40.00", "Calibration canceled",
                                             "2/67 Freq: 165.000Hz  TG: -40.00"}));
    EXPECT_EQ(host.modeEntries, (std::vector<bool>{false, true}));  // given back when the run ends
    EXPECT_EQ(busyView.changes, kCalibrationHeld);
}

TEST_F(CalibrationRun, AbortDuringRegulationEndsAfterThatMeasurement) {
    // The first deviation of 5 forces a correction. The abort inside it stops the regulation, so
    // the unfinished first point is not stored.
    measure.deviations = {5, 5, 5, 5};
    measure.onCall = [&](int n) {
        if (n == 2) run.Abort();
    };
    Run("10", "150000", "80000000");
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(measure.Measurements(150000), 2);
    EXPECT_EQ(measure.calls.back().kind, -1);
}

// "Abort Calibration" taken in during a point's reading (the measurement lets events in): no
// corrected measurement follows, whose level would switch the source on again before the off; the
// run's off is the next call, and no measurement is ever asked for after the abort.
TEST_F(CalibrationRun, AbortDuringAReadingIsFollowedByTheOffAlone) {
    for (const bool generator : {false, true}) {
        SCOPED_TRACE(generator ? "signal generator" : "tracking generator");
        // Only the calls are cleared; the script is reset and onCall is replaced just below.
        measure.calls.clear();
        measure.generator = source.generator = generator;
        measure.deviations = {5, 5, 5};
        measure.onCall = [&](int n) {
            if (n == 1) run.Abort();
        };
        Run("10", "150000", "80000000");
        ASSERT_EQ(measure.calls.size(), 2u);
        EXPECT_EQ(measure.calls[1].kind, -1);
        // No measuring call is made after the stop token is stopped.
        for (const Call& c : measure.calls) EXPECT_FALSE(c.stopped && c.kind != -1);
        EXPECT_EQ(table.Count(), 0);
        EXPECT_FALSE(host.save);
    }
}

TEST_F(CalibrationRun, AbortBeforeTheFirstMeasurementSendsNothing) {
    // Scheduled at virtual time 0, so the abort lands in the run's first wait, before any
    // measurement.
    waits.pump.At(0, [&] { run.Abort(); });
    Run("10", "150000", "80000000");
    EXPECT_TRUE(measure.calls.empty());
    EXPECT_EQ(table.Count(), 0);
}

TEST_F(CalibrationRun, CalibrateDuringARunDoesNothing) {
    measure.onCall = [&](int n) {
        // The nested Run from inside the first measurement is ignored: there are still 2 points
        // and 3 calls, and the busy state is taken only once.
        if (n == 1) Run("10", "1000", "2000");
    };
    Run("50", "1000000", "1200000");
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(measure.calls.size(), 3u);
    EXPECT_EQ(busyView.changes, kCalibrationHeld);
}

TEST_F(CalibrationRun, NothingStartsWhileATestHoldsTheWindow) {
    // The guard holds Test work until the test ends, so the run touches neither the memo, the
    // table nor the Mode entries.
    const ImmunityBusy::Guard test(busy, ImmunityWork::Test);
    host.modeEntries.clear();  // the test's own hold
    table.SetCount(3);
    Run("50", "1000000", "1200000");
    EXPECT_TRUE(measure.calls.empty());
    EXPECT_EQ(table.Count(), 3);
    EXPECT_TRUE(host.memo.isEmpty());
    EXPECT_TRUE(host.modeEntries.empty());
    EXPECT_EQ(busy.Work(), ImmunityWork::Test);
}

TEST_F(CalibrationRun, AbortWithoutAnAnalyzerDoesNothing) {
    source.connected = false;
    run.Abort();
    // Without an analyzer the abort leaves the run's stop token unstopped.
    EXPECT_FALSE(run.CalibrationAbortRequested.Stopped());
    EXPECT_TRUE(host.memo.isEmpty());
}

}  // namespace
}  // namespace quorvel
