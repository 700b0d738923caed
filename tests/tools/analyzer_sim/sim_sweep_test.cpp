// The simulated analyzer sweeps like a real one: the trace covers the span the commands set with
// the sweep's points, the floor follows the RBW, every emitter of the scene shows at its frequency
// and level, and a sweep completes only after its sweep time on the simulator's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sim_instrument.h"
#include "sim_profile.h"
#include "sim_sweep.h"

namespace quorvel {
namespace {

// Same draining loop as elsewhere, but trailing CR and LF are stripped so replies compare alike
// whatever the family's terminator.
std::string Query(SimInstrument& instrument, const std::string& command) {
    EXPECT_TRUE(instrument.Write(command + "\n"));
    std::string reply;
    for (;;) {
        auto chunk = instrument.Read(1 << 20, 0);
        if (chunk.status != SimInstrument::ReadStatus::Data) break;
        reply += chunk.bytes;
        if (chunk.end) break;
    }
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
    return reply;
}

SimInstrument Make(const char* profile) {
    const SimProfile* p = FindSimProfile(profile);
    EXPECT_NE(p, nullptr) << profile;
    return SimInstrument(*p);
}

// The start, stop and points the trace must show after the commands are written.
struct SpanCase {
    const char* profile;
    std::vector<std::string> commands;
    double start, stop;
    int points;
};

class SimSpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SimSpanTest, TraceCoversTheSpanTheCommandsSet) {
    const SpanCase& c = GetParam();
    SimInstrument sim = Make(c.profile);
    // Commands are written without reading any reply, since all of them are setters.
    for (const std::string& command : c.commands) ASSERT_TRUE(sim.Write(command + "\n"));
    const auto span = sim.CurrentTraceSpan();
    EXPECT_DOUBLE_EQ(span.startHz, c.start);
    EXPECT_DOUBLE_EQ(span.stopHz, c.stop);
    EXPECT_EQ(span.points, c.points);
    EXPECT_EQ(static_cast<int>(sim.CurrentTraceLevels().size()), c.points);
}

// Center 50 MHz with span 20 MHz gives 40 to 60 MHz. In the RSA3030E real-time case 30 to 130 MHz
// becomes 90 to 130 MHz, a 40 MHz window ending at the stop; the Siglent 30 to 50 MHz request fits
// and is kept.
INSTANTIATE_TEST_SUITE_P(
    Families, SimSpanTest,
    ::testing::Values(
        SpanCase{"rigol-dsa815", {":SENS:FREQ:STAR 150000", ":SENS:FREQ:STOP 30000000"}, 150000, 30e6, 601},
        SpanCase{"rigol-dsa815", {":SENS:FREQ:CENT 50000000", ":SENS:FREQ:SPAN 20000000"}, 40e6, 60e6, 601},
        SpanCase{"rigol-rsa3030e",
                 {":INST:SEL EMI", ":SENSe:FSCan:SCAN1:POINT 1001", ":SENSe:FSCan:SCAN1:STAR 30000000",
                  ":SENSe:FSCan:SCAN1:STOP 300000000"},
                 30e6,
                 300e6,
                 1001},
        // Real time: a span wider than the analyzer analyses keeps the stop.
        SpanCase{"rigol-rsa3030e",
                 {":INST:SEL RTSA", ":FREQ:STAR 30000000", ":FREQ:STOP 130000000"},
                 90e6,
                 130e6,
                 801},
        SpanCase{"siglent-ssa3032x-r",
                 {":INST:SEL RTSA", ":FREQ:STAR 30000000", ":FREQ:STOP 50000000"},
                 30e6,
                 50e6,
                 800},
        SpanCase{"siglent-sva1032x",
                 {":FREQ:STAR 1000000", ":FREQ:STOP 2000000", ":SWE:POIN 1001"},
                 1e6,
                 2e6,
                 1001},
        SpanCase{"owon-xsa815", {":FREQ:STAR 150000", ":FREQ:STOP 30000000"}, 150000, 30e6, 601},
        SpanCase{"unit-uts3036b", {":FREQ:STAR 150000", ":FREQ:STOP 30000000"}, 150000, 30e6, 601}));

TEST(SimSweepTest, RealtimeStartReadBackIsTheMovedStart) {
    SimInstrument sim = Make("siglent-ssa3032x-r");
    for (const char* command : {":INST:SEL RTSA", ":FREQ:STAR 30000000", ":FREQ:STOP 130000000"})
        ASSERT_TRUE(sim.Write(std::string(command) + "\n"));
    // Reading the start back reports the moved start, 105 MHz, 25 MHz below the 130 MHz stop.
    EXPECT_EQ(Query(sim, ":SENS:FREQ:STAR?"), "105000000");
}

// Takes the vector by value so nth_element can reorder the copy; for 601 points it returns element
// 300.
double Median(std::vector<float> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

TEST(SimSweepTest, FloorFollowsTheRbw) {
    // 690 to 710 MHz holds no emitter.
    const double narrow = Median(SweptTraceLevels({690e6, 710e6, 601, 10e3}, 7));
    const double wide = Median(SweptTraceLevels({690e6, 710e6, 601, 1e6}, 7));
    // A 100-fold wider RBW raises the noise floor by 10·log10(100) = 20 dB, so the medians of two
    // same-seed traces differ by about 20 dB.
    EXPECT_NEAR(wide - narrow, 20.0, 0.6);
    EXPECT_NEAR(narrow, SimNoiseFloorDbm(10e3), 0.6);
    // At 9 kHz every point of the empty band stays between about -102 and -98 dBm.
    for (float level : SweptTraceLevels({690e6, 710e6, 601, 9e3}, 3)) {
        EXPECT_GE(level, -102.01);
        EXPECT_LE(level, -97.99);
    }
}

struct SceneCase {
    double start, stop, rbw;
    int points;
};
class SimSceneTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SimSceneTest, EveryEmitterShowsAtItsFrequencyAndLevel) {
    const SceneCase& c = GetParam();
    const auto levels = SweptTraceLevels({c.start, c.stop, c.points, c.rbw}, 11);
    // For 150 kHz to 30 MHz over 601 points the step is 29.85 MHz / 600 = 49.75 kHz, and each
    // emitter is looked for at its nearest point and one point either side.
    const double step = (c.stop - c.start) / (c.points - 1);
    int checked = 0;
    for (const SimEmitter& e : SimScene()) {
        if (e.hz < c.start || e.hz > c.stop) continue;
        // Only lines well above the floor can be told from it within 1 dB.
        if (e.dbm < SimNoiseFloorDbm(c.rbw) + 15) continue;
        const int nearest = static_cast<int>(std::lround((e.hz - c.start) / step));
        const int from = std::max(0, nearest - 1), to = std::min(c.points - 1, nearest + 1);
        const double best = *std::max_element(levels.begin() + from, levels.begin() + to + 1);
        EXPECT_NEAR(best, e.dbm, 1.0) << e.hz;
        ++checked;
    }
    // At least one emitter must pass both filters, so a band cannot pass by checking nothing.
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Bands, SimSceneTest,
                         ::testing::Values(SceneCase{150e3, 30e6, 9e3, 601},
                                           SceneCase{150e3, 30e6, 9e3, 4001},
                                           SceneCase{30e6, 300e6, 120e3, 601},
                                           SceneCase{300e6, 1000e6, 120e3, 751}));

// Manual clock for SetSimClock; tests move gNowMs by hand and must set the clock back to null
// afterwards, or later instruments would keep using it.
long long gNowMs = 0;
long long Now() {
    return gNowMs;
}

TEST(SimSweepTest, SweepCompletesAfterItsSweepTimeOnTheClock) {
    gNowMs = 1000;
    SetSimClock(&Now);
    SimInstrument sim = Make("siglent-sva1032x");
    ASSERT_TRUE(sim.Write(":SWE:TIME 2.5\n"));
    ASSERT_TRUE(sim.Write(":INIT:IMM\n"));
    ASSERT_TRUE(sim.Write("*OPC\n"));
    EXPECT_TRUE(sim.Sweeping());
    EXPECT_EQ(Query(sim, "*ESR?"), "0");
    // The 2.5 s sweep began at 1000 ms, so at 3499 ms it is still running and it ends at exactly
    // 3500 ms.
    gNowMs += 2499;
    EXPECT_EQ(Query(sim, "*ESR?"), "0");
    gNowMs += 1;
    EXPECT_FALSE(sim.Sweeping());
    EXPECT_EQ(Query(sim, "*ESR?"), "1");
    EXPECT_EQ(Query(sim, "*ESR?"), "0");  // read and cleared
    SetSimClock(nullptr);
}

TEST(SimSweepTest, WithoutAClockASweepCompletesAtOnce) {
    SetSimClock(nullptr);
    SimInstrument sim = Make("siglent-sva1032x");
    ASSERT_TRUE(sim.Write(":SWE:TIME 100\n"));
    ASSERT_TRUE(sim.Write(":INIT:IMM\n"));
    // With no clock even a 100 s sweep completes at once.
    EXPECT_EQ(Query(sim, "*ESR?"), "1");
}

TEST(SimSweepTest, LevelsInDbuvAfterTheUnitCommand) {
    SimInstrument sim = Make("siglent-ssa3021x");
    for (const char* command : {":FREQ:STAR 99000000", ":FREQ:STOP 101000000", ":BAND:RES 120000"})
        ASSERT_TRUE(sim.Write(std::string(command) + "\n"));
    const auto dbm = sim.CurrentTraceLevels();
    ASSERT_TRUE(sim.Write(":UNIT:POW DBUV\n"));
    const auto dbuv = sim.CurrentTraceLevels();
    ASSERT_EQ(dbm.size(), dbuv.size());
    // In the 99 to 101 MHz window the strongest line is about -30 dBm, and the dBµV trace shifts
    // it by the fixed 106.9897 dB between the units.
    EXPECT_NEAR(*std::max_element(dbm.begin(), dbm.end()), -30.0, 1.0);
    EXPECT_NEAR(*std::max_element(dbuv.begin(), dbuv.end()), -30.0 + 106.9897, 1.0);
}

TEST(SimSweepTest, BandwidthTexts) {
    // Plain hertz, a kHz suffix with or without a blank and a mixed-case MHz suffix all parse,
    // while text that does not start with a number gives 0.
    EXPECT_DOUBLE_EQ(ParseBandwidthHz("9000"), 9000);
    EXPECT_DOUBLE_EQ(ParseBandwidthHz("9kHz"), 9000);
    EXPECT_DOUBLE_EQ(ParseBandwidthHz("120 kHz"), 120000);
    EXPECT_DOUBLE_EQ(ParseBandwidthHz("1Mhz"), 1e6);
    EXPECT_DOUBLE_EQ(ParseBandwidthHz("RBW3"), 0);
}

}  // namespace
}  // namespace quorvel
