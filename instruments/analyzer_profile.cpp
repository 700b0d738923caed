/*
 * Answers the per-family questions from the profile table: the identified family's profile, the
 * traits every family adds for a state, the family's sequence for a segment, and which segment
 * loop the identified analyzer runs.
 */
#include "instruments/analyzer_profile.h"

#include "instruments/instrument_state.h"

namespace quorvel {

const AnalyzerProfile& ProfileFor(const InstrumentState& state) {
    return ProfileFor(state.InstrumentFamily);
}

ModelTraits ModelTraitsFor(const InstrumentState& state) {
    ModelTraits traits;
    // Every family's hook is asked, not only the identified family's; each hook decides from the
    // state whether it adds anything.
    for (const FamilyProfile& row : FamilyProfiles()) {
        if (const auto add = row.profile().addModelTraits) add(state, traits);
    }
    return traits;
}

const SequencePlan* ChooseSequence(const SequenceChoice& choice) {
    const AnalyzerProfile& profile = ProfileFor(choice.family);
    return profile.chooseSequence ? profile.chooseSequence(choice) : nullptr;
}

SequenceChoice ChoiceFor(const InstrumentState& s, bool realTime, bool twoTraces) {
    return {s.InstrumentFamily, s.InstrumentModel, s.SiglentSubModel, s.UnitSubModel,
            s.OwonSubModel,     s.FirmwareVersion, realTime,          twoTraces};
}

SegmentLoopKind SegmentLoopFor(const InstrumentState& state, bool realTime, bool twoTraces) {
    if (!AnalyzerIdentified(state)) return SegmentLoopKind::None;
    const AnalyzerProfile& profile = ProfileFor(state);
    // A loop other than Sequences, or a family that shows its own unknown-firmware box, is
    // returned as the profile states; otherwise Sequences holds only when a plan exists for this
    // model and firmware.
    if (profile.segmentLoop != SegmentLoopKind::Sequences || profile.unknownFirmwareBox)
        return profile.segmentLoop;
    return ChooseSequence(ChoiceFor(state, realTime, twoTraces)) ? SegmentLoopKind::Sequences
                                                                 : SegmentLoopKind::None;
}

}  // namespace quorvel
