// The immunity test runs on the simulated bench: a CDN calibration measured by the calibration run,
// saved, reloaded at Run and replayed by the real test run over the command layer, with the
// analyzer's tracking generator or the simulated signal generator as the source, and the clicks
// scripted on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "applications/immunity_files.h"
#include "applications/immunity_rules.h"
#include "applications/immunity_run.h"
#include "applications/iso_chart.h"
#include "core/number_format.h"
#include "immunity_bench_fixture.h"
#include "immunity_run_host.h"
#include "platform/chart/chart_model.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

namespace r = immunity_row;

const QString kTime = QStringLiteral("14:02:11");

class ImmunityBenchRun : public ImmunityPoint, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ImmunityPoint::SetUp();
        host.folder = root.path() + QStringLiteral("/");
        host.rows[r::kCalibration] = QStringLiteral("none");
        host.rows[r::kStartSweep] = QStringLiteral("150000");
        host.rows[r::kStopSweep] = QStringLiteral("1000000");
        host.rows[r::kStepSweep] = QStringLiteral("10");
        host.rows[r::kDwell] = QStringLiteral("1");
        host.rows[r::kConstant] = QStringLiteral("181500");
        host.rows[r::kMode] = QStringLiteral("constant");
        host.rows[r::kLevelMa] = QStringLiteral("60");
        run.SetTimeOfDaySource([] { return kTime; });
        busy.SetSourceWork(&sourceWork);
        sourceWork.SetMenu(&host);
    }

    bool Generator() const { return GetParam(); }

    // The analyzer, and with the parameter the signal generator as the source.
    void ConnectBench() {
        Connect("rigol-dsa815");
        if (Generator()) ConnectGenerator();
    }

    // Calibrates the CDN page 150 kHz to 1 MHz at 10 % to -30 dBm, saves it as the "Calibration"
    // row's file and leaves the run's own table empty, so only Run's reload can fill it.
    void CalibrateAndSave() {
        MemoHost calibrationHost;
        ImmunityCalibration calibration(calibrated, immunitySource, measure, calibrationHost, dialogs, busy);
        calibration.RunCalibration(QStringLiteral("ramp=off"),
                                   {QStringLiteral("10"), QStringLiteral("-30"), QStringLiteral("150000"),
                                    QStringLiteral("1000000")});
        ASSERT_EQ(calibrated.Count(), 21) << calibrationHost.memo.join('\n').toStdString();
        ASSERT_TRUE(WriteCalibrationFile(calibrated, root.path() + QStringLiteral("/cdn.icl"),
                                         QStringLiteral("date")));
        host.rows[r::kCalibration] = QStringLiteral("cdn.icl");
        tables.CalibrationTable.SetCount(0);
        ClearLogs();
    }

    // The calibrated level of point i as the run shows and sends it: whole dBm for the tracking
    // generator, two decimals for the signal generator.
    QString LevelText(int i) const {
        const double p = calibrated[i].p.toDouble();
        return Generator() ? FormatFixed(p, 2, 10, QLatin1Char('.')) : QString::number(std::nearbyint(p));
    }
    int PointAt(qint64 f) const {
        for (int i = 1; i <= calibrated.Count(); ++i)
            if (calibrated[i].f.toLongLong() == f) return i;
        return 0;
    }

    // The zero-span marker at f as the re-measurement reads it.
    double Reading(qint64 f) {
        frepow reading;
        m.peakLists.Remeasure().RemeasurePeak(1, 50, reading, f);
        return reading.p.toDouble();
    }
    QString OutputState() {
        return QString::fromStdString(Generator() ? Sim(kSsg).Setting(":OUTP").value_or("")
                                                  : Peer().Setting(":OUTP").value_or(""));
    }

    // The frequencies of the sweep's "Set generator" lines, checking each line's level against the
    // calibration point at that frequency.
    std::vector<qint64> SweepFrequencies() {
        std::vector<qint64> fs;
        const QString head = kTime + QStringLiteral(" Set generator ");
        for (const QString& line : host.memo) {
            if (!line.startsWith(head)) continue;
            const QString rest = line.mid(head.size());
            const qint64 f =
                rest.left(rest.indexOf(QStringLiteral("Hz"))).remove(QLatin1Char('.')).toLongLong();
            const int i = PointAt(f);
            EXPECT_GT(i, 0) << line.toStdString();
            if (i > 0) {
                EXPECT_TRUE(line.endsWith(QStringLiteral("Hz ") + LevelText(i) + QStringLiteral("dBm")))
                    << line.toStdString();
            }
            fs.push_back(f);
        }
        return fs;
    }

    // The values the source's instrument received with a command, in order.
    std::vector<std::string> Sent(const std::string& command) {
        std::vector<std::string> values;
        const std::string head = command + " ";
        for (const std::string& line : Generator() ? Sim(kSsg).CommandLog() : Peer().CommandLog())
            if (line.rfind(head, 0) == 0) values.push_back(line.substr(head.size()));
        return values;
    }

    FrepowTable calibrated;
    ImmunityTables tables;
    SignalSourceImmunity immunitySource{source};
    SignalSourceRunCommands commands{source};
    RecordingHost host;
    ChartModel mainChart;
    ChartModel isoChart;
    StopToken abortRequested;
    SourceWork sourceWork;
    ImmunityBusy busy;
    ImmunityRun run{{tables, immunitySource, commands, measure, host, dialogs, mainChart, isoChart,
                     abortRequested, busy}};
};

// Run on the CDN page reloads the saved file and sets the calibrated level at the constant
// frequency, which the bench reads as the calibration level; Stop switches the source off.
TEST_P(ImmunityBenchRun, ConstantTestReplaysTheSavedCalibration) {
    ConnectBench();
    CalibrateAndSave();
    const int i = PointAt(181500);
    ASSERT_EQ(i, 3);

    run.BitBtn1Click();
    EXPECT_EQ(tables.CalibrationTable.Count(), 21);
    EXPECT_EQ(host.memo, (QStringList{"Info: starting generator",
                                      "Info: starting generator 181.500Hz " + LevelText(i) + "dBm"}));
    EXPECT_EQ(host.buttons, kHolding);
    EXPECT_EQ(OutputState(), "1");
    if (Generator()) {
        EXPECT_EQ(Sim(kSsg).Setting(":SOUR:FREQ"), "181500");
        EXPECT_EQ(Sim(kSsg).Setting(":SOUR:POW"), LevelText(i).toStdString());
    }
    EXPECT_NEAR(Reading(181500), -30, Generator() ? 0.5 : 2.2);

    run.BitBtn3Click();
    EXPECT_EQ(host.memo.back(), "Info: stopping generator");
    EXPECT_EQ(OutputState(), "0");
    EXPECT_EQ(host.buttons, kIdle);
    EXPECT_LT(Reading(181500), -80);
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();
}

// The sweep replays the calibration's points; paused at the fifth step, turned round and resumed,
// it repeats that step and runs down until Stop in a dwell takes the end steps.
TEST_P(ImmunityBenchRun, SweepReplaysTheCalibrationThroughPauseChangeDirectionAndStop) {
    ConnectBench();
    CalibrateAndSave();
    host.rows[r::kMode] = QStringLiteral("sweep");
    // A step takes its second of dwell and the source's settling: the pause falls into the fifth.
    pump_.After(4500, [&] { run.BitBtn2Click(); });
    pump_.After(6000, [&] {
        EXPECT_EQ(host.buttons, kPaused);
        EXPECT_EQ(OutputState(), "0");  // "TG ON during pause" is off
        run.BitBtn4Click();
    });
    pump_.After(6500, [&] { run.BitBtn1Click(); });
    pump_.After(9000, [&] { run.BitBtn3Click(); });
    run.BitBtn1Click();

    EXPECT_EQ(SweepFrequencies(),
              (std::vector<qint64>{150000, 165000, 181500, 199650, 219615, 219615, 199650, 181500}))
        << host.memo.join('\n').toStdString();
    EXPECT_TRUE(host.memo.contains("Info: generator paused, TG off"));
    EXPECT_TRUE(host.memo.contains("Info: generator run down"));
    EXPECT_EQ(host.memo.mid(host.memo.size() - 2),
              (QStringList{"Info: stopping generator", "Info: generator stopped"}));
    EXPECT_EQ(OutputState(), "0");
    EXPECT_EQ(host.buttons, kIdle);
    EXPECT_EQ(host.modeEntries.back(), true);
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();
}

// Left alone, the sweep sets every calibration point once and ends at the stop with the source off.
TEST_P(ImmunityBenchRun, SweepRunsThroughEveryCalibrationPoint) {
    ConnectBench();
    CalibrateAndSave();
    host.rows[r::kMode] = QStringLiteral("sweep");
    host.rows[r::kDwell] = QStringLiteral("0");
    run.BitBtn1Click();
    std::vector<qint64> expected;
    for (int i = 1; i <= 21; ++i) expected.push_back(calibrated[i].f.toLongLong());
    EXPECT_EQ(SweepFrequencies(), expected) << host.memo.join('\n').toStdString();
    EXPECT_EQ(expected.back(), 1000000);
    // The instrument got each point's frequency and calibrated level.
    std::vector<std::string> frequencies, levels;
    for (int i = 1; i <= 21; ++i) {
        frequencies.push_back(calibrated[i].f.toStdString() + (Generator() ? " Hz" : ""));
        levels.push_back(LevelText(i).toStdString());
    }
    EXPECT_EQ(Sent(Generator() ? ":SOUR:FREQ" : ":SENS:FREQ:CENT"), frequencies);
    EXPECT_EQ(Sent(Generator() ? ":SOUR:POW" : ":SOUR:POW:LEV:IMM:AMPL"), levels);
    EXPECT_EQ(host.memo.back(), "Info: generator stopped");
    EXPECT_EQ(OutputState(), "0");
    EXPECT_EQ(host.buttons, kIdle);
}

// A CL sweep regulates the current at every step to the ISO profile and puts the currents it
// reached on the ISO chart.
TEST_P(ImmunityBenchRun, ClSweepPutsItsCurrentsOnTheIsoChart) {
    ConnectBench();
    host.page = kPageIsoCl;
    host.rows[r::kMode] = QStringLiteral("sweep");
    host.rows[r::kDwell] = QStringLiteral("0");
    host.rows[r::kStopSweep] = QStringLiteral("300000");
    run.BitBtn1Click();

    const std::vector<qint64> steps{150000, 165000, 181500, 199650, 219615, 241577, 265735, 292309, 300000};
    const ChartSeries& currents = isoChart.Series(kIsoMeasuredSeries);
    ASSERT_EQ(currents.Count(), static_cast<int>(steps.size())) << host.memo.join('\n').toStdString();
    for (int k = 0; k < currents.Count(); ++k) {
        EXPECT_EQ(currents.XValue(k), steps[k]) << k;
        // Within the regulation's tolerance of the target: 1 dB (tracking generator) or 0.5 dB.
        const double target = IsoCurrentProfile(60, steps[k]);
        const double db = 20 * std::log10(currents.YValue(k) / target);
        EXPECT_LE(std::fabs(db), Generator() ? 0.5 + 0.2 : 1 + 0.2) << k << " " << currents.YValue(k);
    }
    EXPECT_EQ(host.isoCurves, 1);
    int ok = 0;
    for (const QString& line : host.memo) ok += line.endsWith(QStringLiteral(" ok"));
    EXPECT_EQ(ok, static_cast<int>(steps.size())) << host.memo.join('\n').toStdString();
    EXPECT_EQ(host.memo.back(), "Info: generator stopped");
    EXPECT_EQ(OutputState(), "0");
    EXPECT_EQ(host.buttons, kIdle);
}

INSTANTIATE_TEST_SUITE_P(Sources, ImmunityBenchRun, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Generator" : "TrackingGenerator");
                         });

}  // namespace
}  // namespace quorvel
