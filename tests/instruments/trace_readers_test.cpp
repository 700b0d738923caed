// Trace replies decoded into series points: block and list forms byte for byte, the messages the
// readers give, and max hold.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "instruments/trace_readers.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace quorvel {
namespace {

// NaN in an expected list marks a gap, which ExpectLevels matches with any NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using K = TraceReaderKind;

QByteArray Float32(float value, bool bigEndian) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    QByteArray bytes(4, '\0');
    // Writes the float's 32 bits in the chosen order: big-endian takes shifts 24, 16, 8, 0,
    // little-endian 0, 8, 16, 24.
    for (int i = 0; i < 4; ++i) bytes[i] = char((bits >> (bigEndian ? (3 - i) * 8 : i * 8)) & 0xFF);
    return bytes;
}

// "#" + digits + zero-padded byte count + floats; `announce` overrides the count in the header.
QByteArray Block(const std::vector<float>& values, bool bigEndian, int digits, qsizetype announce = -1) {
    QByteArray data;
    for (float v : values) data += Float32(v, bigEndian);
    const qsizetype count = announce >= 0 ? announce : data.size();
    // Example: Block({-10, -20, -30}, false, 9, 8) gives "#9000000008" followed by 12 data bytes,
    // so the header can disagree with the data.
    return "#" + QByteArray::number(digits) + QByteArray::number(count).rightJustified(digits, '0') + data;
}

std::vector<float> Ramp(int n) {
    std::vector<float> v;
    // Levels rise by 0.05 from -90, so point 600 is -60.
    for (int i = 0; i < n; ++i) v.push_back(-90.0f + 0.05f * float(i));
    return v;
}

class TraceReaderTest : public ::testing::Test {
  protected:
    void SetUp() override { MainMessagePanel().ClearMessages(); }

    // Applies a reply and keeps what the reader has to tell, in order over the test's replies.
    TraceReadResult Apply(K kind, const QByteArray& reply, const TraceReaderArgs& args = {}) {
        // Start and stop are read at each call, so a test can change startHz and stopHz between
        // replies.
        const TraceReadResult result = ApplyTraceReply(
            kind, reply, TraceTarget{&series(), QColor(Qt::red), startHz, stopHz}, context, args);
        // Lines pile up over all replies of a test until the test clears `told`.
        told.append(result.panelLines);
        if (result.boxMessage != 0) boxes.push_back(result.boxMessage);
        return result;
    }
    QStringList RedTexts() const { return Texts(kMessageRed); }
    QStringList Texts(int colour) const {
        QStringList texts;
        for (const MessageLine& line : told)
            if (line.colour == colour) texts << line.text;
        return texts;
    }
    // Every reply goes into the same raw series, so later replies update its points.
    ChartSeries& series() { return chart.Series(ChartRole::Raw1); }
    std::vector<double> Levels() { return series().YValues(); }

    ChartModel chart;
    TraceReaderContext context;
    qint64 startHz = 150000;
    qint64 stopHz = 30000000;
    QVector<MessageLine> told;  // the results' panel lines
    std::vector<int> boxes;     // the results' error boxes
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
};

// Levels compared to 1e-4 dB (floats travel as 32 bits); NaN must meet NaN.
void ExpectLevels(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << "point " << i;
        else
            EXPECT_NEAR(actual[i], expected[i], 1e-4) << "point " << i;
    }
}

// ---- Block reader ---------------------------------------------------------------------------

struct BlockCase {
    const char* name;
    QByteArray reply;
    int sweepPoints;
    int model;
    // -1 leaves the byte order to `bigEndianBlock`, 0 forces little-endian and a positive value
    // big-endian, as the cases show.
    int invertIeee;
    bool bigEndianBlock;
    std::vector<double> levels;
    // Whether message 71 is the one red line expected.
    bool message71;
    int box;  // 0, 4 or 5
};

// The header announces 12 bytes, three floats, followed by a newline terminator.
const QByteArray kTrioLe = QByteArray("#9000000012") + Float32(-50.5f, false) + Float32(-60.25f, false) +
                           Float32(-70.0f, false) + "\n";
const QByteArray kTrioBe =
    QByteArray("#9000000012") + Float32(-50.5f, true) + Float32(-60.25f, true) + Float32(-70.0f, true) + "\n";

const std::vector<BlockCase>& BlockCases() {
    // Start and stop show as 150 and 30000, so three points sit at 150, 15075 and 30000. A block
    // with an extra byte (CR LF), a short block, an empty reply and a plain list each give message
    // 71; NaN or a level above the limit stops with box 5 after the points before it, while a
    // leading minus infinity gives box 4 and no point. The model 5000 block is read big-endian
    // although Invert_IEEE is 0 and the flag is off.
    static const std::vector<BlockCase> cases = {
        {"LittleEndianAuto", kTrioLe, 3, 815, -1, false, {-50.5, -60.25, -70.0}, false, 0},
        {"BigEndianAutoFromIdentification", kTrioBe, 3, 815, -1, true, {-50.5, -60.25, -70.0}, false, 0},
        {"InvertZeroForcesLittleEndian", kTrioLe, 3, 815, 0, true, {-50.5, -60.25, -70.0}, false, 0},
        {"InvertPositiveForcesBigEndian", kTrioBe, 3, 815, 1, false, {-50.5, -60.25, -70.0}, false, 0},
        {"RsaSixDigitHeaderBigEndian",
         QByteArray("#6000012") + Float32(-40.0f, true) + Float32(-41.0f, true) + Float32(-42.0f, true) +
             "\n",
         3,
         5000,
         0,
         false,
         {-40.0, -41.0, -42.0},
         false,
         0},
        {"TrailingCrLfIgnored",
         kTrioLe.chopped(1) + "\r\n",
         3,
         815,
         -1,
         false,
         {-50.5, -60.25, -70.0},
         true,
         0},
        {"ShortBlockKeepsWholeFloats",
         QByteArray("#9000000012") + Float32(-50.5f, false) + QByteArray("\x01\x02", 2),
         3,
         815,
         -1,
         false,
         {-50.5},
         true,
         0},
        {"NaNStopsWithMessage5",
         QByteArray("#9000000012") + Float32(-50.5f, false) + Float32(std::nanf(""), false) +
             Float32(-70.0f, false) + "\n",
         3,
         815,
         -1,
         false,
         {-50.5},
         false,
         5},
        {"AboveLimitStopsWithMessage5",
         QByteArray("#9000000012") + Float32(-50.5f, false) + Float32(200000.0f, false) +
             Float32(-70.0f, false) + "\n",
         3,
         815,
         -1,
         false,
         {-50.5},
         false,
         5},
        {"InfinityStopsWithMessage4",
         QByteArray("#9000000012") + Float32(-INFINITY, false) + Float32(-60.0f, false) +
             Float32(-70.0f, false) + "\n",
         3,
         815,
         -1,
         false,
         {},
         false,
         4},
        {"EmptyReply", QByteArray(), 3, 815, -1, false, {}, true, 0},
        {"NotABlock",
         QByteArray("-50.5,-60.25,-70.0,-80.0,-90.0,-95.0,-96.0\n"),
         3,
         815,
         -1,
         false,
         {},
         true,
         0},
    };
    return cases;
}

class BlockReaderTest : public TraceReaderTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockReaderTest, DecodesLevelsAndReports) {
    const BlockCase& c = GetParam();
    context.SweepPoints = c.sweepPoints;
    context.InstrumentModel = c.model;
    context.Invert_IEEE = c.invertIeee;
    context.RigolBigEndianBlock = c.bigEndianBlock;
    // Every block case goes through the Rigol reader.
    const TraceReadResult result = Apply(K::Rigol, c.reply);

    ExpectLevels(Levels(), c.levels);
    // In each block case `count` equals the number of levels written.
    EXPECT_EQ(result.count, int(c.levels.size()));
    EXPECT_EQ(RedTexts(), c.message71 ? QStringList{MessageText(71)} : QStringList{});
    EXPECT_EQ(result.boxMessage, c.box);
    if (!c.levels.empty()) {
        // The start of 150000 Hz shows as 150.
        EXPECT_EQ(series().XValue(0), 150.0);
    }
    if (c.levels.size() == 3) {
        EXPECT_NEAR(series().XValue(2), 30000.0, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, BlockReaderTest, ::testing::ValuesIn(BlockCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceReaderTest, Block601PointsIs2416BytesWithoutWarning) {
    context.SweepPoints = 601;
    const QByteArray reply = Block(Ramp(601), false, 9) + "\n";
    // 11 header bytes, 601 x 4 = 2404 data bytes and the newline make 2416.
    ASSERT_EQ(reply.size(), 2416);
    Apply(K::Rigol, reply);
    EXPECT_TRUE(RedTexts().isEmpty());
    ASSERT_EQ(series().Count(), 601);
    EXPECT_EQ(series().XValue(0), 150.0);
    EXPECT_NEAR(series().XValue(600), 30000.0, 1e-6);
    // The last level is -90 + 0.05 x 600 = -60.
    EXPECT_NEAR(series().YValue(600), -90.0 + 0.05 * 600, 1e-4);
}

// More values than SweepPoints would step past the segment's stop frequency: the surplus is dropped
// and the reply reported once (here its size is wrong as well).
TEST_F(TraceReaderTest, Block3600BytesKeepsNoPointBeyondTheStop) {
    context.SweepPoints = 601;
    const QByteArray reply = Block(Ramp(897), true, 9) + "\n";
    // 897 x 4 = 3588 data bytes, 11 header bytes and the newline make 3600.
    ASSERT_EQ(reply.size(), 3600);
    context.RigolBigEndianBlock = true;
    const TraceReadResult result = Apply(K::Rigol, reply);
    EXPECT_EQ(RedTexts(), QStringList{MessageText(71)});
    EXPECT_EQ(MessageText(71), QStringLiteral("Error: visa read maxsample"));
    // `count` is every value decoded, `written` only the 601 that fit up to the stop.
    EXPECT_EQ(result.count, 897);
    EXPECT_EQ(result.written, 601);
    ASSERT_EQ(series().Count(), 601);
    EXPECT_NEAR(series().XValue(600), 30000.0, 1e-6);
    EXPECT_NEAR(series().YValue(600), -90.0 + 0.05 * 600, 1e-4);
}

// The same for the lists, whether or not the reader checks the reply's length: one message 71 per
// read, the points up to the stop frequency written.
TEST_F(TraceReaderTest, ListWithSurplusValuesStopsAtTheStopFrequency) {
    // Each reply carries five values while SweepPoints is 3; the Owon header announces 25
    // characters for a 34-character list, and the RigolRealtime reply holds the bad value x.
    const struct {
        const char* name;
        K kind;
        QByteArray reply;
        TraceReaderArgs args;
    } cases[] = {
        {"Fpc", K::Fpc, "-50.5,-60.25,-70,-80,-90\n", {}},
        {"Unit", K::UniT, "#40024-50.5,-60.25,-70,-80,-90\r\n", {}},
        {"OwonValueCountAlsoWrong", K::Owon, "#9000000025-50.50,-60.25,-70.00,-80.00,-90.00\r\n", {}},
        {"OwonPoints", K::OwonPoints, "#9000000025-50.50,-60.25,-70.00,-80.00,-90.00\r\n", {0, 3}},
        {"RigolRealtimeBadValue", K::RigolRealtime, "-50.5,x,-70,-80,-90\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no lines and an empty series.
        told.clear();
        series().Clear();
        context.SweepPoints = 3;
        // The second read lands on the same three x values, so the series still holds 3 points
        // afterwards.
        for (int read = 0; read < 2; ++read) {
            const TraceReadResult result = Apply(c.kind, c.reply, c.args);
            EXPECT_EQ(result.count, 5);
            EXPECT_EQ(result.written, 3);
        }
        ASSERT_EQ(series().Count(), 3);
        EXPECT_EQ(series().XValue(0), 150.0);
        EXPECT_NEAR(series().XValue(2), 30000.0, 1e-6);
        const QStringList red = RedTexts();
        EXPECT_EQ(red.count(MessageText(71)), 2);  // one per read
        // With the bad value's message 73 (once per read) beside it.
        EXPECT_EQ(red.size(), c.kind == K::RigolRealtime ? 4 : 2);
    }
}

TEST_F(TraceReaderTest, BlockHeaderLengthDecidesNotTheReplyEnd) {
    // Header announces 8 bytes; the third float-sized group is extra bytes and must not become a point.
    context.SweepPoints = 2;
    // The header says 8 bytes, so only two of the three floats become levels.
    Apply(K::Rigol, Block({-10.0f, -20.0f, -30.0f}, false, 9, 8) + "\n");
    ExpectLevels(Levels(), {-10.0, -20.0});
}

struct AdditionCase {
    int model;
    bool sweepAdd;
    // ADD107 text; the table uses "1", "0" and empty.
    const char* add107;
    bool rsaDbm;
    double added;
};

TEST_F(TraceReaderTest, BlockLevelAdditionsAddUp) {
    // The added amount is 106.9897 or twice that. Model 815 adds it only for Sweep_Add_107dB;
    // model 5000 adds it once for ADD107 "1", once for an empty ADD107 only with RsaReadingsInDbm,
    // not for "0", and Sweep_Add_107dB adds it a second time.
    const AdditionCase cases[] = {
        {815, false, "1", true, 0.0},       {815, true, "1", true, 106.9897},
        {5000, false, "", false, 0.0},      {5000, false, "1", false, 106.9897},
        {5000, true, "1", false, 213.9794}, {5000, false, "", true, 106.9897},
        {5000, true, "", true, 213.9794},   {5000, false, "0", true, 0.0},
    };
    for (const auto& c : cases) {
        series().Clear();
        context.SweepPoints = 1;
        context.InstrumentModel = c.model;
        context.Sweep_Add_107dB = c.sweepAdd;
        context.ADD107 = QString::fromLatin1(c.add107);
        context.RsaReadingsInDbm = c.rsaDbm;
        // The single level is packed big-endian to match this flag.
        context.RigolBigEndianBlock = true;
        Apply(K::Rigol, Block({-50.0f}, true, 9) + "\n");
        ASSERT_EQ(series().Count(), 1);
        // Example: -50 with 213.9794 added is 163.9794.
        EXPECT_NEAR(series().YValue(0), -50.0 + c.added, 1e-9) << c.model << " " << c.add107;
    }
}

TEST_F(TraceReaderTest, BlockReadoutLinesShowReceivedAndFinalLevels) {
    context.SweepPoints = 2;
    context.ShowReadoutValues = true;
    context.Sweep_Add_107dB = true;
    context.MaxHoldOn = true;
    // A held level of 90 at the first x, above anything this sweep brings.
    series().AddXY(150.0, 90.0);  // kept by max hold
    Apply(K::Rigol, Block({-50.0f, -60.5f}, false, 9) + "\n");
    // ">" lines give the received level, "#" lines the final one: at 150, -50 + 106.9897 = 56.99
    // loses to the held 90; at 30000, -60.5 + 106.9897 = 46.4897 shows as 46.49.
    EXPECT_EQ(Texts(kMessageBlack), (QStringList{">150.0000000000->-50.00", "#150.0000000000->90.00",
                                                 ">30000.0000000000->-60.50", "#30000.0000000000->46.49"}));
    EXPECT_TRUE(RedTexts().isEmpty());
}

// The reader tells, the caller shows: nothing reaches the panel or a box by itself, and the
// lines come in the order they are to be shown (the size warning before the read-out).
TEST_F(TraceReaderTest, MessagesAndBoxComeBackAsData) {
    context.SweepPoints = 2;
    context.ShowReadoutValues = true;
    // Three floats against SweepPoints 2, the second of them NaN.
    QByteArray reply = Block({-50.0f, std::numeric_limits<float>::quiet_NaN(), -70.0f}, false, 9) + "\n";
    const TraceReadResult result = Apply(K::Rigol, reply);
    // Neither the panel nor the dialogs saw anything; everything came back in the result.
    EXPECT_EQ(MainMessagePanel().MessageCount(), 0);
    EXPECT_TRUE(dialogs.Records().isEmpty());
    EXPECT_EQ(result.boxMessage, 5);
    ASSERT_EQ(result.panelLines.size(), 3);
    // The size warning comes first, then the first point's read-out; the NaN then ends the reading
    // with box 5.
    EXPECT_EQ(result.panelLines[0].text, MessageText(71));
    EXPECT_EQ(result.panelLines[0].colour, kMessageRed);
    EXPECT_EQ(result.panelLines[1].text, QStringLiteral(">150.0000000000->-50.00"));
    EXPECT_EQ(result.panelLines[2].colour, kMessageBlack);
}

// ---- ASCII list readers ---------------------------------------------------------------------

struct AsciiCase {
    const char* name;
    K kind;
    QByteArray reply;
    int sweepPoints;
    TraceReaderArgs args;
    std::vector<double> levels;
    int count;
    bool message71;
};

// The offset that the readers taking dBm add, so those cases expect levels shifted by A.
constexpr double A = kDbmToDbuv;

const std::vector<AsciiCase>& AsciiCases() {
    // Unit, UnitEmi, SiglentSsaDbm, Owon, OwonPoints and SiglentDbm add A; the other readers keep
    // the values. For SiglentSsa, args {1, 0} check the length and {0, 0} do not: each value is 17
    // characters, so three need 51 plus the terminator. A missing terminator, CR LF on SiglentDbuv
    // or Owon with fewer values than points gives message 71, with every value still written.
    static const std::vector<AsciiCase> cases = {
        {"Unit", K::UniT, "#40018-50.5,-60.25,-70\r\n", 3, {}, {-50.5 + A, -60.25 + A, -70 + A}, 3, false},
        {"UnitEmi",
         K::UniTEmi,
         "#40018-50.5,-60.25,-70\r\n",
         3,
         {},
         {-50.5 + A, -60.25 + A, -70 + A},
         3,
         false},
        {"RigolRealtimeTakesLastValue",
         K::RigolRealtime,
         "-50.5,-60.25,-70\n",
         3,
         {},
         {-50.5, -60.25, -70},
         3,
         false},
        {"RigolEmiTrailingComma", K::RigolEmi, "-50.5,-60.25,-70,\n", 3, {}, {-50.5, -60.25, -70}, 3, false},
        {"FpcTakesLastValue", K::Fpc, "-50.5,-60.25,-70\n", 3, {}, {-50.5, -60.25, -70}, 3, false},
        {"FpcTrailingComma", K::Fpc, "-50.5,-60.25,-70,\n", 3, {}, {-50.5, -60.25, -70}, 3, false},
        {"SiglentSsaDbm",
         K::SiglentSsaDbm,
         "-5.050000000e+01,-6.025000000e+01,-7.000000000e+01,\n",
         3,
         {1, 0},
         {-50.5 + A, -60.25 + A, -70 + A},
         3,
         false},
        // P x 17 characters (the terminator missing): reported, the values still written.
        {"SiglentSsaWithoutTerminator",
         K::SiglentSsaDbm,
         "-5.050000000e+01,-6.025000000e+01,-7.000000000e+01,",
         3,
         {1, 0},
         {-50.5 + A, -60.25 + A, -70 + A},
         3,
         true},
        {"SiglentSsaDbuvWrongLength",
         K::SiglentSsaDbuv,
         "-5.050000000e+01,-6.025000000e+01,\n",
         3,
         {1, 0},
         {-50.5, -60.25},
         2,
         true},
        {"SiglentSsaLengthNotChecked",
         K::SiglentSsaDbuv,
         "-5.050000000e+01,-6.025000000e+01,\n",
         3,
         {0, 0},
         {-50.5, -60.25},
         2,
         false},
        {"Owon",
         K::Owon,
         "#9000000018-50.50,-60.25,-70.00\r\n",
         3,
         {},
         {-50.5 + A, -60.25 + A, -70 + A},
         3,
         false},
        {"OwonFewerValues", K::Owon, "#9000000012-50.50,-60.25\r\n", 3, {}, {-50.5 + A, -60.25 + A}, 2, true},
        {"OwonPoints",
         K::OwonPoints,
         "#9000000018-50.50,-60.25,-70.00\r\n",
         3,
         {0, 3},
         {-50.5 + A, -60.25 + A, -70 + A},
         3,
         false},
        {"SiglentDbm",
         K::SiglentDbm,
         "-5.050000e+01,-6.025000e+01,-7.000000e+01\n",
         3,
         {},
         {-50.5 + A, -60.25 + A, -70 + A},
         3,
         false},
        {"SiglentDbuvOverlong",
         K::SiglentDbuv,
         "-5.050000e+01,-6.025000e+01,-7.000000e+01\r\n",
         3,
         {},
         {-50.5, -60.25, -70},
         3,
         true},
        {"SiglentRealtimeLength",
         K::SiglentRealtime,
         "-5.050000e+01,-6.025000e+01,-7.000000e+01\n",
         3,
         {},
         {-50.5, -60.25, -70},
         3,
         true},
    };
    return cases;
}

class AsciiReaderTest : public TraceReaderTest, public ::testing::WithParamInterface<AsciiCase> {};

TEST_P(AsciiReaderTest, DecodesLevelsAndReports) {
    const AsciiCase& c = GetParam();
    context.SweepPoints = c.sweepPoints;
    // Each case runs its own reader kind with its own arguments.
    const TraceReadResult result = Apply(c.kind, c.reply, c.args);
    ExpectLevels(Levels(), c.levels);
    EXPECT_EQ(result.count, c.count);
    // None of these replies holds a value that stops the reading.
    EXPECT_FALSE(result.conversionError);
    EXPECT_EQ(RedTexts(), c.message71 ? QStringList{MessageText(71)} : QStringList{});
    EXPECT_EQ(series().XValue(0), 150.0);
    if (c.levels.size() == 3) {
        EXPECT_NEAR(series().XValue(2), 30000.0, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, AsciiReaderTest, ::testing::ValuesIn(AsciiCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceReaderTest, SiglentSsaShortFormOfOldSubModel2Firmware) {
    context.SweepPoints = 3;
    context.SiglentSubModel = 2;
    const QByteArray reply = "-5.050000e+01,-6.025000e+01,-7.000000e+01\n";  // P x 14
    context.FirmwareVersion = 201010112;                                     // 2.1.1.1.12
    // For sub-model 2 with this firmware the 14-character form has the expected length, so no
    // message.
    Apply(K::SiglentSsaDbm, reply, {1, 0});
    EXPECT_TRUE(RedTexts().isEmpty());
    EXPECT_EQ(series().Count(), 3);
    context.FirmwareVersion = 201010113;  // later firmware expects P x 17 + 1
    Apply(K::SiglentSsaDbm, reply, {1, 0});
    // The same reply now has the wrong length, giving message 71.
    EXPECT_EQ(RedTexts(), QStringList{MessageText(71)});
}

TEST_F(TraceReaderTest, CaughtBadValuesBecomeGapsWithOneMessage) {
    context.SweepPoints = 4;
    // The header count is 0000, and two values, abc and x1, are not numbers.
    const TraceReadResult result = Apply(K::UniT, "#40000-50.5,abc,-70,x1\r\n");
    EXPECT_EQ(result.count, 4);
    // Both bad values become NaN gaps while reading goes on, so all four points are counted.
    ExpectLevels(Levels(), {-50.5 + A, kNaN, -70 + A, kNaN});
    // Only the first bad text is named, in a single message 73.
    EXPECT_EQ(RedTexts(), QStringList{MessageText(73) + " abc"});
}

TEST_F(TraceReaderTest, EmiReadersCutTheBadTextTo20) {
    context.SweepPoints = 2;
    Apply(K::RigolEmi, "-50.5,0123456789abcdefghijXYZ\n");
    // The bad text keeps only its first 20 characters; XYZ is cut off.
    EXPECT_EQ(RedTexts(), QStringList{MessageText(73) + " 0123456789abcdefghij"});
    ExpectLevels(Levels(), {-50.5, kNaN});
}

TEST_F(TraceReaderTest, UncaughtBadValueEndsReadingAndKeepsEarlierPoints) {
    context.SweepPoints = 3;
    // For this reader a bad value stops the reading, hands its text back and sets conversionError.
    const TraceReadResult result = Apply(K::SiglentDbuv, "-50.5,1.2.3,-70\n");
    EXPECT_TRUE(result.conversionError);
    EXPECT_EQ(result.badValueText, "1.2.3");
    ExpectLevels(Levels(), {-50.5});
    EXPECT_TRUE(RedTexts().isEmpty());  // the length check is not reached
}

TEST_F(TraceReaderTest, NaNTextIsAGapWithoutMessage) {
    context.SweepPoints = 3;
    // NaN as text is taken as a gap and not as a bad value.
    const TraceReadResult result = Apply(K::SiglentSsaDbuv, "-50.5,NaN,-70,\n", {0, 0});
    EXPECT_FALSE(result.conversionError);
    ExpectLevels(Levels(), {-50.5, kNaN, -70});
    EXPECT_TRUE(RedTexts().isEmpty());
}

TEST_F(TraceReaderTest, NumbersParseWithBlanksExponentsAndSign) {
    context.SweepPoints = 4;
    // Blanks around a value, an exponent, a plus sign, a trailing dot and a leading dot all parse.
    Apply(K::Fpc, " -1.5e+01 ,+2,3.,.5\n");
    ExpectLevels(Levels(), {-15.0, 2.0, 3.0, 0.5});
}

TEST_F(TraceReaderTest, EmptyOrTinyRepliesWriteNoPoints) {
    const K kinds[] = {K::Rigol,      K::UniT,          K::UniTEmi,        K::RigolRealtime, K::RigolEmi,
                       K::Fpc,        K::SiglentSsaDbm, K::SiglentSsaDbuv, K::Owon,          K::OwonPoints,
                       K::SiglentDbm, K::SiglentDbuv,   K::SiglentRealtime};
    // Each of the 13 kinds gets each of four near-empty replies, all with args {1, 0}.
    for (const QByteArray& reply : {QByteArray(), QByteArray("\n"), QByteArray("\r\n"), QByteArray(",")}) {
        for (K kind : kinds) {
            const TraceReadResult result = Apply(kind, reply, {1, 0});
            EXPECT_EQ(series().Count(), 0) << int(kind);
            EXPECT_EQ(result.count, 0);
        }
    }
}

TEST_F(TraceReaderTest, ReadersLeaveTheDecimalSeparatorAtDot) {
    // A comma set beforehand must neither stay after reading nor change how 1.5 is parsed.
    SetDecimalSeparator(QLatin1Char(','));
    Apply(K::Fpc, "1.5\n");
    EXPECT_EQ(DecimalSeparator(), QLatin1Char('.'));
    ExpectLevels(Levels(), {1.5});
}

// ---- Stepping -------------------------------------------------------------------------------

TEST_F(TraceReaderTest, PointCountOfOneOrLessSpreadsTheReplyItself) {
    // With SweepPoints at 1 or below, the step comes from the number of values in the reply: three
    // values over 150 to 30000 step by (30000 - 150) / 2 = 14925, putting 15075 in the middle, and
    // a single value sits at the start.
    const struct {
        int sweepPoints;
        QByteArray reply;
        std::vector<double> xs;
    } cases[] = {
        {1, "1,2,3\n", {150.0, 15075.0, 30000.0}},
        {0, "1,2,3\n", {150.0, 15075.0, 30000.0}},
        {-5, "1,2\n", {150.0, 30000.0}},
        {1, "7\n", {150.0}},
    };
    for (const auto& c : cases) {
        series().Clear();
        context.SweepPoints = c.sweepPoints;
        Apply(K::Fpc, c.reply);
        EXPECT_EQ(series().XValues(), c.xs) << c.sweepPoints;
    }
    series().Clear();
    Apply(K::OwonPoints, "#9000000000-50,-60\r\n", {0, 0});  // no count from the analyzer
    // The two values spread from start to stop.
    EXPECT_EQ(series().XValues(), (std::vector<double>{150.0, 30000.0}));
}

TEST_F(TraceReaderTest, RepeatedSweepsLandOnTheSameX) {
    context.SweepPoints = 601;
    startHz = 9000;
    stopHz = 150000;  // a step that is not exact in binary
    const QByteArray reply = Block(Ramp(601), false, 9) + "\n";
    // The count stays at 601 only if the second sweep's x values match the first's.
    Apply(K::Rigol, reply);
    Apply(K::Rigol, reply);
    EXPECT_EQ(series().Count(), 601);
}

// ---- Max hold -------------------------------------------------------------------------------

struct MaxHoldCase {
    const char* name;
    bool maxHold;
    double first;
    double second;  // NaN: the second sweep has no level there
    double expected;
};

class MaxHoldTest : public TraceReaderTest, public ::testing::WithParamInterface<MaxHoldCase> {};

QByteArray ListOf(double level) {
    // A NaN level is sent as the text bad, which the Fpc reader turns into a gap.
    const QByteArray text = std::isnan(level) ? QByteArray("bad") : QByteArray::number(level, 'f', 2);
    // The first point is always -99, so only the second point tests max hold.
    return "-99.00," + text + "\n";
}

TEST_P(MaxHoldTest, KeepsTheLargerLevel) {
    const MaxHoldCase& c = GetParam();
    context.SweepPoints = 2;
    context.MaxHoldOn = c.maxHold;
    Apply(K::Fpc, ListOf(c.first));
    Apply(K::Fpc, ListOf(c.second));
    ASSERT_EQ(series().Count(), 2);
    ExpectLevels(Levels(), {-99.0, c.expected});
}

// With max hold on, the larger level stays, a gap does not replace a level, and a later level
// fills a gap; with it off, the second sweep's value replaces the first, a gap included.
INSTANTIATE_TEST_SUITE_P(Table, MaxHoldTest,
                         ::testing::Values(MaxHoldCase{"HigherReplaces", true, -60, -50, -50},
                                           MaxHoldCase{"LowerKept", true, -50, -60, -50},
                                           MaxHoldCase{"GapOnSecondKeepsLevel", true, -50, kNaN, -50},
                                           MaxHoldCase{"GapFilledLater", true, kNaN, -60, -60},
                                           MaxHoldCase{"OffLowerReplaces", false, -50, -60, -60},
                                           MaxHoldCase{"OffGapReplaces", false, -50, kNaN, kNaN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceReaderTest, SegmentsShareTheirBorderPoint) {
    // The next segment's first x is this one's last: that point is replaced, not doubled.
    context.SweepPoints = 2;
    startHz = 30000000;
    stopHz = 60000000;
    // The upper segment first: x 30000 and 60000 with levels 1 and 2.
    Apply(K::Fpc, "1,2\n");
    startHz = 150000;
    stopHz = 30000000;
    // The lower segment ends at 30000, so its level 4 replaces the 1 there and the series stays in
    // x order.
    Apply(K::Fpc, "3,4\n");
    EXPECT_EQ(series().XValues(), (std::vector<double>{150.0, 30000.0, 60000.0}));
    EXPECT_EQ(series().YValues(), (std::vector<double>{3.0, 4.0, 2.0}));
}

}  // namespace
}  // namespace quorvel
