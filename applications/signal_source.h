#pragma once

// The signal source of the generator panel and the immunity tests: the external signal generator
// while one is connected, otherwise the analyzer's (or the receiver's) tracking generator. Both
// copy the source's limits into SourceLimits at every start, share the amplitude-modulation
// wish GeneratorAmEnabled, and hold the source while they drive it (SourceWork).

#include <QString>
#include <QtGlobal>

#include "applications/source_work.h"
#include "core/app_state.h"
#include "instruments/analyzer_profile.h"

namespace quorvel {

class AnalyzerCommands;
class InstrumentSessions;
struct InstrumentState;
struct RunFlags;

struct SignalSourceLinks {
    SourceLimitsRec& limits;  // CoreContext::state.SourceLimits
    InstrumentSessions& sessions;
    InstrumentState& state;
    AnalyzerCommands& commands;
    const RunFlags& flags;  // StopRequested ends the waits early
};

class SignalSource {
  public:
    explicit SignalSource(SignalSourceLinks links) : SourceLimits(links.limits), links_(links) {}

    SourceLimitsRec& SourceLimits;
    // The ramp step range of the power pulse, set with the limits at every start.
    int MinRampSteps = 3;
    int MaxRampSteps = 30;
    bool GeneratorAmEnabled = false;  // "Modulation=AM" of the panel, "AM SG" of the immunity window

    // The external generator is the source (else the tracking generator).
    bool UsesGenerator() const;
    bool AnalyzerConnected() const;
    bool GeneratorConnected() const;
    bool ReceiverConnected() const;
    // The connected analyzer's profile and its model's traits (the tracking generator's quirks).
    const AnalyzerProfile& Profile() const;
    const ModelTraits& Traits() const;
    // The level limits as whole dBm.
    int MinLevel() const;
    int MaxLevel() const;

    // The level and frequency limits of the source in use, and the ramp range 3 to 30.
    void CopyLimits();
    // Tracking generator: level "-20", then off. Signal generator: the minimum level without
    // output switch, then output off.
    void SwitchSourceOff();

    AnalyzerCommands& Commands() const { return links_.commands; }
    const RunFlags& Flags() const { return links_.flags; }
    // Who drives the source now; the Mode menu follows it.
    SourceWork& Work() { return work_; }
    const SourceWork& Work() const { return work_; }

  private:
    SignalSourceLinks links_;
    SourceWork work_;
};

}  // namespace quorvel
