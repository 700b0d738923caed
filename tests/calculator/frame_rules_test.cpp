#include "calculator/frame_rules.h"

#include <gtest/gtest.h>

namespace tilmora {
namespace {

TEST(TilmoraFrame, StyleFromCommandLine) {
    struct Case {
        QStringList arguments;
        const char* style;
    } cases[] = {
        {{}, "Auric"},
        {{""}, "Auric"},
        {{"Luna"}, "Luna"},
        {{"luna"}, "Luna"},
        {{"CYAN DUSK"}, "Cyan Dusk"},
        {{"\"Slate Classico\""}, "Slate Classico"},                // quotes that reached us unparsed
        {{"Charcoal Dark Slate", "Luna"}, "Charcoal Dark Slate"},  // only the first counts
        {{"Windows10"}, "Windows10"},                              // quorvel's own list must be found here
        {{"Glossy"}, "Auric"},
        {{"Luna "}, "Auric"},
        {{"\"\""}, "Auric"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleForArguments(c.arguments), QString::fromUtf8(c.style))
            << c.arguments.join('|').toStdString();
}

TEST(TilmoraFrame, FindsStylesByName) {
    // A few names by hand: some of those quorvel sends and one of the calculator's own.
    for (const char* name : {"Windows", "Lavender Classico", "Turquoise Gray", "Emerald Light Slate"})
        EXPECT_EQ(FindStyleName(QString::fromUtf8(name)), QString::fromUtf8(name));
    EXPECT_EQ(FindStyleName("turquoise gray"), "Turquoise Gray");
    EXPECT_TRUE(FindStyleName("Glossy").isEmpty());
}

TEST(TilmoraFrame, ScreenScaling) {
    struct Case {
        int width;
        double ppi;
        double rule;  // the raw rule
        int applied;  // rounded half to even, never below 50
    } cases[] = {
        {1920, 96, 100, 100},
        {1920, 120, 76, 76},
        {1920, 72, 124, 124},
        {1280, 96, 50, 50},
        {2560, 96, 133.333333, 133},
        {2560, 144, 100, 100},
        {3840, 96, 200, 200},
        {1600, 96, 80, 80},
        {1536, 96, 75, 75},
        {1366, 120, 18.887262, 50},  // the rule alone would leave a fifth of the window
        {1280, 120, 0, 50},
        {960, 96, 0, 50},
        {800, 96, -40, 50},
        {1800, 96, 93.333333, 93},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ScreenScalePercent(c.width, c.ppi), c.rule, 1e-5) << c.width << "@" << c.ppi;
        EXPECT_EQ(WindowScalePercent(c.width, c.ppi), c.applied) << c.width << "@" << c.ppi;
    }
    EXPECT_EQ(WindowScalePercent(0, 96), 100);
}

TEST(TilmoraFrame, ScaleRoundsHalvesToEven) {
    // 1920 wide: S = 100 - d, so a fractional ppi gives an exact half.
    EXPECT_EQ(WindowScalePercent(1920, 96.5), 100);  // 99.5 -> 100
    EXPECT_EQ(WindowScalePercent(1920, 97.5), 98);   // 98.5 -> 98
}

}  // namespace
}  // namespace tilmora
