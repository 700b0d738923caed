/*
 * Checks MessagePanel, the list of coloured message lines: which calls count red lines into the
 * caption, and how SetMessage, InsertMessage and DeleteMessage treat valid and out-of-range
 * indexes. It also covers the length cut on long texts, routing by target number in AddMessageTo,
 * and the signals that report inserted and removed lines. The last two tests use the program-wide
 * panel behind the AddMessage, AddMessageTo and WriteLog shorthands, and a ScopedMainMessagePanel
 * that redirects them. Both clear that panel first so leftover lines don't change the counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/message_panel.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {
namespace {

// Collects only the texts, so comparisons with it ignore colours.
QStringList Texts(const MessagePanel& panel) {
    QStringList texts;
    for (const MessageLine& line : panel.Lines()) texts << line.text;
    return texts;
}

TEST(MessagePanel, StartsEmptyWithPlainCaption) {
    MessagePanel panel;
    EXPECT_EQ(panel.MessageCount(), 0);
    EXPECT_EQ(panel.MessageErrorCount(), 0);
    EXPECT_EQ(panel.Caption(), "Messages");
}

TEST(MessagePanel, CaptionCountsRedLinesUntilCleared) {
    struct Step {
        int colour;
        const char* caption;
    };
    // Each step adds one line and gives the caption expected right after it. Only red additions
    // raise the number; black and blue lines leave the previous count.
    const Step steps[] = {
        {kMessageRed, "Messages (1)"},  {kMessageBlack, "Messages (1)"}, {kMessageRed, "Messages (2)"},
        {kMessageBlue, "Messages (2)"}, {kMessageRed, "Messages (3)"},
    };
    MessagePanel panel;
    for (const Step& s : steps) {
        panel.AddMessage(s.colour, "line");
        EXPECT_EQ(panel.Caption(), s.caption);
    }
    EXPECT_EQ(panel.MessageCount(), 5);
    EXPECT_EQ(panel.MessageErrorCount(), 3);

    // Clearing resets both the lines and the red count, so the next red line starts again from
    // one.
    panel.ClearMessages();
    EXPECT_EQ(panel.Caption(), "Messages");
    EXPECT_EQ(panel.MessageCount(), 0);
    EXPECT_EQ(panel.MessageErrorCount(), 0);

    panel.AddMessage(kMessageRed, "again");
    EXPECT_EQ(panel.Caption(), "Messages (1)");
}

TEST(MessagePanel, AddMessageKeepsTextAndColour) {
    MessagePanel panel;
    panel.AddMessage(kMessageBlue, "Info: play");
    panel.AddMessage(kMessageRed, "Error: no device selected");
    ASSERT_EQ(panel.MessageCount(), 2);
    EXPECT_EQ(panel.Line(0).text, "Info: play");
    // The stored values are raw: the blue line holds 16711680 and the red one 255, the values
    // MessagePanelWidget::ColourOf maps to blue and red.
    EXPECT_EQ(panel.Line(0).colour, 16711680);
    EXPECT_EQ(panel.Line(1).colour, 255);
}

TEST(MessagePanel, ALongLineIsKeptCut) {
    MessagePanel panel;
    // About a million characters, so any text stored uncut fails the equality at once.
    const QString megabyte = "File not found: " + QString(1 << 20, 'A');
    // The expected stored form is the first kReadableTextLength - 1 characters plus an ellipsis,
    // kReadableTextLength characters in all.
    const QString cut = megabyte.left(kReadableTextLength - 1) + QChar(0x2026);
    panel.AddMessage(kMessageRed, megabyte);
    panel.InsertMessage(0, kMessageBlack, megabyte);
    panel.AddMessage(kMessageBlack, "short");
    // Index 2 is the "short" line here, so this rewrites it in place. The cut applies to rewrites
    // just as to added and inserted lines.
    panel.SetMessage(kMessageBlack, 2, megabyte);
    ASSERT_EQ(panel.MessageCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel.Line(i).text, cut) << i;
}

TEST(MessagePanel, AddMessageToTargets) {
    MessagePanel main;
    MessagePanel clickRate;
    // The dropped line does not fall back to the main panel either, as the check of main's texts
    // below shows.
    main.AddMessageTo(28, kMessageRed, "no click-rate box yet");  // nothing attached: dropped
    main.SetClickRatePanel(&clickRate);

    // Target 1 writes to this panel but, unlike AddMessage, leaves the red count and the caption
    // alone. 28 goes to the attached click-rate panel, also uncounted there, and 0 and 2 reach no
    // panel.
    main.AddMessageTo(1, kMessageRed, "main, uncounted");
    main.AddMessageTo(28, kMessageRed, "Out of memory, stopping click rate");
    main.AddMessageTo(2, kMessageBlack, "nowhere");
    main.AddMessageTo(0, kMessageBlack, "nowhere");

    EXPECT_EQ(Texts(main), QStringList{"main, uncounted"});
    EXPECT_EQ(main.Caption(), "Messages");
    EXPECT_EQ(main.MessageErrorCount(), 0);
    EXPECT_EQ(Texts(clickRate), QStringList{"Out of memory, stopping click rate"});
    EXPECT_EQ(clickRate.Line(0).colour, kMessageRed);
    EXPECT_EQ(clickRate.MessageErrorCount(), 0);
}

TEST(MessagePanel, SetMessageRewritesExistingLineOrAppends) {
    MessagePanel panel;
    panel.AddMessage(kMessageBlack, "a");
    panel.AddMessage(kMessageBlue, "b");

    // Index equal to the count appends and returns that index.
    EXPECT_EQ(panel.SetMessage(kMessageRed, 2, "progress 10%"), 2);
    // The appended line takes the colour passed in.
    EXPECT_EQ(panel.Line(2).colour, kMessageRed);
    // A smaller index rewrites in place, keeping the line's colour.
    EXPECT_EQ(panel.SetMessage(kMessageBlack, 2, "progress 20%"), 2);
    EXPECT_EQ(panel.SetMessage(kMessageRed, 1, "b2"), 1);
    EXPECT_EQ(Texts(panel), (QStringList{"a", "b2", "progress 20%"}));
    EXPECT_EQ(panel.Line(2).colour, kMessageRed);
    EXPECT_EQ(panel.Line(1).colour, kMessageBlue);
    // Beyond the end (or negative) appends and returns the new last index.
    EXPECT_EQ(panel.SetMessage(kMessageBlack, 10, "far"), 3);
    EXPECT_EQ(panel.SetMessage(kMessageBlack, -1, "neg"), 4);
    // SetMessage never counts red lines.
    EXPECT_EQ(panel.MessageErrorCount(), 0);
}

TEST(MessagePanel, InsertAndDeleteByIndex) {
    MessagePanel panel;
    panel.AddMessage(kMessageBlack, "first");
    panel.AddMessage(kMessageBlack, "second");
    std::vector<int> inserted, removed;
    // The signals carry the index of each inserted or removed line, so a view can update a single
    // row.
    QObject::connect(&panel, &MessagePanel::LineInserted, [&](int i) { inserted.push_back(i); });
    QObject::connect(&panel, &MessagePanel::LineRemoved, [&](int i) { removed.push_back(i); });

    EXPECT_TRUE(panel.InsertMessage(0, kMessageBlack, "Quorvel Messages 01.02.2024"));
    EXPECT_TRUE(panel.InsertMessage(1, kMessageRed, "reply"));
    // Index 4 equals the count at this moment, so the line goes to the end. Valid insert indexes
    // run from 0 to MessageCount() inclusive.
    EXPECT_TRUE(panel.InsertMessage(4, kMessageBlack, "at end"));
    EXPECT_EQ(Texts(panel),
              (QStringList{"Quorvel Messages 01.02.2024", "reply", "first", "second", "at end"}));
    EXPECT_EQ(panel.MessageErrorCount(), 0);  // inserting never counts
    EXPECT_EQ(panel.Caption(), "Messages");

    EXPECT_TRUE(panel.DeleteMessage(0));
    // After the first delete, "at end" sits at index 3.
    EXPECT_TRUE(panel.DeleteMessage(3));
    EXPECT_EQ(Texts(panel), (QStringList{"reply", "first", "second"}));

    // Out-of-range indexes change nothing.
    EXPECT_FALSE(panel.InsertMessage(-1, kMessageBlack, "x"));
    // With three lines, 4 is past the allowed end of 3, so the insert fails. DeleteMessage accepts
    // only 0 to count - 1.
    EXPECT_FALSE(panel.InsertMessage(4, kMessageBlack, "x"));
    EXPECT_FALSE(panel.DeleteMessage(3));
    EXPECT_FALSE(panel.DeleteMessage(-1));
    EXPECT_EQ(panel.MessageCount(), 3);

    // Failed calls emit nothing: only the three successful inserts and the two deletes appear.
    EXPECT_EQ(inserted, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(removed, (std::vector<int>{0, 3}));
}

TEST(MessagePanel, DeletingARedLineKeepsTheCount) {
    MessagePanel panel;
    panel.AddMessage(kMessageRed, "error");
    // The red count tracks red additions, not the lines still present, so only ClearMessages
    // lowers it.
    panel.DeleteMessage(0);
    EXPECT_EQ(panel.MessageErrorCount(), 1);
    EXPECT_EQ(panel.Caption(), "Messages (1)");
}

TEST(MessagePanel, MainPanelShorthands) {
    // This panel is shared with every other test, so it is cleared first.
    MessagePanel& main = MainMessagePanel();
    main.ClearMessages();
    AddMessage(kMessageRed, "e");
    AddMessageTo(1, kMessageRed, "f");
    // WriteLog adds no line, so the count is 2. The red AddMessage counts into the caption; the
    // red AddMessageTo(1) does not.
    WriteLog(1, "trace text has no effect");
    EXPECT_EQ(main.MessageCount(), 2);
    EXPECT_EQ(main.Caption(), "Messages (1)");
    main.ClearMessages();
}

TEST(MessagePanel, InstalledPanelTakesTheShorthandsUntilItsScopeEnds) {
    MessagePanel& program = MainMessagePanel();
    program.ClearMessages();
    MessagePanel own;
    {
        // Installing the scope redirects MainMessagePanel and with it the shorthands. Destroying
        // the scope restores the program panel, which received nothing in between.
        ScopedMainMessagePanel scope(own);
        EXPECT_EQ(&MainMessagePanel(), &own);
        AddMessage(kMessageRed, "to the installed panel");
    }
    EXPECT_EQ(own.MessageCount(), 1);
    EXPECT_EQ(&MainMessagePanel(), &program);
    EXPECT_EQ(program.MessageCount(), 0);
}

}  // namespace
}  // namespace quorvel
