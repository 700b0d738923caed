#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "core/settings.h"
#include "instruments/analyzer_identification.h"
#include "instruments/analyzer_profile.h"
#include "sim_profile.h"

namespace quorvel {
namespace {

// The table of families lists every family number of family_codes.h, each with its own profile.
TEST(FamilyProfiles, EveryFamilyHasAProfile) {
    std::vector<int> listed;
    for (const FamilyProfile& row : FamilyProfiles()) listed.push_back(row.family);
    EXPECT_EQ(listed, std::vector<int>(std::begin(kFamilies), std::end(kFamilies)));
    for (const int family : kFamilies) {
        SCOPED_TRACE(family);
        EXPECT_EQ(ProfileFor(family).family, family);
    }
}

// The identification tests the identity rows of exactly the families that have some, each once.
TEST(FamilyProfiles, TheIdentityRowOrderNamesEveryFamilyWithIdentityRowsOnce) {
    const std::span<const int> order = IdentityRowOrder();
    for (const FamilyProfile& row : FamilyProfiles()) {
        SCOPED_TRACE(row.family);
        const bool hasRows = !row.profile().identityRows.empty();
        EXPECT_EQ(std::count(order.begin(), order.end(), row.family), hasRows ? 1 : 0);
    }
    EXPECT_EQ(std::count(order.begin(), order.end(), kFamilyNone), 0);
}

TEST(FamilyProfiles, RowsAreInFamilyOrderAndNameTheirOwnProfile) {
    int previous = kFamilyNone;
    for (const FamilyProfile& row : FamilyProfiles()) {
        EXPECT_GT(row.family, previous) << "the model rows apply in family order";
        EXPECT_EQ(row.profile().family, row.family);
        previous = row.family;
    }
    EXPECT_EQ(ProfileFor(kFamilyNone).family, kFamilyNone);
}

// Whatever analyzer was identified before, an identified family's own sweep delay applies.
TEST(FamilyProfiles, NoIdentifiedAnalyzerKeepsThePreviousSweepDelay) {
    const Settings settings;
    InstrumentState previous;
    previous.ModelSweepDelayMs = 123457;
    for (const SimProfile& profile : SimProfiles()) {
        SCOPED_TRACE(profile.name);
        const auto r = IdentifyAnalyzer(QString::fromStdString(profile.identity + profile.terminator),
                                        settings, previous);
        if (!r.Supported()) continue;
        EXPECT_NE(r.state.ModelSweepDelayMs, previous.ModelSweepDelayMs);
    }
}

}  // namespace
}  // namespace quorvel
