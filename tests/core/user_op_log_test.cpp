/*
 * Checks how user clicks become log lines. The table test calls the line builders directly. The
 * caption is cut to 15 characters plus "...", and each line kind puts its control tag and text
 * after it. The fixture builds a shown window holding a bit button, a push button, a check box and
 * a check list. It installs UserOpLogFilter, which writes to a MessagePanel and reads an on/off
 * flag. Synthetic mouse events then show which clicks produce lines, which are always blue.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/message_panel.h"
#include "core/ui/user_op_log_filter.h"
#include "core/user_op_log.h"

namespace quorvel {
namespace {

// Pairs a line that was already built with its expected text, so one loop checks every builder.
struct LineCase {
    QString built;
    const char* expected;
};

TEST(UserOpLogLines, Table) {
    // The caption has 22 characters; the tag keeps the first 15, "Quorvel  V09.19", and appends
    // "...", as every expected line below shows.
    const QString caption = "Quorvel  V09.19 Halvek";  // longer than 15 characters
    // A non-empty caption replaces the name and hint on a bit button line, while an empty one
    // gives name and hint. The check box line shows the negation of the flag passed in, whereas
    // the check list line shows index and flag as given.
    const LineCase cases[] = {
        {UserOpWindowTag(caption), "Quorvel  V09.19..."},
        {UserOpWindowTag("Options"), "Options..."},
        {UserOpWindowTag(""), "..."},
        {BitButtonDownLine(caption, "Load", "BitBtn7", "Load project"),
         "User LMBDW: [Quorvel  V09.19...]  BBtn Load"},
        {BitButtonDownLine(caption, "", "BitBtn1", "Play"),
         "User LMBDW: [Quorvel  V09.19...]  BBtn BitBtn1 Play"},
        {BitButtonDownLine("Options", "", "BitBtn2", ""), "User LMBDW: [Options...]  BBtn BitBtn2 "},
        {ButtonUpLine(caption, "Undo Zoom"), "User LMBUP: [Quorvel  V09.19...]  Btn Undo Zoom"},
        {ButtonUpLine(caption, ""), "User LMBUP: [Quorvel  V09.19...]  Btn "},
        {CheckBoxUpLine(caption, "dBuV", false), "User LMBUP: [Quorvel  V09.19...]  CB dBuV =1"},
        {CheckBoxUpLine(caption, "dBuV", true), "User LMBUP: [Quorvel  V09.19...]  CB dBuV =0"},
        {CheckListUpLine(caption, 3, true), "User LMBUP: [Quorvel  V09.19...]  CLB  3=1"},
        {CheckListUpLine(caption, 0, false), "User LMBUP: [Quorvel  V09.19...]  CLB  0=0"},
    };
    // QString(c.expected) turns the C string into a QString, so EXPECT_EQ compares texts rather
    // than a QString with a pointer.
    for (const LineCase& c : cases) EXPECT_EQ(c.built, QString(c.expected));
}

// A main window with the controls the log knows, and a panel that receives the lines.
class UserOpLogFilterTest : public ::testing::Test {
  protected:
    // Builds controls whose object names are the ones the log reacts to, shows the window, and
    // installs the filter only after that. Logging is switched on last.
    void SetUp() override {
        window_.setObjectName("Form1");
        window_.setWindowTitle("Quorvel  V09.19 Halvek");
        auto* layout = new QVBoxLayout(&window_);
        play_ = new QPushButton(&window_);
        play_->setObjectName("BitBtn1");
        play_->setToolTip("Play");
        undoZoom_ = new QPushButton("Undo Zoom", &window_);
        undoZoom_->setObjectName("Button3");
        dbuv_ = new QCheckBox("dBuV", &window_);
        dbuv_->setObjectName("CheckBox29");
        segments_ = new QListWidget(&window_);
        segments_->setObjectName("CheckListBox1");
        // The three items give row 2 a real rectangle to click and a check state for the log to
        // report.
        for (const char* text : {"all", "1", "2"}) {
            auto* item = new QListWidgetItem(text, segments_);
            // Only user-checkable items keep a check state that a later click or setCheckState can
            // show as a tick.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{play_, undoZoom_, dbuv_, segments_})
            layout->addWidget(w);
        // The window is sized and shown so the list has laid-out rows; visualItemRect depends on
        // that layout to give a point on the wanted item.
        window_.resize(300, 300);
        window_.show();
        filter_.Install();
        logOn_ = true;
    }

    // Sends a left press, then a release whose button state is NoButton because nothing is still
    // held. sendEvent delivers both at once, so any log lines already exist when Click returns.
    void Click(QWidget* target, QPoint at = QPoint(2, 2)) {
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }

    // Returns just the texts, and also fails the test if any panel line has a colour other than
    // kMessageBlue.
    QStringList Logged() const {
        QStringList texts;
        for (const MessageLine& line : panel_.Lines()) {
            EXPECT_EQ(line.colour, kMessageBlue);
            texts << line.text;
        }
        return texts;
    }

    // Members are built in declaration order, so panel_ and logOn_ exist before filter_ takes
    // them, and window_ is destroyed before filter_.
    MessagePanel panel_;
    bool logOn_ = false;  // the Options box
    UserOpLogFilter filter_{panel_, logOn_};
    QWidget window_;
    QPushButton* play_ = nullptr;
    QPushButton* undoZoom_ = nullptr;
    QCheckBox* dbuv_ = nullptr;
    QListWidget* segments_ = nullptr;
};

// The bit button has no caption, so the down line shows its name and hint; its up line is the
// plain button line with empty text.
TEST_F(UserOpLogFilterTest, BitButtonWithoutCaptionLogsNameAndHintDownAndUp) {
    Click(play_);
    EXPECT_EQ(Logged(), (QStringList{"User LMBDW: [Quorvel  V09.19...]  BBtn BitBtn1 Play",
                                     "User LMBUP: [Quorvel  V09.19...]  Btn "}));
}

// A plain push button gives no down line, only the up line carrying its caption.
TEST_F(UserOpLogFilterTest, PushButtonLogsOnlyTheUpLine) {
    Click(undoZoom_);
    EXPECT_EQ(Logged(), QStringList{"User LMBUP: [Quorvel  V09.19...]  Btn Undo Zoom"});
}

// The line is written before the box toggles: the first click, on an unchecked box, logs "=1" and
// the second logs "=0".
TEST_F(UserOpLogFilterTest, CheckBoxLogsTheStateItIsAboutToTake) {
    Click(dbuv_);
    ASSERT_TRUE(dbuv_->isChecked());  // the click itself still reaches the box
    Click(dbuv_);
    EXPECT_FALSE(dbuv_->isChecked());
    EXPECT_EQ(Logged(), (QStringList{"User LMBUP: [Quorvel  V09.19...]  CB dBuV =1",
                                     "User LMBUP: [Quorvel  V09.19...]  CB dBuV =0"}));
}

// The current row is set before each click, and the line reports that row with its tick: row 2 is
// checked and gives "2=1", row 1 is not and gives "1=0".
TEST_F(UserOpLogFilterTest, SegmentCheckListLogsSelectedItemAndItsTick) {
    segments_->item(2)->setCheckState(Qt::Checked);
    segments_->setCurrentRow(2);
    Click(segments_->viewport(), segments_->visualItemRect(segments_->item(2)).center());
    segments_->setCurrentRow(1);
    Click(segments_->viewport(), segments_->visualItemRect(segments_->item(1)).center());
    EXPECT_EQ(Logged(), (QStringList{"User LMBUP: [Quorvel  V09.19...]  CLB  2=1",
                                     "User LMBUP: [Quorvel  V09.19...]  CLB  1=0"}));
}

// Three clicks that must leave the panel empty: a list under another object name, a right-button
// release, and a left click with the option turned off.
TEST_F(UserOpLogFilterTest, OtherListsAndRightClicksAndDisabledLogAreIgnored) {
    segments_->setObjectName("ListBox4");
    segments_->setCurrentRow(1);
    Click(segments_->viewport(), segments_->visualItemRect(segments_->item(1)).center());

    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(2, 2), undoZoom_->mapToGlobal(QPointF(2, 2)),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(undoZoom_, &right);

    // The filter holds logOn_ by reference, so clearing it takes effect at once without
    // reinstalling.
    logOn_ = false;
    Click(undoZoom_);
    EXPECT_TRUE(Logged().isEmpty());
}

}  // namespace
}  // namespace quorvel
