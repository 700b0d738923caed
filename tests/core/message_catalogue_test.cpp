/*
 * Checks the message catalogue: its fixed size of 421 entries, exactly which numbers carry no
 * text, a sample of built-in texts typed by hand, empty text for numbers outside the table,
 * replacing one entry and resetting to English, and rebuilding the program-wide catalogue that
 * MessageText reads. Every test but the last builds its own MessageCatalogue, so only the last
 * touches shared state, and it leaves that catalogue rebuilt.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/message_catalogue.h"

namespace quorvel {
namespace {

TEST(MessageCatalogue, HoldsTheNumberedEntriesAndOurOwnAfterThem) {
    MessageCatalogue catalogue;
    // Count and the static kSize must agree, so loops bounded by either visit the same 421
    // numbers.
    EXPECT_EQ(catalogue.Count(), 421);
    EXPECT_EQ(MessageCatalogue::kSize, 421);
}

TEST(MessageCatalogue, EmptyEntriesAreExactlyTheUnusedOnes) {
    // 72 and 284 are unused numbers and carry no text either.
    std::set<int> expected = {72, 284, 319, 327, 328, 329, 355, 356, 357, 358, 359, 407};
    MessageCatalogue catalogue;
    std::set<int> empty;
    // Walking every number up to Count finds all empty entries. Comparing whole sets fails both on
    // a missing blank and on an unexpected one.
    for (int n = 0; n < catalogue.Count(); ++n)
        if (catalogue.Text(n).isEmpty()) empty.insert(n);
    EXPECT_EQ(empty, expected);
}

// One hand-typed expectation: an entry number and its exact UTF-8 text.
struct GoldenText {
    int n;
    const char* text;
};

// Typed from the message list, independent of the generated table: odd blanks, typos and the stray
// quote are part of the texts.
const GoldenText kGolden[] = {
    {0, "Dummy"},
    {1, "Close Quorvel ?"},
    {40, "Sweep Setup Error start<1Hz "},
    {41, "Sweep Setup Error step <1Hz "},
    {44, "A measurement is in progress, do you want to close Quorvel ?"},
    {47, "I2E length error in lsc file:"},
    {49, "I2E distance error in lsc file:"},
    {96, "Info: measurement done  seg"},
    {112, "Warning: no rt seg file set1 found,taking sweep seg file set1"},
    {120, "Info: reload seg files"},
    {136, "Error: no data received'"},
    {183, "INFO:Please use the print report menue item with a pdf printer "},
    {202, "Warning: smpt server is missing"},
    {207, "Warning: no rt seg file set1 found,taking sweep seg file set1"},
    {238, "Received power to high, set TG"},
    {246, "Error in step % parameters"},
    {320, "Play 2tr realtime"},
    {323, "Play sweep"},
    {354, "Mode2 current calibration not valid or missing"},
    {360, "Starting driver app failed"},
    {366, "Vosk-R7 not running or version obsolate"},
    {370, "Info: vosk repeat segment"},
};

TEST(MessageCatalogue, BuiltInTextsAreVerbatim) {
    MessageCatalogue catalogue;
    // Streaming g.n puts the failing entry number into the report.
    for (const GoldenText& g : kGolden) EXPECT_EQ(catalogue.Text(g.n), QString::fromUtf8(g.text)) << g.n;
}

TEST(MessageCatalogue, OutOfRangeNumbersGiveEmptyText) {
    MessageCatalogue catalogue;
    // -1, kSize itself (one past the last valid number, 420) and a far value cover below, just
    // above and well above the range.
    for (int n : {-1, MessageCatalogue::kSize, 100000}) EXPECT_TRUE(catalogue.Text(n).isEmpty()) << n;
}

TEST(MessageCatalogue, SetTextReplacesOneEntryAndResetRestoresEnglish) {
    MessageCatalogue catalogue;
    // The replacement is built with fromUtf8 so that its non-ASCII letter survives the comparison.
    catalogue.SetText(1, QString::fromUtf8("Quorvel schließen ?"));
    catalogue.SetText(401, "ignored");
    catalogue.SetText(-1, "ignored");
    EXPECT_EQ(catalogue.Text(1), QString::fromUtf8("Quorvel schließen ?"));
    // Neighbouring entries 0 and 2 are untouched by the write to entry 1.
    EXPECT_EQ(catalogue.Text(0), "Dummy");
    EXPECT_EQ(catalogue.Text(2), "FTDI LoadLibrary FAILED!");
    EXPECT_EQ(catalogue.Count(), MessageCatalogue::kSize);

    // ResetToEnglish brings back the built-in texts and keeps the size.
    catalogue.ResetToEnglish();
    EXPECT_EQ(catalogue.Text(1), "Close Quorvel ?");
    EXPECT_EQ(catalogue.Count(), MessageCatalogue::kSize);
}

TEST(MessageCatalogue, BuildRestoresTheProgramCatalogue) {
    // TheMessageCatalogue is the program-wide instance. The change to entry 44 shows up through
    // MessageText, so both read the same object.
    TheMessageCatalogue().SetText(44, "changed");
    EXPECT_EQ(MessageText(44), "changed");
    BuildMessageCatalogue();
    EXPECT_EQ(MessageText(44), "A measurement is in progress, do you want to close Quorvel ?");
    EXPECT_EQ(TheMessageCatalogue().Count(), MessageCatalogue::kSize);
}

}  // namespace
}  // namespace quorvel
