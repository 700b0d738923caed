/*
 * Builds the fixed emitter scene once and turns a SweepSpan into one dBm level per point. Each
 * point starts from the noise floor for the RBW, plus seeded noise. It then adds, in milliwatts,
 * every emitter close enough to pass the Gaussian filter. Those emitters are found by binary
 * search in the frequency-sorted scene. ParseBandwidthHz is separate and turns bandwidth text into
 * Hz.
 */
#include "sim_sweep.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "sim_random.h"

namespace quorvel {

namespace {

// The comb runs n = 1..150, since 150 × 200 kHz = 30 MHz and the +1 Hz keeps that last line
// despite rounding. The 48 MHz harmonics run k = 1..20 (20 × 48 = 960 MHz). The sort is required
// because SweptTraceLevels binary-searches the scene by frequency.
std::vector<SimEmitter> BuildScene() {
    std::vector<SimEmitter> scene;
    for (int n = 1; n * 200e3 <= 30e6 + 1; ++n) scene.push_back({n * 200e3, -50.0 - 20.0 * std::log10(n)});
    for (int k = 1; k * 48e6 <= 1e9; ++k) scene.push_back({k * 48e6, -60.0});
    scene.push_back({100e6, -30.0});
    std::sort(scene.begin(), scene.end(),
              [](const SimEmitter& a, const SimEmitter& b) { return a.hz < b.hz; });
    return scene;
}

double MilliwattOf(double dbm) {
    return std::pow(10.0, dbm / 10.0);
}

}  // namespace

const std::vector<SimEmitter>& SimScene() {
    // Built on the first call and shared afterwards; a function-local static is initialised once,
    // even with concurrent callers.
    static const std::vector<SimEmitter> scene = BuildScene();
    return scene;
}

double SimNoiseFloorDbm(double rbwHz) {
    // Example: a 120 kHz RBW gives -100 + 10 log10(13.33) ≈ -88.8 dBm. Widths below 1 Hz count as
    // 1 Hz so the log stays finite.
    return -100.0 + 10.0 * std::log10(std::max(rbwHz, 1.0) / 9000.0);
}

std::vector<float> SweptTraceLevels(const SweepSpan& span, std::uint32_t seed) {
    std::vector<float> levels;
    if (span.points <= 0) return levels;
    levels.reserve(static_cast<std::size_t>(span.points));
    // xorshift started from 0 stays 0 forever, so a zero seed is replaced by a fixed nonzero
    // state.
    std::uint32_t state = seed == 0 ? 0x9E3779B9u : seed;
    const double rbw = span.rbwHz > 0 ? span.rbwHz : 9000.0;
    const double floorDbm = SimNoiseFloorDbm(rbw);
    // A single point has step 0 and sits at startHz. Step is negative when stop < start, hence the
    // fabs for the bucket.
    const double step = span.points > 1 ? (span.stopHz - span.startHz) / (span.points - 1) : 0.0;
    const double halfBucket = std::fabs(step) / 2.0;
    // Beyond this distance an emitter adds less than 1e-12 of its power.
    const double reach = halfBucket + rbw * 3.2;
    const auto& scene = SimScene();
    for (int i = 0; i < span.points; ++i) {
        const double f = span.startHz + step * i;
        // Uniform noise in [-2, 2) dB around the floor, one draw per point.
        const double noise = (Uniform(state) * 2.0 - 1.0) * 2.0;
        double power = MilliwattOf(floorDbm + noise);
        // The first emitter at or above f - reach; the loop stops past f + reach, so only nearby
        // lines are visited.
        auto first = std::lower_bound(scene.begin(), scene.end(), f - reach,
                                      [](const SimEmitter& e, double hz) { return e.hz < hz; });
        for (auto e = first; e != scene.end() && e->hz <= f + reach; ++e) {
            // The point nearest the line within the bucket sees it best.
            const double offset = std::max(0.0, std::fabs(e->hz - f) - halfBucket);
            // x counts half-RBWs beyond the bucket edge, so 2^-x² is 1 inside the bucket and 0.5
            // (3 dB down) at RBW/2 beyond it.
            const double x = 2.0 * offset / rbw;
            power += MilliwattOf(e->dbm) * std::pow(2.0, -x * x);
        }
        levels.push_back(static_cast<float>(10.0 * std::log10(power)));
    }
    return levels;
}

// Only the first letter after the number and any spaces decides the scale, case ignored: "120 kHz"
// → 120e3, "1Mhz" → 1e6. Anything else, "Hz" included, is taken as Hz. Text with no number, NaN,
// infinity or a value ≤ 0 gives 0.
double ParseBandwidthHz(const char* text) {
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    if (end == text || !std::isfinite(number) || number <= 0) return 0;
    while (*end == ' ') ++end;
    const char prefix = static_cast<char>(std::toupper(static_cast<unsigned char>(*end)));
    if (prefix == 'K') return number * 1e3;
    if (prefix == 'M') return number * 1e6;
    if (prefix == 'G') return number * 1e9;
    return number;
}

}  // namespace quorvel
