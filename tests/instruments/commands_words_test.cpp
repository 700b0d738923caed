// The word rules of the command layer: EMI bandwidth words, the video bandwidth steps, the
// preamplifier word normalisation and the detector vocabulary of every family column.
#include <gtest/gtest.h>

#include "instruments/commands_words.h"

namespace quorvel {
namespace {

TEST(EmiBandwidthWords, ShortAndLongSetsAreExact) {
    const struct {
        const char* word;
        bool inShort;
        bool inLong;
    } cases[] = {
        {"9000", true, true},   {"9kHz", true, true},     {"120000", true, true}, {"120kHz", true, true},
        {"200", true, true},    {"1000000", false, true}, {"1Mhz", false, true},  {"9KHZ", false, false},
        {"1MHz", false, false}, {"9000.0", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsEmiBandwidthWord(c.word, EmiWordSet::Short), c.inShort) << c.word;
        EXPECT_EQ(IsEmiBandwidthWord(c.word, EmiWordSet::Long), c.inLong) << c.word;
    }
}

TEST(VbwForRbw, OneThreeTenSteps) {
    const struct {
        const char* rbw;
        const char* vbw;
    } cases[] = {
        {"0.5", "3"},
        {"1", "3"},
        {"3", "10"},
        {"10", "30"},
        {"30", "100"},
        {"100", "300"},
        {"300", "1000"},
        {"1000", "3000"},
        {"3000", "10000"},
        {"10000", "30000"},
        {"30000", "100000"},
        {"100000", "300000"},
        {"120000", "300000"},
        {"120001", "1000000"},
        {"300000", "1000000"},
        {"1000000", "3000000"},
        {"2000000", "unchanged"},
        {"1,5", "100000"},
        {"abc", "100000"},
    };
    for (const auto& c : cases) {
        QString vbw = QStringLiteral("unchanged");
        VbwForRbw(c.rbw, vbw);
        EXPECT_EQ(vbw.toStdString(), c.vbw) << c.rbw;
    }
}

TEST(PreampWords, NormalisedByBeingPartOfOnOrOff) {
    const struct {
        const char* word;
        const char* normalised;
    } cases[] = {
        {"ON", "ON"},   {"on", "ON"},   {"On1", "ON"}, {"ON2", "ON"},  {"on3", "ON"},
        {"OFF", "OFF"}, {"off", "OFF"}, {"o", "ON"},   {"N", "ON"},    {"1", "ON"},
        {"F", "OFF"},   {"FF", "OFF"},  {"", ""},      {"YES", "YES"}, {"PREAMP ON", "PREAMP ON"},
        {"ON4", "ON4"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalisePreampWord(c.word).toStdString(), c.normalised) << c.word;
}

// One column of a detector table: the family and mode it applies to and the commands for the eleven
// words in order NEG, NORM, POS, RMS, SAMP, VAV, AVGRMS, AVGSCAL, CAV, RAV, QPEAK ("a|b": two
// commands).
struct Column {
    const char* name;
    DetectorTarget target;
    int trace;
    bool emi;
    std::array<const char*, 11> commands;
};

const Column kColumns[] = {
    {"RigolMain",
     {1, 815},
     0,
     false,
     {":SENS:DET:FUNC NEG", ":SENS:DET:FUNC NORM", ":SENS:DET:FUNC POS", ":SENS:DET:FUNC RMS",
      ":SENS:DET:FUNC SAMP", ":SENS:DET:FUNC VAV", ":SENS:DET:FUNC VAV", ":SENS:DET:FUNC VAV",
      ":SENS:DET:FUNC VAV", ":SENS:DET:FUNC RMS", ":SENS:DET:FUNC QPE"}},
    {"RsaMain",
     {1, 5000},
     0,
     false,
     {":SENS:DET:FUNC NEG", ":SENS:DET:FUNC NORM", ":SENS:DET:FUNC POS", ":SENS:DET:FUNC RMS",
      ":SENS:DET:FUNC SAMP", ":SENS:AVERage:TYPE LOG|:SENS:DET:FUNC VAV",
      ":SENS:AVERage:TYPE RMS|:SENS:DET:FUNC VAV", ":SENS:AVERage:TYPE SCAL|:SENS:DET:FUNC VAV",
      ":SENS:AVERage:TYPE LOG|:SENS:DET:FUNC VAV", ":SENS:DET:FUNC RMS", ":SENS:DET:FUNC QPE"}},
    {"RigolTrace",
     {1, 5000},
     2,
     false,
     {":SENS:DET:TRAC2 NEG", ":SENS:DET:TRAC2 NORM", ":SENS:DET:TRAC2 POS", ":SENS:DET:TRAC2 RMS",
      ":SENS:DET:TRAC2 SAMP", ":SENS:DET:TRAC2 AVER", ":SENS:FSC:DET:TRAC2 AVER", ":SENS:FSC:DET:TRAC2 AVER",
      ":SENS:FSC:DET:TRAC2 AVER", ":SENS:FSC:DET:TRAC2 RMS", ":SENS:DET:TRAC2 QPE"}},
    {"RigolEmi",
     {1, 5000},
     1,
     true,
     {":SENS:FSC:DET:TRAC1 NEG", ":SENS:FSC:DET:TRAC1 POS", ":SENS:FSC:DET:TRAC1 POS",
      ":SENS:FSC:DET:TRAC1 RAV", ":SENS:FSC:DET:TRAC1 AVER", ":SENS:FSC:DET:TRAC1 AVER",
      ":SENS:FSC:DET:TRAC1 AVER", ":SENS:FSC:DET:TRAC1 AVER", ":SENS:FSC:DET:TRAC1 CAV",
      ":SENS:FSC:DET:TRAC1 RAV", ":SENS:FSC:DET:TRAC1 QPE"}},
    {"RigolMainEmi", {1, 5000}, 0, true, {"", "", "", "", "", "", "", "", "", "", ""}},
    {"UnitMain",
     {9, 0},
     0,
     false,
     {":SENS:DET:TRAC1 NEG", ":SENS:DET:TRAC1 NORM", ":SENS:DET:TRAC1 POS", ":SENS:DET:TRAC1 AVER",
      ":SENS:DET:TRAC1 POS", ":SENS:DET:TRAC1 AVER", ":SENS:DET:TRAC1 AVER", ":SENS:DET:TRAC1 AVER",
      ":SENS:DET:TRAC1 AVER", ":SENS:DET:TRAC1 AVER", ":SENS:DET:TRAC1 POS"}},
    {"UnitTrace",
     {9, 0},
     1,
     false,
     {":SENS:DET:TRAC1 NEG", ":SENS:DET:TRAC1 NORM", ":SENS:DET:TRAC1 POS", ":SENS:DET:TRAC1 AVER",
      ":SENS:DET:TRAC1 SAMP", ":SENS:DET:TRAC1 AVER", ":SENS:FSC:DET:TRAC1 AVER", ":SENS:FSC:DET:TRAC1 AVER",
      ":SENS:FSC:DET:TRAC1 AVER", ":SENS:FSC:DET:TRAC1 AVER", ":SENS:DET:TRAC1 QPE"}},
    {"UnitEmi",
     {9, 0},
     2,
     true,
     {":SENS:FSC:DET:TRAC2 NEG", ":SENS:FSC:DET:TRAC2 POS", ":SENS:FSC:DET:TRAC2 POS",
      ":SENS:FSC:DET:TRAC2 AVER", ":SENS:FSC:DET:TRAC2 POS", ":SENS:FSC:DET:TRAC2 AVER",
      ":SENS:FSC:DET:TRAC2 AVER", ":SENS:FSC:DET:TRAC2 AVER", ":SENS:FSC:DET:TRAC2 CAV",
      ":SENS:FSC:FINAL:DET2 AVER", ":SENS:FSC:FINAL:DET2 QPE"}},
    {"SiglentMain",
     {2, 0},
     0,
     false,
     {":SENS:DET:TRAC1 NEG", ":SENS:DET:TRAC1 NORMAL", ":SENS:DET:TRAC1 POS",
      ":SENS:AVER:TYPE VOLT|:SENS:DET:TRAC1 AVER", ":SENS:DET:TRAC1 SAMP",
      ":SENS:AVER:TYPE VOLT|:SENS:DET:TRAC1 AVER", ":SENS:AVER:TYPE POW|:SENS:DET:TRAC1 AVER",
      ":SENS:AVER:TYPE VOLT|:SENS:DET:TRAC1 AVER", ":SENS:AVER:TYPE VOLT|:SENS:DET:TRAC1 AVER",
      ":SENS:AVER:TYPE POW|:SENS:DET:TRAC1 AVER", ":SENS:DET:TRAC1 QUAS"}},
    {"SiglentTrace",
     {2, 0},
     2,
     false,
     {":SENS:DET:TRAC2 NEG", ":SENS:DET:TRAC2 NORMAL", ":SENS:DET:TRAC2 POS",
      ":SENS:AVER:TYPE VOLT|:SENS:DET:TRAC2 AVER", ":SENS:DET:TRAC2 SAMP",
      ":SENS:AVER:TYPE VOLT|:SENS:DET:TRAC2 AVER", ":SENS:AVER:TYPE POW|:SENS:DET:TRAC2 AVER",
      ":SENS:AVER:TYPE VOLT|:SENS:DET:TRAC2 AVER", ":SENS:AVER:TYPE VOLT|:SENS:DET:TRAC2 AVER",
      ":SENS:AVER:TYPE POW|:SENS:DET:TRAC2 AVER", ":SENS:DET:TRAC2 QUAS"}},
    {"SiglentEmi", {2, 0}, 1, true, {"", "", "", "", "", "", "", "", "", "", ""}},
    {"RohdeMain",
     {5, 0},
     0,
     false,
     {":SENS:DET:FUNC NEG", ":SENS:DET:FUNC POS", ":SENS:DET:FUNC POS", ":SENS:DET:FUNC RMS",
      ":SENS:DET:FUNC SAMP", ":SENS:DET:FUNC AVER", ":SENS:DET:FUNC RMS", ":SENS:DET:FUNC AVER",
      ":SENS:DET:FUNC AVER", ":SENS:DET:FUNC RMS", ":SENS:DET:FUNC QPE"}},
    {"FpcTraceEmi",
     {4, 0},
     1,
     true,
     {":SENS:DET1:FUNC NEG", ":SENS:DET1:FUNC POS", ":SENS:DET1:FUNC POS", ":SENS:DET1:FUNC RMS",
      ":SENS:DET1:FUNC SAMP", ":SENS:DET1:FUNC AVER", ":SENS:DET1:FUNC RMS", ":SENS:DET1:FUNC AVER",
      ":SENS:DET1:FUNC AVER", ":SENS:DET1:FUNC RMS", ":SENS:DET1:FUNC QPE"}},
    {"FphTraceEmi", {5, 0}, 1, true, {"", "", "", "", "", "", "", "", "", "", ""}},
    {"OwonMain",
     {7, 0},
     0,
     false,
     {":DET NEG", ":DET NORM", ":DET POS", ":DET RMS", ":DET SAMP", ":DET VAV", ":DET RMS", ":DET VAV",
      ":DET VAV", ":DET RMS", ":DET QPE"}},
    {"OwonTrace", {6, 0}, 1, false, {"", "", "", "", "", "", "", "", "", "", ""}},
    {"ReceiverMain",
     {20, 0},
     0,
     false,
     {":SENS:DET:FUNC NEG", ":SENS:DET:FUNC POS", ":SENS:DET:FUNC POS", ":SENS:DET:FUNC RMS",
      ":SENS:DET:FUNC POS", ":SENS:DET:FUNC AVER", ":SENS:DET:FUNC RMS", ":SENS:DET:FUNC AVER",
      ":SENS:DET:FUNC AVEMI", ":SENS:DET:FUNC RMS", ":SENS:DET:FUNC QUAS"}},
    {"Hameg", {3, 0}, 0, false, {"", "", "", "", "", "", "", "", "", "", ""}},
};

TEST(DetectorWords, EveryWordOfEveryColumn) {
    static const char* const kWords[] = {"NEG",    "norm",    "POS", "RMS", "SAMP", "VAV",
                                         "AVGRMS", "AVGSCAL", "CAV", "RAV", "qpeak"};
    for (const Column& column : kColumns) {
        for (int i = 0; i < 11; ++i) {
            DetectorWord word;
            ASSERT_TRUE(ParseDetectorWord(kWords[i], word));
            const QString expected = QString::fromLatin1(column.commands[i]);
            const QStringList got = DetectorCommands(column.target, word, column.trace, column.emi);
            EXPECT_EQ(got.join(QLatin1Char('|')), expected) << column.name << " " << kWords[i];
        }
    }
}

TEST(DetectorWords, UnknownWordsAndRealtimeNames) {
    DetectorWord word;
    EXPECT_FALSE(ParseDetectorWord(QStringLiteral("PEAK"), word));
    EXPECT_FALSE(ParseDetectorWord(QString(), word));
    const struct {
        const char* word;
        const char* name;
    } cases[] = {{"NEG", "NEG"},      {"SAMP", "SAMP"}, {"NORM", "POS"}, {"POS", "POS"},
                 {"QPEAK", "POS"},    {"RMS", "AVER"},  {"VAV", "AVER"}, {"AVGRMS", "AVER"},
                 {"AVGSCAL", "AVER"}, {"CAV", "AVER"},  {"RAV", "AVER"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ParseDetectorWord(c.word, word));
        EXPECT_EQ(RealtimeDetectorName(word).toStdString(), c.name);
    }
}

}  // namespace
}  // namespace quorvel
