#pragma once

#include <cstdint>
#include <vector>

namespace quorvel {

// What a simulated sweep looks at: the span in Hz, the point count and the resolution bandwidth.
struct SweepSpan {
    double startHz = 0;
    double stopHz = 1e9;
    int points = 601;
    double rbwHz = 9000;
};

// One emitter of the simulated scene: a narrow line at a frequency with its level.
struct SimEmitter {
    double hz;
    double dbm;
};

// The scene every simulated analyzer looks at: a comb of n x 200 kHz up to 30 MHz at
// -50 - 20 log10(n) dBm, a 48 MHz clock with its harmonics up to 1 GHz at -60 dBm, and a
// 100 MHz carrier at -30 dBm.
const std::vector<SimEmitter>& SimScene();

// The noise floor for a resolution bandwidth: -100 dBm in 9 kHz, 10 dB more per decade.
double SimNoiseFloorDbm(double rbwHz);

// Levels of one sweep in dBm: per point the floor (with up to +-2 dB of noise, the same for the
// same seed) power-summed with every emitter seen through a Gaussian RBW filter (3 dB down at
// +-RBW/2). Each point shows the highest response within its frequency bucket, so a line between
// two points is not lost.
std::vector<float> SweptTraceLevels(const SweepSpan& span, std::uint32_t seed);

// A bandwidth text as the analyzers take it ("9000", "9kHz", "120 kHz", "1Mhz"); 0 when it is none.
double ParseBandwidthHz(const char* text);

}  // namespace quorvel
