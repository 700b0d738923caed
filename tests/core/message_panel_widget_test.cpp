/*
 * Checks that MessagePanelWidget mirrors a MessagePanel with one text block per message line in
 * that line's colour. This covers lines present before the widget was built and every later add,
 * insert, rewrite and delete. It also checks the caption with its red count and the Clear Messages
 * action, which empties the panel itself. ExpectViewMatches is the shared check run after each
 * change. The last tests show the widget and check scrolling: the newest line stays in view and
 * long lines show their start.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include "core/message_panel.h"
#include "core/ui/message_panel_widget.h"

namespace quorvel {
namespace {

// The view must show the panel's lines one to one, each in its colour.
void ExpectViewMatches(const MessagePanel& panel, const MessagePanelWidget& widget) {
    // Reads the widget's document directly, so the check covers what is shown rather than the
    // panel's own list.
    const QTextDocument* doc = widget.TextView()->document();
    if (panel.MessageCount() == 0) {
        // With no lines the document must be empty, not hold one empty block.
        EXPECT_TRUE(doc->isEmpty());
        return;
    }
    // Block count comes first: if it differs, the loop below would pair the wrong lines, so the
    // assertion stops the check here.
    ASSERT_EQ(doc->blockCount(), panel.MessageCount());
    for (int i = 0; i < panel.MessageCount(); ++i) {
        const QTextBlock block = doc->findBlockByNumber(i);
        // A break inside a message is shown as a line separator within its own line.
        QString expected = panel.Line(i).text;
        expected.replace(QChar('\n'), QChar::LineSeparator);
        EXPECT_EQ(block.text(), expected) << i;
        // An empty block has no fragment to read a colour from.
        if (block.text().isEmpty()) continue;
        // The colour of the block's first fragment stands for the whole line.
        const QColor shown = block.begin().fragment().charFormat().foreground().color();
        EXPECT_EQ(shown, MessagePanelWidget::ColourOf(panel.Line(i).colour)) << i;
    }
}

TEST(MessagePanelWidget, ColourValuesMapRedInTheLowByte) {
    // ColourOf reads the low byte as red and the high byte as blue: kMessageRed is stored as 255
    // and kMessageBlue as 16711680 (0xFF0000). 0x008000 shows the middle byte as green.
    EXPECT_EQ(MessagePanelWidget::ColourOf(kMessageBlack), QColor(0, 0, 0));
    EXPECT_EQ(MessagePanelWidget::ColourOf(kMessageRed), QColor(255, 0, 0));
    EXPECT_EQ(MessagePanelWidget::ColourOf(kMessageBlue), QColor(0, 0, 255));
    EXPECT_EQ(MessagePanelWidget::ColourOf(0x008000), QColor(0, 128, 0));
}

TEST(MessagePanelWidget, FollowsEveryPanelOperation) {
    MessagePanel panel;
    panel.AddMessage(kMessageBlack, "before the widget");
    panel.AddMessage(kMessageRed, "also before");
    panel.AddMessage(kMessageBlue, "and this");
    // Three lines exist before the widget, so its constructor must fill the view from the panel.
    MessagePanelWidget widget(panel);
    EXPECT_EQ(widget.objectName(), "GroupBox3");
    EXPECT_EQ(widget.TextView()->objectName(), "RichEdit1");
    ExpectViewMatches(panel, widget);

    panel.AddMessage(kMessageRed, "Error: no device selected");
    ExpectViewMatches(panel, widget);
    panel.AddMessage(kMessageBlue, "Info: play");
    // Inserts at 0 and 2 check that rows go in at the right place, not only at the end.
    panel.InsertMessage(0, kMessageBlack, "top");
    ExpectViewMatches(panel, widget);
    panel.InsertMessage(2, kMessageRed, "middle");
    ExpectViewMatches(panel, widget);
    panel.SetMessage(kMessageBlack, 1, "rewritten");
    // With the index equal to the count, SetMessage appends, so the view must gain a row.
    panel.SetMessage(kMessageBlack, panel.MessageCount(), "progress");
    ExpectViewMatches(panel, widget);
    // The embedded break must not create a second block; the block count below must still equal
    // the line count.
    panel.AddMessage(kMessageBlack, "two\nlines stay one");
    ExpectViewMatches(panel, widget);
    EXPECT_EQ(widget.TextView()->document()->blockCount(), panel.MessageCount());
    panel.DeleteMessage(0);
    ExpectViewMatches(panel, widget);
    panel.DeleteMessage(panel.MessageCount() - 1);
    ExpectViewMatches(panel, widget);
    panel.DeleteMessage(2);
    ExpectViewMatches(panel, widget);
    while (panel.MessageCount() > 0) panel.DeleteMessage(0);
    ExpectViewMatches(panel, widget);
    panel.AddMessage(kMessageBlue, "after emptying");
    ExpectViewMatches(panel, widget);
}

TEST(MessagePanelWidget, CaptionFollowsAndClearMessagesEmptiesThePanel) {
    MessagePanel panel;
    MessagePanelWidget widget(panel);
    EXPECT_EQ(widget.title(), "Messages");
    for (int i = 0; i < 3; ++i) panel.AddMessage(kMessageRed, "error");
    panel.AddMessage(kMessageBlack, "info");
    EXPECT_EQ(widget.title(), "Messages (3)");

    // The clear action is found by its object name among the widget's children.
    auto* clear = widget.findChild<QAction*>("ClearMessages1");
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->text(), "Clear Messages");
    // Triggering the action empties the panel itself, not only the view, and resets its red count.
    clear->trigger();
    EXPECT_EQ(widget.title(), "Messages");
    EXPECT_EQ(panel.MessageCount(), 0);
    EXPECT_EQ(panel.MessageErrorCount(), 0);
    ExpectViewMatches(panel, widget);

    panel.AddMessage(kMessageRed, "error");
    EXPECT_EQ(widget.title(), "Messages (1)");
}

// After "Clear Messages" the view starts again from an empty document: the next lines stand one
// under the other from the top, with no empty line above them.
TEST(MessagePanelWidget, LinesAfterAClearStartAtTheTop) {
    MessagePanel panel;
    MessagePanelWidget widget(panel);
    panel.AddMessage(kMessageBlack, "old one");
    panel.AddMessage(kMessageBlack, "old two");
    widget.findChild<QAction*>("ClearMessages1")->trigger();
    panel.AddMessage(kMessageRed, "first after the clear");
    ExpectViewMatches(panel, widget);
    panel.AddMessage(kMessageBlack, "second");
    panel.InsertMessage(0, kMessageBlue, "inserted at the top");
    ExpectViewMatches(panel, widget);
    // toPlainText joins blocks with newlines, so no leading newline means no empty block is left
    // over from before the clear.
    EXPECT_EQ(widget.TextView()->toPlainText(), "inserted at the top\nfirst after the clear\nsecond");
}

TEST(MessagePanelWidget, KeepsTheNewestLineInView) {
    MessagePanel panel;
    MessagePanelWidget widget(panel);
    // A small size and show() give the view a real viewport, so 200 lines overflow it and the
    // scroll bar gets a maximum above zero.
    widget.resize(300, 120);
    widget.show();
    for (int i = 0; i < 200; ++i) panel.AddMessage(kMessageBlack, QString("line %1").arg(i));
    const QScrollBar* bar = widget.TextView()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    // After the appends the view sits at the bottom.
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(MessagePanelWidget, ALongLineShowsItsStart) {
    MessagePanel panel;
    MessagePanelWidget widget(panel);
    widget.resize(300, 120);
    widget.show();
    // 400 characters make the second line far wider than the 300-pixel box.
    const QString tail(400, QLatin1Char('x'));
    for (const QString& text :
         {QStringLiteral("Info: datapath /opt/quorvel/"),
          "Error: settings file not written: /usr/local/lib/quorvel/quorvel.ini (" + tail + ")"}) {
        panel.AddMessage(kMessageRed, text);
        const QScrollBar* across = widget.TextView()->horizontalScrollBar();
        // Checked after every line: the horizontal position stays at the line's start while the
        // view still scrolls to the bottom.
        EXPECT_EQ(across->value(), 0);
        const QScrollBar* down = widget.TextView()->verticalScrollBar();
        EXPECT_EQ(down->value(), down->maximum());
    }
    EXPECT_GT(widget.TextView()->horizontalScrollBar()->maximum(), 0);  // the line is wider than the box
    // A rewritten line and a line after many lines as well.
    panel.SetMessage(kMessageRed, 1, "Error: " + tail + " rewritten");
    EXPECT_EQ(widget.TextView()->horizontalScrollBar()->value(), 0);
    for (int i = 0; i < 50; ++i) panel.AddMessage(kMessageBlack, QString("line %1 ").arg(i) + tail);
    EXPECT_EQ(widget.TextView()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(widget.TextView()->verticalScrollBar()->value(),
              widget.TextView()->verticalScrollBar()->maximum());
}

}  // namespace
}  // namespace quorvel
