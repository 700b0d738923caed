/*
 * Tests the relay script helpers. SplitScriptItems ends an item after each "/d" pause of four
 * characters. ScriptItemText turns an item into bytes, with "/$" plus two upper-case hex digits
 * becoming one byte and the pause dropped. ScriptItemDelay reads the pause length in milliseconds.
 */
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "core/utils_script.h"

namespace quorvel {
namespace {

// The split takes exactly four characters after "/d", so "/d10/$01" splits inside the escape.
TEST(RelayScript, SplitScriptItemsEndsItemsAfterThePauseAndAppends) {
    const struct {
        const char* script;
        QStringList items;
    } cases[] = {
        {"/$A0/$01/d0100/$A0/$00", {"/$A0/$01/d0100", "/$A0/$00"}},
        // The pause takes exactly four characters, whatever they are.
        {"/d10/$01", {"/d10/$", "01"}},
        {"/d0100", {"/d0100"}},
        {"AT/d0050/d0050", {"AT/d0050", "/d0050"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        QStringList list;
        EXPECT_EQ(SplitScriptItems(c.script, list), c.items.size()) << c.script;
        EXPECT_EQ(list, c.items) << c.script;
    }
    QStringList list{"kept"};
    // Returns the size of the whole list, 3 with "kept" included, not the number of items added.
    EXPECT_EQ(SplitScriptItems("/$01/d0001/$02", list), 3);
    EXPECT_EQ(list.first(), "kept");
}

// Escapes are replaced in a single left-to-right pass, so bytes just produced are never scanned
// again. Lower-case or short escapes pass through as typed.
TEST(RelayScript, ScriptItemTextReplacesEscapesInOnePass) {
    const struct {
        const char* item;
        QByteArray bytes;
    } cases[] = {
        {"/$A0/$01", QByteArray("\xA0\x01")},
        {"/$A0/$01/d0100", QByteArray("\xA0\x01")},
        {"AT/$0D/$0A", QByteArray("AT\r\n")},
        {"/$00", QByteArray(1, '\0')},
        {"/$FF", QByteArray(1, '\xFF')},
        // Lower-case hex and incomplete escapes are sent as typed.
        {"/$0a", QByteArray("/$0a")},
        {"/$2", QByteArray("/$2")},
        // A produced "/" never joins the following text into a new escape or pause marker.
        {"/$2F$41", QByteArray("/$41")},
        {"/$2Fdata", QByteArray("/data")},
        {"/$2F/$24/$2F$41", QByteArray("/$/$41")},
        {"/d0100", QByteArray()},
        {"", QByteArray()},
    };
    for (const auto& c : cases) EXPECT_EQ(ScriptItemText(c.item), c.bytes) << c.item;
}

TEST(RelayScript, ScriptItemTextSendsOtherCharactersAsLatin1Bytes) {
    // A Latin-1 character outside ASCII becomes its one Latin-1 byte, not its two UTF-8 bytes.
    EXPECT_EQ(ScriptItemText(QString::fromUtf8("\xC2\xB5/$41")), QByteArray("\xB5"
                                                                            "A"));
}

TEST(RelayScript, ScriptItemDelay) {
    const struct {
        const char* item;
        int delay;
    } cases[] = {{"/$01/d0100", 100}, {"/$03", 0}, {"/dabcd", 0}, {"/d10/$", 0}, {"/d9999", 9999}, {"/d", 0}};
    for (const auto& c : cases) EXPECT_EQ(ScriptItemDelay(c.item), c.delay) << c.item;
}

}  // namespace
}  // namespace quorvel
