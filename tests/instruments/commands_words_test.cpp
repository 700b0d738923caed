// The word rules of the command layer: EMI bandwidth words, the video bandwidth steps, the
// preamplifier word normalisation and samples of the detector vocabulary of each family.
#include <gtest/gtest.h>

#include "instruments/commands_words.h"

namespace quorvel {
namespace {

// The words are compared exactly and with their case: "9KHZ" is in neither set, "1Mhz" only in the
// long one and "1MHz" in neither, while decimals and the empty word are refused.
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

// Each RBW maps to the next 1-3-10 step above it: 0.5 and 1 give 3, and 3 gives 10. 120000 still
// gives 300000, but 120001 jumps to 1000000. Above 1 MHz (2000000) vbw is not touched. A comma
// decimal or a text that is not a number gives 100000.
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

// The families' VBW rules: the 1-3-10 steps (nothing above 1 MHz), 3 x RBW with "." or ",", and
// the scan mode's 3 x RBW with 1000 Hz for the 200 Hz filter.
TEST(VbwFor, EachScale) {
    // Unlike VbwForRbw, OneThreeTen answers "" above 1 MHz. ThreeTimes reads ',' as the decimal
    // point and answers with '.': "1,5" gives 4.5. ThreeTimesNarrow200 gives 1000 for 200 and
    // three times the RBW otherwise: 9000 gives 27000.
    const struct {
        const char* rbw;
        VbwScale scale;
        const char* vbw;
    } cases[] = {
        {"1000", VbwScale::OneThreeTen, "3000"},
        {"2000000", VbwScale::OneThreeTen, ""},
        {"1000", VbwScale::ThreeTimes, "3000"},
        {"1,5", VbwScale::ThreeTimes, "4.5"},
        {"200", VbwScale::ThreeTimes, "600"},
        {"200", VbwScale::ThreeTimesNarrow200, "1000"},
        {"9000", VbwScale::ThreeTimesNarrow200, "27000"},
    };
    for (const auto& c : cases) EXPECT_EQ(VbwFor(c.rbw, c.scale).toStdString(), c.vbw) << c.rbw;
}

// Any case of ON or OFF, ON with 1 to 3 after it, and the fragments shown ("o", "N", "1" for ON;
// "F", "FF" for OFF) are normalised. "o" is part of both words and still gives ON. ON4, YES, a
// text of two words and the empty word pass through unchanged.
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

// A few cells of the detector vocabulary, each showing one rule of its family's column: the
// command sent before the name (RSA, Siglent), the other prefixes of single cells (F, L), the
// trace number in the prefix, and the combinations a family has no command for ("").
TEST(DetectorWords, SampleCellsOfEachFamily) {
    // An empty expected text means DetectorCommands gave an empty list: the family has no command
    // for that trace and EMI combination.
    const struct {
        DetectorTarget target;
        int trace;
        bool emi;
        const char* word;
        const char* commands;  // "a|b": two commands
    } cells[] = {
        {{kFamilyRigol, kModelDsa815}, 0, false, "VAV", ":SENS:DET:FUNC VAV"},
        {{kFamilyRigol, kModelRsa}, 0, false, "AVGSCAL", ":SENS:AVERage:TYPE SCAL|:SENS:DET:FUNC VAV"},
        {{kFamilyRigol, kModelRsa}, 2, false, "AVGRMS", ":SENS:FSC:DET:TRAC2 AVER"},
        {{kFamilyRigol, kModelRsa}, 1, true, "NORM", ":SENS:FSC:DET:TRAC1 POS"},
        {{kFamilyRigol, kModelRsa}, 0, true, "POS", ""},
        {{kFamilyUniT, kModelNone}, 0, false, "SAMP", ":SENS:DET:TRAC1 POS"},
        {{kFamilyUniT, kModelNone}, 2, true, "RAV", ":SENS:FSC:FINAL:DET2 AVER"},
        {{kFamilySiglent, kModelNone}, 0, false, "RMS", ":SENS:AVER:TYPE VOLT|:SENS:DET:TRAC1 AVER"},
        {{kFamilySiglent, kModelNone}, 2, false, "qpeak", ":SENS:DET:TRAC2 QUAS"},
        {{kFamilySiglent, kModelNone}, 1, true, "NEG", ""},
        {{kFamilyRsFph, kModelNone}, 0, false, "norm", ":SENS:DET:FUNC POS"},
        {{kFamilyRsFpc, kModelNone}, 1, true, "AVGRMS", ":SENS:DET1:FUNC RMS"},
        {{kFamilyRsFph, kModelNone}, 1, true, "AVGRMS", ""},
        {{kFamilyOwonHsa, kModelNone}, 0, false, "CAV", ":DET VAV"},
        {{kFamilyOwonXsa, kModelNone}, 1, false, "NEG", ""},
        {{kFamilyVoskReceiver, kModelNone}, 0, false, "CAV", ":SENS:DET:FUNC AVEMI"},
        {{kFamilyHameg, kModelNone}, 0, false, "POS", ""},
    };
    // The trace number is 0 where no trace is named, and 1 or 2 where it lands in the command's
    // prefix (TRAC2, DET1, DET2).
    for (const auto& c : cells) {
        DetectorWord word;
        // ASSERT stops the test here, since comparing commands for a word that did not parse would
        // tell nothing.
        ASSERT_TRUE(ParseDetectorWord(c.word, word)) << c.word;
        const QStringList got = DetectorCommands(c.target, word, c.trace, c.emi);
        EXPECT_EQ(got.join(QLatin1Char('|')).toStdString(), c.commands)
            << "family " << c.target.family << " trace " << c.trace << (c.emi ? " emi " : " ") << c.word;
    }
}

// "PEAK" and the empty word are not in the vocabulary. The realtime names fold the rest into four:
// NEG and SAMP stay, NORM and QPEAK become POS, and every averaging word becomes AVER.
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
