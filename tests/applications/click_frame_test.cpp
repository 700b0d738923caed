// Zero-span frames decoded byte for byte: header forms, byte orders, the values that end a frame,
// the dBuV additions; and what a frame's decoding shows (messages 71, 4 and 5).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "applications/click_frame.h"
#include "click_fixture.h"
#include "core/message_catalogue.h"
#include "instruments/family_codes.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// Each of the three values is exact in float, so after decoding it compares equal as a double.
const std::vector<float> kThree = {10.5f, -20.25f, 66.0f};

// A test fills the target with a marker value, so it can tell which slots the decode wrote and
// which it left alone.
clicks Filled(double value) {
    clicks c;
    c.fill(value);
    return c;
}

// Each case builds the block in the byte order the decoder should pick, so the three samples only
// come back when the sent order and the chosen order agree.
TEST(ClickFrameDecode, ByteOrderFollowsInvertIeeeAndTheIdentificationFlag) {
    const struct {
        const char* name;
        int invert;
        bool bigEndianFlag;
        int model;
        bool sentBigEndian;
    } cases[] = {
        {"automatic, flag clear: little-endian", -1, false, kModelDsa815, false},
        {"automatic, flag set: big-endian", -1, true, kModelDsa815, true},
        {"0: little-endian even with the flag", 0, true, kModelDsa815, false},
        {"positive: big-endian", 1, false, kModelDsa815, true},
        {"RSA: big-endian whatever the setting", 0, false, kModelRsa, true},
    };
    for (const auto& c : cases) {
        TraceReaderContext context;
        context.SweepPoints = 3;
        context.Invert_IEEE = c.invert;
        context.RigolBigEndianBlock = c.bigEndianFlag;
        context.InstrumentModel = c.model;
        context.ADD107 = QStringLiteral("0");  // no addition for the RSA
        clicks samples = Filled(-1);
        const ClickFrameDecode d =
            DecodeClickFrame(Block(kThree, c.sentBigEndian, c.model == kModelRsa ? 6 : 9), context, samples);
        EXPECT_EQ(d.stored, 3) << c.name;
        EXPECT_EQ(d.boxMessage, 0) << c.name;
        EXPECT_DOUBLE_EQ(samples[0], 10.5) << c.name;
        EXPECT_DOUBLE_EQ(samples[1], -20.25) << c.name;
        EXPECT_DOUBLE_EQ(samples[2], 66.0) << c.name;
        // Only three values are sent, so slot 3 keeps the -1 fill.
        EXPECT_DOUBLE_EQ(samples[3], -1) << c.name << ": beyond the reply stays";
    }
}

TEST(ClickFrameDecode, ExpectedLengthIsTwelveOrNineBytesBeyondTheSamples) {
    TraceReaderContext context;
    context.SweepPoints = 3;
    clicks samples{};
    // "#9" + 9 digits + 12 data bytes + LF = 24 = 3 x 4 + 12.
    EXPECT_FALSE(DecodeClickFrame(Block(kThree, false, 9), context, samples).wrongSize);
    // A CR LF ending makes the reply 25 bytes against the expected 24, so the size check fails.
    EXPECT_TRUE(DecodeClickFrame(Block(kThree, false, 9, "\r\n"), context, samples).wrongSize);
    // The RSA's "#6" header: 8 + 12 + LF = 21 = 3 x 4 + 9.
    context.InstrumentModel = kModelRsa;
    EXPECT_FALSE(DecodeClickFrame(Block(kThree, true, 6), context, samples).wrongSize);
    // 601 x 4 = 2404 data bytes; adding 12 gives 2416, while the RSA's shorter header gives 2404 +
    // 9 = 2413.
    EXPECT_EQ(ClickFrameExpectedBytes(601, kModelDsa815), 2416);
    EXPECT_EQ(ClickFrameExpectedBytes(601, kModelRsa), 2413);
}

// 872 x 4 + 12 = 3500 sits exactly at the floor, 873 x 4 + 12 = 3504 goes past it, and the RSA's
// 3001 x 4 + 9 = 12013.
TEST(ClickFrameDecode, ReadAsksForTheExpectedLengthAndAtLeast3500Bytes) {
    EXPECT_EQ(ClickFrameReadBytes(601, kModelDsa815), 3500);
    EXPECT_EQ(ClickFrameReadBytes(872, kModelDsa815), 3500);
    EXPECT_EQ(ClickFrameReadBytes(873, kModelDsa815), 3504);
    EXPECT_EQ(ClickFrameReadBytes(3001, kModelRsa), 12013);
}

TEST(ClickFrameDecode, WholeGroupsToTheEndOfTheReplyFromByteDPlus2OrFromByte2) {
    TraceReaderContext context;
    context.SweepPoints = 3;
    context.Invert_IEEE = 0;
    clicks samples = Filled(-1);
    // No "#": the data start at byte 2; the last group of 3 bytes is no value.
    QByteArray reply = "xy" + Float32(1.0f, false) + Float32(2.0f, false) + "abc";
    // The reply has 2 + 4 + 4 + 3 = 13 bytes against the expected 3 x 4 + 12 = 24, so wrongSize is
    // set and only the two whole groups are stored.
    ClickFrameDecode d = DecodeClickFrame(reply, context, samples);
    EXPECT_EQ(d.stored, 2);
    EXPECT_TRUE(d.wrongSize);
    EXPECT_DOUBLE_EQ(samples[0], 1.0);
    EXPECT_DOUBLE_EQ(samples[1], 2.0);
    EXPECT_DOUBLE_EQ(samples[2], -1);

    // "#2" and two length digits that are not read: data from byte 4.
    samples = Filled(-1);
    // The digit after "#" counts the length digits, so the data start at byte 2 + 2 = 4.
    reply = "#2??" + Float32(5.0f, false);
    d = DecodeClickFrame(reply, context, samples);
    EXPECT_EQ(d.stored, 1);
    EXPECT_DOUBLE_EQ(samples[0], 5.0);

    // A reply of nothing or of its header alone stores nothing.
    for (const QByteArray& empty : {QByteArray(), QByteArray("#"), QByteArray("#9000000012")}) {
        samples = Filled(-1);
        EXPECT_EQ(DecodeClickFrame(empty, context, samples).stored, 0);
        EXPECT_DOUBLE_EQ(samples[0], -1);
    }
}

TEST(ClickFrameDecode, AtMost1001SamplesAreStored) {
    TraceReaderContext context;
    context.SweepPoints = 1200;
    context.Invert_IEEE = 0;
    clicks samples{};
    std::vector<float> values(1200, 3.0f);
    values[1000] = 7.0f;
    // The block has 1200 x 4 + 12 bytes, matching the 1200 sweep points, so the size is right even
    // though fewer samples are kept.
    const ClickFrameDecode d = DecodeClickFrame(Block(values, false), context, samples);
    EXPECT_EQ(d.stored, kClickSamples);
    // Index 1000 is the last slot kept, so the 7 placed there is the final value stored.
    EXPECT_DOUBLE_EQ(samples[1000], 7.0);
    EXPECT_FALSE(d.wrongSize);
}

TEST(ClickFrameDecode, AnEndingValueStopsTheFrameTheValuesBeforeStay) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        float bad;
        int box;
    } cases[] = {
        {"NaN", nan, 5}, {"above 100000", 1e6f, 5}, {"infinite", inf, 4}, {"minus infinite", -inf, 4}};
    for (const auto& c : cases) {
        TraceReaderContext context;
        context.SweepPoints = 4;
        context.Invert_IEEE = 0;
        clicks samples = Filled(-1);
        const ClickFrameDecode d = DecodeClickFrame(Block({1, 2, c.bad, 4}, false), context, samples);
        EXPECT_EQ(d.boxMessage, c.box) << c.name;
        // Values 1 and 2 come before the ending value at index 2, so exactly two are stored.
        EXPECT_EQ(d.stored, 2) << c.name;
        EXPECT_DOUBLE_EQ(samples[1], 2) << c.name;
        EXPECT_DOUBLE_EQ(samples[2], -1) << c.name << ": the frame ends before it";
        EXPECT_DOUBLE_EQ(samples[3], -1) << c.name;
    }
    // 100000 itself is a level.
    TraceReaderContext context;
    context.SweepPoints = 1;
    context.Invert_IEEE = 0;
    clicks samples{};
    // 100000 is the boundary itself; only values strictly above it end a frame.
    EXPECT_EQ(DecodeClickFrame(Block({100000.0f}, false), context, samples).boxMessage, 0);
}

// Each rule that applies adds kDbmToDbuv once: Sweep_Add_107dB on any model, and on the RSA an
// ADD107 of "1", or an empty ADD107 with dBm readings. With both rules the reading rises by twice
// that amount.
TEST(ClickFrameDecode, DbuvAdditionsAddUp) {
    const struct {
        const char* name;
        bool add107;
        int model;
        const char* add107Setting;
        bool rsaDbm;
        double added;
    } cases[] = {
        {"nothing", false, kModelDsa815, "", true, 0},
        {"Sweep_Add_107dB", true, kModelDsa815, "1", true, kDbmToDbuv},
        {"RSA, ADD107 1", false, kModelRsa, "1", false, kDbmToDbuv},
        {"RSA, ADD107 empty, dBm readings", false, kModelRsa, "", true, kDbmToDbuv},
        {"RSA, ADD107 empty, dBuV readings", false, kModelRsa, "", false, 0},
        {"RSA, ADD107 0", true, kModelRsa, "0", true, kDbmToDbuv},
        {"RSA, both", true, kModelRsa, "1", true, 2 * kDbmToDbuv},
        {"RSA, both, empty", true, kModelRsa, "", true, 2 * kDbmToDbuv},
    };
    for (const auto& c : cases) {
        TraceReaderContext context;
        context.SweepPoints = 1;
        context.InstrumentModel = c.model;
        context.Sweep_Add_107dB = c.add107;
        context.ADD107 = QString::fromLatin1(c.add107Setting);
        context.RsaReadingsInDbm = c.rsaDbm;
        // Positive Invert_IEEE picks big-endian, which matches the big-endian block sent below for
        // both models.
        context.Invert_IEEE = 1;  // big-endian for every model
        clicks samples{};
        DecodeClickFrame(Block({-40.0f}, true, c.model == kModelRsa ? 6 : 9), context, samples);
        // The float reading and the double addition are summed, so the check allows a small
        // tolerance.
        EXPECT_NEAR(samples[0], -40.0 + c.added, 1e-9) << c.name;
    }
}

// ---- What a frame's decoding shows ----------------------------------------------------------------

class ClickFrameShown : public ClickModeFixture {};

TEST_F(ClickFrameShown, ShortReplyGivesMessage71AndKeepsTheTailOfThePreviousFrame) {
    StartAt(6, 400, 66);
    Feed({20, 21, 22, 23, 24, 25}, 1);
    EXPECT_TRUE(ClickRateTexts().isEmpty());
    // Three samples only: 71 in the click-rate box, the last three samples from before.
    Feed({30, 31, 32}, 2);
    EXPECT_EQ(ClickRateTexts(), QStringList{MessageText(71)});
    EXPECT_EQ(clickRatePanel.Line(0).colour, kMessageRed);
    EXPECT_EQ(MainMessagePanel().MessageCount(), 0);
    // The first three slots hold the short frame's values; slots 3 to 5 keep 23, 24 and 25 from
    // frame 1.
    const double kept[] = {30, 31, 32, 23, 24, 25};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(mode.ClickSamples[i], kept[i]) << i;
    // Its last sample is the previous frame's, so it counts as that frame again: nothing shown.
    EXPECT_TRUE(mode.ClickRateState.ignore);
    // Because the frame is ignored, the chart still shows frame 1.
    EXPECT_EQ(mode.Series1().YValues(), (std::vector<double>{20, 21, 22, 23, 24, 25}));
}

TEST_F(ClickFrameShown, EndingValueShowsItsBoxAndDropsTheFrame) {
    StartAt(4, 400, 66);
    Feed({20, 21, 22, 23}, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A click in samples 0 and 1, then NaN: box 5, nothing shown or detected.
    Feed({80, 80, nan, 20}, 2);
    // The ending value raises a single error dialog carrying the text of box 5.
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text, MessageText(5));
    EXPECT_EQ(dialogs.Records()[0].kind, DialogKind::Error);
    EXPECT_EQ(mode.Series1().YValues(), (std::vector<double>{20, 21, 22, 23}));
    // The dropped frame is neither counted as a click nor advances tick.
    EXPECT_EQ(mode.ClickRateState.clickcnt, 0);
    EXPECT_EQ(mode.ClickRateState.tick, 0);
    // The samples before it are stored all the same.
    EXPECT_DOUBLE_EQ(mode.ClickSamples[0], 80);
    // Slot 2 keeps frame 1's 22, because the NaN at index 2 ended the decode before it wrote that
    // slot.
    EXPECT_DOUBLE_EQ(mode.ClickSamples[2], 22);

    // The infinity at index 1 ends this frame as well and raises a second dialog, this time with
    // box 4.
    Feed({20, std::numeric_limits<float>::infinity(), 20, 20}, 3);
    ASSERT_EQ(dialogs.Records().size(), 2);
    EXPECT_EQ(dialogs.Records()[1].text, MessageText(4));
}

}  // namespace
}  // namespace quorvel
