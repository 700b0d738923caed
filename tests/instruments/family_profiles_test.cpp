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

// Whether Play measures the identified analyzer or tells line 415 has one answer, SegmentLoopFor,
// for every family and model: an identified analyzer that no segment sequence reads (the Hameg,
// a UNI-T of none of the four models, an OWON XSA or NSA of neither series, a Rigol RSA with two
// traces and real time at once is not one: real time wins) gets None; the Siglent tells a
// firmware no row names itself, in its loop (box 12).
TEST(FamilyProfiles, SegmentLoopForAnswersForEveryIdentifiedAnalyzer) {
    using K = SegmentLoopKind;
    struct Case {
        const char* reply;
        bool realTime;
        bool twoTraces;
        K loop;
    };
    const Case cases[] = {
        {"Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n", false, false, K::Sequences},
        {"Rigol Technologies,DSA1030,DSA1A123456789,00.01.00.00.01\n", false, true, K::Sequences},
        {"Rigol Technologies,RSA3030E,RSA3E123456789,00.01.05.00.00\n", true, false, K::Sequences},
        {"Rigol Technologies,RSA3030E,RSA3E123456789,00.01.05.00.00\n", false, true, K::Sequences},
        {"Rigol Technologies,RSA3045E,RSA3G123456789,00.01.05.00.00\n", false, false,
         K::None},  // not identified
        {"Siglent Technologies,SSA3021X,SSA3XAAQ123456,3.2.2.5.1R2\n", false, false, K::Sequences},
        {"Siglent Technologies,SSA3021X,SSA3XAAQ123456,1.3.0.0\n", false, false, K::Sequences},  // box 12
        {"Siglent Technologies,SVA1032X,SVA1XEAX123456,2.2.1.2.5\n", false, false, K::Sequences},
        {"Rohde&Schwarz,FPC1500,1328.6660K02/101234,1.30\n", false, false, K::Scan},
        {"Rohde&Schwarz,FPH,1321.1111K13/100001,1.60\n", false, false, K::Scan},
        {"Hameg Instruments,HMS3010,012345678,1.5\n", false, false, K::None},
        {"OWON,XSA1036-TG,2052004,V3.3.0\r\n", false, false, K::Sequences},
        {"OWON,XSA815-TG,2052005,V3.3.0\r\n", false, false, K::Sequences},
        {"OWON,NSA1015-TG,2052006,V3.3.0\r\n", false, true, K::Sequences},
        {"OWON,XSA3036-TG,2052011,V3.3.0\r\n", false, false, K::None},
        {"OWON,NSA2015,2052012,V3.3.0\r\n", false, false, K::None},
        {"OWON,HSA1016-TG,2052007,V3.3.0\r\n", false, false, K::Sequences},
        {"UNI-T,UTS3036B,3036B2021001,V1.01.0001\r\n", false, false, K::Sequences},
        {"UNI-T,UTS1015,1015A2021001,V1.01.0001\r\n", false, true, K::Sequences},
        {"UNI-T,UTS5000,5000A2021001,V1.01.0001\r\n", false, false, K::None},
        {"UNI-T,UTS5000,5000A2021001,V1.01.0001\r\n", false, true, K::None},
        {"Keysight Technologies,N9320B,CN0000001,A.01.00\n", false, false, K::None},
    };
    const Settings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + (c.realTime ? " real time" : "") +
                     (c.twoTraces ? " two traces" : ""));
        const InstrumentState state = IdentifyAnalyzer(QString::fromLatin1(c.reply), settings, {}).state;
        EXPECT_EQ(SegmentLoopFor(state, c.realTime, c.twoTraces), c.loop);
    }
    // The receiver, which its link identifies, is measured by its sequence.
    InstrumentState receiver;
    receiver.InstrumentFamily = kFamilyVoskReceiver;
    EXPECT_EQ(SegmentLoopFor(receiver, false, false), K::Sequences);
}

// Every simulated analyzer that the identification supports is measured, but for the ones the
// program identifies without a segment sequence for them.
TEST(FamilyProfiles, EverySimulatedAnalyzerIsMeasuredButTheOnesWithoutASequence) {
    const Settings settings;
    const std::vector<std::string> notMeasured = {"hameg-hms3010", "unit-uts5000"};
    for (const SimProfile& profile : SimProfiles()) {
        SCOPED_TRACE(profile.name);
        const auto r =
            IdentifyAnalyzer(QString::fromStdString(profile.identity + profile.terminator), settings, {});
        if (!r.Supported()) continue;
        const bool measured = SegmentLoopFor(r.state, false, false) != SegmentLoopKind::None;
        EXPECT_EQ(measured,
                  std::find(notMeasured.begin(), notMeasured.end(), profile.name) == notMeasured.end());
    }
}

}  // namespace
}  // namespace quorvel
