#include "instruments/analyzer_profile.h"

#include "instruments/families/family_profiles.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

// Every family with a profile, in family order (the order of the model rows).
constexpr int kFamilies[] = {kFamilyRigol,   kFamilySiglent, kFamilyHameg, kFamilyRsFpc,       kFamilyRsFph,
                             kFamilyOwonXsa, kFamilyOwonHsa, kFamilyUniT,  kFamilyVoskReceiver};

}  // namespace

const AnalyzerProfile& ProfileFor(int family) {
    static const AnalyzerProfile kNone;
    switch (family) {
        case kFamilyRigol:
            return RigolProfile();
        case kFamilySiglent:
            return SiglentProfile();
        case kFamilyHameg:
            return HamegProfile();
        case kFamilyRsFpc:
            return RsFpcProfile();
        case kFamilyRsFph:
            return RsFphProfile();
        case kFamilyOwonXsa:
            return OwonXsaProfile();
        case kFamilyOwonHsa:
            return OwonHsaProfile();
        case kFamilyUniT:
            return UniTProfile();
        case kFamilyVoskReceiver:
            return VoskReceiverProfile();
        default:
            return kNone;
    }
}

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
