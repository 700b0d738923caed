/*
 * Checks VoskReceiverLink against the simulated receiver core, reached through
 * SimReceiverTransport on virtual time, so each wait is recorded instead of slept. The fixture
 * hands the transport to the link and keeps a raw pointer to steer it: it sets the sides up, makes
 * sends fail and delivers lines by hand. RecordingLinkEvents captures the status panel texts. Most
 * tests call Up() first to get the connected state that Connect() would leave. Each test then
 * drives one operation: reading a trace into a chart series, the version check, connecting and
 * disconnecting, starting and stopping the receiver application, or sending the screen mirror.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <utility>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "core/started_process.h"
#include "core/virtual_clock.h"
#include "instruments/analyzer_identification.h"
#include "instruments/family_codes.h"
#include "instruments/instrument_state.h"
#include "instruments/receiver_link.h"
#include "instruments/sessions.h"
#include "instruments/visa_binding.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "tests/instruments/receiver_fixture.h"

namespace quorvel {
namespace {

// Keeps the last text shown in each status panel by index and counts log changes; the tests read
// panel 0 for the link state ("connected") and panel 3 for the version ("V1.1.35").
class RecordingLinkEvents : public ReceiverLinkEvents {
  public:
    QString panel[10];
    int logChanges = 0;
    void StatusPanelChanged(int p, const QString& text) override { panel[p] = text; }
    void LogChanged() override { ++logChanges; }
};

class ReceiverLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        auto t = std::make_unique<SimReceiverTransport>(core, time.pump, time.clock);
        // Taken before the move so the tests can still steer the transport that the link owns from
        // the next line on.
        transport = t.get();
        link.SetTransport(std::move(t));
        link.events.Set(&events);
        // A fixed time text, so the lines Connect logs read "12:00:00 IDN?" and so on in every
        // run.
        link.timeOfDay = [] { return QStringLiteral("12:00:00"); };
    }
    // events is declared after link and so is destroyed first; clearing the sink here stops the
    // link from keeping its address past that.
    void TearDown() override { link.events.Set(nullptr); }

    // The link up without the version check.
    void Up() {
        // Sets what a successful Connect leaves behind (both sides up, the session flag, the
        // receiver family, 751 points) without any exchange. A test then sees only the commands of
        // its own operation.
        transport->clientUp = transport->serverUp = true;
        sessions.ReceiverConnected = true;
        state.InstrumentFamily = kFamilyVoskReceiver;
        state.SweepPoints = 751;
    }
    QStringList Lines() const {
        QStringList out;
        for (const MessageLine& l : MainMessagePanel().Lines()) out << l.text;
        return out;
    }
    int RedLines() const { return MainMessagePanel().MessageErrorCount(); }
    // Counts only the pumped waits of exactly ms milliseconds. A complete trace needs one 100 ms
    // wait; a trace that never completes needs 101.
    int PumpedWaits(quint32 ms) const {
        int n = 0;
        for (const WaitRecord& w : time.pump.Log()) n += w.ms == ms && w.pump;
        return n;
    }

    VirtualWaits time;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    VisaLibrary visa;
    InstrumentSessions sessions{visa};
    InstrumentState state;
    RunFlags flags;
    sim::ReceiverSimCore core{*sim::FindReceiverProfile("vosk-r7")};
    VoskReceiverLink link{sessions, state, flags, MainMessagePanel(), nullptr};
    SimReceiverTransport* transport = nullptr;
    RecordingLinkEvents events;
    ChartModel chart;
    ChartSeries& series = chart.Series(ChartRole::Raw1);
};

// Start 150000 and stop 30000000 come out as 150 and 30000 on the x axis, so x is the frequency
// divided by 1000, spread evenly over 751 points: each step is (30000 − 150) / 750 = 39.8. After
// the read the completion marker is back at −1 and the sample list is empty.
TEST_F(ReceiverLinkTest, FullTraceSpansStartToStop) {
    Up();
    link.ReadReceiverTrace(series, Qt::blue, 150000, 30000000);
    ASSERT_EQ(series.Count(), 751);
    EXPECT_DOUBLE_EQ(series.XValue(0), 150.0);
    EXPECT_NEAR(series.XValue(750), 30000.0, 1e-6);
    EXPECT_DOUBLE_EQ(series.YValue(1), sim::ReceiverSimCore::PointLevel(1));
    EXPECT_DOUBLE_EQ(series.YValue(75), sim::ReceiverSimCore::PointLevel(75));
    EXPECT_EQ(Lines(), QStringList{MessageText(kReceiverSamplesRead) + "751"});
    EXPECT_EQ(link.ReceiverDataComplete, -1);
    EXPECT_TRUE(link.ReceiverSamples.isEmpty());
    EXPECT_EQ(transport->log.last(), "@0 :INIT:DATA");
    // The samples arrived within the first period.
    EXPECT_EQ(PumpedWaits(100), 1);
}

// With the simulator writing a comma as the decimal mark, point 2 still reads 20.5 and no error
// line is written.
TEST_F(ReceiverLinkTest, CommaMarkReadsAsDecimalPoint) {
    Up();
    core.commaMarks = true;
    link.ReadReceiverTrace(series, Qt::blue, 150000, 30000000);
    ASSERT_EQ(series.Count(), 751);
    EXPECT_DOUBLE_EQ(series.YValue(2), 20.5);
    EXPECT_EQ(RedLines(), 0);
}

TEST_F(ReceiverLinkTest, UnreadablePointsAreZeroWithOneMessage) {
    Up();
    // Both counts are lowered to 3 so that the three hand-delivered lines make a whole trace.
    link.ReceiverPointCount = 3;
    state.SweepPoints = 3;
    // Three points sent by hand: a value, a "NO" point, another unreadable one; the last completes.
    transport->sendFails = true;  // the trace request goes nowhere; the points come from the test
    transport->Deliver("1,5\n", 10);
    transport->Deliver("NO\n", 10);
    transport->Deliver("x\n", 10);
    link.ReadReceiverTrace(series, Qt::blue, 1000000, 3000000);
    ASSERT_EQ(series.Count(), 3);
    EXPECT_DOUBLE_EQ(series.YValue(0), 1.5);
    EXPECT_DOUBLE_EQ(series.YValue(1), 0.0);
    EXPECT_DOUBLE_EQ(series.YValue(2), 0.0);
    // Only the first unreadable point is reported, with its index and text ("1 NO"). The later "x"
    // also becomes 0 but adds no line, and "1,5" reads as 1.5.
    EXPECT_EQ(Lines(), (QStringList{MessageText(kReceiverSamplesRead) + "3",
                                    MessageText(kReceiverDataReadError) + " 1 NO"}));
}

// The simulator sends one point fewer than 751, so the trace never completes. The read gives up
// after 101 pumped 100 ms waits and writes the timeout, the count read and the dropped line with
// both counts. The series is left empty.
TEST_F(ReceiverLinkTest, ShortTraceTimesOutAndIsDroppedWithBothCounts) {
    Up();
    core.shortBy = 1;
    link.ReadReceiverTrace(series, Qt::blue, 150000, 30000000);
    EXPECT_EQ(series.Count(), 0);
    EXPECT_EQ(PumpedWaits(100), 101);
    EXPECT_EQ(Lines(),
              (QStringList{MessageText(kReceiverDataTimeout), MessageText(kReceiverSamplesRead) + "750",
                           MessageText(kReceiverTraceDropped) + " 750 / 751"}));
    // Two of the three lines are error lines.
    EXPECT_EQ(RedLines(), 2);
}

// The simulator sends 750 points; the hand-delivered "NO" makes 751 and the number makes 752.
// Neither completes the trace, so it times out like a short one and reports all 752 lines as read.
TEST_F(ReceiverLinkTest, NoAsTheLastLineCannotCompleteTheTrace) {
    Up();
    core.shortBy = 1;
    transport->Deliver("NO\n", 50);   // the 751st
    transport->Deliver("1.0\n", 50);  // a 752nd: the list has grown past the count
    link.ReadReceiverTrace(series, Qt::blue, 150000, 30000000);
    EXPECT_EQ(series.Count(), 0);
    EXPECT_EQ(PumpedWaits(100), 101);
    EXPECT_TRUE(Lines().contains(MessageText(kReceiverSamplesRead) + "752"));
}

// Point 1 is raised by hand to 99 before the second read. With max hold on, the lower new value
// does not replace it, and point 75, read again at the same level, stays as it was. With max hold
// off, the third read writes point 1 back to the simulator's level.
TEST_F(ReceiverLinkTest, MaxHoldNeverLowersAPoint) {
    Up();
    link.ReadReceiverTrace(series, Qt::blue, 150000, 30000000);
    const double high = series.YValue(75);
    series.SetYValue(1, 99.0);
    flags.MaxHoldOn = true;
    link.ReadReceiverTrace(series, Qt::blue, 150000, 30000000);
    EXPECT_EQ(series.Count(), 751);
    EXPECT_DOUBLE_EQ(series.YValue(1), 99.0);
    EXPECT_DOUBLE_EQ(series.YValue(75), high);
    flags.MaxHoldOn = false;
    link.ReadReceiverTrace(series, Qt::blue, 150000, 30000000);
    EXPECT_DOUBLE_EQ(series.YValue(1), sim::ReceiverSimCore::PointLevel(1));
}

TEST_F(ReceiverLinkTest, OtherSendersAreDropped) {
    Up();
    transport->Deliver("V1.1.35", 0, QHostAddress(QStringLiteral("192.168.1.20")));
    transport->Deliver("YES", 0, QHostAddress(QHostAddress::LocalHostIPv6));
    time.waits.DelayMs(10, true);
    EXPECT_EQ(link.ReceiverReply, "YES");
}

// The number is the digits after the first V, joined into one integer: "V1.1.35" gives 1135. White
// space and control characters around it are ignored, text before the V is skipped and a missing V
// is allowed, but a non-digit among the digits gives 0. 1134 is refused and 1135 accepted, so only
// numbers above kReceiverObsoleteVersion pass.
TEST(ReceiverVersionTest, Table) {
    struct Case {
        const char* reply;
        int number;
        bool accepted;
    };
    const Case cases[] = {
        {"V1.1.35", 1135, true},
        {"V1.1.34", 1134, false},
        {" \tV1.1.36\r\n", 1136, true},
        {"1.1.35", 1135, true},
        {"Vx.1.35", 0, false},
        {"V1.1.3a", 0, false},
        {"", 0, false},
        {"V", 0, false},
        {"\x01V1.2.00\x02", 1200, true},
        {"ID V1.1.35", 1135, true},
        {"RECEIVER V2.0.00", 0, false},  // the first "V" counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const int n = ReceiverVersionNumber(QString::fromLatin1(c.reply));
        EXPECT_EQ(n, c.number);
        EXPECT_EQ(n > kReceiverObsoleteVersion, c.accepted);
    }
}

// A full Connect against the current simulator. The transport sees :SYS:CONN and IDN? tagged @0,
// then :STAT:CONN? tagged @1200. The reply V1.1.35 passes the version check without any dialog,
// and the link's log pairs each query with its reply under the fixed time.
TEST_F(ReceiverLinkTest, ConnectChecksTheVersionAndSetsThePanels) {
    link.Connect();
    EXPECT_TRUE(sessions.ReceiverConnected);
    EXPECT_EQ(state.InstrumentFamily, kFamilyVoskReceiver);
    EXPECT_EQ(state.SweepPoints, 751);
    EXPECT_EQ(events.panel[3], "V1.1.35");
    EXPECT_EQ(events.panel[0], "connected");
    EXPECT_TRUE(dialogs.Records().isEmpty());
    EXPECT_EQ(transport->log, (QStringList{"@0 :SYS:CONN", "@0 IDN?", "@1200 :STAT:CONN?"}));
    EXPECT_EQ(link.Log(),
              (QStringList{MessageText(kReceiverClientUp), MessageText(kReceiverServerUp), "12:00:00 IDN?",
                           "12:00:00 V1.1.35", "12:00:00 :STAT:CONN?", "12:00:00 YES"}));
}

// The link sets the family and keeps the codes of the analyzer identified before it: the traits
// that test a code alone stay, those of the analyzer's family go.
TEST_F(ReceiverLinkTest, TheModelTraitsFollowTheFamilyTheLinkSets) {
    const QString rsa = QStringLiteral("Rigol Technologies,RSA3030E,RSA3E123456789,00.01.05.00.00\n");
    state = IdentifyAnalyzer(rsa, Settings{}, state).state;
    ASSERT_EQ(state.modelTraits.optionQueries.size(), 1u);
    ASSERT_TRUE(state.modelTraits.referenceLevelFromHigh);
    // The same trait checks run after Connect and again after Disconnect, so the traits must come
    // through both changes of family.
    for (const auto& [step, family] : {std::pair<const char*, int>{"connected", kFamilyVoskReceiver},
                                       std::pair<const char*, int>{"disconnected", kFamilyNone}}) {
        SCOPED_TRACE(step);
        if (family == kFamilyVoskReceiver)
            link.Connect();
        else
            link.Disconnect();
        ASSERT_EQ(state.InstrumentFamily, family);
        EXPECT_EQ(state.InstrumentModel, kModelRsa);
        ASSERT_EQ(state.modelTraits.spectrumModes.size(), 1u);
        EXPECT_STREQ(state.modelTraits.spectrumModes[0].wanted, "SA");
        EXPECT_TRUE(state.modelTraits.continuousCoverageReading);
        EXPECT_TRUE(state.modelTraits.optionQueries.empty());
        EXPECT_FALSE(state.modelTraits.referenceLevelFromHigh);
    }
}

// The second Connect finds both sides already up and logs the was-up texts. Log() holds only the
// latest Connect's lines, so these come first.
TEST_F(ReceiverLinkTest, ConnectTwiceLogsTheWasConnectedTexts) {
    link.Connect();
    link.Connect();
    EXPECT_EQ(link.Log().mid(0, 2),
              (QStringList{MessageText(kReceiverClientWasUp), MessageText(kReceiverServerWasUp)}));
}

TEST_F(ReceiverLinkTest, OldOrSilentApplicationEndsWithTheVersionBox) {
    // Both runs use the old profile, and the second one also makes it silent. Either way the link
    // stays connected but shows one error box with the obsolete-version text, and a silent
    // receiver leaves the state and version panels empty.
    for (const char* profile : {"vosk-r7-old", "silent"}) {
        SCOPED_TRACE(profile);
        dialogs.ClearRecords();
        sim::ReceiverSimCore other{*sim::FindReceiverProfile("vosk-r7-old")};
        other.silent = QLatin1String(profile) == "silent";
        auto t = std::make_unique<SimReceiverTransport>(other, time.pump, time.clock);
        auto* raw = t.get();
        link.SetTransport(std::move(t));
        link.Connect();
        EXPECT_TRUE(sessions.ReceiverConnected);  // the link stays up
        ASSERT_EQ(dialogs.Texts(), QStringList{MessageText(kReceiverObsolete)});
        EXPECT_EQ(dialogs.Records().first().kind, DialogKind::Error);
        if (other.silent) {
            EXPECT_EQ(events.panel[0], "");
            EXPECT_EQ(events.panel[3], "");
        }
        // Disconnecting and clearing the transport before the iteration ends leaves the link with
        // no transport built on other, which is destroyed at the end of the loop body.
        link.Disconnect();
        link.SetTransport(nullptr);
        (void)raw;
    }
}

// A reply left over from an earlier exchange must not answer this query: with the simulator silent
// the query fails and the version panel stays empty.
TEST_F(ReceiverLinkTest, LateReplyIsNotTakenForTheAnswer) {
    Up();
    link.ReceiverReply = "V9.9.99";  // left over from before
    core.silent = true;
    EXPECT_FALSE(link.QueryReceiverInfo());
    EXPECT_EQ(events.panel[3], "");
}

// With every send failing, the query fails and the socket error box is shown twice.
TEST_F(ReceiverLinkTest, SocketErrorShowsTheBox) {
    Up();
    transport->sendFails = true;
    EXPECT_FALSE(link.QueryReceiverInfo());
    EXPECT_EQ(dialogs.Texts(),
              (QStringList{"Socket error: connection failed", "Socket error: connection failed"}));
}

// The panels are set to x first so the test can show that Disconnect clears them. A second
// Disconnect finds both sides down, and its was-down texts replace the first call's lines.
TEST_F(ReceiverLinkTest, DisconnectTwice) {
    link.Connect();
    events.panel[0] = events.panel[3] = "x";
    link.Disconnect();
    EXPECT_EQ(link.Log(), (QStringList{MessageText(kReceiverClientDown), MessageText(kReceiverServerDown)}));
    EXPECT_FALSE(sessions.ReceiverConnected);
    EXPECT_EQ(state.InstrumentFamily, kFamilyNone);
    EXPECT_EQ(events.panel[0], "");
    EXPECT_EQ(events.panel[3], "");
    link.Disconnect();
    EXPECT_EQ(link.Log(),
              (QStringList{MessageText(kReceiverClientWasDown), MessageText(kReceiverServerWasDown)}));
}

// With neither side able to come up, the link stays disconnected and logs an error line and a
// not-up line for each side. The server's error appears as its own text, not as a catalogue
// message.
TEST_F(ReceiverLinkTest, FailingClientAndServerAreReported) {
    transport->clientWorks = false;
    transport->serverWorks = false;
    link.Connect();
    EXPECT_FALSE(sessions.ReceiverConnected);
    EXPECT_EQ(link.Log(), (QStringList{MessageText(kReceiverClientError), MessageText(kReceiverClientNotUp),
                                       "server connection error", MessageText(kReceiverServerNotUp)}));
}

// A write needs both the session flag and the client side. The first call has the client up but no
// session, the second has the session but no client, and neither reaches the transport log.
TEST_F(ReceiverLinkTest, NothingIsSentWhileTheLinkIsDown) {
    transport->clientUp = true;
    link.WriteReceiver(":INIT:IMM");
    sessions.ReceiverConnected = true;
    transport->clientUp = false;
    link.WriteReceiver(":INIT:IMM");
    EXPECT_TRUE(transport->log.isEmpty());
}

TEST_F(ReceiverLinkTest, StartAndStopTheApplication) {
    QTemporaryDir folder;
    link.programFilesFolder = folder.path();
    bool running = false;
    QStringList killed;
    link.isProcessRunning = [&](const QString& name) {
        EXPECT_EQ(name, kReceiverAppName);
        return running;
    };
    link.killProcessByName = [&](const QString& name) {
        killed << name;
        return true;
    };
    // The empty temporary folder holds no application, so the start logs the start-failed text
    // followed by ": 2" and leaves ReceiverAppStarted false.
    link.StartReceiverApp(false);
    EXPECT_EQ(link.Log(),
              (QStringList{MessageText(kReceiverAppStarting), MessageText(kReceiverAppStartFailed) + ": 2"}));
    EXPECT_FALSE(link.ReceiverAppStarted);

    running = true;
    // With the process reported as running, the start only logs that it runs; Log() holds just
    // that line, and Stop then appends the closing line to it.
    link.StartReceiverApp(false);
    EXPECT_EQ(link.Log(), QStringList{MessageText(kReceiverAppRunning)});
    link.ReceiverAppStarted = true;
    // With the application counted as started and running, Stop kills it by name and clears the
    // flag.
    link.StopReceiverApp();
    EXPECT_EQ(killed, QStringList{kReceiverAppName});
    EXPECT_EQ(link.Log(), (QStringList{MessageText(kReceiverAppRunning), MessageText(kReceiverAppClosing)}));
    EXPECT_FALSE(link.ReceiverAppStarted);
    running = false;
    // The second stop, with the flag cleared and no process running, kills nothing.
    link.StopReceiverApp();
    EXPECT_EQ(killed.size(), 1);
}

// A script that sleeps for 30 seconds is written at ReceiverAppPath, so the start succeeds. The
// link counts the application as started and hands the process to StartedReceiverProcess, which
// the test then ends itself.
TEST_F(ReceiverLinkTest, StartedApplicationIsHandedToTheShutDown) {
    QTemporaryDir folder;
    link.programFilesFolder = folder.path();
    ASSERT_TRUE(QDir().mkpath(folder.path() + "/Halvek/Vosk-R7 Measurement Receiver"));
    QFile program(link.ReceiverAppPath());
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\nexec sleep 30\n");
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    link.isProcessRunning = [](const QString&) { return false; };
    StartedReceiverProcess started;
    link.startedProcess = &started;
    link.StartReceiverApp(false);
    EXPECT_EQ(link.Log(), QStringList{MessageText(kReceiverAppStarting)});
    EXPECT_TRUE(link.ReceiverAppStarted);
    EXPECT_TRUE(started.StartedAndRunning());
    started.EndStarted();
    // Cleared so the link keeps no address of started once that object leaves scope.
    link.startedProcess = nullptr;
}

// An executable file that cannot run: the start is reported as failed, nothing is handed to the
// shut-down, and the link does not count the application as started.
TEST_F(ReceiverLinkTest, AnExecutableThatCannotRunIsReportedAndNotCountedAsStarted) {
    const char* const contents[] = {
        "not a program at all\n",                // no header the system can execute
        "#!/nonexistent/interpreter\nexit 0\n",  // an interpreter that is not there
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        QTemporaryDir folder;
        link.programFilesFolder = folder.path();
        ASSERT_TRUE(QDir().mkpath(folder.path() + "/Halvek/Vosk-R7 Measurement Receiver"));
        QFile program(link.ReceiverAppPath());
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(content);
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        link.isProcessRunning = [](const QString&) { return false; };
        StartedReceiverProcess started;
        link.startedProcess = &started;
        link.ReceiverAppStarted = false;
        link.StartReceiverApp(false);
        // Exactly two lines: the starting text and a failure line. Only the failure line's prefix
        // is compared, not the reason after the colon.
        ASSERT_EQ(link.Log().size(), 2);
        EXPECT_EQ(link.Log()[0], MessageText(kReceiverAppStarting));
        EXPECT_TRUE(link.Log()[1].startsWith(MessageText(kReceiverAppStartFailed) + ": "))
            << link.Log()[1].toStdString();
        EXPECT_FALSE(link.ReceiverAppStarted);
        EXPECT_FALSE(started.StartedAndRunning());
        link.startedProcess = nullptr;
    }
}

TEST_F(ReceiverLinkTest, AppPathLiesUnderTheProgramFilesFolder) {
    // programFilesFolder is left at its default here, and the expected path shows that default to
    // be /opt.
    EXPECT_EQ(link.ReceiverAppPath(), "/opt/Halvek/Vosk-R7 Measurement Receiver/Vosk-R7.exe");
}

// ---- Screen mirror -------------------------------------------------------------------------------

TEST(MirrorRowTest, WhiteRowText) {
    // A row of 0xff bytes. The text starts with DISPLAY and the row number as four hex digits
    // (0x13f), gives each pixel as six hex digits after a colon, and ends with a carriage return
    // without the line feed.
    std::vector<uchar> white(kMirrorWidth * 3, 0xff);
    const QByteArray row = MirrorRowText(0x13f, white.data());
    EXPECT_EQ(row.size(), 3373);  // 3374 with the line feed
    EXPECT_TRUE(row.startsWith("DISPLAY:013F:FFFFFF:FFFFFF"));
    EXPECT_TRUE(row.endsWith(":FFFFFF\r"));
    // The first pixel's bytes 0x0a, 0xbc and 0x01 appear in that order as 0ABC01, and row 5 is
    // padded to 0005.
    std::vector<uchar> mixed(kMirrorWidth * 3, 0);
    mixed[0] = 0x0a;
    mixed[1] = 0xbc;
    mixed[2] = 0x01;
    EXPECT_TRUE(MirrorRowText(5, mixed.data()).startsWith("DISPLAY:0005:0ABC01:000000"));
}

TEST_F(ReceiverLinkTest, PictureGoesBottomRowFirstThenShow) {
    Up();
    QImage picture(kMirrorWidth, kMirrorHeight, QImage::Format_RGB888);
    picture.fill(Qt::white);
    // Red rows 10 to 19 across the full width and a blue block at rows 300 to 304, columns 100 to
    // 199, let the test check where the receiver puts each row and column.
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < kMirrorWidth; ++x) picture.setPixelColor(x, y, Qt::red);
    for (int y = 300; y < 305; ++y)
        for (int x = 100; x < 200; ++x) picture.setPixelColor(x, y, Qt::blue);
    QStringList rows;
    int yields = 0;
    // Counted to show that the link yields once for each row it sends.
    link.yieldSlice = [&] { ++yields; };
    // Cleared so core.log holds only this picture's entries.
    core.log.clear();
    link.SendMirrorPicture(picture);
    // 320 rows go out highest number first: DISPLAY:013F is row 319 and the last is row 0. Rows
    // are recorded in rowHeads, not in the command log, which holds only :DISPLAY:SHOW tagged
    // @1000; the only wait is one pumped 1000 ms wait.
    ASSERT_EQ(transport->rowHeads.size(), 320);
    EXPECT_EQ(transport->rowHeads.first(), "DISPLAY:013F");
    EXPECT_EQ(transport->rowHeads.last(), "DISPLAY:0000");
    EXPECT_EQ(yields, 320);
    EXPECT_EQ(transport->log, QStringList{"@1000 :DISPLAY:SHOW"});
    EXPECT_EQ(core.log, (QStringList{"DISPLAY rows 320", ":DISPLAY:SHOW"}));
    ASSERT_EQ(time.pump.Log().size(), 1u);
    EXPECT_EQ(time.pump.Log()[0], (WaitRecord{1000, true, false, 0}));
    // The bands as the receiver assembles them: rows and columns where they were drawn.
    auto rowsWith = [&](const QColor& c) {
        QList<int> rows;
        for (int y = 0; y < kMirrorHeight; ++y)
            for (int x = 0; x < kMirrorWidth; ++x)
                if (core.shownScreen.pixelColor(x, y) == c) {
                    rows << y;
                    break;
                }
        return rows;
    };
    EXPECT_EQ(rowsWith(Qt::red), (QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(rowsWith(Qt::blue), (QList<int>{300, 301, 302, 303, 304}));
    // Columns 99 and 200 are just outside the blue block, so its columns arrive exactly where they
    // were drawn.
    EXPECT_EQ(core.shownScreen.pixelColor(99, 300), QColor(Qt::white));
    EXPECT_EQ(core.shownScreen.pixelColor(199, 300), QColor(Qt::blue));
    EXPECT_EQ(core.shownScreen.pixelColor(200, 300), QColor(Qt::white));
}

// With the mirror disabled, no rows are sent. Screen lines are drawn only while the family is the
// receiver's: the Rigol family gives no draw, the receiver family gives one.
TEST_F(ReceiverLinkTest, MirrorOffOrOtherFamilySendsNothing) {
    Up();
    QImage picture(kMirrorWidth, kMirrorHeight, QImage::Format_RGB888);
    picture.fill(Qt::white);
    link.MirrorEnabled = false;
    link.SendMirrorPicture(picture);
    EXPECT_TRUE(transport->rowHeads.isEmpty());
    struct Screen : ReceiverScreen {
        int draws = 0;
        void DrawReceiverScreen(const QStringList&) override { ++draws; }
    } screen;
    link.screen.Set(&screen);
    state.InstrumentFamily = kFamilyRigol;
    link.ShowReceiverScreenLines({"a"});
    EXPECT_EQ(screen.draws, 0);
    state.InstrumentFamily = kFamilyVoskReceiver;
    link.ShowReceiverScreenLines({"a"});
    EXPECT_EQ(screen.draws, 1);
    // The local screen is unset before it goes out of scope.
    link.screen.Set(nullptr);
}

}  // namespace
}  // namespace quorvel
