/*
 * Runs the measurement engine on its own contexts against a simulated VISA library that is loaded
 * at run time, with the window, peak lists, mail and beeper replaced by recorders. SetUp points
 * the library environment variable at the simulator and loads it. It then looks up three simulator
 * entry points with dlsym, resets the simulator, opens the resource manager and wires the
 * recorders into the measurement context; TearDown undoes these steps in reverse. Tests connect
 * instruments through ConnectDsa or ConnectRelay, write and load segment tables with LoadSet,
 * drive the engine through m, and then read the recorders and the shared message panel. The field
 * order matters because each context is built from the ones declared before it.
 */
#pragma once

// The measurement engine on its own contexts, without windows: the simulated VISA library behind
// the instrument objects, virtual time, scripted boxes, and recording stand-ins for the window,
// the peak lists, the mail and the beeper.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/virtual_clock.h"
#include "datafiles/editor_state.h"
#include "instruments/analyzer_profile.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/value_list_model.h"
#include "qstring_printer.h"
#include "sim_instrument.h"
#include "tools/analyzer_sim/qvsim_api.h"

namespace quorvel {

// The main window as the engine sees it: every state it was given, and box states a test sets.
class FakeRunView : public RunView {
  public:
    // Starts as an idle window, with Play enabled and Pause and Stop disabled, so a test can see
    // which of these a run changed.
    bool play = true, pause = false, stop = false;
    // These start true so that a test can detect the engine turning a control off.
    bool runBoxes = true, setChoice = true, menus = true, grid = true, realtimeRows = false;
    // The engine only reads noDrift, drift and zeroSpan through the getters, only writes repeat,
    // and both reads and writes runBothSets.
    bool runBothSets = false, repeat = false, noDrift = false, drift = false, zeroSpan = false;
    int chosenShown = 0;
    int runModesShown = 0;  // ShowRunModes calls
    QString playHint;
    int playImage = -1;
    QString passCounter, estimated, timeLeft;
    // A value of -1 means ResetProgress was never called; progressSteps counts the StepProgress
    // calls since the last reset.
    int progressMax = -1, progressStep = -1, progressSteps = 0;
    int repaints = 0;
    // Holds one path per SaveChartJpeg call, in call order.
    std::vector<QString> savedPictures;
    bool prescan = false, prescanEnabled = true, prescanGroup = true;
    QString prescanRate = QStringLiteral("0.17");
    bool prescanRateEnabled = true;
    bool tracking = false;
    QString trackingLevel = QStringLiteral("-20");
    bool trackingLevelEnabled = true;
    QString selectCaptions;
    bool fade = false, clearFade = false;
    bool faderCompensation = false, faderCompensationEnabled = true;
    QString caption;
    // A real grid model handed out by ProjectGrid, so the row styles the engine sets can be read
    // back by a test.
    ValueListModel projectGrid;

    void SetPlayEnabled(bool e) override { play = e; }
    void SetPauseEnabled(bool e) override { pause = e; }
    void SetStopEnabled(bool e) override { stop = e; }
    void SetPlayButtonLook(const QString& hint, int image) override {
        // An empty hint keeps the previous one, so playHint holds the last non-empty hint while
        // playImage always follows the latest call.
        if (!hint.isEmpty()) playHint = hint;
        playImage = image;
    }
    void SetRunBoxesEnabled(bool e) override { runBoxes = e; }
    void SetSetChoiceEnabled(bool e) override { setChoice = e; }
    void SetRunMenusEnabled(bool e) override { menus = e; }
    void SetProjectGridEnabled(bool e) override { grid = e; }
    ValueListModel* ProjectGrid() override { return &projectGrid; }
    void SetRealtimeRowsVisible(bool v) override { realtimeRows = v; }
    bool RunBothSetsTicked() override { return runBothSets; }
    void SetRunBothSetsTicked(bool t) override { runBothSets = t; }
    void SetRepeatTicked(bool t) override { repeat = t; }
    bool RemeasureNoDriftTicked() override { return noDrift; }
    bool RemeasureDriftTicked() override { return drift; }
    bool ZeroSpanTicked() override { return zeroSpan; }
    void ShowChosenSet(int set) override { chosenShown = set; }
    void ShowRunModes() override { ++runModesShown; }
    void SetPassCounterText(const QString& t) override { passCounter = t; }
    void SetEstimatedTimeText(const QString& t) override { estimated = t; }
    void SetTimeLeftText(const QString& t) override { timeLeft = t; }
    void ResetProgress(int maximum, int step) override {
        progressMax = maximum;
        progressStep = step;
        progressSteps = 0;
    }
    void StepProgress() override { ++progressSteps; }
    void RepaintChart() override { ++repaints; }
    // Records the path and reports success without writing anything; the width and height are
    // ignored.
    bool SaveChartJpeg(const QString& path, int, int) override {
        savedPictures.push_back(path);
        return true;
    }
    bool PrescanTicked() override { return prescan; }
    // Stores the tick, the box's enabled state and the group's enabled state from a single call.
    void SetPrescanBox(bool t, bool e, bool g) override {
        prescan = t;
        prescanEnabled = e;
        prescanGroup = g;
    }
    QString PrescanRateText() override { return prescanRate; }
    void SetPrescanRateText(const QString& t) override { prescanRate = t; }
    void SetPrescanRateEnabled(bool e) override { prescanRateEnabled = e; }
    bool TrackingGeneratorTicked() override { return tracking; }
    QString TrackingLevelText() override { return trackingLevel; }
    void SetTrackingLevel(const QString& t, bool e) override {
        trackingLevel = t;
        trackingLevelEnabled = e;
    }
    void SetSelectBoxCaptions(const QString& c) override { selectCaptions = c; }
    void SetFadeTicked(bool t) override { fade = t; }
    void SetClearFadeTicked(bool t) override { clearFade = t; }
    void SetFaderCompensation(bool t, bool e) override {
        faderCompensation = t;
        faderCompensationEnabled = e;
    }
    void SetWindowCaption(const QString& c) override { caption = c; }
};

// The peak lists: what the engine asked of them, in order, and a hook after "Displ. Peaks".
class RecordingPeaks : public PeakLists {
  public:
    // Each call becomes text such as "evaluate 2" or "select 1 on max 5", so tests compare the
    // order of calls as strings.
    std::vector<std::string> calls;
    // Runs after "display" has been recorded, which lets a test change state in the middle of a
    // run.
    std::function<void()> onDisplayPeaks;
    const Settings* settings = nullptr;  // to note MaxPeaks at a select-box tick

    void ClearPeakList(int set) override { calls.push_back("clear " + std::to_string(set)); }
    void EvaluatePeaks(int set) override { calls.push_back("evaluate " + std::to_string(set)); }
    void DisplayPeaks() override {
        calls.push_back("display");
        if (onDisplayPeaks) onDisplayPeaks();
    }
    void SetSelectBoxTicked(int set, bool ticked) override {
        std::string text = "select " + std::to_string(set) + (ticked ? " on" : " off");
        // MaxPeaks is read at the moment of the tick, so the entry keeps the value in force then;
        // without settings the suffix is dropped.
        if (ticked && settings) text += " max " + std::to_string(settings->MaxPeaks);
        calls.push_back(text);
    }
    void SetMeasureEntriesEnabled(bool e) override {
        calls.push_back(e ? "measure entries on" : "measure entries off");
    }
    void MeasureConsiderDrift() override { calls.push_back("measure drift"); }
    void MeasureIgnoreDrift() override { calls.push_back("measure no drift"); }
    // Counts exact matches only, so Count("select 1 on") misses an entry that carries a max
    // suffix.
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

// Returns the alert boxes a test set, keeps every message it is given, and always reports success.
class RecordingMail : public RunMail {
  public:
    struct Sent {
        QString subject, body, attachment, flag;
    };
    MailAlertBoxes boxes;
    std::vector<Sent> sent;
    MailAlertBoxes AlertBoxes() override { return boxes; }
    bool SendMail(const QString& s, const QString& b, const QString& a, const QString& f) override {
        sent.push_back({s, b, a, f});
        return true;
    }
};

// One segment of a segment file written by a test.
struct SegSpec {
    // The start and stop frequencies are written as the FRQa and FRQb keys.
    qint64 start;
    qint64 stop;
    // The text fields are copied into the file unchanged, so a test can write values the loader
    // must reject.
    const char* bw = "9000";
    int sweep = 100;
    const char* att = "10";
    const char* preamp = "off";
    const char* det = "POS";
    // When this is empty, no SCPI_A_ key is written for the segment.
    const char* scriptBefore = "";
};

class RunFixture : public ::testing::Test {
  protected:
    // The resource opened by ConnectDsa, and the default resource for Sim.
    static constexpr const char* kDsa = "TCPIP0::rigol-dsa815::INSTR";
    static constexpr const char* kRelay = "ASRL4::INSTR";

    void SetUp() override {
        // The panel is process-wide, so it is cleared here to keep lines from earlier tests out of
        // this one.
        MainMessagePanel().ClearMessages();
        // Pins the separator to a point so that number texts such as "0.17" are written and parsed
        // the same way in every test.
        SetDecimalSeparator(QLatin1Char('.'));
        // Both data paths point into the temporary directory, so each test starts with no settings
        // or data files.
        core.paths = BuildDataPaths(root.path(), root.path());
        // This must be set before LoadVisaLibrary so that the loader picks the simulator;
        // QV_BIN_DIR is supplied by the build.
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
        ASSERT_TRUE(in.visa.LoadVisaLibrary());
        // The lookups use the handle the instrument code itself loaded, so the fixture controls
        // the same library instance the engine talks to.
        simInstrument_ =
            reinterpret_cast<QvsimInstrumentFn>(dlsym(in.visa.VisaLibraryHandle, "qvsim_instrument"));
        simFault_ = reinterpret_cast<QvsimSetFaultFn>(dlsym(in.visa.VisaLibraryHandle, "qvsim_set_fault"));
        simReset_ = reinterpret_cast<QvsimResetFn>(dlsym(in.visa.VisaLibraryHandle, "qvsim_reset"));
        ASSERT_TRUE(simInstrument_ && simFault_ && simReset_);
        // The reset comes before the resource manager opens, clearing sessions, faults and logs
        // left by earlier tests in the same process.
        simReset_();
        ASSERT_TRUE(in.sessions.OpenResourceManager());
        core.settings.Show_Connection_Err_Box = false;
        // m keeps the addresses of these members, not copies, so later changes a test makes to
        // them are seen by the engine.
        m.view.Set(&view);
        m.peaks.Set(&peaks);
        m.mail.Set(&mail);
        m.beeper.Set(&beeper);
        peaks.settings = &core.settings;
    }

    void TearDown() override {
        // The teardown order mirrors SetUp: close the resource manager while the library is still
        // loaded, reset the simulator, then unload the library.
        in.sessions.CloseResourceManager();
        // This is guarded because a failed assertion in SetUp can leave the pointer null.
        if (simReset_) simReset_();
        in.visa.UnloadVisaLibrary();
        qunsetenv(kVisaLibraryEnv);
    }

    // The analyzer connected and identified as a DSA815.
    void ConnectDsa(const char* resource = kDsa, int family = kFamilyRigol, int model = kModelDsa815) {
        // An ASSERT inside a void helper only returns from the helper; the calling test goes on
        // unless it checks for a fatal failure.
        ASSERT_EQ(in.sessions.OpenAnalyzerSession(QString::fromLatin1(resource)), VI_SUCCESS);
        // Sets by hand the state that identification would leave, without sending any
        // identification commands.
        in.sessions.AnalyzerConnected = true;
        in.state.InstrumentFamily = family;
        in.state.InstrumentModel = model;
        in.state.RigolBigEndianBlock = true;  // as the identification finds firmware 00.01.19
        // The traits are derived only after the family, model and block flag are set, because
        // ModelTraitsFor reads them from in.state.
        in.state.modelTraits = ModelTraitsFor(in.state);
        // Clearing the log here means a test sees only the commands sent after the connection.
        Sim(resource).ClearCommandLog();
    }
    void ConnectRelay() {
        ASSERT_EQ(in.sessions.OpenSerialSession(QString::fromLatin1(kRelay)), VI_SUCCESS);
        in.sessions.RelayConnected = true;
    }

    SimInstrument& Sim(const char* resource = kDsa) {
        // The simulator hands back an untyped pointer for the resource, which is cast to its
        // instrument type here.
        return *static_cast<SimInstrument*>(simInstrument_(resource));
    }
    void Fault(const char* resource, const char* name, long value) {
        // The simulator returns 0 when it accepts the fault.
        ASSERT_EQ(simFault_(resource, name, value), 0);
    }

    // Writes a segment file under the data root and returns its path.
    QString WriteSegmentFile(const QString& name, const std::vector<SegSpec>& segs) {
        // Each key is padded to a fixed width and followed by a one-based index, with CRLF line
        // ends; for example, a second segment starting at 150000 gives "FRQa__2=150000".
        QString text = "[Data]\r\n";
        for (size_t i = 0; i < segs.size(); ++i) {
            const QString n = QString::number(i + 1);
            const SegSpec& s = segs[i];
            text += "FRQa__" + n + "=" + QString::number(s.start) + "\r\n";
            text += "FRQb__" + n + "=" + QString::number(s.stop) + "\r\n";
            text += "BW____" + n + "=" + s.bw + "\r\n";
            text += "Sweep_" + n + "=" + QString::number(s.sweep) + "\r\n";
            text += "Att___" + n + "=" + s.att + "\r\n";
            text += "PreAmp" + n + "=" + s.preamp + "\r\n";
            text += "Detector" + n + "=" + s.det + "\r\n";
            if (*s.scriptBefore) text += "SCPI_A_" + n + "=" + s.scriptBefore + "\r\n";
        }
        const QString path = root.path() + "/" + name;
        QFile file(path);
        // This uses EXPECT rather than ASSERT so the path is still returned; a failed write then
        // shows up as a failed count check in LoadSet.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is written as Latin-1, so any text outside that range does not survive.
        file.write(text.toLatin1());
        return path;
    }
    // Loads segments into a set's working table, with its borders and check list.
    void LoadSet(int set, const std::vector<SegSpec>& segs) {
        // The file name is per set, such as "set2.seg", so loading the same set again overwrites
        // its earlier file.
        const QString path = WriteSegmentFile(QStringLiteral("set%1.seg").arg(set), segs);
        // Set 1 maps to the set-1 table and any other number maps to the set-2 table.
        m.segmentOps.LoadSegmentFile(set == 1 ? SegmentTableId::Set1Segments : SegmentTableId::Set2Segments,
                                     path);
        // The row count must match, which catches segments the loader dropped.
        ASSERT_EQ(m.tables.Working(set).Count, static_cast<int>(segs.size()));
    }

    // The message panel's lines (text only), and those starting with a catalogue text.
    QStringList Lines() const {
        QStringList out;
        // Keeps only the text and drops the colour of each line.
        for (const MessageLine& l : MainMessagePanel().Lines()) out << l.text;
        return out;
    }
    QStringList LinesOf(int message) const {
        QStringList out;
        // Matches by prefix, so lines that append detail after the catalogue text are counted too.
        for (const QString& l : Lines())
            if (l.startsWith(MessageText(message))) out << l;
        return out;
    }
    int ColourOf(const QString& text) const {
        // Returns the colour of the first exact match, or -1 when no line matches.
        for (const MessageLine& l : MainMessagePanel().Lines())
            if (l.text == text) return l.colour;
        return -1;
    }

    // The directory is removed with the fixture, so every test gets a fresh data root.
    QTemporaryDir root;
    VirtualWaits time;
    ScriptedDialogs dialogs;
    // Installs the scripted dialogs for the fixture's lifetime; it must be declared after dialogs
    // because members are built in declaration order.
    ScopedAppDialogs dialogsScope{dialogs};
    CoreContext core;
    // Must come after core, just as m must come after core, in, chart and editor, since each is
    // constructed from them.
    InstrumentContext in{core, MainMessagePanel()};
    ChartModel chart;
    EditorState editor;
    MeasurementContext m{core, in, chart, editor};
    FakeRunView view;
    RecordingPeaks peaks;
    RecordingMail mail;
    RecordingBeeper beeper;

  private:
    // These stay null until SetUp resolves them.
    QvsimInstrumentFn simInstrument_ = nullptr;
    QvsimSetFaultFn simFault_ = nullptr;
    QvsimResetFn simReset_ = nullptr;
};

}  // namespace quorvel
