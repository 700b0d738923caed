// The generator panel's actions against the simulated peers on virtual time: fixed frequencies,
// sweeps with their clamps, checks and wind-downs, the toggle buttons, and the power pulse.
#include <gtest/gtest.h>

#include "generator_fixture.h"

namespace quorvel {
namespace {

using Log = std::vector<std::string>;

constexpr const char* kRigolLevel = ":SOUR:POW:LEV:IMM:AMPL ";
constexpr const char* kSgFreq = ":SOUR:FREQ ";
constexpr const char* kSgLevel = ":SOUR:POW ";

// ---- sweeps -----------------------------------------------------------------------------------

TEST_F(GeneratorSim, SweepInHzStepsSendsEveryFrequencyUpToTheStopThenEnds) {
    UseGenerator();
    Set("Edit43", "10");  // dwell 10 ms
    panel.GeneratorButtonClick(13);
    const auto freqs = Sent(kSgFreq);
    ASSERT_EQ(freqs.size(), 9991u);
    EXPECT_EQ(freqs.front(), "100000 Hz");
    EXPECT_EQ(freqs[1], "110000 Hz");
    EXPECT_EQ(freqs.back(), "100000000 Hz");
    // The level once, at the first step, with the output on; the end switches the source off.
    EXPECT_EQ(Sent(kSgLevel), (Log{"-20", "-110"}));
    EXPECT_EQ(panel.GeneratorButtonState[13], 0);
    EXPECT_FALSE(panel.GeneratorRunning);
    EXPECT_EQ(menu.calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(Box("Edit55"), "100.000.000");
    EXPECT_EQ(Box("Edit56"), "-20");
}

TEST_F(GeneratorSim, SweepInPercentGrowsByTheRoundedShareUpToTheLastFrequencyNotAboveStop) {
    UseGenerator();
    panel.CheckBox1Click(true);
    EXPECT_EQ(Box("Edit26"), "10");
    Set("Edit5", "1.000.000");
    Set("Edit9", "2.000.000");
    panel.GeneratorButtonClick(13);
    EXPECT_EQ(Sent(kSgFreq), (Log{"1000000 Hz", "1100000 Hz", "1210000 Hz", "1331000 Hz", "1464100 Hz",
                                  "1610510 Hz", "1771561 Hz", "1948717 Hz"}));
    EXPECT_EQ(panel.GeneratorButtonState[13], 0);
}

TEST_F(GeneratorSim, PercentStepRoundingToZeroStaysOnOneFrequencyUntilTheStopClick) {
    UseGenerator({-110, 20, 1, 1500000000LL});
    panel.CheckBox1Click(true);
    Set("Edit5", "10");
    Set("Edit9", "100");
    Set("Edit26", "1");
    ClickAt(4500, 13);  // the generator's reset takes the first second
    panel.GeneratorButtonClick(13);
    const auto freqs = Sent(kSgFreq);
    EXPECT_EQ(freqs, Log(4, "10 Hz"));
    EXPECT_EQ(panel.GeneratorButtonState[13], 0);
    EXPECT_EQ(menu.calls, (std::vector<bool>{false, true}));
}

TEST_F(GeneratorSim, PercentSwitchedDuringASweepAppliesFromTheNextStep) {
    UseGenerator();
    Set("Edit5", "1.000.000");
    Set("Edit9", "1.500.000");
    Set("Edit26", "10");  // 10 Hz, then 10 %
    // During the second dwell: the third step was computed in Hz before it, the fourth is in %.
    pump_.At(2500, [this] { panel.CheckBox1Click(true); });
    panel.GeneratorButtonClick(13);
    EXPECT_EQ(Sent(kSgFreq), (Log{"1000000 Hz", "1000010 Hz", "1000020 Hz", "1100022 Hz", "1210024 Hz",
                                  "1331026 Hz", "1464129 Hz"}));
}

TEST_F(GeneratorSim, PercentIncrementsBeyond32BitsStillAdvance) {
    UseGenerator({-110, 20, 9000, 13000000000LL});
    panel.CheckBox1Click(true);
    Set("Edit5", "1G");
    Set("Edit9", "12G");
    Set("Edit26", "300");  // 3 GHz and more per step
    panel.GeneratorButtonClick(13);
    EXPECT_EQ(Sent(kSgFreq), (Log{"1000000000 Hz", "4000000000 Hz"}));
}

// Stop below start runs to the maximum; the clamped boxes turn red and show the limits.
TEST_F(GeneratorSim, SweepClampsStartStopAndLevelIntoTheLimitsAndMarksThemRed) {
    UseAnalyzer(dev::Ssa, {-20, 0, 9000, 200000});
    Set("Edit5", "100.000");
    Set("Edit9", "50.000");
    Set("Edit26", "50.000");
    Set("Edit49", "-30");
    panel.GeneratorButtonClick(13);
    EXPECT_EQ(Box("Edit9"), "200000");
    EXPECT_TRUE(Red("Edit9"));
    EXPECT_FALSE(Red("Edit5"));
    EXPECT_EQ(Box("Edit49"), "-20");
    EXPECT_TRUE(Red("Edit49"));
    EXPECT_EQ(Sent(":SENS:FREQ:CENT "), (Log{"100000 Hz", "150000 Hz", "200000 Hz"}));

    // The next start gives every row's boxes the window colour again.
    Set("Edit10", "5K");
    Set("Edit11", "10K");
    Set("Edit27", "1.000");
    panel.GeneratorButtonClick(14);
    EXPECT_FALSE(Red("Edit9"));
    EXPECT_FALSE(Red("Edit49"));
    EXPECT_EQ(Box("Edit10"), "9000");
    EXPECT_TRUE(Red("Edit10"));
    EXPECT_EQ(Box("Edit11"), "10.000");
}

struct SweepCheckCase {
    const char* start;
    const char* stop;
    const char* step;
    const char* dwell;
    QStringList boxes;
    QStringList messages;
};

TEST_F(GeneratorSim, SweepChecksRefuseInOrderAndWarnAboutShortDwells) {
    const SweepCheckCase cases[] = {
        {"200.000", "200.000", "1", "1000", {"Sweep Setup Error: stop<=start"}, {}},
        {"100.000", "200.000", "0", "1000", {"Sweep Setup Error step <1Hz "}, {}},
        {"100.000",
         "200.000",
         "-5",
         "0",
         {"Sweep Setup Error step <1Hz "},
         {"Warning: dwelltime 0 maybe to slow for DSA"}},
        {"100.000",
         "200.000",
         "10.000",
         "0",
         {"Sweep Setup Error dwell<1msec"},
         {"Warning: dwelltime 0 maybe to slow for DSA"}},
        {"abc", "200.000", "10.000", "1000", {"Sweep freq input error"}, {}},
        {"100.000", "200.000", "1,5", "1000", {"Sweep freq input error"}, {}},
    };
    for (const SweepCheckCase& c : cases) {
        UseAnalyzer(dev::Ssa);
        panel.clear2Click();
        dialogs.ClearRecords();
        menu.calls.clear();
        Set("Edit5", c.start);
        Set("Edit9", c.stop);
        Set("Edit26", c.step);
        Set("Edit43", c.dwell);
        panel.GeneratorButtonClick(13);
        EXPECT_EQ(BoxTexts(), c.boxes) << c.start << " " << c.step;
        EXPECT_EQ(panel.Messages(), c.messages) << c.start << " " << c.step;
        EXPECT_TRUE(Sent(":SENS:FREQ:CENT ").empty());
        EXPECT_EQ(panel.GeneratorButtonState[13], 0);
        EXPECT_EQ(menu.calls, (std::vector<bool>{false, true}));
    }
    // 500 ms only warns.
    UseAnalyzer(dev::Ssa);
    panel.clear2Click();
    dialogs.ClearRecords();
    Set("Edit5", "100.000");
    Set("Edit9", "110.000");
    Set("Edit26", "10.000");
    Set("Edit43", "500");
    panel.GeneratorButtonClick(13);
    EXPECT_EQ(panel.Messages(), QStringList{"Warning: dwelltime 500 maybe to slow for DSA"});
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_EQ(Sent(":SENS:FREQ:CENT ").size(), 2u);
}

// ---- golden logs ------------------------------------------------------------------------------

struct SweepLogCase {
    Device device;
    Log expected;  // from the first level command on
};

TEST_F(GeneratorSim, SweepGoldenLogsPerFamilyWithTheStopClickWindDown) {
    const SweepLogCase cases[] = {
        // The click lands in the second dwell: the nested stop switches off inside it, the sweep
        // winds down after it, and the action switches off once more.
        {dev::Dsa815,
         {":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1", ":SENS:FREQ:CENT 100000", ":SENS:SWE:TIME 100",
          "wait 1000 pump stop", ":SENS:FREQ:CENT 110000", ":SENS:SWE:TIME 100", "wait 1000 pump stop",
          ":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1", ":OUTP 0", ":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1",
          ":OUTP 0", ":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1", ":OUTP 0"}},
    };
    for (const SweepLogCase& c : cases) {
        UseAnalyzer(c.device);
        Set("Edit5", "100.000");
        Set("Edit9", "200.000");
        Set("Edit26", "10.000");
        ClickAt(1500, 13);
        panel.GeneratorButtonClick(13);
        EXPECT_EQ(LogFrom(kRigolLevel), c.expected) << c.device.name;
    }
}

// The tracking generators' own steps in a sweep: the FPC settles 400 ms before and after each
// frequency and after the wind-down's level, the RSA's generator goes to -40 before it is
// switched off, the OWON is set to zero span before each frequency (its writes paced).
struct FamilySweepCase {
    Device device;
    quint32 clickMs;   // the stop click, in the second dwell
    const char* from;  // the log from the first command that starts so
    Log expected;
};

TEST_F(GeneratorSim, SweepStepsOfEachTrackingGeneratorFamily) {
    const FamilySweepCase cases[] = {
        {dev::Fpc,
         3000,
         ":SOUR:TG:POW",
         {":SOUR:TG:POW -20DBM",
          ":SOUR:TG:FREQ:AUTO ON",
          ":SOUR:TG ON",
          "wait 400",
          ":SENS:FREQ:CENT 100000 Hz",
          "wait 400",
          "wait 1000 pump stop",
          "wait 400",
          ":SENS:FREQ:CENT 110000 Hz",
          "wait 400",
          "wait 1000 pump stop",
          ":SOUR:TG:POW -20DBM",
          ":SOUR:TG:FREQ:AUTO ON",
          ":SOUR:TG ON",
          ":SOUR:TG OFF",
          ":SOUR:TG:POW -20DBM",
          ":SOUR:TG:FREQ:AUTO ON",
          ":SOUR:TG ON",
          "wait 400",
          ":SOUR:TG OFF",
          ":SOUR:TG:POW -20DBM",
          ":SOUR:TG:FREQ:AUTO ON",
          ":SOUR:TG ON",
          ":SOUR:TG OFF"}},
        {dev::Rsa,
         2500,
         kRigolLevel,
         {":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1", ":SENS:FREQ:CENT 100000", ":SENS:SWE:TIME 100",
          "wait 1000 pump stop", ":SENS:FREQ:CENT 110000", ":SENS:SWE:TIME 100", "wait 1000 pump stop",
          ":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1", ":OUTP 0", ":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1",
          ":SOUR:POW:LEV:IMM:AMPL -40", ":OUTP 1", ":OUTP 0", ":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1",
          ":OUTP 0"}},
        {dev::Xsa,
         5500,
         ":SOUR:POW:TRAC",
         {":SOUR:POW:TRAC -20",
          "wait 500",
          ":OUTP:TRAC ON",
          "wait 500",
          ":FREQ:SPAN 0",
          "wait 500",
          ":FREQ:CENT 100000",
          "wait 500",
          "wait 1000 pump stop",
          ":FREQ:SPAN 0",
          "wait 500",
          ":FREQ:CENT 110000",
          "wait 500",
          "wait 1000 pump stop",
          ":SOUR:POW:TRAC -20",
          "wait 500",
          ":OUTP:TRAC ON",
          "wait 500",
          ":OUTP:TRAC OFF",
          "wait 500",
          ":SOUR:POW:TRAC -20",
          "wait 500",
          ":OUTP:TRAC ON",
          "wait 500",
          ":OUTP:TRAC OFF",
          "wait 500",
          ":SOUR:POW:TRAC -20",
          "wait 500",
          ":OUTP:TRAC ON",
          "wait 500",
          ":OUTP:TRAC OFF",
          "wait 500"}},
    };
    for (const FamilySweepCase& c : cases) {
        UseAnalyzer(c.device);
        Set("Edit5", "100.000");
        Set("Edit9", "200.000");
        Set("Edit26", "10.000");
        ClickAt(clock_.TickMs() + c.clickMs, 13);
        panel.GeneratorButtonClick(13);
        EXPECT_EQ(LogFrom(c.from), c.expected) << c.device.name;
    }
}

// The stop click ends the sweep's dwell where it lands (the dwell sees the button's stop token): the
// wind-down follows at the click, not at the end of a dwell that may last a minute, and nothing but
// the off reaches the source after the click.
TEST_F(GeneratorSim, AStopClickEndsTheSweepsDwellWhereItLands) {
    for (const bool generator : {false, true}) {
        SCOPED_TRACE(generator ? "signal generator" : "tracking generator");
        if (generator)
            UseGenerator();
        else
            UseAnalyzer(dev::Dsa815);
        Set("Edit5", "100.000");
        Set("Edit9", "200.000");
        Set("Edit26", "10.000");
        Set("Edit43", "60.000");  // a dwell of a minute
        const quint32 start = clock_.TickMs();
        quint32 clickedAt = 0;
        pump_.At(start + 90000, [&] {  // half-way into the second dwell
            clickedAt = clock_.TickMs();
            panel.GeneratorButtonClick(13);
        });
        panel.GeneratorButtonClick(13);
        ASSERT_NE(clickedAt, 0u);
        EXPECT_EQ(clock_.TickMs(), clickedAt);
        EXPECT_EQ(panel.GeneratorButtonState[13], 0);
        EXPECT_EQ(GoldenLog().back(), ":OUTP 0");
    }
}

// A stop click and a start click on a fixed frequency, both inside one dwell (queued together: the
// stop ends the dwell at its event pass, the start comes in the same pass): the start click sets
// GeneratorRunning again, yet only the fixed frequency goes on and keeps the source.
TEST_F(GeneratorSim, StartingAFixedFrequencyInsideAStoppedSweepsDwellLeavesTheSweepEnded) {
    UseAnalyzer(dev::Dsa815);
    Set("Edit5", "100.000");
    Set("Edit9", "200.000");
    Set("Edit26", "10.000");
    Set("Edit6", "1.000.000");
    const quint32 start = clock_.TickMs();
    pump_.At(start + 1500, [this] { panel.GeneratorButtonClick(13); });  // half-way into the 2nd dwell
    pump_.At(start + 1500, [this] { panel.GeneratorButtonClick(1); });
    panel.GeneratorButtonClick(13);
    EXPECT_EQ(Sent(":SENS:FREQ:CENT "), (Log{"100000", "110000", "1000000"}));
    // The fixed frequency's commands are the last: nothing of the sweep switches its source off.
    EXPECT_EQ(
        LogFrom(":SENS:FREQ:CENT 1000000"),
        (Log{":SENS:FREQ:CENT 1000000", ":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1", ":SENS:SWE:TIME 100"}));
    EXPECT_EQ(panel.GeneratorButtonState[13], 0);
    EXPECT_EQ(panel.GeneratorButtonState[1], 1);
    EXPECT_TRUE(panel.GeneratorRunning);
    EXPECT_TRUE(panel.ButtonEnabled(1));
    EXPECT_FALSE(panel.ButtonEnabled(13));
    EXPECT_EQ(Box("Edit55"), "1.000.000");
    // The stopped sweep's routine holds the source until it has returned, and the fixed frequency
    // from then on: the Mode entries are never given back in between.
    EXPECT_EQ(menu.calls, (std::vector<bool>{false}));

    panel.GeneratorButtonClick(1);
    EXPECT_EQ(panel.GeneratorButtonState[1], 0);
    EXPECT_FALSE(panel.GeneratorRunning);
    EXPECT_EQ(GoldenLog().back(), ":OUTP 0");
}

// ---- fixed frequencies ------------------------------------------------------------------------

TEST_F(GeneratorSim, FixedFrequencyBelowTheMinimumIsRefusedAboveTheMaximumSent) {
    UseAnalyzer(dev::Ssa, {-20, 0, 9000, 1500000000LL});
    Set("Edit6", "1.000");
    Set("Edit20", "-30");
    panel.GeneratorButtonClick(1);
    EXPECT_EQ(BoxTexts(), QStringList{"Fixed freq input error <<"});
    EXPECT_EQ(panel.Messages(), QStringList{"Warning: minimum generator frequency reached"});
    EXPECT_TRUE(Sent(":SENS:FREQ:CENT ").empty());
    EXPECT_EQ(Box("Edit20"), "-20");
    EXPECT_TRUE(Red("Edit20"));
    EXPECT_EQ(panel.GeneratorButtonState[1], 0);
    EXPECT_EQ(menu.calls, (std::vector<bool>{false, true}));

    panel.clear2Click();
    Set("Edit7", "2G");
    Set("Edit21", "5");
    panel.GeneratorButtonClick(2);
    EXPECT_FALSE(Red("Edit20"));
    EXPECT_TRUE(Red("Edit21"));
    EXPECT_EQ(Box("Edit21"), "0");
    EXPECT_EQ(Box("Edit7"), "2.000.000.000");
    EXPECT_EQ(panel.Messages(), QStringList{"Warning: maximum generator frequency reached"});
    EXPECT_EQ(Sent(":SENS:FREQ:CENT "), Log{"2000000000 Hz"});
    EXPECT_EQ(Box("Edit55"), "2.000.000.000");
    EXPECT_EQ(Box("Edit56"), "0");
    EXPECT_EQ(panel.GeneratorButtonState[2], 1);
    EXPECT_TRUE(panel.GeneratorRunning);

    Set("Edit8", "1x");
    panel.GeneratorButtonClick(2);  // stop
    EXPECT_EQ(panel.GeneratorButtonState[2], 0);
    panel.GeneratorButtonClick(3);
    EXPECT_EQ(BoxTexts().last(), "Fixed freq input error");
    EXPECT_EQ(panel.GeneratorButtonState[3], 0);
}

struct FixedLogCase {
    Device device;
    bool generator;
    Log expected;  // from the frequency on
    const char* from;
};

TEST_F(GeneratorSim, FixedFrequencyGoldenLogsAndStop) {
    const FixedLogCase cases[] = {
        {dev::Dsa815,
         false,
         {":SENS:FREQ:CENT 1000000", ":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1", ":SENS:SWE:TIME 100",
          ":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1", ":OUTP 0"},
         ":SENS:FREQ:CENT"},
        {dev::Fpc,
         false,
         {":SENS:FREQ:CENT 1000000 Hz", ":SOUR:TG:POW -20DBM", ":SOUR:TG:FREQ:AUTO ON", ":SOUR:TG ON",
          ":SOUR:TG:POW -20DBM", ":SOUR:TG:FREQ:AUTO ON", ":SOUR:TG ON", ":SOUR:TG OFF"},
         ":SENS:FREQ:CENT"},
        // OWON: the start's zero span, the row's own, then every write paced.
        {dev::Xsa,
         false,
         {":FREQ:SPAN 0", "wait 500", ":FREQ:SPAN 0", "wait 500", ":FREQ:CENT 1000000", "wait 500",
          ":SOUR:POW:TRAC -20", "wait 500", ":OUTP:TRAC ON", "wait 500", ":SOUR:POW:TRAC -20", "wait 500",
          ":OUTP:TRAC ON", "wait 500", ":OUTP:TRAC OFF", "wait 500"},
         ":FREQ:SPAN 0"},
        {dev::Dsa815,
         true,
         {":SOUR:FREQ 1000000 Hz", ":SOUR:POW -20", ":OUTP 1", ":SOUR:POW -110", ":OUTP 0"},
         ":SOUR:FREQ"},
    };
    for (const FixedLogCase& c : cases) {
        if (c.generator)
            UseGenerator();
        else
            UseAnalyzer(c.device);
        Set("Edit3", "1M");
        panel.GeneratorButtonClick(5);
        panel.GeneratorButtonClick(5);
        EXPECT_EQ(LogFrom(c.from), c.expected) << c.device.name << (c.generator ? " SG" : "");
    }
}

TEST_F(GeneratorSim, GeneratorStartResetsTheGeneratorAndSetsModulation) {
    UseGenerator();
    panel.CheckBox3Click(true);
    panel.GeneratorButtonClick(1);
    EXPECT_EQ(GoldenLog(), (Log{"*RST", "wait 1000 stop", "*CLS", ":AM:FRE 1 kHz", ":AM:DEPT 0.8",
                                ":AM:SOUR INT", ":AM:WAVE SINE", ":AM:STAT ON", ":MOD ON",
                                ":SOUR:FREQ 100000 Hz", ":SOUR:POW -20", ":OUTP 1"}));
    EXPECT_EQ(source.SourceLimits.MinLevelDbm, -110);
    EXPECT_EQ(source.MaxRampSteps, 30);
}

// ---- toggle buttons ---------------------------------------------------------------------------

TEST_F(GeneratorSim, ButtonsToggleLockAndFollowTheLinks) {
    UseAnalyzer(dev::Ssa);
    sessions.AnalyzerConnected = false;
    panel.GeneratorButtonClick(1);
    EXPECT_EQ(BoxTexts(), QStringList{"No device selected"});
    EXPECT_EQ(panel.GeneratorButtonState[1], 0);
    EXPECT_TRUE(menu.calls.empty());

    sessions.AnalyzerConnected = true;
    panel.GeneratorButtonClick(1);
    EXPECT_EQ(panel.GeneratorButtonState[1], 1);
    EXPECT_TRUE(panel.ButtonEnabled(1));
    EXPECT_FALSE(panel.ButtonEnabled(2));
    EXPECT_FALSE(panel.ButtonEnabled(19));
    EXPECT_TRUE(panel.Box("Edit6").readOnly);
    EXPECT_TRUE(panel.Box("Edit49").readOnly);
    EXPECT_TRUE(panel.Box("LabeledEdit1").readOnly);
    EXPECT_FALSE(panel.Box("LabeledEdit17").readOnly);

    // Manual stepping starts while the fixed frequency runs and takes its button's lock.
    panel.SpeedButton20Click();
    EXPECT_EQ(panel.GeneratorButtonState[20], 1);
    EXPECT_FALSE(panel.ButtonEnabled(1));
    panel.SpeedButton20Click();
    EXPECT_TRUE(panel.ButtonEnabled(1));
    EXPECT_TRUE(panel.ButtonEnabled(2));
    EXPECT_EQ(panel.GeneratorButtonState[1], 1);

    // Every link lost: the click shows message 9 and the action stays active.
    sessions.AnalyzerConnected = false;
    panel.GeneratorButtonClick(1);
    EXPECT_EQ(BoxTexts().last(), "No device selected");
    EXPECT_EQ(panel.GeneratorButtonState[1], 1);
    EXPECT_TRUE(panel.GeneratorRunning);

    sessions.ReceiverConnected = true;  // any link will do
    panel.GeneratorButtonClick(1);
    EXPECT_EQ(panel.GeneratorButtonState[1], 0);
    EXPECT_FALSE(panel.GeneratorRunning);
    EXPECT_FALSE(panel.Box("Edit6").readOnly);
    EXPECT_EQ(menu.calls, (std::vector<bool>{false, true}));
}

// ---- power pulse ------------------------------------------------------------------------------

TEST_F(GeneratorSim, PulseRampsUpAndDownWithOnlyTheRampDownWaitsPumping) {
    UseAnalyzer(dev::Ssa);
    panel.GeneratorButtonClick(19);
    EXPECT_EQ(LogFrom(":SENS:FREQ:CENT"), (Log{":SENS:FREQ:CENT 150000 Hz",
                                               ":SOUR:POW:LEV:IMM:AMPL -15",
                                               ":OUTP 1",
                                               "wait 0 stop",
                                               "wait 333 stop",
                                               ":SOUR:POW:LEV:IMM:AMPL -11",
                                               ":OUTP 1",
                                               "wait 333 stop",
                                               ":SOUR:POW:LEV:IMM:AMPL -7",
                                               ":OUTP 1",
                                               "wait 333 stop",
                                               ":SOUR:POW:LEV:IMM:AMPL -3",
                                               ":OUTP 1",
                                               "wait 1000 stop",
                                               "wait 333 pump stop",
                                               ":SOUR:POW:LEV:IMM:AMPL -7",
                                               ":OUTP 1",
                                               "wait 333 pump stop",
                                               ":SOUR:POW:LEV:IMM:AMPL -11",
                                               ":OUTP 1",
                                               "wait 333 pump stop",
                                               ":SOUR:POW:LEV:IMM:AMPL -15",
                                               ":OUTP 1",
                                               "wait 1000 stop",
                                               ":SOUR:POW:LEV:IMM:AMPL -20",
                                               ":OUTP 1",
                                               ":OUTP 0"}));
    EXPECT_EQ(panel.GeneratorButtonState[19], 0);
    EXPECT_FALSE(panel.GeneratorRunning);
    EXPECT_EQ(menu.calls, (std::vector<bool>{false, true}));
}

TEST_F(GeneratorSim, PulseLevelsRoundForTheTrackingGeneratorAndKeepTwoDecimalsForTheGenerator) {
    const auto setUp = [this] {
        Set("LabeledEdit5", "-20");
        Set("LabeledEdit10", "-10");
        Set("LabeledEdit3", "4");
        Set("LabeledEdit7", "3");
    };
    UseAnalyzer(dev::Ssa, {-40, 0, 9000, 1500000000LL});
    setUp();
    panel.GeneratorButtonClick(19);
    EXPECT_EQ(Sent(kRigolLevel), (Log{"-20", "-18", "-15", "-13", "-10", "-13", "-17", "-20", "-20"}));

    UseGenerator();
    setUp();
    panel.GeneratorButtonClick(19);
    EXPECT_EQ(Sent(kSgLevel),
              (Log{"-20", "-17.50", "-15.00", "-12.50", "-10.00", "-13.33", "-16.67", "-20.00", "-110"}));
    Log waits;
    for (const std::string& s : GoldenLog())
        if (s.rfind("wait ", 0) == 0) waits.push_back(s);
    EXPECT_EQ(waits, (Log{"wait 1000 stop", "wait 0 stop", "wait 250 stop", "wait 250 stop", "wait 250 stop",
                          "wait 250 stop", "wait 1000 stop", "wait 333 pump stop", "wait 333 pump stop",
                          "wait 333 pump stop", "wait 1000 stop"}));
}

struct PulseRefusal {
    const char* box;
    const char* text;
    QStringList red;
};

TEST_F(GeneratorSim, PulseRefusesBadSetUpsWithRedBoxesWhileTheBoxShows) {
    const PulseRefusal cases[] = {
        {"LabeledEdit3", "2", {"LabeledEdit3"}},
        {"LabeledEdit7", "31", {"LabeledEdit7"}},
        {"LabeledEdit5", "-3", {"LabeledEdit5"}},
        {"LabeledEdit1", "-1", {"LabeledEdit1"}},
        {"LabeledEdit9", "-5", {"LabeledEdit9"}},
        {"LabeledEdit10", "5", {"LabeledEdit10"}},
        {"LabeledEdit5", "-25", {"LabeledEdit5"}},
        {"LabeledEdit4", "x", {}},
        {"LabeledEdit2", "abc", {}},
    };
    struct PeekingDialogs : ScriptedDialogs {
        DialogButton Ask(const MessageBoxRequest& request) override {
            if (onAsk) onAsk();
            return ScriptedDialogs::Ask(request);
        }
        std::function<void()> onAsk;
    } peeking;
    ScopedAppDialogs scope(peeking);
    QStringList redWhileShown;
    peeking.onAsk = [&] {
        redWhileShown.clear();
        for (const GeneratorBoxRow& row : GeneratorBoxTable())
            if (panel.Box(QString::fromLatin1(row.name)).red) redWhileShown << row.name;
    };
    for (const PulseRefusal& c : cases) {
        UseAnalyzer(dev::Ssa);
        panel.FormCreate();
        peeking.ClearRecords();
        Set(c.box, c.text);
        panel.GeneratorButtonClick(19);
        EXPECT_EQ(peeking.Texts(), QStringList{"Ramp Setup Error"}) << c.box << " " << c.text;
        EXPECT_EQ(redWhileShown, c.red) << c.box << " " << c.text;
        EXPECT_FALSE(panel.Box(QString::fromLatin1(c.box)).red) << c.box;
        EXPECT_EQ(panel.GeneratorButtonState[19], 0);
        EXPECT_TRUE(Sent(kRigolLevel).empty()) << c.box;
    }
}

TEST_F(GeneratorSim, PeriodicPulseStoppedDuringT2EndsAfterThatCycleThenSwitchesOff) {
    UseAnalyzer(dev::Ssa);
    panel.SetPulsePeriodic(true);
    ClickAt(1500, 19);  // inside T2 (999 to 1999 ms); taken in at the first ramp-down wait
    panel.GeneratorButtonClick(19);
    const Log levels = Sent(kRigolLevel);
    // One cycle; the nested stop switches off once during the ramp down, the end once more.
    EXPECT_EQ(levels, (Log{"-15", "-11", "-7", "-3", "-20", "-7", "-11", "-15", "-20"}));
    const Log log = GoldenLog();
    EXPECT_EQ(Log(log.end() - 3, log.end()), (Log{":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1", ":OUTP 0"}));
    EXPECT_EQ(panel.GeneratorButtonState[19], 0);
    EXPECT_FALSE(panel.GeneratorRunning);
    EXPECT_EQ(menu.calls, (std::vector<bool>{false, true}));
}

// The same for the periodic pulse: stopped and a fixed frequency started in one ramp-down wait,
// the pulse sends no further level and the fixed frequency is the only action left.
TEST_F(GeneratorSim, StartingAFixedFrequencyInsideAStoppedPulsesRampDownEndsThePulse) {
    UseAnalyzer(dev::Ssa);
    panel.SetPulsePeriodic(true);
    Set("Edit20", "-12");
    const quint32 start = clock_.TickMs();
    ClickAt(start + 1500, 19);  // inside T2; taken in at the first ramp-down wait
    ClickAt(start + 1501, 1);
    // Should the pulse go on, this stops the fixed frequency so that it ends at all.
    ClickAt(start + 60000, 1);
    panel.GeneratorButtonClick(19);
    // The ramp up, the stop's switch-off, then only the fixed frequency's level.
    EXPECT_EQ(Sent(kRigolLevel), (Log{"-15", "-11", "-7", "-3", "-20", "-12"}));
    EXPECT_EQ(GoldenLog().back(), ":OUTP 1");
    EXPECT_EQ(panel.GeneratorButtonState[19], 0);
    EXPECT_EQ(panel.GeneratorButtonState[1], 1);
    EXPECT_TRUE(panel.GeneratorRunning);
    // The pulse's routine, then the fixed frequency, hold the source without a gap.
    EXPECT_EQ(menu.calls, (std::vector<bool>{false}));
}

TEST_F(GeneratorSim, PeriodicPulseWithoutRampDownTimeStillTakesTheStopClick) {
    UseAnalyzer(dev::Ssa);
    panel.SetPulsePeriodic(true);
    for (const char* box : {"LabeledEdit1", "LabeledEdit4", "LabeledEdit6", "LabeledEdit8", "LabeledEdit9"})
        Set(box, "0");
    pump_.After(0, [this] { panel.GeneratorButtonClick(19); });
    panel.GeneratorButtonClick(19);
    EXPECT_EQ(Sent(kRigolLevel), (Log{"-15", "-11", "-7", "-3", "-7", "-11", "-15", "-20", "-20"}));
    EXPECT_EQ(panel.GeneratorButtonState[19], 0);
}

}  // namespace
}  // namespace quorvel
