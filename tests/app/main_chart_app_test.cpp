// The main chart inside the started program, offscreen: the unit group, the segment lists, the
// rubber-band zoom and its reverse drag, the fader, the read-out and segment info, and the tools.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <qcustomplot.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/language_table.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/window_language_engine.h"
#include "measurement/measurement_context.h"
#include "measurement/peak_results.h"
#include "measurement/project_state.h"
#include "measurement/projects.h"
#include "measurement/ui/project_grid_strip.h"
#include "platform/chart/ui/chart_widget.h"
#include "qstring_printer.h"
#include "results/results_context.h"
#include "results/ui/main_chart.h"

using namespace quorvel;

namespace {

// Starts a fresh program for each test in the temporary folder; files a test needs at start-up
// must be written with WriteFile before Start runs.
class MainChartApp : public ::testing::Test {
  protected:
    // Shows the program at 1000 by 500 and refreshes the chart once, so the axes have pixel
    // geometry before At maps data points to the screen.
    void Start() {
        MakeShownApp(app_, windows_, folder_, {1000, 500});
        Chart().Refresh();
    }
    // Creates any parent folders first, so a name such as "src/p.prj" lands inside the test
    // folder; the file is flushed and closed when f leaves scope.
    void WriteFile(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(folder_.path() + "/" + name).path());
        QFile f(folder_.path() + "/" + name);
        // An ASSERT in a helper ends only this helper, so a failed open shows as a failure here
        // and the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    ChartWidget& Chart() { return *Main().Chart(); }
    MainChart& Binding() { return *windows_->mainChart; }
    ChartModel& Model() { return app_->chart; }
    template <typename T>
    T* Find(const char* name) {
        return Main().findChild<T*>(QString::fromLatin1(name));
    }
    // Maps a frequency and level to widget pixels through the chart's current axis ranges, so it
    // gives the right point only after the last Refresh has applied those ranges.
    QPoint At(double khz, double level) {
        return QPoint(int(Chart().xAxis->coordToPixel(khz)), int(Chart().yAxis->coordToPixel(level)));
    }
    // The move event carries no changed button but has the left button held, which is how a real
    // drag looks between press and release; the chart treats press, move and release as one
    // rubber-band gesture.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(&Chart(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), Chart().mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(&Chart(), &move);
        QTest::mouseRelease(&Chart(), Qt::LeftButton, {}, to);
    }
    // Same move with no button held, so the chart reads it as hovering and not as a drag.
    void Hover(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Chart().mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, {});
        QApplication::sendEvent(&Chart(), &move);
    }
    // True if any panel line matches the catalogue text of the given message number exactly.
    bool PanelHas(int number) {
        for (const MessageLine& line : MainMessagePanel().Lines())
            if (line.text == MessageText(number)) return true;
        return false;
    }

    // Declared before app_ and windows_, so the folder and its files outlive the windows and the
    // context, which are destroyed first.
    QTemporaryDir folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

TEST_F(MainChartApp, AProjectOfTablesOverTheWholeRangeIsDrawnFromRuns) {
    // The remembered project's limits and corrections each go from 9 kHz to 50 GHz: 12.5 million
    // points a series, held as runs; the chart gets what its columns show.
    ASSERT_TRUE(QDir(folder_.path()).mkpath("src"));
    // The source folder is pasted into the literal at build time; the wide fixtures are copied
    // under six names so every project file slot reads the same range.
    const QString fixtures = QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/datafiles/extreme/");
    for (const auto& [from, to] :
         {std::pair{"wide.lim", "a.lim"}, std::pair{"wide.lim", "b.lim"}, std::pair{"wide.cac", "c.cac"},
          std::pair{"wide.cac", "d.amp"}, std::pair{"wide.cac", "e.ant"}, std::pair{"wide.cac", "f.lsc"}})
        ASSERT_TRUE(QFile::copy(fixtures + from, folder_.path() + "/src/" + to));
    // GAP1 and GAP2 give the two margin series; Start_Hz 9000 and Stop_Hz 50000000000 span 9 kHz
    // to 50 GHz.
    WriteFile("src/p.prj",
              "[SetUp]\r\nGAP1=6\r\nGAP2=6\r\nLIM1=a.lim\r\nLIM2=b.lim\r\nCABLE=c.cac\r\nAMP=d.amp\r\n"
              "ANT=e.ant\r\nLISN=f.lsc\r\nStart_Hz=9000\r\nStop_Hz=50000000000\r\n");
    // Names p.prj as the last project, which LoadLastProject below reads.
    WriteFile("emc_prj.ini", "[Files]\r\npackage=\r\nproj=p.prj\r\n");
    Start();
    // The auto-load flag is raised only around the load and cleared straight after, so later steps
    // run as after a normal start.
    app_->core.frame.AutoLoadActive = true;
    app_->projects->LoadLastProject();
    app_->core.frame.AutoLoadActive = false;
    // The margin roles are included: they come from the limits shifted by the gaps, so they need
    // as many points as the limits.
    for (const int role : {ChartRole::Lim1, ChartRole::Lim2, ChartRole::Margin1, ChartRole::Margin2,
                           ChartRole::Cable, ChartRole::Amp, ChartRole::Ant, ChartRole::Lisn}) {
        const ChartSeries& s = Model().Series(role);
        ASSERT_NE(s.Table(), nullptr) << role;
        EXPECT_GE(s.Count(), 12'499'998) << role;
    }
    Model().Series(ChartRole::Cable).SetActive(true);
    // The bottom axis counts in kHz: 9000 Hz is 9 and 50 GHz is 50,000,000.
    Model().BottomAxis().SetMinMax(9, 50'000'000);
    Chart().Refresh();
    for (const int role : {ChartRole::Lim1, ChartRole::Margin1, ChartRole::Cable}) {
        const QCPGraph* g = Chart().GraphOf(role);
        ASSERT_NE(g, nullptr) << role;
        // Whatever the series length, a drawn graph may hold at most four points per pixel of
        // chart width plus two.
        EXPECT_LE(g->dataCount(), 4 * Chart().width() + 2) << role;
    }
    EXPECT_TRUE(app_->projects->state.ProjectLoaded);
}

TEST_F(MainChartApp, UnitBoxesActAsARadioGroup) {
    Start();
    auto* dbuv = Find<QCheckBox>("CheckBox29");
    auto* dbm = Find<QCheckBox>("CheckBox31");
    auto* dbpw = Find<QCheckBox>("CheckBox30");
    dbm->click();
    EXPECT_TRUE(dbm->isChecked());
    EXPECT_FALSE(dbuv->isChecked());
    EXPECT_FALSE(dbpw->isChecked());
    // Ticking dBm unticks the other two boxes and sets the level offset, axis title and label
    // together.
    EXPECT_DOUBLE_EQ(app_->chartDisplay.ChartUnitOffset, -106.9897);
    EXPECT_EQ(Model().LeftAxis().Title(), "dBm");
    EXPECT_EQ(Chart().yAxis->label(), "dBm");
    // A click on the ticked box keeps it ticked and changes nothing.
    dbm->click();
    EXPECT_TRUE(dbm->isChecked());
    EXPECT_DOUBLE_EQ(app_->chartDisplay.ChartUnitOffset, -106.9897);
    dbpw->click();
    EXPECT_FALSE(dbm->isChecked());
    // Switching to dBpW replaces the offset and does not add to it.
    EXPECT_DOUBLE_EQ(app_->chartDisplay.ChartUnitOffset, -17);
    // The level labels carry the offset: 100 dBuV reads 83 dBpW.
    Model().LeftAxis().SetMinMax(0, 100);
    Chart().Refresh();
    const QVector<QString> labels = Chart().yAxis->tickVectorLabels();
    // With offset -17 the tick at 100 dBuV is labelled 100 - 17 = 83.
    EXPECT_TRUE(labels.contains("83")) << labels.join(' ').toStdString();
}

// A limit file read resets the unit to dBuV and, for a field-strength or current unit, hides the
// unit boxes: the boxes show it, and the marker labels take the unit they show.
TEST_F(MainChartApp, UnitBoxesFollowTheUnitALimitFileSets) {
    // plain.lim has no [General] section; field.lim declares dBuV/m, a field-strength unit.
    WriteFile("src/plain.lim", "[Data]\r\nFreq1=150000\r\nLev1=40\r\nFreq2=30000000\r\nLev2=40\r\n");
    WriteFile(
        "src/field.lim",
        "[General]\r\nUnits=dBuV/m\r\n[Data]\r\nFreq1=150000\r\nLev1=40\r\nFreq2=30000000\r\nLev2=40\r\n");
    Start();
    auto* dbuv = Find<QCheckBox>("CheckBox29");
    auto* dbm = Find<QCheckBox>("CheckBox31");
    auto* dbpw = Find<QCheckBox>("CheckBox30");
    ValueListModel& rows = windows_->projectGridStrip->Rows();
    const struct {
        const char* limit;
        bool boxesShown;
    } cases[] = {{"plain.lim", true}, {"field.lim", false}, {"plain.lim", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        // dBm is ticked before each reload so the reset to dBuV can be seen.
        dbm->click();
        ASSERT_TRUE(dbm->isChecked());
        rows.SetValue(ProjectRow::Limit1, c.limit);
        Find<QPushButton>("Button18")->click();  // "Reload Project Files"
        // Runs the work the reload posted, so the checks below see its finished result.
        QApplication::sendPostedEvents();
        EXPECT_EQ(app_->chartDisplay.ChartUnitOffset, 0.0);
        EXPECT_TRUE(dbuv->isChecked());
        EXPECT_FALSE(dbm->isChecked());
        EXPECT_FALSE(dbpw->isChecked());
        for (QCheckBox* box : {dbuv, dbm, dbpw}) EXPECT_EQ(box->isVisibleTo(&Main()), c.boxesShown);
        // The marker overlay records the same ticks as the boxes: dBuV only.
        EXPECT_EQ(Binding().Overlay().Scene().unitTicked, (std::array<bool, 3>{true, false, false}));
    }
}

// The level axis: a label every 10 dB with 4 minor ticks between, on screen and on the printed
// chart (drawn from the same chart); a span too wide for that many labels steps by 20 or more.
TEST_F(MainChartApp, LevelAxisStepsByTenUnlessItsLabelsWouldCrowd) {
    Start();
    Model().LeftAxis().SetMinMax(0, 100);
    Chart().Refresh();
    // Collects the distinct gaps between neighbouring major ticks; a set of one value means the
    // labels are evenly spaced.
    const auto steps = [this] {
        const QVector<double> ticks = Chart().yAxis->tickVector();
        std::set<double> found;
        for (int i = 1; i < ticks.size(); ++i) found.insert(ticks[i] - ticks[i - 1]);
        return found;
    };
    EXPECT_EQ(steps(), std::set<double>{10});
    EXPECT_EQ(Chart().yAxis->tickVector().front(), 0);
    EXPECT_EQ(Chart().yAxis->tickVector().back(), 100);
    QVector<double> ticks, minor;
    // The ticker is asked directly for minor ticks: 0 to 100 by 10 gives 10 intervals, each with 4
    // minor ticks, so 40.
    Chart().yAxis->ticker()->generate(Chart().yAxis->range(), QLocale::c(), 'g', 10, ticks, &minor, nullptr);
    EXPECT_EQ(minor.size(), 10 * 4);
    // What the report prints: the chart drawn at its own size.
    (void)Chart().toPixmap(Chart().width(), Chart().height());
    EXPECT_EQ(steps(), std::set<double>{10});

    // 400 dB on the same height: labels every 10 dB would overlap.
    Model().LeftAxis().SetMinMax(-150, 250);
    Chart().Refresh();
    const std::set<double> low = steps();
    ASSERT_EQ(low.size(), 1u);
    EXPECT_GT(*low.begin(), 10);
    // y pixels grow downward, so coordToPixel(0) minus the pixel of one step is the screen
    // distance between two labels; it must fit one line of label text.
    const double spacing = Chart().yAxis->coordToPixel(0) - Chart().yAxis->coordToPixel(*low.begin());
    EXPECT_GE(spacing, QFontMetrics(Chart().yAxis->tickLabelFont()).height());
}

// The developer's "restore printgrid": hidden unless in developer mode; it builds both print
// grids anew from the peak lists.
TEST_F(MainChartApp, RestorePrintGridRebuildsThePrintGrids) {
    Start();
    auto* restore = Find<QPushButton>("Button7");
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(restore->text(), "restore printgrid");
    EXPECT_FALSE(restore->isVisibleTo(&Main()));
    PeakSetResults& set1 = app_->measurement->peakResults.Set(1);
    // One peak entry, with 150.50 as its second field; the printGrid must gain one row when
    // rebuilt.
    set1.peakTexts = QStringList{"1;150.50;52.35;-2.35;50.00;50.00;QPEAK;"};
    set1.peakFreqs = QStringList{"150.50"};
    set1.peakLevels = QStringList{"52.35"};
    ASSERT_EQ(set1.printGrid.RowCount(), 2);
    restore->click();
    ASSERT_EQ(set1.printGrid.RowCount(), 3);
    EXPECT_EQ(set1.printGrid.Cell(2, 2), "150.50");
}

// The list box shows four items for the three entries; item 0 follows the others and drives them
// all.
TEST_F(MainChartApp, SegmentListsFollowSegmAndAll) {
    Start();
    SegmentCheckList& list = app_->measurement->checkLists[0];
    list.Reset();
    for (int n = 1; n <= 3; ++n) list.Add(QString::number(n));
    auto* box = Find<QListWidget>("CheckListBox1");
    auto* segm = Find<QCheckBox>("CheckBox24");
    segm->setChecked(true);
    EXPECT_TRUE(box->isEnabled());
    // Unticking any entry clears item 0 and the list's own Ticked(0).
    box->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(list.Ticked(0));
    EXPECT_EQ(box->item(0)->checkState(), Qt::Unchecked);
    box->item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(list.Ticked(0));
    // Unticking item 0 unticks every entry.
    box->item(0)->setCheckState(Qt::Unchecked);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(box->item(i)->checkState(), Qt::Unchecked) << i;
    // Unticking segm disables both set lists.
    segm->setChecked(false);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(Find<QListWidget>("CheckListBox2")->isEnabled());
}

TEST_F(MainChartApp, SetSwitchShowsTheChosenSetsListAndShowBox) {
    Start();
    auto* segm = Find<QCheckBox>("CheckBox24");
    auto* list1 = Find<QListWidget>("CheckListBox1");
    auto* list2 = Find<QListWidget>("CheckListBox2");
    auto* show1 = Find<QCheckBox>("CheckBox33");
    auto* show2 = Find<QCheckBox>("CheckBox34");
    // Read before any radio click so the colour change caused by choosing Set2 can be shown.
    const QColor before1 = show1->palette().color(QPalette::Window);
    struct Step {
        const char* radio;
        bool segm;
        bool list1Enabled, list2Enabled;
    };
    // With segm ticked only the chosen set's list is enabled, and with segm off neither; which
    // list and show box are visible follows the radio button alone.
    const Step steps[] = {
        {"RadioButton2", true, false, true},
        {"RadioButton1", true, true, false},
        {"RadioButton2", false, false, false},
        {"RadioButton1", false, false, false},
    };
    for (const Step& s : steps) {
        segm->setChecked(s.segm);
        Find<QRadioButton>(s.radio)->click();
        const bool set2 = QByteArray(s.radio) == "RadioButton2";
        EXPECT_EQ(list1->isEnabled(), s.list1Enabled) << s.radio << " " << s.segm;
        EXPECT_EQ(list2->isEnabled(), s.list2Enabled) << s.radio << " " << s.segm;
        EXPECT_EQ(list1->isVisibleTo(&Main()), !set2) << s.radio;
        EXPECT_EQ(list2->isVisibleTo(&Main()), set2) << s.radio;
        EXPECT_EQ(show1->isVisibleTo(&Main()), !set2) << s.radio;
        EXPECT_EQ(show2->isVisibleTo(&Main()), set2) << s.radio;
    }
    // Choosing Set2 gave each "show" box its set's colour; Set1 left them so.
    const ChartColours& colours = Model().Colours();
    // Makes sure the later colour check cannot pass merely because nothing changed.
    ASSERT_NE(before1, colours.Set1);
    EXPECT_EQ(show1->palette().color(QPalette::Window), colours.Set1);
    EXPECT_EQ(show2->palette().color(QPalette::Window), colours.Set2);
}

TEST_F(MainChartApp, DragZoomsAndAReverseDragUndoes) {
    Start();
    // A linear axis makes pixel distances proportional to kHz, so the drag ends map back close to
    // 100.4 and 250.6.
    Model().BottomAxis().SetLogarithmic(false);
    app_->results->chartView.LogTicked = false;
    Model().BottomAxis().SetMinMax(0, 1000);
    Model().LeftAxis().SetMinMax(0, 100);
    Chart().Refresh();
    // A drag from upper left to lower right zooms; the new minimum is rounded to a whole kHz.
    Drag(At(100.4, 80), At(250.6, 20));
    EXPECT_TRUE(Binding().ZoomPending());
    EXPECT_NEAR(Model().BottomAxis().Minimum(), 100, 1);
    EXPECT_NEAR(Model().BottomAxis().Maximum(), 251, 2);
    EXPECT_EQ(Model().BottomAxis().Minimum(), std::round(Model().BottomAxis().Minimum()));
    // Without "Zoom Y Axis" the levels stay.
    EXPECT_EQ(Model().LeftAxis().Minimum(), 0);
    EXPECT_EQ(Model().LeftAxis().Maximum(), 100);
    EXPECT_EQ(app_->results->chartView.BottomIncrement, 50);

    // A drag from right to left undoes the pending zoom, restoring 0 to 1000 and clearing the
    // increment.
    Drag(At(200, 20), At(150, 80));
    EXPECT_FALSE(Binding().ZoomPending());
    EXPECT_EQ(Model().BottomAxis().Minimum(), 0);
    EXPECT_EQ(Model().BottomAxis().Maximum(), 1000);
    EXPECT_EQ(app_->results->chartView.BottomIncrement, 0);
}

TEST_F(MainChartApp, FaderDragFadesAndClearLastUndoes) {
    Start();
    Model().BottomAxis().SetLogarithmic(false);
    Model().BottomAxis().SetMinMax(90, 130);
    Model().LeftAxis().SetMinMax(0, 100);
    // Set1 gets 21 points from 100 to 120 kHz at 40, except the one at 110 at 60.
    for (int x = 100; x <= 120; ++x) Model().Series(ChartRole::Set1).AddXY(x, x == 110 ? 60 : 40);
    Chart().Refresh();
    Find<QCheckBox>("CheckBox36")->click();  // "fade"
    // With fade ticked the same drag gesture fades the points under it and does not zoom.
    Drag(At(105.4, 90), At(114.6, 10));
    // Index 10 is the point at 110 kHz, which now reads like its neighbours.
    EXPECT_EQ(Model().Series(ChartRole::Set1).YValue(10), 40);
    EXPECT_EQ(Model().Series(ChartRole::FadeKept1).Count(), 12);
    EXPECT_EQ(Model().BottomAxis().Minimum(), 90);  // the view stays
    EXPECT_EQ(Model().BottomAxis().Maximum(), 130);
    // Clear last restores the faded levels, empties the kept series and removes the fade from the
    // set's list.
    Find<QPushButton>("Button14")->click();  // "clear last"
    EXPECT_EQ(Model().Series(ChartRole::Set1).YValue(10), 60);
    EXPECT_TRUE(Model().Series(ChartRole::FadeKept1).IsEmpty());
    EXPECT_TRUE(app_->results->chartFades.Set1FadeList().empty());
}

TEST_F(MainChartApp, ReadOutAndSegmentInfoFollowTheMouse) {
    // Segment info is turned on both in the file read at start and in the live settings.
    WriteFile("quorvel.ini", "[Option]\r\nShow_Seg_Info=1\r\n");
    Start();
    app_->core.settings.Show_Seg_Info = true;
    Model().BottomAxis().SetLogarithmic(false);
    Model().BottomAxis().SetMinMax(0, 1000);
    Model().LeftAxis().SetMinMax(0, 100);
    Model().Series(ChartRole::Set1).AddXY(100, 40);
    Model().Series(ChartRole::Set1).AddXY(900, 40);
    Chart().Refresh();
    Find<QCheckBox>("CheckBox51")->setChecked(true);
    // Hovering at 500 kHz, between the two points at 40, fills the three read-out fields.
    Hover(At(500, 50));
    EXPECT_TRUE(Find<QLineEdit>("Edit2")->text().startsWith("^ 40.00 dB"))
        << Find<QLineEdit>("Edit2")->text().toStdString();
    EXPECT_TRUE(Find<QLineEdit>("Edit3")->text().startsWith("! 0.00"));
    EXPECT_TRUE(Find<QLineEdit>("Edit1")->text().endsWith(" kHz"));
    QLabel* info = Binding().SegmentInfoLabel();
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(info->text().startsWith("SET1-"));
    // The info label sits 10 px right of and 10 px above the mouse.
    EXPECT_EQ(info->pos(), At(500, 50) + QPoint(10, -10));
    Find<QCheckBox>("CheckBox51")->setChecked(false);
    // With the switch off, the next hover hides the label.
    Hover(At(500, 50));
    EXPECT_FALSE(info->isVisible());
}

TEST_F(MainChartApp, ToolsAreInactiveAtStartAndFollowTheirSwitches) {
    Start();
    EXPECT_FALSE(Binding().AxisArrow(0)->isVisible());
    EXPECT_FALSE(Binding().DeltaBox()->visible());
    // The delta box: red text 12 px high, transparent, no frame.
    EXPECT_EQ(Binding().DeltaBox()->color(), QColor(Qt::red));
    EXPECT_EQ(Binding().DeltaBox()->font().pixelSize(), 12);
    EXPECT_EQ(Binding().DeltaBox()->brush().style(), Qt::NoBrush);
    EXPECT_EQ(Binding().DeltaBox()->pen().style(), Qt::NoPen);
    EXPECT_FALSE(Binding().En61000Annotation()->visible());
    EXPECT_FALSE(Binding().CursorLine()->visible());
    EXPECT_FALSE(Binding().Lens()->isVisible());
    Find<QCheckBox>("CheckBox23")->click();  // "Magnify"
    EXPECT_TRUE(Binding().Lens()->isVisible());
    // The lens opens at a fixed rectangle; while it is on, CheckBox20 cannot be changed.
    EXPECT_EQ(Binding().Lens()->geometry(), QRect(QPoint(400, 50), QPoint(550, 200)));
    EXPECT_FALSE(Find<QCheckBox>("CheckBox20")->isEnabled());
    Find<QCheckBox>("CheckBox23")->click();
    EXPECT_FALSE(Binding().Lens()->isVisible());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox20")->isEnabled());
    // The trace selectors: their button only, 100 px while the list is open.
    auto* selector = Find<QComboBox>("ComboBox4");
    selector->setCurrentIndex(3);
    // Closed, the selector shows only its button; it widens to 100 px while its list is open and
    // returns to its old width after.
    const int narrow = selector->width();
    EXPECT_LT(narrow, 40);
    selector->showPopup();
    EXPECT_EQ(selector->width(), 100);
    selector->hidePopup();
    EXPECT_EQ(selector->width(), narrow);
    Find<QPushButton>("Button24")->click();  // "Calculate"
    EXPECT_TRUE(Binding().En61000Annotation()->visible());
    EXPECT_EQ(Binding().En61000Annotation()->color(), QColor(Qt::red));
    EXPECT_EQ(Binding().En61000Annotation()->brush().style(), Qt::NoBrush);
}

TEST_F(MainChartApp, AxisArrowsScrollWithEnaArrowsAndStopAtOneKilohertz) {
    WriteFile("emc_set.ini", "[Option]\r\nENA_ARROWS=1\r\n");
    Start();
    ASSERT_TRUE(Binding().AxisArrow(0)->isVisible());
    Model().BottomAxis().SetLogarithmic(false);
    // Right arrow moves the range up by 10 kHz: minimum 5 becomes 15.
    Model().BottomAxis().SetMinMax(5, 105);
    Binding().AxisArrow(1)->click();
    EXPECT_EQ(Model().BottomAxis().Minimum(), 15);
    Binding().AxisArrow(0)->click();
    Binding().AxisArrow(0)->click();
    // Two left steps would go 15, 5, -5; the second stops at 1 and writes message 128.
    EXPECT_EQ(Model().BottomAxis().Minimum(), 1);
    EXPECT_TRUE(PanelHas(128));
}

TEST_F(MainChartApp, UndoZoomUsesTheRowsAndTicksLogAgain) {
    Start();
    ValueListModel& rows = windows_->projectGridStrip->Rows();
    // The rows hold Hz; Undo Zoom turns them into kHz, so 150000 becomes 150 and 30000000 becomes
    // 30000.
    rows.SetValueOf("Chart Start[Hz]", "150000");
    rows.SetValueOf("Chart Stop[Hz]", "30000000");
    rows.SetValueOf("High[dBuV]", "90");
    rows.SetValueOf("Low[dBuV]", "-10");
    Find<QCheckBox>("CheckBox31")->click();  // dBm: the title says so, and stays
    Model().BottomAxis().SetMinMax(200, 900);
    // Repainting with this linear range clears log and its box and writes message 144.
    Binding().RepaintChart();
    QApplication::sendPostedEvents();
    EXPECT_FALSE(Model().BottomAxis().Logarithmic());
    EXPECT_FALSE(Find<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_TRUE(PanelHas(144));
    Find<QPushButton>("Button3")->click();
    EXPECT_EQ(Model().BottomAxis().Minimum(), 150);
    EXPECT_EQ(Model().BottomAxis().Maximum(), 30000);
    EXPECT_EQ(Model().LeftAxis().Maximum(), 90);
    EXPECT_TRUE(Model().BottomAxis().Logarithmic());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox2")->isChecked());
    // The title stays dBm although the row names say dBuV.
    EXPECT_EQ(Model().LeftAxis().Title(), "dBm");
    // With "log" ticked already, another "Undo Zoom" leaves it alone: message 114 is not written again.
    const auto logLines = [] {
        return std::count_if(MainMessagePanel().Lines().begin(), MainMessagePanel().Lines().end(),
                             [](const MessageLine& line) { return line.text == MessageText(114); });
    };
    const auto before = logLines();
    Find<QPushButton>("Button3")->click();
    EXPECT_EQ(logLines(), before);
    EXPECT_TRUE(Find<QCheckBox>("CheckBox2")->isChecked());
}

TEST_F(MainChartApp, CtrlJAndClrAll) {
    Start();
    // Each of the 70 series gets one point, so a cleared series shows as empty.
    for (int n = 1; n <= 70; ++n) Model().Series(n).AddXY(100, n);
    // Puts Math last in the draw order and leaves series 30 inactive.
    Binding().ToggleExtraLimitLines();
    EXPECT_EQ(Model().DrawOrder().back(), ChartRole::Math);
    EXPECT_FALSE(Model().Series(30).Active());
    app_->results->chartFades.Set1FadeList().push_back({1, 100, 110});
    Find<QPushButton>("Button4")->click();
    EXPECT_TRUE(Model().Series(ChartRole::Set1).IsEmpty());
    EXPECT_TRUE(Model().Series(45).IsEmpty());
    EXPECT_EQ(windows_->projectGridStrip->Rows().ValueOf("Limit1"), "none");
    EXPECT_EQ(windows_->projectGridStrip->Rows().ValueOf("Margin2[dB]"), "0");
    // Clr All empties the series and resets file rows to "none" and margins to 0, but keeps the
    // fade list.
    EXPECT_EQ(app_->results->chartFades.Set1FadeList().size(), 1u);
}

// The grid's keys are translated by the language; "Clr All" and "Undo Zoom" find their rows
// under every language as they do in English.
TEST_F(MainChartApp, ClrAllAndUndoZoomFindTheirRowsUnderEveryLanguage) {
    Start();
    ValueListModel& rows = windows_->projectGridStrip->Rows();
    const int fileRows[] = {ProjectRow::Limit1,      ProjectRow::Limit2,    ProjectRow::Cable,
                            ProjectRow::Lisn,        ProjectRow::Amp,       ProjectRow::Ant,
                            ProjectRow::Seg1Sweep,   ProjectRow::Seg2Sweep, ProjectRow::Seg1RealTime,
                            ProjectRow::Seg2RealTime};
    // English is applied last; each language changes the row keys, which must still match the
    // context's key table.
    for (int column : {kColumnDE, kColumnCN, kColumnIT, kColumnFR, kColumnEN}) {
        windows_->language->ApplyLanguage(column);
        SCOPED_TRACE(column);
        ASSERT_EQ(rows.Key(ProjectRow::Limit1), app_->core.rowKeys.Limit1);
        // Every file row and both margins are given values first, so the reset by Clr All can be
        // seen under each language.
        for (int row : fileRows) rows.SetValue(row, "x.lim");
        rows.SetValue(ProjectRow::Margin1, "6");
        rows.SetValue(ProjectRow::Margin2, "3");
        Find<QPushButton>("Button4")->click();  // "Clr All"
        for (int row : fileRows) EXPECT_EQ(rows.Value(row), "none") << rows.Key(row).toStdString();
        EXPECT_EQ(rows.Value(ProjectRow::Margin1), "0");
        EXPECT_EQ(rows.Value(ProjectRow::Margin2), "0");

        rows.SetValue(ProjectRow::ChartStart, "150000");
        rows.SetValue(ProjectRow::ChartStop, "30000000");
        rows.SetValue(ProjectRow::High, "90");
        rows.SetValue(ProjectRow::Low, "-10");
        // A zoomed range that Undo Zoom must replace with the rows' values: 150 to 30000 kHz and
        // -10 to 90.
        Model().BottomAxis().SetMinMax(1000, 2000);
        Model().LeftAxis().SetMinMax(0, 100);
        Find<QPushButton>("Button3")->click();  // "Undo Zoom"
        EXPECT_EQ(Model().BottomAxis().Minimum(), 150);
        EXPECT_EQ(Model().BottomAxis().Maximum(), 30000);
        EXPECT_EQ(Model().LeftAxis().Minimum(), -10);
        EXPECT_EQ(Model().LeftAxis().Maximum(), 90);
    }
}

}  // namespace
