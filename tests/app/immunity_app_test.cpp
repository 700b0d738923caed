// The immunity window in the whole program, offscreen, against the simulated analyzer over VISA on
// virtual time: one piece of work drives the signal source at a time and the Mode menu follows it,
// a constant-frequency test that holds the source keeps Calibrate and Stop to itself, after a Stop
// the last command each source gets is its off, closing the program during work on the source (or
// after a Stop, its routine still on the stack) switches the source off first, the controls a mode
// window covers take no key, no project is loaded under a run, saved projects keep the files'
// sub-folders, the calibrations live in the one immunity folder the start found (a file from the
// other spelling is refused with the row's folder named), and the current probe is read into a
// table of the window's own.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "applications/applications_context.h"
#include "applications/ui/immunity_window.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_frame.h"
#include "core/virtual_clock.h"
#include "datafiles/datafiles_context.h"
#include "datafiles/lsc_files.h"
#include "datafiles/table_plotting.h"
#include "instruments/connection_controller.h"
#include "measurement/measurement_context.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "qstring_printer.h"
#include "tools/analyzer_sim/qvsim_api.h"

using namespace quorvel;

namespace {

constexpr const char* kDsa = "TCPIP0::rigol-dsa815::INSTR";
constexpr const char* kSsg = "TCPIP0::ssg5083::INSTR";
// The Mode entries a user sees ("ClickRate" is hidden, and a hidden entry reads as disabled).
const char* const kModeEntries[] = {"EMC1", "Power1", "G1", "Immunity1"};

class RecordedExit : public ProcessExit {
  public:
    void ExitNow(int code) override {
        codes << code;
        if (atExit) atExit();
    }
    QList<int> codes;
    std::function<void()> atExit;  // where the process would end
};

class ImmunityAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
        MainMessagePanel().ClearMessages();
        app_.core.exit.Set(&exit_);
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
        Main().OnTimer1Tick();
    }
    void TearDown() override {
        windows_.reset();
        VisaLibrary& visa = app_.instruments->visa;
        app_.instruments->sessions.CloseResourceManager();
        if (visa.IsLoaded()) visa.UnloadVisaLibrary();
        qunsetenv(kVisaLibraryEnv);
    }

    MainWindow& Main() { return *windows_->mainWindow; }
    ImmunityWindow& Immunity() { return *windows_->immunityWindow; }
    QAction* Menu(const char* name) { return Main().MenuAction(QString::fromLatin1(name)); }
    template <typename T>
    T* InImmunity(const char* name) {
        auto* found = Immunity().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QToolButton* GeneratorButton(int n) {
        return windows_->Window("Form31")->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(n));
    }
    // A click that arrives although the button is disabled (queued before it was), or its window
    // is (a covered mode window): the handler itself must refuse what it cannot do now.
    static void ForceClick(QAbstractButton* button) {
        std::vector<QWidget*> disabled;
        for (QWidget* w = button; w != nullptr; w = w->parentWidget())
            if (w->testAttribute(Qt::WA_ForceDisabled)) disabled.push_back(w);
        for (QWidget* w : disabled) w->setEnabled(true);
        button->click();
        for (QWidget* w : disabled) w->setEnabled(false);
    }
    // The main window on the screen, as the user has it.
    void MakeShown() {
        Main().resize(1400, 900);
        Main().show();
        QApplication::sendPostedEvents();
    }
    QString Src() const { return folder_.path() + "/src/"; }
    void Put(const QString& relative, const QByteArray& bytes) {
        const QString path = folder_.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Device > SA TCP with the simulated DSA815 (its tracking generator is the source).
    void Connect() {
        ConnectionController& connection = app_.instruments->connection;
        connection.ChooseKind(kAnalyzerLan);
        connection.MutablePanel().addressText = QStringLiteral("rigol-dsa815");
        connection.ConnectDsa();
        ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected) << dialogs_.Texts().join('|').toStdString();
        AnalyzerLog();
    }
    // Device > SG TCP with the simulated SSG5083 (the source from then on).
    void ConnectGenerator() {
        ConnectionController& connection = app_.instruments->connection;
        connection.ChooseKind(kGeneratorLan);
        connection.MutablePanel().addressText = QStringLiteral("ssg5083");
        connection.ConnectSg();
        ASSERT_TRUE(app_.instruments->sessions.GeneratorConnected)
            << dialogs_.Texts().join('|').toStdString();
        GeneratorLog();
    }
    // The commands the analyzer received since the last call.
    QStringList AnalyzerLog() { return Log(kDsa); }
    QStringList GeneratorLog() { return Log(kSsg); }
    QStringList Log(const char* resource) { return Log(app_.instruments->visa.VisaLibraryHandle, resource); }
    // The commands received since the last call, from the simulated library `library`.
    static QStringList Log(void* library, const char* resource) {
        auto log = reinterpret_cast<QvsimCommandLogFn>(dlsym(library, "qvsim_command_log"));
        EXPECT_NE(log, nullptr);
        if (log == nullptr) return {};
        char none[1];
        const long length = log(resource, none, sizeof none, 0);
        std::vector<char> buffer(static_cast<size_t>(std::max(length, 0L)) + 1);
        log(resource, buffer.data(), buffer.size(), 1);
        return QString::fromLatin1(buffer.data()).split('\n', Qt::SkipEmptyParts);
    }

    ValueListModel& Rows(int list) {
        return list == 1 ? Immunity().CalibrationRows() : Immunity().TestRows();
    }
    QString Row(int list, const char* key) { return Rows(list).ValueOf(QString::fromLatin1(key)); }
    // Types a value into a row and leaves the cell.
    void Type(int list, const char* key, const QString& value) {
        ValueListModel& rows = Rows(list);
        const int row = rows.FindRow(QString::fromLatin1(key));
        ASSERT_GT(row, 0) << key;
        rows.SetValue(row, value);
        emit InImmunity<ValueListEditor>(list == 1 ? "ValueListEditor1" : "ValueListEditor2")
            ->ValueCommitted(row);
    }
    // The row's "..." button, the file dialog answering with `path`.
    void Pick(int list, const char* key, const QString& path) {
        dialogs_.QueueFileName(path);
        emit InImmunity<ValueListEditor>(list == 1 ? "ValueListEditor1" : "ValueListEditor2")
            ->EditButtonClicked(Rows(list).FindRow(QString::fromLatin1(key)));
    }
    // Every row of the test settings, "key=value".
    QStringList TestRows() {
        QStringList rows;
        for (int row = 1; row <= Rows(2).RowCount(); ++row)
            rows << Rows(2).Key(row) + "=" + Rows(2).Value(row);
        return rows;
    }
    // Enabled states of the Mode entries, "1" or "0" each.
    QString ModeEntries() {
        QString states;
        for (const char* name : kModeEntries) states += Menu(name)->isEnabled() ? '1' : '0';
        return states;
    }

    // A calibration over 1 MHz to 1.21 MHz in memory (from its file) and the rows of a BCI sweep
    // over it, 10 % steps of one second.
    void PrepareBciSweep() {
        Put("src/Immunity/cal.icl",
            "[Data]\r\nLevel=-30\r\nFreq1=1000000\r\nTG1=-10\r\nFreq2=1210000\r\nTG2=-12\r\n");
        Immunity().SetPage(1);
        Type(2, "Calibration", "cal.icl");
        Type(2, "Mode", "sweep");
        Type(2, "Freq Start Sweep[Hz]", "1000000");
        Type(2, "Freq Stop Sweep[Hz]", "1210000");
        Type(2, "Freq Step Sweep[%]", "10");
        Type(2, "Dwell Time Sweep[s]", "1");
    }
    void PrepareCalibration() {
        Type(1, "Freq Start[Hz]", "1000000");
        Type(1, "Freq Stop[Hz]", "1210000");
        Type(1, "Freq Step[%]", "10");
    }
    // The generator panel's first sweep row: 1 MHz to 1.2 MHz in 100 kHz steps of one second.
    void PrepareGeneratorSweep() {
        GeneratorPanel& panel = app_.applications->generatorPanel;
        panel.SetBoxText("Edit5", "1.000.000");
        panel.SetBoxText("Edit9", "1.200.000");
        panel.SetBoxText("Edit26", "100.000");
        panel.SetBoxText("Edit43", "1000");
    }

    VirtualWaits waits_;
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    RecordedExit exit_;
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;
};

// ---- One piece of work at a time, and the Mode menu follows it ---------------------------------

enum class Work { Test, Calibration, ForwardPower, Generator };
enum class Trigger { AbortCalibration, GeneratorStop, TestEnd };

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Work, Trigger>>& info) {
    const char* works[] = {"Test", "Calibration", "ForwardPower", "Generator"};
    const char* triggers[] = {"AbortCalibration", "GeneratorStop", "TestEnd"};
    return std::string(works[static_cast<int>(std::get<0>(info.param))]) + "_" +
           triggers[static_cast<int>(std::get<1>(info.param))];
}

class ImmunityAppWork : public ImmunityAppTest,
                        public ::testing::WithParamInterface<std::tuple<Work, Trigger>> {};

// Inside the running work's waits: "Abort Calibration", a generator stop (the running sweep's own
// stop click, else a generator button clicked on and off) or a test's end (Run pressed, which would
// start and end a test). None of them gives the Mode entries back before the work has returned, none
// starts a second run (the analyzer hears nothing from them but the generator stop's switch-off),
// and the Mode entries take the user nowhere else meanwhile.
TEST_P(ImmunityAppWork, NoSecondRunStartsAndTheModeEntriesWaitForTheLastToReturn) {
    const Work work = std::get<0>(GetParam());
    const Trigger trigger = std::get<1>(GetParam());
    Connect();
    Menu("Immunity1")->trigger();
    PrepareBciSweep();
    Put("src/Immunity/default.icc",
        "[Data]\r\nLevel=-30\r\nFreq1=1000000\r\nTG1=-10\r\nFreq2=1210000\r\nTG2=-12\r\n");
    PrepareGeneratorSweep();
    const bool generator = work == Work::Generator;
    const int mode = generator ? 3 : 4;
    if (work == Work::Calibration) {
        Immunity().SetPage(0);
        PrepareCalibration();
    } else if (work == Work::ForwardPower) {
        Immunity().SetPage(2);
        InImmunity<QComboBox>("ComboBox6")->setCurrentIndex(1);  // "Mode2 SM  FWD PWR Measurement"
    } else if (generator) {
        Menu("G1")->trigger();
    }
    ASSERT_EQ(app_.core.state.AppMode, mode);
    ASSERT_EQ(ModeEntries(), "1111");

    bool fired = false;
    QStringList sent;
    QString entriesInside;
    waits_.pump.After(1500, [&] {
        fired = true;
        AnalyzerLog();  // the work's own commands so far
        switch (trigger) {
            case Trigger::AbortCalibration:
                InImmunity<QPushButton>("Button2")->click();
                break;
            case Trigger::GeneratorStop:
                if (generator) {
                    GeneratorButton(13)->click();
                } else {
                    ForceClick(GeneratorButton(1));
                    ForceClick(GeneratorButton(1));
                }
                break;
            case Trigger::TestEnd:
                ForceClick(InImmunity<QPushButton>("BitBtn1"));
                break;
        }
        sent = AnalyzerLog();
        entriesInside = ModeEntries();
        // The user tries to leave the mode meanwhile.
        Menu("EMC1")->trigger();
        Menu(generator ? "Immunity1" : "G1")->trigger();
        EXPECT_EQ(app_.core.state.AppMode, mode);
    });
    switch (work) {
        case Work::Test:
            InImmunity<QPushButton>("BitBtn1")->click();
            break;
        case Work::Calibration:
        case Work::ForwardPower:
            InImmunity<QPushButton>("Button1")->click();
            break;
        case Work::Generator:
            GeneratorButton(13)->click();
            break;
    }
    ASSERT_TRUE(fired);

    // The generator's own stop switches its source off (the level command of the DSA815 switches
    // its output on); nothing else is sent from inside.
    const QStringList switchOff{":SOUR:POW:LEV:IMM:AMPL -20", ":OUTP 1", ":OUTP 0"};
    EXPECT_EQ(sent, generator && trigger == Trigger::GeneratorStop ? switchOff : QStringList{});
    EXPECT_EQ(entriesInside, generator ? "0010" : "0000");
    EXPECT_EQ(app_.core.state.AppMode, mode);
    // The work has returned: everything is given back.
    EXPECT_EQ(ModeEntries(), "1111");
    EXPECT_FALSE(Immunity().Busy().Busy());
    EXPECT_EQ(app_.applications->generatorPanel.GeneratorButtonState[1], 0);
    EXPECT_TRUE(dialogs_.Texts().isEmpty()) << dialogs_.Texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Works, ImmunityAppWork,
                         ::testing::Combine(::testing::Values(Work::Test, Work::Calibration,
                                                              Work::ForwardPower, Work::Generator),
                                            ::testing::Values(Trigger::AbortCalibration,
                                                              Trigger::GeneratorStop, Trigger::TestEnd)),
                         CaseName);

// ---- A constant-frequency test holds the source until Stop -------------------------------------

// The tracking generator's levels a CDN calibration over 1 MHz to 1.21 MHz ends with, point by point.
QStringList CalibratedLevels(const ImmunityTables& tables) {
    QStringList levels;
    for (int i = 1; i <= tables.CalibrationTable.Count(); ++i) levels << tables.CalibrationTable[i].p;
    return levels;
}

// The levels and output switches the analyzer's tracking generator was sent, in order.
QStringList SourceCommands(const QStringList& log) {
    QStringList source;
    for (const QString& command : log)
        if (command.startsWith(":SOUR:POW") || command.startsWith(":OUTP")) source << command;
    return source;
}

TEST_F(ImmunityAppTest, AConstantTestHoldsTheSourceUntilStopAndStopLeavesACalibrationAlone) {
    Connect();
    Menu("Immunity1")->trigger();
    ImmunityTables& tables = app_.applications->immunity;

    // The reference: the calibration on its own.
    PrepareCalibration();
    InImmunity<QPushButton>("Button1")->click();
    const QStringList reference = CalibratedLevels(tables);
    ASSERT_EQ(reference.size(), 3);
    const QStringList referenceSource = SourceCommands(AnalyzerLog());
    ASSERT_FALSE(referenceSource.isEmpty());

    // A BCI constant test at 1.1 MHz keeps the source on after Run.
    PrepareBciSweep();
    Type(2, "Mode", "constant");
    Type(2, "Constant Frequency[Hz]", "1100000");
    InImmunity<QPushButton>("BitBtn1")->click();
    EXPECT_TRUE(InImmunity<QPushButton>("BitBtn3")->isEnabled());
    EXPECT_TRUE(AnalyzerLog().contains(":SOUR:POW:LEV:IMM:AMPL -11"));
    EXPECT_FALSE(InImmunity<QPushButton>("Button1")->isEnabled());
    EXPECT_EQ(ModeEntries(), "0000");
    if (qEnvironmentVariableIsSet("QV_SCREENSHOT_DIR")) {
        // The held test as the user sees it: the main window and its Mode menu.
        const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
        Main().resize(1600, 900);
        Main().show();
        Main().grab().save(dir + "/immunity_held_test.png");
        for (QObject* owner : Menu("EMC1")->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner))
                menu->grab().save(dir + "/immunity_held_mode_menu.png");
    }

    // Calibrate is refused while it holds the source: nothing is sent, the calibration stays.
    const int calibrationCount = tables.CalibrationTable.Count();
    const QStringList memo = Immunity().MemoLines();
    Immunity().SetPage(0);  // the page stays: the test holds the window
    ForceClick(InImmunity<QPushButton>("Button1"));
    EXPECT_TRUE(AnalyzerLog().isEmpty());
    EXPECT_EQ(tables.CalibrationTable.Count(), calibrationCount);
    EXPECT_EQ(Immunity().MemoLines(), memo);
    EXPECT_EQ(Immunity().Page(), 1);

    // Stop ends it and gives everything back.
    InImmunity<QPushButton>("BitBtn3")->click();
    EXPECT_EQ(AnalyzerLog(), QStringList{":OUTP 0"});
    EXPECT_EQ(ModeEntries(), "1111");
    EXPECT_TRUE(InImmunity<QPushButton>("Button1")->isEnabled());

    // Stop clicked inside a calibration point, with the source on: the source hears nothing of it
    // (no switch-off under the regulation, which would then drive the level to the maximum), and the
    // calibration sends the levels and ends with the levels of the reference.
    Immunity().SetPage(0);
    bool clicked = false;
    QStringList log;
    waits_.pump.After(6000, [&] {
        clicked = true;
        log << AnalyzerLog();
        ForceClick(InImmunity<QPushButton>("BitBtn3"));
        const QStringList fromStop = AnalyzerLog();
        EXPECT_TRUE(fromStop.isEmpty());
        log << fromStop;
    });
    InImmunity<QPushButton>("Button1")->click();
    ASSERT_TRUE(clicked);
    log << AnalyzerLog();
    EXPECT_EQ(SourceCommands(log), referenceSource);
    EXPECT_EQ(CalibratedLevels(tables), reference);
    EXPECT_EQ(Immunity().MemoLines().last(), "Info: Calibration done, no errors");
}

// ---- Stop with the link gone ----------------------------------------------------------------------

// Device > Disconnect (the analyzer) under a held constant-frequency test, then Stop: the test ends
// and gives the window and the Mode entries back. The tracking generator can no longer be reached:
// nothing is sent and the memo says the source was not switched off. A signal generator that is
// still linked is switched off as usual.
TEST_F(ImmunityAppTest, StopEndsAHeldConstantTestWhoseAnalyzerLinkIsGone) {
    const struct {
        bool generator;
        QStringList memoEnd;
        QStringList generatorSent;
    } cases[] = {
        {false, {MessageText(243), MessageText(408)}, {}},
        {true, {MessageText(243)}, {":OUTP 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generator ? "signal generator" : "tracking generator");
        Connect();
        if (c.generator) ConnectGenerator();
        Menu("Immunity1")->trigger();
        PrepareBciSweep();
        Type(2, "Mode", "constant");
        Type(2, "Constant Frequency[Hz]", "1100000");
        InImmunity<QPushButton>("BitBtn1")->click();
        ASSERT_TRUE(Immunity().Busy().Busy());
        ASSERT_EQ(ModeEntries(), "0000");
        app_.instruments->connection.ChooseKind(kAnalyzerLan);
        windows_->Window("Form4")->findChild<QPushButton*>("BitBtn5")->click();  // Disconnect
        ASSERT_FALSE(app_.instruments->sessions.AnalyzerConnected);
        AnalyzerLog();  // the test's and the disconnect's own
        GeneratorLog();
        InImmunity<QPushButton>("BitBtn3")->click();

        EXPECT_FALSE(Immunity().Busy().Busy());
        EXPECT_EQ(ModeEntries(), "1111");
        EXPECT_TRUE(InImmunity<QPushButton>("Button1")->isEnabled());
        EXPECT_TRUE(InImmunity<QPushButton>("BitBtn1")->isEnabled());
        EXPECT_FALSE(InImmunity<QPushButton>("BitBtn3")->isEnabled());
        const QStringList memo = Immunity().MemoLines();
        EXPECT_EQ(memo.mid(memo.size() - c.memoEnd.size()), c.memoEnd);
        EXPECT_TRUE(AnalyzerLog().isEmpty());
        EXPECT_EQ(GeneratorLog(), c.generatorSent);
        EXPECT_TRUE(dialogs_.Texts().isEmpty()) << dialogs_.Texts().join('|').toStdString();

        // The user is free again: another mode can be chosen.
        Menu("EMC1")->trigger();
        EXPECT_EQ(app_.core.state.AppMode, 1);
    }
}

// ---- Closing the program during work on the source ----------------------------------------------

// What drives the source when the user closes the program.
enum class CloseWork {
    BciSweep,
    BciConstant,
    ClSweep,
    Calibration,
    ForwardPower,
    GeneratorSweep,
    GeneratorFixed,
    GeneratorPulse,
    GeneratorStepping,
    GeneratorStep,
};
// How the close reaches the work: inside a routine's pumping wait (Running), after the start click
// has returned with the source on (Held), or inside the 100 ms wait of a manual step (StepWait).
enum class CloseTiming { Running, Held, StepWait };

CloseTiming TimingOf(CloseWork work) {
    switch (work) {
        case CloseWork::BciConstant:
        case CloseWork::GeneratorFixed:
        case CloseWork::GeneratorStepping:
            return CloseTiming::Held;
        case CloseWork::GeneratorStep:
            return CloseTiming::StepWait;
        default:
            return CloseTiming::Running;
    }
}

// The source: the analyzer's tracking generator, the signal generator linked before the start, or
// the signal generator linked during the work (it takes over at the next step).
enum class CloseSource { Tracking, Generator, GeneratorLinkedDuring };
enum class ClosePath { FileExit, WindowClose };

struct CloseCase {
    const char* name;
    CloseWork work;
    CloseSource source;
    ClosePath path;
    bool yes;      // the answer to both questions
    bool haltApp;  // the process ends inside the close
};

using W = CloseWork;
using S = CloseSource;
using P = ClosePath;
// clang-format off
const CloseCase kCloseCases[] = {
    // name                                  work                  source                    path            yes    halt
    {"BciSweepExitYes",                       W::BciSweep,          S::Tracking,              P::FileExit,    true,  true},
    {"BciSweepCloseYesGenerator",             W::BciSweep,          S::Generator,             P::WindowClose, true,  true},
    {"BciSweepExitNo",                        W::BciSweep,          S::Tracking,              P::FileExit,    false, true},
    {"BciSweepCloseNoGenerator",              W::BciSweep,          S::Generator,             P::WindowClose, false, true},
    {"BciSweepCloseYesNoHalt",                W::BciSweep,          S::Tracking,              P::WindowClose, true,  false},
    {"BciSweepGeneratorLinkedDuring",         W::BciSweep,          S::GeneratorLinkedDuring, P::WindowClose, true,  true},
    {"BciConstantCloseYes",                   W::BciConstant,       S::Tracking,              P::WindowClose, true,  true},
    {"BciConstantExitYesGenerator",           W::BciConstant,       S::Generator,             P::FileExit,    true,  true},
    {"BciConstantExitNo",                     W::BciConstant,       S::Tracking,              P::FileExit,    false, true},
    {"BciConstantCloseYesNoHalt",             W::BciConstant,       S::Generator,             P::WindowClose, true,  false},
    {"ClSweepExitYes",                        W::ClSweep,           S::Tracking,              P::FileExit,    true,  true},
    {"ClSweepCloseYesNoHaltGenerator",        W::ClSweep,           S::Generator,             P::WindowClose, true,  false},
    {"CalibrationCloseYes",                   W::Calibration,       S::Tracking,              P::WindowClose, true,  true},
    {"CalibrationExitYesGenerator",           W::Calibration,       S::Generator,             P::FileExit,    true,  true},
    {"CalibrationCloseNo",                    W::Calibration,       S::Tracking,              P::WindowClose, false, true},
    {"CalibrationExitYesNoHalt",              W::Calibration,       S::Tracking,              P::FileExit,    true,  false},
    {"ForwardPowerCloseYes",                  W::ForwardPower,      S::Tracking,              P::WindowClose, true,  true},
    {"ForwardPowerExitYesNoHalt",             W::ForwardPower,      S::Generator,             P::FileExit,    true,  false},
    {"GeneratorSweepCloseYes",                W::GeneratorSweep,    S::Tracking,              P::WindowClose, true,  true},
    {"GeneratorSweepExitYesGenerator",        W::GeneratorSweep,    S::Generator,             P::FileExit,    true,  true},
    {"GeneratorSweepExitNo",                  W::GeneratorSweep,    S::Tracking,              P::FileExit,    false, true},
    {"GeneratorSweepCloseYesNoHalt",          W::GeneratorSweep,    S::Generator,             P::WindowClose, true,  false},
    {"GeneratorFixedExitYes",                 W::GeneratorFixed,    S::Tracking,              P::FileExit,    true,  true},
    {"GeneratorFixedCloseNoGenerator",        W::GeneratorFixed,    S::Generator,             P::WindowClose, false, true},
    {"GeneratorPulseCloseYesNoHalt",          W::GeneratorPulse,    S::Tracking,              P::WindowClose, true,  false},
    {"GeneratorPulseExitYesGenerator",        W::GeneratorPulse,    S::Generator,             P::FileExit,    true,  true},
    {"GeneratorSteppingCloseYes",             W::GeneratorStepping, S::Tracking,              P::WindowClose, true,  true},
    {"GeneratorSteppingExitYesGenerator",     W::GeneratorStepping, S::Generator,             P::FileExit,    true,  true},
    {"GeneratorSteppingCloseNo",              W::GeneratorStepping, S::Tracking,              P::WindowClose, false, true},
    {"GeneratorStepExitYesNoHalt",            W::GeneratorStep,     S::Tracking,              P::FileExit,    true,  false},
    {"GeneratorStepCloseYesNoHaltGenerator",  W::GeneratorStep,     S::Generator,             P::WindowClose, true,  false},
};
// clang-format on

// The levels and output switches among a log's commands (the tracking generator's and the signal
// generator's spellings both begin so).
QStringList SourceSwitches(const QStringList& log) {
    return log.filter(QRegularExpression("^:(SOUR:POW|OUTP)"));
}

// The whole program with the simulated instruments' logs kept past its close.
class ImmunityAppSim : public ImmunityAppTest {
  protected:
    void SetUp() override {
        // The simulated instruments' logs outlive the program's unloading of the library at the close.
        sim_ = dlopen(QV_BIN_DIR "/libqvvisa_sim.so", RTLD_NOW);
        ASSERT_NE(sim_, nullptr);
        ImmunityAppTest::SetUp();
    }
    void TearDown() override {
        ImmunityAppTest::TearDown();
        dlclose(sim_);
    }
    // The commands the instrument received since the last call, read past the program's close.
    QStringList SimLog(const char* resource) { return Log(sim_, resource); }
    struct Sent {
        QStringList analyzer;
        QStringList generator;
    };
    // The source switches each instrument heard since the last call; `heard_` keeps them all.
    Sent Drain() {
        const Sent fresh{SourceSwitches(SimLog(kDsa)), SourceSwitches(SimLog(kSsg))};
        heard_.analyzer << fresh.analyzer;
        heard_.generator << fresh.generator;
        return fresh;
    }
    // A source's output is on after the last switch it heard.
    bool SourceOn() const {
        for (const QStringList& heard : {heard_.analyzer, heard_.generator}) {
            const QStringList outputs = heard.filter(QRegularExpression("^:OUTP "));
            if (!outputs.isEmpty() && outputs.back() == ":OUTP 1") return true;
        }
        return false;
    }
    // Every source that was switched at all heard the switch-off last.
    void ExpectEveryHeardSourceOff(const char* when) {
        for (const QStringList& heard : {heard_.analyzer, heard_.generator})
            if (!heard.isEmpty())
                EXPECT_EQ(heard.back(), ":OUTP 0") << when << ": " << heard.join('|').toStdString();
    }

    void* sim_ = nullptr;
    Sent heard_;
};

class ImmunityAppClose : public ImmunityAppSim, public ::testing::WithParamInterface<CloseCase> {
  protected:
    // The mode and rows of the work; nothing starts yet.
    void Prepare(CloseWork work) {
        switch (work) {
            case CloseWork::BciSweep:
            case CloseWork::BciConstant:
                Menu("Immunity1")->trigger();
                PrepareBciSweep();
                if (work == CloseWork::BciConstant) {
                    Type(2, "Mode", "constant");
                    Type(2, "Constant Frequency[Hz]", "1100000");
                }
                return;
            case CloseWork::ClSweep:
                Menu("Immunity1")->trigger();
                Immunity().SetPage(3);
                Type(2, "Mode", "sweep");
                Type(2, "Freq Start Sweep[Hz]", "1000000");
                Type(2, "Freq Stop Sweep[Hz]", "1210000");
                Type(2, "Freq Step Sweep[%]", "10");
                Type(2, "Dwell Time Sweep[s]", "1");
                return;
            case CloseWork::Calibration:
                Menu("Immunity1")->trigger();
                Immunity().SetPage(0);
                PrepareCalibration();
                return;
            case CloseWork::ForwardPower:
                Put("src/Immunity/default.icc",
                    "[Data]\r\nLevel=-30\r\nFreq1=1000000\r\nTG1=-10\r\nFreq2=1100000\r\nTG2=-11\r\n"
                    "Freq3=1210000\r\nTG3=-12\r\n");
                Menu("Immunity1")->trigger();
                Immunity().SetPage(2);
                InImmunity<QComboBox>("ComboBox6")->setCurrentIndex(1);  // "Mode2 SM  FWD PWR Measurement"
                return;
            case CloseWork::GeneratorSweep:
            case CloseWork::GeneratorFixed:
            case CloseWork::GeneratorPulse:
            case CloseWork::GeneratorStepping:
            case CloseWork::GeneratorStep:
                PrepareGeneratorSweep();
                Menu("G1")->trigger();
                // "step with cursor keys"
                windows_->Window("Form31")->findChild<QCheckBox*>("CheckBox2")->click();
                return;
        }
    }
    // The start click; it returns when the work has returned, or holds the source.
    void Start(CloseWork work) {
        switch (work) {
            case CloseWork::BciSweep:
            case CloseWork::BciConstant:
            case CloseWork::ClSweep:
                InImmunity<QPushButton>("BitBtn1")->click();
                return;
            case CloseWork::Calibration:
            case CloseWork::ForwardPower:
                InImmunity<QPushButton>("Button1")->click();
                return;
            case CloseWork::GeneratorSweep:
                GeneratorButton(13)->click();
                return;
            case CloseWork::GeneratorFixed:
                GeneratorButton(1)->click();
                return;
            case CloseWork::GeneratorPulse:
                GeneratorButton(19)->click();
                return;
            case CloseWork::GeneratorStepping:
            case CloseWork::GeneratorStep:
                GeneratorButton(20)->click();
                return;
        }
    }
};

// File > Exit or the window's close while work holds the source asks as for a running measurement.
// Yes: the source is off before the program ends (with the immediate exit: before the sessions are
// closed; without it, the work still on the stack winds down and sends no level or "on" again, and
// the close finishes once it has returned). No: nothing is sent and the work goes on.
TEST_P(ImmunityAppClose, ClosingDuringWorkSwitchesTheSourceOffOrLetsTheWorkGoOn) {
    const CloseCase& c = GetParam();
    const CloseTiming timing = TimingOf(c.work);
    app_.core.settings.HaltApp = c.haltApp;
    Connect();
    if (c.source == CloseSource::Generator) ConnectGenerator();
    Prepare(c.work);
    Drain();

    Sent byClose;
    QStringList askedAtExit;
    bool exited = false, closeAnswered = false, heldAfterClose = false, onAtClose = false;
    exit_.atExit = [&] {
        exited = true;
        askedAtExit = dialogs_.Texts();
        byClose = Drain();
        ExpectEveryHeardSourceOff("at the exit");
    };
    const auto close = [&] {
        Drain();
        onAtClose = SourceOn();
        // "A measurement is in progress, ...", then "Close Quorvel ?" after a yes.
        dialogs_.QueueAnswer(c.yes ? DialogButton::Yes : DialogButton::No);
        if (c.yes) dialogs_.QueueAnswer(DialogButton::Yes);
        if (c.path == ClosePath::FileExit)
            Menu("Exit1")->trigger();
        else
            Main().close();
        closeAnswered = true;
        heldAfterClose = app_.core.work.DrivesSource();
        if (!exited) byClose = Drain();
        if (c.yes && !exited) ExpectEveryHeardSourceOff("after the close");
    };

    // Inside the routine, at the first pass (every 100 ms) that finds the source on.
    std::function<void()> closeWhenOn = [&] {
        Drain();
        if (SourceOn())
            close();
        else
            waits_.pump.After(100, closeWhenOn);
    };
    if (c.source == CloseSource::GeneratorLinkedDuring) {
        // In the first step's dwell; the second step drives the signal generator, the close comes in
        // its dwell.
        waits_.pump.After(500, [&] {
            ConnectGenerator();
            waits_.pump.After(1000, closeWhenOn);
        });
    } else if (timing == CloseTiming::Running) {
        waits_.pump.After(1500, closeWhenOn);
    }
    Start(c.work);
    if (timing == CloseTiming::Held) close();
    if (timing == CloseTiming::StepWait) {
        waits_.pump.After(50, close);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &Main(), Qt::Key_Up);
    }
    ASSERT_TRUE(closeAnswered);
    EXPECT_TRUE(onAtClose);
    const Sent afterWork = Drain();

    if (!c.yes) {
        EXPECT_EQ(dialogs_.Texts(), QStringList{MessageText(44)});
        EXPECT_FALSE(exited);
        EXPECT_TRUE(Main().isVisible());
        EXPECT_TRUE(byClose.analyzer.isEmpty() && byClose.generator.isEmpty());
        EXPECT_TRUE(heldAfterClose);
        // The work went on: a routine on the stack drove the source after the close, held work still
        // holds it.
        if (timing == CloseTiming::Running)
            EXPECT_FALSE(afterWork.analyzer.isEmpty() && afterWork.generator.isEmpty());
        else
            EXPECT_TRUE(app_.core.work.DrivesSource());
        if (c.path == ClosePath::FileExit) EXPECT_TRUE(Main().Timer1().isActive());
        return;
    }

    const QStringList asked{MessageText(44), MessageText(1)};
    EXPECT_FALSE(heldAfterClose && timing != CloseTiming::Running);
    if (c.haltApp) {
        // The process ends inside the close: what the instruments heard until then ends with the
        // source off. (The test's exit returns, so the routine on the stack goes on here as it
        // never does in the program; its links are gone, and nothing reaches the instruments.)
        ASSERT_TRUE(exited);
        EXPECT_EQ(askedAtExit, asked);
        EXPECT_EQ(exit_.codes, QList<int>{0});
        EXPECT_FALSE(byClose.analyzer.isEmpty() && byClose.generator.isEmpty());
        EXPECT_TRUE(afterWork.analyzer.isEmpty()) << afterWork.analyzer.join('|').toStdString();
        EXPECT_TRUE(afterWork.generator.isEmpty()) << afterWork.generator.join('|').toStdString();
        return;
    }

    // Without the immediate exit the close switches the source off at once and waits for the
    // routine on the stack, which winds down without a level or an "on".
    EXPECT_EQ(dialogs_.Texts(), asked);
    EXPECT_FALSE(byClose.analyzer.isEmpty() && byClose.generator.isEmpty());
    ExpectEveryHeardSourceOff("after the work");
    for (const QStringList& wound : {afterWork.analyzer, afterWork.generator})
        EXPECT_EQ(wound.filter(QRegularExpression("^:(SOUR:POW|OUTP 1)")), QStringList{})
            << wound.join('|').toStdString();
    EXPECT_FALSE(app_.core.work.DrivesSource());
    // The close waited for a routine on the stack, whose sessions stayed open under it; held work
    // had none, and the steps followed at once.
    const bool waited = timing == CloseTiming::Running;
    EXPECT_EQ(Main().isVisible(), waited);
    EXPECT_EQ(app_.instruments->visa.IsLoaded(), waited);
    // The retry from the event loop: the steps run without asking again.
    if (waited) EXPECT_TRUE(Main().close());
    EXPECT_FALSE(Main().isVisible());
    EXPECT_EQ(dialogs_.Texts(), asked);
    EXPECT_FALSE(exited);
    EXPECT_FALSE(app_.instruments->visa.IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Works, ImmunityAppClose, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- After Stop, the last command each source gets is its off ------------------------------------

// What a Stop ends: the regulated tests (closed loop "CL" and substitution method mode 2 "SM", one
// frequency or a sweep), the BCI sweep with current monitoring and the generator panel's manual
// stepping; what "Abort Calibration" ends: the calibration and the forward-power run.
enum class StopWork {
    ClPoint,
    ClSweep,
    SmPoint,
    SmSweep,
    BciMonitoredSweep,
    ManualStep,
    Calibration,
    ForwardPower
};
// Where the Stop lands: inside the first reading of the first step, with the source on (a step
// spends most of its time there); before the first level, taken in by the measurement's own event
// dispatch (a click made while the analyzer's set-up blocked the window); inside the 100 ms wait
// of a manual step (an arrow key with "step with cursor keys"); at a moment after the start click
// (it lands in the first event pass at or after it, wherever the run is then).
enum class StopTiming { FirstReading, BeforeFirstLevel, StepWait, Moment };

struct StopCase {
    const char* name;
    StopWork work;
    bool generator;  // the signal generator is the source, else the analyzer's tracking generator
    StopTiming timing;
    quint32 momentMs = 0;  // for StopTiming::Moment
};

bool Aborts(StopWork work) {
    return work == StopWork::Calibration || work == StopWork::ForwardPower;
}

using SW = StopWork;
using ST = StopTiming;
// clang-format off
const StopCase kStopCases[] = {
    // name                              work            generator  timing
    {"ClPointTracking",                  SW::ClPoint,    false,     ST::FirstReading},
    {"ClPointGenerator",                 SW::ClPoint,    true,      ST::FirstReading},
    {"ClSweepTracking",                  SW::ClSweep,    false,     ST::FirstReading},
    {"ClSweepGenerator",                 SW::ClSweep,    true,      ST::FirstReading},
    {"SmPointTracking",                  SW::SmPoint,    false,     ST::FirstReading},
    {"SmPointGenerator",                 SW::SmPoint,    true,      ST::FirstReading},
    {"SmSweepTracking",                  SW::SmSweep,    false,     ST::FirstReading},
    {"SmSweepGenerator",                 SW::SmSweep,    true,      ST::FirstReading},
    {"ClPointBeforeFirstLevelTracking",  SW::ClPoint,    false,     ST::BeforeFirstLevel},
    {"ClSweepBeforeFirstLevelGenerator", SW::ClSweep,    true,      ST::BeforeFirstLevel},
    {"SmPointBeforeFirstLevelGenerator", SW::SmPoint,    true,      ST::BeforeFirstLevel},
    {"SmSweepBeforeFirstLevelTracking",  SW::SmSweep,    false,     ST::BeforeFirstLevel},
    {"ManualStepTracking",               SW::ManualStep, false,     ST::StepWait},
    {"ManualStepGenerator",              SW::ManualStep, true,      ST::StepWait},
    // In the measurement's own event pass, after the step's level (a step's set-up).
    {"BciMonitoredSweepSetUpTracking",   SW::BciMonitoredSweep, false, ST::BeforeFirstLevel},
    {"BciMonitoredSweepSetUpGenerator",  SW::BciMonitoredSweep, true, ST::BeforeFirstLevel},
    {"BciMonitoredSweepTracking",        SW::BciMonitoredSweep, false, ST::FirstReading},
    {"BciMonitoredSweepGenerator",       SW::BciMonitoredSweep, true,  ST::FirstReading},
    // "Abort Calibration" from 0 to 1 s after "Calibrate", and inside the first point's reading.
    {"Calibration0msTracking",           SW::Calibration,  false,   ST::Moment,       0},
    {"Calibration1msTracking",           SW::Calibration,  false,   ST::Moment,       1},
    {"Calibration500msTracking",         SW::Calibration,  false,   ST::Moment,       500},
    {"Calibration1sTracking",            SW::Calibration,  false,   ST::Moment,       1000},
    {"CalibrationReadingTracking",       SW::Calibration,  false,   ST::FirstReading},
    {"Calibration0msGenerator",          SW::Calibration,  true,    ST::Moment,       0},
    {"Calibration1msGenerator",          SW::Calibration,  true,    ST::Moment,       1},
    {"Calibration500msGenerator",        SW::Calibration,  true,    ST::Moment,       500},
    {"Calibration1sGenerator",           SW::Calibration,  true,    ST::Moment,       1000},
    {"CalibrationReadingGenerator",      SW::Calibration,  true,    ST::FirstReading},
    {"ForwardPower0msTracking",          SW::ForwardPower, false,   ST::Moment,       0},
    {"ForwardPower100msTracking",        SW::ForwardPower, false,   ST::Moment,       100},
    {"ForwardPower500msTracking",        SW::ForwardPower, false,   ST::Moment,       500},
    {"ForwardPower1sTracking",           SW::ForwardPower, false,   ST::Moment,       1000},
    {"ForwardPower0msGenerator",         SW::ForwardPower, true,    ST::Moment,       0},
    {"ForwardPower100msGenerator",       SW::ForwardPower, true,    ST::Moment,       100},
    {"ForwardPower500msGenerator",       SW::ForwardPower, true,    ST::Moment,       500},
    {"ForwardPower1sGenerator",          SW::ForwardPower, true,    ST::Moment,       1000},
};
// clang-format on

// A level or an on-switch, in the tracking generator's and the signal generator's spellings.
QStringList Drives(const QStringList& switches) {
    return switches.filter(QRegularExpression("^:(SOUR:POW|OUTP 1)"));
}

class ImmunityAppStop : public ImmunityAppSim {
  protected:
    // The rows of a regulated test around 1.1 MHz (one frequency) or 1 MHz to 1.21 MHz in 10 %
    // steps; the SM tests over a calibration with the forward power at both points.
    void PrepareRegulated(StopWork work) {
        Menu("Immunity1")->trigger();
        const bool sm = work == StopWork::SmPoint || work == StopWork::SmSweep;
        if (sm) {
            Put("src/Immunity/fwd.icl",
                "[Data]\r\nLevel=-30\r\nFreq1=1000000\r\nTG1=-10\r\nFWD1=-20\r\nFreq2=1210000\r\nTG2=-12\r\n"
                "FWD2=-20\r\n");
            Immunity().SetPage(2);
            InImmunity<QComboBox>("ComboBox6")->setCurrentIndex(1);  // the mode 2 tests
            Type(2, "Calibration", "fwd.icl");
        } else {
            Immunity().SetPage(3);
            Type(2, "Level [mA]", "60");
        }
        const bool sweep = work == StopWork::ClSweep || work == StopWork::SmSweep;
        Type(2, "Mode", sweep ? "sweep" : "constant");
        Type(2, "Constant Frequency[Hz]", "1100000");
        Type(2, "Freq Start Sweep[Hz]", "1000000");
        Type(2, "Freq Stop Sweep[Hz]", "1210000");
        Type(2, "Freq Step Sweep[%]", "10");
        Type(2, "Dwell Time Sweep[s]", "1");
    }
    // A BCI sweep with "Current monitoring": every step measures the current after its level.
    void PrepareMonitoredSweep() {
        Menu("Immunity1")->trigger();
        PrepareBciSweep();
        InImmunity<QCheckBox>("CheckBox4")->setChecked(true);
    }
    // The calibration over 1 MHz to 1.21 MHz in 10 % steps, or the forward-power run ("Calibrate"
    // in "Mode2 SM  FWD PWR Measurement") over default.icc's three points.
    void PrepareAborted(StopWork work) {
        Menu("Immunity1")->trigger();
        if (work == StopWork::Calibration) {
            Immunity().SetPage(0);
            PrepareCalibration();
            return;
        }
        Put("src/Immunity/default.icc",
            "[Data]\r\nLevel=-30\r\nFreq1=1000000\r\nTG1=-10\r\nFreq2=1100000\r\nTG2=-11\r\n"
            "Freq3=1210000\r\nTG3=-12\r\n");
        Immunity().SetPage(2);
        InImmunity<QComboBox>("ComboBox6")->setCurrentIndex(1);
    }
    // Generator mode with "step with cursor keys", manual stepping started: the source is on.
    void StartStepping() {
        Menu("G1")->trigger();
        windows_->Window("Form31")->findChild<QCheckBox*>("CheckBox2")->click();
        GeneratorButton(20)->click();
        ASSERT_EQ(app_.applications->generatorPanel.GeneratorButtonState[20], 1);
    }
    // Runs `action` at the first event pass (every 100 ms) that finds the source on.
    void WhenSourceOn(std::function<void()> action) {
        waits_.pump.After(100, [this, action] {
            Drain();
            if (SourceOn())
                action();
            else
                WhenSourceOn(action);
        });
    }
};

class ImmunityAppStopCase : public ImmunityAppStop, public ::testing::WithParamInterface<StopCase> {};

// Stop switches the source off, and nothing the stopped routine still does switches it on again: no
// level and no on-switch reaches either instrument after Stop's off (no corrective measurement
// after a Stop in the first reading, no level from a measurement that took the Stop in before its
// level, no level from a manual step stopped in its wait). The window is idle afterwards.
// The levels among a source's commands that are not its minimum (its off sends the minimum).
QStringList LevelsAbove(const QStringList& switches, double minimum) {
    QStringList above;
    for (const QString& line : switches.filter(QRegularExpression("^:SOUR:POW"))) {
        bool number = false;
        const double level = line.section(' ', -1).toDouble(&number);
        if (!number || level > minimum) above << line;
    }
    return above;
}

// Stop switches the source off, and nothing the stopped routine still does switches it on again: no
// level and no on-switch reaches either instrument after Stop's off (no corrective measurement
// after a Stop in the first reading, no level from a measurement that took the Stop in before its
// level, no level from a manual step stopped in its wait). A monitored BCI step writes no reading
// it never made. Run stays disabled while the stopped test still winds down, and the window is idle
// afterwards. "Abort Calibration" leaves the source as it is until the run's own off, which is the
// next thing either instrument hears: no level but the minimum (the off's own), and nothing after
// the off, whenever the abort comes, with either source.
TEST_P(ImmunityAppStopCase, NothingDrivesTheSourceAfterStopsOff) {
    const StopCase& c = GetParam();
    Connect();
    if (c.generator) ConnectGenerator();
    const bool stepping = c.work == StopWork::ManualStep;
    const bool aborts = Aborts(c.work);
    if (stepping)
        StartStepping();
    else if (aborts)
        PrepareAborted(c.work);
    else if (c.work == StopWork::BciMonitoredSweep)
        PrepareMonitoredSweep();
    else
        PrepareRegulated(c.work);
    Drain();

    QPushButton* run = InImmunity<QPushButton>("BitBtn1");
    bool stopped = false, onAtStop = false, runEnabledAfterStop = true;
    std::optional<bool> runEnabledLater;  // when the stopped routine was still on the stack then
    Sent byStop;
    const auto stop = [&] {
        stopped = true;
        Drain();
        onAtStop = SourceOn();
        if (stepping)
            GeneratorButton(20)->click();
        else if (aborts)
            InImmunity<QPushButton>("Button2")->click();  // "Abort Calibration"
        else
            InImmunity<QPushButton>("BitBtn3")->click();
        byStop = Drain();
        runEnabledAfterStop = run->isEnabled();
        // Later, in a wait of the stopped routine (a reading's), if it is still on the stack.
        waits_.pump.After(100, [&] { runEnabledLater = run->isEnabled(); });
    };
    switch (c.timing) {
        case StopTiming::FirstReading:
            WhenSourceOn(stop);
            break;
        case StopTiming::BeforeFirstLevel:
            // Due at once: the first event pass of the test is the measurement's own, before its
            // level goes out.
            waits_.pump.After(1, stop);
            break;
        case StopTiming::StepWait:
            waits_.pump.After(50, stop);
            break;
        case StopTiming::Moment:
            waits_.pump.After(c.momentMs, stop);
            break;
    }
    if (stepping) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &Main(), Qt::Key_Up);
    } else if (aborts) {
        InImmunity<QPushButton>("Button1")->click();  // "Calibrate"
    } else {
        run->click();
    }
    ASSERT_TRUE(stopped);
    const Sent afterStop = Drain();
    ExpectEveryHeardSourceOff("after the stop");
    EXPECT_TRUE(dialogs_.Texts().isEmpty()) << dialogs_.Texts().join('|').toStdString();

    if (aborts) {
        // The abort itself sends nothing; the run's off follows, with nothing but the minimum level.
        EXPECT_EQ(byStop.analyzer, QStringList{}) << byStop.analyzer.join('|').toStdString();
        EXPECT_EQ(byStop.generator, QStringList{}) << byStop.generator.join('|').toStdString();
        const double minimum = app_.applications->signalSource.MinLevel();
        EXPECT_EQ(LevelsAbove(afterStop.analyzer, minimum), QStringList{})
            << afterStop.analyzer.join('|').toStdString();
        EXPECT_EQ(LevelsAbove(afterStop.generator, minimum), QStringList{})
            << afterStop.generator.join('|').toStdString();
        // Whatever was switched on before the abort heard the off last.
        if (onAtStop) {
            const QStringList& source = c.generator ? afterStop.generator : afterStop.analyzer;
            EXPECT_TRUE(source.contains(":OUTP 0")) << source.join('|').toStdString();
        }
        EXPECT_FALSE(Immunity().Busy().Busy());
        EXPECT_EQ(ModeEntries(), "1111");
        EXPECT_TRUE(Immunity().MemoLines().contains(MessageText(225)));
        return;
    }

    // The Stop landed where the row says: with the source on, or before anything switched it on (a
    // monitored step's measurement comes after the step's level).
    if (c.work != StopWork::BciMonitoredSweep) EXPECT_EQ(onAtStop, c.timing != StopTiming::BeforeFirstLevel);
    const QStringList& stopSource = c.generator ? byStop.generator : byStop.analyzer;
    EXPECT_TRUE(stopSource.contains(":OUTP 0")) << stopSource.join('|').toStdString();
    EXPECT_EQ(Drives(afterStop.analyzer), QStringList{}) << afterStop.analyzer.join('|').toStdString();
    EXPECT_EQ(Drives(afterStop.generator), QStringList{}) << afterStop.generator.join('|').toStdString();
    if (stepping) {
        EXPECT_EQ(app_.applications->generatorPanel.GeneratorButtonState[20], 0);
        return;
    }
    // No reading that was never made ("actual value NANmA NANdBm").
    const QStringList memo = Immunity().MemoLines();
    EXPECT_EQ(memo.filter("nan", Qt::CaseInsensitive), QStringList{}) << memo.join('\n').toStdString();
    // Run starts nothing while the stopped test winds down: it shows so, and comes back at its end.
    EXPECT_FALSE(runEnabledAfterStop);
    EXPECT_NE(runEnabledLater, std::optional<bool>(true));
    EXPECT_TRUE(run->isEnabled());
    EXPECT_FALSE(Immunity().Busy().Busy());
    EXPECT_EQ(ModeEntries(), "1111");
    EXPECT_TRUE(memo.contains(MessageText(243)));
}

INSTANTIATE_TEST_SUITE_P(Works, ImmunityAppStopCase, ::testing::ValuesIn(kStopCases),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             return std::string(info.param.name);
                         });

// What was stopped before the close, with its routine still on the stack: a regulated test stopped
// in its first reading, or a periodic pulse whose stop click came in a ramp down (the pulse ends
// its cycle: the ramp down still sends its levels, and then its switch-off).
enum class StoppedWork { ClPoint, SmSweep, PeriodicPulse };

struct StopCloseCase {
    const char* name;
    StoppedWork work;
    bool generator;
    bool haltApp;
};

// clang-format off
const StopCloseCase kStopCloseCases[] = {
    // name                              work                        generator  halt
    {"ClPointTracking",                  StoppedWork::ClPoint,       false,     true},
    {"ClPointNoHaltGenerator",           StoppedWork::ClPoint,       true,      false},
    {"SmSweepGenerator",                 StoppedWork::SmSweep,       true,      true},
    {"SmSweepNoHaltTracking",            StoppedWork::SmSweep,       false,     false},
    {"PulseTracking",                    StoppedWork::PeriodicPulse, false,     true},
    {"PulseGenerator",                   StoppedWork::PeriodicPulse, true,      true},
    {"PulseNoHaltTracking",              StoppedWork::PeriodicPulse, false,     false},
};
// clang-format on

class ImmunityAppStopThenClose : public ImmunityAppStop,
                                 public ::testing::WithParamInterface<StopCloseCase> {};

// Stop (a test's, or the pulse's stop click), then the program's close while the stopped routine is
// still on the stack: the close asks as for running work and switches the source off as Stop does,
// whatever the routine would still send. With the immediate exit the process ends with every source
// off; without it the routine winds down with no level or on-switch reaching an instrument, and the
// close finishes once it has returned.
TEST_P(ImmunityAppStopThenClose, TheCloseSwitchesTheSourceOffForAStoppedRoutine) {
    const StopCloseCase& c = GetParam();
    app_.core.settings.HaltApp = c.haltApp;
    Connect();
    if (c.generator) ConnectGenerator();
    const bool pulse = c.work == StoppedWork::PeriodicPulse;
    if (pulse) {
        Menu("G1")->trigger();
        windows_->Window("Form31")->findChild<QRadioButton*>("RadioButton14")->click();  // periodic
    } else {
        PrepareRegulated(c.work == StoppedWork::ClPoint ? StopWork::ClPoint : StopWork::SmSweep);
    }
    Drain();

    bool exited = false, closed = false;
    Sent byClose, betweenStopAndClose;
    exit_.atExit = [&] {
        exited = true;
        byClose = Drain();
        ExpectEveryHeardSourceOff("at the exit");
    };
    const auto close = [&] {
        betweenStopAndClose = Drain();
        dialogs_.QueueAnswer(DialogButton::Yes);  // "A measurement is in progress, ..."
        dialogs_.QueueAnswer(DialogButton::Yes);  // "Close Quorvel ?"
        Main().close();
        closed = true;
        if (!exited) byClose = Drain();
    };
    if (pulse) {
        // The stop click in the first ramp down's wait (the only waits of a pulse that let events
        // in; 333 ms each), the close in the next one, after the ramp's next level.
        waits_.pump.After(1, [&] {
            GeneratorButton(19)->click();
            Drain();
            waits_.pump.After(400, close);
        });
        GeneratorButton(19)->click();
    } else {
        WhenSourceOn([&] {
            InImmunity<QPushButton>("BitBtn3")->click();
            Drain();
            waits_.pump.After(100, close);  // still inside the first reading
        });
        InImmunity<QPushButton>("BitBtn1")->click();
    }
    ASSERT_TRUE(closed);
    const Sent afterWork = Drain();

    EXPECT_EQ(dialogs_.Texts(), (QStringList{MessageText(44), MessageText(1)}));
    // The pulse's ramp down drove the source after its stop click; the test sent nothing after Stop.
    const QStringList& between = c.generator ? betweenStopAndClose.generator : betweenStopAndClose.analyzer;
    EXPECT_EQ(Drives(between).isEmpty(), !pulse) << between.join('|').toStdString();
    // The close's own switch-off.
    const QStringList& closeSource = c.generator ? byClose.generator : byClose.analyzer;
    EXPECT_TRUE(closeSource.contains(":OUTP 0")) << closeSource.join('|').toStdString();
    if (c.haltApp) {
        ASSERT_TRUE(exited);
        EXPECT_TRUE(afterWork.analyzer.isEmpty() && afterWork.generator.isEmpty());
        return;
    }
    EXPECT_FALSE(exited);
    EXPECT_EQ(Drives(afterWork.analyzer), QStringList{}) << afterWork.analyzer.join('|').toStdString();
    EXPECT_EQ(Drives(afterWork.generator), QStringList{}) << afterWork.generator.join('|').toStdString();
    ExpectEveryHeardSourceOff("after the work");
    EXPECT_FALSE(app_.core.work.DrivesSource());
    // The retry from the event loop closes the sessions.
    EXPECT_TRUE(Main().close());
    EXPECT_FALSE(app_.instruments->visa.IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Works, ImmunityAppStopThenClose, ::testing::ValuesIn(kStopCloseCases),
                         [](const ::testing::TestParamInfo<StopCloseCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- The covered generator panel starts nothing --------------------------------------------------

// After a visit to Generator mode its panel lies under the immunity window. Inside a sweep's dwell
// the Tab key reaches none of its controls, Space on its manual-stepping button starts nothing, and
// neither does a click that arrives all the same: the analyzer hears nothing between the sweep's
// steps. Back in Generator mode the panel takes keys again.
TEST_F(ImmunityAppTest, TheCoveredGeneratorPanelStartsNoManualSteppingInsideASweep) {
    Connect();
    MakeShown();
    Menu("G1")->trigger();
    Menu("Immunity1")->trigger();
    PrepareBciSweep();
    QWidget* panel = windows_->Window("Form31");
    QToolButton* manual = GeneratorButton(20);
    ASSERT_TRUE(panel->isVisible());  // still there, under the immunity window

    bool fired = false;
    QStringList reachable, sent;
    int stepping = -1;
    waits_.pump.After(1500, [&] {
        fired = true;
        AnalyzerLog();  // the sweep's own commands so far
        for (QWidget* w = Main().nextInFocusChain(); w != &Main(); w = w->nextInFocusChain())
            if (panel->isAncestorOf(w) && w->isVisibleTo(&Main()) && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus) != 0)
                reachable << w->objectName();
        manual->setFocus(Qt::TabFocusReason);
        QTest::keyClick(manual, Qt::Key_Space);
        ForceClick(manual);
        sent = AnalyzerLog();
        stepping = app_.applications->generatorPanel.GeneratorButtonState[20];
    });
    InImmunity<QPushButton>("BitBtn1")->click();
    ASSERT_TRUE(fired);
    EXPECT_TRUE(reachable.isEmpty()) << reachable.join(' ').toStdString();
    EXPECT_TRUE(sent.isEmpty()) << sent.join('|').toStdString();
    EXPECT_EQ(stepping, 0);
    EXPECT_TRUE(dialogs_.Texts().isEmpty()) << dialogs_.Texts().join('|').toStdString();
    EXPECT_EQ(Immunity().MemoLines().filter(" Set generator ").size(), 3);

    Menu("G1")->trigger();
    manual->setFocus(Qt::TabFocusReason);
    QTest::keyClick(manual, Qt::Key_Space);
    EXPECT_EQ(app_.applications->generatorPanel.GeneratorButtonState[20], 1);
    EXPECT_FALSE(AnalyzerLog().isEmpty());
    manual->click();
    EXPECT_EQ(app_.applications->generatorPanel.GeneratorButtonState[20], 0);
}

// ---- The main window's own controls under a mode window -------------------------------------------

// The run strip's controls these tests press or look at, found by their names in the strip's widget.
struct RunControls {
    QAbstractButton* play;
    QAbstractButton* pause;
    QAbstractButton* stop;
    QAbstractButton* prescan;
    QAbstractButton* trackingOn;
    QAbstractButton* faderCompensation;
    QWidget* segmentList1;
};

RunControls FindRunControls(RunStrip& strip) {
    const auto button = [&strip](const char* name) {
        auto* found = strip.Widget()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    QWidget* list = nullptr;
    for (QWidget* w : strip.SegmentLists())
        if (w->objectName() == QStringLiteral("CheckListBox1")) list = w;
    EXPECT_NE(list, nullptr);
    return {button("BitBtn1"),
            button("BitBtn3"),
            button("BitBtn2"),
            button("CheckBox52"),
            button("CheckBox39"),
            button("CheckBox37"),
            list};
}

// Every mode window covers the main window's client area whole: the run strip, the language box, the
// chart panel, the right-hand panel, the messages and the peak lists (and the project grid's pop-up
// list when it is open). Under a mode window the Tab key stays in that window, and Space on a covered
// control does nothing: Play starts no run, "Prescan" keeps its tick, and "Tracking Gen" "On" (its
// group shown by the Options window) does not switch the tracking generator, the immunity test's
// source: the analyzer hears nothing. Back in EMC mode the Tab key takes its old way, and the same
// keys reach the controls again.
TEST_F(ImmunityAppTest, TheMainWindowsOwnControlsTakeNoKeyUnderAModeWindow) {
    Connect();
    MakeShown();
    const RunControls run = FindRunControls(*windows_->runStrip);
    windows_->runStrip->SetTrackingGroupVisible(true);
    QApplication::setActiveWindow(&Main());
    QWidget* client = Main().findChild<QWidget*>(QStringLiteral("ClientArea"));
    auto* popup = Main().findChild<QListWidget*>(QStringLiteral("FileListBox2"));
    ASSERT_NE(client, nullptr);
    ASSERT_NE(popup, nullptr);
    // The controls the Tab key can stop at, in its order.
    const auto tabStops = [&] {
        QStringList chain;
        for (QWidget* w = Main().nextInFocusChain(); w != &Main(); w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->focusProxy() == nullptr && w->isVisibleTo(&Main()) &&
                w->isEnabled())
                chain << w->objectName();
        return chain;
    };
    const QStringList emcStops = tabStops();
    for (const char* name :
         {"BitBtn1", "CheckBox52", "CheckBox39", "ComboBox6", "Button3", "ValueListEditor1"})
        ASSERT_TRUE(emcStops.contains(name)) << name;
    int allStops = 0;
    for (QWidget* w = Main().nextInFocusChain(); w != &Main(); w = w->nextInFocusChain()) ++allStops;
    // Space on each, as the user would with the control focused; "1" where the analyzer heard it.
    const auto pressSpace = [&] {
        QString heard;
        for (QAbstractButton* control : {run.play, run.prescan, run.trackingOn}) {
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, Qt::Key_Space);
            heard += AnalyzerLog().isEmpty() ? '0' : '1';
        }
        return heard;
    };

    const struct {
        const char* name;
        std::vector<int> modes;  // switched to in this order (ClickRate's entry is hidden)
        const char* window;      // the mode's own window
    } cases[] = {
        {"RF coverage", {2}, "Frame141"}, {"Generator", {3}, "Form31"},
        {"Immunity", {4}, "Form26"},      {"Immunity over the generator panel", {3, 4}, "Form26"},
        {"ClickRate", {5}, "Form28"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popup->show();  // left open by the grid's "Edit" in EMC mode
        for (int mode : c.modes) Main().Frame().SwitchMode(mode);
        QWidget* window = QString(c.window) == "Frame141" ? &Main().Coverage() : windows_->Window(c.window);
        ASSERT_TRUE(window->isVisible());

        // As many Tab presses as the window has controls, from wherever the switch left the focus.
        QStringList reached, covered;
        for (int i = 0; i <= allStops; ++i) {
            QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : &Main();
            QTest::keyClick(from, Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == nullptr) continue;
            reached << now->objectName();
            if (!window->isAncestorOf(now)) covered << now->objectName();
        }
        EXPECT_FALSE(reached.isEmpty());
        EXPECT_TRUE(covered.isEmpty()) << covered.join(' ').toStdString();
        QStringList stopsUnder;
        for (QWidget* w = Main().nextInFocusChain(); w != &Main(); w = w->nextInFocusChain())
            if ((client->isAncestorOf(w) || w == popup) && (w->focusPolicy() & Qt::TabFocus) &&
                w->isVisibleTo(&Main()) && w->isEnabled())
                stopsUnder << w->objectName();
        EXPECT_TRUE(stopsUnder.isEmpty()) << stopsUnder.join(' ').toStdString();

        const bool prescan = run.prescan->isChecked();
        EXPECT_EQ(pressSpace(), "000");
        EXPECT_EQ(run.prescan->isChecked(), prescan);
        EXPECT_FALSE(run.trackingOn->isChecked());
        EXPECT_FALSE(app_.core.runFlags.RunActive);

        Menu("EMC1")->trigger();
        // The focus leaves with the mode's window for a control of the client area.
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus != nullptr && (client->isAncestorOf(focus) || focus == popup))
            << (focus ? focus->objectName().toStdString() : "none");
        popup->hide();
        EXPECT_EQ(tabStops(), emcStops);
    }

    // In EMC mode the keys reach them again: Play runs, "Prescan" flips, "On" switches the tracking
    // generator on.
    const bool prescan = run.prescan->isChecked();
    EXPECT_EQ(pressSpace(), "101");
    EXPECT_NE(run.prescan->isChecked(), prescan);
    EXPECT_TRUE(run.trackingOn->isChecked());
}

// The cover leaves each control's own state alone. A control that a rule of its own holds disabled
// (Pause and Stop with no run, the segment lists and "Fader Comp." until they are of use, Play while
// the EN 61000-4-20 window is open, the project grid and Play inside a run) is still disabled when
// the client area comes back after a mode window, every other control is enabled again, and a rule
// that enables a control under the cover (the EN 61000-4-20 window closed) shows on the return.
TEST_F(ImmunityAppTest, TheMainWindowsControlsKeepTheirOwnStateUnderAModeWindow) {
    Connect();
    MakeShown();
    const RunControls run = FindRunControls(*windows_->runStrip);
    QWidget* grid = windows_->projectGridStrip->Grid();
    QWidget* client = Main().findChild<QWidget*>(QStringLiteral("ClientArea"));
    ASSERT_NE(client, nullptr);
    using States = std::map<QWidget*, bool>;
    const auto states = [&] {
        States enabled;
        for (QWidget* w : client->findChildren<QWidget*>()) enabled[w] = w->isEnabled();
        return enabled;
    };
    // The controls whose state differs, "+" enabled, "-" disabled, as they are now.
    const auto changed = [&](const States& before) {
        QStringList names;
        for (const auto& [w, on] : states())
            if (const auto it = before.find(w); it != before.end() && it->second != on)
                names << (on ? "+" : "-") + (w->objectName().isEmpty() ? QString(w->metaObject()->className())
                                                                       : w->objectName());
        return names;
    };
    const auto disabledOwn = [&] {
        QStringList names;
        for (QWidget* w : {static_cast<QWidget*>(run.play), static_cast<QWidget*>(run.pause),
                           static_cast<QWidget*>(run.stop), static_cast<QWidget*>(run.segmentList1),
                           static_cast<QWidget*>(run.faderCompensation), static_cast<QWidget*>(grid)})
            if (!w->isEnabled()) names << w->objectName();
        return names;
    };
    // Round the given modes and back to EMC; the client area is covered on the way.
    const auto visit = [&](std::initializer_list<int> modes) {
        for (int mode : modes) Main().Frame().SwitchMode(mode);
        EXPECT_FALSE(client->isEnabled());
        EXPECT_FALSE(run.stop->isEnabled());
        Menu("EMC1")->trigger();
        EXPECT_TRUE(client->isEnabled());
    };

    // No run: Pause, Stop, the segment lists and "Fader Comp." are held by their own rules.
    const States start = states();
    EXPECT_EQ(disabledOwn(), (QStringList{"BitBtn3", "BitBtn2", "CheckListBox1", "CheckBox37"}));
    for (const auto& modes : {std::initializer_list<int>{4}, {3, 4}, {2}, {5}}) visit(modes);
    EXPECT_EQ(changed(start), QStringList{});

    // "Calculate": Play stays held while the EN 61000-4-20 window is open; closed under the cover,
    // Play is there again in EMC mode.
    Main().findChild<QPushButton*>(QStringLiteral("Button24"))->click();
    QWidget* tem = windows_->Window("Form22");
    ASSERT_TRUE(tem->isVisible());
    visit({4});
    EXPECT_EQ(disabledOwn(), (QStringList{"BitBtn1", "BitBtn3", "BitBtn2", "CheckListBox1", "CheckBox37"}));
    Menu("Immunity1")->trigger();
    EXPECT_TRUE(tem->close());
    EXPECT_FALSE(run.play->isEnabled());  // covered
    Menu("EMC1")->trigger();
    EXPECT_EQ(changed(start), QStringList{});

    // Inside a run Play and the project grid are held and Pause and Stop are free; the Mode menu
    // leaves "Immunity" to the user.
    Put("one.seg",
        "[Data]\r\nFRQa__1=150000\r\nFRQb__1=30000000\r\nBW____1=9000\r\nSweep_1=100\r\nAtt___1=10\r\n"
        "PreAmp1=off\r\nDetector1=POS\r\n");
    app_.measurement->segmentOps.LoadSegmentFile(SegmentTableId::Set1Segments, folder_.path() + "/one.seg");
    ASSERT_EQ(app_.measurement->tables.Set1Segments.Count, 1);
    bool fired = false;
    QStringList inside, after;
    waits_.pump.After(100, [&] {
        fired = true;
        if (!app_.core.runFlags.RunActive) return;
        const States running = states();
        inside = disabledOwn();
        Menu("Immunity1")->trigger();
        EXPECT_FALSE(client->isEnabled());
        EXPECT_FALSE(run.stop->isEnabled());
        Menu("EMC1")->trigger();
        after = changed(running);
        EXPECT_TRUE(run.stop->isEnabled());
    });
    run.play->click();
    ASSERT_TRUE(fired);
    EXPECT_EQ(inside, (QStringList{"BitBtn1", "CheckListBox1", "CheckBox37", "ValueListEditor1"}));
    EXPECT_EQ(after, QStringList{});
    EXPECT_FALSE(app_.core.runFlags.RunActive);
    EXPECT_EQ(changed(start), QStringList{});
}

// ---- No project is loaded under a run ----------------------------------------------------------

// The refusal is written where the user acts: the immunity window covers the main window's messages.
TEST_F(ImmunityAppTest, LoadImmProjInsideASweepsDwellLeavesTheRowsAndSaysSoInTheWindow) {
    Put("src/Immunity/other.imm",
        "[SetUp]\r\nCAL=none\r\n[SetUp1]\r\nStart_Hz=150000\r\nStop_Hz=80000000\r\nSingle=150000\r\n"
        "[SetUp3]\r\nStep_Pct=5\r\nDwell=9\r\nMode=constant\r\nCAL=none\r\n");
    Connect();
    MakeShown();
    Menu("Immunity1")->trigger();
    PrepareBciSweep();
    QStringList rowsBefore, rowsInside, memoBefore, memoInside;
    bool windowShown = false;
    waits_.pump.After(1500, [&] {
        rowsBefore = TestRows();
        memoBefore = Immunity().MemoLines();
        dialogs_.QueueFileName(Src() + "Immunity/other.imm");
        Menu("load1")->trigger();
        rowsInside = TestRows();
        const auto* memo = InImmunity<QPlainTextEdit>("Memo1");
        memoInside = memo->toPlainText().split('\n');
        windowShown = memo->isVisible();
    });
    InImmunity<QPushButton>("BitBtn1")->click();
    ASSERT_FALSE(rowsBefore.isEmpty());
    EXPECT_EQ(rowsInside, rowsBefore);
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(memoInside, memoBefore + QStringList{MessageText(402)});
    EXPECT_TRUE(dialogs_.Records().isEmpty());  // not even the file dialog
    EXPECT_EQ(MainMessagePanel().Lines().back().text, MessageText(402));
    // The sweep ran through its three steps.
    EXPECT_EQ(Immunity().MemoLines().filter(" Set generator ").size(), 3);

    // Afterwards the same entry loads it (the file name queued above was never asked for).
    Menu("load1")->trigger();
    EXPECT_EQ(Row(2, "Mode"), "constant");
    EXPECT_EQ(Row(2, "Dwell Time Sweep[s]"), "9");
}

// ---- Saved projects keep their files ------------------------------------------------------------

TEST_F(ImmunityAppTest, SavedProjectsKeepTheFilesSubFolders) {
    // The picked files in sub-folders, and decoys of the same names where a bare name would lead.
    Put("src/Immunity/sub/a.icl",
        "[Data]\r\nLevel=-30\r\nFreq1=1000000\r\nTG1=-14\r\nFreq2=2000000\r\nTG2=-14\r\n");
    Put("src/Immunity/a.icl",
        "[Data]\r\nLevel=-30\r\nFreq1=1000000\r\nTG1=-13\r\nFreq2=2000000\r\nTG2=-13\r\n");
    Put("src/comp/amplifiers/sub/b.amp", "[Data]\r\nLevel=0\r\nFreq1=1000000\r\nLev1=20\r\n");
    Put("src/comp/amplifiers/b.amp", "[Data]\r\nLevel=0\r\nFreq1=1000000\r\nLev1=30\r\n");
    ASSERT_TRUE(QDir(Src()).mkpath("Immunity"));
    Connect();
    Menu("Immunity1")->trigger();
    Immunity().SetPage(2);  // shows "VSWR Bridge"
    Pick(1, "VSWR Bridge", Src() + "comp/amplifiers/sub/b.amp");
    Pick(2, "Calibration", Src() + "Immunity/sub/a.icl");
    ASSERT_EQ(Row(1, "VSWR Bridge"), "comp/amplifiers/sub/b.amp");
    ASSERT_EQ(Row(2, "Calibration"), "sub/a.icl");
    ASSERT_EQ(app_.applications->immunity.VswrBridgeTable[1].p, "20");

    const QString project = Src() + "Immunity/p.imm";
    dialogs_.QueueFileName(project);
    Menu("updateexisting1")->trigger();
    {
        const IniFile saved(project);
        EXPECT_EQ(saved.ReadString("SetUp", "CAL", "<missing>"), "sub/b.amp");
        for (const char* section : {"SetUp0", "SetUp3"})
            EXPECT_EQ(saved.ReadString(section, "CAL", "<missing>"), "sub/a.icl") << section;
    }

    Type(1, "VSWR Bridge", "none");
    Type(2, "Calibration", "none");
    dialogs_.QueueFileName(project);
    Menu("load1")->trigger();
    EXPECT_EQ(Row(1, "VSWR Bridge"), "comp/amplifiers/sub/b.amp");
    EXPECT_EQ(Row(2, "Calibration"), "sub/a.icl");

    // Run on the CDN page reads the row's calibration: -14 dBm at 1 MHz, not the decoy's -13.
    Immunity().SetPage(0);
    Type(2, "Mode", "constant");
    Type(2, "Constant Frequency[Hz]", "1000000");
    InImmunity<QPushButton>("BitBtn1")->click();
    EXPECT_EQ(app_.applications->immunity.CalibrationTable[1].p, "-14");
    EXPECT_TRUE(AnalyzerLog().contains(":SOUR:POW:LEV:IMM:AMPL -14"));
    InImmunity<QPushButton>("BitBtn3")->click();
    // The bridge row reads the sub-folder's file too.
    Immunity().SetPage(2);
    Type(1, "VSWR Bridge", Row(1, "VSWR Bridge"));
    EXPECT_EQ(app_.applications->immunity.VswrBridgeTable[1].p, "20");

    // An older project's bare names load as they always did, and a file directly in the usual
    // folder is saved as a bare name again.
    Put("src/Immunity/old.imm", "[SetUp]\r\nCAL=b.amp\r\n[SetUp3]\r\nCAL=a.icl\r\n");
    dialogs_.QueueFileName(Src() + "Immunity/old.imm");
    Menu("load1")->trigger();
    EXPECT_EQ(Row(1, "VSWR Bridge"), "comp/amplifiers/b.amp");
    EXPECT_EQ(Row(2, "Calibration"), "a.icl");
    dialogs_.QueueFileName(project);
    Menu("updateexisting1")->trigger();
    const IniFile again(project);
    EXPECT_EQ(again.ReadString("SetUp", "CAL", "<missing>"), "b.amp");
    EXPECT_EQ(again.ReadString("SetUp0", "CAL", "<missing>"), "a.icl");
}

// ---- One calibration folder ---------------------------------------------------------------------

// The data root's immunity folder as the start found it: made by the start itself in an empty data
// root, or made by hand in lower case before the start (as older installations have it).
struct ImmunityFolderCase {
    const char* name;
    const char* madeBefore;  // below the data root; nullptr: nothing
    const char* inUse;       // the one folder below src/
};

const ImmunityFolderCase kImmunityFolderCases[] = {
    {"MadeByTheStart", nullptr, "Immunity"},
    {"MadeByHandInLowerCase", "src/immunity", "immunity"},
};

class ImmunityAppFolder : public ImmunityAppTest, public ::testing::WithParamInterface<ImmunityFolderCase> {
  protected:
    void SetUp() override {
        if (GetParam().madeBefore != nullptr) ASSERT_TRUE(QDir(folder_.path()).mkpath(GetParam().madeBefore));
        ImmunityAppTest::SetUp();
    }
};

// Every file of the calibrations goes through the one folder, as does the packages' dialog: "..."
// takes a file from it, the row's list offers its files, a CDN test reads the row's file, the
// save dialog opens there, "SM current calibration" saves default.icc there and the FWD PWR mode's
// Calibrate reads it back.
TEST_P(ImmunityAppFolder, CalibrationsLiveInTheOneFolderTheStartFound) {
    const QString inUse = QString::fromLatin1(GetParam().inUse);
    const QString folder = Src() + inUse + "/";
    ASSERT_EQ(QDir(Src()).entryList({"immunity"}, QDir::Dirs), QStringList{inUse});  // no second one
    const QByteArray calibration =
        "[Data]\r\nLevel=-30\r\nFreq1=1000000\r\nTG1=-14\r\nFreq2=1210000\r\nTG2=-12\r\n";
    Put("src/" + inUse + "/sub/a.icl", calibration);
    Put("src/" + inUse + "/b.icl", calibration);
    Connect();
    Menu("Immunity1")->trigger();
    const auto folderOf = [](const DialogRecord& record) { return QDir::cleanPath(record.file.folder); };

    // "..." opens in the folder and names the file below it.
    Immunity().SetPage(2);
    Pick(2, "Calibration", folder + "sub/a.icl");
    ASSERT_EQ(dialogs_.Records().size(), 1);
    EXPECT_EQ(folderOf(dialogs_.Records()[0]), QDir::cleanPath(folder));
    EXPECT_EQ(Row(2, "Calibration"), "sub/a.icl");
    EXPECT_EQ(app_.applications->immunity.CalibrationTable[1].p, "-14");

    // "SM current calibration": a calibration run, then its save writes default.icc without a
    // question, and the rebuilt list offers the folder's files.
    InImmunity<QComboBox>("ComboBox6")->setCurrentIndex(0);
    PrepareCalibration();
    InImmunity<QPushButton>("Button1")->click();
    ImmunityTables& tables = app_.applications->immunity;
    ASSERT_GT(tables.CalibrationTable.Count(), 0);
    const FrepowTable calibrated = tables.CalibrationTable;
    InImmunity<QPushButton>("Button3")->click();
    EXPECT_TRUE(QFileInfo(folder + "default.icc").isFile());
    EXPECT_EQ(Immunity().MemoLines().last(), MessageText(326));
    EXPECT_EQ(Rows(2).PickList(Rows(2).FindRow("Calibration")), (QStringList{"none", "b.icl", "sub/a.icl"}));

    // "SM FWD PWR Measurement": Calibrate reads default.icc back, no box 354.
    tables.CalibrationTable.SetCount(0);
    InImmunity<QComboBox>("ComboBox6")->setCurrentIndex(1);
    InImmunity<QPushButton>("Button1")->click();
    EXPECT_FALSE(dialogs_.Texts().contains(MessageText(354)));
    ASSERT_EQ(tables.CalibrationTable.Count(), calibrated.Count());
    EXPECT_EQ(tables.CalibrationTable[1].f, calibrated[1].f);
    EXPECT_EQ(tables.CalibrationTable[1].p, calibrated[1].p);

    // A CDN test reads the row's file: the source gets its level, not box 224.
    Immunity().SetPage(0);
    Type(2, "Mode", "constant");
    Type(2, "Constant Frequency[Hz]", "1000000");
    AnalyzerLog();
    InImmunity<QPushButton>("BitBtn1")->click();
    EXPECT_FALSE(dialogs_.Texts().contains(MessageText(224)));
    EXPECT_TRUE(AnalyzerLog().contains(":SOUR:POW:LEV:IMM:AMPL -14"));
    InImmunity<QPushButton>("BitBtn3")->click();

    // The CDN save dialog opens in the folder; the saved file joins the list.
    dialogs_.ClearRecords();
    dialogs_.QueueFileName(folder + "c.icl");
    InImmunity<QPushButton>("Button3")->click();
    ASSERT_EQ(dialogs_.Records().size(), 1);
    EXPECT_EQ(dialogs_.Records()[0].file.title, "Save calibration settings");
    EXPECT_EQ(folderOf(dialogs_.Records()[0]), QDir::cleanPath(folder));
    EXPECT_TRUE(QFileInfo(folder + "c.icl").isFile());
    EXPECT_TRUE(Rows(2).PickList(Rows(2).FindRow("Calibration")).contains("c.icl"));

    // The packages' dialog opens in the same folder.
    dialogs_.ClearRecords();
    dialogs_.QueueFileName(std::nullopt);
    Menu("updateexisting1")->trigger();
    ASSERT_EQ(dialogs_.Records().size(), 1);
    EXPECT_EQ(folderOf(dialogs_.Records()[0]), QDir::cleanPath(folder));
}

INSTANTIATE_TEST_SUITE_P(Folders, ImmunityAppFolder, ::testing::ValuesIn(kImmunityFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both spellings side by side before the start: "src/Immunity/" is the row's folder, and a file
// picked from "src/immunity/" is refused with that folder named, in the window it was picked in.
class ImmunityAppTwoSpellings : public ImmunityAppTest {
  protected:
    void SetUp() override {
        for (const char* folder : {"src/Immunity", "src/immunity"})
            ASSERT_TRUE(QDir(folder_.path()).mkpath(folder));
        ImmunityAppTest::SetUp();
    }
};

TEST_F(ImmunityAppTwoSpellings, AFileFromTheOtherSpellingIsRefusedWithTheRowsFolderNamed) {
    Put("src/immunity/a.icl", "[Data]\r\nLevel=-30\r\nFreq1=1000000\r\nTG1=-14\r\n");
    Menu("Immunity1")->trigger();
    Immunity().SetPage(2);
    const QString before = Row(2, "Calibration");
    Pick(2, "Calibration", Src() + "immunity/a.icl");
    EXPECT_EQ(Immunity().MemoLines().mid(Immunity().MemoLines().size() - 2),
              (QStringList{MessageText(400) + " " + Src() + "immunity/a.icl",
                           MessageText(414) + " " + Src() + "Immunity/"}));
    EXPECT_EQ(Row(2, "Calibration"), before);
    if (qEnvironmentVariableIsSet("QV_SCREENSHOT_DIR")) {
        // The immunity window at the width of a 1366 px screen, its messages on the right.
        Immunity().resize(1366, 740);
        Immunity().grab().save(qEnvironmentVariable("QV_SCREENSHOT_DIR") + "/immunity_other_spelling.png");
    }
}

// ---- The current probe has a table of its own ---------------------------------------------------

// The table editor open on a cable table with an edit not saved yet and Reduction ticked; the
// "Current Probe" row committed by typing and by "...": the editor keeps its rows, edit, file name,
// kind and I2E boxes, and the probe line is stepped between all its rows as on its own.
TEST_F(ImmunityAppTest, CurrentProbeLeavesTheTableOpenInTheEditor) {
    Put("src/comp/others/a.cac", "[Data]\r\nFreq1=150000\r\nLev1=1\r\n");
    QByteArray probe = "[Option I2E]\r\nLength=0.5\r\nDistance=1\r\n[Data]\r\n";
    for (int i = 1; i <= 30; ++i)
        probe +=
            QStringLiteral("Freq%1=%2\r\nLev%1=%3\r\n").arg(i).arg(100000 * i).arg(-10 - i % 7).toLatin1();
    Put("src/comp/current probes/p.lsc", probe);
    const QString probePath = Src() + "comp/current probes/p.lsc";

    dialogs_.QueueAnswer(DialogButton::Yes);
    Menu("EditCable1")->trigger();
    auto* list = windows_->Window("Form3")->findChild<QListWidget*>("FileListBox1");
    ASSERT_EQ(list->item(0)->text(), "comp/others/a.cac");
    list->setCurrentRow(0);
    emit list->itemDoubleClicked(list->item(0));
    TableDocument& open = app_.datafiles->editorTable;
    ASSERT_EQ(open.Cell(2, 1), "1");
    const QString openName = open.Edit3;
    ASSERT_TRUE(openName.endsWith("a.cac"));
    open.SetCell(2, 1, "1.5");  // an edit not saved yet
    open.CheckBox1 = true;      // Reduction, every 20th row
    open.SpinEdit1 = 20;
    const int kind = app_.datafiles->editor.EditorKind;
    const QString i2eLength = open.Edit6;

    // The line the probe file gives on its own.
    TableDocument fresh;
    ASSERT_TRUE(LoadLscFile(fresh, app_.datafiles->env, probePath, QLatin1Char('n')));
    ChartModel scratch;
    ChartSeries& expected = scratch.Series(ChartRole::CurrentProbe);
    PlotGridTable(fresh, TablePlotEnv{}, expected, QColor(0, 128, 0), 0);
    ASSERT_GT(expected.Count(), 30);

    Immunity().SetPage(1);  // shows "Current Probe"
    const ChartSeries& line = app_.chart.Series(ChartRole::CurrentProbe);
    const auto check = [&](const char* how) {
        EXPECT_EQ(open.Edit3, openName) << how;
        EXPECT_EQ(open.RowCount(), 2) << how;
        EXPECT_EQ(open.Cell(1, 1), "150000") << how;
        EXPECT_EQ(open.Cell(2, 1), "1.5") << how;
        EXPECT_EQ(open.Edit6, i2eLength) << how;
        EXPECT_EQ(app_.datafiles->editor.EditorKind, kind) << how;
        EXPECT_EQ(line.Count(), expected.Count()) << how;
        EXPECT_EQ(line.XValues(), expected.XValues()) << how;
        EXPECT_EQ(line.YValues(), expected.YValues()) << how;
    };
    Type(2, "Current Probe", "comp/current probes/p.lsc");
    EXPECT_EQ(Immunity().MemoLines().last(), "Info: Current Probe loaded: comp/current probes/p.lsc");
    check("typed");
    app_.chart.Series(ChartRole::CurrentProbe).Clear();
    Pick(2, "Current Probe", probePath);
    check("picked");
}

}  // namespace
