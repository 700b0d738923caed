// The immunity single-point measurement over the command layer, against the simulated analyzers
// and the simulated signal generator on virtual time: its results for scripted readings, the
// golden command logs of the first call and of the source-off call per family, and the CDN
// calibration run on the simulated bench.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <string>
#include <vector>

#include "applications/immunity_files.h"
#include "core/message_catalogue.h"
#include "core/utils_numbers.h"
#include "immunity_bench_fixture.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

class CountingForwardPower : public ForwardPowerRun {
  public:
    void MeasureForwardPower() override { ++runs; }
    int runs = 0;
};

// ---- Results for scripted readings ---------------------------------------------------------------

struct PointCase {
    const char* title;
    bool generator;
    double level;
    double target;
    const char* reading;
    int e;
    const char* p;
    int dv;
    const char* di;
    const char* s;
};

class ImmunityPointCases : public ImmunityPoint, public ::testing::WithParamInterface<PointCase> {};

TEST_P(ImmunityPointCases, ProposesTheLevelThatMeetsTheTarget) {
    const PointCase& c = GetParam();
    Connect("rigol-dsa815");
    if (c.generator) ConnectGenerator();
    Reading(c.reading);
    const frepow r = measure.MeasureImmunityPoint(0, 1000000, 1, c.target, c.level, running);
    EXPECT_EQ(r.f, "1000000");
    EXPECT_EQ(r.e, c.e);
    EXPECT_EQ(r.p, QString::fromLatin1(c.p));
    EXPECT_EQ(r.dv, c.dv);
    EXPECT_EQ(r.di, QString::fromLatin1(c.di));
    EXPECT_EQ(r.s, QString::fromLatin1(c.s));
    EXPECT_EQ(r.mark, QString::fromLatin1(c.reading));
    EXPECT_TRUE(view.memo.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ImmunityPointCases,
    ::testing::Values(
        PointCase{"TgSlightlyLowKeepsTheLevel", false, -12, -30, "-30.4", 0, "-12.00", 0, "++ -0.400",
                  "-12.00"},
        PointCase{"TgHalfRoundsToEven", false, -12, -30, "-27.5", 0, "-14.00", 2, "-- 2.500", "-12.00"},
        PointCase{"TgOnTarget", false, -12, -30, "-30", 0, "-12.00", 0, "-- 0.000", "-12.00"},
        PointCase{"SgCorrectsByTheExactDeviation", true, -20, -30, "-30.25", 0, "-19.75", 0, "++ -0.250",
                  "-20.00"},
        PointCase{"AboveTheMaximum", false, -1, -30, "-33", 1, "0", -3, "++ -3.000", "-1.00"},
        PointCase{"BelowTheMinimum", false, -38, -30, "-25", -1, "-40", 5, "-- 5.000", "-38.00"},
        PointCase{"AtTheMinimumIsWithin", false, -35, -30, "-25", 0, "-40.00", 5, "-- 5.000", "-35.00"},
        PointCase{"SgAboveTheMaximum", true, -0.5, -30, "-30.75", 1, "0", -1, "++ -0.750", "-0.50"}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.title); });

TEST_F(ImmunityPoint, AReadingThatIsNoNumberFailsThePoint) {
    Connect("rigol-dsa815");
    Reading("ERR");
    const frepow r = measure.MeasureImmunityPoint(0, 2500000, 1, -30, -12, running);
    EXPECT_EQ(r.e, 1);
    EXPECT_EQ(r.p, "-40");
    EXPECT_EQ(r.f, "2500000");
    ASSERT_EQ(view.memo.size(), 1);
    EXPECT_TRUE(view.memo[0].startsWith(MessageText(immunity_text::kReadingNotNumber)))
        << view.memo[0].toStdString();
    EXPECT_TRUE(view.memo[0].endsWith("2500000Hz")) << view.memo[0].toStdString();
}

// A reading that never came fails the point as one that is no number. The OWON's checked reader
// shows box 7; its "0" converted to dBuV and back was taken for a measured 0 dBm, 30 dB above the
// target, and the level was lowered by that much.
TEST_F(ImmunityPoint, AReadingThatNeverCameFailsThePoint) {
    Connect("owon-xsa1036");
    SimFaults silent;
    silent.noReply = true;
    Peer().ScheduleFaults(":CALC:MARK1:Y?", 1, silent);
    const frepow r = measure.MeasureImmunityPoint(0, 2500000, 1, -30, -12, running);
    EXPECT_EQ(r.e, 1);
    EXPECT_EQ(r.p, "-40");
    EXPECT_EQ(r.mark, "");
    ASSERT_EQ(view.memo.size(), 1);
    EXPECT_TRUE(view.memo[0].startsWith(MessageText(immunity_text::kReadingNotNumber)))
        << view.memo[0].toStdString();
    EXPECT_EQ(dialogs.Texts(), QStringList{MessageText(7)});
}

TEST_F(ImmunityPoint, TheRsaMarkerReadsDbuvAndIsTakenBackToDbm) {
    Connect("rigol-rsa3030e");
    Reading("-30.4");
    const frepow r = measure.MeasureImmunityPoint(0, 1000000, 1, -30, -12, running);
    EXPECT_EQ(r.mark, "-30.4");
    EXPECT_EQ(r.di, "++ -0.400");
    EXPECT_EQ(r.p, "-12.00");
}

TEST_F(ImmunityPoint, TrackingLevelsRoundHalvesToEven) {
    Connect("rigol-dsa815");
    Reading("-30");
    struct Case {
        double level;
        const char* sent;
    } cases[] = {{-10.5, ":SOUR:POW:LEV:IMM:AMPL -10"},
                 {-11.5, ":SOUR:POW:LEV:IMM:AMPL -12"},
                 {-12.4, ":SOUR:POW:LEV:IMM:AMPL -12"},
                 {-12.6, ":SOUR:POW:LEV:IMM:AMPL -13"}};
    for (const Case& c : cases) {
        ClearLogs();
        measure.MeasureImmunityPoint(0, 1000000, 1, -30, c.level, running);
        const auto log = Peer().CommandLog();
        EXPECT_NE(std::find(log.begin(), log.end(), c.sent), log.end()) << c.level;
    }
}

TEST_F(ImmunityPoint, NumbersOnTheWireKeepThePointWhateverTheSeparator) {
    Connect("rigol-dsa815");
    ConnectGenerator();
    Reading("-30");
    SetDecimalSeparator(QLatin1Char(','));
    measure.MeasureImmunityPoint(0, 1000000, 0, -30.5, -19.75, running);
    const auto generator = Sim(kSsg).CommandLog();
    EXPECT_NE(std::find(generator.begin(), generator.end(), ":SOUR:POW -19.75"), generator.end());
    const auto analyzer = Peer().CommandLog();
    EXPECT_NE(std::find(analyzer.begin(), analyzer.end(), ":DISPlay:WINDow:TRACe:Y:RLEVel 9.5"),
              analyzer.end());
}

TEST_F(ImmunityPoint, TheSourceIsDecidedAtEveryCall) {
    Connect("rigol-dsa815");
    ConnectGenerator();
    Reading("-30");
    measure.MeasureImmunityPoint(0, 1000000, 1, -30, -15, running);
    EXPECT_FALSE(Sim(kSsg).CommandLog().empty());
    DisconnectGenerator();
    ClearLogs();
    measure.MeasureImmunityPoint(0, 1000000, 1, -30, -15, running);
    EXPECT_TRUE(Sim(kSsg).CommandLog().empty());
    const auto log = Peer().CommandLog();
    EXPECT_NE(std::find(log.begin(), log.end(), ":SOUR:POW:LEV:IMM:AMPL -15"), log.end());
}

TEST_F(ImmunityPoint, WithoutAnAnalyzerOnlyTheBoxIsShown) {
    const frepow r = measure.MeasureImmunityPoint(0, 1000000, 0, -30, -12, running);
    EXPECT_EQ(dialogs.Texts(), QStringList{"No device selected"});
    EXPECT_EQ(r.e, 1);
    EXPECT_TRUE(view.labels.isEmpty());
}

TEST_F(ImmunityPoint, TheLabelShowsTheLevelOrOff) {
    Connect("rigol-dsa815");
    Reading("-30");
    measure.MeasureImmunityPoint(0, 1000000, 1, -30, -12.345, running);
    measure.MeasureImmunityPoint(0, 1000000, -1, -30, -40, running);
    EXPECT_EQ(view.labels, (QStringList{"TG: -12.35dBm", "TG: off"}));
}

TEST_F(ImmunityPoint, TheForwardPowerRunIsTheRunClasss) {
    CountingForwardPower run;
    measure.MeasureForwardPower();
    measure.SetForwardPowerRun(&run);
    measure.MeasureForwardPower();
    EXPECT_EQ(run.runs, 1);
}

// ---- Golden command logs --------------------------------------------------------------------------

struct LogCase {
    const char* name;
    const char* profile;
    int kind;
    bool generator;
    bool am;
    // With a reading: the marker's reply and, after the log, the point's result.
    const char* reading = nullptr;
    const char* firmware = nullptr;  // instead of the profile's
};

class ImmunityPointLogs : public ImmunityPoint, public ::testing::WithParamInterface<LogCase> {};

QString GoldenPath(const char* name) {
    return QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/immunity/point_logs/") + QString::fromLatin1(name) +
           QStringLiteral(".txt");
}

TEST_P(ImmunityPointLogs, SendsTheFamilysCommands) {
    const LogCase& c = GetParam();
    Connect(c.profile);
    if (c.firmware) in.state.FirmwareVersion = VersionToInt(QString::fromLatin1(c.firmware)).value_or(0);
    if (c.generator) ConnectGenerator();
    if (c.reading) Reading(c.reading);
    source.GeneratorAmEnabled = c.am;
    ClearLogs();
    const frepow r =
        measure.MeasureImmunityPoint(0, 1000000, c.kind, -30, c.kind == -1 ? -40 : -15.5, running);
    const std::vector<std::string> actual = BenchLog();
    QString text;
    for (const auto& line : actual) text += QString::fromStdString(line) + QLatin1Char('\n');
    if (c.reading)
        text +=
            QStringLiteral("= mark %1 di %2 dv %3 p %4 e %5\n").arg(r.mark, r.di).arg(r.dv).arg(r.p).arg(r.e);
    const QString path = GoldenPath(c.name);
    if (qEnvironmentVariableIsSet("QV_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(text, QString::fromUtf8(in.readAll())) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Families, ImmunityPointLogs,
    ::testing::Values(LogCase{"dsa_tg_first", "rigol-dsa815", 0, false, false},
                      LogCase{"dsa_tg_off", "rigol-dsa815", -1, false, false},
                      LogCase{"dsa_sg_first_am", "rigol-dsa815", 0, true, true},
                      LogCase{"dsa_sg_first", "rigol-dsa815", 0, true, false},
                      LogCase{"dsa_sg_off", "rigol-dsa815", -1, true, false},
                      LogCase{"rsa_tg_first", "rigol-rsa3030e", 0, false, false},
                      LogCase{"rsa_tg_off", "rigol-rsa3030e", -1, false, false},
                      LogCase{"rsa_sg_first_am", "rigol-rsa3030e", 0, true, true},
                      LogCase{"ssa_r_tg_first", "siglent-ssa3032x-r", 0, false, false},
                      LogCase{"ssa_r_tg_off", "siglent-ssa3032x-r", -1, false, false},
                      LogCase{"ssa_r_sg_first", "siglent-ssa3032x-r", 0, true, false},
                      LogCase{"fpc_tg_first", "rs-fpc1500", 0, false, false},
                      LogCase{"fpc_tg_off", "rs-fpc1500", -1, false, false},
                      LogCase{"fpc_sg_first_am", "rs-fpc1500", 0, true, true},
                      LogCase{"fpc_sg_off", "rs-fpc1500", -1, true, false},
                      LogCase{"fph_tg_first", "rs-fph", 0, false, false},
                      LogCase{"owon_tg_first", "owon-xsa1036", 0, false, false},
                      LogCase{"owon_tg_off", "owon-xsa1036", -1, false, false},
                      LogCase{"owon_sg_first", "owon-xsa1036", 0, true, false},
                      LogCase{"unit_tg_first", "unit-uts3036b", 0, false, false},
                      LogCase{"unit_tg_off", "unit-uts3036b", -1, false, false},
                      LogCase{"unit_sg_first_am", "unit-uts3036b", 0, true, true},
                      // Marker reads that come in dBuV are taken back to dBm.
                      LogCase{"owon_tg_reading", "owon-xsa1036", 0, false, false, "-30.4"},
                      LogCase{"ssa_1394_tg_reading", "siglent-ssa3032x", 0, false, false, "-30.4", "1.3.9.4"},
                      LogCase{"ssa_1395_tg_reading", "siglent-ssa3032x", 0, false, false, "-30.4", "1.3.9.5"},
                      LogCase{"rsa_tg_reading", "rigol-rsa3030e", 0, false, false, "-30.4"},
                      LogCase{"dsa_tg_reading", "rigol-dsa815", 0, false, false, "-30.4"}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// ---- The simulated bench ----------------------------------------------------------------------------

// The zero-span marker on the bench, in the analyzer's unit as the command layer reads it.
TEST_F(ImmunityPoint, TheBenchReadsTheSourceThroughThePath) {
    // Away from the simulated scene's lines (n x 200 kHz), so only the source stands out.
    constexpr qint64 kHz = 1100000;
    Connect("rigol-dsa815");
    Peer().SetPath({{1e5, -10}, {1e7, -20}});
    const double path = SimPathGainDb({{1e5, -10}, {1e7, -20}}, kHz);
    const auto floorReading = [&] {
        frepow r;
        m.peakLists.Remeasure().RemeasurePeak(1, 50, r, kHz);
        return r.p.toDouble();
    };
    const frepow tg = measure.MeasureImmunityPoint(0, kHz, 0, -30, -15, running);
    EXPECT_NEAR(tg.mark.toDouble(), -15 + path, 0.2) << tg.mark.toStdString();
    // Tracking generator off: the floor.
    measure.MeasureImmunityPoint(0, kHz, -1, -30, -40, running);
    EXPECT_LT(floorReading(), -80);

    ConnectGenerator();
    const frepow sg = measure.MeasureImmunityPoint(0, kHz, 0, -30, -15.25, running);
    EXPECT_NEAR(sg.mark.toDouble(), -15.25 + path, 0.2) << sg.mark.toStdString();
    EXPECT_EQ(Sim(kSsg).Setting(":SOUR:FREQ"), "1100000");
    EXPECT_EQ(Sim(kSsg).Setting(":SOUR:POW"), "-15.25");
    EXPECT_EQ(Sim(kSsg).Setting(":OUTP"), "1");
    // The generator tuned elsewhere, then switched off: the analyzer sees only its floor.
    in.commands.SetGeneratorFrequency(QStringLiteral("5000000"));
    EXPECT_LT(floorReading(), -80);
    in.commands.SetGeneratorFrequency(QString::number(kHz));
    EXPECT_NEAR(floorReading(), -15.25 + path, 0.2);
    in.commands.SetGeneratorOutputOff();
    EXPECT_LT(floorReading(), -80);
}

class ImmunityRsBench : public ImmunityPoint, public ::testing::WithParamInterface<const char*> {};

// The R&S readings poll the event status until the sweep is complete, then read the level: the
// FPC with its marker, the FPH with the trace query. The FPH has no tracking generator: it reads
// the signal generator.
TEST_P(ImmunityRsBench, ReadsTheSourceOnceTheSweepIsComplete) {
    Connect(GetParam());
    if (std::string(GetParam()) == "rs-fph") ConnectGenerator();
    const frepow r = measure.MeasureImmunityPoint(0, 1100000, 0, -30, -15, running);
    EXPECT_NEAR(r.mark.toDouble(), -15 + SimPathGainDb(DefaultSimPath(), 1.1e6), 0.2) << r.mark.toStdString();
    const auto log = Peer().CommandLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "*OPC;*ESR?"), log.end());
}

INSTANTIATE_TEST_SUITE_P(Models, ImmunityRsBench, ::testing::Values("rs-fpc1500", "rs-fph"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "rs-fph" ? std::string("Fph")
                                                                        : std::string("Fpc");
                         });

struct BenchCase {
    const char* name;
    const char* profile;
    bool generator;
    // The analyzer's tracking-generator output switch and its value when off.
    const char* outputSetting;
    const char* off;
};

class ImmunityBench : public ImmunityPoint, public ::testing::WithParamInterface<BenchCase> {};

// A CDN calibration 150 kHz to 1 MHz at 10 % through the calibration run: every point meets the
// level, the table is saved and read back as it was.
TEST_P(ImmunityBench, CdnCalibrationConvergesAndIsSavedAndReloaded) {
    const bool generator = GetParam().generator;
    Connect(GetParam().profile);
    if (generator) ConnectGenerator();
    FrepowTable table;
    SignalSourceImmunity immunitySource(source);
    MemoHost host;
    ImmunityBusy busy;
    ImmunityCalibration run(table, immunitySource, measure, host, dialogs, busy);
    run.RunCalibration(QStringLiteral("ramp=off"), {QStringLiteral("10"), QStringLiteral("-30"),
                                                    QStringLiteral("150000"), QStringLiteral("1000000")});
    ASSERT_EQ(table.Count(), 21) << host.memo.join('\n').toStdString();
    EXPECT_EQ(host.memo.last(), MessageText(252)) << host.memo.join('\n').toStdString();
    EXPECT_TRUE(host.save);
    // The run accepts whole-dB deviations of up to 2 dB from the tracking generator, 0.5 dB from
    // the signal generator; the proposed level is the one that meets the level, within the
    // tracking generator's whole dB and the bench's 0.2 dB of noise.
    for (int i = 1; i <= 21; ++i) {
        EXPECT_EQ(table[i].e, 0) << i;
        EXPECT_LE(std::fabs(table[i].mark.toDouble() + 30), generator ? 0.5 : 2.2)
            << i << " " << table[i].mark.toStdString();
        const double expected = -30 - SimPathGainDb(DefaultSimPath(), table[i].f.toDouble());
        EXPECT_NEAR(table[i].p.toDouble(), expected, generator ? 0.25 : 0.75) << i;
    }
    // The source is off at the end.
    if (generator)
        EXPECT_EQ(Sim(kSsg).Setting(":OUTP"), "0");
    else
        EXPECT_EQ(Peer().Setting(GetParam().outputSetting), GetParam().off);

    const QString path = root.path() + "/cdn.icl";
    ASSERT_TRUE(WriteCalibrationFile(table, path, QStringLiteral("date")));
    FrepowTable again;
    EXPECT_EQ(LoadCalibrationFile(again, path).points, 21);
    for (int i = 0; i <= 21; ++i) {
        EXPECT_EQ(again[i].f, table[i].f) << i;
        EXPECT_EQ(again[i].p, table[i].p) << i;
    }
}

// The OWON's marker reads dBuV: the calibration meets the level only once that is taken back.
INSTANTIATE_TEST_SUITE_P(
    Sources, ImmunityBench,
    ::testing::Values(BenchCase{"TrackingGenerator", "rigol-dsa815", false, ":OUTP", "0"},
                      BenchCase{"Generator", "rigol-dsa815", true, ":OUTP", "0"},
                      BenchCase{"OwonTrackingGenerator", "owon-xsa1036", false, ":OUTP:TRAC", "OFF"}),
    [](const ::testing::TestParamInfo<BenchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
