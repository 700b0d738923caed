// The frame of the main window, offscreen, on the whole start-up against an empty program folder.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <dlfcn.h>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/calculator_launcher.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_frame.h"
#include "core/virtual_clock.h"
#include "instruments/ui/connection_window.h"
#include "measurement/measurement_context.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"
#include "qstring_printer.h"
#include "tools/analyzer_sim/qvsim_api.h"

using namespace quorvel;

namespace {

class LauncherSpy : public ProcessLauncher {
  public:
    bool StartDetached(const QString& p, const QStringList& a, const QString& w) override {
        calls << (QStringList{p, w} + a);
        return true;
    }
    bool OpenDocument(const QString& path) override {
        opened << path;
        return true;
    }
    QList<QStringList> calls;
    QStringList opened;
};

// The connection check's result as a test sets it.
class CheckResultLink : public NoInstrumentLink {
  public:
    int ConnectionValid() override { return valid; }
    int valid = -1;
};

// The chart's snap cursor and the generator panel's steps, recorded.
class KeyTargets : public NoChartCursor, public NoGeneratorPanelLink {
  public:
    void MoveSnapCursor(FrameKeyAction a) override { actions << a; }
    void Step(FrameKeyAction a) override { actions << a; }
    QList<FrameKeyAction> actions;
};

class RecordedLanguages : public NoLanguageEngine {
  public:
    void ApplyLanguage(int column) override { columns << column; }
    QList<int> columns;
};

class FrameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        // An exit that does not end the test, set before the instrument layer takes it.
        app_.core.exit.Set(&exit_);
        windows_ = CreateAppWindows(app_, folder_.path() + "/", {});
        app_.core.launcher.Set(&launcher_);
    }

    MainWindow& Main() { return *windows_->mainWindow; }
    MainWindowFrame& Frame() { return Main().Frame(); }
    template <typename T>
    T* Find(const char* name) {
        return Main().findChild<T*>(QString::fromLatin1(name));
    }
    QAction* Menu(const char* name) { return Main().MenuAction(QString::fromLatin1(name)); }
    QWidget* ModeWindow(const char* name) {
        QWidget* inside = Find<QWidget>(name);
        return inside ? inside : windows_->Window(QString::fromLatin1(name));
    }

    VirtualWaits waits_;  // the close's pauses pass at once
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    LauncherSpy launcher_;
    RecordedExit exit_;
    AppContext app_;
    std::unique_ptr<AppWindows> windows_;  // before the context it works on
};

}  // namespace

TEST_F(FrameFixture, TickShowsTheWindowThenKeepsTheStatusBarAndTimeLeft) {
    ASSERT_FALSE(Main().isVisible());
    Main().OnTimer1Tick();
    EXPECT_TRUE(Main().isVisible());
    EXPECT_TRUE(Find<QPushButton>("BitBtn1")->isEnabled());
    EXPECT_TRUE(
        QRegularExpression("^\\d\\d:\\d\\d:\\d\\d $").match(Find<QLabel>("StatusPanel9")->text()).hasMatch())
        << Find<QLabel>("StatusPanel9")->text().toStdString();

    app_.core.frame.RemainingSeconds = 90001;
    Main().OnTimer1Tick();
    EXPECT_EQ(Find<QLabel>("Label5")->text(), "25:00:00");
    app_.core.runFlags.PauseRequested = true;
    Main().OnTimer1Tick();
    EXPECT_EQ(Find<QLabel>("Label5")->text(), "25:00:00");

    // Panel 1: blank before the first connection check, then the sign of its result.
    EXPECT_TRUE(Find<QLabel>("StatusPanel1")->pixmap().isNull());
    CheckResultLink link;
    link.valid = 1;
    app_.core.instruments.Set(&link);
    Main().OnTimer1Tick();
    EXPECT_FALSE(Find<QLabel>("StatusPanel1")->pixmap().isNull());
    EXPECT_EQ(Find<QLabel>("StatusPanel1")->property("imageIndex").toInt(), 3);
    link.valid = 0;
    Main().OnTimer1Tick();
    EXPECT_EQ(Find<QLabel>("StatusPanel1")->property("imageIndex").toInt(), 0);
}

TEST_F(FrameFixture, ModeMenuSwitchesCaptionsFileEntriesAndModeWindows) {
    Main().OnTimer1Tick();
    Menu("Power1")->trigger();
    EXPECT_EQ(app_.core.state.AppMode, 2);
    EXPECT_EQ(Main().windowTitle(), "Quorvel Coverage");
    EXPECT_EQ(Menu("load1")->text(), "Load Cov Proj");
    EXPECT_EQ(Menu("updateexisting1")->text(), "Save Cov Proj");
    EXPECT_FALSE(Menu("Utilities1")->isEnabled());
    EXPECT_TRUE(Menu("Power1")->isChecked());
    EXPECT_FALSE(Menu("EMC1")->isChecked());
    EXPECT_TRUE(ModeWindow("Frame141")->isVisible());

    Menu("G1")->trigger();
    EXPECT_TRUE(ModeWindow("Form31")->isVisible());
    EXPECT_FALSE(ModeWindow("Frame141")->isVisible());
    Menu("Immunity1")->trigger();
    EXPECT_TRUE(ModeWindow("Form26")->isVisible());
    EXPECT_TRUE(ModeWindow("Form31")->isVisible());  // left as it was

    Menu("EMC1")->trigger();
    EXPECT_EQ(Main().windowTitle(), "Quorvel Emc");
    EXPECT_EQ(Menu("load1")->text(), "Load Emc Proj");
    EXPECT_TRUE(Menu("Utilities1")->isEnabled());
    for (const char* name : {"Frame141", "Form31", "Form26", "Form28"})
        EXPECT_FALSE(ModeWindow(name)->isVisible()) << name;
}

// The code behind the menu finds its entries by name: every name it asks for during the start-up,
// a pass through the work modes and a run's locking of the menus is one the menu has.
TEST_F(FrameFixture, EveryMenuEntryTheProgramAsksForExists) {
    EXPECT_EQ(Main().MenuNamesNotFound(), QStringList());
    Main().OnTimer1Tick();
    for (const char* mode : {"Power1", "G1", "Immunity1", "EMC1"}) Menu(mode)->trigger();
    ApplyStartMode(*windows_, QStringLiteral("5"));
    Menu("EMC1")->trigger();
    app_.measurement->view->SetRunMenusEnabled(false);
    app_.measurement->view->SetRunMenusEnabled(true);
    EXPECT_EQ(Main().MenuNamesNotFound(), QStringList());
}

namespace {

QStringList warnings;

void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) warnings << text;
}

}  // namespace

TEST_F(FrameFixture, AMisspeltMenuNameIsReported) {
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordWarning);
    EXPECT_EQ(Main().MenuAction(QStringLiteral("EditSegmnts1")), nullptr);
    EXPECT_EQ(Main().MenuAction(QStringLiteral("EditSegmnts1")), nullptr);
    EXPECT_NE(Main().MenuAction(QStringLiteral("EditSegments1")), nullptr);
    qInstallMessageHandler(previous);
    EXPECT_EQ(Main().MenuNamesNotFound(), QStringList{"EditSegmnts1"}) << "each name once";
    EXPECT_EQ(warnings, QStringList(2, "menu entry EditSegmnts1 does not exist"));
}

TEST_F(FrameFixture, StartSwitchOpensTheClickRateModeWithItsMenuEntryStillHidden) {
    for (const char* ignored : {"", "7", "0", "five"}) {
        ApplyStartMode(*windows_, QString::fromLatin1(ignored));
        EXPECT_EQ(app_.core.state.AppMode, 1) << ignored;
    }
    ApplyStartMode(*windows_, QStringLiteral("5"));
    Main().OnTimer1Tick();
    EXPECT_EQ(app_.core.state.AppMode, 5);
    EXPECT_FALSE(Menu("ClickRateCISPR141")->isVisible());
    EXPECT_EQ(Menu("load1")->text(), "Load CR Proj");
    QWidget* form = ModeWindow("Form28");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->window(), &Main()) << "inside the main window";
    EXPECT_EQ(form->windowTitle(), "ClickRate");
    // Its message box is target 28; the click list exists from the start, empty.
    AddMessageTo(MessagePanel::kClickRateTarget, kMessageBlack, QStringLiteral("Starting click rate"));
    auto* box = form->findChild<QTextEdit*>(QStringLiteral("RichEdit1"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toPlainText(), "Starting click rate");
    EXPECT_EQ(app_.applications->ClickList.Count(), 0);
    Menu("EMC1")->trigger();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FrameFixture, ToolsStartsTheCalculatorBesideTheProgram) {
    Menu("Tilmora1")->trigger();
    ASSERT_EQ(launcher_.calls.size(), 1);
    const QString folder = folder_.path() + "/";
    // The Options window's style list names the style: the stored one (default index 6) first.
    EXPECT_EQ(launcher_.calls[0], (QStringList{folder + "tools/tilmora", folder, "Slate Classico"}));

    auto* styles = windows_->Window("Form21")->findChild<QComboBox*>("cbStyles");
    ASSERT_NE(styles, nullptr);
    styles->setCurrentIndex(2);
    Menu("Tilmora1")->trigger();
    ASSERT_EQ(launcher_.calls.size(), 2);
    EXPECT_EQ(launcher_.calls[1].value(2), "Carbon");
}

TEST_F(FrameFixture, CloseAsksAndDeclinedExitKeepsTheTickRunning) {
    Main().OnTimer1Tick();
    dialogs_.QueueAnswer(DialogButton::No);
    Menu("Exit1")->trigger();
    EXPECT_TRUE(Main().isVisible());
    EXPECT_TRUE(Main().Timer1().isActive());
    EXPECT_EQ(dialogs_.Texts(), QStringList{"Close Quorvel ?"});
    EXPECT_TRUE(exit_.codes.isEmpty());

    dialogs_.QueueAnswer(DialogButton::Yes);
    EXPECT_TRUE(Main().close());
    EXPECT_FALSE(Main().isVisible());
    EXPECT_FALSE(Main().Timer1().isActive());
    EXPECT_EQ(exit_.codes, QList<int>{0});
}

// A mode window's cover disables the whole client area, Play with it; the close still reads Play's
// own state, so with no run it asks its one question in every mode.
TEST_F(FrameFixture, CloseUnderAModeWindowSeesNoRunningMeasurement) {
    Main().OnTimer1Tick();
    for (int mode : {2, 3, 4, 5, 1}) {
        Frame().SwitchMode(mode);
        dialogs_.ClearRecords();
        dialogs_.QueueAnswer(DialogButton::No);
        Menu("Exit1")->trigger();
        EXPECT_EQ(dialogs_.Texts(), QStringList{"Close Quorvel ?"}) << mode;
        EXPECT_TRUE(Main().isVisible()) << mode;
    }
    EXPECT_TRUE(exit_.codes.isEmpty());
}

TEST_F(FrameFixture, ArrowKeysReachTheSnapCursorOnlyWithSnapTickedInEmcMode) {
    KeyTargets targets;
    app_.core.chartCursor.Set(&targets);
    app_.core.generatorPanel.Set(&targets);
    const QList<FrameKeyAction>& actions = targets.actions;
    const auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&Main(), &event);
    };
    press(Qt::Key_Left);
    EXPECT_TRUE(actions.isEmpty());
    Find<QCheckBox>("CheckBox53")->setChecked(true);
    press(Qt::Key_Left);
    press(Qt::Key_Right);
    press(Qt::Key_Up);
    EXPECT_EQ(actions,
              (QList<FrameKeyAction>{FrameKeyAction::SnapCursorLeft, FrameKeyAction::SnapCursorRight}));
    Menu("Power1")->trigger();
    press(Qt::Key_Left);
    EXPECT_EQ(actions.size(), 2);
}

TEST_F(FrameFixture, LanguageBoxBeepAndCalculate) {
    RecordedLanguages languages;
    app_.core.language.Set(&languages);
    const QList<int>& columns = languages.columns;
    auto* language = Find<QComboBox>("ComboBox6");
    language->setCurrentIndex(1);
    emit language->activated(1);
    EXPECT_EQ(columns, QList<int>{3});
    EXPECT_EQ(app_.core.settings.Language, "CN");
    EXPECT_EQ(IniFile(folder_.path() + "/quorvel.ini").ReadString("Option", "Language", ""), "CN");

    Find<QCheckBox>("CheckBox17")->click();  // "Beep" on
    EXPECT_TRUE(app_.core.settings.Beep);
    EXPECT_TRUE(IniFile(folder_.path() + "/quorvel.ini").ReadBool("Option", "Beep", false));

    Main().OnTimer1Tick();
    Main().move(100, 50);
    Find<QPushButton>("Button24")->click();  // "Calculate" opens the EN 61000-4-20 window
    EXPECT_EQ(app_.core.frame.TemEvaluationSet, 0);
    EXPECT_FALSE(Find<QPushButton>("BitBtn1")->isEnabled());
    QWidget* tem = windows_->Window("Form22");
    EXPECT_TRUE(tem->isVisible());
    EXPECT_EQ(tem->pos(), Main().frameGeometry().topLeft() + QPoint(20, 20));
}

// "Calculate" opens the EN 61000-4-20 window and holds Play; closing that window gives Play back,
// as often as the user goes round.
TEST_F(FrameFixture, CalculateAndClosingTheEn61000WindowHoldAndGiveBackPlay) {
    Main().OnTimer1Tick();
    auto* play = Find<QPushButton>("BitBtn1");
    auto* calculate = Find<QPushButton>("Button24");
    QWidget* tem = windows_->Window("Form22");
    for (int round = 1; round <= 2; ++round) {
        calculate->click();
        EXPECT_EQ(app_.core.frame.TemEvaluationSet, 0) << round;
        EXPECT_FALSE(play->isEnabled()) << round;
        EXPECT_TRUE(tem->isVisible()) << round;
        EXPECT_TRUE(tem->close());
        EXPECT_EQ(app_.core.frame.TemEvaluationSet, -1) << round;
        EXPECT_TRUE(play->isEnabled()) << round;
        EXPECT_FALSE(tem->isVisible()) << round;
    }
    // After a calculation the window is open already: "Calculate" keeps its state.
    calculate->click();
    app_.core.frame.TemEvaluationSet = 2;
    calculate->click();
    EXPECT_EQ(app_.core.frame.TemEvaluationSet, 2);
    EXPECT_FALSE(play->isEnabled());
    // With the window open, Play is held without a measurement: closing asks only the usual question.
    dialogs_.QueueAnswer(DialogButton::No);
    EXPECT_FALSE(Main().close());
    EXPECT_EQ(dialogs_.Texts(), QStringList{"Close Quorvel ?"});
}

TEST_F(FrameFixture, PopupFileListOpensThePickedFileAndHides) {
    auto* list = Find<QListWidget>("FileListBox2");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isHidden());
    Main().OnTimer1Tick();
    const QString dataFiles = folder_.path() + "/src/";
    const auto fill = [&] {
        list->clear();
        list->addItems({dataFiles + "EN55032/class b.lim", "EN55022/class b.lim"});
        list->show();
    };
    fill();
    list->setCurrentRow(1);
    emit list->itemClicked(list->item(1));
    EXPECT_EQ(launcher_.opened, QStringList{dataFiles + "EN55022/class b.lim"});
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->count(), 0);

    // With no entry selected, the grid's selected file in the data-file folder.
    fill();
    app_.core.frame.SelectedGridFile = "class b.lim";
    list->setCurrentRow(-1);
    emit list->itemClicked(nullptr);
    EXPECT_EQ(launcher_.opened.value(1), dataFiles + "class b.lim");

    // Esc clears and hides it without opening anything.
    fill();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&Main(), &esc);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(launcher_.opened.size(), 2);
}

// The start-up benchmark's run reports both moments and ends the event loop once the window is
// shown, without the close sequence: nothing is asked and nothing shut down.
TEST_F(FrameFixture, BenchmarkRunEndsAfterTheFirstShowWithoutClosing) {
    QBuffer report;
    report.open(QIODevice::WriteOnly);
    EndAfterFirstShown(*windows_, report);
    EXPECT_EQ(report.data(), "created\n");
    QEventLoop loop;
    QTimer::singleShot(0, &Main(), [this] { Main().OnTimer1Tick(); });
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(1); });  // only when the run never ends
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(report.data(), "created\nshown\n");
    EXPECT_TRUE(Main().isVisible());
    EXPECT_TRUE(dialogs_.Texts().isEmpty());
    EXPECT_TRUE(exit_.codes.isEmpty());
    EXPECT_TRUE(Main().Timer1().isActive());
}

// The user-operation log watches the whole program from start-up on and writes while the Options
// box is ticked.
TEST_F(FrameFixture, UserOperationLogWritesWhileItsOptionIsOn) {
    Main().OnTimer1Tick();
    auto* play = Find<QPushButton>("BitBtn1");
    const auto click = [&](QWidget* target) {
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    };
    const auto logged = [] {
        QStringList lines;
        for (const MessageLine& line : MainMessagePanel().Lines())
            if (line.text.startsWith("User ")) lines << line.text;
        return lines;
    };
    EXPECT_FALSE(app_.core.state.LogUserOperation);  // off at every start
    click(play);
    EXPECT_TRUE(logged().isEmpty());

    app_.core.state.LogUserOperation = true;
    click(play);
    const QStringList lines = logged();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("User LMBDW: [Quorvel")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("]  BBtn BitBtn1 Play sweep")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("User LMBUP: [Quorvel")) << lines[1].toStdString();
    // Play's own lines (no analyzer is connected) follow the logged click.
    for (const MessageLine& line : MainMessagePanel().Lines()) {
        if (line.text.startsWith("User ")) {
            EXPECT_EQ(line.colour, kMessageBlue);
        }
    }

    app_.core.state.LogUserOperation = false;
    click(play);
    EXPECT_EQ(logged().size(), 2);
}

// The user's path through the running program against the simulated VISA library: Device > SA TCP,
// the profile's name as the address, Connect DSA; the status bar shows the analyzer, the tick
// checks the link, Disconnect ends it, and closing the program closes the sessions and unloads
// the library.
TEST_F(FrameFixture, DeviceMenuConnectsTheAnalyzerTickChecksItAndCloseEndsTheSessions) {
    qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
    VisaLibrary& visa = app_.instruments->visa;
    InstrumentSessions& sessions = app_.instruments->sessions;
    EXPECT_FALSE(visa.IsLoaded());  // never at start-up
    Main().OnTimer1Tick();
    app_.core.settings.Check_Connection = true;

    Menu("CP1")->trigger();
    QWidget* form4 = windows_->Window("Form4");
    ASSERT_EQ(form4, windows_->connectionWindow);
    EXPECT_TRUE(form4->isVisible());
    EXPECT_TRUE(form4->windowTitle().startsWith("Connect DSA Visa TCP  "))
        << form4->windowTitle().toStdString();
    const auto connect = [&] {
        form4->findChild<QLineEdit*>("Edit1")->setText("rigol-dsa815");
        form4->findChild<QPushButton*>("BitBtn4")->click();
    };
    connect();
    ASSERT_TRUE(visa.IsLoaded());
    ASSERT_TRUE(sessions.AnalyzerConnected);
    const auto panel = [&](int i) {
        return Find<QLabel>(qPrintable(QStringLiteral("StatusPanel%1").arg(i)))->text();
    };
    EXPECT_EQ(panel(0), "TCPIP0::rigol-dsa815::INSTR");
    EXPECT_EQ(panel(3), "DSA815-119");
    EXPECT_EQ(panel(8), "DSA8A123456789");
    EXPECT_EQ(app_.instruments->state.ModelSweepDelayMs, 3000);

    auto commandLog = reinterpret_cast<QvsimCommandLogFn>(dlsym(visa.VisaLibraryHandle, "qvsim_command_log"));
    ASSERT_NE(commandLog, nullptr);
    const auto takeLog = [&] {
        char buffer[4096] = {};
        commandLog("TCPIP0::rigol-dsa815::INSTR", buffer, sizeof buffer, 1);
        return QString::fromLatin1(buffer).split('\n', Qt::SkipEmptyParts);
    };
    EXPECT_TRUE(takeLog().contains("*IDN?"));

    // The first check on the 14th tick in EMC mode, the next 15 ticks later.
    for (int tick = 1; tick <= 13; ++tick) Main().OnTimer1Tick();
    EXPECT_TRUE(takeLog().isEmpty());
    EXPECT_TRUE(Find<QLabel>("StatusPanel1")->pixmap().isNull());
    Main().OnTimer1Tick();
    EXPECT_EQ(takeLog(), QStringList{"*STB?"});
    EXPECT_EQ(sessions.ConnectionValid, 1);
    EXPECT_EQ(Find<QLabel>("StatusPanel1")->property("imageIndex").toInt(), 3);
    EXPECT_EQ(panel(8), "DSA8A123456789");  // the tick keeps the serial number
    for (int tick = 1; tick <= 14; ++tick) Main().OnTimer1Tick();
    EXPECT_TRUE(takeLog().isEmpty());
    Main().OnTimer1Tick();
    EXPECT_EQ(takeLog(), QStringList{"*STB?"});

    form4->findChild<QPushButton*>("BitBtn5")->click();  // Disconnect
    EXPECT_EQ(sessions.AnalyzerSession, 0u);
    EXPECT_FALSE(sessions.AnalyzerConnected);
    EXPECT_TRUE(panel(0).isEmpty());
    EXPECT_TRUE(panel(3).isEmpty());

    connect();
    ASSERT_NE(sessions.AnalyzerSession, 0u);
    EXPECT_TRUE(Main().close());
    EXPECT_EQ(exit_.codes, QList<int>{0});
    EXPECT_EQ(sessions.ResourceManagerSession, 0u);
    EXPECT_EQ(sessions.AnalyzerSession, 0u);
    EXPECT_FALSE(sessions.AnalyzerConnected);
    EXPECT_FALSE(visa.IsLoaded());

    if (visa.IsLoaded()) visa.UnloadVisaLibrary();
    qunsetenv(kVisaLibraryEnv);
}

// Connect DSA makes the run strip's two zero-span options ("EMI(ZeroSpan)", "mPk": hidden outside
// the developer mode) usable as the identified analyzer allows; an analyzer that names neither
// leaves them as they were.
TEST_F(FrameFixture, ConnectDsaEnablesTheZeroSpanOptionsOfTheIdentifiedAnalyzer) {
    qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
    Menu("CP1")->trigger();
    QWidget* form4 = windows_->Window("Form4");
    ASSERT_NE(form4, nullptr);
    // The run strip's own: the RF coverage frame has a CheckBox21 too.
    QWidget* runStrip = windows_->runStrip->Widget();
    auto* zeroSpan = runStrip->findChild<QCheckBox*>(QStringLiteral("CheckBox21"));
    auto* manyPeaks = runStrip->findChild<QCheckBox*>(QStringLiteral("CheckBox22"));
    ASSERT_NE(zeroSpan, nullptr);
    ASSERT_NE(manyPeaks, nullptr);
    const struct {
        const char* profile;
        bool first, second;
    } cases[] = {
        {"rigol-dsa815", true, true},     {"siglent-ssa3021x", true, false}, {"unit-uts3036b", true, false},
        {"rigol-rsa3030e", false, false}, {"unit-uts3036b", false, false},   {"rigol-dsa815", true, true},
        {"owon-xsa1036", false, false},   {"rigol-dsa815", true, true},      {"rs-fpc1500", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        form4->findChild<QLineEdit*>("Edit1")->setText(QString::fromLatin1(c.profile));
        form4->findChild<QPushButton*>("BitBtn4")->click();  // Connect DSA
        ASSERT_TRUE(app_.instruments->sessions.AnalyzerConnected);
        EXPECT_EQ(zeroSpan->isEnabled(), c.first);
        EXPECT_EQ(manyPeaks->isEnabled(), c.second);
        EXPECT_TRUE(zeroSpan->isHidden());
        EXPECT_TRUE(manyPeaks->isHidden());
        form4->findChild<QPushButton*>("BitBtn5")->click();  // Disconnect
    }
    VisaLibrary& visa = app_.instruments->visa;
    if (visa.IsLoaded()) visa.UnloadVisaLibrary();
    qunsetenv(kVisaLibraryEnv);
}
