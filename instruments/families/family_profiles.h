#pragma once

// The families' profiles, each in its own file under instruments/families/; the table of
// family_profiles.cpp (FamilyProfiles) is the one place that maps a family number to one of them.

#include "instruments/analyzer_profile.h"

namespace quorvel {

const AnalyzerProfile& RigolProfile();
const AnalyzerProfile& SiglentProfile();
const AnalyzerProfile& HamegProfile();
const AnalyzerProfile& RsFpcProfile();
const AnalyzerProfile& RsFphProfile();
const AnalyzerProfile& OwonXsaProfile();
const AnalyzerProfile& OwonHsaProfile();
const AnalyzerProfile& UniTProfile();
const AnalyzerProfile& VoskReceiverProfile();

}  // namespace quorvel
