#pragma once

// Zero-span frames for the click-rate mode. While the analyzer sits in zero span with the video
// trigger as trigger source, every trace query returns the next triggered sweep: the sweep's points
// over the sweep time, noise well below the trigger level that changes from frame to frame, and
// click bursts from a fixed script that repeats every kSimClickCycle frames.

#include <vector>

namespace quorvel {

// One burst above the trigger level.
struct SimClickBurst {
    int frame;        // 1 .. kSimClickCycle within the cycle
    double startMs;   // from the start of the sweep
    double lengthMs;  // time above the level; a burst may run past the sweep's end
    double overDb;    // height above the trigger level
};

inline constexpr int kSimClickCycle = 40;
// The noise lies this far below the trigger level, give or take kSimClickNoiseSpreadDb.
inline constexpr double kSimClickNoiseBelowDb = 30.0;
inline constexpr double kSimClickNoiseSpreadDb = 4.0;

// The bursts of one cycle. At 601 points and 0.4 s the cycle holds clicks of every duration class
// of the click detector (below 10 ms, 10 to 20 ms, 20 to 200 ms, above 200 ms) that end before the
// sweep's last point, and bursts still above the level at its last point.
const std::vector<SimClickBurst>& SimClickScript();

// The samples a burst covers at `points` over `sweepMs`: samples per ms = points / sweepMs, the
// first at startMs, as many as lengthMs holds (at least one), cut at the sweep's end.
struct SimBurstSamples {
    int first = 0;
    int count = 0;
};
SimBurstSamples SimBurstSampleRange(const SimClickBurst& burst, int points, double sweepMs);

// Frame `frameNumber` (counted from 1 over the whole run; its bursts are those of its place in the
// cycle) in the unit of the trigger level.
std::vector<float> SimClickFrameLevels(long frameNumber, int points, double sweepMs, double levelDb);

// The frame sequence of one instrument.
class SimClickFrames {
  public:
    // The next frame, or the last one again, byte for byte, when a repeat was asked for.
    std::vector<float> Next(int points, double sweepMs, double levelDb);
    // The next call of Next returns the last frame again (once).
    void RepeatNext() { repeatNext_ = true; }
    // Frames produced so far, repeats not counted.
    long FrameCount() const { return frames_; }
    void Reset();

  private:
    long frames_ = 0;
    bool repeatNext_ = false;
    std::vector<float> last_;
};

}  // namespace quorvel
