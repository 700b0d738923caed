// The user's Stop, Pause and Abort during an immunity calibration and test run on the simulated
// bench (the analyzer's tracking generator as the source), on virtual time: the run ends or
// resumes as asked, the source ends switched off, the buttons are idle, the points done are kept,
// and a following run works.

#include <gtest/gtest.h>

#include "applications/immunity_files.h"
#include "applications/immunity_rules.h"
#include "applications/immunity_run.h"
#include "platform/chart/chart_model.h"
#include "qstring_printer.h"
#include "tests/applications/immunity_bench_fixture.h"
#include "tests/applications/immunity_run_host.h"

namespace quorvel {
namespace {

namespace r = immunity_row;

enum class Click { Stop, PauseThenRun, PauseThenStop };

struct ImmunityCase {
    const char* name;
    const char* mode;  // "constant" or "sweep"
    quint32 clickAtMs;
    Click click;
    const char* lastLine;  // the memo's last line
    bool allPoints;        // the sweep set every calibration point
};

void PrintTo(const ImmunityCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const ImmunityCase kCases[] = {
    // name                    mode        at     click                 last memo line               all
    {"ConstantStop",           "constant", 2500,  Click::Stop,          "Info: stopping generator",  false},
    {"SweepStopInDwell",       "sweep",    2500,  Click::Stop,          "Info: generator stopped",   false},
    {"SweepPauseThenRun",      "sweep",    2500,  Click::PauseThenRun,  "Info: generator stopped",   true},
    {"SweepPauseThenStop",     "sweep",    2500,  Click::PauseThenStop, "Info: stopping generator",  false},
};
// clang-format on

class ImmunityBench : public ImmunityPoint {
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
        host.rows[r::kLevelMa] = QStringLiteral("60");
        run.SetTimeOfDaySource([] { return QStringLiteral("14:02:11"); });
        busy.SetSourceWork(&sourceWork);
        sourceWork.SetMenu(&host);
        Connect("rigol-dsa815");
    }

    // Calibrates 150 kHz to 1 MHz at 10 % to -30 dBm, saved as the "Calibration" row's file.
    void CalibrateAndSave() {
        MemoHost calibrationHost;
        ImmunityCalibration calibration(calibrated, immunitySource, measure, calibrationHost, dialogs, busy);
        calibration.RunCalibration(QStringLiteral("ramp=off"),
                                   {QStringLiteral("10"), QStringLiteral("-30"), QStringLiteral("150000"),
                                    QStringLiteral("1000000")});
        ASSERT_EQ(calibrated.Count(), 21);
        ASSERT_TRUE(WriteCalibrationFile(calibrated, root.path() + QStringLiteral("/cdn.icl"),
                                         QStringLiteral("date")));
        host.rows[r::kCalibration] = QStringLiteral("cdn.icl");
    }
    QString OutputState() { return QString::fromStdString(Peer().Setting(":OUTP").value_or("")); }
    int SetGeneratorLines() const {
        int n = 0;
        for (const QString& line : host.memo)
            if (line.contains(QStringLiteral(" Set generator "))) ++n;
        return n;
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

class UserStopImmunity : public ImmunityBench, public ::testing::WithParamInterface<ImmunityCase> {};

TEST_P(UserStopImmunity, TestRunEndsWithTheSourceOffAndTheButtonsIdle) {
    const ImmunityCase& c = GetParam();
    CalibrateAndSave();
    host.rows[r::kMode] = QString::fromLatin1(c.mode);
    const quint32 start = clock_.TickMs();
    bool pausedButtons = false;
    pump_.At(start + c.clickAtMs, [&] {
        if (c.click == Click::Stop) {
            run.BitBtn3Click();
            return;
        }
        run.BitBtn2Click();
        pausedButtons = host.buttons == kPaused;
        pump_.After(5000, [&] { c.click == Click::PauseThenRun ? run.BitBtn1Click() : run.BitBtn3Click(); });
    });
    run.BitBtn1Click();
    // The constant test holds the source after Run returns; the user stops it later.
    if (QString::fromLatin1(c.mode) == QLatin1String("constant")) {
        EXPECT_EQ(host.buttons, kHolding);
        EXPECT_EQ(OutputState(), "1");
        pump_.ProcessMessages();
        clock_.Advance(c.clickAtMs);
        pump_.ProcessMessages();
    }

    // Ended, not hanging: the sweep's 21 points at one second each and the pause fit in a minute.
    EXPECT_LT(clock_.TickMs() - start, 60000u);
    ASSERT_FALSE(host.memo.isEmpty());
    EXPECT_EQ(host.memo.back(), c.lastLine) << host.memo.join('\n').toStdString();
    EXPECT_EQ(OutputState(), "0");
    EXPECT_EQ(host.buttons, kIdle);
    EXPECT_TRUE(host.modeEntries.back());
    if (c.click != Click::Stop) {
        EXPECT_TRUE(pausedButtons);
    }
    if (QString::fromLatin1(c.mode) == QLatin1String("sweep")) {
        if (c.allPoints) {
            EXPECT_GE(SetGeneratorLines(), 21);  // a paused step is set once more
        } else {
            EXPECT_GE(SetGeneratorLines(), 1);
            EXPECT_LT(SetGeneratorLines(), 21);
        }
    }
    // The calibration the run used is kept on disk.
    EXPECT_TRUE(QFile::exists(root.path() + QStringLiteral("/cdn.icl")));
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();

    // Usable afterwards: a sweep left alone runs to its end.
    host.memo.clear();
    host.rows[r::kMode] = QStringLiteral("sweep");
    host.rows[r::kDwell] = QStringLiteral("0");
    run.BitBtn1Click();
    EXPECT_EQ(SetGeneratorLines(), 21);
    EXPECT_EQ(OutputState(), "0");
    EXPECT_EQ(host.buttons, kIdle);
}

INSTANTIATE_TEST_SUITE_P(Phases, UserStopImmunity, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ImmunityCase>& info) { return info.param.name; });

// "Abort Calibration" during a calibration run: the points done are kept, the source goes off,
// and a new calibration runs through.
using UserAbortCalibration = ImmunityBench;

TEST_F(UserAbortCalibration, AbortKeepsThePointsDoneAndTheNextCalibrationRuns) {
    MemoHost calibrationHost;
    ImmunityCalibration calibration(calibrated, immunitySource, measure, calibrationHost, dialogs, busy);
    pump_.At(clock_.TickMs() + 12000, [&] { calibration.Abort(); });
    calibration.RunCalibration(
        QStringLiteral("ramp=off"),
        {QStringLiteral("10"), QStringLiteral("-30"), QStringLiteral("150000"), QStringLiteral("1000000")});
    EXPECT_TRUE(calibrationHost.memo.contains(MessageText(225)));
    EXPECT_GE(calibrated.Count(), 1);
    EXPECT_LT(calibrated.Count(), 21);
    EXPECT_EQ(OutputState(), "0");
    const int done = calibrated.Count();
    for (int i = 1; i <= done; ++i) EXPECT_FALSE(calibrated[i].p.isEmpty()) << i;

    calibrationHost.memo.clear();
    calibration.RunCalibration(
        QStringLiteral("ramp=off"),
        {QStringLiteral("10"), QStringLiteral("-30"), QStringLiteral("150000"), QStringLiteral("1000000")});
    EXPECT_EQ(calibrated.Count(), 21);
    EXPECT_FALSE(calibrationHost.memo.contains(MessageText(225)));
}

}  // namespace
}  // namespace quorvel
