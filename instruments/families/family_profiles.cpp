// The one table of the analyzer families: a new family adds its profile's function here and its
// row below (a test checks every family of families.h has one).

#include "instruments/analyzer_profile.h"

namespace quorvel {

// Each in its family's file under instruments/families/.
const AnalyzerProfile& RigolProfile();
const AnalyzerProfile& SiglentProfile();
const AnalyzerProfile& HamegProfile();
const AnalyzerProfile& RsFpcProfile();
const AnalyzerProfile& RsFphProfile();
const AnalyzerProfile& OwonXsaProfile();
const AnalyzerProfile& OwonHsaProfile();
const AnalyzerProfile& UniTProfile();
const AnalyzerProfile& VoskReceiverProfile();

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
