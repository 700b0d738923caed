// The whole program against simulated analyzers, as a new user tries it: "SA TCP" with the
// simulator's address, a three-segment plan from 150 kHz to 1 GHz, Play. "Raw1" then shows the
// comb below 30 MHz, the 48 MHz clock harmonics and the 100 MHz carrier. With QV_SCREENSHOT_DIR
// set, the main window is saved there as <profile>.png. Then one segment on every profile.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/virtual_clock.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "sim_profile.h"

using namespace quorvel;

namespace {

class SequenceProgramTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
        app_.core.exit.Set(&exit_);
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
        ConnectionController& connection = app_.instruments->connection;
        connection.ChooseKind(kAnalyzerLan);
        connection.MutablePanel().addressText = QString::fromLatin1(GetParam());
        connection.ConnectDsa();
        ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected);
    }
    void TearDown() override {
        windows_.reset();
        qunsetenv(kVisaLibraryEnv);
    }

    void LoadPlan() {
        const QString path = folder_.path() + "/scan.seg";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "[Data]\r\n"
            "FRQa__1=150000\r\nFRQb__1=30000000\r\nBW____1=9000\r\nSweep_1=1000\r\nAtt___1=10\r\n"
            "PreAmp1=off\r\nDetector1=POS\r\n"
            "FRQa__2=30000000\r\nFRQb__2=300000000\r\nBW____2=120000\r\nSweep_2=1000\r\nAtt___2=10\r\n"
            "PreAmp2=off\r\nDetector2=POS\r\n"
            "FRQa__3=300000000\r\nFRQb__3=1000000000\r\nBW____3=120000\r\nSweep_3=1000\r\nAtt___3=10\r\n"
            "PreAmp3=off\r\nDetector3=POS\r\n");
        file.close();
        app_.measurement->segmentOps.LoadSegmentFile(SegmentTableId::Set1Segments, path);
    }

    struct RecordedExit : ProcessExit {
        void ExitNow(int) override {}
    } exit_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    VirtualWaits time_;
    QTemporaryDir folder_;
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;
};

TEST_P(SequenceProgramTest, ThreeSegmentsShowTheComb) {
    LoadPlan();
    windows_->mainWindow->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();

    const ChartSeries& raw = app_.chart.Series(ChartRole::Raw1);
    ASSERT_GT(raw.Count(), 1000);
    const auto& xs = raw.XValues();
    EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), 150.0, 1.0);
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 1000000.0, 1.0);
    const auto highest = [&raw](double from, double to) {
        std::pair<double, double> best{0, -1e9};
        for (int i = 0; i < raw.Count(); ++i)
            if (raw.XValue(i) >= from && raw.XValue(i) <= to && raw.YValue(i) > best.second)
                best = {raw.XValue(i), raw.YValue(i)};
        return best;
    };
    const auto carrier = highest(30000, 300000);
    EXPECT_NEAR(carrier.first, 100000.0, 500.0);
    EXPECT_NEAR(carrier.second - highest(300000, 1000000).second, 30.0, 2.0);
    EXPECT_NEAR(carrier.second - highest(150, 30000).second, 20.0, 2.0);
    EXPECT_EQ(dialogs_.Texts(), QStringList{});

    const QString shots = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        // The whole plan on the chart, as the user zooms out to see it.
        app_.chart.BottomAxis().SetMinMax(100, 1000000);
        app_.chart.LeftAxis().SetMinMax(-20, 100);
        windows_->mainWindow->resize(1600, 900);
        windows_->mainWindow->show();
        time_.pump.SetDispatchQtEvents(true);
        time_.pump.ProcessMessages();
        EXPECT_TRUE(windows_->mainWindow->grab().save(
            QDir(shots).filePath(QString::fromLatin1(GetParam()) + ".png")));
    }
}

INSTANTIATE_TEST_SUITE_P(Analyzers, SequenceProgramTest,
                         ::testing::Values("siglent-ssa3021x", "rigol-rsa3030e"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// One segment on every simulated analyzer: the trace read is the simulator's scene over the
// segment (its 100 MHz carrier in place) and no box comes up. A byte order or list form that the
// family's reader does not take stops the read with an error box, or reads other levels.
using EveryProfileTest = SequenceProgramTest;

// The models the program does not measure, the box Play shows for them, and whether Play tells
// line 415 (identified, but no segment sequence reads it).
struct NotMeasured {
    const char* profile;
    QStringList boxes;
    bool toldNotMeasured;
};
const NotMeasured kNotMeasured[] = {
    {"rigol-rsa3045e", {"No device selected or device not supported"}, false},  // no row of the Rigol table
    {"hameg-hms3010", {}, true},                                                // no segment sequence
    {"unit-uts5000", {}, true},  // none of the UNI-T models known
};

TEST_P(EveryProfileTest, OneSegmentReadsTheTraceWithoutABox) {
    const QString path = folder_.path() + "/one.seg";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[Data]\r\nFRQa__1=30000000\r\nFRQb__1=300000000\r\nBW____1=120000\r\nSweep_1=100\r\n"
        "Att___1=10\r\nPreAmp1=off\r\nDetector1=POS\r\n");
    file.close();
    app_.measurement->segmentOps.LoadSegmentFile(SegmentTableId::Set1Segments, path);
    dialogs_.ClearRecords();  // a firmware warning of the identification
    windows_->mainWindow->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();

    const ChartSeries& raw = app_.chart.Series(ChartRole::Raw1);
    bool told = false;
    for (const MessageLine& line : MainMessagePanel().Lines())
        told = told || line.text.startsWith(MessageText(415));
    for (const NotMeasured& model : kNotMeasured) {
        if (std::string(GetParam()) != model.profile) continue;
        EXPECT_EQ(dialogs_.Texts(), model.boxes);
        EXPECT_EQ(raw.Count(), 0);
        EXPECT_EQ(told, model.toldNotMeasured);
        return;
    }
    EXPECT_FALSE(told);
    EXPECT_EQ(dialogs_.Texts(), QStringList{});
    ASSERT_GT(raw.Count(), 100);
    const auto& xs = raw.XValues();
    const double step = (300000.0 - 30000.0) / (raw.Count() - 1);
    EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), 30000.0, step);
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 300000.0, step);
    int top = 0;
    for (int i = 1; i < raw.Count(); ++i)
        if (raw.YValue(i) > raw.YValue(top)) top = i;
    EXPECT_NEAR(raw.XValue(top), 100000.0, 2 * step);
}

std::vector<const char*> MeasuredProfiles() {
    std::vector<const char*> names;
    for (const SimProfile& profile : SimProfiles()) names.push_back(profile.name.c_str());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Analyzers, EveryProfileTest, ::testing::ValuesIn(MeasuredProfiles()),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
