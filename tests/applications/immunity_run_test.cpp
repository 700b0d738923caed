/*
 * Drives the immunity test run through its buttons and routines with every outside part replaced:
 * a fake source, logged instrument commands, scripted measurement readings, a recording window,
 * scripted dialogs and a virtual clock whose pumped waits let tests click buttons at chosen times.
 * Each test sets rows, a calibration table and scripted readings, runs a routine, then checks the
 * command log, memo lines, dialog texts, button states and chart points. The fixture fixes the
 * time of day and the decimal separator so lines can be compared as text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <map>

#include "immunity_fake_source.h"
#include "immunity_run_host.h"
#include "platform/ini/file_read.h"
#include "qstring_printer.h"

#include "applications/immunity_rules.h"
#include "applications/immunity_run.h"
#include "applications/iso_chart.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/number_format.h"
#include "core/virtual_clock.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace quorvel {
namespace {

namespace r = immunity_row;

// One measurement request as the run made it; the fields let tests check frequency, level, kind
// and variant per call.
struct Call {
    int variant;
    qint64 f;
    int kind;
    double target;
    double level;
    bool stopped;  // the routine's stop token was stopped at the call
};

// Readings per call (the target when the script runs out). The proposal is the level less the
// deviation (whole dB for the tracking generator), clamped to -40 .. 0 dBm.
class ScriptedMeasurements : public ImmunityMeasurements {
  public:
    // Each call is recorded before the reading is taken, so onCall sees the call already counted.
    // The deviation d is the reading less the target; the signal generator corrects by d itself
    // and the tracking generator by d rounded to whole dB. Example: level -40 with a reading 10 dB
    // low gives d = -10 and a proposal of -30.
    frepow MeasureImmunityPoint(int variant, qint64 f, int kind, double target, double level,
                                const StopToken& stop) override {
        calls.push_back({variant, f, kind, target, level, stop.Stopped()});
        frepow r;
        r.f = QString::number(f);
        const double reading = readings.empty() ? target : readings.front();
        if (!readings.empty()) readings.pop_front();
        const double d = reading - target;
        r.mark = FormatFixed(reading, 4, 10, QLatin1Char('.'));
        r.dvf = static_cast<float>(d);
        r.dv = static_cast<int>(std::nearbyint(d));
        const double corrected = level - (generator ? d : r.dv);
        // Proposals below -40 or above 0 are clamped and flagged with e = -1 or e = 1, which lets
        // the run tell a too-high result at the minimum from a too-low one at the maximum.
        if (corrected < -40) {
            r.e = -1;
            r.p = QStringLiteral("-40");
        } else if (corrected > 0) {
            r.e = 1;
            r.p = QStringLiteral("0");
        } else {
            r.p = FormatFixed(corrected, 2, 10, QLatin1Char('.'));
        }
        // The hook gets the 1-based number of the call just recorded, so a test can click Stop
        // during the first or second reading.
        if (onCall) onCall(static_cast<int>(calls.size()));
        return r;
    }
    void MeasureForwardPower() override {}

    std::vector<Call> calls;
    std::deque<double> readings;
    bool generator = false;
    std::function<void(int)> onCall;
};

// Every command as one text, e.g. "TG level -10" or "SG level -10.50 on".
class LoggingCommands : public ImmunityRunCommands {
  public:
    // The analyzer family decides the profile; family 9 is what the continuous-sweep test uses.
    const AnalyzerProfile& Profile() const override { return ProfileFor(family); }
    bool GeneratorAmEnabled() const override { return am; }
    void SetAnalyzerSpan(const QString& s) override { Log("span " + s); }
    // onCentre lets a test act at the moment a chosen frequency is sent, for example to pause at
    // the fourth step of a sweep.
    void SetAnalyzerCenterFrequency(const QString& f) override {
        Log("centre " + f);
        if (onCentre) onCentre(f);
    }
    void SetAnalyzerContinuousOn() override { Log("cont on"); }
    void SetTrackingGeneratorLevel(const QString& v) override { Log("TG level " + v); }
    void SetTrackingGeneratorOn() override { Log("TG on"); }
    void SetTrackingGeneratorOff() override { Log("TG off"); }
    void SetGeneratorFrequency(const QString& f) override { Log("SG freq " + f); }
    void SetGeneratorLevel(const QString& v, bool on) override {
        Log("SG level " + v + (on ? " on" : " keep"));
    }
    void SetGeneratorOutputOn() override { Log("SG on"); }
    void SetGeneratorOutputOff() override { Log("SG off"); }
    void SetGeneratorAmOn() override { Log("SG AM on"); }
    void SetGeneratorAmOff() override { Log("SG AM off"); }

    void Log(const QString& line) { log << line; }
    // Returns the rest of each logged line that starts with the prefix, so "centre " gives the
    // list of frequencies sent.
    QStringList Matching(const QString& prefix) const {
        QStringList out;
        for (const QString& l : log)
            if (l.startsWith(prefix)) out << l.mid(prefix.size());
        return out;
    }
    QStringList log;
    int family = 1;
    bool am = false;
    std::function<void(const QString&)> onCentre;
};

class ImmunityRunTest : public ::testing::Test {
  protected:
    // Builds the catalogue and sets "." as the separator before any text is compared. The default
    // rows describe a constant test at 150 kHz with no calibration file, a 150 kHz to 80 MHz sweep
    // at 1 %, no dwell and 60 mA.
    void SetUp() override {
        BuildMessageCatalogue();
        SetDecimalSeparator(QLatin1Char('.'));
        host.folder = dir.path() + QStringLiteral("/");
        host.rows[r::kCalibration] = QStringLiteral("none");
        host.rows[r::kStartSweep] = QStringLiteral("150000");
        host.rows[r::kStopSweep] = QStringLiteral("80000000");
        host.rows[r::kStepSweep] = QStringLiteral("1");
        host.rows[r::kDwell] = QStringLiteral("0");
        host.rows[r::kConstant] = QStringLiteral("150000");
        host.rows[r::kMode] = QStringLiteral("constant");
        host.rows[r::kLevelMa] = QStringLiteral("60");
        // A fixed time of day makes the "Set generator" memo lines comparable as text.
        run.SetTimeOfDaySource([] { return QStringLiteral("14:02:11"); });
        // The busy state gets the source work and the source work gets the host as its menu, so
        // enabling and disabling of the Mode entries ends up in host.modeEntries.
        busy.SetSourceWork(&sourceWork);
        sourceWork.SetMenu(&host);
    }
    // Calibration points (f, p, mark).
    void Calibrate(const std::vector<std::tuple<qint64, const char*, const char*>>& points) {
        // Fills the calibration table from slot 1 upward and then sets the count to the number of
        // points written.
        FrepowTable& t = tables.CalibrationTable;
        int i = 0;
        for (const auto& [f, p, mark] : points) {
            ++i;
            t[i].f = QString::number(f);
            t[i].p = QString::fromLatin1(p);
            t[i].mark = QString::fromLatin1(mark);
        }
        t.SetCount(i);
    }
    void WriteIcl(const QString& name, const QString& text) {
        QFile file(dir.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    int Count(const QString& line) const { return static_cast<int>(host.memo.count(line)); }
    // Counts only pumped waits of the given length; a dwell of 1 s is read as five pumped 200 ms
    // waits.
    int PumpingWaits(quint32 ms) const {
        int n = 0;
        for (const WaitRecord& w : waits.pump.Log()) n += w.ms == ms && w.pump;
        return n;
    }

    QTemporaryDir dir;
    VirtualWaits waits;
    ImmunityTables tables;
    FakeSource source;
    LoggingCommands commands;
    ScriptedMeasurements measure;
    RecordingHost host;
    ScriptedDialogs dialogs;
    ChartModel mainChart;
    ChartModel isoChart;
    StopToken abortRequested;
    SourceWork sourceWork;
    ImmunityBusy busy;
    // Declared last so every member it is given has been constructed before it.
    ImmunityRun run{
        {tables, source, commands, measure, host, dialogs, mainChart, isoChart, abortRequested, busy}};
};

// ---- Calibration look-ups -----------------------------------------------------------------------

TEST_F(ImmunityRunTest, InterpolatedLevelIsWholeDbmForTheTrackingGeneratorAndTwoDecimalsForTheGenerator) {
    // 150 kHz lies halfway between -10 and -11, giving -10.5; the tracking generator takes whole
    // dBm rounded away from zero (-11) and the signal generator two decimals.
    Calibrate({{100000, "-10", "1"}, {200000, "-11", "2"}});
    EXPECT_EQ(run.InterpolateCalibrationLevel("150000"), "-11");  // -10.5 half away from zero
    source.generator = true;
    EXPECT_EQ(run.InterpolateCalibrationLevel("150000"), "-10.50");
    EXPECT_TRUE(host.memo.isEmpty());
}

TEST_F(ImmunityRunTest, InterpolationEdges) {
    Calibrate({{100000, "-10", "1.5"}, {200000, "-12.25", "3.125"}});
    struct Case {
        bool generator;
        CalibrationValue value;
        const char* f;
        const char* result;
        int outOfRangeLines;
    };
    // Exactly at the last point is in range; one hertz beyond either end gives "Error" and one
    // memo line. Forward power is the mark column: halfway between 1.5 and 3.125 is 2.3125, shown
    // as 2.31, while a frequency on a point returns its stored text.
    const Case cases[] = {
        {false, CalibrationValue::Level, "200000", "-12", 0},    // exactly the last point
        {true, CalibrationValue::Level, "200000", "-12.25", 0},  // the last point in full
        {true, CalibrationValue::Level, "100000", "-10.00", 0},
        {false, CalibrationValue::Level, "200001", "Error", 1},  // just above
        {false, CalibrationValue::Level, "99999", "Error", 1},
        {false, CalibrationValue::ForwardPower, "150000", "2.31", 0},  // 2.3125 with two decimals
        {false, CalibrationValue::ForwardPower, "200000", "3.125", 0},
    };
    for (const Case& c : cases) {
        host.memo.clear();
        source.generator = c.generator;
        EXPECT_EQ(run.Interpolate(c.value, c.f), c.result) << c.f;
        EXPECT_EQ(host.memo.size(), c.outOfRangeLines) << c.f;
        if (c.outOfRangeLines) {
            EXPECT_EQ(host.memo.front(),
                      "Error: freq out of calibration: " + QString::fromLatin1(c.f) + "Hz");
        }
    }
}

// With a single point only that frequency is covered; one hertz either side is out of calibration.
TEST_F(ImmunityRunTest, OnePointTableGivesALevelOnlyAtThatFrequency) {
    Calibrate({{1000000, "-7", ""}});
    EXPECT_EQ(run.InterpolateCalibrationLevel("1000000"), "-7");
    EXPECT_EQ(run.InterpolateCalibrationLevel("1000001"), "Error");
    EXPECT_EQ(run.InterpolateCalibrationLevel("999999"), "Error");
}

// An empty table fails without a memo line; a frequency with a fraction fails with "Error in
// freq".
TEST_F(ImmunityRunTest, EmptyTableAndFrequencyThatIsNoIntegerGiveError) {
    EXPECT_EQ(run.InterpolateCalibrationLevel("150000"), "Error");
    EXPECT_TRUE(host.memo.isEmpty());
    Calibrate({{100000, "-10", "0"}, {200000, "-11", "0"}});
    EXPECT_EQ(run.InterpolateCalibrationLevel("150000.5"), "Error");
    EXPECT_EQ(host.memo, QStringList{"Error in freq: 150000.5"});
}

// A mark that is no number makes the forward-power look-up fail with a dialog instead of a memo
// line.
TEST_F(ImmunityRunTest, ForwardPowerThatIsNoNumberShowsBox353) {
    Calibrate({{100000, "-10", "NaN"}, {200000, "-11", "2"}});
    EXPECT_EQ(run.InterpolateForwardPower("150000"), "Error");
    EXPECT_EQ(dialogs.Texts(), QStringList{"Error: no suitable calibration file loaded"});
}

// Both frequencies exceed 2^31, so the look-up must read them in 64 bits; 2.5 GHz lies halfway and
// gives -41.
TEST_F(ImmunityRunTest, BridgeCouplingReadsFrequenciesAbove2To31Hz) {
    FrepowTable& b = tables.VswrBridgeTable;
    b[1].f = "2000000000";
    b[1].p = "-40";
    b[2].f = "3000000000";
    b[2].p = "-42";
    b.SetCount(2);
    EXPECT_EQ(run.InterpolateBridgeCoupling("2500000000"), "-41");
    EXPECT_EQ(run.InterpolateBridgeCoupling("3000000000"), "-42");
}

// ---- Rules --------------------------------------------------------------------------------------

TEST(ImmunityRunRules, SweepFrequencies) {
    // Upward steps multiply by 1 + step %, so 150000 becomes 151500 and then 153015; a step past
    // the stop is cut to the stop (79.5 MHz x 1.01 gives 80 MHz). Downward steps divide: 1000000 /
    // 1.1 is 909090.9, sent as 909091.
    EXPECT_EQ(NextSweepFrequency(150000, 1, true, 80000000), 151500);
    EXPECT_EQ(NextSweepFrequency(151500, 1, true, 80000000), 153015);
    EXPECT_EQ(NextSweepFrequency(79500000, 1, true, 80000000), 80000000);
    EXPECT_EQ(NextSweepFrequency(1000000, 10, false, 80000000), 909091);
}

// The dwell becomes whole 200 ms waits rounded down: 1100 ms gives 5, 100 ms none. 3000000 s is
// 3e9 ms, more than an int holds, so DwellMs saturates at the int maximum.
TEST(ImmunityRunRules, DwellIsRoundedDownTo200MsSteps) {
    EXPECT_EQ(DwellSteps(1000), 5);
    EXPECT_EQ(DwellSteps(1100), 5);
    EXPECT_EQ(DwellSteps(100), 0);
    EXPECT_EQ(DwellMs(3000000), std::numeric_limits<int>::max());  // whole seconds beyond an int of ms
}

// Values that fit in an int are used as they are; when the stop is above the int range both are
// divided by 1000, so 6 GHz becomes 6000000.
TEST(ImmunityRunRules, ProgressStaysInsideInt) {
    EXPECT_EQ(ProgressValue(150000, 80000000), 150000);
    EXPECT_EQ(ProgressValue(6000000000LL, 6000000000LL), 6000000);
}

// ---- Buttons ------------------------------------------------------------------------------------

// Without an analyzer Pause and Change Direction do nothing and Run answers with box 9; Stop still
// ends a test, sending nothing, and says the source was not switched off.
TEST_F(ImmunityRunTest, WithoutAnAnalyzerRunAnswersWithBox9AndStopSendsNothing) {
    // Run, Pause, Stop and Change Direction are BitBtn1 to BitBtn4 in the tests. Pause and Change
    // Direction leave buttons and memo untouched; Stop writes messages 243 and 408 and sends
    // nothing; Run shows only the dialog and never touches the Mode entries.
    source.connected = false;
    host.buttons = kIdle;
    run.BitBtn2Click();
    run.BitBtn4Click();
    EXPECT_EQ(host.buttons, kIdle);
    EXPECT_TRUE(host.memo.isEmpty());
    run.BitBtn3Click();
    EXPECT_EQ(host.buttons, kIdle);
    EXPECT_EQ(host.memo, (QStringList{MessageText(243), MessageText(408)}));
    EXPECT_TRUE(commands.log.isEmpty());
    run.BitBtn1Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{"No device selected"});
    EXPECT_TRUE(host.modeEntries.empty());
}

// The link drops inside a sweep's first dwell: Stop ends the sweep there and sends nothing (the
// sweep's own end steps write to the lost link, which drops them), and the window and the Mode
// entries are given back when the sweep returns. A signal generator that is still linked is
// switched off.
TEST_F(ImmunityRunTest, StopWithTheAnalyzerLinkGoneEndsARunningSweep) {
    const struct {
        bool generator;
        QStringList sentByStop;
        bool toldNotSwitchedOff;
    } cases[] = {
        {false, {}, true},
        {true, {"SG off"}, false},
    };
    // An empty file with the row's default name "none" would not be read, so the table set below
    // is what the sweep uses; the file only has to exist for the BCI page to start.
    WriteIcl("cal.icl", QString());
    host.rows[r::kMode] = "sweep";
    host.rows[r::kDwell] = "1";
    host.page = kPageBci;
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    // Both cases use the same run object, so the second also shows that a run can start again
    // after a Stop with the link gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generator ? "signal generator" : "tracking generator");
        source.connected = true;
        source.generator = c.generator;
        host.memo.clear();
        host.modeEntries.clear();
        bool stopped = false;
        QStringList sentByStop;
        // The click comes 100 ms into the first dwell; cutting the link first means Stop itself
        // must send nothing to the analyzer, and only the commands logged during the click count
        // as sent by Stop.
        waits.pump.After(100, [&] {
            stopped = true;
            source.connected = false;
            const qsizetype before = commands.log.size();
            run.BitBtn3Click();
            sentByStop = commands.log.mid(before);
        });
        run.BitBtn1Click();
        ASSERT_TRUE(stopped);
        EXPECT_EQ(sentByStop, c.sentByStop);
        EXPECT_EQ(host.memo.contains(MessageText(408)), c.toldNotSwitchedOff);
        // Exactly one " Set generator " line means the sweep stopped at its first step.
        EXPECT_EQ(host.memo.filter(" Set generator ").size(), 1) << host.memo.join('|').toStdString();
        EXPECT_EQ(host.buttons, kIdle);
        EXPECT_FALSE(busy.Busy());
        EXPECT_EQ(host.modeEntries, (std::vector<bool>{false, true}));
    }
}

TEST_F(ImmunityRunTest, ButtonStatesFollowTheClicks) {
    // A sweep paused at its first dwell, direction changed, resumed and stopped.
    WriteIcl("cal.icl", QString());
    host.rows[r::kMode] = "sweep";
    host.rows[r::kDwell] = "1";
    host.page = kPageBci;
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    std::vector<ImmunityButtonStates> seen;
    // Timeline: pause at 100 ms in the first dwell, change direction at 1200 ms while paused,
    // resume at 1500 ms, stop at 1700 ms; each click records the buttons it leaves.
    waits.pump.At(100, [&] {
        seen.push_back(host.buttons);
        run.BitBtn2Click();
        seen.push_back(host.buttons);
    });
    waits.pump.At(1200, [&] {
        run.BitBtn4Click();
        seen.push_back(host.buttons);
    });
    waits.pump.At(1500, [&] {
        run.BitBtn1Click();
        seen.push_back(host.buttons);
    });
    waits.pump.At(1700, [&] {
        run.BitBtn3Click();
        seen.push_back(host.buttons);
    });
    run.BitBtn1Click();
    ASSERT_EQ(seen.size(), 5u) << host.memo.join("|").toStdString();
    EXPECT_EQ(seen[0], kRunning);
    EXPECT_EQ(seen[1], kPaused);
    EXPECT_EQ(seen[2], kPaused);
    EXPECT_EQ(seen[3], kRunning);
    EXPECT_EQ(seen[4], kIdle);
    EXPECT_EQ(host.buttons, kIdle);
    // Image 8 is upward and 7 downward, as the direction test shows; the end steps return the
    // sweep to upward even though it was turned down.
    EXPECT_EQ(host.directionImage, 8);  // the end steps put upward back
    EXPECT_EQ(host.modeEntries, (std::vector<bool>{false, true}));
}

TEST_F(ImmunityRunTest, ChangeDirectionTogglesImageAndLine) {
    // Each click flips the direction, the image and a memo line; AppliedSweepDirection stays true
    // after the first change.
    run.BitBtn4Click();
    EXPECT_EQ(host.directionImage, 7);
    EXPECT_FALSE(run.SweepUpward);
    EXPECT_TRUE(run.AppliedSweepDirection);
    run.BitBtn4Click();
    EXPECT_EQ(host.directionImage, 8);
    EXPECT_EQ(host.memo, (QStringList{"Info: generator run down", "Info: generator run up"}));
}

TEST_F(ImmunityRunTest, RunOnTheCdnPageWithoutTheCalibrationFileShowsBox224) {
    // With a named file that does not exist the run stops before any command and gives the Mode
    // entries back.
    host.rows[r::kCalibration] = "missing.icl";
    Calibrate({{150000, "-10", ""}, {200000, "-10", ""}});
    run.BitBtn1Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{"No Calibration found"});
    EXPECT_EQ(host.modeEntries, (std::vector<bool>{false, true}));
    EXPECT_TRUE(commands.log.isEmpty());
}

TEST_F(ImmunityRunTest, SmItemOneReloadsSilentlyAndKeepsTheTableWhenTheFileIsMissing) {
    host.page = kPageIsoSm;
    host.smItem = 1;
    host.rows[r::kCalibration] = "missing.icl";
    // A dwell that is no number ends the test before any measurement, so only the reload is
    // observed.
    host.rows[r::kDwell] = "x";  // ends the test before it measures
    Calibrate({{150000, "-10", "1"}, {200000, "-10", "1"}});
    run.BitBtn1Click();
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    EXPECT_EQ(tables.CalibrationTable.Count(), 2);
    EXPECT_EQ(tables.CalibrationTable[1].p, "-10");
    EXPECT_EQ(host.modeEntries, (std::vector<bool>{false, true}));
}

// Run reads the row's calibration on the CDN page and on the SM page's forward-power item: a file
// there that is not read is named with its reason before the run says it found no calibration.
TEST_F(ImmunityRunTest, RunNamesACalibrationFileThatIsThereButNotRead) {
    const struct {
        int page;
        int smItem;
    } pages[] = {{kPageCdn, 0}, {kPageIsoSm, 1}};
    {
        QFile big(dir.path() + "/big.icl");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Resizing to one byte over the read limit makes the file too large to read without
        // writing its contents.
        ASSERT_TRUE(big.resize(kMaxReadFileBytes + 1));  // sparse: no disk used
    }
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        host.memo.clear();
        host.page = p.page;
        host.smItem = p.smItem;
        host.rows[r::kCalibration] = "big.icl";
        host.rows[r::kMode] = "sweep";
        Calibrate({{150000, "-10", "1"}, {200000, "-10", "1"}});
        run.BitBtn1Click();
        // The run empties the table rather than keep the earlier points, and no measurement is
        // made.
        EXPECT_EQ(tables.CalibrationTable.Count(), 0);
        EXPECT_TRUE(host.memo.contains("Error: file not read, taken as missing: " + dir.path() +
                                       "/big.icl (larger than 64 MB)"))
            << host.memo.join('|').toStdString();
        EXPECT_TRUE(measure.calls.empty());
    }
}

TEST_F(ImmunityRunTest, ReloadWithNoneEmptiesTheTable) {
    Calibrate({{150000, "-10", "1"}});
    // The default row "none" makes a reload clear the table.
    run.ReloadSelectedCalibration();
    EXPECT_EQ(tables.CalibrationTable.Count(), 0);
}

TEST_F(ImmunityRunTest, LevelThatIsNoNumberEndsTheClTestWithABoxAndIdleButtons) {
    // On the CL page Level [mA] must be a number; "abc" ends the run with a dialog, idle buttons
    // and the entries given back.
    host.page = kPageIsoCl;
    host.rows[r::kLevelMa] = "abc";
    run.BitBtn1Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Error: Level [mA] is no number: abc"});
    EXPECT_EQ(host.buttons, kIdle);
    EXPECT_EQ(host.modeEntries.back(), true);
    EXPECT_TRUE(commands.log.isEmpty());
    EXPECT_TRUE(measure.calls.empty());
}

// ---- Single-frequency tests ---------------------------------------------------------------------

TEST_F(ImmunityRunTest, ConstantCdnTestSetsTheSourceOnceAndHoldsIt) {
    // Both calibration points are -10, so 150 kHz gets -10 dBm. The tracking generator gets span
    // 0, centre and level; the signal generator with AM enabled gets AM on before frequency and
    // level.
    Calibrate({{100000, "-10", ""}, {200000, "-10", ""}});
    run.StartCalibratedLevelPoint(false);
    EXPECT_EQ(commands.log, (QStringList{"span 0", "centre 150000", "TG level -10"}));
    EXPECT_EQ(host.memo, QStringList{"Info: starting generator 150.000Hz -10dBm"});
    EXPECT_EQ(host.label2, "Freq: 150.000Hz -10dBm");
    EXPECT_EQ(host.buttons, kHolding);
    source.generator = true;
    commands.log.clear();
    commands.am = true;
    run.StartCalibratedLevelPoint(false);
    EXPECT_EQ(commands.log, (QStringList{"SG AM on", "SG freq 150000", "SG level -10.00 on"}));
    EXPECT_EQ(host.memo.back(), "Info: starting generator 150.000Hz -10.00dBm");
}

TEST_F(ImmunityRunTest, ConstantTestJustAboveTheCalibrationEndsWith231) {
    // The table ends at 149999 Hz, so 150 kHz is out of range; the two error lines are written and
    // the tracking generator is switched off.
    Calibrate({{100000, "-10", ""}, {149999, "-10", ""}});
    run.StartCalibratedLevelPoint(false);
    EXPECT_EQ(host.memo, (QStringList{"Error: freq out of calibration: 150000Hz",
                                      "Error: no valid calibration value found"}));
    EXPECT_EQ(commands.log, QStringList{"TG off"});
}

TEST_F(ImmunityRunTest, ConstantTestWithoutCalibrationAdds224) {
    // Without a table the test writes only the no-calibration line and leaves Run disabled.
    run.StartCalibratedLevelPoint(false);
    EXPECT_EQ(host.memo, QStringList{"No Calibration found"});
    EXPECT_EQ(host.buttons, (ImmunityButtonStates{false, true, true, true}));
}

TEST_F(ImmunityRunTest, ClPointExampleLineAndDwell) {
    // Series70 so that 20 mA at 150 kHz gives -32.40 dBm at the analyzer.
    mainChart.Series(static_cast<int>(ChartRole::CurrentProbe)).AddXY(100, -11.434);
    mainChart.Series(static_cast<int>(ChartRole::CurrentProbe)).AddXY(200, -11.434);
    host.rows[r::kDwell] = "1";
    // A reading of -32.49 is 0.09 dB below the target, inside the tolerance, so one measurement at
    // the minimum level -40 is enough; it is shown as 19.80 mA.
    measure.readings = {-32.49};
    run.RunRegulatedCurrentPoint();
    ASSERT_EQ(measure.calls.size(), 1u);
    EXPECT_EQ(measure.calls[0].kind, 0);
    EXPECT_EQ(measure.calls[0].level, -40);
    EXPECT_EQ(host.memo, (QStringList{"150.000Hz [Target Value 20.00mA Actual Value 19.80mA] [Target Value "
                                      "-32.40dBm Actual Value -32.49dBm] ok",
                                      "-Info: waiting dwell time 1.00s", "Info: generator stopped"}));
    // A 1 s dwell is five pumped 200 ms waits.
    EXPECT_EQ(PumpingWaits(200), 5);
    EXPECT_EQ(host.label1, "TG: -40.00dBm TG: off");
    EXPECT_EQ(commands.log, (QStringList{"span 0", "TG off"}));
    EXPECT_EQ(host.buttons, kIdle);
    EXPECT_EQ(source.copies, 1);
}

TEST_F(ImmunityRunTest, RegulationToleranceTable) {
    struct Case {
        bool generator;
        int page;  // CL single or SM single
        std::vector<double> deviations;
        size_t measurements;
    };
    // For the tracking generator deviations are rounded to whole dB and a rounded 1 still passes,
    // so 1.4 passes and 1.6 (rounded 2) corrects once. The signal generator allows 0.3 dB on the
    // first reading and 0.5 after it. A source that never settles is read at most 11 times.
    const Case cases[] = {
        {false, kPageIsoCl, {0.4}, 1},                        // first within tolerance
        {false, kPageIsoCl, {1.4}, 1},                        // |dv| 1 is within for the tracking generator
        {false, kPageIsoCl, {1.6, 0.2}, 2},                   // |dv| 2 corrects once
        {false, kPageIsoCl, std::vector<double>(20, 5), 11},  // never more than 11
        {true, kPageIsoCl, {0.29}, 1},
        {true, kPageIsoCl, {0.31, 0.45}, 2},  // 0.3 first, then 0.5
        {true, kPageIsoCl, {0.31, 0.55, 0.1}, 3},
    };
    // The loop reuses one run, so readings and calls are cleared for each case.
    for (const Case& c : cases) {
        measure.calls.clear();
        source.generator = measure.generator = c.generator;
        measure.readings.clear();
        // The target at 150 kHz with no probe series: 20 mA.
        const double target = CurrentTargetDbm(20, 0);
        for (double d : c.deviations) measure.readings.push_back(target + d);
        run.RunRegulatedCurrentPoint();
        EXPECT_EQ(measure.calls.size(), c.measurements) << c.deviations.front();
    }
}

TEST_F(ImmunityRunTest, ForwardPowerPointCorrectsWithTheRmsVariantAndSubtractsTheCoupling) {
    // Mark 5 is the forward-power target and the bridge couples -20 dB, so the analyzer target is
    // 5 + -20 = -15 dBm. The first reading of -10 is 5 dB high, so a second measurement follows
    // with variant 1; its -15.2 shows as 4.80 dBm after the coupling is taken off.
    Calibrate({{100000, "-10", "5"}, {200000, "-10", "5"}});
    FrepowTable& b = tables.VswrBridgeTable;
    b[1].f = "100000";
    b[1].p = "-20";
    b[2].f = "200000";
    b[2].p = "-20";
    b.SetCount(2);
    measure.readings = {-10, -15.2};
    run.RunRegulatedForwardPowerPoint();
    ASSERT_EQ(measure.calls.size(), 2u);
    EXPECT_EQ(measure.calls[0].target, -15);
    EXPECT_EQ(measure.calls[0].variant, 0);
    EXPECT_EQ(measure.calls[1].variant, 1);
    EXPECT_EQ(host.memo.front(), "150.000Hz  [Target Value 5.00dBm Actual Value 4.80dBm] ok");
}

TEST_F(ImmunityRunTest, ForwardPowerPointWithoutCalibrationShowsBox350WithoutEndSteps) {
    // Without a calibration the routine shows the out-of-range dialog and leaves no memo line and
    // no commands for end steps.
    run.RunRegulatedForwardPowerPoint();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Calibration out of range"});
    EXPECT_TRUE(measure.calls.empty());
    EXPECT_TRUE(host.memo.isEmpty());
}

TEST_F(ImmunityRunTest, StopDuringTheRegulationEndsWithoutTheStoppedLine) {
    measure.readings = {-10, -10, -10};
    // Stop during the second reading ends the regulation after it: no third call, no "generator
    // stopped" line.
    measure.onCall = [&](int n) {
        if (n == 2) run.BitBtn3Click();
    };
    run.RunRegulatedCurrentPoint();
    EXPECT_EQ(measure.calls.size(), 2u);
    EXPECT_EQ(host.memo, QStringList{"Info: stopping generator"});
    EXPECT_EQ(commands.log, (QStringList{"span 0", "TG off"}));
}

// A Stop that lands in the first reading (where a step spends most of its time) ends the
// regulation there: no corrective measurement follows, which would send its level and switch the
// output on again after Stop's switch-off. The four regulated tests, with either source.
TEST_F(ImmunityRunTest, StopInTheFirstReadingIsFollowedByNoCorrection) {
    Calibrate({{100000, "-10", "5"}, {200000, "-10", "5"}});
    // Member-function pointers let one loop run the four regulated routines with either source.
    const struct {
        const char* name;
        void (ImmunityRun::*test)();
    } tests[] = {
        {"CL point", &ImmunityRun::RunRegulatedCurrentPoint},
        {"CL sweep", &ImmunityRun::RunRegulatedCurrentSweep},
        {"SM point", &ImmunityRun::RunRegulatedForwardPowerPoint},
        {"SM sweep", &ImmunityRun::RunRegulatedForwardPowerSweep},
    };
    for (const bool generator : {false, true}) {
        for (const auto& t : tests) {
            SCOPED_TRACE(std::string(t.name) + (generator ? ", signal generator" : ", tracking generator"));
            // The stop flag stays set after Stop, so each pass clears it before the next routine
            // starts.
            run.ImmunityStopRequested.Clear();
            measure.calls.clear();
            commands.log.clear();
            host.memo.clear();
            source.generator = measure.generator = generator;
            measure.readings = {-10, -10, -10};
            measure.onCall = [&](int n) {
                if (n == 1) run.BitBtn3Click();
            };
            (run.*t.test)();
            EXPECT_EQ(measure.calls.size(), 1u);
            ASSERT_FALSE(commands.log.isEmpty());
            // The last command must be the off for the source in use; a correction after it would
            // switch the output on again.
            EXPECT_EQ(commands.log.back(), generator ? "SG off" : "TG off");
            EXPECT_EQ(host.memo, QStringList{"Info: stopping generator"});
        }
    }
}

TEST_F(ImmunityRunTest, StopDuringTheDwellEndsWithTheStoppedLine) {
    // A 2 s dwell is ten 200 ms waits; Stop at 500 ms cuts it short, so fewer than ten are pumped.
    host.rows[r::kDwell] = "2";
    waits.pump.At(500, [&] { run.BitBtn3Click(); });
    run.RunRegulatedCurrentPoint();
    EXPECT_EQ(host.memo.mid(1), (QStringList{"-Info: waiting dwell time 2.00s", "Info: stopping generator",
                                             "Info: generator stopped"}));
    EXPECT_LT(PumpingWaits(200), 10);
}

// ---- Sweeps -------------------------------------------------------------------------------------

TEST_F(ImmunityRunTest, UpwardSweepAtOnePercentEndsExactlyAtTheStop) {
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    run.RunCalibratedLevelSweep(false);
    const QStringList centres = commands.Matching("centre ");
    // 633 steps from 150 kHz to 80 MHz at 1 %, the same count the calibration-point rule gives;
    // the last step is cut to the stop exactly.
    ASSERT_EQ(centres.size(), 633);
    EXPECT_EQ(centres.mid(0, 3), (QStringList{"150000", "151500", "153015"}));
    EXPECT_EQ(centres.back(), "80000000");
    EXPECT_EQ(host.memo.front(), "14:02:11 Set generator 150.000Hz -10dBm");
    EXPECT_EQ(host.memo.back(), "Info: generator stopped");
    // Frequencies are shown with dots grouping thousands.
    EXPECT_EQ(host.label2, "Freq: 80.000.000Hz -10dBm TG: off");
    EXPECT_EQ(commands.log.mid(0, 4),
              (QStringList{"span 0", "centre 150000", "TG level -10", "centre 151500"}));
    EXPECT_EQ(commands.log.back(), "TG off");
    EXPECT_EQ(host.progressMax, 80000000);
    EXPECT_EQ(host.progress, 80000000);
}

TEST_F(ImmunityRunTest, UniTGetsContinuousSweepAtEveryStep) {
    // Family 9 gets "cont on" at each step; a stop of 151500 gives two steps and so two.
    commands.family = 9;
    host.rows[r::kStopSweep] = "151500";
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    run.RunCalibratedLevelSweep(false);
    EXPECT_EQ(commands.Matching("cont on").size(), 2);
}

TEST_F(ImmunityRunTest, DownwardAfterChangeDirectionDuringAPause) {
    // A 100 % step doubles: 125000, 250000, 500000, 1000000. At the first 1000000 the test pauses,
    // changes the direction and the step to 10 %, then resumes; the resumed sweep repeats 1000000
    // and goes on down by 1.1 (909091, 826446).
    host.rows[r::kStartSweep] = "125000";
    host.rows[r::kStepSweep] = "100";
    host.rows[r::kDwell] = "1";
    Calibrate({{100000, "-10", ""}, {80000000, "-10", ""}});
    bool once = false;
    commands.onCentre = [&](const QString& f) {
        // The flag keeps the repeated 1000000 from scheduling the clicks again.
        if (f != "1000000" || once) return;
        once = true;
        waits.pump.After(100, [&] { run.BitBtn2Click(); });
        waits.pump.After(2000, [&] {
            run.BitBtn4Click();
            host.rows[r::kStepSweep] = "10";
        });
        waits.pump.After(2500, [&] { run.BitBtn1Click(); });
    };
    run.RunCalibratedLevelSweep(false);
    const QStringList centres = commands.Matching("centre ");
    ASSERT_GE(centres.size(), 7);
    EXPECT_EQ(centres.mid(0, 7),
              (QStringList{"125000", "250000", "500000", "1000000", "1000000", "909091", "826446"}));
    EXPECT_GE(centres.back().toLongLong(), 125000);
    // The sweep's last frequency is the last one whose next downward step would fall below the
    // start.
    EXPECT_LT(NextSweepFrequency(centres.back().toLongLong(), 10, false, 80000000), 125000);
    EXPECT_TRUE(host.memo.contains("Info: generator paused, TG off"));
    EXPECT_EQ(host.memo.back(), "Info: generator stopped");
}

TEST_F(ImmunityRunTest, PauseRepeatsTheLastStepAndTurnsTheSourceBackOn) {
    // Pausing in the first dwell and resuming repeats 150000 before going on to 151500 and 153015;
    // the pause switches the tracking generator off and the resume switches it on straight after.
    host.rows[r::kStopSweep] = "153015";
    host.rows[r::kDwell] = "1";
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    waits.pump.At(300, [&] { run.BitBtn2Click(); });
    waits.pump.At(3000, [&] { run.BitBtn1Click(); });
    run.RunCalibratedLevelSweep(false);
    EXPECT_EQ(commands.Matching("centre "), (QStringList{"150000", "150000", "151500", "153015"}));
    const int off = static_cast<int>(commands.log.indexOf("TG off"));
    ASSERT_GE(off, 0);
    EXPECT_EQ(commands.log[off + 1], "TG on");
    EXPECT_TRUE(host.memo.contains("Info: generator paused, TG off"));
}

TEST_F(ImmunityRunTest, TgOnDuringPauseKeepsTheSourceOn) {
    // With the source kept on during the pause the only off is the end steps' and the only on is
    // the resume's.
    host.tgOnDuringPause = true;
    host.rows[r::kStopSweep] = "151500";
    host.rows[r::kDwell] = "1";
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    QString pausedLabel;
    waits.pump.At(300, [&] { run.BitBtn2Click(); });
    waits.pump.At(3000, [&] {
        pausedLabel = host.label2;
        run.BitBtn1Click();
    });
    run.RunCalibratedLevelSweep(false);
    EXPECT_EQ(pausedLabel, "Freq: 150.000Hz -10dBm TG: on");
    EXPECT_TRUE(host.memo.contains("Info: generator paused, TG on"));
    EXPECT_EQ(commands.log.count("TG off"), 1);  // only the end steps
    EXPECT_EQ(commands.log.count("TG on"), 1);
}

TEST_F(ImmunityRunTest, StopWhilePausedReturnsWithoutEndSteps) {
    // Stop while paused returns at once: the stopping line is the last one and the end steps do
    // not run.
    host.rows[r::kDwell] = "1";
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    waits.pump.At(300, [&] { run.BitBtn2Click(); });
    waits.pump.At(3000, [&] { run.BitBtn3Click(); });
    run.RunCalibratedLevelSweep(false);
    EXPECT_EQ(host.memo.back(), "Info: stopping generator");
    EXPECT_EQ(Count("Info: generator stopped"), 0);
    EXPECT_EQ(host.buttons, kIdle);
}

TEST_F(ImmunityRunTest, StopInTheDwellTakesTheEndSteps) {
    // Stop at 1500 ms falls in the second step's dwell; Stop switches off, then the end steps
    // switch off again.
    host.rows[r::kDwell] = "1";
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    waits.pump.At(1500, [&] { run.BitBtn3Click(); });
    run.RunCalibratedLevelSweep(false);
    EXPECT_EQ(commands.Matching("centre ").size(), 2);
    EXPECT_EQ(host.memo.mid(host.memo.size() - 2),
              (QStringList{"Info: stopping generator", "Info: generator stopped"}));
    EXPECT_EQ(commands.log.mid(commands.log.size() - 2), (QStringList{"TG off", "TG off"}));
}

TEST_F(ImmunityRunTest, StopDuringTheMonitoringReadingTakesTheEndStepsAfterTheStep) {
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    host.rows[r::kDwell] = "1";
    // Stop during the first monitored reading still lets the step write its line, after the
    // stopping line, and then the end steps run without any dwell.
    measure.onCall = [&](int n) {
        if (n == 1) run.BitBtn3Click();
    };
    run.RunCalibratedLevelSweep(true);
    EXPECT_EQ(commands.Matching("centre ").size(), 1);
    ASSERT_EQ(host.memo.size(), 3);
    EXPECT_EQ(host.memo[0], "Info: stopping generator");
    EXPECT_TRUE(host.memo[1].startsWith("14:02:11 Set generator 150.000Hz -10dBm actual value "));
    EXPECT_EQ(host.memo[2], "Info: generator stopped");
    EXPECT_EQ(PumpingWaits(200), 0);
}

TEST_F(ImmunityRunTest, ChangingDirectionAtTheFirstStepEndsBelowTheStart) {
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    host.rows[r::kDwell] = "1";
    // Pause and direction change at 100 ms; the first downward step from 150000 lies below the
    // start.
    waits.pump.At(100, [&] {
        run.BitBtn2Click();
        run.BitBtn4Click();
    });
    run.RunCalibratedLevelSweep(false);
    // 150000 / 1.01 lies below the start: the head ends the sweep before it looks at the pause.
    EXPECT_EQ(commands.Matching("centre "), QStringList{"150000"});
    EXPECT_EQ(host.memo.back(), "Info: generator stopped");
}

// A row that is no usable whole number ends the sweep before it starts, with a line and idle
// buttons (not the running buttons until Stop).
TEST_F(ImmunityRunTest, SweepWithoutCalibrationOrWithBadRowsReturns) {
    // No table ends the sweep with one line.
    run.RunCalibratedLevelSweep(false);
    EXPECT_EQ(host.memo, QStringList{"Error: no calibration found"});
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    // "x" is no number and "0" is no usable step; the buttons are preset to running to show that
    // the sweep puts them back to idle itself.
    for (const char* step : {"x", "0"}) {
        host.memo.clear();
        host.buttons = kRunning;
        host.rows[r::kStepSweep] = step;
        run.RunCalibratedLevelSweep(false);
        EXPECT_EQ(host.memo, QStringList{"Error: the test did not start, a row is no whole number: Freq Step "
                                         "Sweep[%]: " +
                                         QString::fromLatin1(step)})
            << step;
        EXPECT_EQ(host.buttons, kIdle) << step;
        EXPECT_TRUE(commands.log.isEmpty()) << step;
    }
}

// Frequency rows take up to 7.5 GHz; Run reads them in 64 bits. A row that is no number ends the
// test before anything is sent, with a line and idle buttons.
struct FrequencyRowCase {
    // One frequency row case: the page and mode to run, which row gets the value, the value, and
    // the frequencies expected; empty means the run must refuse to start.
    const char* title;
    int page;
    const char* mode;
    int row;
    const char* value;
    std::vector<qint64> measured;  // the frequencies sent (sweeps) or measured (regulated point)
};

// Gives gtest the case title when it prints a parameter.
void PrintTo(const FrequencyRowCase& c, std::ostream* os) {
    *os << c.title;
}

class ImmunityFrequencyRows : public ImmunityRunTest,
                              public ::testing::WithParamInterface<FrequencyRowCase> {};

TEST_P(ImmunityFrequencyRows, RunReadsThemIn64Bits) {
    const FrequencyRowCase& c = GetParam();
    // The table covers 1 GHz to 7.5 GHz; the untouched sweep rows default to 2.9 GHz and 3 GHz, a
    // 10 % step.
    Calibrate({{1000000000, "-10", ""}, {7500000000, "-12", ""}});
    host.page = c.page;
    host.rows[r::kMode] = QString::fromLatin1(c.mode);
    host.rows[r::kStepSweep] = "10";
    host.rows[r::kStartSweep] = c.row == r::kStartSweep ? QString::fromLatin1(c.value) : "2900000000";
    host.rows[r::kStopSweep] = c.row == r::kStopSweep ? QString::fromLatin1(c.value) : "3000000000";
    if (c.row == r::kConstant) host.rows[r::kConstant] = QString::fromLatin1(c.value);
    run.BitBtn1Click();
    std::vector<qint64> sent;
    // On the CL page frequencies are read from the measurement calls, elsewhere from the analyzer
    // centres sent.
    if (c.page == kPageIsoCl) {
        for (const Call& call : measure.calls) sent.push_back(call.f);
    } else {
        for (const QString& f : commands.Matching("centre ")) sent.push_back(f.toLongLong());
    }
    EXPECT_EQ(sent, c.measured);
    EXPECT_EQ(host.buttons, kIdle);
    EXPECT_EQ(host.modeEntries, (std::vector<bool>{false, true}));
    if (c.measured.empty()) {
        // The expected line names the row by its rule key, looked up in list 2.
        const ImmunityRowRule* rule = FindImmunityRowRule(2, c.row);
        EXPECT_EQ(host.memo.back(), "Error: the test did not start, a row is no whole number: " +
                                        QString::fromLatin1(rule->key) + ": " + QString::fromLatin1(c.value));
        EXPECT_TRUE(commands.Matching("TG level").isEmpty());
    } else {
        EXPECT_EQ(host.memo.back(), "Info: generator stopped");
    }
}

// 2.9 GHz x 1.1 is 3.19 GHz, past a 3 GHz stop, so that sweep sends 2.9 and 3 GHz; to 7.5 GHz the
// steps grow by 10 % until 6838048304 x 1.1 passes the stop and is cut to 7.5 GHz.
INSTANTIATE_TEST_SUITE_P(
    Values, ImmunityFrequencyRows,
    ::testing::Values(
        FrequencyRowCase{
            "BciSweepTo3GHz", kPageBci, "sweep", r::kStopSweep, "3000000000", {2900000000, 3000000000}},
        FrequencyRowCase{"BciSweepTo7G5Hz",
                         kPageBci,
                         "sweep",
                         r::kStopSweep,
                         "7500000000",
                         {2900000000, 3190000000, 3509000000, 3859900000, 4245890000, 4670479000, 5137526900,
                          5651279590, 6216407549, 6838048304, 7500000000}},
        FrequencyRowCase{"BciSweepStopNoNumber", kPageBci, "sweep", r::kStopSweep, "abc", {}},
        FrequencyRowCase{"ClSweepAt3GHz", kPageIsoCl, "sweep", r::kStartSweep, "3000000000", {3000000000}},
        FrequencyRowCase{"ClPointAt3GHz", kPageIsoCl, "constant", r::kConstant, "3000000000", {3000000000}},
        FrequencyRowCase{"ClPointAt7G5Hz", kPageIsoCl, "constant", r::kConstant, "7500000000", {7500000000}},
        FrequencyRowCase{"ClPointNoNumber", kPageIsoCl, "constant", r::kConstant, "abc", {}}),
    [](const ::testing::TestParamInfo<FrequencyRowCase>& info) { return std::string(info.param.title); });

TEST_F(ImmunityRunTest, StepAndDwellAreReadAgainAtEveryStep) {
    host.rows[r::kStopSweep] = "200000";
    host.rows[r::kStepSweep] = "10";
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    // The step row is read again before each step: 150000 x 1.1 is 165000, then 20 % gives 198000,
    // then "x" keeps 20 % and the next step is cut to 200000.
    commands.onCentre = [&](const QString& f) {
        if (f == "150000") host.rows[r::kStepSweep] = "20";  // read before the next step
        if (f == "165000") host.rows[r::kStepSweep] = "x";   // keeps 20
    };
    run.RunCalibratedLevelSweep(false);
    EXPECT_EQ(commands.Matching("centre "), (QStringList{"150000", "165000", "198000", "200000"}));
}

TEST_F(ImmunityRunTest, ProfileSweepSendsTheProfiledLevel) {
    // At 150 kHz the profile gives a third of the current, 20 log10(1/3) = -9.54 dB, so -10
    // becomes -19.54.
    host.rows[r::kStopSweep] = "150000";
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    run.RunCurrentProfileSweep();
    // -10 dBm into 50 ohm is 1.414 mA; a third of it is -19.54 dBm.
    EXPECT_EQ(commands.Matching("TG level "), QStringList{"-19.54"});
    EXPECT_EQ(host.memo.front(), "14:02:11 Set generator 150.000Hz -19.54dBm");
}

TEST_F(ImmunityRunTest, MonitoredSweepAddsTheActualValue) {
    host.rows[r::kStopSweep] = "150000";
    Calibrate({{150000, "-10", ""}, {80000000, "-10", ""}});
    // A monitored sweep makes one kind-0 reading per step and adds the current and power derived
    // from it to the step's line.
    measure.readings = {-30};
    run.RunCalibratedLevelSweep(true);
    ASSERT_EQ(measure.calls.size(), 1u);
    EXPECT_EQ(measure.calls[0].kind, 0);
    const CurrentFromReading c = CurrentFromReadingDbm(-30, 0);
    EXPECT_EQ(host.memo.front(), "14:02:11 Set generator 150.000Hz -10dBm actual value " +
                                     FormatFixed(c.currentMa, 2) + "mA " + FormatFixed(c.powerDbm, 2) +
                                     "dBm");
}

TEST_F(ImmunityRunTest, RegulatedCurrentSweepPlotsTheCurrentsAndStartsTheGeneratorOneDbLower) {
    // The first call starts at the minimum -40; a reading 10 dB low is corrected to -30, where
    // target + 0.2 is within 0.3. The next step starts 1 dB below that corrected -30.2, at -31.2.
    source.generator = measure.generator = true;
    host.rows[r::kStopSweep] = "153015";
    host.rows[r::kDwell] = "1";
    // A point already on the measured series must be gone, since the first plotted point is
    // expected at 150 kHz.
    isoChart.Series(kIsoMeasuredSeries).AddXY(1, 1);
    const double target = CurrentTargetDbm(20, 0);
    // First step: 0.6 off, corrected to -40 + ... stays at the minimum, then within 0.3.
    measure.readings = {target - 10, target + 0.2, target + 0.4, target};
    run.RunRegulatedCurrentSweep();
    ASSERT_EQ(measure.calls.size(), 4u);
    EXPECT_EQ(measure.calls[0].level, -40);
    EXPECT_EQ(measure.calls[1].level, -30);            // corrected by 10 dB
    EXPECT_NEAR(measure.calls[2].level, -31.2, 1e-9);  // the next step 1 dB below -30.2
    EXPECT_EQ(measure.calls[2].kind, 1);
    EXPECT_EQ(isoChart.Series(kIsoMeasuredSeries).Count(), 3);
    EXPECT_EQ(isoChart.Series(kIsoMeasuredSeries).XValue(0), 150000);
    EXPECT_NEAR(isoChart.Series(kIsoMeasuredSeries).YValue(0),
                CurrentFromReadingDbm(target + 0.2, 0).currentMa, 1e-4);
    EXPECT_TRUE(host.memo.contains("-Info: waiting dwell time 1.00s"));
    EXPECT_TRUE(host.memo[0].endsWith("dBm] ok"));
    EXPECT_EQ(host.memo.back(), "Info: generator stopped");
    EXPECT_TRUE(host.label1.startsWith("TG ") && host.label1.endsWith("dBm TG: off"));
}

TEST_F(ImmunityRunTest, RegulatedSweepVerdictsReadTooHighAndTooLow) {
    host.rows[r::kStopSweep] = "151500";
    const double target = CurrentTargetDbm(20, 0);
    // The minimum is too much already, then the maximum too little.
    for (int i = 0; i < 11; ++i) measure.readings.push_back(target + 20);
    for (int i = 0; i < 11; ++i) measure.readings.push_back(target - 60);
    run.RunRegulatedCurrentSweep();
    ASSERT_GE(host.memo.size(), 3);
    EXPECT_TRUE(host.memo[0].endsWith(" too high")) << host.memo[0].toStdString();
    EXPECT_EQ(measure.calls.size(), 22u);
    EXPECT_TRUE(host.memo[2].endsWith(" too low")) << host.memo[2].toStdString();
}

TEST_F(ImmunityRunTest, ForwardPowerSweepContinuesAfterAPause) {
    host.page = kPageIsoSm;
    host.rows[r::kStopSweep] = "153015";
    host.rows[r::kDwell] = "1";
    Calibrate({{150000, "-10", "5"}, {80000000, "-10", "5"}});
    // Unlike the calibrated sweep, each frequency is measured once although the sweep paused in
    // the first dwell.
    waits.pump.At(300, [&] { run.BitBtn2Click(); });
    waits.pump.At(3000, [&] { run.BitBtn1Click(); });
    run.RunRegulatedForwardPowerSweep();
    std::vector<qint64> fs;
    for (const Call& c : measure.calls) fs.push_back(c.f);
    EXPECT_EQ(fs, (std::vector<qint64>{150000, 151500, 153015}));
    EXPECT_TRUE(host.memo.contains("Info: generator paused, TG off"));
}

// Box 350 in the SM forward-power sweep: the source, on at the previous step's level, goes off
// and the buttons are idle again.
TEST_F(ImmunityRunTest, ForwardPowerSweepLeavingTheCalibrationSwitchesTheSourceOffAfterBox350) {
    // The file covers 150 to 152 kHz, so the third step of 153015 lies outside; the run shows the
    // out-of-range dialog, switches the source off and ends with idle buttons.
    host.page = kPageIsoSm;
    host.smItem = 1;
    host.rows[r::kMode] = "sweep";
    host.rows[r::kStopSweep] = "160000";
    // Run reloads the row's file on this page.
    WriteIcl("fwd.icl",
             "[Data]\r\nFreq1=150000\r\nTG1=-10\r\nFWD1=5\r\nFreq2=152000\r\nTG2=-10\r\nFWD2=5\r\n");
    host.rows[r::kCalibration] = "fwd.icl";
    run.BitBtn1Click();
    std::vector<qint64> fs;
    for (const Call& c : measure.calls) fs.push_back(c.f);
    EXPECT_EQ(fs, (std::vector<qint64>{150000, 151500}));
    EXPECT_EQ(dialogs.Texts(), QStringList{"Calibration out of range"});
    EXPECT_EQ(commands.log.back(), "TG off");
    EXPECT_EQ(host.memo.back(), "Info: generator stopped");
    EXPECT_EQ(host.buttons, kIdle);
}

TEST_F(ImmunityRunTest, StopDuringTheRegulationOfASweepReturnsAtOnce) {
    measure.readings = {-10, -10, -10};
    measure.onCall = [&](int n) {
        if (n == 2) run.BitBtn3Click();
    };
    run.RunRegulatedCurrentSweep();
    EXPECT_EQ(measure.calls.size(), 2u);
    EXPECT_EQ(host.memo, QStringList{"Info: stopping generator"});
}

TEST_F(ImmunityRunTest, ClSweepFromRunDrawsTheTargetCurveFirst) {
    // A CL sweep started by Run draws the target curve once before measuring; a stop equal to the
    // start gives one point.
    host.page = kPageIsoCl;
    host.rows[r::kMode] = "sweep";
    host.rows[r::kStopSweep] = "150000";
    run.BitBtn1Click();
    EXPECT_EQ(host.isoCurves, 1);
    EXPECT_EQ(measure.calls.size(), 1u);
    EXPECT_EQ(host.memo.front(), "Info: starting generator");
    EXPECT_EQ(host.memo.back(), "Info: generator stopped");
}

// ---- Forward-power run --------------------------------------------------------------------------

TEST_F(ImmunityRunTest, ForwardPowerRunOverThreePoints) {
    Calibrate({{150000, "-10", ""}, {200000, "-11", ""}, {250000, "-12", ""}});
    // Each of the three points is read once, the first as kind 0 and the later ones as kind 1, and
    // the reading is written as the mark with two decimals (-3.456 becomes -3.46).
    measure.readings = {-1, -2, -3.456};
    run.MeasureForwardPower();
    EXPECT_EQ(tables.ForwardPowerTable.Count(), 3);
    EXPECT_EQ(tables.ForwardPowerTable[3].f, "250000");
    EXPECT_EQ(tables.ForwardPowerTable[3].p, "-12");
    EXPECT_EQ(tables.ForwardPowerTable[3].mark, "-3.46");
    EXPECT_EQ(host.memo, (QStringList{"Info: Starting calibration",
                                      "14:02:11 Set generator 150.000Hz -10dBm FWD -1.00dBm",
                                      "14:02:11 Set generator 200.000Hz -11dBm FWD -2.00dBm",
                                      "14:02:11 Set generator 250.000Hz -12dBm FWD -3.46dBm",
                                      "Info: Calibration done, no errors", "Info: generator stopped"}));
    EXPECT_EQ(measure.calls[0].kind, 0);
    EXPECT_EQ(measure.calls[2].kind, 1);
    EXPECT_EQ(PumpingWaits(200), 3);
    EXPECT_TRUE(host.save);
    EXPECT_EQ(host.label2, "Freq: 250.000Hz -12dBm TG: off");
    EXPECT_EQ(commands.log.back(), "TG off");
}

TEST_F(ImmunityRunTest, ForwardPowerRunStopsWithoutCalibration) {
    // Without a table the run stops after its start line and turns saving off.
    run.MeasureForwardPower();
    EXPECT_EQ(host.memo, (QStringList{"Info: Starting calibration", "Error: no calibration found"}));
    EXPECT_FALSE(host.save);
}

// "Abort Calibration" ends the forward-power run at the wait or measurement it lands in: no
// measurement or level follows it (a point read to its end is written), and the run's off is the
// next thing the source gets, then the end steps.
TEST_F(ImmunityRunTest, ForwardPowerRunSendsNothingButItsOffAfterAnAbort) {
    const struct {
        const char* name;
        bool inSettling;  // else inside the second point's measurement
        int measurements;
        int written;
    } cases[] = {{"in the first settling", true, 0, 0}, {"in the second reading", false, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calibrate({{150000, "-10", ""}, {200000, "-11", ""}, {250000, "-12", ""}});
        measure.calls.clear();
        commands.log.clear();
        host.memo.clear();
        // The marker in the command log lets the test check that only the run's off follows the
        // abort.
        const auto abort = [&] {
            abortRequested.Stop();
            commands.log << "(abort)";
        };
        measure.onCall = [&](int n) {
            if (!c.inSettling && n == 2) abort();
        };
        if (c.inSettling) waits.pump.After(100, abort);
        run.MeasureForwardPower();
        EXPECT_EQ(static_cast<int>(measure.calls.size()), c.measurements);
        // The abort comes after the call is recorded, so no recorded call may see the token
        // stopped.
        for (const Call& call : measure.calls) EXPECT_FALSE(call.stopped);
        EXPECT_EQ(tables.ForwardPowerTable.Count(), c.written);
        EXPECT_EQ(commands.log.mid(commands.log.indexOf("(abort)")), (QStringList{"(abort)", "TG off"}));
        EXPECT_EQ(host.memo.back(), "Info: generator stopped");
        EXPECT_FALSE(busy.Busy());
    }
}

TEST_F(ImmunityRunTest, ShownLevelsFollowTheProgramSeparator) {
    // With a comma separator the generator's -10.50 is shown as -10,50; the separator is set back
    // to "." so later tests in the same process see the default.
    SetDecimalSeparator(QLatin1Char(','));
    source.generator = true;
    Calibrate({{100000, "-10", ""}, {200000, "-11", ""}});
    run.StartCalibratedLevelPoint(false);
    EXPECT_EQ(host.memo.back(), "Info: starting generator 150.000Hz -10,50dBm");
    SetDecimalSeparator(QLatin1Char('.'));
}

}  // namespace
}  // namespace quorvel
