// The measurement layer's strips of the main window on their own, offscreen: each says what the
// user clicked through its signals (the program's own ticks are no clicks) and what it shows
// through its accessors; the controls are reached here by their objectNames, as a user sees them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QListWidget>
#include <QSignalSpy>

#include "core/core_context.h"
#include "measurement/peak_results.h"
#include "measurement/ui/measurement_chart_buttons.h"
#include "measurement/ui/peak_lists_panel.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// Finds a control anywhere under holder by objectName, since findChild searches all descendants; a
// missing name fails the test with that name in the message.
template <typename T = QAbstractButton>
T* Named(const QWidget* holder, const char* name) {
    T* found = holder->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A click on each control of `holder` is its own signal, and only that one.
void ExpectEachClickSignalled(const QWidget* holder,
                              const std::vector<std::pair<const char*, QSignalSpy*>>& clicks) {
    // Clicks the controls in the list's order. Each spy must start at zero, because after a click
    // the clicked spy is expected at exactly 1 and every other one at 0.
    for (const auto& [name, spy] : clicks) {
        SCOPED_TRACE(name);
        Named(holder, name)->click();
        // A control whose click also fires a neighbour's signal, or fires none, is reported here
        // under the neighbour's name or its own.
        for (const auto& [other, otherSpy] : clicks)
            EXPECT_EQ(otherSpy->count(), other == name ? 1 : 0) << other;
        // Cleared so that the next control's click is again checked against counts of 0 and 1;
        // callers therefore get every spy back empty.
        spy->clear();
    }
}

class RunStripTest : public ::testing::Test {
  protected:
    QWidget* Strip() { return strip.Widget(); }
    // Looks the list up among SegmentLists by objectName. An entry of that name that is no
    // QListWidget gives null, and so does an unknown name.
    QListWidget* List(const char* name) {
        for (QWidget* w : strip.SegmentLists())
            if (w->objectName() == QLatin1String(name)) return qobject_cast<QListWidget*>(w);
        return nullptr;
    }

    CoreContext core;
    // Declared after core, so the strip is built from an already constructed context.
    RunStrip strip{core};
};

TEST_F(RunStripTest, EachClickIsItsSignal) {
    // Usable as during a run: Pause, Stop, "Fader compensation" and the VBW choice.
    strip.SetPauseEnabled(true);
    strip.SetStopEnabled(true);
    strip.SetFaderCompensationEnabled(true);
    strip.EnableVbwChoice();
    QSignalSpy play(&strip, &RunStrip::PlayClicked), pause(&strip, &RunStrip::PauseClicked),
        stop(&strip, &RunStrip::StopClicked), repeat(&strip, &RunStrip::RepeatClicked),
        maxHold(&strip, &RunStrip::MaxHoldClicked), bothSets(&strip, &RunStrip::RunBothSetsClicked),
        prescan(&strip, &RunStrip::PrescanClicked), up(&strip, &RunStrip::ReferenceLevelUpClicked),
        down(&strip, &RunStrip::ReferenceLevelDownClicked),
        preampSeg(&strip, &RunStrip::PreampSegmentClicked), preampOn(&strip, &RunStrip::PreampOnClicked),
        preampOff(&strip, &RunStrip::PreampOffClicked), vbwAuto(&strip, &RunStrip::VbwAutoClicked),
        vbw13(&strip, &RunStrip::VbwOneToThreeClicked), tracking(&strip, &RunStrip::TrackingGeneratorClicked),
        fader(&strip, &RunStrip::FaderCompensationClicked), zeroSpan(&strip, &RunStrip::ZeroSpanClicked);
    ExpectEachClickSignalled(Strip(), {{"BitBtn1", &play},
                                       {"BitBtn3", &pause},
                                       {"BitBtn2", &stop},
                                       {"CheckBox45", &repeat},
                                       {"CheckBox46", &maxHold},
                                       {"CheckBox44", &bothSets},
                                       {"CheckBox52", &prescan},
                                       {"SpinButton1Up", &up},
                                       {"SpinButton1Down", &down},
                                       {"RadioButton3", &preampSeg},
                                       {"RadioButton4", &preampOn},
                                       {"RadioButton5", &preampOff},
                                       {"RadioButton6", &vbwAuto},
                                       {"RadioButton7", &vbw13},
                                       {"CheckBox39", &tracking},
                                       {"CheckBox37", &fader},
                                       {"CheckBox21", &zeroSpan}});
    // A box's click carries its new state.
    Named(Strip(), "CheckBox44")->click();
    // This second click flips CheckBox44 once more. The loop cleared its spy, so exactly one
    // signal is expected, and its argument must equal the state read back.
    ASSERT_EQ(bothSets.count(), 1);
    EXPECT_EQ(bothSets.at(0).at(0).toBool(), strip.RunBothSetsTicked());
}

// The programmatic setters change what the strip shows but emit none of the Clicked signals, while
// the states read back as ticked.
TEST_F(RunStripTest, TheProgramsTicksAreNoClicks) {
    QSignalSpy bothSets(&strip, &RunStrip::RunBothSetsClicked), repeat(&strip, &RunStrip::RepeatClicked),
        prescan(&strip, &RunStrip::PrescanClicked), fader(&strip, &RunStrip::FaderCompensationClicked);
    strip.SetRunBothSetsTicked(true);
    strip.SetRepeatTicked(true);
    strip.SetPrescanBox(true, true, true);
    strip.SetFaderCompensation(true, true);
    EXPECT_TRUE(strip.RunBothSetsTicked());
    EXPECT_TRUE(Named(Strip(), "CheckBox45")->isChecked());
    EXPECT_TRUE(strip.PrescanTicked());
    EXPECT_TRUE(strip.FaderCompensationTicked());
    for (const QSignalSpy* spy : {&bothSets, &repeat, &prescan, &fader}) EXPECT_EQ(spy->count(), 0);
}

// Each change of the set choice is told once, with the set; only that set's segment list shows,
// and it can be ticked only while "Segm." is.
TEST_F(RunStripTest, TheSetChoiceIsToldOnceAndShowsThatSetsList) {
    QSignalSpy chosen(&strip, &RunStrip::ChosenSetChanged);
    QSignalSpy segments(&strip, &RunStrip::SegmentsToggled);
    EXPECT_EQ(strip.ChosenSet(), 1);
    strip.ChooseSet(2);
    // The second ChooseSet(2) repeats the current choice and must stay silent, hence a count of
    // one.
    strip.ChooseSet(2);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    EXPECT_EQ(strip.ChosenSet(), 2);
    EXPECT_TRUE(List("CheckListBox1")->isHidden());
    EXPECT_FALSE(List("CheckListBox2")->isHidden());
    // Set2's list is shown but stays disabled while "Segm." is unticked.
    EXPECT_FALSE(List("CheckListBox2")->isEnabled());

    // The first entry of SegmentLists is the "Segm." box itself, clicked here as a button; ticking
    // it enables only the visible set's list.
    static_cast<QAbstractButton*>(strip.SegmentLists()[0])->click();  // "Segm."
    EXPECT_TRUE(strip.SegmentsTicked());
    ASSERT_EQ(segments.count(), 1);
    EXPECT_TRUE(List("CheckListBox2")->isEnabled());
    EXPECT_FALSE(List("CheckListBox1")->isEnabled());

    // A user's click on the Set1 radio goes through the same signal, now carrying 1. "Segm." is
    // still ticked, so Set1's list comes up enabled.
    Named(Strip(), "RadioButton1")->click();  // "Set1"
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 1);
    EXPECT_FALSE(List("CheckListBox1")->isHidden());
    EXPECT_TRUE(List("CheckListBox1")->isEnabled());
    EXPECT_TRUE(List("CheckListBox2")->isHidden());
}

TEST_F(RunStripTest, NdAndDUntickEachOther) {
    QAbstractButton* noDrift = Named(Strip(), "CheckBox35");
    QAbstractButton* drift = Named(Strip(), "CheckBox50");
    // Clicking "D" after "ND" unticks "ND", and clicking "ND" again unticks "D", so only one of
    // the two is left ticked each time.
    noDrift->click();
    drift->click();
    EXPECT_TRUE(strip.RemeasureDriftTicked());
    EXPECT_FALSE(strip.RemeasureNoDriftTicked());
    noDrift->click();
    EXPECT_TRUE(strip.RemeasureNoDriftTicked());
    EXPECT_FALSE(strip.RemeasureDriftTicked());
}

TEST(MeasurementChartButtonsTest, ClicksAreSignalledTheFaderBoxesTickedWithoutOne) {
    MeasurementChartButtons buttons;
    QWidget row;  // the chart's row the panel puts them in
    QStringList names;
    // Each row button is reparented onto row so that Named can reach it, and the names gathered
    // also check the order that RowButtons gives.
    for (QWidget* button : buttons.RowButtons()) {
        button->setParent(&row);
        names << button->objectName();
    }
    buttons.MaxFilterBox()->setParent(&row);
    EXPECT_EQ(names, (QStringList{"Button23", "Button8", "Button6"}));
    QSignalSpy clearZero(&buttons, &MeasurementChartButtons::ClearZeroClicked),
        display(&buttons, &MeasurementChartButtons::DisplayPeaksClicked),
        clearPeaks(&buttons, &MeasurementChartButtons::ClearPeaksClicked),
        fade(&buttons, &MeasurementChartButtons::FadeClicked),
        clearFade(&buttons, &MeasurementChartButtons::ClearFadeClicked),
        clearLast(&buttons, &MeasurementChartButtons::ClearLastFadeClicked);
    ExpectEachClickSignalled(&row,
                             {{"Button23", &clearZero}, {"Button8", &display}, {"Button6", &clearPeaks}});
    // The fader controls are looked up under FaderTab instead, where they are found without any
    // reparenting.
    ExpectEachClickSignalled(buttons.FaderTab(),
                             {{"CheckBox36", &fade}, {"CheckBox38", &clearFade}, {"Button14", &clearLast}});

    // CheckBox3 is the max-filter box moved onto row above, and its click ticks the filter.
    Named(&row, "CheckBox3")->click();
    EXPECT_TRUE(buttons.MaxFilterTicked());
    // These setters tick and untick the fader boxes silently. The helper cleared the spies, so any
    // count here would come from these calls.
    buttons.SetFadeTicked(false);
    buttons.SetClearFadeTicked(false);
    EXPECT_FALSE(buttons.FadeTicked());
    EXPECT_FALSE(buttons.ClearFadeTicked());
    buttons.SetFadeTicked(true);
    EXPECT_TRUE(buttons.FadeTicked());
    EXPECT_EQ(fade.count() + clearFade.count(), 0);
}

TEST(ProjectGridStripTest, ItsButtonsClicksAreSignalled) {
    // Built from an empty FilePickLists; as with the chart buttons, its buttons are reparented
    // onto a local row so they can be looked up.
    ProjectGridStrip grid{FilePickLists{}};
    QWidget row;
    for (QWidget* button : grid.Buttons()) button->setParent(&row);
    QSignalSpy reload(&grid, &ProjectGridStrip::ReloadProjectFilesClicked),
        resize(&grid, &ProjectGridStrip::ResizeClicked), copy(&grid, &ProjectGridStrip::CopyClipboardClicked);
    ExpectEachClickSignalled(&row, {{"Button18", &reload}, {"Button15", &resize}, {"Button19", &copy}});
}

class PeakListsPanelTest : public ::testing::Test {
  protected:
    // Widgets()[0] holds the peak lists and select boxes, and [1] is the quasi-peak group box
    // whose title is checked below.
    QWidget* Peaks() { return panel.Widgets()[0]; }
    QWidget* QuasiPeaks() { return panel.Widgets()[1]; }

    Settings settings;
    PeakListsPanel panel{settings};
};

// The panel shows the results it is given with their selection; only the user's selection is
// told, so the results' record is not written back by its own display.
TEST_F(PeakListsPanelTest, ShowsASetsResultsAndTellsOnlyTheUsersSelection) {
    PeakSetResults results;
    results.AddPeakLine(QStringLiteral("1  150kHz"));
    results.AddPeakLine(QStringLiteral("2  450kHz"));
    // Marks the second peak line as selected before display, so the list must show that selection.
    results.selected[1] = true;
    results.qpLines << QStringLiteral("QP 1");
    QSignalSpy selection(&panel, &PeakListsPanel::PeakSelectionChanged);
    // Set 1's results go to ListBox1 for peaks and to ListBox2 for quasi-peak lines. Filling and
    // selecting them must emit no PeakSelectionChanged.
    panel.ShowResults(1, results);
    auto* list = Named<QListWidget>(Peaks(), "ListBox1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "2  450kHz");
    EXPECT_FALSE(list->item(0)->isSelected());
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_EQ(Named<QListWidget>(QuasiPeaks(), "ListBox2")->count(), 1);
    EXPECT_EQ(selection.count(), 0);

    // A selection made on the widget, as a user would make it, is told once with the set number
    // and the whole selection, here both lines.
    list->item(0)->setSelected(true);
    ASSERT_EQ(selection.count(), 1);
    EXPECT_EQ(selection.at(0).at(0).toInt(), 1);
    EXPECT_EQ(selection.at(0).at(1).value<std::vector<bool>>(), (std::vector<bool>{true, true}));
}

TEST_F(PeakListsPanelTest, TheChosenSetsListsAndSelectBoxShow) {
    // Choosing set 2 shows its caption and title and swaps Set1's ListBox1, ListBox2 and
    // CheckBox18 for Set2's ListBox7, ListBox8 and CheckBox19.
    panel.ShowSet(2, QStringLiteral("Peaks Set2 [3]"));
    EXPECT_EQ(panel.PeaksCaption(), "Peaks Set2 [3]");
    EXPECT_EQ(qobject_cast<QGroupBox*>(QuasiPeaks())->title(), "Quasi-Peak Measurement Set2");
    for (const auto& [holder, shown, hidden] :
         {std::tuple{Peaks(), "ListBox7", "ListBox1"}, std::tuple{QuasiPeaks(), "ListBox8", "ListBox2"},
          std::tuple{Peaks(), "CheckBox19", "CheckBox18"}}) {
        EXPECT_FALSE(Named<QWidget>(holder, shown)->isHidden()) << shown;
        EXPECT_TRUE(Named<QWidget>(holder, hidden)->isHidden()) << hidden;
    }
    QSignalSpy clicked(&panel, &PeakListsPanel::SelectBoxClicked);
    // Ticking set 2's select box from code is silent; the user's click then unticks it and is told
    // with set 2 and false.
    panel.SetSelectBoxTicked(2, true);
    EXPECT_TRUE(panel.SelectBoxTicked(2));
    EXPECT_EQ(clicked.count(), 0);
    Named(Peaks(), "CheckBox19")->click();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
    EXPECT_FALSE(clicked.at(0).at(1).toBool());
}

}  // namespace
}  // namespace quorvel
