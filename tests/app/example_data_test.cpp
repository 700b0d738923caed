// The example data the build and the install put into the data root (resources/example), in the
// whole program offscreen: File > Load Emc Proj takes the example project, which sets the chart
// to 150 kHz .. 1 GHz with its limit line and segments, and Play against the simulated analyzer
// draws the scene there, the 48 MHz clock and the 100 MHz carrier included.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/virtual_clock.h"
#include "instruments/visa_binding.h"
#include "measurement/ui/project_grid_strip.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"

using namespace quorvel;

namespace {

// The highest level of a series between two frequencies (kHz); -1000 when it has no point there.
double PeakBetween(const ChartSeries& series, double fromKhz, double toKhz) {
    double peak = -1000;
    for (int i = 0; i < series.Count(); ++i)
        if (series.XValue(i) >= fromKhz && series.XValue(i) <= toKhz) peak = std::max(peak, series.YValue(i));
    return peak;
}

class ExampleDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The example tree as the build puts it beside the program.
        const QString from = QStringLiteral(QV_SOURCE_DIR "/resources/example");
        ASSERT_TRUE(CopyTree(from, folder_.path()));
        MainMessagePanel().ClearMessages();
        app_.core.exit.Set(&exit_);
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
    }
    void TearDown() override { qunsetenv(kVisaLibraryEnv); }

    MainWindow& Main() { return *windows_->mainWindow; }
    QAction* Menu(const char* name) { return Main().MenuAction(QString::fromLatin1(name)); }
    QString Row(int row) { return windows_->projectGridStrip->Rows().Value(row); }

    // File > Load Emc Proj with the example project picked in its dialog.
    void LoadExampleProject() {
        dialogs_.QueueFileName(folder_.path() + "/src/example/example.prj");
        Menu("load1")->trigger();
    }
    // Device > SA TCP, the simulated analyzer `profile` typed as the address, Connect DSA.
    void ConnectAnalyzer(const char* profile) {
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
        Menu("CP1")->trigger();
        QWidget* form4 = windows_->Window("Form4");
        form4->findChild<QLineEdit*>("Edit1")->setText(QString::fromLatin1(profile));
        form4->findChild<QPushButton*>("BitBtn4")->click();
        form4->hide();
    }
    void DisconnectAnalyzer() { windows_->Window("Form4")->findChild<QPushButton*>("BitBtn5")->click(); }
    void Play() { Main().findChild<QPushButton*>("BitBtn1")->click(); }

    VirtualWaits waits_;  // the run's waits pass at once
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    RecordedExit exit_;
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;  // before the context it works on
};

}  // namespace

TEST_F(ExampleDataTest, TheExampleProjectLoadsAndARunDrawsTheSceneOverItsRange) {
    Main().OnTimer1Tick();
    // The pick lists offer the example files.
    EXPECT_TRUE(app_.core.state.Files.SegFileList.contains("example/example.seg"));
    EXPECT_TRUE(app_.core.state.Files.LimFileList.contains("example/example.lim"));

    LoadExampleProject();
    ASSERT_EQ(dialogs_.Records().size(), 1) << dialogs_.Texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs_.Records()[0].type, DialogRecord::Type::OpenFile);
    EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 0);
    EXPECT_EQ(Main().windowTitle(), "Quorvel [example\\ example.prj] ");
    EXPECT_EQ(Row(ProjectRow::ChartStart), "150000");
    EXPECT_EQ(Row(ProjectRow::ChartStop), "1000000000");
    EXPECT_EQ(Row(ProjectRow::Limit1), "example/example.lim");
    EXPECT_EQ(Row(ProjectRow::Seg1Sweep), "example/example.seg");
    ChartModel& chart = app_.chart;
    EXPECT_EQ(chart.BottomAxis().Minimum(), 150);  // kHz
    EXPECT_EQ(chart.BottomAxis().Maximum(), 1000000);
    EXPECT_GT(chart.Series(ChartRole::Lim1).Count(), 0);
    EXPECT_GT(chart.Series(ChartRole::Margin1).Count(), 0);  // the project's 6 dB margin
    EXPECT_GT(chart.Series(ChartRole::SegSet1).Count(), 0);  // the segment borders

    // Device > SA TCP, the simulated analyzer, Connect DSA; then Play.
    ConnectAnalyzer("rigol-dsa815");
    ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected);
    dialogs_.ClearRecords();
    Play();

    const ChartSeries& trace = chart.Series(ChartRole::Set1);
    ASSERT_GT(trace.Count(), 0) << dialogs_.Texts().join(" | ").toStdString();
    EXPECT_LE(trace.XValue(0), 151);
    EXPECT_GE(trace.XValue(trace.Count() - 1), 999000);
    // The points lie 1.6 MHz apart above 30 MHz, each showing the highest level around it.
    const double floor = PeakBetween(trace, 55000, 90000);  // no line there
    EXPECT_LT(floor, 30);
    EXPECT_GT(PeakBetween(trace, 170, 230), 50);               // the comb's first line, 200 kHz
    EXPECT_GT(PeakBetween(trace, 47000, 49000), floor + 20);   // the 48 MHz clock
    EXPECT_GT(PeakBetween(trace, 95500, 97000), floor + 20);   // its second harmonic
    EXPECT_GT(PeakBetween(trace, 99000, 101000), floor + 50);  // the 100 MHz carrier
    EXPECT_GT(PeakBetween(trace, 99000, 101000), 60);          // above the example limit of 50 dBuV
}

// A DSA1030 connected after a DSA815 whose firmware sends big-endian blocks (Disconnect between,
// in the same run) is read in its own byte order: Play shows no box and no conversion error, and
// draws the whole scene over the project's range.
TEST_F(ExampleDataTest, ADsa1030AfterADsa815DrawsItsWholeTrace) {
    Main().OnTimer1Tick();
    LoadExampleProject();
    ConnectAnalyzer("rigol-dsa815");
    ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected);
    DisconnectAnalyzer();
    ConnectAnalyzer("rigol-dsa1030");
    ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected);
    ASSERT_EQ(app_.instruments->state.InstrumentModel, 1030);
    MainMessagePanel().ClearMessages();
    dialogs_.ClearRecords();
    Play();

    EXPECT_TRUE(dialogs_.Records().isEmpty()) << dialogs_.Texts().join(" | ").toStdString();
    for (const MessageLine& line : MainMessagePanel().Lines())
        EXPECT_FALSE(line.text.contains("IEEE-Conversion-ERROR")) << line.text.toStdString();
    const ChartSeries& trace = app_.chart.Series(ChartRole::Set1);
    ASSERT_GT(trace.Count(), 0);
    EXPECT_LE(trace.XValue(0), 151);
    EXPECT_GE(trace.XValue(trace.Count() - 1), 999000);
    const double floor = PeakBetween(trace, 55000, 90000);
    EXPECT_GT(floor, -50);  // a level, not the -2.6e29 of floats read in the wrong byte order
    EXPECT_LT(floor, 30);
    EXPECT_GT(PeakBetween(trace, 170, 230), 50);               // the comb's first line, 200 kHz
    EXPECT_GT(PeakBetween(trace, 47000, 49000), floor + 20);   // the 48 MHz clock
    EXPECT_GT(PeakBetween(trace, 99000, 101000), floor + 50);  // the 100 MHz carrier
}
