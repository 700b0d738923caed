// The click-rate window offscreen: its controls by name and caption, the settings list, the freeze
// and sample-number boxes, the red click level, the message box of target 28 and recalling a click
// from the list box.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include "applications/click_rate_settings.h"
#include "applications/ui/click_rate_window.h"
#include "click_fixture.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// Each test gets a ClickRateWindow on the fixture's mode. The window is a member, so it is built
// after the ClickModeFixture base and destroyed before it.
class ClickRateWindowTest : public ClickModeFixture {
  protected:
    void SetUp() override {
        ClickModeFixture::SetUp();
        // Sends the click-rate target's messages to the window's own box before any test adds one;
        // MessagesOfTarget28AppearInTheWindowsBox depends on this.
        MainMessagePanel().SetClickRatePanel(&window.Messages());
        window.resize(1200, 800);
        // The last argument is the click level: the red level line sits at y 66 in
        // RedLineFollowsTheClickLevel, and the bottom axis then ends at 600.
        StartAt(601, 400, 66);
    }
    template <typename T>
    T* Find(const char* name) {
        // findChild searches all descendants by object name. A miss records a non-fatal failure
        // naming the object but still returns null, so a caller that dereferences it then crashes
        // the test.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QStringList BottomLabels() {
        // Refresh first, so the labels reflect the current axis range and the sample-number
        // setting.
        window.Chart().Refresh();
        QStringList labels;
        for (const QString& label : window.Chart().xAxis->tickVectorLabels()) labels << label;
        return labels;
    }

    ClickRateWindow window{mode};
};

TEST_F(ClickRateWindowTest, ControlsCarryTheirNamesAndCaptions) {
    EXPECT_EQ(window.objectName(), "Form28");
    EXPECT_EQ(window.windowTitle(), "ClickRate");
    const std::pair<const char*, const char*> buttons[] = {
        {"Button2", "Play"}, {"Button3", "Stop"}, {"Button4", "Freeze off"}};
    for (const auto& [name, caption] : buttons) EXPECT_EQ(Find<QPushButton>(name)->text(), caption);
    const std::pair<const char*, const char*> boxes[] = {
        {"StartTime", "StartTime"},
        {"StopTime", "StopTime"},
        {"Frames", "Frames"},
        {"LabeledEdit5", "Duration"},
        {"LabeledEdit1", "clicks<10ms"},
        {"LabeledEdit2", "clicks>10ms"},
        {"LabeledEdit3", "clicks>20ms"},
        {"LabeledEdit4", "clicks>200ms"},
        {"LabeledEdit6", "irregular clicks"},
        {"LabeledEdit7", "ClickRate"},
    };
    for (const auto& [name, caption] : boxes) EXPECT_EQ(Find<LabeledEdit>(name)->Caption(), caption) << name;
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"})
        EXPECT_EQ(Find<QCheckBox>(name)->text(), "freeze");
    EXPECT_EQ(Find<QCheckBox>("CheckBox5")->text(), "Show Sample Numbers");
    // The settings list has six rows.
    EXPECT_EQ(Find<ValueListEditor>("ValueListEditor1")->model()->rowCount(), 6);
    Find<QTextEdit>("RichEdit1");
    Find<QListWidget>("ListBox1");
    ChartWidget* chart = Find<ChartWidget>("Chart1");
    auto* title = chart->findChild<QCPTextElement*>(QStringLiteral("Chart1Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Clicks");
    EXPECT_FALSE(chart->legend->visible());
    // The rate box reads "0 C/m" before any click has been fed.
    EXPECT_EQ(Find<LabeledEdit>("LabeledEdit7")->Text(), "0 C/m");
}

TEST_F(ClickRateWindowTest, SettingLeftAfterEditingShowsItsValidatedValue) {
    QAbstractItemModel* rows = Find<ValueListEditor>("ValueListEditor1")->model();
    // The row constants count from 1 and the model from 0, hence the "- 1". "1k" is validated down
    // to 100 in both the shown cell and ClickRateState.limit.
    rows->setData(rows->index(kClickRowLimit - 1, 1), "1k", Qt::EditRole);
    EXPECT_EQ(rows->index(kClickRowLimit - 1, 1).data().toString(), "100");
    EXPECT_EQ(mode.ClickRateState.limit, 100);
    rows->setData(rows->index(kClickRowFreq - 1, 1), "1,5M", Qt::EditRole);
    // "1,5M" reads as 1.5 million and is shown with '.' grouping.
    EXPECT_EQ(rows->index(kClickRowFreq - 1, 1).data().toString(), "1.500.000");
}

TEST_F(ClickRateWindowTest, RedLineFollowsTheClickLevel) {
    auto* line = window.Chart().findChild<QCPItemStraightLine*>(QStringLiteral("LevelLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pen().color(), QColor(Qt::red));
    EXPECT_EQ(line->pen().width(), 2);
    window.Chart().Refresh();
    // Both ends of the line take the level 66 given to StartAt. After 80 is typed into the limit
    // row, the line moves with no further Refresh.
    EXPECT_EQ(line->point1->coords().y(), 66);
    EXPECT_EQ(line->point2->coords().y(), 66);
    QAbstractItemModel* rows = Find<ValueListEditor>("ValueListEditor1")->model();
    rows->setData(rows->index(kClickRowLimit - 1, 1), "80", Qt::EditRole);
    EXPECT_EQ(line->point1->coords().y(), 80);
}

TEST_F(ClickRateWindowTest, BottomLabelsInMsOrSampleNumbers) {
    ASSERT_EQ(mode.Chart().BottomAxis().Maximum(), 600);
    // With a maximum of 600, the millisecond labels include 200 and 400 but not 600, while the
    // sample-number labels include 600.
    const QStringList ms = BottomLabels();
    EXPECT_TRUE(ms.contains("200")) << ms.join(' ');
    EXPECT_TRUE(ms.contains("400")) << ms.join(' ');
    EXPECT_FALSE(ms.contains("600")) << ms.join(' ');
    Find<QCheckBox>("CheckBox5")->setChecked(true);
    EXPECT_TRUE(mode.ShowSampleNumbers);
    const QStringList samples = BottomLabels();
    EXPECT_TRUE(samples.contains("600")) << samples.join(' ');
}

TEST_F(ClickRateWindowTest, FreezeBoxesReachTheDetector) {
    Find<QCheckBox>("CheckBox3")->setChecked(true);
    // FreezeBoxes mirrors the four boxes index by index: CheckBox3 sets index 2 and CheckBox4 sets
    // index 3.
    EXPECT_EQ(mode.FreezeBoxes, (std::array<bool, 4>{false, false, true, false}));
    Find<QCheckBox>("CheckBox3")->setChecked(false);
    Find<QCheckBox>("CheckBox4")->setChecked(true);
    EXPECT_EQ(mode.FreezeBoxes, (std::array<bool, 4>{false, false, false, true}));
    // Button4 ("Freeze off") returns a frozen detector to kClickFreezeOff.
    mode.ClickFreeze = kClickFrozen;
    Find<QPushButton>("Button4")->click();
    EXPECT_EQ(mode.ClickFreeze, kClickFreezeOff);
}

TEST_F(ClickRateWindowTest, MessagesOfTarget28AppearInTheWindowsBox) {
    // The message reaches RichEdit1 only; the main panel's count stays 0.
    AddMessageTo(MessagePanel::kClickRateTarget, kMessageRed, QStringLiteral("Error: visa read maxsample"));
    EXPECT_EQ(Find<QTextEdit>("RichEdit1")->toPlainText(), "Error: visa read maxsample");
    EXPECT_EQ(MainMessagePanel().MessageCount(), 0);
}

TEST_F(ClickRateWindowTest, ChoosingALineRecallsItsClick) {
    std::vector<float> first(601, 40.0f);
    Raise(first, 100, 5, 70.0f);
    Raise(first, 300, 40, 75.0f);
    // The raised stretches at 100 and 300 in frame 1 and at 500 in frame 2 give three list lines.
    // The third one comes from frame 2 and starts with "3 2 T>20 ".
    Feed(first, 1);
    std::vector<float> second(601, 41.0f);
    Raise(second, 500, 60, 80.0f);
    Feed(second, 2);
    auto* list = Find<QListWidget>("ListBox1");
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(2)->text().startsWith("3 2 T>20 ")) << list->item(2)->text();

    list->setCurrentRow(0);  // the first frame again, while the second is shown
    // Recalling row 0 restores frame 1's samples: 70 at 100 and its baseline 40 at 510. Row 2
    // gives frame 2's baseline 41 and its 80 at 510.
    EXPECT_EQ(mode.Series1().YValue(100), 70.0);
    EXPECT_EQ(mode.Series1().YValue(510), 40.0);
    list->setCurrentRow(2);
    EXPECT_EQ(mode.Series1().YValue(100), 41.0);
    EXPECT_EQ(mode.Series1().YValue(510), 80.0);
    // The chart shows it.
    const QCPGraph* graph = window.Chart().GraphOf(kClickSeries);
    ASSERT_NE(graph, nullptr);
    // The chart's graph for kClickSeries holds the recalled samples and is drawn with a pen of
    // width 2.
    EXPECT_EQ(graph->data()->at(510)->value, 80.0);
    EXPECT_EQ(graph->pen().width(), 2);
}

TEST_F(ClickRateWindowTest, PlayWithoutAnalyzerShowsMessage9) {
    // With no device, Play shows only the "No device selected" box and leaves StartTime empty.
    Find<QPushButton>("Button2")->click();
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("No device selected")});
    EXPECT_TRUE(Find<LabeledEdit>("StartTime")->Text().isEmpty());
}

}  // namespace
}  // namespace quorvel
