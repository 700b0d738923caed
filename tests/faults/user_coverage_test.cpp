// The user's Stop during the RF coverage drive test, between ticks and inside a tick's sweep wait:
// the tick in hand finishes, the log keeps every line written (appended, never rewritten), the KML
// file holds every logged point, and Start after Stop logs on into the same log.

#include <gtest/gtest.h>

#include "qstring_printer.h"
#include "tests/applications/coverage_fixture.h"

namespace quorvel {
namespace {

struct CoverageCase {
    const char* name;
    int ticksBefore;       // ticks done before the one the Stop meets (or before Stop)
    bool stopInSweepWait;  // the Stop comes while a further tick waits for its sweep
    int loggedPoints;      // ticks logged by the end
};

void PrintTo(const CoverageCase& c, std::ostream* os) {
    *os << c.name;
}

const CoverageCase kCases[] = {
    {"BetweenTicks", 2, false, 2},
    {"InSweepWait", 1, true, 2},
};

int Count(const QByteArray& text, const char* what) {
    return static_cast<int>(text.count(what));
}

class UserStopCoverage : public CoverageFixture, public ::testing::WithParamInterface<CoverageCase> {};

TEST_P(UserStopCoverage, StopKeepsTheLogAndTheTrackAndStartLogsOn) {
    const CoverageCase& c = GetParam();
    mode.Frame141Button18Click();  // Init SA
    mode.Frame141Button14Click();  // Start
    Ticks(c.ticksBefore);
    const QByteArray logBefore = ReadOut(QStringLiteral("coverage.txt"));
    if (c.stopInSweepWait) {
        analyzer.sweepTime = QStringLiteral("2");
        bool clicked = false;
        analyzer.duringSweep = [&] {
            if (!clicked) waits.pump.After(500, [&] { mode.Frame141Button15Click(); });
            clicked = true;
        };
        mode.Timer3Timer();
        analyzer.duringSweep = nullptr;
    } else {
        mode.Frame141Button15Click();
    }

    EXPECT_FALSE(timer.enabled);
    // The log: header plus one line per logged tick, the lines before the Stop unchanged.
    const QByteArray log = ReadOut(QStringLiteral("coverage.txt"));
    EXPECT_TRUE(log.startsWith(logBefore));
    EXPECT_EQ(Count(log, "\r\n"), 1 + c.loggedPoints);
    // One KML file with every logged point on each of the three tracks.
    ASSERT_EQ(KmlFiles().size(), 1);
    EXPECT_EQ(Count(ReadOut(KmlFiles()[0]), ",48.1234567890,"), 3 * c.loggedPoints);
    EXPECT_TRUE(mode.Lists().KmlTrackA.isEmpty());
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();

    // Usable afterwards: Start again logs on into the same file, without a second header.
    mode.Frame141Button14Click();
    EXPECT_TRUE(timer.enabled);
    Ticks(1);
    const QByteArray after = ReadOut(QStringLiteral("coverage.txt"));
    EXPECT_TRUE(after.startsWith(log));
    EXPECT_EQ(Count(after, "\r\n"), 2 + c.loggedPoints);
}

INSTANTIATE_TEST_SUITE_P(Phases, UserStopCoverage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CoverageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvel
