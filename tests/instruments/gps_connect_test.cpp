// Connect GPS against the simulated module: in-process behind the simulated VISA library, and on a
// pseudo-terminal through our own VISA library.

#include <QDir>

#include "core/message_catalogue.h"
#include "device_fixture.h"
#include "pty_port.h"

namespace quorvel {
namespace {

// These are the VISA resource the module is attached to and the port-list entry that
// ChooseSerialKind selects for it.
constexpr const char* kGpsPort = "ASRL3::INSTR";
constexpr const char* kGpsPortEntry = "COM3 (/dev/ttyUSB2)";

// The seven sentences that quieten the module, framed as they go out: no CR LF after "*hh".
const std::vector<std::string> kQuietFrames = {
    "$PERDOUT,GGA,0*3C", "$PERDOUT,GLL,0*3A", "$PERDOUT,GSA,0*28",    "$PERDOUT,GSV,0*3F",
    "$PERDOUT,RMC,0*21", "$PERDOUT,ZDA,0*22", "$PERDDBG,NMEA,OFF*0A",
};

// Connect chooses the GPS serial kind on kGpsPortEntry, then presses Connect GPS.
class GpsConnectTest : public SimDeviceTest {
  protected:
    void Connect() {
        ChooseSerialKind(kGpsSerial, kGpsPortEntry);
        controller.ConnectGps();
    }
};

// Expected order: the seven quietening frames, then one plain 2000 ms wait, then a flush, then the
// $PERDINFO query. That makes nine session events in all.
TEST_F(GpsConnectTest, QuietensTheModuleWaitsDiscardsAndAsksForItsInformation) {
    GpsModule& module = Gps(kGpsPort);
    Connect();

    std::vector<std::string> expected = kQuietFrames;
    expected.push_back("$PERDINFO*0D");
    EXPECT_EQ(Writes(module), expected);
    // One plain wait of 2000 ms after the seven sentences, then the discard, then the query.
    ASSERT_EQ(pump.Log().size(), 1u);
    EXPECT_EQ(pump.Log()[0].ms, 2000u);
    EXPECT_FALSE(pump.Log()[0].pump);
    // eventsAtWait[0] equal to seven shows the wait came after the seven writes and before the
    // flush.
    EXPECT_EQ(pump.eventsAtWait[0], kQuietFrames.size());
    const auto events = module.SessionEvents();
    ASSERT_EQ(events.size(), kQuietFrames.size() + 2);
    EXPECT_EQ(events[kQuietFrames.size()], "flush");

    for (const char* type : {"GGA", "GLL", "GSA", "GSV", "RMC", "ZDA"}) EXPECT_FALSE(module.PeriodicOn(type));
    EXPECT_TRUE(sessions.GpsConnected);
    // While connected, a further Connect GPS is not allowed.
    EXPECT_FALSE(sessions.GpsConnectAllowed);
    EXPECT_NE(sessions.GpsSession, 0u);
    EXPECT_TRUE(controller.Panel().gpsConnectedPicture);
    EXPECT_EQ(controller.Panel().resourceField, "ASRL3::INSTR");
    // The memo keeps the module's information reply, with its CR LF.
    EXPECT_EQ(controller.Panel().memo, QStringList{"$PERDINFO,OPUS3PVT,NAVK1,FW2.04*73\r\n"});
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// A module at 4800 baud gets message 294 before any byte or flush reaches it. No wait is made and
// no session is kept.
TEST_F(GpsConnectTest, PortAt4800BaudIsRefusedBeforeAnythingIsSent) {
    GpsModule& module = Gps(kGpsPort, "gps:navk1", 4800);
    Connect();
    EXPECT_EQ(dialogs.Texts(), QStringList{MessageText(294)});
    EXPECT_TRUE(module.SessionEvents().empty());
    EXPECT_FALSE(sessions.GpsConnected);
    // The failed attempt gives the port back.
    EXPECT_EQ(sessions.GpsSession, 0u);
    EXPECT_TRUE(pump.Log().empty());
}

// The first frame fails to write. The box is message 292 followed by that frame's body without "$"
// and checksum, the timer is stopped once, and Connect GPS becomes allowed again.
TEST_F(GpsConnectTest, FailedFirstWriteStopsTheSequenceAndARetryConnects) {
    GpsModule& module = Gps(kGpsPort);
    module.SetFaults({.writeFailure = true});
    Connect();
    EXPECT_EQ(dialogs.Texts(), QStringList{MessageText(292) + ": PERDOUT,GGA,0"});
    EXPECT_EQ(ioEvents.timerStops, 1);
    EXPECT_TRUE(module.SessionEvents().empty());
    EXPECT_TRUE(pump.Log().empty());
    EXPECT_FALSE(sessions.GpsConnected);
    EXPECT_TRUE(sessions.GpsConnectAllowed);
    EXPECT_EQ(sessions.GpsSession, 0u);

    // The same button again, once the module listens.
    dialogs.ClearRecords();
    module.SetFaults({});
    controller.ConnectGps();
    EXPECT_TRUE(sessions.GpsConnected);
    // Writes counts only the retry's eight frames, the seven plus the query, so the failed write
    // is not among them.
    EXPECT_EQ(Writes(module).size(), kQuietFrames.size() + 1);
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// The query still goes out. An unrecognised reply gives message 296, leaves the memo empty and
// closes the session.
TEST_F(GpsConnectTest, UnknownModuleGives296AndClosesItsSession) {
    GpsModule& module = Gps(kGpsPort, "gps:unknown-module");
    Connect();
    EXPECT_EQ(Writes(module).back(), "$PERDINFO*0D");
    EXPECT_EQ(dialogs.Texts(), QStringList{MessageText(296)});
    EXPECT_TRUE(controller.Panel().memo.isEmpty());
    EXPECT_FALSE(sessions.GpsConnected);
    EXPECT_TRUE(sessions.GpsConnectAllowed);
    EXPECT_EQ(sessions.GpsSession, 0u);
    EXPECT_FALSE(controller.Panel().gpsConnectedPicture);
}

// A failed read of the information gives two boxes in order, 295 and then 296.
TEST_F(GpsConnectTest, UnreadableInformationGives295ThenTheUnknownModuleBox) {
    GpsModule& module = Gps(kGpsPort);
    module.SetFaults({.readFailure = true});
    Connect();
    EXPECT_EQ(dialogs.Texts(), (QStringList{MessageText(295), MessageText(296)}));
    EXPECT_FALSE(sessions.GpsConnected);
    EXPECT_EQ(sessions.GpsSession, 0u);
}

// While connected, a second press sends nothing and keeps the same session. After Disconnect, and
// with the kind chosen again, the full sequence repeats, so the write count doubles.
TEST_F(GpsConnectTest, ASecondConnectIsIgnoredUntilDisconnect) {
    GpsModule& module = Gps(kGpsPort);
    Connect();
    ASSERT_TRUE(sessions.GpsConnected);
    const ViSession first = sessions.GpsSession;
    const size_t writes = Writes(module).size();

    controller.ConnectGps();
    EXPECT_EQ(Writes(module).size(), writes);
    EXPECT_EQ(sessions.GpsSession, first);

    controller.Disconnect();
    EXPECT_FALSE(sessions.GpsConnected);
    EXPECT_TRUE(sessions.GpsConnectAllowed);
    EXPECT_EQ(sessions.GpsSession, 0u);
    ChooseSerialKind(kGpsSerial, kGpsPortEntry);
    controller.ConnectGps();
    EXPECT_TRUE(sessions.GpsConnected);
    EXPECT_EQ(Writes(module).size(), 2 * writes);
}

// ConnectGps does nothing under the relay kind, and nothing under the GPS kind with an empty port
// list. No dialog is raised either way.
TEST_F(GpsConnectTest, OnlyTheGpsKindConnectsAndNoPortMeansNoAttempt) {
    GpsModule& module = Gps(kGpsPort);
    controller.ChooseKind(kRelaySerial);
    controller.MutablePanel().portItems = QStringList{kGpsPortEntry};
    controller.ConnectGps();
    EXPECT_TRUE(module.SessionEvents().empty());

    controller.ChooseKind(kGpsSerial);
    controller.MutablePanel().portItems.clear();
    controller.ConnectGps();
    EXPECT_TRUE(module.SessionEvents().empty());
    EXPECT_FALSE(sessions.GpsConnected);
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// The module on a pseudo-terminal, listed as a COM port through a port tree, reached through our
// own VISA library as a user would reach it.
TEST(GpsOnPseudoTerminal, ConnectsThroughOurVisaLibrary) {
    // PortTree builds sysfs and device roots in the temporary folder that lead to the
    // pseudo-terminal's slave. The two environment roots send the VISA library's port listing
    // there.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PtyPort port;
    std::string error;
    ASSERT_TRUE(port.Open(&error)) << error;
    PortTree tree;
    ASSERT_TRUE(tree.Create(folder.path().toStdString(), port.SlavePath(), &error)) << error;
    qputenv("QV_VISA_SYSFS_ROOT", QByteArray::fromStdString(tree.SysfsRoot()));
    qputenv("QV_VISA_DEV_ROOT", QByteArray::fromStdString(tree.DevRoot()));
    qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa.so");
    // Its periodic sentences start long after the test: what it sends is only what it is asked.
    GpsModule module(*FindGpsProfile("navk1"), SimClock::now() + std::chrono::hours(1));
    PtyRunner runner(port, module);
    runner.Start();

    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    VirtualWaits waits;
    QTemporaryDir dataRoot;
    VisaLibrary visa;
    InstrumentSessions sessions{visa};
    InstrumentState state;
    Settings settings;
    InstrumentIo io{sessions, state, settings};
    ConnectionController controller{sessions, state, io, settings, MainMessagePanel(), dataRoot.path()};
    controller.ChooseKind(kGpsSerial);
    // The tree lists exactly one port, COM1, mapped to ttyUSB0 under the tree's device root.
    EXPECT_EQ(controller.Panel().portItems,
              QStringList{"COM1 (" + QString::fromStdString(tree.DevRoot()) + "/ttyUSB0)"});
    controller.ConnectGps();

    EXPECT_TRUE(sessions.GpsConnected) << dialogs.Texts().join(" | ").toStdString();
    EXPECT_EQ(controller.Panel().memo, QStringList{"$PERDINFO,OPUS3PVT,NAVK1,FW2.04*73\r\n"});
    std::vector<std::string> expected = kQuietFrames;
    expected.push_back("$PERDINFO*0D");
    // Over a real serial path, the module receives the same seven frames and the query as in the
    // in-process test.
    EXPECT_EQ(module.Sentences(), expected);

    // Sessions close while the runner still serves the port; the library is unloaded after the
    // runner stops.
    sessions.CloseResourceManager();
    runner.Stop();
    visa.UnloadVisaLibrary();
    qunsetenv(kVisaLibraryEnv);
    qunsetenv("QV_VISA_SYSFS_ROOT");
    qunsetenv("QV_VISA_DEV_ROOT");
}

}  // namespace
}  // namespace quorvel
