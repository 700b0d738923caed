// The immunity window offscreen: its rows, pages and calculators, the file rows on a temporary
// data root, the save and calibrate dispatch, the messages file and the ISO chart window.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "applications/immunity_calibration.h"
#include "applications/immunity_files.h"
#include "applications/iso_chart.h"
#include "applications/signal_source.h"
#include "applications/ui/immunity_window.h"
#include "applications/ui/iso_chart_window.h"
#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/virtual_clock.h"
#include "datafiles/data_file_env.h"
#include "datafiles/table_document.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/chart_series.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/file_read.h"
#include "platform/widgets/ui/spin_edit.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "qstring_printer.h"
#include "tests/applications/offline_source.h"
#include "waiting_fifo.h"

namespace quorvel {
namespace {

// Drives an ImmunityWindow offscreen through its named child widgets and row models, with fakes
// for the immunity source (analyzer present, no generator, levels from -20 to 0), the measurements
// and the main window's links. Each test gets a fresh window in SetUp, over a temporary data root
// that the fixture's constructor prepares with messages, a '.' decimal separator, data paths and
// the calibrations' folder. Rows are edited with Type, which sets the model and emits
// ValueCommitted as leaving the cell would, and "..." buttons with Ellipsis, after file names and
// answers are queued in ScriptedDialogs. The fake measurement calls onMeasure from inside each
// point, so a test can click while a run holds the window. Results are read back from memo lines,
// tables, chart series and dialog records.
class FakeSource : public ImmunitySource {
  public:
    bool AnalyzerOrReceiverConnected() const override { return true; }
    bool GeneratorConnected() const override { return false; }
    void CopyLimits() override {}
    int MinLevel() const override { return -20; }
    int MaxLevel() const override { return 0; }
};

class FakeMeasurements : public ImmunityMeasurements {
  public:
    // Answers each point at once: f is the frequency as text, p the level and mark the target,
    // both with two decimals, so a level of -10 gives "-10.00".
    frepow MeasureImmunityPoint(int, qint64 f, int kind, double target, double level,
                                const StopToken&) override {
        frepow r;
        // Kind -1 returns an empty frepow and is not counted, so points counts only the points
        // actually measured.
        if (kind == -1) return r;
        // Counting starts at 1 before onMeasure runs, so onMeasure(1) is the first measured point
        // of a run.
        ++points;
        r.f = QString::number(f);
        r.p = QString::number(level, 'f', 2);
        r.mark = QString::number(target, 'f', 2);  // the analyzer sees the target
        // The real measurement lets events run here: the user's clicks arrive inside it.
        if (onMeasure) onMeasure(points);
        return r;
    }
    // As the root wires it: "Calibrate" in the forward-power mode reaches the window's run.
    void MeasureForwardPower() override {
        // Counted even when no run is wired, so tests that leave forwardRun null can still see
        // that Calibrate reached the forward-power measurement.
        ++forwardRuns;
        // Only ImmunityBusyTest wires this to window->Run(), so the call re-enters the window's
        // own forward-power run.
        if (forwardRun != nullptr) forwardRun->MeasureForwardPower();
    }
    int forwardRuns = 0;
    int points = 0;
    // Empty by default; tests set it to act while a run is inside a measurement.
    std::function<void(int)> onMeasure;
    ForwardPowerRun* forwardRun = nullptr;
};

// The main window's side: the package load and status panel, and the Mode entries as the window's
// runs hold the signal source.
class RecordingLinks : public ImmunityWindowLinks, public SourceModeMenu {
  public:
    // Only the first argument is kept, so a run that disables the Mode entries and gives them back
    // leaves {false, true}.
    void SetModeEntriesEnabled(bool entries, bool) override { modeEntries.push_back(entries); }
    // FinishCreation with LoadLastProj set is expected to call this once.
    void LoadImmunityPackageSilently() override { ++packageLoads; }
    // This text becomes the second line of the saved messages file.
    QString StatusPanel6Text() override { return QStringLiteral("Analyzer: simulated"); }
    std::vector<bool> modeEntries;
    int packageLoads = 0;
};

// Parent folders are made first, so nested paths such as comp/amplifiers/sub/b.amp can be written
// in one call. A failed open ends only this helper, not the calling test, as gtest's fatal
// assertions return from the function they are in.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ImmunityWindowTest : public ::testing::Test {
  protected:
    // The constructor body runs after all members are built, so core.paths is set here before
    // SetUp hands it to the window.
    ImmunityWindowTest() {
        BuildMessageCatalogue();
        // Every expected number in these tests uses '.' as the decimal point, as in "-27.45".
        SetDecimalSeparator(QLatin1Char('.'));
        // Both roots are the temporary folder, so every data and output file these tests write or
        // read stays inside it.
        core.paths = BuildDataPaths(root.path(), root.path());
        core.paths.OutPath = root.path();
        env.SetFolders(core.paths);
        // The calibrations' folder must exist before the window is built and lists its files.
        QDir().mkpath(Cal());
        SetUpIsoChart(isoChart);
    }
    // The window is built per test, after the fixture members its context refers to are
    // constructed.
    void SetUp() override {
        window = std::make_unique<ImmunityWindow>(ImmunityWindowContext{
            core, mainChart, tables, source, immunitySource, measurements, isoChart, env});
        // The same RecordingLinks object serves as the window's links and as the source's Mode
        // menu, so both kinds of call land in one record.
        window->SetLinks(&links);
        source.Work().SetMenu(&links);
    }
    // The calibrations' folder.
    QString Cal() const { return core.paths.FolderOfMask(QStringLiteral("*.icl")); }
    template <typename T>
    T* Find(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QString Edit(const char* name) { return Find<QLineEdit>(name)->text(); }
    // List1 is the rows behind ValueListEditor1, List2 those behind ValueListEditor2.
    ValueListModel& List1() { return window->CalibrationRows(); }
    ValueListModel& List2() { return window->TestRows(); }
    // Types a value into a row and leaves the cell.
    void Type(int list, const char* key, const QString& value) {
        ValueListModel& rows = list == 1 ? List1() : List2();
        const int row = rows.FindRow(QString::fromLatin1(key));
        // A key that FindRow does not give as a row above 0 fails here with the key printed, and
        // the helper returns before setting anything.
        ASSERT_GT(row, 0) << key;
        rows.SetValue(row, value);
        // The window reacts to the editor's ValueCommitted signal, not to the model change alone;
        // emitting it here stands for leaving the cell.
        emit Find<ValueListEditor>(list == 1 ? "ValueListEditor1" : "ValueListEditor2")->ValueCommitted(row);
    }
    // Emits the row's "..." click; the window's picker then takes the next file name queued in
    // dialogs, and nullopt acts as a cancelled picker.
    void Ellipsis(int list, const char* key) {
        ValueListModel& rows = list == 1 ? List1() : List2();
        emit Find<ValueListEditor>(list == 1 ? "ValueListEditor1" : "ValueListEditor2")
            ->EditButtonClicked(rows.FindRow(QString::fromLatin1(key)));
    }
    // A click that arrives although the button is disabled (queued before it was): the handler
    // itself must refuse what it cannot do now.
    void ForceClick(const char* button) {
        auto* b = Find<QPushButton>(button);
        const bool enabled = b->isEnabled();
        b->setEnabled(true);
        b->click();
        // The earlier state is restored so later checks see the enabled state the window set, not
        // the one forced here.
        b->setEnabled(enabled);
    }
    // A hidden row has height 1, so any other height counts as shown.
    bool RowShown(int list, const char* key) {
        ValueListModel& rows = list == 1 ? List1() : List2();
        return rows.RowHeight(rows.FindRow(QString::fromLatin1(key))) != 1;
    }

    QTemporaryDir root;
    VirtualWaits waits;
    ScriptedDialogs dialogs;
    // Declared after dialogs, so it is built after it and destroyed before it.
    ScopedAppDialogs dialogsScope{dialogs};
    CoreContext core;
    // Built from core, which is declared above it and so constructed first.
    OfflineSignalSource offline{core};
    SignalSource& source = offline.source;
    FakeSource immunitySource;
    FakeMeasurements measurements;
    RecordingLinks links;
    ChartModel mainChart;
    ChartModel isoChart;
    ImmunityTables tables;
    DataFileEnv env{TheMessageCatalogue()};
    // Declared last, so it is destroyed first, before the models, tables and fakes its context
    // refers to.
    std::unique_ptr<ImmunityWindow> window;
};

// Defaults with no file and no run: the CDN page, its range and levels, and Save and Pause
// disabled.
TEST_F(ImmunityWindowTest, CreationShowsTheCdnPageWithItsValues) {
    EXPECT_EQ(window->objectName(), "Form26");
    EXPECT_EQ(window->windowTitle(), "CDN Calibration EN61000-4-6");
    EXPECT_EQ(List1().ValueOf("Freq Start[Hz]"), "150000");
    EXPECT_EQ(List1().ValueOf("Freq Stop[Hz]"), "80000000");
    EXPECT_EQ(List1().ValueOf("Freq Step[%]"), "10");
    EXPECT_EQ(List1().ValueOf("Calibration Level [dBm]"), "-27.45");
    EXPECT_EQ(List2().ValueOf("Constant Frequency[Hz]"), "150000");
    EXPECT_EQ(List2().ValueOf("Level [mA]"), "60");
    EXPECT_EQ(Edit("Edit1"), "-27.45");
    // 18.55 dBm is 10^(18.55/10) ≈ 71.6 mW, shown with two decimals as 0.07 W.
    EXPECT_EQ(Edit("Edit2"), "18.55 dBm  =  0.07 W");
    EXPECT_EQ(Edit("Edit7"), "-7.45");  // SM ran with 60 mA first
    EXPECT_EQ(Edit("Edit6"), "60");
    EXPECT_EQ(Edit("Edit9"), "60");
    EXPECT_EQ(Find<QGroupBox>("GroupBox2")->title(), "Immunity Measurement EN 61000-4-6 CDN");
    EXPECT_EQ(Find<QTabWidget>("PageControl1")->tabText(1), "EN 61000-4-6 BCI ");
    EXPECT_FALSE(Find<QPushButton>("Button3")->isEnabled());
    EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentText(), "Mode2 SM current calibration");
    EXPECT_FALSE(Find<QPushButton>("BitBtn2")->isEnabled());
}

// Each page shows and hides its own rows and GroupBox1, and sets the calibration level row from
// its own calculation.
TEST_F(ImmunityWindowTest, EachPageShowsItsRowsAndCalculates) {
    struct Case {
        int page;
        bool calibration, bridge, level, probe, group1;
        const char* calibrationLevel;
    };
    // Page 0 comes last so the CDN page's default level, -27.45, is checked again after the other
    // pages changed the row.
    const Case cases[] = {{1, true, false, false, true, true, "-17.91"},
                          {2, true, true, false, false, true, "-7.45"},
                          {3, false, false, true, true, false, "-7.45"},
                          {0, true, false, false, false, true, "-27.45"}};
    for (const Case& c : cases) {
        window->SetPage(c.page);
        EXPECT_EQ(RowShown(2, "Calibration"), c.calibration) << c.page;
        EXPECT_EQ(RowShown(1, "VSWR Bridge"), c.bridge) << c.page;
        EXPECT_EQ(RowShown(2, "Level [mA]"), c.level) << c.page;
        EXPECT_EQ(RowShown(2, "Current Probe"), c.probe) << c.page;
        EXPECT_EQ(!Find<QGroupBox>("GroupBox1")->isHidden(), c.group1) << c.page;
        EXPECT_EQ(List1().ValueOf("Calibration Level [dBm]"), QString::fromLatin1(c.calibrationLevel))
            << c.page;
    }
    // The BCI page's fields keep what page 1 computed after the page is left: 34.09 dBm ≈ 2564 mW,
    // shown as 2.56 W.
    EXPECT_EQ(Edit("Edit3"), "-17.91");
    EXPECT_EQ(Edit("Edit5"), "34.09 dBm  =  2.56 W");
}

// The range rows are shared by all pages, but each page stores and restores its own values when
// the page changes.
TEST_F(ImmunityWindowTest, EachPageKeepsItsOwnRanges) {
    window->SetPage(1);
    // "200k" is committed as 200000 and "1.000.000" as 1000000, as the later checks show.
    Type(1, "Freq Start[Hz]", "200k");
    Type(2, "Freq Stop Sweep[Hz]", "1.000.000");
    // Page 2 shows its own range, not the values typed on page 1.
    window->SetPage(2);
    EXPECT_EQ(List1().ValueOf("Freq Start[Hz]"), "1000000");
    EXPECT_EQ(List2().ValueOf("Freq Stop Sweep[Hz]"), "400000000");
    window->SetPage(3);
    window->SetPage(1);
    EXPECT_EQ(List1().ValueOf("Freq Start[Hz]"), "200000");
    EXPECT_EQ(List2().ValueOf("Freq Stop Sweep[Hz]"), "1000000");
    // The stored setup of page 1 holds the committed stop as well, not only the row.
    EXPECT_EQ(tables.ImmunitySetups[1].stop, "1000000");
    window->SetPage(0);
    EXPECT_EQ(List1().ValueOf("Freq Start[Hz]"), "150000");
}

// On the closed-loop page, AM raises the level to 60 × 1.8 = 108 mA in Edit9 and the Level row,
// and the target curve is drawn with 10001 points.
TEST_F(ImmunityWindowTest, ClosedLoopWithAmWritesTheLevelAndDrawsTheTarget) {
    window->SetPage(3);
    Find<QCheckBox>("CheckBox5")->setChecked(true);
    EXPECT_EQ(Edit("Edit6"), "60");
    EXPECT_EQ(Edit("Edit9"), "108");
    EXPECT_EQ(List2().ValueOf("Level [mA]"), "108");
    EXPECT_EQ(isoChart.Series(kIsoTargetSeries).Count(), 10001);
    Find<QComboBox>("ComboBox5")->setCurrentIndex(4);  // Level V: own value, start 1
    EXPECT_FALSE(Find<SpinEdit>("SpinEdit13")->isHidden());
    EXPECT_EQ(Find<SpinEdit>("SpinEdit13")->Value(), 1);
    // With the user's own level box the AM level follows the spin edit, here 500 to 899.
    Find<SpinEdit>("SpinEdit13")->SetValue(500);
    EXPECT_EQ(Edit("Edit9"), "899");
    // The SM page takes the AM box over.
    window->SetPage(2);
    EXPECT_TRUE(Find<QCheckBox>("CheckBox2")->isChecked());
    // -2.35 matches -7.45 raised by 20·log10(1.8) ≈ 5.1 dB.
    EXPECT_EQ(Edit("Edit4"), "-2.35");
}

// Each file row reports what it read: a loaded file names itself in an Info line, a file that is
// not there an Error line.
TEST_F(ImmunityWindowTest, FileRowsLoadAndSayWhatTheyRead) {
    WriteFile(Cal() + "cal.icl", "[Data]\r\nLevel=-3\r\nFreq1=1000\r\nTG1=-5\r\n");
    WriteFile(core.paths.DataFileFolder + "comp/amplifiers/br.amp",
              "[Data]\r\nLevel=1\r\nFreq1=5\r\nLev1=2\r\n");
    Type(2, "Calibration", "cal.icl");
    EXPECT_EQ(tables.CalibrationTable.Count(), 1);
    window->SetPage(2);
    // The bridge is named relative to the data file folder, the calibration relative to the
    // calibrations' folder.
    Type(1, "VSWR Bridge", "comp/amplifiers/br.amp");  // as the pick list names it
    EXPECT_EQ(tables.VswrBridgeTable.Count(), 1);
    Type(1, "VSWR Bridge", "gone.amp");
    // "none" clears the calibration table and adds no memo line, so the memo below has exactly
    // four lines.
    Type(2, "Calibration", "none");
    EXPECT_EQ(tables.CalibrationTable.Count(), 0);
    // A name that leaves the folder is reported the same way as a missing file.
    Type(2, "Calibration", "../../x.icl");
    EXPECT_EQ(window->MemoLines(),
              (QStringList{"Info: calibration loaded: cal.icl",
                           "Info: vswr calibration loaded: comp/amplifiers/br.amp",
                           "Error: file not found: gone.amp", "Error: file not found: ../../x.icl"}));
}

// A file there that is not read (here: over the read limit) gave no table and no word, or "no
// calibration found" from the forward-power run: its path and the reason go to the window's
// messages, where the user looks, instead of "loaded".
enum class UnreadReader { CalibrationRow, BridgeRow, ForwardPowerCalibrate };

// title names the instance in the test output; file is the name the case creates.
struct UnreadFileCase {
    const char* title;
    UnreadReader reader;
    const char* file;  // in the calibrations' folder, or for the bridge under src/
};

class ImmunityWindowUnreadTest : public ImmunityWindowTest,
                                 public ::testing::WithParamInterface<UnreadFileCase> {};

TEST_P(ImmunityWindowUnreadTest, AFileThatIsThereButNotReadIsNamedWithItsReason) {
    const UnreadFileCase& c = GetParam();
    // The bridge row reads under the data file folder, the other two readers from the
    // calibrations' folder.
    const QString path = (c.reader == UnreadReader::BridgeRow ? core.paths.DataFileFolder : Cal()) +
                         QString::fromLatin1(c.file);
    QDir().mkpath(QFileInfo(path).path());
    {
        QFile big(path);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(kMaxReadFileBytes + 1));  // sparse: no disk used
    }
    // Only lines added by this case are checked, whatever the window wrote before.
    const QStringList before = window->MemoLines();
    switch (c.reader) {
        case UnreadReader::CalibrationRow:
            Type(2, "Calibration", "big.icl");
            break;
        case UnreadReader::BridgeRow:
            window->SetPage(2);
            Type(1, "VSWR Bridge", "comp/amplifiers/big.amp");
            break;
        case UnreadReader::ForwardPowerCalibrate:
            window->SetPage(2);
            // ComboBox6 index 1 is the forward-power mode, in which Calibrate reads default.icc
            // and then runs the forward power.
            Find<QComboBox>("ComboBox6")->setCurrentIndex(1);
            Find<QPushButton>("Button1")->click();
            // The run still happens once, though the file was not read and the table stays empty.
            EXPECT_EQ(measurements.forwardRuns, 1);
            EXPECT_EQ(tables.CalibrationTable.Count(), 0);
            break;
    }
    const QStringList added = window->MemoLines().mid(before.size());
    ASSERT_FALSE(added.isEmpty());
    // The first line added names the full path and the reason for the refusal.
    EXPECT_EQ(added.front(), "Error: file not read, taken as missing: " + path + " (larger than 64 MB)");
    // On failure the added lines are printed joined with '|'.
    EXPECT_TRUE(added.filter("loaded").isEmpty()) << added.join('|').toStdString();
}

// The name generator uses each case's title, so results read as Readers/…/CalibrationRow and so
// on.
INSTANTIATE_TEST_SUITE_P(
    Readers, ImmunityWindowUnreadTest,
    ::testing::Values(UnreadFileCase{"CalibrationRow", UnreadReader::CalibrationRow, "big.icl"},
                      UnreadFileCase{"BridgeRow", UnreadReader::BridgeRow, "comp/amplifiers/big.amp"},
                      UnreadFileCase{"ForwardPowerCalibrate", UnreadReader::ForwardPowerCalibrate,
                                     "default.icc"}),
    [](const ::testing::TestParamInfo<UnreadFileCase>& info) { return std::string(info.param.title); });

TEST_F(ImmunityWindowTest, CancelledPickerAsksWhetherTheFileStays) {
    WriteFile(Cal() + "cal.icl", "[Data]\r\nFreq1=1000\r\n");
    Type(2, "Calibration", "cal.icl");
    struct Case {
        DialogButton answer;
        const char* cell;
        int count;
    };
    for (const Case& c : {Case{DialogButton::Yes, "cal.icl", 1}, Case{DialogButton::Cancel, "none", 0}}) {
        // The picker's result is queued before its question's answer, in the order the window asks
        // for them.
        dialogs.QueueFileName(std::nullopt);
        dialogs.QueueAnswer(c.answer);
        Ellipsis(2, "Calibration");
        EXPECT_EQ(List2().ValueOf("Calibration"), QString::fromLatin1(c.cell));
        EXPECT_EQ(tables.CalibrationTable.Count(), c.count);
    }
    // Records hold the first iteration's file dialog at index 0 and its question at index 1.
    EXPECT_EQ(dialogs.Records()[0].file.title, "Load Icl");
    EXPECT_EQ(dialogs.Records()[1].text, "keep file\ncal.icl\nCancel set to none");
}

// The probe file has two points with linear interpolation; the loaded series has more than two,
// drawn in (0,128,0) and not active.
TEST_F(ImmunityWindowTest, CurrentProbeDrawsIntoAHiddenSeries70) {
    WriteFile(core.paths.DataFileFolder + "comp/current probes/p.lsc",
              "[General]\r\nLevel_Interplot_Mode=lin\r\n[Data]\r\nFreq1=150000\r\nLev1=-12\r\nFreq2="
              "30000000\r\nLev2=-3.5\r\n");
    window->SetPage(3);
    dialogs.QueueFileName(core.paths.DataFileFolder + "comp/current probes/p.lsc");
    Ellipsis(2, "Current Probe");
    const ChartSeries& probe = mainChart.Series(ChartRole::CurrentProbe);
    // Named as the row's pick list names it, relative to src/.
    EXPECT_EQ(List2().ValueOf("Current Probe"), "comp/current probes/p.lsc");
    EXPECT_GT(probe.Count(), 2);
    EXPECT_EQ(probe.DrawColour(), QColor(0, 128, 0));
    EXPECT_FALSE(probe.Active());
    EXPECT_EQ(window->MemoLines().last(), "Info: Current Probe loaded: comp/current probes/p.lsc");
    // Setting the row to "none" empties the series.
    Type(2, "Current Probe", "none");
    EXPECT_TRUE(probe.IsEmpty());
}

// Save and Calibrate choose their file by page and SM mode: a question-free default.icc on page 2,
// a save dialog on the CDN page.
TEST_F(ImmunityWindowTest, SaveAndCalibrateFollowThePageAndSmMode) {
    // Button3 is disabled while nothing is calibrated, so it is enabled by hand to reach the
    // handler's own check.
    Find<QPushButton>("Button3")->setEnabled(true);
    Find<QPushButton>("Button3")->click();  // nothing to save
    EXPECT_EQ(window->MemoLines().last(), "No calibration to save found");
    EXPECT_TRUE(dialogs.Records().isEmpty());

    // Index 0 holds the calibration level in p and the points start at index 1; SetCount(1) keeps
    // one point.
    tables.CalibrationTable[0].p = "-7.45";
    tables.CalibrationTable[1].f = "1000000";
    tables.CalibrationTable[1].p = "-10.00";
    tables.CalibrationTable.SetCount(1);
    window->SetPage(2);  // SM current calibration: default.icc without a question
    Find<QPushButton>("Button3")->click();
    const QString icc = Cal() + "default.icc";
    EXPECT_TRUE(QFileInfo::exists(icc));
    EXPECT_TRUE(dialogs.Records().isEmpty());
    EXPECT_EQ(window->MemoLines().last(), "Calibration saved");
    // After a save the window title ends with the saved file's path.
    EXPECT_EQ(window->windowTitle(), "CDN Calibration EN61000-4-6 " + icc);

    // FWD PWR mode: Calibrate loads default.icc and runs the forward power.
    Find<QComboBox>("ComboBox6")->setCurrentIndex(1);
    // Switching the SM mode also moves ComboBox1 to index 2.
    EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentIndex(), 2);
    // The table is emptied so the count of 1 below can only come from reading default.icc.
    tables.CalibrationTable.SetCount(0);
    Find<QPushButton>("Button1")->click();
    EXPECT_EQ(measurements.forwardRuns, 1);
    EXPECT_EQ(tables.CalibrationTable.Count(), 1);
    QFile::remove(icc);
    // With default.icc gone, Calibrate shows a message and does not start the forward power, so
    // forwardRuns stays 1.
    Find<QPushButton>("Button1")->click();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Mode2 current calibration not valid or missing"});
    EXPECT_EQ(measurements.forwardRuns, 1);

    // CDN: the dialog names the file, and the saved calibration can be picked again.
    window->SetPage(0);
    const QString saved = Cal() + "mine.icl";
    dialogs.QueueFileName(saved);
    Find<QPushButton>("Button3")->click();
    // Two records: the message above and the save dialog.
    ASSERT_EQ(dialogs.Records().size(), 2);
    // The save dialog proposes "test.icl" whatever the path queued for it.
    EXPECT_EQ(dialogs.Records()[1].file.fileName, "test.icl");
    EXPECT_EQ(dialogs.Records()[1].file.title, "Save calibration settings");
    EXPECT_TRUE(QFileInfo::exists(saved));
    // A saved file joins the Calibration row's pick list and loads back with its point.
    EXPECT_TRUE(List2().PickList(List2().FindRow("Calibration")).contains("mine.icl"));
    tables.CalibrationTable.SetCount(0);
    Type(2, "Calibration", "mine.icl");
    EXPECT_EQ(tables.CalibrationTable.Count(), 1);
    EXPECT_EQ(tables.CalibrationTable[1].f, "1000000");
}

// 50% of 1 MHz steps past 1.2 MHz, yet the table holds two points, 1 MHz and 1.2 MHz, so the stop
// frequency ends the sweep.
TEST_F(ImmunityWindowTest, CalibrationRunDisablesAndGivesBackTheModeEntries) {
    Type(1, "Freq Start[Hz]", "1000000");
    Type(1, "Freq Stop[Hz]", "1200000");
    Type(1, "Freq Step[%]", "50");
    Find<QPushButton>("Button1")->click();
    EXPECT_EQ(tables.CalibrationTable.Count(), 2);
    // The run disables the Mode entries and gives them back once it returns.
    EXPECT_EQ(links.modeEntries, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Find<QPushButton>("Button3")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("Button1")->isEnabled());
    EXPECT_EQ(window->MemoLines().last(), "Info: Calibration done, no errors");
}

// The saved messages start with a header line, the status panel text and an empty line, then the
// memo lines, separated by CR LF.
TEST_F(ImmunityWindowTest, MessagesFileStartsWithItsHeader) {
    window->AddMemoLine("first");
    window->AddMemoLine("second");
    // The file is written where the queued dialog name points; the dialog itself proposes
    // "imm_messages".
    const QString path = root.filePath("imm_messages.txt");
    dialogs.QueueFileName(path);
    Find<QPushButton>("Button8")->click();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    EXPECT_TRUE(lines[0].startsWith("Quorvel Immunity Messages ")) << lines[0].toStdString();
    EXPECT_EQ(lines.mid(1, 4), (QStringList{"Analyzer: simulated", "", "first", "second"}));
    EXPECT_EQ(dialogs.Records()[0].file.fileName, "imm_messages");
}

// With LoadLastProj set, FinishCreation loads the package silently once and then the calibration
// the row names, with its two points.
TEST_F(ImmunityWindowTest, RestoreAtCreationLoadsTheNamedFiles) {
    WriteFile(Cal() + "cal.icl", "[Data]\r\nFreq1=1000\r\nFreq2=2000\r\n");
    core.settings.LoadLastProj = true;
    window->SetText("Calibration", "cal.icl");
    window->FinishCreation();
    EXPECT_EQ(links.packageLoads, 1);
    EXPECT_EQ(tables.CalibrationTable.Count(), 2);
}

// The calibration the remembered package names is read with no dialog: something in its place that
// the row does not take (a FIFO, a folder, a link to nothing, in a loop or out of the data root) is
// named in the window's messages with why, and no table is loaded; a missing one stays silent.
TEST_F(ImmunityWindowTest, ARememberedCalibrationThatIsNoFileIsNamedAtRestore) {
    // A file outside the data root, target of the last case's link.
    QTemporaryDir outside;
    WriteFile(outside.filePath("foreign.icl"), "[Data]\r\nFreq1=1000\r\n");
    core.settings.LoadLastProj = true;
    // Held outside the cases so the FIFO lives until the check after FinishCreation, and reset
    // after each case.
    std::unique_ptr<test::WaitingFifo> fifo;
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        bool link;  // line 404 with the link, else 403 "not a regular file"
    } cases[] = {
        {"nothing", [](const QString&) { return true; }, false},
        {"a FIFO",
         [&](const QString& p) {
             // The FIFO exists for the whole case; opening it for reading would wait for a writer.
             fifo = std::make_unique<test::WaitingFifo>(p);
             return fifo->Made();
         },
         false},
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }, false},
        {"a link to nothing", [&](const QString& p) { return QFile::link(outside.filePath("gone"), p); },
         true},
        {"a link in a loop", [](const QString& p) { return QFile::link(p, p); }, true},
        {"a link out of the data root",
         [&](const QString& p) { return QFile::link(outside.filePath("foreign.icl"), p); }, true},
    };
    // Each case gets its own name, cal1.icl, cal2.icl and so on, so earlier cases leave nothing in
    // its way.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = "cal" + QString::number(++n) + ".icl";
        const QString path = Cal() + name;
        // Stops the test if the platform cannot make the object, for instance a link.
        ASSERT_TRUE(c.make(path));
        const QStringList before = window->MemoLines();
        window->SetText("Calibration", name);
        window->FinishCreation();
        const QStringList added = window->MemoLines().mid(before.size());
        QStringList expected;
        // Case 1, the missing file, is expected to add no line.
        if (n > 1)
            expected << (c.link
                             ? MessageText(404) + " " + path
                             : "Error: file not read, taken as missing: " + path + " (not a regular file)");
        EXPECT_EQ(added, expected);
        EXPECT_EQ(tables.CalibrationTable.Count(), 0);
        // The row must refuse the FIFO without opening it.
        if (fifo) EXPECT_FALSE(fifo->Opened());
        fifo.reset();
    }
}

// Keys written by a package reach the rows and the stored setups, and unset keys read back their
// defaults.
TEST_F(ImmunityWindowTest, PackageKeysReachRowsAndSetups) {
    window->SetText("Freq Step Sweep[%]", "5");
    EXPECT_EQ(List2().ValueOf("Freq Step Sweep[%]"), "5");
    EXPECT_EQ(window->Text("VSWR Bridge"), "none");
    // A setup is stored as start, stop and step, here for page 2.
    window->SetSetup(2, {"1", "2", "3"});
    EXPECT_EQ(tables.ImmunitySetups[2], (vle_start_stop{"1", "2", "3"}));
    EXPECT_EQ(window->Setup(0).Start, "150000");
}

// The generator link enables the AM box; losing it unchecks and disables the box and clears the
// source's AM flag.
TEST_F(ImmunityWindowTest, GeneratorLinkDrivesTheAmBox) {
    auto* am = Find<QCheckBox>("CheckBox3");
    window->ApplyGeneratorLink(true);
    EXPECT_TRUE(am->isEnabled());
    am->setChecked(true);
    EXPECT_TRUE(source.GeneratorAmEnabled);
    window->ApplyGeneratorLink(false);
    EXPECT_FALSE(am->isChecked());
    EXPECT_FALSE(am->isEnabled());
    EXPECT_FALSE(source.GeneratorAmEnabled);
}

// The ISO chart window saves the chart as PNG and as CSV through save dialogs.
TEST_F(ImmunityWindowTest, IsoChartWindowSavesPngAndCsv) {
    IsoChartWindow chart(isoChart, core);
    EXPECT_EQ(chart.objectName(), "Form30");
    EXPECT_TRUE(chart.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    window->SetPage(3);
    // The target curve is drawn first, so the CSV's set current at 2 MHz comes from it.
    window->DrawIsoClTargetCurve();
    isoChart.Series(kIsoMeasuredSeries).AddXY(2000000, 35);
    dialogs.QueueFileName(root.filePath("chart.png"));
    chart.SavePng();
    dialogs.QueueFileName(root.filePath("chart.csv"));
    chart.SaveCsv();
    // A size above 1000 bytes shows a real image was written.
    EXPECT_GT(QFileInfo(root.filePath("chart.png")).size(), 1000);
    QFile csv(root.filePath("chart.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Semicolon-separated with a trailing ';', a names row, a units row, then one row per measured
    // point with two decimals.
    EXPECT_EQ(csv.readAll(), "Freq;Set Current;Get Current;\r\n[Hz];[mA];[mA];\r\n2000000;40.00;35.00;\r\n");
    EXPECT_EQ(dialogs.Records()[0].file.title, "Save png file");
    EXPECT_EQ(dialogs.Records()[1].file.title, "Save CSV");
}

// A closed-loop sweep driven by the four buttons as the user clicks them while it waits. With
// QV_SCREENSHOT_DIR set, the paused window is saved there as immunity_run.png.
TEST_F(ImmunityWindowTest, ClSweepByTheButtonsPlotsOnTheIsoChart) {
    // Steps of 10% from 1 MHz give 1.0, 1.1 and 1.21 MHz, the last equal to the stop.
    window->SetPage(3);
    Type(2, "Mode", "sweep");
    Type(2, "Freq Start Sweep[Hz]", "1000000");
    Type(2, "Freq Stop Sweep[Hz]", "1210000");
    Type(2, "Freq Step Sweep[%]", "10");
    Type(2, "Dwell Time Sweep[s]", "1");
    auto* run = Find<QPushButton>("BitBtn1");
    auto* pause = Find<QPushButton>("BitBtn2");
    auto* stop = Find<QPushButton>("BitBtn3");
    auto* change = Find<QPushButton>("BitBtn4");
    // Each digit is 1 for an enabled button and 0 for a disabled one, in the order run, pause,
    // stop, change.
    auto states = [&] {
        return QString::fromLatin1("%1%2%3%4")
            .arg(run->isEnabled())
            .arg(pause->isEnabled())
            .arg(stop->isEnabled())
            .arg(change->isEnabled());
    };
    QStringList seen;
    // The pump runs this when virtual time reaches 500, while the run waits on its dwell, as a
    // user's click would arrive.
    waits.pump.At(500, [&] {
        seen << states();
        pause->click();
        seen << states();
    });
    // While paused, Change moves the label to 1.1 MHz; the click on run then resumes the sweep
    // from inside this callback.
    waits.pump.At(2000, [&] {
        change->click();
        seen << Find<QLabel>("Label1")->text();
        if (qEnvironmentVariableIsSet("QV_SCREENSHOT_DIR")) {
            window->resize(1600, 900);
            window->show();
            window->grab().save(qEnvironmentVariable("QV_SCREENSHOT_DIR") +
                                QStringLiteral("/immunity_run.png"));
        }
        run->click();
        seen << states();
    });
    run->click();
    // Running: run and change disabled, pause and stop enabled; paused: the reverse except stop.
    EXPECT_EQ(seen, (QStringList{"0110", "1011", "Freq: 1.100.000Hz -20.00dBm TG: off", "0110"}));
    EXPECT_EQ(states(), "1000");
    // Stop is only required to exist; the sweep ends by itself.
    EXPECT_TRUE(stop != nullptr);
    const QStringList memo = window->MemoLines();
    EXPECT_EQ(memo.count("Info: generator run down"), 1);
    EXPECT_EQ(memo.last(), "Info: generator stopped");
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "TG -20.00dBm TG: off");
    // 1 MHz, then 1 MHz again after the pause; downward the next is below the start.
    EXPECT_EQ(isoChart.Series(kIsoMeasuredSeries).Count(), 2);
    EXPECT_EQ(isoChart.Series(kIsoTargetSeries).Count(), 10001);
    EXPECT_EQ(links.modeEntries, (std::vector<bool>{false, true}));
    // The progress bar spans up to the stop frequency, 1210000.
    EXPECT_EQ(Find<QProgressBar>("ProgressBar1")->maximum(), 1210000);
}

// A constant test keeps the source after Run returns, with Run disabled, until Stop ends it.
TEST_F(ImmunityWindowTest, StopEndsAConstantTestThatHoldsTheSource) {
    WriteFile(Cal() + QStringLiteral("cal.icl"), QByteArray());
    // The BCI page uses these two points held in memory, 100 kHz and 200 kHz at -10.
    tables.CalibrationTable[1].f = "100000";
    tables.CalibrationTable[1].p = "-10";
    tables.CalibrationTable[2].f = "200000";
    tables.CalibrationTable[2].p = "-10";
    tables.CalibrationTable.SetCount(2);
    window->SetPage(1);  // BCI: uses the calibration in memory
    Type(2, "Mode", "constant");
    Find<QPushButton>("BitBtn1")->click();
    EXPECT_FALSE(Find<QPushButton>("BitBtn1")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("BitBtn3")->isEnabled());
    // The constant frequency row's default, 150000, is shown with the level the calibration gives
    // it, -10 dBm.
    EXPECT_EQ(Find<QLabel>("Label2")->text(), "Freq: 150.000Hz -10dBm");
    Find<QPushButton>("BitBtn3")->click();
    EXPECT_TRUE(Find<QPushButton>("BitBtn1")->isEnabled());
    // The last two memo lines are the start and the stop of the generator.
    EXPECT_EQ(window->MemoLines().mid(window->MemoLines().size() - 2),
              (QStringList{"Info: starting generator 150.000Hz -10dBm", "Info: stopping generator"}));
}

// ---- One run at a time ---------------------------------------------------------------------------

struct BusyCase {
    // name labels the instance and is what PrintTo prints.
    const char* name;
    int page;
    int smMode;  // ComboBox6: 0 "SM current calibration", 1 "SM FWD PWR Measurement"
    // The kind of run that Busy().Work() must report during the first point.
    ImmunityWork work;
    int points;  // the measurements the run makes
};

// gtest uses this to print a parameter, so failures name the case instead of dumping its bytes.
void PrintTo(const BusyCase& c, std::ostream* os) {
    *os << c.name;
}

class ImmunityBusyTest : public ImmunityWindowTest, public ::testing::WithParamInterface<BusyCase> {};

// Run, Calibrate, a page change and the file rows, clicked from inside the measurement's event
// dispatch of a calibration, the forward-power run or a test: nothing starts, nothing is reloaded,
// and the table and the saved file are those of the one run. With QV_SCREENSHOT_DIR set, the
// locked window is saved there as immunity_busy_<case>.png.
TEST_P(ImmunityBusyTest, ClicksInsideARunStartNothing) {
    const BusyCase& c = GetParam();
    // Calibrate in forward-power mode then reaches the window's own run through the fake.
    measurements.forwardRun = &window->Run();
    // other.icl must not be loaded by the Calibration row typed during the run.
    WriteFile(Cal() + "other.icl", "[Data]\r\nLevel=5\r\nFreq1=5000\r\nTG1=-1\r\n");
    // Two points at 1 MHz and 1.2 MHz, for the forward-power case to read.
    WriteFile(Cal() + "default.icc",
              "[Data]\r\nLevel=-7.45\r\nFreq1=1000000\r\nTG1=-10\r\nFreq2=1200000\r\nTG2=-11\r\n");
    window->SetPage(c.page);
    Find<QComboBox>("ComboBox6")->setCurrentIndex(c.smMode);
    Type(1, "Freq Start[Hz]", "1000000");
    Type(1, "Freq Stop[Hz]", "1200000");
    Type(1, "Freq Step[%]", "50");
    // Read before the run so the saved level can be compared after it.
    const QString level = List1().ValueOf("Calibration Level [dBm]");
    // The test run sweeps 1.0, 1.1 and 1.2 MHz, since 1.1 × 1.1 = 1.21 lies past the stop, so
    // three points are measured.
    if (c.work == ImmunityWork::Test) {
        FrepowTable& t = tables.CalibrationTable;
        t[1] = {"1000000", "-10"};
        t[2] = {"1200000", "-12"};
        t.SetCount(2);
        Find<QCheckBox>("CheckBox4")->setChecked(true);  // current monitoring: the sweep measures
        Type(2, "Mode", "sweep");
        Type(2, "Freq Start Sweep[Hz]", "1000000");
        Type(2, "Freq Stop Sweep[Hz]", "1200000");
        Type(2, "Freq Step Sweep[%]", "10");
    }

    QStringList seen;
    // Acts on the first point only, so each click is tried once inside the run.
    measurements.onMeasure = [&](int n) {
        if (n != 1) return;
        EXPECT_EQ(window->Busy().Work(), c.work);
        if (qEnvironmentVariableIsSet("QV_SCREENSHOT_DIR")) {
            window->resize(1600, 900);
            window->show();
            window->grab().save(qEnvironmentVariable("QV_SCREENSHOT_DIR") +
                                QStringLiteral("/immunity_busy_") + QString::fromLatin1(c.name) +
                                QStringLiteral(".png"));
        }
        // Records whether Calibrate, Run and the page tabs are enabled while the run holds the
        // window.
        seen << QString::fromLatin1("calibrate %1 run %2 pages %3")
                    .arg(Find<QPushButton>("Button1")->isEnabled())
                    .arg(Find<QPushButton>("BitBtn1")->isEnabled())
                    .arg(Find<QTabWidget>("PageControl1")->isEnabled());
        ForceClick("BitBtn1");
        ForceClick("Button1");
        // Asks for the page other than the case's own; the window must stay on c.page.
        window->SetPage(c.page == 0 ? 1 : 0);
        Type(2, "Calibration", "other.icl");
        Type(2, "Level [mA]", "200");
        Ellipsis(2, "Calibration");
        // Records the page and the two rows after all attempts, to show that none of them took
        // effect.
        seen << QString::fromLatin1("page %1 calibration %2 level %3")
                    .arg(window->Page())
                    .arg(List2().ValueOf("Calibration"), List2().ValueOf("Level [mA]"));
    };
    // The test run starts from Run, the others from Calibrate; ForceClick reaches the handler
    // whatever the button's state.
    ForceClick(c.work == ImmunityWork::Test ? "BitBtn1" : "Button1");

    EXPECT_EQ(seen, (QStringList{"calibrate 0 run 0 pages 0",
                                 QString::fromLatin1("page %1 calibration none level 60").arg(c.page)}));
    EXPECT_EQ(measurements.points, c.points);
    // The "..." click inside the run must not open a picker or any other dialog.
    EXPECT_TRUE(dialogs.Records().isEmpty()) << dialogs.Texts().join('|').toStdString();
    // Every run holds the Mode entries until it returns, the forward-power run too.
    EXPECT_EQ(links.modeEntries, (std::vector<bool>{false, true}));
    EXPECT_EQ(window->Page(), c.page);
    EXPECT_FALSE(window->Busy().Busy());
    // Unlocked again, the file rows with their "..." button.
    EXPECT_TRUE(Find<QPushButton>("Button1")->isEnabled());
    EXPECT_TRUE(Find<QTabWidget>("PageControl1")->isEnabled());
    EXPECT_EQ(List2().Style(List2().FindRow("Calibration")), EditStyle::Ellipsis);
    EXPECT_FALSE(List2().ReadOnly(List2().FindRow("Level [mA]")));

    // The forward-power run fills its own table; calibration and test use the calibration table.
    const FrepowTable& table =
        c.work == ImmunityWork::ForwardPower ? tables.ForwardPowerTable : tables.CalibrationTable;
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table[1].f, "1000000");
    EXPECT_EQ(table[2].f, "1200000");
    if (c.work == ImmunityWork::Calibration) {
        EXPECT_EQ(table[0].p, level);
        const QString saved = Cal() + "saved.icl";
        dialogs.QueueFileName(saved);
        Find<QPushButton>("Button3")->click();
        // On the SM page the save goes to default.icc without a dialog, so the queued name is used
        // only on the CDN page.
        const QString path = c.page == kPageIsoSm ? Cal() + "default.icc" : saved;
        FrepowTable read;
        // The saved file reads back two points and the level captured before the run.
        ASSERT_EQ(LoadCalibrationFile(read, path).points, 2);
        EXPECT_EQ(read[0].p, level);
        EXPECT_EQ(read[2].f, "1200000");
    }
}

// Each case pairs a page and an SM mode with the run they start and the points that run measures.
INSTANTIATE_TEST_SUITE_P(
    Runs, ImmunityBusyTest,
    ::testing::Values(BusyCase{"CdnCalibration", kPageCdn, 0, ImmunityWork::Calibration, 2},
                      BusyCase{"SmCalibration", kPageIsoSm, 0, ImmunityWork::Calibration, 2},
                      BusyCase{"ForwardPowerRun", kPageIsoSm, 1, ImmunityWork::ForwardPower, 2},
                      BusyCase{"BciSweep", kPageBci, 0, ImmunityWork::Test, 3}),
    [](const ::testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

// "default.icc", written without a question, is the program's own file: never through a link
// out of the data root, to nothing or in a loop; the memo names the link. A file named in the
// dialog follows its link as on any desktop.
TEST_F(ImmunityWindowTest, TheDefaultCalibrationGoesThroughNoLinkItDoesNotFollow) {
    // The folder that links point into; nothing there may be written by the default save.
    QTemporaryDir outside;
    // Known content, to check the link's target is left unchanged.
    const QByteArray foreign(4100, 'x');
    tables.CalibrationTable[0].p = "-7.45";
    tables.CalibrationTable[1].f = "1000000";
    tables.CalibrationTable[1].p = "-10.00";
    tables.CalibrationTable.SetCount(1);
    const QString icc = Cal() + "default.icc";
    // Gives empty bytes for a file that cannot be opened.
    const auto bytesAt = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct {
        const char* name;
        QString target;
    } cases[] = {
        {"out of the data root", outside.filePath("foreign.icc")},
        {"to nothing", outside.filePath("gone.icc")},
        {"in a loop", icc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh link and a rewritten outside file.
        QFile::remove(icc);
        WriteFile(outside.filePath("foreign.icc"), foreign);
        ASSERT_TRUE(QFile::link(c.target, icc));
        window->SetPage(2);
        Find<QPushButton>("Button3")->setEnabled(true);
        Find<QPushButton>("Button3")->click();
        ASSERT_FALSE(window->MemoLines().isEmpty());
        // The save must leave the link in place rather than replace it with a file.
        EXPECT_TRUE(QFileInfo(icc).isSymLink());
        EXPECT_EQ(bytesAt(outside.filePath("foreign.icc")), foreign);
        EXPECT_FALSE(QFileInfo::exists(outside.filePath("gone.icc")));
        // The memo's last line names the refused link with message 404's text.
        EXPECT_TRUE(window->MemoLines().last().endsWith(MessageText(404) + " " + icc))
            << window->MemoLines().last().toStdString();
        EXPECT_TRUE(dialogs.Records().isEmpty());
    }

    // The CDN page asks for the file: one in a folder linked out of the data root is written there.
    ASSERT_TRUE(QFile::link(outside.path(), Cal() + "shared"));
    window->SetPage(0);
    // A path the user names in the dialog is written through the linked folder.
    dialogs.QueueFileName(Cal() + "shared/lab.icl");
    Find<QPushButton>("Button3")->setEnabled(true);
    Find<QPushButton>("Button3")->click();
    EXPECT_EQ(window->MemoLines().last(), "Calibration saved");
    FrepowTable read;
    // The point lands in the outside folder, where the link leads.
    EXPECT_EQ(LoadCalibrationFile(read, outside.filePath("lab.icl")).points, 1);
}

// The calibration's Level is the level it was started with, whatever the row says by its end.
TEST_F(ImmunityWindowTest, CalibrationKeepsTheLevelItStartedWith) {
    // The calibration below is made over 1 MHz and 1.2 MHz.
    Type(1, "Freq Start[Hz]", "1000000");
    Type(1, "Freq Stop[Hz]", "1200000");
    Type(1, "Freq Step[%]", "50");
    // Each measured point rewrites the level row, after the run has started.
    measurements.onMeasure = [&](int) { List1().SetValueOf("Calibration Level [dBm]", "-17.91"); };
    Find<QPushButton>("Button1")->click();
    ASSERT_EQ(tables.CalibrationTable.Count(), 2);
    // The table's level is the one read when the run began.
    EXPECT_EQ(tables.CalibrationTable[0].p, "-27.45");
    const QString saved = root.filePath("level.icl");
    dialogs.QueueFileName(saved);
    Find<QPushButton>("Button3")->click();
    FrepowTable read;
    LoadCalibrationFile(read, saved);
    EXPECT_EQ(read[0].p, "-27.45");
}

// "Level x" computes with the spin edit the level box has set: 1 V, whatever it held before.
TEST_F(ImmunityWindowTest, LevelBoxesSetTheSpinEditTheCalculationTakes) {
    // level is the combo box index, volts the value the spin edit takes, and calibration and power
    // the values shown.
    struct Case {
        int page;
        int level;
        int volts;
        const char* calibration;
        const char* power;
    };
    // The levels scale by 20·log10 of the voltage: 1 V gives -27.45, 3 V -27.45 + 9.54 = -17.91,
    // 10 V -7.45. The power reads 52 dB above it on BCI and 46 dB on CDN, as -7.45 + 46 = 38.55
    // dBm ≈ 7.16 W.
    const Case cases[] = {
        {1, 3, 1, "-27.45", "24.55 dBm  =  0.28 W"},  // BCI opened on "Level 2" (3 V), then "Level x"
        {1, 2, 10, "-7.45", "44.55 dBm  =  28.49 W"}, {1, 1, 3, "-17.91", "34.09 dBm  =  2.56 W"},
        {1, 0, 1, "-27.45", "24.55 dBm  =  0.28 W"},  {0, 2, 10, "-7.45", "38.55 dBm  =  7.16 W"},
        {0, 3, 1, "-27.45", "18.55 dBm  =  0.07 W"},  // from "Level 3" (10 V)
        {0, 1, 3, "-17.91", "28.09 dBm  =  0.64 W"},  {0, 0, 1, "-27.45", "18.55 dBm  =  0.07 W"},
    };
    for (const Case& c : cases) {
        window->SetPage(c.page);
        Find<QComboBox>(c.page == 1 ? "ComboBox3" : "ComboBox2")->setCurrentIndex(c.level);
        auto* spin = Find<SpinEdit>(c.page == 1 ? "SpinEdit2" : "SpinEdit5");
        EXPECT_EQ(spin->Value(), c.volts) << c.page << " " << c.level;
        // The spin edit is shown only for index 3, the level the user types.
        EXPECT_EQ(spin->isHidden(), c.level != 3) << c.page << " " << c.level;
        EXPECT_EQ(Edit(c.page == 1 ? "Edit3" : "Edit1"), c.calibration) << c.page << " " << c.level;
        EXPECT_EQ(Edit(c.page == 1 ? "Edit5" : "Edit2"), c.power) << c.page << " " << c.level;
        EXPECT_EQ(List1().ValueOf("Calibration Level [dBm]"), c.calibration) << c.page << " " << c.level;
    }
    // The user's own level counts once typed.
    Find<QComboBox>("ComboBox2")->setCurrentIndex(3);
    Find<SpinEdit>("SpinEdit5")->SetValue(3);
    EXPECT_EQ(Edit("Edit1"), "-17.91");
}

// "loaded" only after a probe table was read; a missing file says so and nothing else.
TEST_F(ImmunityWindowTest, CurrentProbeThatIsMissingIsNotReportedLoaded) {
    window->SetPage(3);
    Type(2, "Current Probe", "gone.lsc");
    EXPECT_EQ(window->MemoLines(), QStringList{"Error: file not found: gone.lsc"});
    EXPECT_TRUE(mainChart.Series(ChartRole::CurrentProbe).IsEmpty());
}

// A file picked with "..." is named relative to the row's folder, so the file in a sub-folder is
// the one loaded; a file outside that folder is refused with a line, followed by the row's folder,
// and changes nothing.
TEST_F(ImmunityWindowTest, PickedFilesAreNamedRelativeToTheRowsFolder) {
    WriteFile(Cal() + "cal.icl", "[Data]\r\nFreq1=1000\r\nTG1=-5\r\n");
    // Two points whose first level is -7, unlike the one point of cal.icl, so the loaded file can
    // be told apart.
    WriteFile(Cal() + "sub/cal.icl", "[Data]\r\nFreq1=1000\r\nTG1=-7\r\nFreq2=2000\r\nTG2=-8\r\n");
    // A file outside the calibrations' folder, offered to the picker further down.
    WriteFile(root.filePath("elsewhere/x.icl"), "[Data]\r\nFreq1=1\r\nFreq2=2\r\nFreq3=3\r\n");
    WriteFile(core.paths.DataFileFolder + "comp/amplifiers/sub/b.amp", "[Data]\r\nFreq1=5\r\nLev1=2\r\n");
    Type(2, "Calibration", "cal.icl");
    ASSERT_EQ(tables.CalibrationTable.Count(), 1);

    dialogs.QueueFileName(Cal() + "sub/cal.icl");
    Ellipsis(2, "Calibration");
    // The picked path becomes relative to the calibrations' folder.
    EXPECT_EQ(List2().ValueOf("Calibration"), "sub/cal.icl");
    EXPECT_EQ(tables.CalibrationTable.Count(), 2);
    EXPECT_EQ(tables.CalibrationTable[1].p, "-7");

    // Marks where the refusal's lines begin.
    window->AddMemoLine("-");
    dialogs.QueueFileName(root.filePath("elsewhere/x.icl"));
    Ellipsis(2, "Calibration");
    // The refused file changes neither the cell nor the table.
    EXPECT_EQ(List2().ValueOf("Calibration"), "sub/cal.icl");
    EXPECT_EQ(tables.CalibrationTable.Count(), 2);
    const QStringList memo = window->MemoLines();
    EXPECT_EQ(memo.mid(memo.size() - 2),
              (QStringList{"Error: the file is outside the row's folder, not taken: " +
                               root.filePath("elsewhere/x.icl"),
                           "Info: the row takes its files from the folder: " + Cal()}));

    window->SetPage(2);
    dialogs.QueueFileName(core.paths.DataFileFolder + "comp/amplifiers/sub/b.amp");
    Ellipsis(1, "VSWR Bridge");
    // The bridge row names its pick relative to the data file folder, sub-folder included.
    EXPECT_EQ(List1().ValueOf("VSWR Bridge"), "comp/amplifiers/sub/b.amp");
    EXPECT_EQ(tables.VswrBridgeTable.Count(), 1);
}

}  // namespace
}  // namespace quorvel
