// The EN 61000-4-20 window and the dB calculator inside the started program, offscreen.
#include <qcustomplot.h>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "measurement/measurement_context.h"
#include "qstring_printer.h"
#include "results/ui/main_chart.h"

using namespace quorvel;

namespace {

struct RecordingPeaks : NoPeakLists {
    void DisplayPeaks() override { ++displayed; }
    int displayed = 0;
};

// Starts the whole program on a temporary folder, hooks a peak-display counter in before the first
// tick, then runs that tick by hand so each test begins with the program fully started.
class TemCalcApp : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeApp(app_, windows_, folder_);
        app_->measurement->peaks.Set(&peaks_);
        Main().OnTimer1Tick();
    }
    void TearDown() override {
        // Unhooks peaks_ so the context keeps no pointer to the fixture's counter; the check skips
        // this when the measurement part is absent.
        if (app_->measurement) app_->measurement->peaks.Set(nullptr);
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    QWidget& Window(const char* name) { return *windows_->Window(QString::fromLatin1(name)); }
    template <typename T>
    T* In(const char* window, const char* name) {
        T* w = Window(window).findChild<T*>(QString::fromLatin1(name));
        // A missing widget is recorded as a failure naming it, but the null is still returned to
        // the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    template <typename T>
    T* Find(const char* name) {
        // Looks only among the main window's children; widgets of other windows go through In.
        return Main().findChild<T*>(QString::fromLatin1(name));
    }

    QTemporaryDir folder_;
    RecordingPeaks peaks_;
    // Members are destroyed in reverse order, so windows_ goes before the context it works on.
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

// Traces TemEvaluationSet through the mode: 0 after Calculate, 2 after Calculate Set2, still 2
// after Calculate again, -1 after Exit Mode; the play button stays disabled while the mode is on.
TEST_F(TemCalcApp, TheEn61000ModeFromCalculateToExitMode) {
    auto* play = Find<QPushButton>("BitBtn1");
    Find<QPushButton>("Button24")->click();  // "Calculate"
    EXPECT_EQ(app_->core.frame.TemEvaluationSet, 0);
    EXPECT_FALSE(play->isEnabled());
    EXPECT_TRUE(windows_->mainChart->En61000Annotation()->visible());

    In<QPushButton>("Form22", "Button4")->click();  // the single point with the start values
    EXPECT_EQ(In<QLineEdit>("Form22", "Edit7")->text(), "-56.25 dBuV/m");

    // Three reference traces of set 2 become Raw2, and the peaks are evaluated.
    for (int role : {ChartRole::Trace1Set2, ChartRole::Trace2Set2, ChartRole::Trace3Set2})
        for (double f : {150.0, 1000.0, 30000.0}) app_->chart.Series(role).AddXY(f, 7);
    In<QPushButton>("Form22", "Button3")->click();  // "Calculate Set2"
    EXPECT_EQ(app_->core.frame.TemEvaluationSet, 2);
    ASSERT_EQ(app_->chart.Series(ChartRole::Raw2).Count(), 3);
    // The 0.005 tolerance accepts a value rounded to the two decimals the single-point text shows.
    EXPECT_NEAR(app_->chart.Series(ChartRole::Raw2).YValue(0), -56.25, 0.005);
    EXPECT_EQ(peaks_.displayed, 1);

    Find<QPushButton>("Button24")->click();  // "Calculate" again keeps the set
    EXPECT_EQ(app_->core.frame.TemEvaluationSet, 2);

    In<QPushButton>("Form22", "Button2")->click();  // "Exit Mode"
    EXPECT_EQ(app_->core.frame.TemEvaluationSet, -1);
    EXPECT_TRUE(play->isEnabled());
    EXPECT_FALSE(windows_->mainChart->En61000Annotation()->visible());
    EXPECT_EQ(app_->chart.Series(ChartRole::Raw2).Count(), 3);  // the results stay on the chart
}

// The calculator keeps its last result when closed: reopening it still shows 107.0 dBuV for row 7
// with input 0.
TEST_F(TemCalcApp, DbCalcShowsTheCalculator) {
    QWidget& calc = Window("CalcForm");
    EXPECT_FALSE(calc.isVisible());
    Main().MenuAction("dBCalc1")->trigger();
    EXPECT_TRUE(calc.isVisible());
    In<QListWidget>("CalcForm", "ListBox1")->setCurrentRow(7);
    In<QLineEdit>("CalcForm", "Edit1")->setText("0");
    In<QPushButton>("CalcForm", "Button1")->click();
    EXPECT_EQ(In<QLineEdit>("CalcForm", "Label1_0")->text(), "107.0 dBuV");
    calc.close();
    EXPECT_FALSE(calc.isVisible());
    Main().MenuAction("dBCalc1")->trigger();
    EXPECT_EQ(In<QLineEdit>("CalcForm", "Label1_0")->text(), "107.0 dBuV");
}

}  // namespace
