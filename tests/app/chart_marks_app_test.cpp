// The user's marks on the main chart inside the started program, offscreen: markers of both sets,
// delta markers with their box, harmonic marks, the mode boxes, the keys, "Copy Markers", the
// labels (drag, menu, held labels following a zoom) and the "Math" tab.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include <qcustomplot.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/colours_window.h"
#include "core/ui/main_window.h"
#include "core/ui/options_window.h"
#include "core/utils_waits.h"
#include "measurement/measurement_context.h"
#include "measurement/project_grid_rows.h"
#include "measurement/projects.h"
#include "measurement/ui/project_grid_strip.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "results/results_context.h"
#include "results/ui/chart_marks_panel.h"
#include "results/ui/main_chart.h"

using namespace quorvel;

namespace {

// Test double for the peak display. Each ReplacePeakDisplay call appends the set number and the
// copy to two parallel vectors, so index i of sets belongs to index i of copies. Tests can then
// check what "Copy Markers" sent without going through the program's peak lists.
struct RecordingPeakDisplay : MarkerPeakDisplay {
    void ReplacePeakDisplay(int set, const MarkerPeakCopy& copy) override {
        sets.push_back(set);
        copies.push_back(copy);
    }
    std::vector<int> sets;
    std::vector<MarkerPeakCopy> copies;
};

// Each test starts from a shown program window of 1000 by 500 with flat traces already drawn. The
// marks are then made through real clicks and button presses, and checked in ChartMarks, in the
// panel and in the chart model.
class ChartMarksApp : public ::testing::Test {
  protected:
    void SetUp() override {
        // Formatted texts such as "40.60" are compared below, so every test starts with the point
        // as separator. TearDown sets it back because some tests switch to the comma.
        SetDecimalSeparator(QLatin1Char('.'));
        MakeShownApp(app_, windows_, folder_, {1000, 500});
        // A finished run: both sets and both limits over 100 .. 1000 kHz.
        Model().BottomAxis().SetMinMax(100, 1000);
        Model().LeftAxis().SetMinMax(0, 100);
        // Each series gets 19 points, at 100, 150, up to 1000. Every Set1 marker reads 40.6
        // against a limit of 60, so its gap is 60 - 40.6 = 19.40, the margin the marker and copy
        // tests expect.
        for (int x = 100; x <= 1000; x += 50) {
            Model().Series(ChartRole::Set1).AddXY(x, 40.6);
            Model().Series(ChartRole::Set2).AddXY(x, 30.4);
            Model().Series(ChartRole::Lim1).AddXY(x, 60);
            Model().Series(ChartRole::Lim2).AddXY(x, 50);
        }
        // The widget is refreshed after the model is filled, so the first click of a test lands on
        // a chart that already shows these points.
        Chart().Refresh();
        // The derived fixture clears recordCopies_ in its constructor, and that runs before SetUp.
        // Its tests therefore keep the program's own peak display instead of the recorder.
        if (recordCopies_) Panel().SetPeakDisplay(&peaks_);
    }
    void TearDown() override { SetDecimalSeparator(QLatin1Char('.')); }

    MainWindow& Main() { return *windows_->mainWindow; }
    ChartWidget& Chart() { return *Main().Chart(); }
    ChartMarksPanel& Panel() { return *windows_->chartMarks; }
    ChartModel& Model() { return app_->chart; }
    ChartMarks& Marks() { return app_->results->chartMarks; }
    template <typename T>
    T* Find(const char* name) {
        return Main().findChild<T*>(QString::fromLatin1(name));
    }
    QCheckBox* Box(const char* name) { return Find<QCheckBox>(name); }
    // Converts chart coordinates into widget pixels, rounded to the nearest pixel. For example,
    // At(300) is the pixel for 300 kHz at level 50, and At(500, 60) is 500 kHz at level 60.
    QPoint At(double khz, double level = 50) {
        return QPoint(int(std::lround(Chart().xAxis->coordToPixel(khz))),
                      int(std::lround(Chart().yAxis->coordToPixel(level))));
    }
    // Sends a press and release with no modifiers at a widget position, which is how every
    // mode-box test places its marks.
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&Chart(), button, {}, at);
    }
    // Collects the texts of the main message panel's lines. The tests take back() as the latest
    // message the program gave.
    QStringList PanelLines() {
        QStringList lines;
        for (const MessageLine& line : MainMessagePanel().Lines()) lines << line.text;
        return lines;
    }

    QTemporaryDir folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
    RecordingPeakDisplay peaks_;
    bool recordCopies_ = true;  // false: "Copy Markers" goes to the program's peak lists
};

// "Copy Markers" into the peak lists the program shows.
class ChartMarksPeakListApp : public ChartMarksApp {
  protected:
    // Set here and not in SetUp, because the base SetUp reads it. The constructor runs first.
    ChartMarksPeakListApp() { recordCopies_ = false; }
    PeakSetResults& Results(int set) { return app_->measurement->peakResults.Set(set); }
    // Returns an empty list when no list widget has this name, because the loop condition checks
    // the pointer before each item.
    QStringList ListTexts(const char* name) {
        QStringList texts;
        const auto* list = Find<QListWidget>(name);
        for (int i = 0; list && i < list->count(); ++i) texts << list->item(i)->text();
        return texts;
    }
};

// "M#" works one shot at a time: a click sets one marker and unticks the box. Markers are numbered
// from 1, so the first one is entries[1]. Its strings come from the flat traces: level 40.60,
// limit 60.00, gap 19.40.
TEST_F(ChartMarksApp, MarkerClicksOfBothSets) {
    Box("CheckBox32")->click();
    Click(At(300));
    EXPECT_FALSE(Box("CheckBox32")->isChecked());
    ASSERT_EQ(Marks().Set1Markers.Count(), 1);
    const marker& m1 = Marks().Set1Markers.entries[1];
    EXPECT_NEAR(m1.x, 300, 1);
    EXPECT_DOUBLE_EQ(m1.y, 41);
    EXPECT_EQ(m1.dBuV, "40.60");
    EXPECT_EQ(m1.lim, "60.00");
    EXPECT_EQ(m1.gap, "19.40");

    // RadioButton2 switches to Set2. That set's box CheckBox34 is then shown in place of
    // CheckBox33, and it is the one that "M#" ticks.
    Find<QRadioButton>("RadioButton2")->click();
    EXPECT_TRUE(Box("CheckBox34")->isVisibleTo(&Main()));
    EXPECT_FALSE(Box("CheckBox33")->isVisibleTo(&Main()));
    Box("CheckBox32")->click();
    EXPECT_TRUE(Box("CheckBox34")->isChecked());
    Click(At(500));
    ASSERT_EQ(Marks().Set2Markers.Count(), 1);
    EXPECT_DOUBLE_EQ(Marks().Set2Markers.entries[1].y, 30.4);
    EXPECT_EQ(Marks().Set2Markers.entries[1].lim, "50.00");

    // Left of the axis: nothing is set, and the box is unticked all the same.
    Box("CheckBox32")->click();
    // 30 pixels left of the 100 kHz start of the axis, so outside the plot. The marker count stays
    // at 1, but the one-shot box is still unticked.
    Click(QPoint(int(Chart().xAxis->coordToPixel(100)) - 30, At(500).y()));
    EXPECT_EQ(Marks().Set2Markers.Count(), 1);
    EXPECT_FALSE(Box("CheckBox32")->isChecked());

    // Only Set2 loses its marker; Set1 keeps the one from the first click.
    Find<QPushButton>("Button5")->click();  // "Clear Last" of Set2
    EXPECT_EQ(Marks().Set2Markers.Count(), 0);
    EXPECT_EQ(Marks().Set1Markers.Count(), 1);
}

// The set is filled to 50 markers directly. A further click adds nothing and shows message 141.
// After "Clear Last" leaves 49, the next click at 300 becomes entry 50, bringing the count back to
// 50.
TEST_F(ChartMarksApp, FullSetGivesItsMessageAndClearLastMakesRoom) {
    for (int n = 1; n <= 50; ++n) AddMarker(Marks().Set1Markers, MakeMarker(1, n, 100 + n, 40, 60, 0));
    Box("CheckBox32")->click();
    Click(At(300));
    EXPECT_EQ(Marks().Set1Markers.Count(), 50);
    EXPECT_EQ(PanelLines().back(), MessageText(141));
    Find<QPushButton>("Button5")->click();
    Box("CheckBox32")->click();
    Click(At(300));
    EXPECT_EQ(Marks().Set1Markers.Count(), 50);
    EXPECT_NEAR(Marks().Set1Markers.entries[50].x, 300, 1);
    Find<QPushButton>("Button2")->click();  // "Clear All"
    EXPECT_EQ(Marks().Set1Markers.Count(), 0);
}

// The mode boxes exclude one another. Ticking "M#" clears Harm., Mkr A, Mkr B and Move, and ticks
// the active set's CheckBox33. Calling setChecked on Move clears Mkr B as a click would, so the
// exclusion follows the ticked state and not only clicks.
TEST_F(ChartMarksApp, ModeBoxesUntickEachOther) {
    Box("CheckBox20")->setChecked(true);
    Box("CheckBox49")->setChecked(true);
    Box("CheckBox32")->click();
    for (const char* other : {"CheckBox20", "CheckBox47", "CheckBox48", "CheckBox49"})
        EXPECT_FALSE(Box(other)->isChecked()) << other;
    EXPECT_TRUE(Box("CheckBox33")->isChecked());
    Box("CheckBox47")->click();
    EXPECT_FALSE(Box("CheckBox32")->isChecked());
    EXPECT_TRUE(windows_->mainChart->DeltaBox()->visible());
    Box("CheckBox48")->click();
    EXPECT_FALSE(Box("CheckBox47")->isChecked());
    Box("CheckBox49")->setChecked(true);
    EXPECT_FALSE(Box("CheckBox48")->isChecked());
    // Unticking does nothing more.
    Box("CheckBox49")->setChecked(false);
    EXPECT_FALSE(Box("CheckBox47")->isChecked() || Box("CheckBox48")->isChecked() ||
                 Box("CheckBox32")->isChecked());
}

// What each action does to the click-mode boxes "Harm." (CheckBox20), "M#" (32), "Mkr A" (47),
// "Mkr B" (48) and "Move" (49). Each case starts with all five enabled and ticked (without their
// handlers), but for the box it ticks.
TEST_F(ChartMarksApp, ModeBoxActionsTickAndEnable) {
    // The order here is the index order of startsUnticked and of both bool arrays in each case.
    const char* const kBoxes[5] = {"CheckBox20", "CheckBox32", "CheckBox47", "CheckBox48", "CheckBox49"};
    auto* tabs = Find<QTabWidget>("PageControl1");
    // Both helpers return closures, so each case's action runs only inside the loop, after the
    // boxes have been preset.
    const auto click = [this](const char* name) { return [this, name] { Box(name)->click(); }; };
    const auto tab = [tabs](int index) { return [tabs, index] { tabs->setCurrentIndex(index); }; };
    struct Case {
        const char* action;
        std::function<void()> act;
        int startsUnticked;  // index into kBoxes, -1: none
        std::array<bool, 5> ticked;
        std::array<bool, 5> enabled;
    };
    const std::array<bool, 5> all{true, true, true, true, true};
    const std::array<bool, 5> none{false, false, false, false, false};
    // Two readings of the table: "tick Move" leaves "M#" ticked beside Move, and "tick Magnify"
    // keeps every tick but enables only "M#". Switching tabs unticks all five and leaves them
    // enabled.
    const Case cases[] = {
        {"tick Harm.", click("CheckBox20"), 0, {true, true, false, false, false}, all},
        {"tick M#", click("CheckBox32"), 1, {false, true, false, false, false}, all},
        {"tick Mkr A", click("CheckBox47"), 2, {false, false, true, false, false}, all},
        {"tick Mkr B", click("CheckBox48"), 3, {false, false, false, true, false}, all},
        {"tick Move", click("CheckBox49"), 4, {false, true, false, false, true}, all},
        {"tick Magnify", click("CheckBox23"), -1, all, {false, true, false, false, false}},
        {"untick Magnify", click("CheckBox23"), -1, all, all},
        {"to the Fader tab", tab(1), -1, none, all},
        {"back to the Marker tab", tab(0), -1, none, all},
    };
    // Each case starts from the same preset. Within each box's iteration a QSignalBlocker
    // suppresses the box's signals, so ticking it does not run the exclusion handlers. The box
    // given by startsUnticked stays unticked, so that the action's click ticks it rather than
    // unticking it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        for (int i = 0; i < 5; ++i) {
            const QSignalBlocker block(Box(kBoxes[i]));
            Box(kBoxes[i])->setChecked(i != c.startsUnticked);
        }
        c.act();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Box(kBoxes[i])->isChecked(), c.ticked[size_t(i)]) << kBoxes[i];
            EXPECT_EQ(Box(kBoxes[i])->isEnabled(), c.enabled[size_t(i)]) << kBoxes[i];
        }
    }
    // Confirms that tab(1) is the Fader tab named in the table's case texts.
    EXPECT_EQ(tabs->tabText(1), "Fader");
}

// Mkr A at 300 takes 40.6 from the flat Set1, and the box holds one line starting "A". Adding B at
// 700 gives three lines: A, B and a delta line. Δp is 0.00 because both clicks read the same level
// of 40.6.
TEST_F(ChartMarksApp, DeltaMarkersFillTheBox) {
    Box("CheckBox47")->click();
    Click(At(300));
    EXPECT_NEAR(Marks().MarkerAFreq, 300, 1);
    EXPECT_DOUBLE_EQ(Marks().MarkerALevel, 40.6);
    ASSERT_EQ(Marks().MarkerAMarks.size(), 1);
    EXPECT_TRUE(Marks().MarkerAMarks[0].startsWith("A="));
    EXPECT_TRUE(Panel().DeltaBoxText().startsWith("A ")) << Panel().DeltaBoxText().toStdString();
    EXPECT_EQ(Panel().DeltaBoxText().count('\n'), 0);

    Box("CheckBox48")->click();
    Click(At(700));
    const QStringList lines = Panel().DeltaBoxText().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith("B "));
    EXPECT_TRUE(lines[2].startsWith(QString::fromUtf8("Δf=")));
    EXPECT_TRUE(lines[2].endsWith(QString::fromUtf8(" Δp=0.00 dB")));

    // A clicked again outside the plot: the box shows B alone.
    Box("CheckBox47")->click();
    Click(QPoint(int(Chart().xAxis->coordToPixel(100)) - 20, At(700).y()));
    EXPECT_DOUBLE_EQ(Marks().MarkerAFreq, 0);
    EXPECT_TRUE(Panel().DeltaBoxText().startsWith("B "));

    // Button26 clears A and B together: the text is empty, the box is hidden, MarkerBFreq is 0 and
    // Mkr A is unticked.
    Find<QPushButton>("Button26")->click();
    EXPECT_TRUE(Panel().DeltaBoxText().isEmpty());
    EXPECT_FALSE(windows_->mainChart->DeltaBox()->visible());
    EXPECT_DOUBLE_EQ(Marks().MarkerBFreq, 0);
    EXPECT_FALSE(Box("CheckBox47")->isChecked());
}

// A click at 200 with Harm. ticked gives seven harmonic marks, the last one labelled "7=".
TEST_F(ChartMarksApp, HarmonicClickAndClear) {
    Box("CheckBox20")->click();
    Click(At(200));
    ASSERT_EQ(Marks().HarmonicMarks.size(), 7);
    EXPECT_TRUE(Marks().HarmonicMarks[6].startsWith("7=")) << Marks().HarmonicMarks[6].toStdString();
    // With "Magnify" the click sets nothing.
    Box("CheckBox23")->setChecked(true);
    Box("CheckBox20")->setChecked(true);
    Marks().HarmonicMarks.clear();
    Click(At(200));
    EXPECT_TRUE(Marks().HarmonicMarks.isEmpty());
    Box("CheckBox23")->setChecked(false);
    Click(At(200));
    EXPECT_EQ(Marks().HarmonicMarks.size(), 7);
    // Button25 clears the marks and also unticks Harm.
    Find<QPushButton>("Button25")->click();
    EXPECT_TRUE(Marks().HarmonicMarks.isEmpty());
    EXPECT_FALSE(Box("CheckBox20")->isChecked());
}

// The Ctrl+P key action toggles, and two presses give message 151 and then message 150.
TEST_F(ChartMarksApp, KeysToggleAndDrawMargins) {
    EXPECT_EQ(Panel().KeyAction(2)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    Panel().KeyAction(2)->trigger();
    Panel().KeyAction(2)->trigger();
    QStringList lines = PanelLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], MessageText(151));
    EXPECT_EQ(lines.back(), MessageText(150));

    // The margins are the sets' GAP1 and GAP2 as the project grid's edits set them; a row's text
    // alone is not a margin.
    app_->projects->ValidateEdit(ProjectRow::Margin1, "6", false);
    app_->projects->ValidateEdit(ProjectRow::Margin2, "2,5", false);
    windows_->projectGridStrip->Rows().SetValue(ProjectRow::Margin1, "30");
    Panel().KeyAction(1)->trigger();  // Ctrl+L
    EXPECT_EQ(PanelLines().back(), MessageText(149));
    EXPECT_DOUBLE_EQ(Model().Series(ChartRole::Margin1).YValue(0), 54);
    EXPECT_DOUBLE_EQ(Model().Series(ChartRole::Margin2).YValue(0), 47.5);
    EXPECT_EQ(Model().Series(ChartRole::Margin1).Count(), Model().Series(ChartRole::Lim1).Count());

    // Ctrl+M puts the markers in front of the traces and reports this with message 153.
    Panel().KeyAction(3)->trigger();  // Ctrl+M
    EXPECT_TRUE(Marks().MarkersToFront);
    EXPECT_EQ(PanelLines().back(), MessageText(153));
}

// The marker is placed while the separator is the point, and the copy is made after switching to
// the comma. The copied margin reads "19,40", but the marker's stored s_dbuV keeps its original
// text.
TEST_F(ChartMarksApp, CopyMarkersAfterTheSeparatorChanged) {
    Box("CheckBox32")->click();
    Click(At(300));
    const QString label = Marks().Set1Markers.entries[1].s_dbuV;
    SetDecimalSeparator(QLatin1Char(','));
    Find<QPushButton>("Button10")->click();
    ASSERT_EQ(peaks_.copies.size(), 1u);
    EXPECT_EQ(peaks_.sets[0], 1);
    const MarkerPeakCopy& copy = peaks_.copies[0];
    ASSERT_EQ(copy.gridRows.size(), 1u);
    EXPECT_FALSE(copy.gridRows[0].at(2).isEmpty());
    EXPECT_TRUE(copy.peakList[0].endsWith(" Margin 19,40dB")) << copy.peakList[0].toStdString();
    EXPECT_EQ(Marks().Set1Markers.entries[1].s_dbuV, label);

    // With no markers left, "Copy Markers" still calls the display, this time with an empty peak
    // list and no grid rows.
    Find<QPushButton>("Button2")->click();
    Find<QPushButton>("Button10")->click();
    ASSERT_EQ(peaks_.copies.size(), 2u);
    EXPECT_TRUE(peaks_.copies[1].peakList.isEmpty());
    EXPECT_TRUE(peaks_.copies[1].gridRows.empty());
}

// Set 1 is prefilled with a peak list, QP lines and a five-row print grid, standing for an earlier
// evaluation. The copy replaces all of it with the two markers, in the comma format. Set 2 is the
// inactive set and keeps its one peak text.
TEST_F(ChartMarksPeakListApp, CopyMarkersReplacesTheActiveSetsPeakDisplay) {
    // What an earlier evaluation and re-measurement left in set 1.
    PeakSetResults& r = Results(1);
    r.AddPeakLine("1  150.00kHz 70.00dBuV Margin -10.00dB");
    r.peakFreqs << "150.00";
    r.peakLevels << "70.00";
    r.peakTexts << "1;150.00;70.00;-10.00;60.00;0.00;POS;";
    r.qpLines << "1  [QP 9000] 150.00kHz --> 150.00kHz 65.00dBuV";
    r.qpTexts << "1;9000;150.00;150.00;65.00;";
    r.printGrid.SetRowCount(5);
    Results(2).peakTexts << "1;700.00;35.00;15.00;50.00;0.00;POS;";

    for (double khz : {300.0, 500.0}) {
        Box("CheckBox32")->click();
        Click(At(khz));
    }
    ASSERT_EQ(Marks().Set1Markers.Count(), 2);
    const marker& m1 = Marks().Set1Markers.entries[1];
    SetDecimalSeparator(QLatin1Char(','));
    Find<QPushButton>("Button10")->click();

    // Each peak line is the marker's s_dbuV followed by its margin, and ListBox1 shows the same
    // lines.
    EXPECT_EQ(r.peakLines, QStringList({m1.s_dbuV + " Margin 19,40dB",
                                        Marks().Set1Markers.entries[2].s_dbuV + " Margin 19,40dB"}));
    EXPECT_EQ(ListTexts("ListBox1"), r.peakLines);
    ASSERT_EQ(r.peakFreqs.size(), 2);
    EXPECT_EQ(r.peakLevels, QStringList({"40,60", "40,60"}));
    ASSERT_EQ(r.peakTexts.size(), 2);
    const QStringList fields = r.peakTexts[1].split(';');
    ASSERT_EQ(fields.size(), 7) << r.peakTexts[1].toStdString();
    // Fields 0, 2, 3 and 4 of the second marker's text are its number, level, margin and limit:
    // "2", "40,60", "19,40" and "60,00".
    EXPECT_EQ(fields.mid(0, 1) + fields.mid(2, 3), QStringList({"2", "40,60", "19,40", "60,00"}));
    EXPECT_TRUE(r.qpLines.isEmpty());
    EXPECT_TRUE(r.qpTexts.isEmpty());
    EXPECT_TRUE(ListTexts("ListBox2").isEmpty());
    // The print grid has two rows plus one per marker: 4 rows for two markers, and 2 rows once the
    // markers are cleared.
    ASSERT_EQ(r.printGrid.RowCount(), 4);
    EXPECT_EQ(r.printGrid.Cell(0, 2), "1");
    EXPECT_EQ(r.printGrid.Cell(1, 2), "");
    EXPECT_TRUE(r.printGrid.Cell(2, 2).contains('.')) << r.printGrid.Cell(2, 2).toStdString();
    EXPECT_EQ(r.printGrid.Cell(5, 3), "19,40");
    // The other set keeps its results.
    EXPECT_EQ(Results(2).peakTexts.size(), 1);

    // Without markers the display is emptied.
    Find<QPushButton>("Button2")->click();  // "Clear All"
    Find<QPushButton>("Button10")->click();
    EXPECT_TRUE(r.peakLines.isEmpty());
    EXPECT_TRUE(r.peakTexts.isEmpty());
    EXPECT_EQ(r.printGrid.RowCount(), 2);
    EXPECT_TRUE(ListTexts("ListBox1").isEmpty());
}

// A real project load through the ini file empties both marker sets. The files are a minimal
// project with LIM1=none, and an emc_prj.ini whose proj key names it.
TEST_F(ChartMarksApp, AProjectLoadClearsTheMarkersOfBothSets) {
    for (int n = 1; n <= 3; ++n) AddMarker(Marks().Set1Markers, MakeMarker(1, n, 100 + n, 40, 60, 0));
    AddMarker(Marks().Set2Markers, MakeMarker(2, 1, 500, 30, 50, 0));
    ASSERT_TRUE(QDir(folder_.path()).mkpath("src"));
    for (const auto& [file, text] : {std::pair{"/src/p.prj", "[SetUp]\r\nLIM1=none\r\n"},
                                     std::pair{"/emc_prj.ini", "[Files]\r\npackage=\r\nproj=p.prj\r\n"}}) {
        QFile f(folder_.path() + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The flag is set only around this one load and cleared again afterwards.
    app_->core.frame.AutoLoadActive = true;
    app_->projects->LoadProjectFile();
    app_->core.frame.AutoLoadActive = false;
    EXPECT_TRUE(app_->projects->state.ProjectLoaded);
    EXPECT_EQ(Marks().Set1Markers.Count(), 0);
    EXPECT_EQ(Marks().Set2Markers.Count(), 0);
}

// After two clicks each on Button17 and Button21, slots 1 to 3 are in use and the next free slot
// is 4. The time stamp sits in slot 3, and label 2 sits at 50,50.
TEST_F(ChartMarksApp, LabelsAreDraggedHeldEditedAndDeleted) {
    ScriptedDialogs dialogs;
    ScopedAppDialogs scoped(dialogs);
    Find<QPushButton>("Button17")->click();
    Find<QPushButton>("Button17")->click();
    Find<QPushButton>("Button21")->click();
    Find<QPushButton>("Button21")->click();
    ASSERT_EQ(FreeLabelSlot(Marks()), 4);
    EXPECT_EQ(Marks().ChartLabelSlots[1].text, "Label 1");
    EXPECT_EQ(Marks().ChartLabelSlots[2].box.topLeft(), QPoint(50, 50));
    EXPECT_EQ(TimeStampSlot(Marks()), 3);

    // Drag label 1 into the plot.
    const QPoint grab = Marks().ChartLabelSlots[1].box.center();
    const QPoint target = At(500, 60);
    QTest::mousePress(&Chart(), Qt::LeftButton, {}, grab);
    // The move event is built by hand so that it carries the held left button during the drag. The
    // label then ends within 2 pixels of the target, and no zoom is left pending.
    QMouseEvent move(QEvent::MouseMove, QPointF(target), Chart().mapToGlobal(QPointF(target)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&Chart(), &move);
    QTest::mouseRelease(&Chart(), Qt::LeftButton, {}, target);
    const QRect dragged = Marks().ChartLabelSlots[1].box;
    EXPECT_LE((dragged.center() - target).manhattanLength(), 2);
    EXPECT_FALSE(windows_->mainChart->ZoomPending());

    // Right click: the menu, the anchor; "float" unticked pins it; a zoom moves it with the data.
    Click(dragged.center(), Qt::RightButton);
    EXPECT_EQ(Marks().CurrentLabelSlot, 1);
    EXPECT_TRUE(Panel().PopupMenu3()->isVisible());
    EXPECT_TRUE(Panel().PopupMenu3()->findChild<QAction*>("float1")->isChecked());
    Panel().PopupMenu3()->hide();
    // Unticking "float" pins label 1 to its data coordinates X and Y. After the zoom to 200..800,
    // its top-left is redrawn at the pixels of those coordinates. Label 2 is still floating and
    // stays at 50,50.
    Panel().LabelFloatClicked();
    EXPECT_EQ(Marks().ChartLabelSlots[1].Float, 0);
    const double heldX = Marks().ChartLabelSlots[1].X;
    const double heldY = Marks().ChartLabelSlots[1].Y;
    Model().BottomAxis().SetMinMax(200, 800);
    Chart().Refresh();
    Chart().replot();
    const QRect zoomed = Marks().ChartLabelSlots[1].box;
    EXPECT_EQ(zoomed.left(), int(Chart().xAxis->coordToPixel(heldX)));
    EXPECT_EQ(zoomed.top(), int(Chart().yAxis->coordToPixel(heldY)));
    EXPECT_NE(zoomed.left(), dragged.left());
    EXPECT_EQ(Marks().ChartLabelSlots[2].box.topLeft(), QPoint(50, 50));  // floating: stays

    // "edit" asks again after an empty answer.
    dialogs.QueueInput(QString());
    dialogs.QueueInput(QStringLiteral("Peak here"));
    Panel().LabelEditClicked();
    EXPECT_EQ(Marks().ChartLabelSlots[1].text, "Peak here");
    EXPECT_EQ(dialogs.Records().size(), 2);

    // "clear" on label 1: the others close up, the stamp goes with its label.
    Panel().LabelClearClicked();
    EXPECT_EQ(PanelLines().back(), MessageText(171) + " 1");
    EXPECT_EQ(Marks().ChartLabelSlots[1].text, "Label 2");
    EXPECT_EQ(TimeStampSlot(Marks()), 2);
    Find<QPushButton>("Button20")->click();
    EXPECT_EQ(FreeLabelSlot(Marks()), 1);
}

// The colours window's "Labels Text" and the Options box "Draw labels transparent" reach the
// labels through the root's connections.
TEST_F(ChartMarksApp, RestyleReachesTheLabels) {
    Find<QPushButton>("Button17")->click();
    // The dialog stub returns blue for any choice. It is installed only for the one click and then
    // removed.
    struct Blue : ColourDialog {
        std::optional<QColor> Choose(const QColor&) override { return QColor(Qt::blue); }
    } blue;
    auto* colours = qobject_cast<ColoursWindow*>(windows_->Window("Form9"));
    ASSERT_NE(colours, nullptr);
    colours->SetColourDialog(&blue);
    colours->findChild<QAbstractButton*>("Panel25")->click();  // "Labels Text"
    colours->SetColourDialog(nullptr);
    EXPECT_EQ(Marks().ChartLabelSlots[1].textColour, QColor(Qt::blue));
    EXPECT_FALSE(Marks().ChartLabelSlots[1].transparent);
    // Ticking the Options box turns the label transparent and gives it the model's label
    // background colour.
    windows_->optionsWindow->findChild<QCheckBox*>("CheckBox11")->click();
    EXPECT_TRUE(Marks().ChartLabelSlots[1].transparent);
    EXPECT_EQ(Marks().ChartLabelSlots[1].background, Model().LabelColours().Background);
}

// By default T1S1 is added to T2S1 at T1S1's single point at 200. T2S1 is interpolated between 1
// at 100 and 3 at 300, giving 2 at 200, so the sum is 10 + 2 = 12. Computing the result also ticks
// CheckBox40 and activates the Math series.
TEST_F(ChartMarksApp, MathDefaultsAddTheFirstTwoTraces) {
    EXPECT_EQ(Find<QComboBox>("ComboBox2")->currentText(), "T1S1");
    EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentText(), "+");
    EXPECT_EQ(Find<QComboBox>("ComboBox3")->currentText(), "T2S1");
    Model().Series(ChartRole::Trace1Set1).AddXY(200, 10);
    Model().Series(ChartRole::Trace2Set1).AddXY(100, 1);
    Model().Series(ChartRole::Trace2Set1).AddXY(300, 3);
    EXPECT_FALSE(Model().Series(ChartRole::Math).Active());
    Find<QPushButton>("Button11")->click();
    ASSERT_EQ(Model().Series(ChartRole::Math).Count(), 1);
    EXPECT_DOUBLE_EQ(Model().Series(ChartRole::Math).YValue(0), 12);
    EXPECT_TRUE(Box("CheckBox40")->isChecked());
    EXPECT_TRUE(Model().Series(ChartRole::Math).Active());

    // "S1" "max" "S2": the upper envelope at Set1's points.
    Find<QComboBox>("ComboBox2")->setCurrentIndex(6);
    Find<QComboBox>("ComboBox1")->setCurrentIndex(4);
    Find<QComboBox>("ComboBox3")->setCurrentIndex(7);
    Find<QPushButton>("Button11")->click();
    // Max of S1 and S2 is taken at S1's 19 points. Since 40.6 is above 30.4, the first value is
    // 40.6. Unticking CheckBox40 hides the series again.
    EXPECT_EQ(Model().Series(ChartRole::Math).Count(), Model().Series(ChartRole::Set1).Count());
    EXPECT_DOUBLE_EQ(Model().Series(ChartRole::Math).YValue(0), 40.6);
    Box("CheckBox40")->click();
    EXPECT_FALSE(Model().Series(ChartRole::Math).Active());
}

// The whole tour a new user takes; with QV_CHART_MARKS_PICTURE set, the window is saved there.
TEST_F(ChartMarksApp, TourOfEveryMark) {
    ScriptedDialogs dialogs;
    ScopedAppDialogs scoped(dialogs);
    // Traces with a few peaks, as a run leaves them.
    for (int role : {ChartRole::Set1, ChartRole::Set2, ChartRole::Trace1Set1, ChartRole::Trace2Set1})
        Model().Series(role).Clear();
    // Rebuilt at 5 kHz steps, giving 181 points. The traces get Gaussian bumps of 25 near 300 and
    // 18 near 650, plus a small ripple. At 300 the bump is about 25, since the 650 term is
    // negligible there, so Set1 is near 55. The marker clicks and the harmonic check rely on these
    // peaks.
    for (int x = 100; x <= 1000; x += 5) {
        const double bump =
            25 * std::exp(-std::pow((x - 300) / 25.0, 2)) + 18 * std::exp(-std::pow((x - 650) / 30.0, 2));
        Model().Series(ChartRole::Set1).AddXY(x, 30 + bump + 2 * std::sin(x / 7.0), Model().Colours().Set1);
        Model()
            .Series(ChartRole::Set2)
            .AddXY(x, 26 + 0.8 * bump + 2 * std::cos(x / 9.0), Model().Colours().Set2);
    }
    // On a real display the window manager's resizes arrive late; let them settle before clicking.
    ProcessMessages();
    Chart().Refresh();
    // Two Set1 markers and one Set2 marker are placed. Then A at 300 and B at 650 are set, and
    // Harm. is ticked, which ends the B clicks. A harmonic click at 150 gives a second harmonic
    // within 3 kHz of 300.
    Box("CheckBox32")->click();
    Click(At(300));
    Box("CheckBox32")->click();
    Click(At(650));
    Find<QRadioButton>("RadioButton2")->click();
    Box("CheckBox32")->click();
    Click(At(450));
    Find<QRadioButton>("RadioButton1")->click();
    Box("CheckBox47")->click();
    Click(At(300));
    Box("CheckBox48")->click();
    Click(At(650));
    EXPECT_NEAR(Marks().MarkerBFreq, 650, 3);
    Box("CheckBox20")->click();
    EXPECT_FALSE(Box("CheckBox48")->isChecked());  // "Harm." ends the B clicks
    Click(At(150));
    ASSERT_FALSE(Marks().HarmonicMarks.isEmpty());
    EXPECT_NEAR(Marks().HarmonicMarks[1].section('=', 1).toDouble(), 300, 3);
    // After these three buttons the next free label slot is 4, which the end checks. Label 1 is
    // moved by hand to 820 kHz, level 85, and is then pinned and renamed through its menu.
    Find<QPushButton>("Button17")->click();
    Find<QPushButton>("Button21")->click();
    Find<QPushButton>("Button22")->click();
    Marks().ChartLabelSlots[1].box.moveTo(At(820, 85));
    // A right click runs the other mark steps too: the harmonics are put away first.
    Box("CheckBox20")->setChecked(false);
    Click(Marks().ChartLabelSlots[1].box.center(), Qt::RightButton);
    Panel().PopupMenu3()->hide();
    Panel().LabelFloatClicked();
    dialogs.QueueInput(QStringLiteral("Emission at 300 kHz"));
    Panel().LabelEditClicked();
    Find<QComboBox>("ComboBox2")->setCurrentIndex(6);
    Find<QComboBox>("ComboBox1")->setCurrentIndex(4);
    Find<QComboBox>("ComboBox3")->setCurrentIndex(7);
    Find<QPushButton>("Button11")->click();
    Find<QPushButton>("Button10")->click();
    Chart().replot();

    // The end state shows every kind of mark at once. The single recorded copy holds the two Set1
    // markers.
    EXPECT_EQ(Marks().Set1Markers.Count(), 2);
    EXPECT_EQ(Marks().Set2Markers.Count(), 1);
    EXPECT_NEAR(Marks().MarkerBFreq, 650, 3);
    EXPECT_EQ(Panel().DeltaBoxText().split('\n').size(), 3);
    EXPECT_EQ(Marks().HarmonicMarks.size(), 7);
    EXPECT_EQ(FreeLabelSlot(Marks()), 4);
    EXPECT_EQ(Marks().ChartLabelSlots[1].Float, 0);
    EXPECT_EQ(Model().Series(ChartRole::Math).Count(), Model().Series(ChartRole::Set1).Count());
    ASSERT_EQ(peaks_.copies.size(), 1u);
    EXPECT_EQ(peaks_.copies[0].peakList.size(), 2);
    if (const QByteArray path = qgetenv("QV_CHART_MARKS_PICTURE"); !path.isEmpty())
        Main().grab().save(QString::fromLocal8Bit(path));
}

}  // namespace
