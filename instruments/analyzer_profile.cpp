#include "instruments/analyzer_profile.h"

#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

// Every family with a profile, in family order (the order of the model rows).
constexpr int kFamilies[] = {kFamilyRigol,   kFamilySiglent, kFamilyHameg, kFamilyRsFpc,       kFamilyRsFph,
                             kFamilyOwonXsa, kFamilyOwonHsa, kFamilyUniT,  kFamilyVoskReceiver};

}  // namespace

const AnalyzerProfile& ProfileFor(const InstrumentState& state) {
    return ProfileFor(state.InstrumentFamily);
}

ModelTraits ModelTraitsFor(const InstrumentState& state) {
    ModelTraits traits;
    for (int family : kFamilies) {
        if (const auto add = ProfileFor(family).addModelTraits) add(state, traits);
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

}  // namespace quorvel
