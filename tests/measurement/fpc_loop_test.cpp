// The R&S FPC/FPH loop against the simulated FPC1500 and FPH: scan steps, the completion poll without a
// time-out, the two-trace plan with its " trace2:data?" query.

#include <gtest/gtest.h>

#include "measurement/segment_loop.h"
#include "measurement/segment_sequences.h"
#include "run_fixture.h"

using namespace quorvel;

namespace {

// Resource names the simulator answers to; Sim() looks the simulated instrument up by them.
constexpr const char* kFpc = "TCPIP0::rs-fpc1500::INSTR";
constexpr const char* kFph = "TCPIP0::rs-fph::INSTR";

// Each test starts with an FPC connected and 600 sweep points, the count that every Raw series
// below is expected to hold.
class FpcLoop : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        ConnectDsa(kFpc, kFamilyRsFpc, 0);
        in.state.SweepPoints = 600;
    }
};

// All three cases fit the integer quotient (stop - start) / points plus one: 29991000 / 600 =
// 49985 gives 49986, and an empty span gives 1. With 0 points the result is 0 and no division
// takes place.
TEST(FpcLoopRules, ScanStep) {
    EXPECT_EQ(SegmentSequences::ScanStepHz(9000, 30000000, 600), 49986);
    EXPECT_EQ(SegmentSequences::ScanStepHz(150000, 150000, 600), 1);
    EXPECT_EQ(SegmentSequences::ScanStepHz(0, 1000, 0), 0);
}

// Only the first two characters count: "129" gives 12. A reply those two characters don't read as
// a number gives 0, as with "1;" and "abc".
TEST(FpcLoopRules, StatusValue) {
    const std::pair<const char*, int> cases[] = {{"1", 1},  {"33", 33},  {"0", 0},   {"", 0},
                                                 {"+1", 1}, {"129", 12}, {"abc", 0}, {"1;", 0}};
    for (const auto& [reply, value] : cases)
        EXPECT_EQ(SegmentSequences::ScanStatusValue(reply), value) << reply;
}

TEST_F(FpcLoop, OneSegmentInScanMode) {
    // With the VBW box set, the video bandwidth goes out as three times the 9000 Hz RBW, 27000.
    LoadSet(1, {{9000, 30000000, "9000", 6000, "10", "off", "QPEAK"}});
    core.settings.VBWBox = true;
    // The log is cleared after connecting, so only what Play sends is compared.
    Sim(kFpc).ClearCommandLog();
    m.run.Play(false);

    // Preset and scan mode, then the segment's steps; the scan stop goes out twice, and the first
    // status after the sweep is read and dropped.
    EXPECT_EQ(Sim(kFpc).CommandLog(), (std::vector<std::string>{":SYST:PRES",
                                                                "*CLS",
                                                                ":INST:SEL REC",
                                                                ":INST:SEL?",
                                                                "DISP:WIND:TRAC:Y:RLEV -20",
                                                                ":UNIT:POW DBUV",
                                                                ":SENS:FREQ:MODE SCAN",
                                                                ":DISP:TRAC:STYL POLY",
                                                                ":FORM:DATA ASC",
                                                                ":INIT:CONT 0",
                                                                ":SENS:SWE:TIME 0.01",
                                                                ":INP:ATT 10",
                                                                ":INP:GAIN:STAT OFF",
                                                                ":SENS:DET1:FUNC QPE",
                                                                "DISP:TRAC2 OFF",
                                                                ":SENS:BAND:CISP:AUTO OFF",
                                                                ":SENS:BAND:RES:CISP 9000",
                                                                ":BAND:VID:AUTO OFF",
                                                                ":SENS:BAND:VID 27000",
                                                                ":SENS:SCAN:STAR 9000Hz",
                                                                ":SENS:SCAN:STOP 30000000Hz",
                                                                ":SENS:SCAN:STEP 49986Hz",
                                                                ":SENS:SCAN:STOP 30000000Hz",
                                                                "*ESE 1",
                                                                ":INIT:IMM",
                                                                "*ESR?",
                                                                "*OPC;*ESR?",
                                                                " trace1:data?"}));
    // The trace read back has SweepPoints values, not one value per scan step.
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), 600);
    EXPECT_EQ(peaks.Count("evaluate 1"), 1);
    EXPECT_EQ(LinesOf(86), QStringList{"Info: reading seg 1 QPEAK"});
    EXPECT_EQ(LinesOf(99), QStringList{"Info: measurement done 1 / 1"});
    // Worked out as 1 segment x 600 points x 2, which is 1200 s.
    EXPECT_EQ(view.estimated, "00:20:00");  // emi_scan: 1 x 600 x 2
    EXPECT_TRUE(LinesOf(70).isEmpty());     // no "measurement set" line for this family
}

// The FPH: its one detector before and after the scan range, and its trace requested before the
// reading.
class FphLoop : public RunFixture {
  protected:
    // 700 points makes the scan step 29991000 / 700 = 42844, plus one, giving 42845.
    void SetUp() override {
        RunFixture::SetUp();
        ConnectDsa(kFph, kFamilyRsFph, 0);
        in.state.SweepPoints = 700;
    }
};

TEST_F(FphLoop, OneSegmentInScanMode) {
    LoadSet(1, {{9000, 30000000, "9000", 6000, "10", "off", "QPEAK"}});
    core.settings.VBWBox = true;
    Sim(kFph).ClearCommandLog();
    m.run.Play(false);

    // Unlike the FPC, the detector command here has no "1", it is sent again after the scan range,
    // no second-trace command is sent, and the trace is read with ":TRAC:DATA?".
    EXPECT_EQ(Sim(kFph).CommandLog(), (std::vector<std::string>{
                                          ":SYST:PRES",
                                          "*CLS",
                                          ":INST:SEL REC",
                                          ":INST:SEL?",
                                          "DISP:WIND:TRAC:Y:RLEV -20",
                                          ":UNIT:POW DBUV",
                                          ":SENS:FREQ:MODE SCAN",
                                          ":DISP:TRAC:STYL POLY",
                                          ":FORM:DATA ASC",
                                          ":INIT:CONT 0",
                                          ":SENS:SWE:TIME 0.01",
                                          ":INP:ATT 10",
                                          ":INP:GAIN:STAT OFF",
                                          ":SENS:DET:FUNC QPE",
                                          ":SENS:BAND:CISP:AUTO OFF",
                                          ":SENS:BAND:RES:CISP 9000",
                                          ":BAND:VID:AUTO OFF",
                                          ":SENS:BAND:VID 27000",
                                          ":SENS:SCAN:STAR 9000Hz",
                                          ":SENS:SCAN:STOP 30000000Hz",
                                          ":SENS:SCAN:STEP 42845Hz",
                                          ":SENS:SCAN:STOP 30000000Hz",
                                          ":SENS:DET:FUNC QPE",
                                          "*ESE 1",
                                          ":INIT:IMM",
                                          "*ESR?",
                                          "*OPC;*ESR?",
                                          ":TRAC:DATA?",
                                      }));
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), 700);
    EXPECT_EQ(LinesOf(99), QStringList{"Info: measurement done 1 / 1"});
}

TEST_F(FpcLoop, SecondTraceFeedsTheOtherSet) {
    // Set 1 gives the first trace a positive-peak detector and set 2 gives the second trace a
    // quasi-peak detector.
    LoadSet(1, {{9000, 30000000, "9000", 100, "10", "off", "POS"}});
    LoadSet(2, {{9000, 30000000, "9000", 100, "10", "off", "QPEAK"}});
    core.settings.Ena_Trace2 = true;
    Sim(kFpc).ClearCommandLog();
    m.run.Play(false);

    const std::vector<std::string> log = Sim(kFpc).CommandLog();
    // Returns the position of the first matching command, or the log size when the command is
    // absent; comparing with the size therefore checks that the command was sent.
    const auto at = [&](const std::string& c) { return std::find(log.begin(), log.end(), c) - log.begin(); };
    EXPECT_LT(at("DISP:TRAC2 ON"), static_cast<long>(log.size()));
    EXPECT_LT(at(" trace1:data?"), at(" trace2:data?"));
    EXPECT_LT(at(" trace2:data?"), static_cast<long>(log.size()));
    // A quasi-peak detector may go on the second trace here.
    EXPECT_EQ(LinesOf(86), (QStringList{"Info: reading seg 1 POS", "Info: reading seg 1 QPEAK"}));
    // Both traces hold SweepPoints values, and each set is evaluated once.
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), 600);
    EXPECT_EQ(chart.Series(ChartRole::Raw2).Count(), 600);
    EXPECT_EQ(peaks.Count("evaluate 1"), 1);
    EXPECT_EQ(peaks.Count("evaluate 2"), 1);
}

TEST_F(FpcLoop, StillWaitingAfter1001PollsThenComplete) {
    LoadSet(1, {{9000, 30000000}});
    // The first "*ESR?" after the sweep is read and dropped; then 1001 incomplete polls.
    Fault(kFpc, "esr_incomplete_polls", 1002);
    time.pump.ClearLog();
    m.run.Play(false);
    // The waiting line appears once during the long poll, and no time-out ends it: the data is
    // still read in full.
    EXPECT_EQ(LinesOf(88), QStringList{"Info: still waiting for data"});
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), 600);
    int polls = 0;
    for (const auto& c : Sim(kFpc).CommandLog())
        if (c == "*OPC;*ESR?") ++polls;
    EXPECT_EQ(polls, 1002);
}

TEST_F(FpcLoop, StopEndsTheEndlessPoll) {
    LoadSet(1, {{9000, 30000000}, {30000000, 60000000}});
    // A count of -1 keeps the simulator from ever reporting completion.
    Fault(kFpc, "esr_incomplete_polls", -1);
    // A click while the poll dispatches events.
    time.pump.After(20000, [&] { m.run.Stop(); });
    m.run.Play(false);
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), 0);
    EXPECT_EQ(LinesOf(93).size(), 1);
    EXPECT_EQ(LinesOf(94).size(), 1);
    EXPECT_TRUE(view.play && !view.stop);
}

}  // namespace
