/*
 * Checks the analyzer simulator's trace encoders and its synthetic spectrum. One test covers IEEE
 * binary blocks in both byte orders. Others cover number formatting at a fixed text width, and
 * ASCII lists with an optional length header and trailing comma. The last checks that the
 * generated levels repeat for the same seed and change with another seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim_trace.h"

namespace quorvel {
namespace {

TEST(SimTrace, BlockEncodesHeaderAndFloatsInEitherByteOrder) {
    const std::vector<float> values = {1.0f, -2.5f};
    // 1.0f = 3F 80 00 00, -2.5f = C0 20 00 00.
    const std::string little = EncodeIeeeBlock(values, false, 9);
    // Little-endian reverses each float's four bytes. "#9" is followed by nine digits giving the
    // payload length: 8 bytes for two floats.
    EXPECT_EQ(little, std::string("#9000000008\x00\x00\x80\x3F\x00\x00\x20\xC0", 19));
    // With a header digit of 6 the length takes six digits ("000008"), and big-endian keeps each
    // float's bytes in the order shown above.
    const std::string big = EncodeIeeeBlock(values, true, 6);
    EXPECT_EQ(big, std::string("#6000008\x3F\x80\x00\x00\xC0\x20\x00\x00", 16));
}

TEST(SimTrace, ValueFormsKeepTheirWidth) {
    struct Case {
        double value;
        int width;
        std::string text;
    };
    // Width 16 leaves room for 10 fraction digits, and a minus sign takes one of them, as the 9
    // digits of -7.954321289e+01 show. Width 13 works the same way with 7 and 6 digits. Width 0
    // gives fixed notation with two decimals. NaN prints as "NaN" whatever the width.
    const Case cases[] = {
        {-79.54321289, 16, "-7.954321289e+01"},
        {27.5, 16, "2.7500000000e+01"},
        {-79.5, 13, "-7.950000e+01"},
        {3.25, 13, "3.2500000e+00"},
        {-95.126, 0, "-95.13"},
        {NAN, 16, "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatSimValue(c.value, c.width), c.text) << c.value;
}

TEST(SimTrace, AsciiListHeadersAndTrailingComma) {
    SimTraceFormat format;
    format.valueWidth = 0;
    EXPECT_EQ(EncodeAsciiList({-1.0f, -2.0f}, format), "-1.00,-2.00");
    format.trailingComma = true;
    EXPECT_EQ(EncodeAsciiList({-1.0f, -2.0f}, format), "-1.00,-2.00,");
    format.trailingComma = false;
    format.asciiHeader = "#4";  // counts the bytes behind it
    // "#4" plus the four digits "0011": "-1.00,-2.00" is 11 bytes long.
    EXPECT_EQ(EncodeAsciiList({-1.0f, -2.0f}, format), "#40011-1.00,-2.00");
    format.asciiHeader = "#9";
    // With "#9" the length takes nine digits: "-1.00" is 5 bytes.
    EXPECT_EQ(EncodeAsciiList({-1.0f}, format), "#9000000005-1.00");
}

TEST(SimTrace, LevelsAreDeterministicWithPeaksAboveTheNoise) {
    const auto first = SimulatedTraceLevels(601, 42);
    ASSERT_EQ(first.size(), 601u);
    EXPECT_EQ(first, SimulatedTraceLevels(601, 42));
    EXPECT_NE(first, SimulatedTraceLevels(601, 43));
    // The strongest peak sits at 42 % of the span; the floor stays near -95 dBm.
    EXPECT_NEAR(first[252], -30.0, 0.5);
    EXPECT_LT(first[600], -85.0);
    EXPECT_GT(first[600], -105.0);
    // Zero points give an empty vector rather than a failure.
    EXPECT_TRUE(SimulatedTraceLevels(0, 1).empty());
}

}  // namespace
}  // namespace quorvel
