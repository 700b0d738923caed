#include "sim_click_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sim_random.h"

namespace quorvel {

const std::vector<SimClickBurst>& SimClickScript() {
    // Lengths at 1.5025 samples per ms (601 points, 400 ms): 5 ms = 8 samples (class "T<10"),
    // 15 ms = 23 ("T>10"), 80 ms = 120 ("T>20"), 250 ms = 376 ("T>200").
    static const std::vector<SimClickBurst> kScript = {
        {1, 50.0, 5.0, 6.0},     // short click
        {3, 100.0, 15.0, 8.0},   // 10 to 20 ms
        {5, 40.0, 80.0, 4.0},    // 20 to 200 ms
        {8, 30.0, 250.0, 5.0},   // above 200 ms
        {10, 370.0, 60.0, 7.0},  // still above the level at the sweep's end
        {12, 20.0, 4.0, 9.0},    // two short ones in one sweep
        {12, 150.0, 6.0, 3.0},  {15, 300.0, 14.0, 6.0},  {20, 200.0, 80.0, 5.0}, {25, 10.0, 5.0, 4.0},
        {25, 250.0, 16.0, 7.0}, {30, 100.0, 280.0, 3.0},  // a long one ending shortly before the sweep's end
        {33, 395.0, 20.0, 6.0},                           // starts just before the end
        {38, 380.0, 5.0, 5.0},                            // short, late in the sweep
    };
    return kScript;
}

SimBurstSamples SimBurstSampleRange(const SimClickBurst& burst, int points, double sweepMs) {
    SimBurstSamples range;
    if (points <= 0 || sweepMs <= 0) return range;
    const double perMs = points / sweepMs;
    range.first = static_cast<int>(std::lround(burst.startMs * perMs));
    const int wanted = std::max(1, static_cast<int>(std::lround(burst.lengthMs * perMs)));
    if (range.first >= points) return {points, 0};
    range.count = std::min(wanted, points - range.first);
    return range;
}

std::vector<float> SimClickFrameLevels(long frameNumber, int points, double sweepMs, double levelDb) {
    std::vector<float> levels;
    if (points <= 0) return levels;
    levels.reserve(static_cast<std::size_t>(points));
    std::uint32_t state = 0x2545F491u ^ static_cast<std::uint32_t>(frameNumber * 2654435761u);
    if (state == 0) state = 1;
    const double floor = levelDb - kSimClickNoiseBelowDb;
    for (int i = 0; i < points; ++i)
        levels.push_back(static_cast<float>(floor + (Uniform(state) * 2.0 - 1.0) * kSimClickNoiseSpreadDb));

    const int inCycle = static_cast<int>((frameNumber - 1) % kSimClickCycle) + 1;
    for (const SimClickBurst& burst : SimClickScript()) {
        if (burst.frame != inCycle) continue;
        const SimBurstSamples range = SimBurstSampleRange(burst, points, sweepMs);
        for (int i = 0; i < range.count; ++i) {
            // A little ripple on the top, always clearly above the level.
            const double ripple = Uniform(state) * 1.0;
            levels[static_cast<std::size_t>(range.first + i)] =
                static_cast<float>(levelDb + burst.overDb + ripple);
        }
    }
    return levels;
}

std::vector<float> SimClickFrames::Next(int points, double sweepMs, double levelDb) {
    if (repeatNext_ && !last_.empty()) {
        repeatNext_ = false;
        return last_;
    }
    repeatNext_ = false;
    last_ = SimClickFrameLevels(++frames_, points, sweepMs, levelDb);
    return last_;
}

void SimClickFrames::Reset() {
    frames_ = 0;
    repeatNext_ = false;
    last_.clear();
}

}  // namespace quorvel
