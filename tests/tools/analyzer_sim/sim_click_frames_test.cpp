// Zero-span click frames of the simulated analyzer: the scripted bursts cover every duration class,
// frames come under the video trigger only, in each block profile's byte order and header, and a
// switch repeats the last frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sim_click_frames.h"
#include "sim_instrument.h"
#include "sim_profile.h"

namespace quorvel {
namespace {

// Sends one command with a line feed, then drains the reply in chunks of up to 1 MiB with no wait.
// It stops at the chunk flagged as the end or at the first read that brings no data, so an
// unanswered command gives "".
std::string Query(SimInstrument& instrument, const std::string& command) {
    EXPECT_TRUE(instrument.Write(command + "\n"));
    std::string reply;
    for (;;) {
        auto chunk = instrument.Read(1 << 20, 0);
        if (chunk.status != SimInstrument::ReadStatus::Data) break;
        reply += chunk.bytes;
        if (chunk.end) break;
    }
    return reply;
}

// The floats of a "#<d>" block (terminator after the announced bytes ignored).
std::vector<float> BlockValues(const std::string& reply, bool bigEndian) {
    std::vector<float> values;
    if (reply.size() < 2 || reply[0] != '#') return values;
    // The digit after '#' says how many count digits follow. For "#9000002404" that is nine digits
    // announcing 2404 bytes, so samples start at offset 11 and give 601 floats; trailing bytes
    // short of a whole float are dropped.
    const int digits = reply[1] - '0';
    const std::size_t bytes = std::stoul(reply.substr(2, static_cast<std::size_t>(digits)));
    const std::size_t start = 2 + static_cast<std::size_t>(digits);
    for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
        std::uint32_t bits = 0;
        for (int b = 0; b < 4; ++b) {
            const auto byte = static_cast<std::uint8_t>(reply[start + i + static_cast<std::size_t>(b)]);
            // Big-endian puts the first byte in the top eight bits, little-endian in the bottom
            // eight. The assembled word is then copied into a float with memcpy, so its bit
            // pattern is reinterpreted as it stands.
            bits |= std::uint32_t(byte) << (bigEndian ? (3 - b) * 8 : b * 8);
        }
        float value;
        std::memcpy(&value, &bits, 4);
        values.push_back(value);
    }
    return values;
}

// Puts the analyzer into zero span with a 400 ms sweep under the video trigger at the given level,
// the state in which trace queries return click frames instead of swept traces.
void ZeroSpanTriggered(SimInstrument& sim, int level) {
    for (const std::string& command : {std::string(":SENS:FREQ:SPAN 0"), std::string(":SENS:SWE:TIME 0.4"),
                                       std::string(":TRIGger:SEQuence:SOURce VID"),
                                       ":TRIGger:SEQuence:VIDeo:LEVel " + std::to_string(level)})
        ASSERT_TRUE(sim.Write(command + "\n"));
}

TEST(SimClickScript, OneCycleHoldsEveryDurationClassAndBurstsPastTheEnd) {
    // 601 points over 400 ms: the detector's bounds are 15, 30 and 300 ticks (samples above + 1).
    int classes[5] = {};  // <10 ms, 10-20, 20-200, >200, past the end
    for (const SimClickBurst& burst : SimClickScript()) {
        // With 601 points over 400 ms one sample step is 400/600 ≈ 0.667 ms, so the 15, 30 and 300
        // tick bounds stand for 10, 20 and 200 ms.
        const SimBurstSamples range = SimBurstSampleRange(burst, 601, 400);
        ASSERT_GT(range.count, 0);
        // A burst whose samples reach index 600, the frame's last point, runs past the end and is
        // counted apart instead of by its length.
        if (range.first + range.count >= 600) {
            ++classes[4];
            continue;
        }
        const int tick = range.count + 1;
        ++classes[tick <= 15 ? 0 : tick <= 30 ? 1 : tick <= 300 ? 2 : 3];
    }
    EXPECT_EQ(classes[0], 5);
    EXPECT_EQ(classes[1], 3);
    EXPECT_EQ(classes[2], 2);
    EXPECT_EQ(classes[3], 2);
    EXPECT_EQ(classes[4], 2);
}

TEST(SimClickScript, NoiseStaysWellBelowTheLevelBurstsAboveAndFramesDiffer) {
    const std::vector<float> quiet = SimClickFrameLevels(2, 601, 400, 66);
    const std::vector<float> next = SimClickFrameLevels(42, 601, 400, 66);  // same place in the cycle
    ASSERT_EQ(quiet.size(), 601u);
    for (float level : quiet) {
        // Every quiet-frame point lies within the noise spread around the level minus the noise
        // offset, with 1e-3 slack for float rounding.
        EXPECT_LT(level, 66 - kSimClickNoiseBelowDb + kSimClickNoiseSpreadDb + 1e-3);
        EXPECT_GT(level, 66 - kSimClickNoiseBelowDb - kSimClickNoiseSpreadDb - 1e-3);
    }
    // Frames 2 and 42 sit at the same place in the cycle yet differ, so the noise does not depend
    // on cycle position alone.
    EXPECT_NE(quiet, next);
    EXPECT_NE(quiet.back(), next.back());
    const std::vector<float> burst = SimClickFrameLevels(1, 601, 400, 66);  // 50 ms, 5 ms long
    // The burst at 50 ms for 5 ms covers samples 50/0.667 = 75 through 82, eight points above the
    // level, while its neighbours 74 and 83 stay below it.
    for (int i = 75; i < 83; ++i) EXPECT_GT(burst[static_cast<std::size_t>(i)], 66.0f) << i;
    EXPECT_LT(burst[74], 66.0f);
    EXPECT_LT(burst[83], 66.0f);
}

struct ProfileCase {
    const char* profile;
    bool bigEndian;
    // For the DSA815 the 12 bytes are an 11-byte "#9" header plus a one-byte line-feed terminator.
    std::size_t overhead;  // header and terminator bytes around the samples
};

class SimClickProfiles : public testing::TestWithParam<ProfileCase> {};

TEST_P(SimClickProfiles, FramesComeOnlyInZeroSpanUnderTheVideoTrigger) {
    const ProfileCase c = GetParam();
    SimInstrument sim(*FindSimProfile(c.profile));
    // Frame length follows the profile's own sweep points, so each case checks its block size as
    // points * 4 plus the overhead.
    const int points = sim.Profile().sweepPoints;
    // Swept: the ordinary trace in dBm (its first point sees the strongest comb lines, -50 dBm).
    const std::vector<float> swept = BlockValues(Query(sim, ":TRAC:DATA? TRACE1"), c.bigEndian);
    ASSERT_EQ(swept.size(), static_cast<std::size_t>(points));
    EXPECT_LT(swept[0], -40.0f);

    ZeroSpanTriggered(sim, 66);
    const std::string reply = Query(sim, ":TRAC:DATA? TRACE1");
    EXPECT_EQ(reply.size(), static_cast<std::size_t>(points) * 4 + c.overhead);
    const std::vector<float> frame = BlockValues(reply, c.bigEndian);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(points));
    // The first trace query after the zero-span setup returns frame 1 and the next one frame 2,
    // each computed with the same points, 400 ms and level.
    EXPECT_EQ(frame, SimClickFrameLevels(1, points, 400, 66));
    EXPECT_EQ(BlockValues(Query(sim, ":TRAC:DATA? TRACE1"), c.bigEndian),
              SimClickFrameLevels(2, points, 400, 66));

    // Another trigger source: swept traces again.
    ASSERT_TRUE(sim.Write(":TRIGger:SEQuence:SOURce IMM\n"));
    // Leaving the video trigger brings swept traces back even though the span is still 0.
    EXPECT_LT(BlockValues(Query(sim, ":TRAC:DATA? TRACE1"), c.bigEndian)[0], -40.0f);
}

INSTANTIATE_TEST_SUITE_P(BlockProfiles, SimClickProfiles,
                         testing::Values(ProfileCase{"rigol-dsa815", true, 12},
                                         ProfileCase{"rigol-dsa815-fw118", false, 12},
                                         ProfileCase{"rigol-rsa3030e", true, 9}),
                         [](const auto& info) {
                             // Test parameter names may hold only letters, digits and underscores,
                             // so the hyphens in each profile name become underscores.
                             std::string name = info.param.profile;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

TEST(SimClickFrames, FollowSweepPointsAndTimeAndTheRepeatSwitch) {
    SimInstrument sim(*FindSimProfile("rigol-dsa815"));
    ZeroSpanTriggered(sim, 50);
    // Points and sweep time change after the zero-span setup, and the first frame matches 1001
    // points over 200 ms, so frames follow the current settings.
    ASSERT_TRUE(sim.Write(":SENS:SWE:POIN 1001\n"));
    ASSERT_TRUE(sim.Write(":SENS:SWE:TIME 0.2\n"));
    const std::string first = Query(sim, ":TRAC:DATA? TRACE1");
    EXPECT_EQ(BlockValues(first, true), SimClickFrameLevels(1, 1001, 200, 50));

    SimFaults faults = sim.Faults();
    faults.repeatFrame = true;
    sim.SetFaults(faults);
    // The repeat switch returns the previous trace reply unchanged and then turns itself off.
    EXPECT_EQ(Query(sim, ":TRAC:DATA? TRACE1"), first) << "the last frame again, byte for byte";
    EXPECT_FALSE(sim.Faults().repeatFrame) << "once";
    // The repeated reply does not advance the frame count: the following read is frame 2, not
    // frame 3.
    EXPECT_EQ(BlockValues(Query(sim, ":TRAC:DATA? TRACE1"), true), SimClickFrameLevels(2, 1001, 200, 50));
}

}  // namespace
}  // namespace quorvel
