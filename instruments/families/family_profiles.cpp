// The one table of the analyzer families: a new family adds its profile's function here, its row
// below (in the order of kFamilies, family_codes.h: the build checks both list the same), and its
// place in the order of the identity rows.

#include <iterator>

#include "instruments/analyzer_profile.h"
#include "instruments/family_codes.h"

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

constexpr bool ListsEveryFamilyInOrder() {
    if (std::size(kFamilyProfiles) != std::size(kFamilies)) return false;
    for (size_t i = 0; i < std::size(kFamilies); ++i) {
        if (kFamilyProfiles[i].family != kFamilies[i]) return false;
    }
    return true;
}
static_assert(ListsEveryFamilyInOrder(), "the table lists the families of kFamilies, in that order");

// The order in which the identification tests the families' identity rows (identity_rows.h):
// every row that matches applies, so a reply that holds the words of two families is identified
// as the later one. The receiver has none: its link sets the family.
constexpr int kIdentityRowOrder[] = {kFamilyOwonXsa, kFamilyOwonHsa, kFamilyRigol, kFamilyUniT,
                                     kFamilySiglent, kFamilyHameg,   kFamilyRsFpc, kFamilyRsFph};

}  // namespace

std::span<const FamilyProfile> FamilyProfiles() {
    return kFamilyProfiles;
}

std::span<const int> IdentityRowOrder() {
    return kIdentityRowOrder;
}

const AnalyzerProfile& ProfileFor(int family) {
    static const AnalyzerProfile kNone;
    for (const FamilyProfile& row : kFamilyProfiles) {
        if (row.family == family) return row.profile();
    }
    return kNone;
}

}  // namespace quorvel
