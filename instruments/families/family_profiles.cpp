#include "instruments/families/family_profiles.h"

namespace quorvel {

namespace {

constexpr FamilyProfile kFamilyProfiles[] = {
    {kFamilyRigol, RigolProfile},
    {kFamilySiglent, SiglentProfile},
    {kFamilyHameg, HamegProfile},
    {kFamilyRsFpc, RsFpcProfile},
    {kFamilyRsFph, RsFphProfile},
    {kFamilyOwonXsa, OwonXsaProfile},
    {kFamilyOwonHsa, OwonHsaProfile},
    {kFamilyUniT, UniTProfile},
    {kFamilyVoskReceiver, VoskReceiverProfile},
};

}  // namespace

std::span<const FamilyProfile> FamilyProfiles() {
    return kFamilyProfiles;
}

const AnalyzerProfile& ProfileFor(int family) {
    static const AnalyzerProfile kNone;
    for (const FamilyProfile& row : kFamilyProfiles) {
        if (row.family == family) return row.profile();
    }
    return kNone;
}

}  // namespace quorvel
