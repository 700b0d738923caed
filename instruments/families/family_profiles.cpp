#include "instruments/families/family_profiles.h"

namespace quorvel {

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

}  // namespace quorvel
