// The Options window (Form21) on the whole start-up, offscreen, against a temporary program folder.
// What it asks of the layers above goes to recording fakes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "applications/ui/iso_chart_window.h"
#include "core/calculator_launcher.h"
#include "core/data_paths.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/options_window.h"
#include "core/ui/program_styles.h"
#include "core/utils_waits.h"
#include "core/virtual_clock.h"
#include "instruments/family_codes.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/spin_edit.h"
#include "qstring_printer.h"
#include "red_lines.h"
#include "results/chart_files.h"
#include "results/ui/chart_panel.h"

using namespace quorvel;

namespace {

// The segment calls in order. The hint is the one the Play button shows after the last call
// that sets it (the real routines set it from the settings as they are then).
class SegmentCalls : public SegmentOperations {
  public:
    // Records only its name and ignores the table ids, so a test checks the order of the calls,
    // not their arguments.
    void CopySegments(SegmentTableId, SegmentTableId) override { calls << "CopySegments"; }
    // Records its name and returns true, so a caller always takes the borders as drawn.
    bool DrawSegmentBorders(SegmentTableId, int) override {
        calls << "DrawSegmentBorders";
        return true;
    }
    // QString::arg takes the bools as 1 and 0, giving entries like "RealTime 1 warn 0". The hint
    // is taken after the call is recorded, so it reflects the settings as the window has left them
    // at that moment.
    void ApplyRealTimeMode(bool on, bool warn) override {
        calls << QStringLiteral("RealTime %1 warn %2").arg(on).arg(warn);
        NoteHint();
    }
    // Logged as "SecondTrace 1" or "SecondTrace 0". The hint is refreshed from the settings as
    // they are now, the same as for the real-time call.
    void ApplySecondTrace(bool on) override {
        calls << QStringLiteral("SecondTrace %1").arg(on);
        NoteHint();
    }
    // A bare "Hint" entry marks a refresh that changes no mode.
    void UpdatePlayButtonHint() override {
        calls << "Hint";
        NoteHint();
    }

    // NoteHint dereferences this pointer, so it must be set before the first segment call arrives.
    // Start points it at the program's settings before the windows are made, because their
    // creation already makes these calls.
    const Settings* settings = nullptr;
    // Tests clear this list just before the step they check, so it holds only that step's calls.
    QStringList calls;
    QString hint;

  private:
    // Picks one of four message numbers from the two flags, checking both-on first. Both on gives
    // 320, second trace only gives 321, real time only gives 322, neither gives 323. For example,
    // Ena_Trace2 false with Ena_RTSA true gives 322.
    void NoteHint() {
        const bool trace2 = settings->Ena_Trace2, realTime = settings->Ena_RTSA;
        hint = MessageText(trace2 && realTime ? 320 : trace2 ? 321 : realTime ? 322 : 323);
    }
};

// Project-file side of the window. loaded chooses whether an analyzer-type change reloads the
// project's segment files or asks for the remembered names.
class ProjectFileCalls : public ProjectFilesLink {
  public:
    // False until a test sets loaded, so at creation the window takes the remembered-names path.
    bool ProjectLoaded() override { return loaded; }
    void ReloadSegmentFiles() override { calls << "Reload"; }
    // Type "S" gets s1/s2 names and any other type gets r1/r2. This lets the grid's shown names
    // reveal which type was asked for.
    RealTimeFileNames RememberedRealTimeFiles(const QString& type) override {
        calls << "Remembered " + type;
        return type == "S" ? RealTimeFileNames{"s1.seg_rt", "s2.seg_rt"}
                           : RealTimeFileNames{"r1.seg_rt", "r2.seg_rt"};
    }
    // Logged as "FileDialogs 1" or "FileDialogs 0", so tests can tell a switch-on from a
    // switch-off.
    void UseFileDialogEditors(bool on) override { calls << QStringLiteral("FileDialogs %1").arg(on); }
    bool loaded = false;
    QStringList calls;
};

// The language engine's calls, and what the window's signals tell the windows above.
class OtherCalls : public LanguageEngine {
  public:
    // Records the column the window asked for, for example "Language 3".
    void ApplyLanguage(int column) override { calls << QStringLiteral("Language %1").arg(column); }
    // Connects the window's three bool signals to loggers. The window is used as the context
    // object, so the connections end with it. This can only run once the window exists, and Start
    // calls it right after CreateAppWindows.
    void Listen(OptionsWindow& window) {
        // Makes one slot per signal. It captures the label pointer, which is a string literal and
        // so lives as long as the program.
        const auto record = [this](const char* what) {
            // Entries read like "Transparent 1"; the order of the entries is the order the signals
            // fired.
            return [this, what](bool on) { calls << QStringLiteral("%1 %2").arg(what).arg(on); };
        };
        QObject::connect(&window, &OptionsWindow::LabelsTransparentChanged, &window, record("Transparent"));
        QObject::connect(&window, &OptionsWindow::SweepPercentChanged, &window, record("Percent"));
        QObject::connect(&window, &OptionsWindow::ShowReadoutValuesChanged, &window, record("Readout"));
    }
    QStringList calls;
};

// Keeps each launch's argument list and ignores the program and working folder. It returns true,
// so the caller takes every launch as started.
class LauncherSpy : public NoProcessLauncher {
  public:
    bool StartDetached(const QString&, const QStringList& a, const QString&) override {
        arguments << a;
        return true;
    }
    QList<QStringList> arguments;
};

// "quorvel.ini" as SaveAllOptions writes it for the built-in defaults, "@" for the data root.
const char kGoldenDefaults[] =
    "[Ver]\r\n"
    "Build=43550\r\n"
    "Date=16.02.2024 01:20:01\r\n"
    "\r\n"
    "[Option]\r\n"
    "TGBox=0\r\n"
    "RefLevBox=0\r\n"
    "ConfirmClose=1\r\n"
    "LoadLastProj=1\r\n"
    "SweepPercent=0\r\n"
    "ShowLongFileNames=0\r\n"
    "Keep_Old_Segments=0\r\n"
    "MaxHold=0\r\n"
    "Skip120kHz=0\r\n"
    "Remeasure_Add_107dB=0\r\n"
    "Sweep_Add_107dB=0\r\n"
    "Ena_Trace2=0\r\n"
    "Ena_RTSA=0\r\n"
    "Ena_RTSA_Type=R\r\n"
    "Fast_Measure=0\r\n"
    "Show_Both_Sets_Box=0\r\n"
    "Check_Connection=0\r\n"
    "Remeasure_All_Peaks=0\r\n"
    "Show_Connection_Err_Box=0\r\n"
    "Show_Seg_Info=0\r\n"
    "Harmonics_Order=7\r\n"
    "MarginLineWidth=1\r\n"
    "CorLineWidth=1\r\n"
    "RawLineWidth=1\r\n"
    "LimLineWidth=2\r\n"
    "Beep=0\r\n"
    "Split-61000-4-20=0\r\n"
    "Language=EN\r\n"
    "Ena_FileDialog=0\r\n"
    "HighDpi_Shift=0\r\n"
    "LoadLastOutPath=0\r\n"
    "VOSK_MODE=1\r\n"
    "MaxPeaks=6\r\n"
    "MailSettingsPassphrase=\r\n"
    "\r\n"
    "[Report]\r\n"
    "PrintMarkedPeaksOnly=0\r\n"
    "\r\n"
    "[Path]\r\n"
    "Path_Out=@out\r\n"
    "Path_Out_Last=@out\r\n"
    "\r\n"
    "[Style]\r\n"
    "Style=6\r\n"
    "\r\n"
    "[Labels]\r\n"
    "Transparent=0\r\n"
    "TextSize1=10\r\n"
    "TextSize2=12\r\n"
    "UpdateStamp=0\r\n"
    "\r\n"
    "[DSA]\r\n"
    "RefLeveldBm=-20\r\n";

// Each test builds the whole program afresh in its own temporary folder, with recording fakes in
// place of the layers above.
class OptionsFixture : public ::testing::Test {
  protected:
    // Lets the virtual waits' pump dispatch Qt events, so waits made by the code under test also
    // let queued Qt events run.
    void SetUp() override { waits_.pump.SetDispatchQtEvents(true); }

    // Starts the program, with this "quorvel.ini" when one is given.
    void Start(const QByteArray& userSettings = {}) {
        // An empty array writes nothing, so the start sees no settings file and writes the
        // defaults, unless the test wrote one before.
        if (!userSettings.isEmpty()) WriteFile("quorvel.ini", userSettings);
        // Emptied before start-up, so the red lines read later are only the ones this start and
        // the step under test produced.
        MainMessagePanel().ClearMessages();
        // The fakes go in before CreateAppWindows because the windows' creation already calls
        // them.
        segments_.settings = &app_.core.settings;
        app_.core.segments.Set(&segments_);
        app_.core.projectFiles.Set(&projectFiles_);
        // Root() is the program folder the start reads and writes "quorvel.ini" in.
        windows_ = CreateAppWindows(app_, Root(), {});
        // Needs the Options window, so it comes after the windows are made.
        others_.Listen(Options());
        // The root sets the language engine and the launcher; these stand in for them.
        app_.core.language.Set(&others_);
        app_.core.launcher.Set(&launcher_);
    }
    // The trailing slash lets file names be appended directly. It also turns the golden "@out"
    // into "<root>/out".
    QString Root() const { return folder_.path() + "/"; }
    // An ASSERT in a void helper leaves only this helper on failure; the calling test goes on.
    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile f(Root() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file reads as an empty array, so "not written" compares as empty.
    QByteArray UserFile() const {
        QFile f(Root() + "quorvel.ini");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces every '@' with the root, then each change swaps one whole line, CRLF included. The
    // EXPECT_TRUE makes a misspelt change fail instead of leaving the text as it was. The result
    // is UTF-8.
    QByteArray Golden(const QList<std::pair<const char*, QString>>& changes = {}) const {
        QString text = QString::fromLatin1(kGoldenDefaults).replace('@', Root());
        for (const auto& [from, to] : changes) {
            // The '@' is replaced on the "from" side too, so a change can be written as
            // "Path_Out=@out".
            const QString line = QString::fromLatin1(from).replace('@', Root()) + "\r\n";
            EXPECT_TRUE(text.contains(line)) << from;
            // Matching the whole line with its CRLF keeps "Path_Out=@out" from also hitting
            // "Path_Out_Last=@out", because there "_Last" follows "Path_Out".
            text.replace(line, to + "\r\n");
        }
        return text.toUtf8();
    }

    // Valid only after Start has created the windows.
    OptionsWindow& Options() { return *windows_->optionsWindow; }
    MainWindow& Main() { return *windows_->mainWindow; }
    const MainWindowControls& C() { return Main().Controls(); }
    // The run strip's controls the Options window shows, hides and follows.
    struct RunControls {
        QWidget* trackingGroup;  // GroupBox11
        QWidget* maxHold;        // CheckBox46 "M"
        QWidget* repeatRun;      // CheckBox45 "S"
        QWidget* runBothSets;    // CheckBox44
        QWidget* play;           // BitBtn1
        QWidget* stop;           // BitBtn2
    };
    // Looks the controls up by object name on every call, so each result shows the strip as it is
    // at that moment. A name that is not found gives nullptr.
    RunControls R() {
        QWidget* strip = windows_->runStrip->Widget();
        const auto find = [strip](const char* name) {
            return strip->findChild<QWidget*>(QString::fromLatin1(name));
        };
        return {find("GroupBox11"), find("CheckBox46"), find("CheckBox45"),
                find("CheckBox44"), find("BitBtn1"),    find("BitBtn2")};
    }
    ChartPanel& Panel() { return *windows_->chartPanel; }
    // The chart's file-name labels: "Chart:", "Trace1:", "Trace2:", "Trace3:".
    QLabel* FileNameLabel(int i) {
        static constexpr const char* kNames[] = {"Label1", "Label7", "Label9", "Label10"};
        return Panel().Widget()->findChild<QLabel*>(QString::fromLatin1(kNames[i]));
    }
    // Sets a chart label from the labels tab. Tests then read label slot 1 to see whether it was
    // made transparent.
    void ClickSetLabel() {
        Panel().LabelsTab()->findChild<QPushButton*>(QStringLiteral("Button17"))->click();
    }
    // A missing child is reported as a test failure carrying its name, and whatever findChild
    // returned is still handed back.
    template <typename T>
    T* Find(const char* name) {
        T* found = Options().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The temporary from qPrintable lasts until the end of the full expression, and Find copies it
    // into a QString at once.
    QCheckBox* Box(int number) {
        return Find<QCheckBox>(qPrintable(QStringLiteral("CheckBox%1").arg(number)));
    }
    // Uses QAbstractButton so the same helper clicks push, check and radio buttons. click() does
    // nothing on a disabled button.
    void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
    // Asks the tab widget whether the named page's tab is shown, rather than whether the page
    // widget itself is visible.
    bool TabShown(const char* name) {
        auto* pages = Find<QTabWidget>("PageControl1");
        return pages->isTabVisible(pages->indexOf(Find<QWidget>(name)));
    }

    // Members are destroyed in reverse order, so the waits and the temporary folder outlive
    // everything declared after them.
    VirtualWaits waits_;
    // The temporary folder and the settings file in it are removed when the fixture is destroyed.
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    // Declared after dialogs_, so it ends before the scripted dialogs it was given.
    ScopedAppDialogs dialogsScope_{dialogs_};
    SegmentCalls segments_;
    ProjectFileCalls projectFiles_;
    OtherCalls others_;
    LauncherSpy launcher_;
    AppContext app_;
    // Declared after app_, so the windows are destroyed before the context they use.
    std::unique_ptr<AppWindows> windows_;  // before the context it works on
};

}  // namespace

// ---- Creation --------------------------------------------------------------------------------

TEST_F(OptionsFixture, FirstStartWritesTheDefaultsWithTheStyleItSelectsAndApplies) {
    // No file beforehand, so this really is a first start.
    ASSERT_FALSE(QFile::exists(Root() + "quorvel.ini"));
    Start();
    // The start itself writes the defaults, byte for byte as the golden text with the root filled
    // in.
    EXPECT_EQ(UserFile(), Golden());

    // Index 6 is the default stored as Style=6.
    auto* styles = Find<QComboBox>("cbStyles");
    EXPECT_EQ(styles->count(), ProgramStyleNames().size());
    EXPECT_EQ(styles->currentIndex(), 6);
    EXPECT_EQ(styles->currentText(), "Slate Classico");
    // Choosing the style sets the widget style and the palette from that style's look.
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              LookOfProgramStyle("Slate Classico")->palette.color(QPalette::Window));

    // Misc first; English and Chinese only; no receiver tab; the window waits for Setup > Options.
    EXPECT_EQ(Find<QTabWidget>("PageControl1")->currentWidget(), Find<QWidget>("TabSheet2"));
    // The receiver tab is hidden while the Misc, TabSheet7 and TabSheet5 tabs are shown.
    EXPECT_FALSE(TabShown("Vosk"));
    EXPECT_TRUE(TabShown("TabSheet7"));
    EXPECT_TRUE(TabShown("TabSheet5"));
    // Only the English (Button7) and Chinese (Button11) language buttons are shown.
    for (const char* hidden : {"Button8", "Button9", "Button10"})
        EXPECT_TRUE(Find<QWidget>(hidden)->isHidden());
    for (const char* shown : {"Button7", "Button11"}) EXPECT_FALSE(Find<QWidget>(shown)->isHidden());
    EXPECT_FALSE(Options().isVisible());
    // The Setup menu's Option1 action is what shows the window.
    Main().MenuAction("Option1")->trigger();
    EXPECT_TRUE(Options().isVisible());
}

TEST_F(OptionsFixture, AStoredStyleOutsideTheListSelectsNothingAndKeepsTheSystemLook) {
    // A known system style and palette are set before the start, so the test can see that the
    // start leaves them alone.
    QApplication::setStyle(QStyleFactory::create("Windows"));
    QPalette system = QApplication::palette();
    system.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(system);
    // Style=10 lies outside the list, so the combo box selects index -1.
    Start("[Style]\r\nStyle=10\r\n");

    EXPECT_EQ(Find<QComboBox>("cbStyles")->currentIndex(), -1);
    EXPECT_EQ(QApplication::style()->name().toLower(), "windows");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    // The calculator is given no style and picks its own; a save stores the list's "none".
    Main().MenuAction("Tilmora1")->trigger();
    ASSERT_EQ(launcher_.arguments.size(), 1);
    EXPECT_EQ(launcher_.arguments[0], QStringList{""});
    // Button2 is Apply; it stores the combo box's -1.
    Click("Button2");
    EXPECT_TRUE(UserFile().contains("[Style]\r\nStyle=-1\r\n"));
}

TEST_F(OptionsFixture, VoskMode4SelectsItsButtonAndDefaultGoesBackToSweep) {
    // The stored mode 4 selects RadioButton6 and is kept in the settings.
    Start("[Option]\r\nVOSK_MODE=4\r\n");
    EXPECT_TRUE(Find<QRadioButton>("RadioButton6")->isChecked());
    EXPECT_EQ(app_.core.settings.VOSK_MODE, 4);

    // Cleared so only Button13's calls remain. That button puts the mode back to 1 (RadioButton3)
    // and refreshes the hint once.
    segments_.calls.clear();
    Click("Button13");
    EXPECT_TRUE(Find<QRadioButton>("RadioButton3")->isChecked());
    EXPECT_EQ(app_.core.settings.VOSK_MODE, 1);
    EXPECT_EQ(segments_.calls, QStringList{"Hint"});
}

TEST_F(OptionsFixture, RealTimeWinsOverTheSecondTraceStoredWithIt) {
    // Both modes are stored as on, which a Shift+Play can leave behind.
    Start("[Option]\r\nEna_Trace2=1\r\nEna_RTSA=1\r\n");
    // The receiver mode's button and step 2 update the hint, then the second trace comes before
    // real time.
    EXPECT_EQ(segments_.calls, (QStringList{"Hint", "Hint", "SecondTrace 1", "RealTime 1 warn 0"}));
    EXPECT_EQ(segments_.hint, "Play realtime");
    EXPECT_TRUE(app_.core.settings.Ena_RTSA);
    EXPECT_FALSE(app_.core.settings.Ena_Trace2);
    EXPECT_TRUE(Box(15)->isChecked());
    EXPECT_FALSE(Box(18)->isChecked());
    // The project grid shows the real-time rows.
    const RealtimeRowIndex rt = windows_->projectGridStrip->RealtimeRows();
    EXPECT_FALSE(windows_->projectGridStrip->Rows().Hidden(rt.set1Row));
    EXPECT_FALSE(windows_->projectGridStrip->Rows().Hidden(rt.set2Row));
}

// Every stored switch here is on, so creation has to run each one's effect.
TEST_F(OptionsFixture, StoredSettingsThatAreOnRunTheirEffectsAtCreation) {
    Start(
        "[Option]\r\nTGBox=1\r\nMaxHold=1\r\nShow_Both_Sets_Box=1\r\nShowLongFileNames=1\r\nSweepPercent="
        "1\r\n"
        "Ena_FileDialog=1\r\nLoadLastOutPath=1\r\n[Labels]\r\nTransparent=1\r\n[Path]\r\nPath_Out_Last=/tmp/"
        "last\r\n");
    EXPECT_FALSE(R().trackingGroup->isHidden());
    EXPECT_FALSE(R().maxHold->isHidden());
    EXPECT_FALSE(R().repeatRun->isHidden());
    EXPECT_FALSE(R().runBothSets->isHidden());
    // Label 3 on row 3 means long file names have stacked the labels one per row.
    EXPECT_EQ(Panel().FileLabelPlace(3).row, 3);
    // The generator panel, made after this window, shows its "%" box; a label set now is drawn
    // transparent.
    EXPECT_TRUE(app_.applications->generatorPanel.PercentVisible());
    ClickSetLabel();
    EXPECT_TRUE(app_.results->chartMarks.ChartLabelSlots[1].transparent);
    EXPECT_TRUE(projectFiles_.calls.contains("FileDialogs 1"));
    // LoadLastOutPath=1 makes the output path Path_Out_Last, and Label3 shows it.
    EXPECT_EQ(app_.core.paths.OutPath, "/tmp/last");
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "/tmp/last");
}

TEST_F(OptionsFixture, SettingsThatAreOffLeaveTheMainWindowAsItWasExceptRunBothSets) {
    Start();
    // Run-both-sets is shown or hidden by its setting at creation either way; the other controls
    // are left alone when their setting is off.
    EXPECT_TRUE(R().runBothSets->isHidden());  // follows the setting either way
    EXPECT_TRUE(R().trackingGroup->isHidden());
    EXPECT_TRUE(R().maxHold->isHidden());
    EXPECT_FALSE(app_.applications->generatorPanel.PercentVisible());
    ClickSetLabel();
    EXPECT_FALSE(app_.results->chartMarks.ChartLabelSlots[1].transparent);
    // With the setting off, creation makes no file-dialog call at all.
    EXPECT_FALSE(projectFiles_.calls.contains("FileDialogs 0"));
    const RealtimeRowIndex rt = windows_->projectGridStrip->RealtimeRows();
    EXPECT_TRUE(windows_->projectGridStrip->Rows().Hidden(rt.set1Row));
    EXPECT_TRUE(windows_->projectGridStrip->Rows().Hidden(rt.set2Row));
}

// ---- The boxes -------------------------------------------------------------------------------

TEST_F(OptionsFixture, BoxesShowAndHideTheMainWindowsControlsAtOnce) {
    Start();
    // Each case gives a box, the setting it drives through a member pointer, and the controls that
    // follow it.
    struct Case {
        int box;
        bool Settings::*setting;
        QList<QWidget*> controls;
    };
    // Box 14 shows or hides two controls at once: max hold and repeat run.
    const Case cases[] = {
        {3, &Settings::TGBox, {R().trackingGroup}},
        {8, &Settings::Show_Both_Sets_Box, {R().runBothSets}},
        {14, &Settings::MaxHold, {R().maxHold, R().repeatRun}},
    };
    // Each box is ticked and then unticked, so after each case the setting and controls are back
    // at the defaults.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Box(c.box)->click();
        // .* reads the member that the pointer names on the live settings.
        EXPECT_TRUE(app_.core.settings.*c.setting);
        for (QWidget* w : c.controls) EXPECT_FALSE(w->isHidden());
        Box(c.box)->click();
        EXPECT_FALSE(app_.core.settings.*c.setting);
        for (QWidget* w : c.controls) EXPECT_TRUE(w->isHidden());
    }
}

TEST_F(OptionsFixture, BoxesWithoutAWindowOfTheirOwnReachTheLayersAbove) {
    Start();
    others_.calls.clear();
    projectFiles_.calls.clear();
    // Ticks 11, 4 and 13, then unticks them in the same order. The log shows the signals firing in
    // that order.
    for (int box : {11, 4, 13}) Box(box)->click();
    for (int box : {11, 4, 13}) Box(box)->click();
    EXPECT_EQ(others_.calls, (QStringList{"Transparent 1", "Percent 1", "Readout 1", "Transparent 0",
                                          "Percent 0", "Readout 0"}));
    // The root connected them: the generator panel and the trace readers follow.
    Box(4)->click();
    Box(13)->click();
    EXPECT_TRUE(app_.applications->generatorPanel.PercentVisible());
    EXPECT_TRUE(app_.measurement->traces.Context().ShowReadoutValues);
    Box(4)->click();
    Box(13)->click();
    EXPECT_FALSE(app_.applications->generatorPanel.PercentVisible());
    EXPECT_FALSE(app_.measurement->traces.Context().ShowReadoutValues);
    // The earlier clicks made no file-dialog call; box 24 makes exactly one.
    Box(24)->click();
    EXPECT_EQ(projectFiles_.calls, QStringList{"FileDialogs 1"});
    EXPECT_TRUE(app_.core.settings.Ena_FileDialog);
    // Box 11 was clicked twice and box 4 four times, so both settings end up off.
    EXPECT_TRUE(app_.core.settings.Transparent == false && app_.core.settings.SweepPercent == false);

    // Box 23 sets a runtime state flag, not a stored setting.
    Box(23)->click();
    EXPECT_TRUE(app_.core.state.LogUserOperation);
    Box(23)->click();
    EXPECT_FALSE(app_.core.state.LogUserOperation);
}

TEST_F(OptionsFixture, PlainBoxesSetTheirSettings) {
    Start();
    // Each pair is a box number and the setting it toggles, with no other effect checked.
    const std::pair<int, bool Settings::*> boxes[] = {
        {1, &Settings::ConfirmClose},         {2, &Settings::LoadLastProj},
        {5, &Settings::PrintMarkedPeaksOnly}, {7, &Settings::Keep_Old_Segments},
        {9, &Settings::Check_Connection},     {10, &Settings::Show_Connection_Err_Box},
        {12, &Settings::UpdateStamp},         {16, &Settings::Remeasure_Add_107dB},
        {17, &Settings::Skip120kHz},          {19, &Settings::Sweep_Add_107dB},
        {22, &Settings::Remeasure_All_Peaks},
    };
    // The box starts out matching its setting, and one click flips the setting.
    for (const auto& [box, setting] : boxes) {
        const bool before = app_.core.settings.*setting;
        EXPECT_EQ(Box(box)->isChecked(), before) << box;
        Box(box)->click();
        EXPECT_EQ(app_.core.settings.*setting, !before) << box;
    }
}

TEST_F(OptionsFixture, LongFileNamesStackTheLabelsAndUntickingPutsThemBack) {
    Start();
    // Before ticking, the labels sit in a 2 by 2 grid. cells[i] gives label i's row and column, so
    // label 2 is at row 0, column 1.
    const std::array<ChartLabelBound, 4> bounds = Panel().ChartLabelBounds();
    const std::pair<int, int> cells[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bounds[i].row, cells[i].first);
        EXPECT_EQ(bounds[i].column, cells[i].second);
    }
    // The timer tick shows the main window, so the layouts get real geometry.
    Main().OnTimer1Tick();      // shown
    Main().resize(1920, 1000);  // room for 700 px right of the read-outs

    Box(6)->click();
    EXPECT_TRUE(app_.core.settings.ShowLongFileNames);
    // Activating the layout now brings the geometry up to date before it is read.
    Main().centralWidget()->findChild<QWidget*>("ClientArea")->layout()->activate();
    for (int i = 0; i < 4; ++i) {
        const ChartLabelBound place = Panel().FileLabelPlace(i);
        EXPECT_EQ(place.row, i);
        EXPECT_EQ(place.column, 0);
        QLabel* label = FileNameLabel(i);
        EXPECT_EQ(label->width(), 700);
        if (i > 0) {
            QLabel* above = FileNameLabel(i - 1);
            EXPECT_EQ(label->x(), above->x());
            // Each label's top is 2 px below the one above. With the one above at y=10 and height
            // 20, bottom() is 29, so the next y is 29+1+2=32.
            EXPECT_EQ(label->y(), above->geometry().bottom() + 1 + 2);
        }
    }

    // Unticking puts every label back where the grid had it.
    Box(6)->click();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Panel().FileLabelPlace(i), bounds[i]) << i;
}

// ---- Real time and the run guard -------------------------------------------------------------

TEST_F(OptionsFixture, TickingRealTimeWarnsAndTakesTheSecondTraceOffUntickingGoesBack) {
    Start();
    segments_.calls.clear();
    // The second trace is ticked first, then real time.
    Box(18)->click();
    Box(15)->click();
    // The routine behind the box copies the real-time tables, redraws both sets' borders and
    // warns (207, 208) about empty real-time tables now that the window is made.
    EXPECT_EQ(segments_.calls, (QStringList{"SecondTrace 1", "RealTime 1 warn 1"}));
    EXPECT_TRUE(app_.core.settings.Ena_RTSA);
    EXPECT_FALSE(app_.core.settings.Ena_Trace2);
    EXPECT_FALSE(Box(18)->isChecked());
    EXPECT_EQ(segments_.hint, "Play realtime");

    // Unticking also runs with warn 1 and sets the hint back.
    Box(15)->click();
    EXPECT_EQ(segments_.calls.last(), "RealTime 0 warn 1");
    EXPECT_FALSE(app_.core.settings.Ena_RTSA);
    EXPECT_EQ(segments_.hint, "Play sweep");
}

TEST_F(OptionsFixture, RunModeBoxesShowTheSettingsWithoutRunningTheirHandlers) {
    Start();
    segments_.calls.clear();
    // The settings are changed directly, as Shift+Play leaves them.
    app_.core.settings.Ena_Trace2 = true;    // as Shift+Play leaves them
    app_.measurement->view->ShowRunModes();  // as Shift+Play tells it
    EXPECT_TRUE(Box(18)->isChecked());
    app_.core.settings.Ena_Trace2 = false;
    app_.core.settings.Ena_RTSA = true;
    app_.measurement->view->ShowRunModes();  // as Shift+Play tells it
    EXPECT_TRUE(Box(15)->isChecked());
    EXPECT_FALSE(Box(18)->isChecked());
    // Only the boxes are updated. No handler runs, so no segment call is logged.
    EXPECT_TRUE(segments_.calls.isEmpty());
}

TEST_F(OptionsFixture, TheRunModeSwitchesAreUsableOnlyWhileNoRunIsActive) {
    Start();
    // Shows the main window and runs a tick before the checks start.
    Main().OnTimer1Tick();
    Options().show();
    RunFlags& flags = app_.core.runFlags;
    struct Case {
        const char* name;
        bool runActive;
        bool paused;
        bool playEnabled;
        bool usable;
    };
    // Paused keeps the switches unusable even though Play is enabled again. Only a run that has
    // ended frees them.
    const Case cases[] = {
        {"run started", true, false, false, false},
        {"paused (Pause gives Play back)", true, true, true, false},
        {"run ended", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flags.RunActive = c.runActive;
        flags.PauseRequested = c.paused;
        R().play->setEnabled(c.playEnabled);
        R().stop->setEnabled(c.runActive);
        // Lets pending events run, so the window updates its controls before they are checked.
        ProcessMessages();
        for (const char* name : {"CheckBox15", "RadioButton1", "RadioButton2", "Button6"})
            EXPECT_EQ(Find<QWidget>(name)->isEnabled(), c.usable) << name;
    }

    // "Calculate" disables Play without a run: the switches stay usable.
    Main().findChild<QPushButton*>("Button24")->click();
    ProcessMessages();
    EXPECT_FALSE(R().play->isEnabled());
    EXPECT_TRUE(Box(15)->isEnabled());

    // A disabled box cannot be ticked.
    flags.RunActive = true;
    R().stop->setEnabled(true);
    ProcessMessages();
    segments_.calls.clear();
    Box(15)->click();
    Click("Button6");
    EXPECT_TRUE(segments_.calls.isEmpty());
    EXPECT_FALSE(Box(15)->isChecked());
}

// ---- Real-time analyzer type -----------------------------------------------------------------

TEST_F(OptionsFixture, AnalyzerTypeReloadsAProjectsSegmentFilesOrShowsTheRememberedNames) {
    Start();
    // At creation the stored type "R" is selected, with no project loaded yet.
    EXPECT_TRUE(Find<QRadioButton>("RadioButton1")->isChecked());
    // At creation the grid already shows the names remembered for "R".
    const RealtimeRowIndex rt = windows_->projectGridStrip->RealtimeRows();
    EXPECT_EQ(windows_->projectGridStrip->Rows().Value(rt.set1Row), "r1.seg_rt");

    projectFiles_.calls.clear();
    // With no project loaded, switching to "S" asks for the remembered "S" names and shows them.
    Click("RadioButton2");
    EXPECT_EQ(app_.core.settings.Ena_RTSA_Type, "S");
    EXPECT_EQ(projectFiles_.calls, QStringList{"Remembered S"});
    EXPECT_EQ(windows_->projectGridStrip->Rows().Value(rt.set1Row), "s1.seg_rt");
    EXPECT_EQ(windows_->projectGridStrip->Rows().Value(rt.set2Row), "s2.seg_rt");

    // With a project loaded the window reloads segment files instead. The fake sets no names, so
    // the grid keeps s1.
    projectFiles_.loaded = true;
    projectFiles_.calls.clear();
    Click("RadioButton1");
    EXPECT_EQ(app_.core.settings.Ena_RTSA_Type, "R");
    EXPECT_EQ(projectFiles_.calls, QStringList{"Reload"});
    EXPECT_EQ(windows_->projectGridStrip->Rows().Value(rt.set1Row), "s1.seg_rt");  // the reload's to set
}

// ---- Spin edits ------------------------------------------------------------------------------

TEST_F(OptionsFixture, LimitWidthOneHoldsTheMarginLineAtOneAndStopsItsSteps) {
    Start();
    auto* margin = Find<SpinEdit>("SpinEdit3");
    auto* limit = Find<SpinEdit>("SpinEdit4");
    // Limit 4 first, so a margin of 3 is allowed and reaches the margin series at once.
    limit->SetValue(4);
    margin->SetValue(3);
    EXPECT_EQ(app_.core.settings.MarginLineWidth, 3);
    EXPECT_EQ(app_.chart.Series(ChartRole::Margin1).PenWidth(), 3);

    // A limit width of 1 pulls the margin to 1 and gives every limit and margin series a 1 px pen.
    limit->SetValue(1);
    EXPECT_EQ(margin->Value(), 1);
    EXPECT_EQ(app_.core.settings.MarginLineWidth, 1);
    EXPECT_EQ(app_.core.settings.LimLineWidth, 1);
    for (int n : {ChartRole::Lim1, ChartRole::Lim2, ChartRole::ExtraLimit1First, ChartRole::ExtraLimit2Last,
                  ChartRole::Margin1, ChartRole::Margin2})
        EXPECT_EQ(app_.chart.Series(n).PenWidth(), 1) << n;
    // While the limit is 1, neither a step nor a direct value can raise the margin above 1.
    margin->stepBy(1);
    EXPECT_EQ(margin->Value(), 1);
    margin->SetValue(3);
    EXPECT_EQ(margin->Value(), 1);

    // A limit of 2 lets the margin step up to 2.
    limit->SetValue(2);
    margin->stepBy(1);
    EXPECT_EQ(margin->Value(), 2);
}

TEST_F(OptionsFixture, LineWidthsApplyAtOnceAndDefaultRestoresThem) {
    Start();
    // SpinEdit5 sets both raw series and SpinEdit6 sets both Set series, at once.
    Find<SpinEdit>("SpinEdit5")->SetValue(3);
    Find<SpinEdit>("SpinEdit6")->SetValue(4);
    EXPECT_EQ(app_.chart.Series(ChartRole::Raw1).PenWidth(), 3);
    EXPECT_EQ(app_.chart.Series(ChartRole::Raw2).PenWidth(), 3);
    EXPECT_EQ(app_.chart.Series(ChartRole::Set1).PenWidth(), 4);
    EXPECT_EQ(app_.chart.Series(ChartRole::Set2).PenWidth(), 4);

    // Button12 puts the four widths back to 1, 2, 1, 1, the golden defaults, and the chart
    // follows.
    Click("Button12");
    const Settings& s = app_.core.settings;
    EXPECT_EQ(std::tuple(s.MarginLineWidth, s.LimLineWidth, s.RawLineWidth, s.CorLineWidth),
              std::tuple(1, 2, 1, 1));
    EXPECT_EQ(app_.chart.Series(ChartRole::Raw1).PenWidth(), 1);
    EXPECT_EQ(app_.chart.Series(ChartRole::Lim1).PenWidth(), 2);
}

TEST_F(OptionsFixture, HarmonicsOutOfRangeTurnRedAndApplyOrExitBringsThemBack) {
    Start();
    auto* harmonics = Find<SpinEdit>("SpinEdit1");
    EXPECT_EQ(harmonics->Value(), 7);
    // Qt's setValue stands in for typing. The box keeps 150 and turns red, and the setting stays
    // at 7 until Apply or Exit.
    harmonics->setValue(150);  // as typed: the box keeps what was typed
    EXPECT_EQ(harmonics->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(app_.core.settings.Harmonics_Order, 7);

    // Apply brings 150 down to 100, takes it, clears the red and writes it.
    Click("Button2");
    EXPECT_EQ(harmonics->Value(), 100);
    EXPECT_EQ(app_.core.settings.Harmonics_Order, 100);
    EXPECT_NE(harmonics->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(UserFile(), Golden({{"Harmonics_Order=7", "Harmonics_Order=100"}}));

    // 2 is out of range too and is not taken at once. Exit raises it to 3 and takes that.
    harmonics->setValue(2);
    EXPECT_EQ(app_.core.settings.Harmonics_Order, 100);
    Click("Button3");
    EXPECT_EQ(app_.core.settings.Harmonics_Order, 3);
}

TEST_F(OptionsFixture, ScreenAdjustmentMovesThePanelsAndWorkaroundsDefaultMovesThemBack) {
    Start("[Option]\r\nHighDpi_Shift=5\r\n");
    // The start applies the stored shift of 5; creating the window moves nothing more.
    EXPECT_EQ(Main().RightShift(), 5);  // the start-up's shift; creation moves nothing
    auto* shift = Find<SpinEdit>("SpinEdit2");
    EXPECT_EQ(shift->Value(), 5);
    // A step and a typed value both move the panels at once.
    shift->stepBy(1);
    EXPECT_EQ(Main().RightShift(), 6);
    shift->setValue(2);  // typed
    EXPECT_EQ(Main().RightShift(), 2);
    EXPECT_EQ(app_.core.settings.HighDpi_Shift, 2);

    // Three workaround boxes are ticked so Button4 has something to clear besides the shift.
    for (int box : {16, 17, 19}) Box(box)->click();
    Click("Button4");
    EXPECT_EQ(Main().RightShift(), 0);
    EXPECT_EQ(app_.core.settings.HighDpi_Shift, 0);
    EXPECT_EQ(shift->Value(), 0);
    for (int box : {16, 17, 19}) EXPECT_FALSE(Box(box)->isChecked()) << box;
    const Settings& s = app_.core.settings;
    EXPECT_FALSE(s.Skip120kHz || s.Remeasure_Add_107dB || s.Sweep_Add_107dB);
}

// ---- Misc "default" --------------------------------------------------------------------------

TEST_F(OptionsFixture, MiscDefaultRunsTheHandlerOfEveryBoxItChanges) {
    // Several non-default values are stored, so the Misc default has boxes to change.
    Start(
        "[Option]\r\nConfirmClose=0\r\nLoadLastProj=0\r\nTGBox=1\r\nMaxHold=1\r\nEna_RTSA=1\r\n"
        "Ena_FileDialog=1\r\nRemeasure_All_Peaks=1\r\nHarmonics_Order=20\r\n");
    segments_.calls.clear();
    projectFiles_.calls.clear();
    // Button6 is the Misc default. It sets each box's default and runs the handler of every box
    // whose state it changed.
    Click("Button6");
    const Settings& s = app_.core.settings;
    EXPECT_TRUE(s.ConfirmClose && s.LoadLastProj);
    EXPECT_FALSE(s.TGBox || s.MaxHold || s.Ena_RTSA || s.Ena_FileDialog || s.Ena_Trace2);
    EXPECT_EQ(s.Harmonics_Order, 7);
    // This setting is not among the Misc defaults, so it stays on.
    EXPECT_TRUE(s.Remeasure_All_Peaks);  // not one of the defaults
    EXPECT_TRUE(R().trackingGroup->isHidden());
    EXPECT_TRUE(R().maxHold->isHidden());
    // Real time was the only segment mode on, so its handler is the only segment call, with warn
    // 1.
    EXPECT_EQ(segments_.calls, QStringList{"RealTime 0 warn 1"});
    EXPECT_EQ(projectFiles_.calls, QStringList{"FileDialogs 0"});
}

// ---- Output folder ---------------------------------------------------------------------------

TEST_F(OptionsFixture, OutputFolderFromTheEditTheDialogAndDefault) {
    Start();
    // An existing folder for the dialog to return.
    ASSERT_TRUE(QDir(Root()).mkdir("results"));
    auto* edit = Find<QLineEdit>("Edit1");
    EXPECT_EQ(edit->text(), Root() + "out");

    // The dialog starts at the output folder; only an existing folder is taken.
    dialogs_.QueueFileName(Root() + "results");
    dialogs_.QueueFileName(Root() + "missing");
    dialogs_.QueueFileName(std::nullopt);
    Click("Button1");
    EXPECT_EQ(edit->text(), Root() + "results");
    EXPECT_EQ(app_.core.paths.OutPath, Root() + "results");
    Click("Button1");
    Click("Button1");
    EXPECT_EQ(app_.core.paths.OutPath, Root() + "results");
    // All three dialogs were recorded; the first started at the output folder.
    ASSERT_EQ(dialogs_.Records().size(), 3);
    EXPECT_EQ(dialogs_.Records()[0].type, DialogRecord::Type::Folder);
    EXPECT_EQ(dialogs_.Records()[0].caption, "Select Dir");
    EXPECT_EQ(dialogs_.Records()[0].file.folder, Root() + "out");

    // Button5 puts the output folder back to <root>/out.
    Click("Button5");
    EXPECT_EQ(edit->text(), Root() + "out");
    EXPECT_EQ(app_.core.paths.OutPath, Root() + "out");
    // While the remembered path is off, typing steers the output path directly.
    edit->setText("/tmp/typed");
    EXPECT_EQ(app_.core.paths.OutPath, "/tmp/typed");
    // A save takes Path_Out from the edit.
    Click("Button2");
    EXPECT_EQ(UserFile(), Golden({{"Path_Out=@out", "Path_Out=/tmp/typed"}}));
}

TEST_F(OptionsFixture, RememberedPathTakesTheLastFolderAndGivesTheEditBack) {
    Start("[Path]\r\nPath_Out_Last=/tmp/last\r\n");
    auto* edit = Find<QLineEdit>("Edit1");
    // Box 20 switches to the remembered last folder and shows it in Label3.
    Box(20)->click();
    EXPECT_TRUE(app_.core.settings.LoadLastOutPath);
    EXPECT_EQ(app_.core.paths.OutPath, "/tmp/last");
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "/tmp/last");
    edit->setText("/tmp/typed");
    EXPECT_EQ(app_.core.paths.OutPath, "/tmp/last");  // the edit does not steer it now

    // Unticking takes the text typed meanwhile as both Path_Out and the output path.
    Box(20)->click();
    EXPECT_EQ(app_.core.settings.Path_Out, "/tmp/typed");
    EXPECT_EQ(app_.core.paths.OutPath, "/tmp/typed");
}

// The ISO 11452-4 chart's saves move the remembered folder, and the Options window shows it: the
// fallback folder after "OK" in the missing-folder box, then the folder of the saved file.
TEST_F(OptionsFixture, IsoChartSavesShowTheRememberedFolder) {
    Start();
    Box(20)->click();
    // A missing output folder makes the save go through the missing-folder box first.
    app_.core.paths.OutPath = Root() + "missing";
    QDir(Root()).mkpath("charts");
    // Ok answers the missing-folder box; the file name then answers the file dialog.
    dialogs_.QueueAnswer(DialogButton::Ok);
    dialogs_.QueueFileName(Root() + "charts/iso.csv");
    windows_->isoChartWindow->SaveCsv();
    EXPECT_TRUE(QFile::exists(Root() + "charts/iso.csv"));
    // Record 1 is the file dialog, which started at the fallback folder <root>/out.
    EXPECT_EQ(dialogs_.Records()[1].file.folder, Root() + "out");
    EXPECT_EQ(Find<QLabel>("Label3")->text(), Root() + "charts");
    EXPECT_EQ(app_.core.settings.Path_Out_Last, Root() + "charts");

    // Cancelled in the file dialog: the fallback folder stays, and is what the window shows.
    app_.core.paths.OutPath = Root() + "missing";
    dialogs_.QueueAnswer(DialogButton::Ok);
    // Cancelling the file dialog leaves the fallback as the remembered folder.
    dialogs_.QueueFileName(std::nullopt);
    windows_->isoChartWindow->SavePng();
    EXPECT_EQ(Find<QLabel>("Label3")->text(), Root() + "out");
}

// A chart file saved in another folder, with the folder remembered: the Options window shows it.
TEST_F(OptionsFixture, ChartFileSavesShowTheRememberedFolder) {
    Start();
    Box(20)->click();
    QDir(Root()).mkpath("charts");
    dialogs_.QueueFileName(Root() + "charts/a.drw");
    // With the folder remembered, a save into another folder moves what Label3 shows.
    windows_->chartFiles->SaveChartClicked(1);
    EXPECT_TRUE(QFile::exists(Root() + "charts/a.drw"));
    EXPECT_EQ(Find<QLabel>("Label3")->text(), Root() + "charts");
}

// ---- Apply, Exit, style, language ------------------------------------------------------------

TEST_F(OptionsFixture, ApplyRewritesTheWholeFileFromTheSettingsAndTheWindow) {
    Start();
    // Adds a section the save never writes. The rewrite drops it, since the golden text has no
    // such section.
    WriteFile("quorvel.ini", UserFile() + "[Gone]\r\nkey=1\r\n");
    Box(3)->click();
    Box(14)->click();
    Box(11)->click();
    Find<SpinEdit>("SpinEdit4")->SetValue(3);
    // Style index 2 is stored as Style=2.
    Find<QComboBox>("cbStyles")->setCurrentIndex(2);
    Find<QLineEdit>("Edit1")->setText("/data/results");
    Click("Button2");
    EXPECT_EQ(UserFile(), Golden({{"TGBox=0", "TGBox=1"},
                                  {"MaxHold=0", "MaxHold=1"},
                                  {"LimLineWidth=2", "LimLineWidth=3"},
                                  {"Path_Out=@out", "Path_Out=/data/results"},
                                  {"Style=6", "Style=2"},
                                  {"Transparent=0", "Transparent=1"}}));
}

// The whole-file rewrites of "quorvel.ini" (Apply, Shift+Play) never replace a file the start did
// not read (over its cap): it is kept byte for byte and the panel says it was not written. A file
// saved as UTF-16 by a Windows editor is read, and rewritten in UTF-16 with the user's values.
enum class StoredAs { OverTheCap, Utf16LE, Utf16BE };
enum class Rewrite { Apply, ShiftPlay };

// Each combination of how the file is stored and which rewrite runs becomes its own test.
class WholeFileRewriteTest : public OptionsFixture,
                             public ::testing::WithParamInterface<std::tuple<StoredAs, Rewrite>> {};

TEST_P(WholeFileRewriteTest, KeepsAFileTheStartDidNotReadAndRewritesAUtf16OneInUtf16) {
    const StoredAs storedAs = std::get<0>(GetParam());
    const Rewrite rewrite = std::get<1>(GetParam());
    // Encodes in the byte order of the case and writes a BOM, as the stored file is meant to have.
    const auto utf16 = [storedAs](const QByteArray& utf8) {
        QStringEncoder encode(
            storedAs == StoredAs::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
            QStringConverter::Flag::WriteBom);
        return QByteArray(encode(QString::fromUtf8(utf8)));
    };
    // The "ü" makes the folder name differ between encodings, so a wrong encoding shows up in the
    // bytes.
    const QString folder = Root() + "Pr\u00FCfung";
    const QByteArray values = "[Option]\r\nMaxPeaks=9\r\n[Path]\r\nPath_Out=" + folder.toUtf8() + "\r\n";
    // The padding makes the file one byte over the cap: values.size() + 1 + (kMaxSettingsFileBytes
    // - values.size()) = kMaxSettingsFileBytes + 1.
    const QByteArray before = storedAs == StoredAs::OverTheCap
                                  ? values + ';' + QByteArray(kMaxSettingsFileBytes - values.size(), 'x')
                                  : utf16(values);
    Start(before);
    // The messages give the path with native separators.
    const QString path = QDir::toNativeSeparators(Root() + "quorvel.ini");
    // A file over the cap is not read, so MaxPeaks keeps its default of 6.
    EXPECT_EQ(app_.core.settings.MaxPeaks, storedAs == StoredAs::OverTheCap ? 6 : 9);

    // Apply is Button2; the other rewrite is a Shift+click on Play.
    if (rewrite == Rewrite::Apply)
        Click("Button2");
    else
        QTest::mouseClick(R().play, Qt::LeftButton, Qt::ShiftModifier);

    const QStringList red = test::RedLineTexts();
    if (storedAs == StoredAs::OverTheCap) {
        // The file is kept byte for byte, and the panel shows both the read error and the write
        // refusal.
        EXPECT_EQ(UserFile(), before);
        EXPECT_EQ(red,
                  (QStringList{
                      "Error: file not read, taken as missing: " + path + " (larger than 1 MB)",
                      "Error: settings file not written: " + path +
                          " (not written, because the existing file could not be read (larger than 1 MB))",
                  }));
    } else {
        // The user's values, and what the rewrite itself changed: Shift+Play the second trace.
        QList<std::pair<const char*, QString>> changes{{"MaxPeaks=6", "MaxPeaks=9"},
                                                       {"Path_Out=@out", "Path_Out=" + folder}};
        // Shift+Play also turns the second trace on, and that goes into the rewrite.
        if (rewrite == Rewrite::ShiftPlay)
            changes.append(std::pair<const char*, QString>("Ena_Trace2=0", "Ena_Trace2=1"));
        // The rewrite keeps the stored byte order and BOM.
        EXPECT_EQ(UserFile(), utf16(Golden(changes)));
        EXPECT_EQ(red, QStringList());
    }
}

// Three storage cases times two rewrites gives six tests.
INSTANTIATE_TEST_SUITE_P(StoredFiles, WholeFileRewriteTest,
                         ::testing::Combine(::testing::Values(StoredAs::OverTheCap, StoredAs::Utf16LE,
                                                              StoredAs::Utf16BE),
                                            ::testing::Values(Rewrite::Apply, Rewrite::ShiftPlay)));

TEST_F(OptionsFixture, ExitLeavesTheFileAsItWasAndTheChangesInEffect) {
    Start();
    const QByteArray before = UserFile();
    Options().show();
    Box(3)->click();
    Find<SpinEdit>("SpinEdit4")->SetValue(3);
    Find<QComboBox>("cbStyles")->setCurrentIndex(1);
    // Button3 is Exit. It hides the window without writing, and every change made stays in effect,
    // Auric's palette included.
    Click("Button3");
    EXPECT_FALSE(Options().isVisible());
    EXPECT_EQ(UserFile(), before);
    EXPECT_TRUE(app_.core.settings.TGBox);
    EXPECT_FALSE(R().trackingGroup->isHidden());
    EXPECT_EQ(app_.chart.Series(ChartRole::Lim1).PenWidth(), 3);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              LookOfProgramStyle("Auric")->palette.color(QPalette::Window));
}

TEST_F(OptionsFixture, AChosenStyleAppliesAtOnceAndTheCalculatorGetsIt) {
    Start();
    Options().show();
    Find<QComboBox>("cbStyles")->setCurrentIndex(2);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              LookOfProgramStyle("Carbon")->palette.color(QPalette::Window));
    // Choosing a style applies it and stores it at once, and raises the frame's StyleChanged flag.
    EXPECT_TRUE(app_.core.frame.StyleChanged);
    EXPECT_EQ(app_.core.settings.Style, 2);

    // The next tick clears the flag and shows the window again.
    Options().hide();
    Main().OnTimer1Tick();
    EXPECT_FALSE(app_.core.frame.StyleChanged);
    EXPECT_TRUE(Options().isVisible());

    // The calculator gets the chosen style's name as its only argument.
    Main().MenuAction("Tilmora1")->trigger();
    ASSERT_EQ(launcher_.arguments.size(), 1);
    EXPECT_EQ(launcher_.arguments[0], QStringList{"Carbon"});

    // Index 0 switches the widget style to "windows".
    Find<QComboBox>("cbStyles")->setCurrentIndex(0);
    EXPECT_EQ(QApplication::style()->name().toLower(), "windows");
}

TEST_F(OptionsFixture, LanguageButtonsApplyTheirColumnAndSetTheLanguageBox) {
    Start();
    struct Case {
        const char* button;
        int column;
        const char* code;
        int boxIndex;
    };
    // The list ends with English so the language is put back. German, French and Italian leave the
    // language box at -1, since it holds only English and Chinese.
    const Case cases[] = {
        {"Button11", 3, "CN", 1},  {"Button8", 4, "DE", -1}, {"Button9", 6, "FR", -1},
        {"Button10", 5, "IT", -1}, {"Button7", 2, "EN", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        others_.calls.clear();
        Click(c.button);
        EXPECT_EQ(others_.calls, QStringList{QStringLiteral("Language %1").arg(c.column)});
        EXPECT_EQ(app_.core.settings.Language, c.code);
        EXPECT_EQ(C().languageBox->currentIndex(), c.boxIndex);
    }
    // Button11 is labelled in Chinese characters.
    EXPECT_EQ(Find<QPushButton>("Button11")->text(), QString::fromUtf8("中国"));
}

TEST_F(OptionsFixture, TheSecondTraceBoxFollowsASetUpThatSwitchedTheOptionOff) {
    Start();
    // Both on, as Shift+Play can leave them; a Rigol RSA set-up in real time takes the second
    // trace off.
    app_.core.settings.Ena_RTSA = true;
    app_.core.settings.Ena_Trace2 = true;
    app_.measurement->view->ShowRunModes();  // as Shift+Play tells it
    ASSERT_TRUE(Box(18)->isChecked());
    segments_.calls.clear();
    // The instrument family and model are set, then an analyzer measurement is initialised as a
    // set-up would do it.
    app_.instruments->state.InstrumentFamily = kFamilyRigol;
    app_.instruments->state.InstrumentModel = kModelRsa;
    app_.instruments->commands.InitAnalyzerMeasurement(0);
    EXPECT_FALSE(app_.core.settings.Ena_Trace2);
    EXPECT_FALSE(Box(18)->isChecked());
    EXPECT_TRUE(Box(15)->isChecked());
    // The set-up's change reaches box 18 without running any segment handler.
    EXPECT_TRUE(segments_.calls.isEmpty());
}

TEST_F(OptionsFixture, ShowVisaErrorsFollowsTheInstrumentWriters) {
    Start();
    // The events object joins the window to the coverage application, as the instrument writers
    // use it.
    OptionsWindowIoEvents events(Options(), app_.applications->coverage);
    app_.core.settings.Show_Connection_Err_Box = true;  // as the writer sets it
    // The writer sets the setting itself; the event only moves the box.
    events.ShowErrorBoxChanged(true);
    EXPECT_TRUE(Box(10)->isChecked());
    app_.core.settings.Show_Connection_Err_Box = false;
    events.ShowErrorBoxChanged(false);
    EXPECT_FALSE(Box(10)->isChecked());
    EXPECT_FALSE(app_.core.settings.Show_Connection_Err_Box);
}

TEST_F(OptionsFixture, TheShippedTableTranslatesTheWindowButNotTheLastFolder) {
    Start("[Path]\r\nPath_Out_Last=/tmp/last\r\n");
    // Column 3 is Chinese; the tab, box and button texts all change.
    windows_->language->ApplyLanguage(3);  // Chinese
    auto* pages = Find<QTabWidget>("PageControl1");
    EXPECT_EQ(pages->tabText(pages->indexOf(Find<QWidget>("TabSheet2"))), QString::fromUtf8("杂项"));
    EXPECT_EQ(Box(14)->text(), QString::fromUtf8("显示最大保持&&重复测量复选框"));
    EXPECT_EQ(Find<QPushButton>("Button2")->text(), QString::fromUtf8("应用"));
    // Label3 shows a folder, so it is not translated.
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "/tmp/last");
    // Column 2 brings the English text back. "&&" shows as a single "&" in a Qt button's text.
    windows_->language->ApplyLanguage(2);
    EXPECT_EQ(Box(14)->text(), "Show checkboxes for maxhold && repeat measurement");
}
