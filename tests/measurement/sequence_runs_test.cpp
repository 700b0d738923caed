// Whole runs on the simulated analyzers: Play measures three segments from 150 kHz to 1 GHz with
// the family's sequence, and "Raw1" spans them and shows the scene: the comb below 30 MHz, the
// 48 MHz clock harmonics and the 100 MHz carrier.

#include <algorithm>

#include "sequence_fixture.h"

namespace quorvel {

namespace {

struct RunCase {
    const char* profile;
    bool twoTraces;
};

class SequenceRunTest : public SequenceFixture, public ::testing::WithParamInterface<RunCase> {
  protected:
    // The highest level of "Raw1" between two frequencies in kHz, and where it is.
    std::pair<double, double> Highest(double fromKhz, double toKhz) {
        const ChartSeries& raw = Raw(1);
        std::pair<double, double> best{0, -1e9};
        for (int i = 0; i < raw.Count(); ++i) {
            const double x = raw.XValue(i);
            if (x >= fromKhz && x <= toKhz && raw.YValue(i) > best.second) best = {x, raw.YValue(i)};
        }
        return best;
    }
};

TEST_P(SequenceRunTest, ThreeSegmentsShowTheScene) {
    Connect(GetParam().profile, false, GetParam().twoTraces);
    LoadSet(1, {{150000, 30000000, "9000", 1000},
                {30000000, 300000000, "120000", 1000},
                {300000000, 1000000000, "120000", 1000}});
    m.run.Play(false);

    const ChartSeries& raw = Raw(1);
    ASSERT_GT(raw.Count(), 1000);
    const auto [minX, maxX] = std::minmax_element(raw.XValues().begin(), raw.XValues().end());
    EXPECT_NEAR(*minX, 150.0, 1.0);
    EXPECT_NEAR(*maxX, 1000000.0, 1.0);
    EXPECT_EQ(LinesOf(96).size(), 3);  // "Info: measurement done  seg" per segment

    // The carrier stands out of its segment, within one point of 100 MHz.
    const auto carrier = Highest(30000, 300000);
    EXPECT_NEAR(carrier.first, 100000.0, 500.0);
    // The clock harmonics 20 dB or more above the floor of 300 MHz to 1 GHz, 30 dB below the carrier.
    const auto harmonic = Highest(300000, 1000000);
    EXPECT_NEAR(std::fmod(harmonic.first + 1500.0, 48000.0), 1500.0, 1500.0);
    EXPECT_NEAR(carrier.second - harmonic.second, 30.0, 2.0);
    // The comb: its first line is the strongest below 30 MHz, 20 dB above the carrier's level - 40.
    const auto comb = Highest(150, 30000);
    EXPECT_NEAR(comb.first, 200.0, 60.0);
    EXPECT_NEAR(carrier.second - comb.second, 20.0, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Families, SequenceRunTest,
                         ::testing::Values(RunCase{"rigol-dsa815", false}, RunCase{"rigol-rsa3030e", false},
                                           RunCase{"siglent-ssa3021x", false},
                                           RunCase{"siglent-sva1032x-fw22127", false},
                                           RunCase{"siglent-ssa3032x-r", true},
                                           RunCase{"unit-uts3036b", false}, RunCase{"unit-uts3036b", true},
                                           RunCase{"owon-xsa1036", false}),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                             std::string name = info.param.profile;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + (info.param.twoTraces ? "_two_traces" : "");
                         });

}  // namespace

}  // namespace quorvel
