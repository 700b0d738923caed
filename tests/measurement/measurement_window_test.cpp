// The whole program, offscreen, on virtual time: the simulated DSA815 connected over "SA TCP", a
// segment plan loaded, and the main window's controls clicked as a user would.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/virtual_clock.h"
#include "measurement/project_state.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "results/chart_files.h"
#include "results/csv_export.h"
#include "sim_instrument.h"
#include "tools/analyzer_sim/qvsim_api.h"

using namespace quorvel;

namespace {

// Runs the whole program offscreen against the analyzer simulator, which is loaded as the VISA
// library, and drives the main window by clicking widgets found by object name. Each test then
// checks the run buttons, message lines, chart series, flags and written files. SetUp builds the
// app in a temporary data folder and connects over LAN. It then looks up the simulator's exported
// instrument function so tests can read the commands the program actually sent. Timed user actions
// are queued on the virtual pump before Play is clicked. The click returns only after the run
// ends, so those actions fire during the run on virtual time.
constexpr const char* kDsa = "TCPIP0::rigol-dsa815::INSTR";

// The three run buttons' enabled states.
struct Buttons {
    // Field order follows Now(), which reads BitBtn1, BitBtn3 and BitBtn2 in that order. The
    // defaulted equality lets EXPECT_EQ compare whole vectors of snapshots.
    bool play, pause, stop;
    bool operator==(const Buttons&) const = default;
};

// gtest finds this through argument-dependent lookup, so a failed comparison prints the three
// named flags instead of raw bytes.
void PrintTo(const Buttons& b, std::ostream* os) {
    *os << "{play " << b.play << ", pause " << b.pause << ", stop " << b.stop << "}";
}

class MeasurementWindowTest : public ::testing::Test {
  protected:
    // Order matters here: the library variable is set before the windows and the connection exist,
    // so ConnectDsa opens the simulator. The ASSERTs end the test early if the simulated analyzer
    // did not come up as the expected model.
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
        app_.core.exit.Set(&exit_);
        // The trailing slash matters because the code appends names such as "out/ChartImage.jpg"
        // directly to this root.
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
        // "SA TCP" with the simulator's address.
        ConnectionController& connection = app_.instruments->connection;
        connection.ChooseKind(kAnalyzerLan);
        connection.MutablePanel().addressText = QStringLiteral("rigol-dsa815");
        connection.ConnectDsa();
        ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected);
        ASSERT_EQ(app_.instruments->state.InstrumentModel, kModelDsa815);
        // dlsym looks the symbol up in the handle the program itself opened, so instrument(kDsa)
        // reaches the simulator object the connection talks to. That is why its command log shows
        // the program's own commands.
        auto instrument = reinterpret_cast<QvsimInstrumentFn>(
            dlsym(app_.instruments->visa.VisaLibraryHandle, "qvsim_instrument"));
        ASSERT_NE(instrument, nullptr);
        sim_ = static_cast<SimInstrument*>(instrument(kDsa));
        // The connect sends commands and writes lines of its own. Clearing both here leaves only
        // what the test's clicks cause.
        sim_->ClearCommandLog();
        MainMessagePanel().ClearMessages();
    }
    // The windows go first, while the app context and the environment they were built with still
    // exist.
    void TearDown() override {
        windows_.reset();
        qunsetenv(kVisaLibraryEnv);
    }

    // EXPECT rather than ASSERT, so a misspelled object name is reported with its name while the
    // test goes on.
    template <typename T>
    T* Find(const char* name) {
        T* found = windows_->mainWindow->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Three segments in CRLF INI form: 150 kHz to 30 MHz with 9 kHz bandwidth and 100 ms sweep, 30
    // to 100 MHz at 120 kHz and 200 ms, and 100 to 300 MHz at 120 kHz and 300 ms with a QPEAK
    // detector. The sweeps add up to 0.6 s.
    void LoadPlan() {
        const QString path = folder_.path() + "/plan.seg";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "[Data]\r\n"
            "FRQa__1=150000\r\nFRQb__1=30000000\r\nBW____1=9000\r\nSweep_1=100\r\nAtt___1=10\r\n"
            "PreAmp1=off\r\nDetector1=POS\r\n"
            "FRQa__2=30000000\r\nFRQb__2=100000000\r\nBW____2=120000\r\nSweep_2=200\r\nAtt___2=10\r\n"
            "PreAmp2=off\r\nDetector2=POS\r\n"
            "FRQa__3=100000000\r\nFRQb__3=300000000\r\nBW____3=120000\r\nSweep_3=300\r\nAtt___3=10\r\n"
            "PreAmp3=off\r\nDetector3=QPEAK\r\n");
        file.close();
        app_.measurement->segmentOps.LoadSegmentFile(SegmentTableId::Set1Segments, path);
    }
    QStringList Lines() const {
        QStringList out;
        for (const MessageLine& l : MainMessagePanel().Lines()) out << l.text;
        return out;
    }
    // Snapshot of Play, Pause and Stop, matching the Buttons field order.
    Buttons Now() {
        return {Find<QPushButton>("BitBtn1")->isEnabled(), Find<QPushButton>("BitBtn3")->isEnabled(),
                Find<QPushButton>("BitBtn2")->isEnabled()};
    }

    struct RecordedExit : ProcessExit {
        void ExitNow(int) override {}
    } exit_;
    ScriptedDialogs dialogs_;
    // Declared after dialogs_, so the scope is given an already constructed object. For the whole
    // test, the app's dialogs are answered from the script.
    ScopedAppDialogs dialogsScope_{dialogs_};
    VirtualWaits time_;
    QTemporaryDir folder_;
    // Members are built in declaration order, so the dialogs scope, the virtual waits and the
    // temporary folder exist before the app context does.
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;
    SimInstrument* sim_ = nullptr;
};

TEST_F(MeasurementWindowTest, PlayPauseAndStopClicked) {
    LoadPlan();
    QListWidget* list = Find<QListWidget>("CheckListBox1");
    // Three segments give four list entries. In the next test, index 2 is segment 2.
    ASSERT_EQ(list->count(), 4);
    // Entries alone do not make the list usable; the chart's "Segm." box does.
    EXPECT_FALSE(list->isEnabled());
    Find<QCheckBox>("CheckBox24")->click();
    EXPECT_TRUE(list->isEnabled());
    // A load empties the estimate; the project code asks for it again (0.6 s of sweeps).
    EXPECT_EQ(Find<QLabel>("Label4")->text(), "");
    // Switching to RadioButton2 and back is what makes the project code recompute the estimate.
    // The 0.6 s of sweeps shows as 00:00:01.
    Find<QRadioButton>("RadioButton2")->click();
    Find<QRadioButton>("RadioButton1")->click();
    EXPECT_EQ(Find<QLabel>("Label4")->text(), "00:00:01");

    std::vector<Buttons> seen;
    // Actions are timed from the virtual tick at the moment Play is pressed.
    const quint32 start = time_.clock.TickMs();
    // Pause during segment 1's sweep, Stop while paused.
    time_.pump.At(start + 5000, [&] {
        seen.push_back(Now());
        Find<QPushButton>("BitBtn3")->click();
        seen.push_back(Now());
    });
    // At 9 s, Stop is pressed while paused. For the moment after the click, all three buttons read
    // disabled.
    time_.pump.At(start + 9000, [&] {
        Find<QPushButton>("BitBtn2")->click();
        seen.push_back(Now());
    });
    Find<QPushButton>("BitBtn1")->click();

    // Three snapshots: running, paused, and just after Stop. After the run returns, only Play is
    // enabled again.
    EXPECT_EQ(seen, (std::vector<Buttons>{{false, true, true}, {true, false, true}, {false, false, false}}));
    EXPECT_EQ(Now(), (Buttons{true, false, false}));
    const QStringList lines = Lines();
    EXPECT_TRUE(lines.contains("Info: measurement pause at seg 2"));
    EXPECT_TRUE(lines.contains("Info: measurement paused & stopped"));
    EXPECT_TRUE(lines.contains("Info: measurement stopped"));
    // The pause came before segment 2 started, so segment 2 never announced itself. Segment 1
    // alone filled Raw1 with 601 points.
    EXPECT_FALSE(lines.contains("Info: start seg 2 / 3 waiting for data"));
    EXPECT_EQ(app_.chart.Series(ChartRole::Raw1).Count(), 601);  // "Raw1" filled by segment 1
    EXPECT_TRUE(Find<QCheckBox>("CheckBox44")->isEnabled());
}

TEST_F(MeasurementWindowTest, AnUntickedSegmentIsNotMeasured) {
    LoadPlan();
    QListWidget* list = Find<QListWidget>("CheckListBox1");
    // Index 2 is segment 2. The run must skip it and still count it in the "/ 3" total.
    list->item(2)->setCheckState(Qt::Unchecked);  // the user unticks segment 2
    Find<QPushButton>("BitBtn1")->click();
    const QStringList lines = Lines();
    EXPECT_TRUE(lines.contains("Info: start seg 1 / 3 waiting for data"));
    EXPECT_FALSE(lines.contains("Info: start seg 2 / 3 waiting for data"));
    EXPECT_TRUE(lines.contains("Info: start seg 3 / 3 waiting for data"));
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "1");
}

// Repeat and "both sets" exclude each other in either direction. Each click updates the widget and
// the matching run flag together.
TEST_F(MeasurementWindowTest, RunBothSetsAndRepeatUntickEachOther) {
    QCheckBox* both = Find<QCheckBox>("CheckBox44");
    QCheckBox* repeat = Find<QCheckBox>("CheckBox45");
    both->click();
    EXPECT_TRUE(app_.core.runFlags.RunBothSets);
    repeat->click();
    EXPECT_TRUE(repeat->isChecked());
    EXPECT_FALSE(both->isChecked());
    EXPECT_TRUE(app_.core.runFlags.RepeatRun);
    EXPECT_FALSE(app_.core.runFlags.RunBothSets);
    both->click();
    EXPECT_FALSE(repeat->isChecked());
    EXPECT_FALSE(app_.core.runFlags.RepeatRun);
    Find<QCheckBox>("CheckBox46")->click();  // "M"
    EXPECT_TRUE(app_.core.runFlags.MaxHoldOn);
}

// Reference level -15 dBm reaches the analyzer as an RLEV command. The message line gives it in
// dBµV: -15 + 107 = 92.
TEST_F(MeasurementWindowTest, ReferenceLevelDownArrow) {
    Find<QToolButton>("SpinButton1Down")->click();
    const std::vector<std::string> log = sim_->CommandLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "DISP:WIN:TRAC:Y:RLEV -15"), log.end());
    EXPECT_EQ(app_.core.settings.RefLeveldBm, -15);
    EXPECT_TRUE(Lines().contains("Info: RefLev 92dbuV"));
}

TEST_F(MeasurementWindowTest, TheChartPictureIsAJpegOf800By300) {
    LoadPlan();
    Find<QPushButton>("BitBtn1")->click();
    // SaveChartJpeg writes into the data root's out folder. ImageMagick's identify then checks the
    // real format and size, and the check is skipped if the tool is absent.
    ASSERT_TRUE(app_.measurement->run.SaveChartJpeg());
    const QString path = folder_.path() + "/out/ChartImage.jpg";
    ASSERT_TRUE(QFile::exists(path));
    const QString identify = QStandardPaths::findExecutable("identify");
    if (identify.isEmpty()) GTEST_SKIP() << "ImageMagick's identify is not installed";
    QProcess process;
    process.start(identify, {"-format", "%m %w %h", path});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(QString::fromLatin1(process.readAllStandardOutput()).trimmed(), "JPEG 800 300");
}

// The picture is the program's own file: never written through a link out of the data root, to
// nothing or in a loop; one line names the link, once a run, however often the picture is asked
// for.
TEST_F(MeasurementWindowTest, TheChartPictureGoesThroughNoLinkItDoesNotFollow) {
    QTemporaryDir outside;
    const QString path = folder_.path() + "/out/ChartImage.jpg";
    // 4100 bytes of known content, so any write through the link would show up as a changed file.
    const QByteArray foreign(4100, 'x');
    const struct {
        const char* name;
        QString target;
    } cases[] = {
        {"out of the data root", outside.filePath("foreign.jpg")},
        {"to nothing", outside.filePath("gone.jpg")},
        {"in a loop", path},
    };
    // Each case rebuilds the out folder, drops the previous link and rewrites the foreign file.
    // The cases therefore do not affect each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(folder_.path() + "/out");
        QFile::remove(path);
        QFile f(outside.filePath("foreign.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(foreign);
        f.close();
        ASSERT_TRUE(QFile::link(c.target, path));
        // Asked twice: both calls fail, the link itself is left in place, and the message filter
        // finds exactly one line. That shows a repeated request in the same run does not add a
        // second line.
        EXPECT_FALSE(app_.measurement->run.SaveChartJpeg());
        EXPECT_FALSE(app_.measurement->run.SaveChartJpeg());
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), foreign);
        EXPECT_FALSE(QFileInfo::exists(outside.filePath("gone.jpg")));
        EXPECT_EQ(Lines().filter(MessageText(404)), QStringList{MessageText(404) + " " + path});
    }
}

// Quasi-peak results belong to the trace they were measured on: a new run and the clear buttons
// empty them, so the chart file, its reload and the CSV export never pair them with new peaks; a
// re-evaluation of the same trace keeps them.
struct QuasiPeakCase {
    const char* title;
    const char* button;  // clicked after the re-measurement
    bool kept;
};

class QuasiPeakAfterRemeasure : public MeasurementWindowTest,
                                public ::testing::WithParamInterface<QuasiPeakCase> {};

// The limit runs from x 150 to x 300000 at -50. The run produces peaks, then ticking set 1 and
// measuring gives quasi-peak texts. The parameter's button is then clicked, and the CSV, the saved
// chart file and its reload must all agree on whether those texts survived.
TEST_P(QuasiPeakAfterRemeasure, ChartFileReloadAndCsvHoldOnlyTheTracesOwn) {
    const QuasiPeakCase& c = GetParam();
    LoadPlan();
    // A limit every level lies above: each segment gives peaks.
    ChartSeries& limit = app_.chart.Series(ChartRole::Lim1);
    limit.AddXY(150, -50);
    limit.AddXY(300000, -50);
    Find<QPushButton>("BitBtn1")->click();
    PeakSetResults& set1 = app_.measurement->peakResults.Set(1);
    ASSERT_FALSE(set1.peakTexts.isEmpty());
    PeakListsImpl& peaks = app_.measurement->peakLists;
    peaks.SetSelectBoxTicked(1, true);
    peaks.MeasureIgnoreDrift();
    ASSERT_FALSE(set1.qpTexts.isEmpty());

    Find<QPushButton>(c.button)->click();
    EXPECT_EQ(!set1.qpTexts.isEmpty(), c.kept);
    if (c.kept) {
        EXPECT_FALSE(set1.peakTexts.isEmpty());
    } else if (std::string(c.button) == "BitBtn1") {
        ASSERT_FALSE(set1.peakTexts.isEmpty());  // the new run's peaks
    }

    CsvChoices choices;
    choices.blocks[size_t(CsvBlock::PeaksSet1)] = true;
    EXPECT_EQ(CsvExportBytes(app_.chart, app_.measurement->peakResults, choices).contains("\"QP\""), c.kept);

    const QString path = folder_.path() + "/after.drw";
    ChartFiles& files = *windows_->chartFiles;
    ASSERT_TRUE(files.SaveChartFile(path, 0));
    // Filled with a dummy row before reloading. An empty list after the load proves the load
    // overwrote it rather than leaving it alone.
    set1.qpTexts = QStringList{"9;9000;1.00;1.00;1.00;"};  // the reload replaces what is there
    ASSERT_TRUE(files.LoadAllData(path));
    EXPECT_EQ(!set1.qpTexts.isEmpty(), c.kept);
    EXPECT_EQ(!set1.qpLines.isEmpty(), c.kept);
}

// The test names come from each case's title.
INSTANTIATE_TEST_SUITE_P(Steps, QuasiPeakAfterRemeasure,
                         ::testing::Values(QuasiPeakCase{"NewRun", "BitBtn1", false},
                                           QuasiPeakCase{"ClrChart", "Button12", false},
                                           QuasiPeakCase{"ClrAll", "Button4", false},
                                           QuasiPeakCase{"DisplPeaks", "Button8", true}),
                         [](const auto& info) { return std::string(info.param.title); });

// "Clr Zero" takes the compensation's name out of the caption and leaves the project's.
TEST_F(MeasurementWindowTest, ClrZeroKeepsTheProjectInTheCaption) {
    // Only the compensation part "[z.cmp]" is cut from the title. The project stamp stays,
    // followed by the space that separated the two parts.
    app_.projects->state.ProjectStampText = "[Emc\\ p.prj]";
    app_.measurement->state.ZeroCompensationCaption = "[z.cmp]";
    windows_->mainWindow->setWindowTitle("Quorvel [Emc\\ p.prj] [z.cmp]");
    Find<QPushButton>("Button23")->click();
    EXPECT_EQ(windows_->mainWindow->windowTitle(), "Quorvel [Emc\\ p.prj] ");
    EXPECT_TRUE(app_.measurement->state.ZeroCompensationCaption.isEmpty());
}

// The run boxes "S" and "M" say what they do.
TEST_F(MeasurementWindowTest, RepeatAndMaxHoldBoxesHaveTheirHints) {
    EXPECT_EQ(Find<QCheckBox>("CheckBox45")->toolTip(), "Repeat measurement");
    EXPECT_EQ(Find<QCheckBox>("CheckBox46")->toolTip(), "MaxHold");
}

}  // namespace
