#pragma once

// The beeps after a segment and at the end of a run. The windows' beeper (measurement/ui) sounds
// the system bell and keeps the beep's duration; tests record the calls.

#include <vector>

namespace quorvel {

class Beeper {
  public:
    virtual ~Beeper() = default;
    virtual void Beep(int frequencyHz, int durationMs) = 0;
};

class NoBeeper : public Beeper {
  public:
    void Beep(int, int) override {}
};

// A beeper that only notes each call.
class RecordingBeeper : public Beeper {
  public:
    struct Tone {
        int frequencyHz;
        int durationMs;
        bool operator==(const Tone&) const = default;
    };
    void Beep(int frequencyHz, int durationMs) override { tones.push_back({frequencyHz, durationMs}); }
    std::vector<Tone> tones;
};

}  // namespace quorvel
