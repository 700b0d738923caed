/*
 * Drives the connection controller against the simulated VISA library: the USB search, connecting
 * and identifying over LAN, the periodic status check, Get Info and reset, Disconnect for each
 * kind, and the LAN address file. The fixture looks up the simulated library's USB-resource hook
 * with dlsym, so each test sets the resources a search finds. It fixes the local address and
 * counts the main-status repaints. Tests read the simulated peers' command logs, the raw bytes
 * they received, the recorded virtual waits, the dialogs and the message panel. A second suite
 * checks the serial port list against a fake sysfs tree, the mapping of serial setting texts, and
 * the file that keeps the serial list indexes.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/message_catalogue.h"
#include "core/run_flags.h"
#include "core/virtual_clock.h"
#include "instruments/analyzer_io_guard.h"
#include "instruments/commands_analyzer.h"
#include "instruments/connection_controller.h"
#include "instruments/connection_settings.h"
#include "instruments/family_codes.h"
#include "instruments/receiver_writer.h"
#include "sim_visa_fixture.h"

namespace quorvel {
namespace {

class ConnectionControllerTest : public SimVisaTest {
  protected:
    void SetUp() override {
        SimVisaTest::SetUp();
        ASSERT_TRUE(dataRoot.isValid());
        // The hook exists only in the simulated library; the ASSERT ends the test before a null
        // function could be called.
        setUsb_ = reinterpret_cast<QvsimSetUsbResourcesFn>(
            dlsym(visa.VisaLibraryHandle, "qvsim_set_usb_resources"));
        ASSERT_TRUE(setUsb_);
        // A fixed local address keeps the results the same on any machine.
        controller.localAddress = [] { return QStringLiteral("10.1.2.3"); };
        controller.SetEvents(&events);
    }
    void SetUsbResources(const char* names) { setUsb_(names); }
    // Over LAN the typed profile becomes the resource "TCPIP0::<profile>::INSTR", as the resource
    // field in the identification test shows.
    void ConnectOverLan(const char* profile) {
        controller.ChooseKind(kAnalyzerLan);
        controller.MutablePanel().addressText = QString::fromLatin1(profile);
        controller.ConnectDsa();
    }

    QTemporaryDir dataRoot;
    VirtualWaits waits;
    // dataRoot is declared first, so it is built before the controller takes its path; members are
    // built in the order they are declared.
    ConnectionController controller{sessions, state, io, settings, MainMessagePanel(), dataRoot.path()};
    // Counts the status repaints the main window is asked for.
    struct : NoConnectionEvents {
        void MainStatusChanged(const MainStatusTexts&) override { ++repaints; }
        int repaints = 0;
    } events;

  private:
    QvsimSetUsbResourcesFn setUsb_ = nullptr;
};

// The entry marked with '!' is dropped, yet the search reaches the entries after it. The generator
// resource is left out of the analyzer list, and the kept items are numbered from 1. Message 299
// is the one dialog shown.
TEST_F(ConnectionControllerTest, SearchNumbersTheKeptResourcesAndGoesOnAfterAFailedFindNext) {
    SetUsbResources(
        "USB0::0x1AB1::0x0960::DSA8A123456789::INSTR,!USB0::0x1AB1::0x0960::BROKEN::INSTR,"
        "USB0::0xF4EC::0x1101::SSG5XB0001::INSTR,USB0::0xF4EC::0x1300::SSA3XAAQ123456::INSTR");
    controller.ChooseKind(kAnalyzerUsb);  // searches at once
    EXPECT_EQ(controller.Panel().deviceItems,
              QStringList({"Item 1 USB0::0x1AB1::0x0960::DSA8A123456789::INSTR",
                           "Item 2 USB0::0xF4EC::0x1300::SSA3XAAQ123456::INSTR"}));
    EXPECT_EQ(controller.Panel().resourceNames, QStringList({"USB0::0x1AB1::0x0960::DSA8A123456789::INSTR",
                                                             "USB0::0xF4EC::0x1300::SSA3XAAQ123456::INSTR"}));
    EXPECT_EQ(dialogs.Texts(), QStringList{MessageText(299)});

    // Device indexes start at 0, so 1 picks the second item.
    controller.SelectDevice(1);
    EXPECT_EQ(controller.Panel().resourceField, "USB0::0xF4EC::0x1300::SSA3XAAQ123456::INSTR");

    dialogs.ClearRecords();
    // Choosing the generator kind searches again, lists only the generator resource and clears the
    // field picked for the analyzer.
    controller.ChooseKind(kGeneratorUsb);
    EXPECT_EQ(controller.Panel().deviceItems, QStringList{"Item 1 USB0::0xF4EC::0x1101::SSG5XB0001::INSTR"});
    EXPECT_EQ(controller.Panel().resourceField, QString());

    dialogs.ClearRecords();
    // With no resources the list is empty and message 289 is shown.
    SetUsbResources("");
    controller.Search();
    EXPECT_TRUE(controller.Panel().deviceItems.isEmpty());
    EXPECT_EQ(dialogs.Texts(), QStringList{MessageText(289)});
}

TEST_F(ConnectionControllerTest, ConnectDsaOverLanIdentifiesTheSimulatedAnalyzer) {
    // With the delimiter on, the identity query goes out as "*IDN?\n", which the raw log checks.
    settings.AddDelimiter = true;
    ConnectOverLan("rigol-dsa815");
    EXPECT_EQ(controller.Panel().resourceField, "TCPIP0::rigol-dsa815::INSTR");
    EXPECT_TRUE(sessions.AnalyzerConnected);
    EXPECT_TRUE(controller.Panel().dsaConnectedPicture);
    EXPECT_EQ(state.InstrumentFamily, 1);
    EXPECT_EQ(state.InstrumentModel, 815);
    EXPECT_TRUE(state.RigolBigEndianBlock);
    EXPECT_EQ(controller.MainStatus().panel3, "DSA815-119");
    EXPECT_EQ(controller.MainStatus().panel8, "DSA8A123456789");
    EXPECT_EQ(controller.MainStatus().panel0, "TCPIP0::rigol-dsa815::INSTR");
    const QString reply = "Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n";
    EXPECT_EQ(controller.Panel().memo, QStringList{reply});
    ASSERT_GE(MainMessagePanel().MessageCount(), 1);
    EXPECT_EQ(MainMessagePanel().Line(0).text, reply);
    EXPECT_EQ(Raw(kAnalyzerResource), std::vector<std::string>{"*IDN?\n"});
    // The identification makes one wait of 1000 ms, without pumping events.
    ASSERT_EQ(waits.pump.Log().size(), 1u);
    EXPECT_EQ(waits.pump.Log()[0].ms, 1000u);
    EXPECT_FALSE(waits.pump.Log()[0].pump);
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    EXPECT_GE(events.repaints, 1);
}

// Family 6 is left over from an earlier connection, so "*RST" goes out before "*IDN?". With the
// delimiter off the raw texts carry no "\n", and the waits are 2000 ms and then 1000 ms.
TEST_F(ConnectionControllerTest, OwonIsResetBeforeItsIdentityWhenConnectedAgain) {
    settings.AddDelimiter = false;
    state.InstrumentFamily = 6;
    MainMessagePanel().AddMessage(kMessageBlue, QStringLiteral("first"));
    MainMessagePanel().AddMessage(kMessageBlue, QStringLiteral("second"));
    ConnectOverLan("owon-xsa1036");
    EXPECT_EQ(Raw(kOwonResource), (std::vector<std::string>{"*RST", "*IDN?"}));
    // The reply goes in as received (its CR LF kept) below the panel's first line.
    ASSERT_EQ(MainMessagePanel().MessageCount(), 3);
    EXPECT_EQ(MainMessagePanel().Line(1).text, controller.Panel().memo.first());
    EXPECT_TRUE(MainMessagePanel().Line(1).text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(MainMessagePanel().Line(1).colour, kMessageBlack);
    EXPECT_EQ(MainMessagePanel().Line(2).text, QStringLiteral("second"));
    ASSERT_EQ(waits.pump.Log().size(), 2u);
    EXPECT_EQ(waits.pump.Log()[0].ms, 2000u);
    EXPECT_EQ(waits.pump.Log()[1].ms, 1000u);
    EXPECT_EQ(state.OwonSubModel, 1);
    EXPECT_EQ(controller.MainStatus().panel3, "OWON XSA-V3.3.0");
}

TEST_F(ConnectionControllerTest, ConnectDsaFailures) {
    // No resource chosen.
    controller.ChooseKind(kAnalyzerUsb);
    dialogs.ClearRecords();
    controller.ConnectDsa();
    EXPECT_EQ(dialogs.Texts(), QStringList{MessageText(318)});
    EXPECT_EQ(sessions.AnalyzerSession, 0u);

    // The session cannot be opened: panel 0 "none", no box, a red line, nothing connected.
    dialogs.ClearRecords();
    // The simulated library has no such profile, so the open fails with VI_ERROR_RSRC_NFOUND.
    ConnectOverLan("no-such-profile");
    EXPECT_EQ(controller.MainStatus().panel0, "none");
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    EXPECT_FALSE(sessions.AnalyzerConnected);
    ASSERT_EQ(MainMessagePanel().MessageCount(), 1);
    EXPECT_EQ(MainMessagePanel().Line(0).text, MessageText(kConnectFailedMessage) +
                                                   " TCPIP0::no-such-profile::INSTR " +
                                                   StatusHex(VI_ERROR_RSRC_NFOUND));
    EXPECT_EQ(MainMessagePanel().Line(0).colour, kMessageRed);

    // No reply: "0" is not supported, the session stays open and connected.
    Fault(kAnalyzerResource, "link_closed", 1);
    ConnectOverLan("rigol-dsa815");
    EXPECT_EQ(state.InstrumentFamily, 0);
    EXPECT_TRUE(sessions.AnalyzerConnected);
    EXPECT_NE(sessions.AnalyzerSession, 0u);
    ASSERT_EQ(dialogs.Texts().size(), 1);
    EXPECT_TRUE(dialogs.Texts()[0].startsWith(MessageText(306) + "\n\rV09.19\n\r0\n\r"));
}

TEST_F(ConnectionControllerTest, CheckConnectionAsksTheStatusByteAndSkipsWhileBusy) {
    ConnectOverLan("rigol-dsa815");
    Sim(kAnalyzerResource).ClearCommandLog();
    settings.Check_Connection = true;
    // The check runs on the 15th tick: after 14 ticks ConnectionValid is still -1 and the peer has
    // received nothing.
    for (int i = 0; i < 14; ++i) controller.OnMainTick(true);
    EXPECT_EQ(sessions.ConnectionValid, -1);
    controller.OnMainTick(true);  // the 15th second
    EXPECT_EQ(sessions.ConnectionValid, 1);
    EXPECT_EQ(Sim(kAnalyzerResource).CommandLog(), std::vector<std::string>{"*STB?"});

    // Between someone's query and its reply the check stays away from the session.
    {
        // While the guard is held a query is waiting for its reply; the check leaves
        // ConnectionValid at -1 and sends nothing, so the log still holds only the one "*STB?".
        ScopedAnalyzerIo busy(sessions);
        sessions.ConnectionValid = -1;
        controller.CheckConnection();
        EXPECT_EQ(sessions.ConnectionValid, -1);
    }
    EXPECT_EQ(Sim(kAnalyzerResource).CommandLog().size(), 1u);

    // A status byte that never comes sets ConnectionValid to 0.
    Fault(kAnalyzerResource, "no_reply", 1);
    sessions.SetSessionTimeout(sessions.AnalyzerSession, VI_TMO_IMMEDIATE);
    controller.CheckConnection();
    EXPECT_EQ(sessions.ConnectionValid, 0);

    // Outside the EMC mode, or with the check off, the tick asks nothing.
    Sim(kAnalyzerResource).ClearCommandLog();
    // Ticks outside the EMC mode, and ticks with the check switched off, send nothing.
    for (int i = 0; i < 15; ++i) controller.OnMainTick(false);
    settings.Check_Connection = false;
    for (int i = 0; i < 15; ++i) controller.OnMainTick(true);
    EXPECT_TRUE(Sim(kAnalyzerResource).CommandLog().empty());
}

TEST_F(ConnectionControllerTest, GetInfoAndResetDevice) {
    settings.AddDelimiter = true;
    ConnectOverLan("rigol-dsa815");
    Sim(kAnalyzerResource).ClearCommandLog();
    controller.GetInfo();
    // Get Info asks for the identity and the options; for family 1 the options reply adds nothing
    // to the memo, so its last line is the identity.
    EXPECT_EQ(Sim(kAnalyzerResource).CommandLog(), (std::vector<std::string>{"*IDN?", "SYST:OPT?"}));
    ASSERT_GE(controller.Panel().memo.size(), 2);
    EXPECT_EQ(controller.Panel().memo.last(), "Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n");

    // An identity that fills the 128 bytes is a failed read, and its rest is not taken for the
    // next reply.
    Fault(kAnalyzerResource, "overlong_reply", 200);
    dialogs.ClearRecords();
    controller.GetInfo();
    EXPECT_EQ(dialogs.Texts(), QStringList{MessageText(298)});
    Fault(kAnalyzerResource, "overlong_reply", 0);
    controller.MutablePanel().memo.clear();
    controller.GetInfo();
    EXPECT_EQ(controller.Panel().memo,
              QStringList{"Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n"});

    controller.ResetDevice();
    // The delimiter is still on, so the reset arrives as "*RST\n".
    EXPECT_EQ(Raw(kAnalyzerResource).back(), "*RST\n");
}

// The option queries of "Get Info" per family, and how their replies go into the memo (after the
// identity reply).
TEST_F(ConnectionControllerTest, GetInfoAsksEachFamilyForItsOptions) {
    // memo.mid(1) skips the identity line, so each case's memo holds only what its option queries
    // added; each case disconnects so the next connect starts fresh.
    struct Case {
        const char* profile;
        std::vector<std::string> sent;
        QStringList memo;
    } const cases[] = {
        {"rigol-dsa815", {"*IDN?", "SYST:OPT?"}, {}},
        // Only the SSA3000X among the Siglent sub-models.
        {"siglent-ssa3021x", {"*IDN?", "SYST:OPT?", ":SYSTem:CONFigure:SYSTem?"}, {}},
        {"siglent-ssa3021x-plus", {"*IDN?"}, {}},
        {"rs-fpc1500", {"*IDN?", "*OPT?"}, {"0", ""}},
        {"rs-fph", {"*IDN?", "*OPT?"}, {"0", ""}},
        {"owon-xsa1036", {"*IDN?"}, {}},
    };
    settings.AddDelimiter = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        ConnectOverLan(c.profile);
        const std::string resource = std::string("TCPIP0::") + c.profile + "::INSTR";
        Sim(resource.c_str()).ClearCommandLog();
        controller.MutablePanel().memo.clear();
        controller.GetInfo();
        EXPECT_EQ(Sim(resource.c_str()).CommandLog(), c.sent);
        EXPECT_EQ(controller.Panel().memo.mid(1), c.memo);
        controller.Disconnect();
    }
}

// What each kind's Disconnect closes; the others stay open, also after an analyzer disconnect
// forgot the resource manager.
TEST_F(ConnectionControllerTest, DisconnectPerKind) {
    // managerForgotten is true for both analyzer kinds and the generator over LAN, and false for
    // the generator over USB and the serial kinds.
    struct Case {
        int kind;
        bool analyzer, generator, gps, serial, managerForgotten;
    } const cases[] = {
        {kAnalyzerUsb, true, false, false, false, true},   {kAnalyzerLan, true, false, false, false, true},
        {kGeneratorUsb, false, true, false, false, false}, {kGeneratorLan, false, true, false, false, true},
        {kGpsSerial, false, false, true, false, false},    {kRelaySerial, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ConnectAll();
        // GpsConnectAllowed starts false, so only the GPS disconnect is seen to set it true.
        sessions.GpsConnectAllowed = false;
        controller.ChooseKind(c.kind);
        controller.MutablePanel().memo << QStringLiteral("old");
        const ViSession manager = sessions.ResourceManagerSession;
        controller.Disconnect();
        EXPECT_EQ(sessions.AnalyzerSession == 0, c.analyzer);
        EXPECT_EQ(sessions.AnalyzerConnected, !c.analyzer);
        EXPECT_EQ(sessions.GeneratorSession == 0, c.generator);
        EXPECT_EQ(sessions.GeneratorConnected || sessions.GeneratorSessionOpen, !c.generator);
        EXPECT_EQ(sessions.GpsSession == 0, c.gps);
        EXPECT_EQ(sessions.GpsConnected, !c.gps);
        EXPECT_EQ(sessions.GpsConnectAllowed, c.gps);
        EXPECT_EQ(sessions.SerialSession == 0, c.serial);
        EXPECT_EQ(sessions.RelayConnected, !c.serial);
        EXPECT_EQ(sessions.ResourceManagerSession == 0, c.managerForgotten);
        EXPECT_TRUE(controller.Panel().memo.isEmpty());
        EXPECT_TRUE(controller.Panel().resourceField.isEmpty());
        // The manager handle is put back before the remaining sessions are closed.
        if (c.managerForgotten) sessions.ResourceManagerSession = manager;
        sessions.CloseAnalyzerSession();
        sessions.CloseGeneratorSession();
        sessions.CloseGpsSession();
        sessions.CloseSerialSession();
    }

    // After an analyzer disconnect the GPS and relay sessions still close.
    ConnectAll();
    controller.ChooseKind(kAnalyzerLan);
    controller.Disconnect();
    ASSERT_EQ(sessions.ResourceManagerSession, 0u);
    controller.ChooseKind(kGpsSerial);
    controller.Disconnect();
    controller.ChooseKind(kRelaySerial);
    controller.Disconnect();
    EXPECT_EQ(sessions.GpsSession, 0u);
    EXPECT_EQ(sessions.SerialSession, 0u);
    EXPECT_FALSE(sessions.GpsConnected);
    EXPECT_FALSE(sessions.RelayConnected);
}

// A second Connect DSA works as a first one does: the session is opened afresh on the address
// typed now, so the analyzer there is the one identified.
TEST_F(ConnectionControllerTest, ASecondConnectOpensTheTypedAddressAfresh) {
    // The second connect opens the new address afresh: its peer receives exactly one identity
    // query, and no dialog is shown.
    settings.AddDelimiter = true;
    ConnectOverLan("rigol-dsa815");
    ASSERT_EQ(state.InstrumentModel, 815);
    ConnectOverLan("siglent-ssa3021x");
    EXPECT_TRUE(sessions.AnalyzerConnected);
    EXPECT_EQ(state.InstrumentFamily, 2);
    EXPECT_EQ(Raw("TCPIP0::siglent-ssa3021x::INSTR"), std::vector<std::string>{"*IDN?\n"});
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// After every Connect the status bar names the analyzer connected now: a UNI-T whose model the
// identification does not know is named by its reply's model field, not by the analyzer before.
TEST_F(ConnectionControllerTest, PanelsNameTheAnalyzerConnectedNowAlsoWithoutAModelText) {
    // Connecting a second analyzer whose sub-model is none: panel 3 and AnalyzerModelText take the
    // model field of its reply, not the name of the analyzer connected before.
    ConnectOverLan("rigol-dsa815");
    ASSERT_EQ(controller.MainStatus().panel3, "DSA815-119");
    ConnectOverLan("unit-uts5000");
    EXPECT_EQ(state.InstrumentFamily, kFamilyUniT);
    EXPECT_EQ(state.UnitSubModel, kUniTNone);
    EXPECT_EQ(controller.MainStatus().panel3, "UTS5000");
    EXPECT_EQ(state.AnalyzerModelText, "UTS5000");
    EXPECT_EQ(controller.MainStatus().panel8, "5000A2021001");
    EXPECT_EQ(controller.MainStatus().panel0, "TCPIP0::unit-uts5000::INSTR");
}

// A Connect that opens another analyzer switches the tracking generator the one before holds on
// off through its own session, before that session is closed: nothing is left on out of reach.
// One that fails leaves it on and within reach.
TEST_F(ConnectionControllerTest, AConnectToAnotherAnalyzerSwitchesTheHeldTrackingGeneratorOffFirst) {
    // These commands share the controller's io and sessions, so the tracking generator they hold
    // on is visible to the connect.
    AnalyzerCommandMemory memory;
    MeasurementSwitches switches;
    RunFlags flags;
    NullReceiverLink receiver;
    AnalyzerCommands commands(io, state, settings, memory, switches, flags, receiver);
    controller.SetSourceCommands(&commands);
    ConnectOverLan("rigol-dsa815");
    commands.SetTrackingGeneratorLevel(QStringLiteral("-10"));
    ASSERT_TRUE(sessions.TrackingGeneratorHeldOn);
    Sim(kAnalyzerResource).ClearCommandLog();

    // This address cannot be opened, so the old analyzer receives nothing, its generator stays
    // held on and the resource is kept.
    ConnectOverLan("10.9.9.9");
    EXPECT_TRUE(Sim(kAnalyzerResource).CommandLog().empty());
    EXPECT_TRUE(sessions.TrackingGeneratorHeldOn);
    EXPECT_EQ(sessions.AnalyzerResource, kAnalyzerResource);

    // A successful connect to another analyzer first sends ":OUTP 0" through the old session, then
    // moves the resource over.
    ConnectOverLan("siglent-ssa3021x");
    EXPECT_EQ(Sim(kAnalyzerResource).CommandLog(), std::vector<std::string>{":OUTP 0"});
    EXPECT_FALSE(sessions.TrackingGeneratorHeldOn);
    EXPECT_EQ(state.InstrumentFamily, kFamilySiglent);
    EXPECT_EQ(sessions.AnalyzerResource, "TCPIP0::siglent-ssa3021x::INSTR");
}

// Analyzer and generator keep separate addresses: choosing a kind shows that kind's saved text,
// the hint appears while it is empty, and AddressEdited stores the text in that kind's section
// (ADR_SG for the generator).
TEST_F(ConnectionControllerTest, LanAddressesAreKeptInTheAddressFile) {
    controller.ChooseKind(kAnalyzerLan);
    EXPECT_EQ(controller.Panel().addressText, QString());
    EXPECT_EQ(controller.Panel().addressHint, "xxx.xxx.xxx.xxx");
    controller.MutablePanel().addressText = QStringLiteral("192.168.1.20");
    controller.AddressEdited();
    controller.ChooseKind(kGeneratorLan);
    EXPECT_EQ(controller.Panel().addressText, QString());
    controller.MutablePanel().addressText = QStringLiteral("192.168.1.30");
    controller.AddressEdited();
    controller.ChooseKind(kAnalyzerLan);
    EXPECT_EQ(controller.Panel().addressText, "192.168.1.20");
    EXPECT_EQ(ReadLanAddress(controller.AddressFilePath(), "ADR_SG"), "192.168.1.30");
    EXPECT_TRUE(controller.AddressFilePath().startsWith(dataRoot.path()));
}

// The address file is found as the other settings files are: "EMC_IP.INI" from Windows is that
// file, read and written in place, with no second "emc_ip.ini" beside it; so is "ASLR.INI".
TEST_F(ConnectionControllerTest, TheAddressFileIsFoundInEitherSpelling) {
    // Each spelling is written alone into an emptied folder with CR LF lines. Both addresses are
    // read from it, the edit is written back into the same file, and the folder still holds only
    // that one name.
    for (const char* name : {"emc_ip.ini", "EMC_IP.INI", "Emc_Ip.Ini"}) {
        SCOPED_TRACE(name);
        for (const QString& old : QDir(dataRoot.path()).entryList(QDir::Files))
            QFile::remove(dataRoot.filePath(old));
        const QString file = dataRoot.filePath(QString::fromLatin1(name));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[ADR_DSA]\r\nIP=192.168.1.20\r\n[ADR_SG]\r\nIP=192.168.1.30\r\n");
        f.close();
        controller.ChooseKind(kGeneratorLan);
        EXPECT_EQ(controller.Panel().addressText, "192.168.1.30");
        controller.ChooseKind(kAnalyzerLan);
        EXPECT_EQ(controller.Panel().addressText, "192.168.1.20");
        controller.MutablePanel().addressText = QStringLiteral("192.168.1.21");
        controller.AddressEdited();
        EXPECT_EQ(QDir(dataRoot.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(name)});
        EXPECT_EQ(ReadLanAddress(file, "ADR_DSA"), "192.168.1.21");
        EXPECT_EQ(ReadLanAddress(file, "ADR_SG"), "192.168.1.30");
    }
    // The last spelling is renamed to the serial file's name; SerialFilePath resolves to that file
    // rather than to a new lowercase one.
    QFile::rename(dataRoot.filePath("Emc_Ip.Ini"), dataRoot.filePath("ASLR.INI"));
    ASSERT_TRUE(WriteSerialListIndexes(dataRoot.filePath("ASLR.INI"), {0, 3, 0, 2, 2, 1}));
    EXPECT_EQ(controller.SerialFilePath(), dataRoot.filePath("ASLR.INI"));
}

// A refused address write says so (line 413 with the file and the reason) and leaves the file as
// it was: here a file too large to be a settings file, which is neither read nor written over.
TEST_F(ConnectionControllerTest, ARefusedAddressWriteIsNamed) {
    // Two MiB of padding makes the file too large to be taken as a settings file, so the write is
    // refused.
    const QString file = dataRoot.filePath("emc_ip.ini");
    QByteArray bytes = "[ADR_DSA]\r\nIP=192.168.1.20\r\n";
    bytes += QByteArray(2 * 1024 * 1024, ';');
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    MainMessagePanel().ClearMessages();
    controller.ChooseKind(kAnalyzerLan);
    controller.MutablePanel().addressText = QStringLiteral("192.168.1.21");
    controller.AddressEdited();
    ASSERT_EQ(MainMessagePanel().MessageCount(), 1);
    EXPECT_EQ(MainMessagePanel().Line(0).colour, kMessageRed);
    // The red line starts with message 413, the file path and " (", with the reason after it; the
    // file's bytes must be unchanged.
    EXPECT_TRUE(MainMessagePanel().Line(0).text.startsWith(MessageText(413) + " " + file + " ("))
        << MainMessagePanel().Line(0).text.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// ttyS1's type "0" marks a port without a UART, so it is dropped, and tty0 has no type file and is
// dropped too. The on-board port comes first, then the USB adapters in numeric order (ttyUSB2
// before ttyUSB10), then ACM. COM numbers start at 1, so the third item maps to ASRL3.
TEST(ConnectionSettingsTest, PortListFollowsTheVisaNumberingOfThePortsPresent) {
    QTemporaryDir sysfs;
    const QString tty = sysfs.path() + "/class/tty/";
    // ttyS1 has no UART; USB adapters come after the on-board ports, each group by number.
    const std::pair<const char*, const char*> entries[] = {{"ttyS0", "4"},        {"ttyS1", "0"},
                                                           {"ttyUSB10", nullptr}, {"ttyUSB2", nullptr},
                                                           {"ttyACM0", nullptr},  {"tty0", nullptr}};
    for (const auto& [name, type] : entries) {
        ASSERT_TRUE(QDir().mkpath(tty + name));
        if (!type) continue;
        QFile file(tty + name + "/type");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(type);
    }
    // The environment points the lookup at the fake tree and is cleared right after the call, so
    // later tests see the real roots.
    qputenv("QV_VISA_SYSFS_ROOT", sysfs.path().toLocal8Bit());
    qputenv("QV_VISA_DEV_ROOT", "/dev");
    const QStringList items = SerialPortItems();
    qunsetenv("QV_VISA_SYSFS_ROOT");
    qunsetenv("QV_VISA_DEV_ROOT");
    EXPECT_EQ(items, QStringList({"COM1 (/dev/ttyS0)", "COM2 (/dev/ttyUSB2)", "COM3 (/dev/ttyUSB10)",
                                  "COM4 (/dev/ttyACM0)"}));
    EXPECT_EQ(SerialResourceName(items[2]), "ASRL3::INSTR");
}

TEST(ConnectionSettingsTest, SerialTextsMapToVisaValuesByText) {
    SerialSettings s;
    ApplySerialTexts(s, "57800", "7", "even", "1.5", "DTR-DSR");
    EXPECT_EQ(s.baud, 57800u);
    EXPECT_EQ(s.dataBits, 7);
    // Parity is matched by its text, not by its place in the list: "even" is index 1 in the list
    // but VISA value 2.
    EXPECT_EQ(s.parity, VI_ASRL_PAR_EVEN);  // list index 1, VISA value 2
    EXPECT_EQ(s.stopBits, VI_ASRL_STOP_ONE5);
    EXPECT_EQ(s.flowControl, VI_ASRL_FLOW_DTR_DSR);
    // Of these texts only "odd" is in its list, so parity alone changes and the other fields keep
    // their earlier values.
    ApplySerialTexts(s, "12345", "9", "odd", "3", "typed");  // texts not in a list change nothing
    EXPECT_EQ(s.baud, 57800u);
    EXPECT_EQ(s.dataBits, 7);
    EXPECT_EQ(s.parity, VI_ASRL_PAR_ODD);
    EXPECT_EQ(s.stopBits, VI_ASRL_STOP_ONE5);
    EXPECT_EQ(s.flowControl, VI_ASRL_FLOW_DTR_DSR);
}

TEST(ConnectionSettingsTest, SerialIndexesRoundTripAndDefault) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/aslr.ini";
    // A missing file gives the default indexes; a write followed by a read returns the same six
    // values.
    EXPECT_EQ(ReadSerialListIndexes(path), SerialListIndexes{});
    ASSERT_TRUE(WriteSerialListIndexes(path, {5, 2, 0, 2, 1, 3}));
    EXPECT_EQ(ReadSerialListIndexes(path), (SerialListIndexes{5, 2, 0, 2, 1, 3}));
}

}  // namespace
}  // namespace quorvel
