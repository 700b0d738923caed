/*
 * Answers the generator panel's and immunity window's questions about the signal source from the
 * shared sessions and instrument state, and sets its limits and switches it off. UsesGenerator
 * decides between the external generator and the tracking generator. CopyLimits copies that
 * source's limits into the shared SourceLimits, which MinLevel, MaxLevel and SwitchSourceOff read,
 * so they reflect the source as of the last CopyLimits.
 */
#include "applications/signal_source.h"

#include "core/run_flags.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/commands_analyzer.h"
#include "instruments/instrument_state.h"
#include "instruments/sessions.h"

namespace quorvel {

namespace {
constexpr int kRampStepsMin = 3;
constexpr int kRampStepsMax = 30;
}  // namespace

bool SignalSource::UsesGenerator() const {
    // The same test as GeneratorConnected: while an external generator is connected, it is always
    // the source.
    return links_.sessions.GeneratorConnected;
}
bool SignalSource::AnalyzerConnected() const {
    return links_.sessions.AnalyzerConnected;
}
bool SignalSource::GeneratorConnected() const {
    return links_.sessions.GeneratorConnected;
}
bool SignalSource::ReceiverConnected() const {
    return links_.sessions.ReceiverConnected;
}
const AnalyzerProfile& SignalSource::Profile() const {
    return ProfileFor(links_.state);
}
const ModelTraits& SignalSource::Traits() const {
    return links_.state.modelTraits;
}
int SignalSource::MinLevel() const {
    // Rounded half away from zero: -0.5 dBm gives -1, and 12.5 gives 13.
    return RoundHalfAway(SourceLimits.MinLevelDbm);
}
int SignalSource::MaxLevel() const {
    return RoundHalfAway(SourceLimits.MaxLevelDbm);
}

void SignalSource::CopyLimits() {
    if (UsesGenerator()) {
        const GeneratorLimitsRec& g = links_.state.GeneratorLimits;
        SourceLimits.MinLevelDbm = g.MinLevelDbm;
        SourceLimits.MaxLevelDbm = g.MaxLevelDbm;
        SourceLimits.MinFreqHz = g.MinFreqHz;
        SourceLimits.MaxFreqHz = g.MaxFreqHz;
    } else {
        const TrackingGeneratorLimitsRec& t = links_.state.TrackingGeneratorLimits;
        SourceLimits.MinLevelDbm = t.MinLevelDbm;
        SourceLimits.MaxLevelDbm = t.MaxLevelDbm;
        SourceLimits.MinFreqHz = t.MinFreqHz;
        SourceLimits.MaxFreqHz = t.MaxFreqHz;
    }
    // The ramp range is reset on every copy, whichever source is in use.
    MinRampSteps = kRampStepsMin;
    MaxRampSteps = kRampStepsMax;
}

void SignalSource::SwitchSourceOff() {
    AnalyzerCommands& c = links_.commands;
    if (UsesGenerator()) {
        // MinLevel rounds the copied limit, so this sets the level CopyLimits last took from the
        // generator's limits.
        c.SetGeneratorLevel(QString::number(MinLevel()), 0);
        c.SetGeneratorOutputOff();
    } else {
        // The tracking generator gets a fixed "-20" before it is switched off, whatever its
        // limits.
        c.SetTrackingGeneratorLevel(QStringLiteral("-20"));
        c.SetTrackingGeneratorOff();
    }
}

}  // namespace quorvel
