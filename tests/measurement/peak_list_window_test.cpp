// The whole program, offscreen, on virtual time: the simulated DSA815 connected, a one-segment plan
// and a limit, a run with "ND" ticked, and the peak lists as a user sees them.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/virtual_clock.h"
#include "measurement/measurement_context.h"
#include "measurement/ui/project_grid_strip.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "sim_instrument.h"
#include "tools/analyzer_sim/qvsim_api.h"

using namespace quorvel;

namespace {

// This is the resource string of the simulated analyzer. SetUp passes it to qvsim_instrument to
// reach the simulator object behind the connection.
constexpr const char* kDsa = "TCPIP0::rigol-dsa815::INSTR";

class PeakListWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        // This points the VISA layer at the simulator library before the connection is made, so
        // ConnectDsa talks to the simulated DSA815 rather than a real device.
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
        app_.core.exit.Set(&exit_);
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
        ConnectionController& connection = app_.instruments->connection;
        connection.ChooseKind(kAnalyzerLan);
        connection.MutablePanel().addressText = QStringLiteral("rigol-dsa815");
        connection.ConnectDsa();
        // Every later step needs a live analyzer session, so a failed connection stops the test
        // here.
        ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected);
        // The function is looked up in the library handle the app itself opened. The pointer it
        // returns therefore belongs to the same loaded simulator the app is talking to.
        auto instrument = reinterpret_cast<QvsimInstrumentFn>(
            dlsym(app_.instruments->visa.VisaLibraryHandle, "qvsim_instrument"));
        ASSERT_NE(instrument, nullptr);
        sim_ = static_cast<SimInstrument*>(instrument(kDsa));
        // This clears the connection's own messages so that the tests see only what their steps
        // produce.
        MainMessagePanel().ClearMessages();
    }
    void TearDown() override {
        // The windows are destroyed before the library variable is unset, while the simulated
        // session they hold is still reachable.
        windows_.reset();
        qunsetenv(kVisaLibraryEnv);
    }

    template <typename T>
    T* Find(const char* name) {
        // A missing object name is recorded as a non-fatal failure, and null is returned to the
        // caller.
        T* found = windows_->mainWindow->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void LoadPlanAndLimit() {
        const QString path = folder_.path() + "/plan.seg";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The segment file is CRLF text with one segment from 150000 to 2000000 and a QPEAK
        // detector. That matches the 150 .. 2000 kHz range of the limit points the tests plot.
        file.write(
            "[Data]\r\n"
            "FRQa__1=150000\r\nFRQb__1=2000000\r\nBW____1=9000\r\nSweep_1=100\r\nAtt___1=10\r\n"
            "PreAmp1=off\r\nDetector1=QPEAK\r\n");
        file.close();
        app_.measurement->segmentOps.LoadSegmentFile(SegmentTableId::Set1Segments, path);
        // The dwell and reference level the re-measurement reads.
        windows_->projectGridStrip->Rows().SetValueOf(app_.core.rowKeys.QpDwellTime, QStringLiteral("1"));
        windows_->projectGridStrip->Rows().SetValueOf(app_.core.rowKeys.High, QStringLiteral("80"));
    }

    struct RecordedExit : ProcessExit {
        // An empty ExitNow means an exit request from the app cannot end the test process.
        void ExitNow(int) override {}
    } exit_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    VirtualWaits time_;
    QTemporaryDir folder_;
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;
    SimInstrument* sim_ = nullptr;
};

TEST_F(PeakListWindowTest, RunListsTheCombThenSelectedPeaksAreMeasuredAgain) {
    LoadPlanAndLimit();
    // setChecked changes the state without emitting clicked, which is enough for the evaluation to
    // read the box.
    Find<QCheckBox>("CheckBox3")->setChecked(true);  // MaxFilter
    // On virtual time the run finishes inside this click, so the raw series is already filled when
    // the next line reads it.
    Find<QPushButton>("BitBtn1")->click();
    const ChartSeries& raw = app_.chart.Series(ChartRole::Raw1);
    ASSERT_GT(raw.Count(), 100);
    // A flat limit 10 dB under the highest comb line, as the project would plot it; "Displ. Peaks".
    const double top = *std::max_element(raw.YValues().begin(), raw.YValues().end());
    ChartSeries& limit = app_.chart.Series(ChartRole::Lim1);
    limit.AddXY(150, top - 10, app_.chart.Colours().Lim1);
    limit.AddXY(2000, top - 10, app_.chart.Colours().Lim1);
    // Only the Lim1 points have been added here, and "Displ. Peaks" evaluates the trace against
    // them.
    Find<QPushButton>("Button8")->click();

    // The comb lines at 200 kHz steps that come above the limit.
    QListWidget* peaks = Find<QListWidget>("ListBox1");
    ASSERT_GE(peaks->count(), 2);
    EXPECT_TRUE(peaks->item(0)->text().startsWith(QStringLiteral("1  ")));
    EXPECT_TRUE(peaks->item(0)->text().contains(QStringLiteral("dBuV Margin ")));
    // The caption's bracketed count must equal the number of lines in the list.
    EXPECT_EQ(Find<QGroupBox>("GroupBox4")->title(), QStringLiteral("Peaks Set1 [%1]").arg(peaks->count()));

    // "select 6 maxpeaks", then "Measure (ignore drift)".
    app_.core.settings.MaxPeaks = 2;
    // With MaxPeaks lowered to 2, ticking the box selects exactly two list items.
    Find<QCheckBox>("CheckBox18")->click();
    EXPECT_EQ(peaks->selectedItems().size(), 2);
    // Clearing the log first means the zero-span search below only finds commands sent by the
    // re-measurement.
    sim_->ClearCommandLog();
    QAction* ignoreDrift = windows_->mainWindow->findChild<QAction*>(QStringLiteral("Measure21"));
    ASSERT_NE(ignoreDrift, nullptr);
    ignoreDrift->trigger();
    QListWidget* quasi = Find<QListWidget>("ListBox2");
    ASSERT_EQ(quasi->count(), 2);
    // Each quasi-peak line carries the segment's 9000 bandwidth. A line ending in " --dBuV" would
    // mean no level was read back.
    EXPECT_TRUE(quasi->item(0)->text().contains(QStringLiteral("[QP 9000]")));
    EXPECT_TRUE(quasi->item(0)->text().endsWith(QStringLiteral("dBuV")));
    EXPECT_FALSE(quasi->item(0)->text().endsWith(QStringLiteral(" --dBuV")))
        << quasi->item(0)->text().toStdString();
    const auto log = sim_->CommandLog();
    EXPECT_NE(std::find(log.begin(), log.end(), ":SENS:FREQ:SPAN 0"), log.end());
    // The run button is enabled again once the re-measurement has finished.
    EXPECT_TRUE(Find<QPushButton>("BitBtn1")->isEnabled());

    // A click into the list unticks the box; "Clr Peaks" empties both lists.
    peaks->setCurrentRow(0);
    const QRect first = peaks->visualItemRect(peaks->item(0));
    // No real mouse event happens offscreen, so clicked is emitted directly with the index under
    // the first item's centre.
    emit peaks->clicked(peaks->indexAt(first.center()));
    EXPECT_FALSE(Find<QCheckBox>("CheckBox18")->isChecked());

    windows_->mainWindow->resize(1600, 900);
    windows_->mainWindow->show();
    // A screenshot is saved only when the variable is set, so a normal run skips showing the
    // window.
    const QString shot = qEnvironmentVariable("QV_PEAKS_SCREENSHOT");
    if (!shot.isEmpty()) windows_->mainWindow->grab().save(shot);

    // Both the peak list and the quasi-peak list must be empty after "Clr Peaks".
    Find<QPushButton>("Button6")->click();
    EXPECT_EQ(peaks->count(), 0);
    EXPECT_EQ(quasi->count(), 0);
}

TEST_F(PeakListWindowTest, NoDriftAndDriftBoxesExcludeEachOther) {
    QCheckBox* noDrift = Find<QCheckBox>("CheckBox35");
    QCheckBox* drift = Find<QCheckBox>("CheckBox50");
    // Ticking one box unticks the other, in both directions.
    noDrift->click();
    drift->click();
    EXPECT_FALSE(noDrift->isChecked());
    EXPECT_TRUE(drift->isChecked());
    noDrift->click();
    EXPECT_TRUE(noDrift->isChecked());
    EXPECT_FALSE(drift->isChecked());
}

TEST_F(PeakListWindowTest, SetRadioButtonsSwitchTheLists) {
    Find<QRadioButton>("RadioButton2")->click();
    // isVisibleTo is used because the window is never shown, so plain isVisible would be false for
    // both lists.
    EXPECT_TRUE(Find<QListWidget>("ListBox7")->isVisibleTo(windows_->mainWindow.get()));
    EXPECT_FALSE(Find<QListWidget>("ListBox1")->isVisibleTo(windows_->mainWindow.get()));
    // The captions have no count suffix because no peaks were evaluated for either set.
    EXPECT_EQ(Find<QGroupBox>("GroupBox4")->title(), QStringLiteral("Peaks Set2"));
    EXPECT_EQ(Find<QGroupBox>("GroupBox5")->title(), QStringLiteral("Quasi-Peak Measurement Set2"));
    Find<QRadioButton>("RadioButton1")->click();
    EXPECT_EQ(Find<QGroupBox>("GroupBox4")->title(), QStringLiteral("Peaks Set1"));
}

// Every point a peak: the list box and the print grid show the rows the peak lists keep, each as
// the lists hold it, the selection as the record holds it; the lists re-read a changed text.
TEST_F(PeakListWindowTest, ListsAndPrintGridShowTheResultsRows) {
    Find<QCheckBox>("CheckBox3")->setChecked(false);  // MaxFilter off
    ChartSeries& raw = app_.chart.Series(ChartRole::Raw1);
    // There are 3000 points at 0.5 kHz steps from 150 to 1649.5 kHz, with levels 60 .. 64, all
    // above the flat limit of 40. With MaxFilter off, every point becomes a peak.
    for (int i = 0; i < 3000; ++i) raw.AddXY(150 + i * 0.5, 60 + i % 5, app_.chart.Colours().Set1);
    ChartSeries& limit = app_.chart.Series(ChartRole::Lim1);
    limit.AddXY(150, 40, app_.chart.Colours().Lim1);
    limit.AddXY(2000, 40, app_.chart.Colours().Lim1);
    Find<QPushButton>("Button8")->click();

    PeakSetResults& r = app_.measurement->peakResults.Set(1);
    QListWidget* peaks = Find<QListWidget>("ListBox1");
    ASSERT_EQ(r.peakLines.size(), 3000);
    ASSERT_EQ(peaks->count(), 3000);
    for (int i : {0, 1, 1499, 2999}) EXPECT_EQ(peaks->item(i)->text(), r.peakLines[i]) << i;
    auto* grid = Find<QTableView>("StringGrid1");
    ASSERT_NE(grid->model(), nullptr);
    // The table view shows printGrid transposed in its indexing: model row r, column c reads
    // Cell(c, r). Rows 0 and 1 are headers, and peak n sits on row n + 1, so row 3001 is the last
    // of 3000 peaks.
    ASSERT_EQ(grid->model()->rowCount(), r.printGrid.RowCount());
    ASSERT_EQ(grid->model()->columnCount(), 12);
    for (int row : {0, 1, 2, 1501, 3001})
        for (int col = 0; col < 12; ++col)
            EXPECT_EQ(grid->model()->index(row, col).data().toString(), r.printGrid.Cell(col, row))
                << row << " " << col;

    app_.core.settings.MaxPeaks = 3;
    Find<QCheckBox>("CheckBox18")->click();
    std::vector<int> selected;
    for (QListWidgetItem* item : peaks->selectedItems()) selected.push_back(peaks->row(item));
    std::sort(selected.begin(), selected.end());
    std::vector<int> recorded;
    for (int i = 0; i < 3000; ++i)
        if (r.IsSelected(i)) recorded.push_back(i);
    // The widget's selection must match the record's selection index for index, which the sort
    // makes comparable.
    EXPECT_EQ(selected, recorded);
    EXPECT_EQ(selected.size(), 3u);

    const QString shot = qEnvironmentVariable("QV_EVERY_PEAK_SCREENSHOT");
    if (!shot.isEmpty()) {
        windows_->mainWindow->resize(1600, 900);
        windows_->mainWindow->show();
        windows_->mainWindow->grab().save(shot);
    }

    r.peakLines[5] = QStringLiteral("changed");
    // The item shows the changed text with no refresh call, so the list reads its texts from the
    // results when asked.
    EXPECT_EQ(peaks->item(5)->text(), QStringLiteral("changed"));
    Find<QPushButton>("Button6")->click();  // "Clr Peaks"
    EXPECT_EQ(peaks->count(), 0);
    // After clearing, only the two header rows remain.
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

// While "Displ. Peaks" evaluates, ListBox1 lists the peaks found so far and the caption counts
// them, both at most every 100 ms (each pump here takes 30 ms of virtual time).
TEST_F(PeakListWindowTest, TheListFillsWithTheCaptionWhileTheEvaluationRuns) {
    Find<QCheckBox>("CheckBox3")->setChecked(false);  // MaxFilter off
    ChartSeries& raw = app_.chart.Series(ChartRole::Raw1);
    for (int i = 0; i < 3000; ++i) raw.AddXY(150 + i * 0.5, 60 + i % 5, app_.chart.Colours().Set1);
    ChartSeries& limit = app_.chart.Series(ChartRole::Lim1);
    limit.AddXY(150, 40, app_.chart.Colours().Lim1);
    limit.AddXY(2000, 40, app_.chart.Colours().Lim1);
    QListWidget* peaks = Find<QListWidget>("ListBox1");
    QGroupBox* caption = Find<QGroupBox>("GroupBox4");

    // What a user sees at each pump of the evaluation.
    class Watching : public RecordingPump {
      public:
        Watching(VirtualClock& clock, QListWidget& list, QGroupBox& group)
            : RecordingPump(clock), clock_(clock), list_(list), group_(group) {}
        // Each pass records what a user would see at that moment, then advances virtual time by 30
        // ms.
        void ProcessMessages() override {
            RecordingPump::ProcessMessages();
            seen.emplace_back(list_.count(), group_.title());
            clock_.Advance(30);
        }
        std::vector<std::pair<int, QString>> seen;

      private:
        VirtualClock& clock_;
        QListWidget& list_;
        QGroupBox& group_;
    };
    VirtualClock clock;
    Watching watching(clock, *peaks, *caption);
    Waits waits(clock, watching);
    // The watching pump handles the events of this click only. The earlier waits come back
    // afterwards.
    Waits* previous = SetAppWaits(&waits);
    Find<QPushButton>("Button8")->click();
    SetAppWaits(previous);

    // The evaluation pumps once every 200 points, so 3000 points give 15 passes.
    ASSERT_EQ(watching.seen.size(), 15u);
    std::vector<std::pair<int, QString>> expected;
    for (int pass = 0; pass < 15; ++pass) {
        // The list is refreshed at 120, 240 and 360 ms with 800, 1600 and 2400 peaks, and each
        // pass sees the latest refresh. Passes 0 .. 3 see the bare caption, and pass 9 sees 9 / 4
        // * 800 = 1600. All 3000 lines appear only after the last pass.
        const int shown = pass / 4 * 800;
        expected.emplace_back(
            shown, shown == 0 ? QStringLiteral("Peaks Set1") : QStringLiteral("Peaks Set1 [%1]").arg(shown));
    }
    EXPECT_EQ(watching.seen, expected);
    EXPECT_EQ(peaks->count(), 3000);
    EXPECT_EQ(peaks->item(2399)->text(), app_.measurement->peakResults.Set(1).peakLines[2399]);
    EXPECT_EQ(caption->title(), QStringLiteral("Peaks Set1 [3000]"));
}

}  // namespace
