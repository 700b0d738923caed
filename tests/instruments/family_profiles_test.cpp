#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <set>

#include "core/settings.h"
#include "instruments/analyzer_identification.h"
#include "instruments/analyzer_profile.h"
#include "sim_profile.h"

namespace quorvel {
namespace {

struct NamedFamily {
    QString name;
    int number;
};

// The family numbers as families.h declares them, read from the header itself so that a family
// added there without a profile is caught here.
std::vector<NamedFamily> FamiliesOfTheHeader() {
    QFile file(QStringLiteral(QV_SOURCE_DIR "/instruments/families.h"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression kFamily(QStringLiteral(R"(inline constexpr int (kFamily\w+) = (\d+);)"));
    std::vector<NamedFamily> families;
    for (auto it = kFamily.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) != QLatin1String("kFamilyNone"))
            families.push_back({m.captured(1), m.captured(2).toInt()});
    }
    return families;
}

TEST(FamilyProfiles, EveryFamilyOfTheHeaderHasAProfile) {
    const std::vector<NamedFamily> families = FamiliesOfTheHeader();
    ASSERT_FALSE(families.empty()) << "families.h not read";
    std::set<int> listed;
    for (const FamilyProfile& row : FamilyProfiles()) listed.insert(row.family);
    for (const NamedFamily& family : families) {
        SCOPED_TRACE(family.name.toStdString());
        EXPECT_TRUE(listed.count(family.number)) << "no row in the family table";
        EXPECT_EQ(ProfileFor(family.number).family, family.number);
    }
    EXPECT_EQ(listed.size(), families.size()) << "a row for a family families.h does not declare";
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
