// The marker, sweep-time and meter readers, LastAnalyzerSettings after each operation, and the
// side effects of the set-up beyond the command texts.
#include "commands_fixture.h"
#include "core/message_catalogue.h"

namespace quorvel {
namespace {

using namespace dev;

// A level read: the golden log, the level text and whether the reply converted.
struct ReadCase {
    // Every case names its device, so the golden log can be checked against the family's column;
    // the title alone repeats across families, as "Peak" and "Here" do.
    const char* title;
    Device device;
    qint64 f;  // ReadAnalyzerMarkerLevelAt; kMarkerHere reads ReadAnalyzerMarkerLevel
    SimSettings sim;
    std::vector<std::string> log;
    const char* level;
    // A false ok goes with an empty level in every row that has one: a failed read clears the text
    // the reader was given rather than leaving a number behind.
    bool ok = true;
    // The firmware puts the family-2 cases on either side of the conversion: at 1030905 the reply
    // -50.5 comes back as read, while at 1030904 the reply -50 becomes 56.9897, which is -50 +
    // 106.9897.
    qint64 firmware = 0;
};
// Only the test compares against this value; -1 asks for the peak, and -2 (BelowPeakCode) shows
// that a code below it sends nothing and leaves an empty level.
constexpr qint64 kMarkerHere = -100;

// Paced adds "wait 500" after each entry that is not itself a wait, so Paced({":CALC:MARK1:Y?",
// "wait 500"}) gives the query, "wait 500" and "wait 500". The converted levels are the reply plus
// 106.9897: -50 gives 56.9897.
const ReadCase kReads[] = {
    {"PeakOwon", Xsa, -1, {{"CALC:MARK1:Y", "-50"}}, Paced({":CALC:MARK1:Y?", "wait 500"}), "56.9897"},
    {"PeakNewFirmware",
     Ssa,
     -1,
     {{"CALC:MARK1:Y", "-50.5"}},
     {":CALC:MARK:PEAK:SEAR:MODE MAX", ":CALC:MARK1:CPE ON", ":CALC:MARK1:Y?"},
     "-50.5",
     true,
     1030905},
    {"PeakOldFirmwareDbm",
     Ssa,
     -1,
     {{"CALC:MARK1:Y", "-50"}},
     {":CALC:MARK:PEAK:SEAR:MODE MAX", ":CALC:MARK1:CPE ON", ":CALC:MARK1:Y?"},
     "56.9897",
     true,
     1030904},
    {"AtFrequency",
     Sva,
     1000000,
     {{"CALC:MARK1:Y", "40.25"}},
     {":CALC:MARK1:CPE OFF", ":CALC:MARK1:X 1000000", ":CALC:MARK1:Y?"},
     "40.25"},
    {"NoSubModel",
     Siglent0,
     -1,
     {},
     {":CALC:MARK:PEAK:SEAR:MODE MAX", ":CALC:MARK1:CPE ON", ":CALC:MARK1:Y?"},
     ""},
    {"PeakPlainReply",
     Dsa815,
     -1,
     {{"CALC:MARK1:Y", "-50.00"}},
     {":CALCulate:MARK1:STAT ON", ":CALC:MARK1:MAX:MAX", ":CALC:MARK1:Y?"},
     "-50.00"},
    {"AtFrequencyReformatted",
     Dsa1030,
     2000000,
     {{"CALC:MARK1:Y", "-50.00"}},
     {":CALCulate:MARK1:STAT ON", ":CALCulate:MARK1:X 2000000", ":CALC:MARK1:Y?"},
     "-50"},
    {"PeakWithLineFeed",
     Rsa,
     -1,
     {{"CALC:MARK1:Y", "-50"}},
     {":CALCulate:MARK1:STAT ON", ":CALC:MARK1:MAX", ":CALC:MARK1:Y?", "wait 100"},
     "56.9897"},
    {"EmptyReplyIsAnError",
     Dsa1030,
     -1,
     {{"CALC:MARK1:Y", ""}},
     {":CALCulate:MARK1:STAT ON", ":CALC:MARK1:MAX:MAX", ":CALC:MARK1:Y?"},
     "",
     false},
    {"NotANumberIsAnError", Hameg, -1, {{"MARK1:LEV", "abc"}}, {":MARK1:LEV?"}, "", false},
    {"Level", Hameg, -1, {{"MARK1:LEV", "-50.00"}}, {":MARK1:LEV?"}, "-50"},
    {"AtFrequency",
     Fpc,
     1000,
     {{"CALC:MARK1:Y", "-40.5"}},
     {":INIT;*WAI", "wait 200", ":CALC:MARK1:Y?", "wait 800"},
     "-40.5"},
    {"Peak", Fpc, -1, {{"CALC:MARK1:Y", "-40.5"}}, {"wait 200", ":CALC:MARK1:Y?", "wait 800"}, "-40.5"},
    // Outside zero span the FPH answers with its whole trace, which fills the read buffer: a
    // failed read, so no level (never the reader's "0").
    {"Peak", Fph, -1, {}, {":INIT;*WAI", ":TRACE:DATA?"}, "", false},
    {"Peak", Hsa, -1, {}, {}, ""},
    {"Peak",
     Uts1032,
     -1,
     {{"CALC:MARK1:Y", "-60"}},
     {":CALC:MARK1:TRAC 1", ":CALC:MARK1:MAX", ":CALC:MARK1:Y?", "wait 500"},
     "-60"},
    {"AtFrequency",
     Uts1032,
     5000,
     {{"CALC:MARK1:Y", "-60"}},
     {":CALC:MARK1:TRAC 1", ":CALC:MARK1:2", ":CALC:MARK1:Y?", "wait 500"},
     "-60"},
    {"BelowPeakCode", Uts1032, -2, {}, {}, ""},
    {"Peak", Vosk, -1, {}, {}, ""},
    // The marker where it stands, in the analyzer's own unit.
    {"Here", Rsa, kMarkerHere, {{"CALC:MARK1:Y", "-50"}}, {":CALC:MARK1:Y?", "wait 100"}, "-50"},
    {"Here", Ssa, kMarkerHere, {{"CALC:MARK1:Y", "-50"}}, {":CALC:MARK1:Y?"}, "-50", true, 1030904},
    {"Here", Fpc, kMarkerHere, {{"CALC:MARK1:Y", "-40.5"}}, {":INIT;*WAI", ":CALC:MARK1:Y?"}, "-40.5"},
    {"Here", Hsa, kMarkerHere, {{"CALC:MARK1:Y", "-50"}}, Paced({":CALC:MARK1:Y?", "wait 500"}), "-50"},
    {"Here", Uts1032, kMarkerHere, {}, {}, ""},
};

// Each case runs on a fresh fixture, so Prepare below opens its own session and starts an empty
// log.
class ReaderTest : public CommandsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReaderTest, MarkerLevel) {
    const ReadCase& c = GetParam();
    // Only the firmware changes between cases; the other switches keep CaseFlags' defaults.
    Prepare(c.device, {.firmware = c.firmware}, c.sim);
    // The separator is set to ',' before the read, so the last check proves the reader leaves '.'
    // behind, whatever it found on entry.
    SetDecimalSeparator(QLatin1Char(','));  // the readers set "." themselves
    // Starting from "old" shows that each reader writes the level on every path, even where it
    // sends nothing.
    QString level = QStringLiteral("old");
    // kMarkerHere chooses the reader that leaves the marker where it stands; every other f goes to
    // the reader that first moves or peaks the marker.
    const bool ok = c.f == kMarkerHere ? commands.ReadAnalyzerMarkerLevel(level)
                                       : commands.ReadAnalyzerMarkerLevelAt(c.f, level);
    EXPECT_EQ(GoldenLog(), c.log);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(level.toStdString(), c.level);
    EXPECT_EQ(DecimalSeparator(), QLatin1Char('.'));
}

// The titles repeat ("Peak", "Here", "AtFrequency"), so the device name in front keeps each
// instantiated name unique.
INSTANTIATE_TEST_SUITE_P(Commands, ReaderTest, ::testing::ValuesIn(kReads), [](const auto& info) {
    return std::string(info.param.device.name) + "_" + info.param.title;
});

// The reply comes back untouched: the family-1, model-5000 peer's trailing "\n" stays in it, and
// the family-9 device sends nothing and leaves an empty reply in place of "old".
TEST_F(CommandsTest, SweepTimeQueryReturnsTheReplyAsRead) {
    const struct {
        Device device;
        std::vector<std::string> log;
        const char* reply;
    } cases[] = {
        {dev::Rsa, {":SENS:SWE:TIME?"}, "0.25\n"},
        {dev::Ssa, {":SENS:SWE:TIME?"}, "0.25"},
        {dev::Hameg, {":SWE:TIME?"}, "0.25"},
        {dev::Xsa, Paced({":SWE:TIME?", "wait 500"}), "0.25"},
        {dev::Uts1032, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.name);
        // The same SWE:TIME setting serves every device; only the command text and the pacing
        // differ.
        Prepare(c.device, {}, {{"SWE:TIME", "0.25"}});
        QString reply = QStringLiteral("old");
        commands.QueryAnalyzerSweepTime(reply);
        EXPECT_EQ(GoldenLog(), c.log);
        EXPECT_EQ(reply.toStdString(), c.reply);
    }
}

// A reply that never came (the analyzer is silent) is no level: never the reader's "0", which
// would pass for a measured 0 dBm (106.99 dBuV where the reading is converted), and the reader
// says so for every family, those that take the reply as it came included. The readers with the
// check still show message 7.
TEST_F(CommandsTest, AReadingThatNeverCameIsNoLevel) {
    // message7 is true only for the family-6 and family-9 readers; the others fail without a
    // dialog.
    const struct {
        Device device;
        bool message7;
    } cases[] = {
        {dev::Dsa815, false}, {dev::Dsa1030, false}, {dev::Rsa, false}, {dev::Ssa, false},
        {dev::Hameg, false},  {dev::Fpc, false},     {dev::Xsa, true},  {dev::Uts1032, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.name);
        // Both the marker and the level settings are given, so only the fault keeps any family
        // from answering; the firmware puts the family-2 device on the side that takes the reply
        // as read.
        Prepare(c.device, {.firmware = 1030905}, {{"CALC:MARK1:Y", "-50"}, {"MARK1:LEV", "-50"}});
        // The peer stops answering, and the immediate timeout makes the read fail at once rather
        // than waiting out the session's usual timeout.
        Fault(c.device.resource, "no_reply", 1);
        sessions.SetSessionTimeout(sessions.AnalyzerSession, VI_TMO_IMMEDIATE);
        // Earlier dialogs are cleared so that each case compares only the messages its own read
        // showed.
        dialogs.ClearRecords();
        QString level = QStringLiteral("old");
        EXPECT_FALSE(commands.ReadAnalyzerMarkerLevelAt(-1, level));
        EXPECT_EQ(level, QString());
        EXPECT_EQ(dialogs.Texts(), c.message7 ? QStringList{MessageText(7)} : QStringList{});
        // The fault is turned off again, so a later case that shares this resource finds a peer
        // that answers.
        Fault(c.device.resource, "no_reply", 0);
    }
    // The UNI-T's meter: its "0" stands for a reply without a number, not for no reply.
    Prepare(dev::Uts1032, {}, {{"MEAS:MET", "-40.5,1"}});
    Fault(dev::Uts1032.resource, "no_reply", 1);
    sessions.SetSessionTimeout(sessions.AnalyzerSession, VI_TMO_IMMEDIATE);
    io.WriteAnalyzer(":MEAS:MET?");
    QString level = QStringLiteral("kept");
    commands.ReadAnalyzerMeterLevel(1, level);
    EXPECT_EQ(level, QString());
}

// A state never read is no state: the DSA's EMI filter is set to what the bandwidth wants (the
// reader's "0" read as "off" left a plain bandwidth with the filter on), and the Siglent's preset
// type is not put back as "0".
TEST_F(CommandsTest, AStateThatNeverCameIsNotTakenForOne) {
    // In both cases the filter-state query goes unanswered, and the bandwidth alone picks the
    // state: 9000 Hz turns the filter on and 10000 Hz turns it off, each before the bandwidth is
    // sent.
    const struct {
        const char* rbw;
        std::vector<std::string> log;
    } filters[] = {
        {"9000", {":SENS:BAND:EMIF:STAT?", ":SENS:BAND:EMIF:STAT ON", ":SENS:BAND:RES 9000"}},
        {"10000", {":SENS:BAND:EMIF:STAT?", ":SENS:BAND:EMIF:STAT OFF", ":SENS:BAND:RES 10000"}},
    };
    for (const auto& c : filters) {
        SCOPED_TRACE(c.rbw);
        Prepare(dev::Dsa815, {}, {});
        Fault(dev::Dsa815.resource, "no_reply", 1);
        sessions.SetSessionTimeout(sessions.AnalyzerSession, VI_TMO_IMMEDIATE);
        commands.SetAnalyzerRbw(QString::fromLatin1(c.rbw));
        EXPECT_EQ(GoldenLog(), c.log);
        Fault(dev::Dsa815.resource, "no_reply", 0);
    }

    // The peer holds USER, but the silence means the query is never answered: the saved type
    // becomes empty rather than "old" or "0", and the preset still sends DFT and then the preset
    // itself.
    Prepare(dev::Ssa, {}, {{"SYST:PRES:TYPE", "USER"}});
    Fault(dev::Ssa.resource, "no_reply", 1);
    sessions.SetSessionTimeout(sessions.AnalyzerSession, VI_TMO_IMMEDIATE);
    memory.SavedPresetType = QStringLiteral("old");
    commands.PresetAnalyzer("");
    EXPECT_EQ(memory.SavedPresetType, QString());
    EXPECT_EQ(GoldenLog(),
              (std::vector<std::string>{":SYST:PRES:TYPE?", ":SYST:PRES:TYPE DFT", ":SYST:PRESet"}));
}

// The meter gives its reply in dBuV: -40.5 + 106.9897 = 66.4897. Fields 1 and 3 both take the
// first field of the reply. Field 4 converts "0" into 106.9897. A reply that is not a number, or
// an empty one, gives "0" unconverted. A family-2 device leaves the level as it was.
TEST_F(CommandsTest, MeterLevelTakesTheFirstFieldInDbuv) {
    const struct {
        Device device;
        const char* reply;  // the meter's reply, sent before the read
        int field;
        const char* level;
    } cases[] = {
        {dev::Uts1032, "-40.5,1", 1, "66.4897"},
        {dev::Uts1032, "-40.5", 3, "66.4897"},
        {dev::Uts1032, "x,1", 1, "0"},
        {dev::Uts1032, "-40.5,1", 4, "106.9897"},  // no field: "0" is converted like a reading
        {dev::Uts1032, "", 1, "0"},
        {dev::Ssa, "-40.5,1", 1, "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device.name) + " " + c.reply);
        Prepare(c.device, {}, {{"MEAS:MET", c.reply}});
        // The reader only reads, so the test writes the query itself first.
        io.WriteAnalyzer(":MEAS:MET?");
        QString level = QStringLiteral("kept");
        commands.ReadAnalyzerMeterLevel(c.field, level);
        EXPECT_EQ(level.toStdString(), c.level);
    }
}

// Each operation remembers its value before it sends anything, also for a family without a row.
TEST_F(CommandsTest, LastAnalyzerSettingsAfterEachOperation) {
    struct Step {
        Op op;
        dsa_setting expected;
    };
    dsa_setting s;
    std::vector<Step> steps;
    // Each change applies to the shared record s, so every expected value is the whole record
    // after all steps so far; SetAnalyzerScanStart, for example, replaces start "150.000" with
    // "9000".
    const auto add = [&](Op op, auto change) {
        change(s);
        steps.push_back({std::move(op), s});
    };
    // Start and stop are stored with '.' grouping ("150000" becomes "150.000", "30000000" becomes
    // "30.000.000"), while center and span are kept as given.
    add(OP(c.SetAnalyzerStartFrequency("150000")), [](dsa_setting& d) { d.start = "150.000"; });
    add(OP(c.SetAnalyzerStopFrequency("30000000")), [](dsa_setting& d) { d.stop = "30.000.000"; });
    add(OP(c.SetAnalyzerCenterFrequency("1000000")), [](dsa_setting& d) { d.center = "1000000"; });
    add(OP(c.SetAnalyzerSpan("5000")), [](dsa_setting& d) { d.span = "5000"; });
    add(OP(c.SetAnalyzerScanStart("9000")), [](dsa_setting& d) { d.start = "9000"; });
    add(OP(c.SetAnalyzerScanStop("1500000")), [](dsa_setting& d) { d.stop = "1500000"; });
    add(OP(c.SetAnalyzerScanStep("100")), [](dsa_setting&) {});
    add(OP(c.SetAnalyzerRbw("9000")), [](dsa_setting& d) { d.bw = "9000"; });
    add(OP(c.SetAnalyzerRbwEmi("120000", "emi")), [](dsa_setting& d) { d.bw = "120000"; });
    add(OP(c.SetAnalyzerDetector("qpeak", 0, "notemi")), [](dsa_setting& d) { d.Det = "qpeak"; });
    add(OP(c.SetAnalyzerDetectorRealtime("0", "RMS")), [](dsa_setting& d) { d.Det = "RMS"; });
    // Sweep times are kept with two decimals ("1.125" becomes "1.13", "2" becomes "2.00"); a text
    // that is not a number ("x") leaves the last one in place.
    add(OP((void)c.SetAnalyzerSweepTime("1.125")), [](dsa_setting& d) { d.sweep = "1.13"; });
    add(OP((void)c.SetAnalyzerSweepTimeEmi("2", "emi")), [](dsa_setting& d) { d.sweep = "2.00"; });
    add(OP((void)c.SetAnalyzerSweepTime("x")), [](dsa_setting&) {});
    // SetAnalyzerPreamp stores the normalised word ("on2" becomes "ON"), while the EMI and switch
    // variants store the word as given.
    add(OP(c.SetAnalyzerPreamp("on2")), [](dsa_setting& d) { d.preamp = "ON"; });
    add(OP(c.SetAnalyzerPreampEmi("YES", "emi")), [](dsa_setting& d) { d.preamp = "YES"; });
    add(OP(c.SwitchAnalyzerPreamp("on1")), [](dsa_setting& d) { d.preamp = "on1"; });
    add(OP(c.SetAnalyzerAttenuation("AUTO")), [](dsa_setting& d) { d.att = "AUTO"; });
    add(OP(c.SetAnalyzerAttenuationEmi("10", "emi")), [](dsa_setting& d) { d.att = "10"; });
    add(OP(c.SetAnalyzerImpedance("75")), [](dsa_setting& d) { d.imp = "75"; });
    // The generator frequency is stored as the center.
    add(OP(c.SetGeneratorFrequency("2000000")), [](dsa_setting& d) { d.center = "2000000"; });

    // The family with no row comes first, showing that remembering does not depend on sending; the
    // record is reset for each device so both passes meet the same expected values.
    for (const Device& device : {dev::NoRow, dev::Dsa815}) {
        SCOPED_TRACE(device.name);
        Prepare(device, {}, {});
        memory.LastAnalyzerSettings = {};
        for (size_t i = 0; i < steps.size(); ++i) {
            steps[i].op(commands);
            EXPECT_EQ(memory.LastAnalyzerSettings, steps[i].expected) << "step " << i;
        }
    }
    // Both devices use the same resource string, so this log holds what the second pass sent; the
    // first pass sent nothing.
    EXPECT_TRUE(Sim(dev::NoRow.resource).CommandLog().size() > 0);  // the Rigol pass did send
}

// Family 8 has no row: every call sends nothing, yet the sweep time and the marker read still
// report success.
TEST_F(CommandsTest, NoRowFamilySendsNothing) {
    Prepare(dev::NoRow, {}, {});
    commands.PresetAnalyzer("SA");
    commands.InitAnalyzerMeasurement(0);
    commands.InitAnalyzerSpectrum();
    commands.SetAnalyzerRbwVbw("9000");
    commands.SetAnalyzerAttenuation("10");
    commands.SetAnalyzerPreamp("ON");
    commands.SetAnalyzerDetector("POS", 0, "notemi");
    EXPECT_TRUE(commands.SetAnalyzerSweepTime("1"));
    commands.RequestAnalyzerTrace();
    commands.SetTrackingGeneratorLevel("-10");
    QString level;
    EXPECT_TRUE(commands.ReadAnalyzerMarkerLevelAt(-1, level));
    EXPECT_EQ(GoldenLog(), std::vector<std::string>{});
}

// Realtime with a second trace: the set-up turns the second trace off, tells the host once, and
// leaves one blue line on the panel.
TEST_F(CommandsTest, RealtimeWithSecondTraceClearsTheOption) {
    Prepare(dev::Rsa, {.rtsa = true, .trace2 = true}, {});
    commands.InitAnalyzerMeasurement(0);
    EXPECT_FALSE(settings.Ena_Trace2);
    EXPECT_EQ(host_.trace2Cleared, 1);
    ASSERT_EQ(MainMessagePanel().MessageCount(), 1);
    EXPECT_EQ(MainMessagePanel().Line(0).colour, kMessageBlue);
}

// A family-2 preset with realtime on remembers the peer's preset type and sets 801 points; the
// family-1, model-5000 preset takes its points from RSA5000_Samples.
TEST_F(CommandsTest, PresetRemembersTypeAndSweepPoints) {
    Prepare(dev::Ssa, {.rtsa = true}, {{"SYST:PRES:TYPE", "USER"}});
    commands.PresetAnalyzer("");
    EXPECT_EQ(memory.SavedPresetType, QStringLiteral("USER"));
    EXPECT_EQ(state.SweepPoints, 801);
    Prepare(dev::Rsa, {}, {});
    settings.RSA5000_Samples = 1001;
    commands.PresetAnalyzer("SA");
    EXPECT_EQ(state.SweepPoints, 1001);
}

TEST_F(CommandsTest, RohdeWithoutReceiverModeShowsTheOptionMessage) {
    // With no session open, the set-up shows the error dialog and goes on.
    Prepare(dev::Fph, {.connected = false}, {});
    commands.InitAnalyzerMeasurement(0);
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text, QStringLiteral("Error: Option K43 missing"));
    EXPECT_EQ(dialogs.Records()[0].kind, DialogKind::Error);
    // The set-up carries on: its waits still run.
    EXPECT_EQ(GoldenLog(), (std::vector<std::string>{"wait 1000", "wait 3000", "wait 1000"}));
}

TEST_F(CommandsTest, UnitPresetWaitsEndEarlyOnStop) {
    Prepare(dev::Uts1032, {}, {});
    // At 500 ms of virtual time the pump raises StopRequested, partway through the first wait of
    // the preset.
    pump_.At(500, [this] { flags.StopRequested = true; });
    commands.PresetAnalyzer("");
    // Both waits end at once after the stop, and every command is still sent.
    EXPECT_EQ(Sim(dev::Uts1032.resource).CommandLog().size(), 4u);
    // Staying under 4000 ms of virtual time shows that the stop cut the waits short.
    EXPECT_LT(clock_.TickMs(), 4000u);
}

}  // namespace
}  // namespace quorvel
