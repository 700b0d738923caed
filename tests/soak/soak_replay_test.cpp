// A short replay of the soak: two passes of the whole program over LAN with few segments, each
// measuring, re-measuring its peaks, saving the chart file and exporting the CSV file without a
// box or a red line, and the second pass measuring as much as the first.

#include <gtest/gtest.h>

#include "soak_run.h"

using namespace quorvel;

TEST(SoakReplay, TwoPassesMeasureRemeasureAndWriteTheirFiles) {
    SoakOptions options;
    options.segments = 4;
    SoakRun soak(options);
    ASSERT_TRUE(soak.Start()) << soak.Problems().join(" | ").toStdString();
    const SoakPass first = soak.RunPass(1);
    const SoakPass second = soak.RunPass(2);
    for (const SoakPass& pass : {first, second}) {
        EXPECT_TRUE(pass.problems.isEmpty()) << pass.problems.join(" | ").toStdString();
        EXPECT_GE(pass.rawPoints, 4 * 600);
        EXPECT_GT(pass.peaks, 0);
        EXPECT_GT(pass.remeasured, 0);
        EXPECT_GT(pass.chartFileBytes, 0);
        EXPECT_GT(pass.csvLines, pass.rawPoints / 4);
        EXPECT_GT(pass.rssEndKb, 0);
    }
    EXPECT_EQ(second.rawPoints, first.rawPoints);
    EXPECT_EQ(second.peaks, first.peaks);
    EXPECT_EQ(second.chartFileBytes, first.chartFileBytes);
    EXPECT_EQ(second.csvLines, first.csvLines);
}
