// A whole RF coverage run inside the program on virtual time: the simulated analyzer over VISA
// (its marker levels change from sweep to sweep) and the GPS module's "drive" route behind a
// serial port; Init SA, Start, 25 logged ticks (with and without a fix) with a latch every 10, Stop.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "applications/coverage_mode.h"
#include "applications/ui/coverage_frame.h"
#include "core/language_table.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_frame.h"
#include "core/utils_waits.h"
#include "core/virtual_clock.h"
#include "instruments/ui/connection_window.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "qstring_printer.h"

using namespace quorvel;

namespace {

class CoverageRunFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(ports_.path() + "/sys/class/tty/ttyUSB0"));
        qputenv("QV_VISA_SYSFS_ROOT", (ports_.path() + "/sys").toLocal8Bit());
        qputenv("QVSIM_SERIAL_PEERS", "ASRL1=gps:drive");
        qputenv("QVSIM_DRIVE_LEVELS", "1");
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
        MainMessagePanel().ClearMessages();
        ASSERT_TRUE(QDir(folder_.path()).mkpath("out"));
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
    }
    void TearDown() override {
        windows_.reset();
        VisaLibrary& visa = app_.instruments->visa;
        app_.instruments->sessions.CloseResourceManager();
        if (visa.IsLoaded()) visa.UnloadVisaLibrary();
        qunsetenv(kVisaLibraryEnv);
        qunsetenv("QVSIM_SERIAL_PEERS");
        qunsetenv("QVSIM_DRIVE_LEVELS");
        qunsetenv("QV_VISA_SYSFS_ROOT");
    }
    template <typename T>
    T* InFrame(const char* name) {
        return windows_->mainWindow->Coverage().findChild<T*>(QString::fromLatin1(name));
    }
    QStringList KmlFiles() const {
        return QDir(folder_.path() + "/out").entryList({QStringLiteral("*.kml")}, QDir::Files, QDir::Name);
    }

    VirtualWaits waits_;
    QTemporaryDir folder_;
    QTemporaryDir ports_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;
};

TEST_F(CoverageRunFixture, ChartWallAndGridFollowTheColours) {
    app_.chart.SetBackColour(QColor(1, 2, 3));
    app_.chart.SetGridColour(QColor(4, 5, 6));
    waits_.pump.SetDispatchQtEvents(true);
    ProcessMessages();
    CoverageMode& mode = app_.applications->coverage;
    for (ChartModel* chart : {&mode.LevelChart(), &mode.MapChart()}) {
        EXPECT_EQ(chart->BackColour(), QColor(1, 2, 3));
        EXPECT_EQ(chart->GridColour(), QColor(4, 5, 6));
    }
}

// The settings grid's title row, as the program shows it at the start and after a language of
// its table is chosen.
TEST_F(CoverageRunFixture, SettingsGridIsTitledParameterAndValue) {
    auto* grid = InFrame<ValueListEditor>("ValueListEditor2");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->model(), nullptr);
    auto titles = [&] {
        return grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString() + "|" +
               grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    EXPECT_EQ(titles(), "Parameter|Value");
    app_.core.language->ApplyLanguage(kColumnDE);
    EXPECT_EQ(titles(), "Parameter|Wert");
    app_.core.language->ApplyLanguage(kColumnEN);
    EXPECT_EQ(titles(), "Parameter|Value");
    // The texts the language changed are process-wide.
    BuildMessageCatalogue();
    ResetDialogTexts();
}

// The level chart's legend has check boxes: a click on "FRQ B" hides its line and its red readings
// without a fix, the next click shows them again; its entry and the other tracks stay.
TEST_F(CoverageRunFixture, LegendEntryHidesAndShowsItsTrack) {
    CoverageMode& mode = app_.applications->coverage;
    ChartModel& store = mode.LevelChart();
    const int frqB = kCoverageLevelSeries[1];
    ASSERT_EQ(store.Series(frqB).Title(), "FRQ B");
    for (int i = 0; i < 8; ++i)
        for (int t = 0; t < 3; ++t) {
            ChartSeries& track = store.Series(kCoverageLevelSeries[t]);
            const double level = -90 + 20 * t + (i % 2) * 5;
            // The fifth reading of each track had no fix.
            if (i == 4)
                track.AddXYInOwnColour(i, level, Qt::red);
            else
                track.AddXY(i, level);
        }
    MainWindow& main = *windows_->mainWindow;
    main.Frame().SwitchMode(2);
    main.resize(1600, 900);
    main.show();
    auto* levels = InFrame<ChartWidget>("Chart3");
    ASSERT_NE(levels, nullptr);
    QApplication::sendPostedEvents();
    levels->Refresh();
    // Pixels of a colour in the plot, the legend left out.
    const auto inked = [&](const QColor& colour) {
        const QImage picture = levels->toPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect plot = levels->axisRect()->rect();
        const QRect legend = levels->legend->outerRect();
        int count = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x)
                if (!legend.contains(x, y) && picture.pixel(x, y) == colour.rgb()) ++count;
        return count;
    };
    const auto click = [&] {
        QCPAbstractLegendItem* entry = levels->LegendItemOf(frqB);
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(levels, Qt::LeftButton, {}, entry->rect().center());
    };
    const QColor blue = kCoverageTrackColours[1], red(Qt::red);
    ASSERT_GT(inked(blue), 0);
    const int redShown = inked(red);
    ASSERT_GT(redShown, 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click();
        EXPECT_FALSE(store.Series(frqB).Active());
        EXPECT_EQ(levels->GraphOf(frqB), nullptr);
        EXPECT_TRUE(levels->OwnColourGraphsOf(frqB).empty());
        EXPECT_EQ(inked(blue), 0);
        // The red readings of FRQ A and FRQ C stay.
        EXPECT_GT(inked(red), 0);
        EXPECT_LT(inked(red), redShown);
        EXPECT_NE(levels->LegendItemOf(frqB), nullptr);
        EXPECT_NE(levels->GraphOf(kCoverageLevelSeries[0]), nullptr);
        EXPECT_NE(levels->GraphOf(kCoverageLevelSeries[2]), nullptr);
        click();
        EXPECT_TRUE(store.Series(frqB).Active());
        ASSERT_NE(levels->GraphOf(frqB), nullptr);
        EXPECT_FALSE(levels->OwnColourGraphsOf(frqB).empty());
        EXPECT_GT(inked(blue), 0);
        EXPECT_EQ(inked(red), redShown);
    }
}

TEST_F(CoverageRunFixture, HiddenReadLevelsButtonReadsTheLevels) {
    auto* button = windows_->mainWindow->findChild<QPushButton*>(QStringLiteral("Button16"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("RD_DSA"));
    EXPECT_FALSE(button->isVisibleTo(windows_->mainWindow.get()));
    ConnectionController& connection = app_.instruments->connection;
    connection.ChooseKind(kAnalyzerLan);
    connection.MutablePanel().addressText = QStringLiteral("rigol-dsa815");
    connection.ConnectDsa();
    ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected);
    // A full "FRQ A" series: the reading only says so.
    CoverageMode& mode = app_.applications->coverage;
    ChartSeries& frqA = mode.LevelChart().Series(kCoverageLevelSeries[0]);
    for (int i = 0; i <= 10001; ++i) frqA.AddXY(i, -80);
    button->click();
    ASSERT_FALSE(mode.Memo().isEmpty());
    EXPECT_TRUE(mode.Memo().back().endsWith(QStringLiteral("Warning!!!, out of points ")))
        << mode.Memo().back().toStdString();
}

TEST_F(CoverageRunFixture, DriveWithLatchWritesThreeFilesAndTheLog) {
    ConnectionController& connection = app_.instruments->connection;
    windows_->mainWindow->MenuAction("GPS1")->trigger();
    windows_->connectionWindow->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(0);
    windows_->connectionWindow->findChild<QPushButton*>("BitBtn1")->click();
    ASSERT_TRUE(app_.instruments->sessions.GpsConnected) << dialogs_.Texts().join(" | ").toStdString();
    connection.ChooseKind(kAnalyzerLan);
    connection.MutablePanel().addressText = QStringLiteral("rigol-dsa815");
    connection.ConnectDsa();
    ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected) << dialogs_.Texts().join(" | ").toStdString();

    CoverageMode& mode = app_.applications->coverage;
    // Each tick steps the clock of the file names by a second.
    struct Stepping : SystemDateTimeTexts {
        QDateTime now{QDate(2026, 12, 13), QTime(5, 10, 44)};
        QDateTime Now() override { return now = now.addSecs(1); }
        QString ShortDateFormat() override { return QStringLiteral("dd/MM/yyyy"); }
        QString LongTimeFormat() override { return QStringLiteral("HH:mm:ss"); }
    } clock;
    mode.SetDateTimeTexts(&clock);
    InFrame<QComboBox>("ComboBox4")->setCurrentText("10");
    InFrame<QPushButton>("Button18")->click();  // Init SA
    InFrame<QPushButton>("Button14")->click();  // Start
    ASSERT_TRUE(windows_->mainWindow->Timer3().isActive());
    EXPECT_EQ(windows_->mainWindow->Timer3().interval(), 2000);

    int logged = 0;
    int ticks = 0;
    const QString log = folder_.path() + "/out/coverage.txt";
    auto lines = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.readAll().count("\r\n")) - 1 : 0;
    };
    while (logged < 25 && ticks < 100) {
        QMetaObject::invokeMethod(&windows_->mainWindow->Timer3(), "timeout", Qt::DirectConnection);
        ++ticks;
        logged = lines();
    }
    EXPECT_EQ(logged, 25);
    InFrame<QPushButton>("Button15")->click();  // Stop
    EXPECT_FALSE(windows_->mainWindow->Timer3().isActive());

    const QStringList files = KmlFiles();
    ASSERT_EQ(files.size(), 3) << files.join(" ").toStdString();
    std::vector<int> points;
    for (const QString& name : files) {
        QFile f(folder_.path() + "/out/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray kml = f.readAll();
        points.push_back(static_cast<int>(kml.count(",48.")) / 3);
    }
    // Every tick is logged; a tick where the route has no fix has empty Lat and Long and no track
    // point. Latches come after 10 logged ticks.
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> logLines = logFile.readAll().split('\n').mid(1, 25);
    std::vector<int> positioned{0, 0, 0};
    int withoutFix = 0;
    for (int i = 0; i < int(logLines.size()); ++i) {
        const bool hasPosition = !logLines[i].split(';').value(4).isEmpty();
        if (hasPosition) ++positioned[size_t(std::min(i / 10, 2))];
        if (logLines[i].split(';').value(1) == "nofix") ++withoutFix;
    }
    EXPECT_GT(withoutFix, 0);
    EXPECT_EQ(points, positioned);
    EXPECT_EQ(InFrame<LabeledEdit>("LabeledEdit15")->Text(),
              QDir::cleanPath(folder_.path() + "/out/" + files.last()));
    // The levels follow the analyzer from sweep to sweep and the map holds the fixes.
    EXPECT_GE(mode.LevelChart().Series(17).Count(), 25);
    EXPECT_NE(mode.LevelChart().Series(17).YValue(0), mode.LevelChart().Series(17).YValue(1));
    EXPECT_GE(mode.MapChart().Series(1).Count(), positioned[0] + positioned[1] + positioned[2]);
    // A reading is red when the fix read before it (the tick before) had none; the tracks and
    // their legend entries keep their colours.
    const ChartSeries& frqA = mode.LevelChart().Series(17);
    ASSERT_EQ(frqA.Count(), int(logLines.size()));
    int red = 0;
    for (int i = 1; i < frqA.Count(); ++i) {
        const bool afterNoFix = logLines[i - 1].split(';').value(1) != "fix";
        EXPECT_EQ(frqA.PointColourAt(i), afterNoFix ? QColor(Qt::red) : kCoverageTrackColours[0]) << i;
        red += afterNoFix;
    }
    EXPECT_GT(red, 0);
    auto* levels = InFrame<ChartWidget>("Chart3");
    ASSERT_NE(levels, nullptr);
    ProcessMessages();
    levels->Refresh();
    for (int t = 0; t < 3; ++t) {
        QCPGraph* track = levels->GraphOf(kCoverageLevelSeries[t]);
        ASSERT_NE(track, nullptr) << t;
        EXPECT_EQ(track->pen().color(), kCoverageTrackColours[t]) << t;
        EXPECT_NE(levels->LegendItemOf(kCoverageLevelSeries[t]), nullptr) << t;
    }
    EXPECT_TRUE(dialogs_.Texts().isEmpty()) << dialogs_.Texts().join(" | ").toStdString();

    // For a look at the run by a person: QV_COVERAGE_SHOTS names a folder for a picture of the
    // frame and copies of the files.
    const QString shots = qEnvironmentVariable("QV_COVERAGE_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        MainWindow& main = *windows_->mainWindow;
        main.Frame().SwitchMode(2);
        main.resize(1600, 900);
        main.show();
        waits_.pump.SetDispatchQtEvents(true);
        ProcessMessages();
        main.grab().save(shots + "/coverage-frame.png");
        // The level chart at a size of its own: the red readings without a fix and the legend.
        levels->savePng(shots + "/coverage-levels.png", 900, 500);
        for (const QString& name : QDir(folder_.path() + "/out").entryList(QDir::Files))
            QFile::copy(folder_.path() + "/out/" + name, shots + "/" + name);
    }
}

}  // namespace
