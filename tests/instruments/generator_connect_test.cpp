// Connect SG against the simulated generators: the model table, the unsupported reply, the USB
// search, and a connection over VXI-11 through our own VISA library.

#include "core/message_catalogue.h"
#include "core/run_flags.h"
#include "device_fixture.h"
#include "instruments/analyzer_identification.h"
#include "instruments/commands_analyzer.h"
#include "instruments/generator_models.h"
#include "instruments/receiver_writer.h"
#include "vxi11_server.h"

namespace quorvel {
namespace {

// One row per simulated generator profile: the level limits and top frequency that connecting to
// it must store, and the panel-4 text it must show. The 9000 lower frequency is the same for every
// row, so it is written into the assertion and not into the row.
struct ModelCase {
    const char* profile;
    int minLevel;
    int maxLevel;
    qint64 maxFreq;
    const char* panel4;
};

// This is a 64-bit constant because 13 * kGHz, which is 13000000000, and 20 * kGHz would not fit
// in an int.
constexpr qint64 kGHz = 1000000000LL;
const ModelCase kModels[] = {
    {"ssg3021", -110, 20, 2100000000LL, "SSG3021X 1.2.1.7"},
    {"ssg3032", -110, 20, 3200000000LL, "SSG3032X 1.2.1.7"},
    {"ssg5040", -130, 26, 6 * kGHz, "SSG5040X 1.3.1.2"},
    {"ssg5060", -130, 26, 6 * kGHz, "SSG5060X 1.3.1.2"},
    {"ssg5083", -130, 25, 13 * kGHz, "SSG5083A 1.1.1.4"},
    {"ssg5085", -130, 25, 20 * kGHz, "SSG5085A 1.1.1.4"},
};

// The typed address becomes the resource "TCPIP0::<address>::INSTR", as the first test checks
// against Panel().resourceField.
class GeneratorConnectTest : public SimDeviceTest {
  protected:
    void ConnectOverLan(const char* address) {
        controller.ChooseKind(kGeneratorLan);
        controller.MutablePanel().addressText = QString::fromLatin1(address);
        controller.ConnectSg();
    }
};

// Each row clears the wait log and the message panel, so that the assertions see only this
// connect. It then disconnects at the end, so the next row starts with no session.
TEST_F(GeneratorConnectTest, EveryModelRowSetsFamilyLimitsAndPanel) {
    settings.AddDelimiter = true;
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.profile);
        pump.ClearLog();
        MainMessagePanel().ClearMessages();
        ConnectOverLan(c.profile);
        const std::string resource = std::string("TCPIP0::") + c.profile + "::INSTR";
        EXPECT_EQ(controller.Panel().resourceField, QString::fromStdString(resource));
        // With AddDelimiter on, the only bytes sent are the identity query ending in "\n".
        EXPECT_EQ(Raw(resource.c_str()), std::vector<std::string>{"*IDN?\n"});
        ASSERT_EQ(pump.Log().size(), 1u);
        // Connecting makes exactly one wait, of 1000 ms, with no event pumping.
        EXPECT_EQ(pump.Log()[0].ms, 1000u);
        EXPECT_FALSE(pump.Log()[0].pump);

        EXPECT_TRUE(sessions.GeneratorSessionOpen);
        EXPECT_TRUE(sessions.GeneratorConnected);
        EXPECT_TRUE(controller.Panel().sgConnectedPicture);
        EXPECT_EQ(state.GeneratorFamily, kGeneratorSiglentSsg);
        // The fields are compared in the order minimum level, maximum level, lower frequency, top
        // frequency.
        EXPECT_EQ(state.GeneratorLimits, (GeneratorLimitsRec{c.minLevel, c.maxLevel, 9000, c.maxFreq}));
        EXPECT_EQ(controller.MainStatus().panel4, c.panel4);
        const QString reply = QString::fromStdString(FindSimProfile(c.profile)->identity) + "\n";
        // The identity reply, with its line end, goes both to the memo and as the single line of
        // the message panel.
        EXPECT_EQ(controller.Panel().memo, QStringList{reply});
        ASSERT_EQ(MainMessagePanel().MessageCount(), 1);
        EXPECT_EQ(MainMessagePanel().Line(0).text, reply);
        EXPECT_TRUE(dialogs.Texts().isEmpty());
        controller.Disconnect();
    }
}

// Disconnect closes the session, zeroes it and empties panel 4. The family and limits of ssg5083
// (-130, 25, 9000, 13 GHz) stay in the state.
TEST_F(GeneratorConnectTest, LimitsAndFamilySurviveDisconnect) {
    ConnectOverLan("ssg5083");
    ASSERT_TRUE(sessions.GeneratorConnected);
    controller.Disconnect();
    EXPECT_FALSE(sessions.GeneratorConnected);
    EXPECT_FALSE(sessions.GeneratorSessionOpen);
    EXPECT_EQ(sessions.GeneratorSession, 0u);
    EXPECT_EQ(controller.MainStatus().panel4, QString());
    EXPECT_EQ(state.GeneratorFamily, kGeneratorSiglentSsg);
    EXPECT_EQ(state.GeneratorLimits, (GeneratorLimitsRec{-130, 25, 9000, 13 * kGHz}));
}

// sdg1032x is a simulated instrument that matches no row of the model table. The box built by
// UnsupportedDeviceText starts with message 306 and ends with 307. The session stays open but not
// connected, and the family returns to none. The limits keep what the earlier ssg3032 connect
// left.
TEST_F(GeneratorConnectTest, AnotherInstrumentGivesTheUnsupportedBoxAndKeepsItsSession) {
    ConnectOverLan("ssg3032");
    controller.Disconnect();
    const GeneratorLimitsRec before = state.GeneratorLimits;

    ConnectOverLan("sdg1032x");
    const QString reply = "Siglent Technologies,SDG1032X,SDG1XCAD1R0007,1.01.01.33R1\n";
    EXPECT_EQ(dialogs.Texts(), QStringList{UnsupportedDeviceText(reply)});
    EXPECT_TRUE(dialogs.Texts().first().startsWith(MessageText(306)));
    EXPECT_TRUE(dialogs.Texts().first().endsWith(MessageText(307)));
    EXPECT_TRUE(sessions.GeneratorSessionOpen);
    EXPECT_NE(sessions.GeneratorSession, 0u);
    EXPECT_FALSE(sessions.GeneratorConnected);
    EXPECT_EQ(state.GeneratorFamily, kGeneratorNone);
    EXPECT_EQ(state.GeneratorLimits, before);
    EXPECT_EQ(controller.MainStatus().panel4, QString());
    EXPECT_EQ(controller.Panel().memo, QStringList{reply});
}

TEST_F(GeneratorConnectTest, NoResourceChosenGives318) {
    controller.ChooseKind(kGeneratorUsb);
    // Drops whatever ChooseKind recorded, so the list below holds only what ConnectSg raises.
    dialogs.ClearRecords();
    controller.ConnectSg();
    EXPECT_EQ(dialogs.Texts(), QStringList{MessageText(318)});
    EXPECT_EQ(sessions.GeneratorSession, 0u);
    EXPECT_FALSE(controller.Panel().sgConnectedPicture);
}

TEST_F(GeneratorConnectTest, UsbSearchListsOnlyTheGeneratorsAndConnectsTheChosenOne) {
    controller.ChooseKind(kGeneratorUsb);  // searches at once
    const QStringList expected = {
        "USB0::0xF4EC::0x1101::SSG3XBBX1R0001::INSTR", "USB0::0xF4EC::0x1101::SSG3XCBX1R0002::INSTR",
        "USB0::0xF4EC::0x1102::SSG5XAAX1R0003::INSTR", "USB0::0xF4EC::0x1102::SSG5XBAX1R0004::INSTR",
        "USB0::0xF4EC::0x1103::SSG5AAAX1R0005::INSTR", "USB0::0xF4EC::0x1103::SSG5ABAX1R0006::INSTR",
    };
    EXPECT_EQ(controller.Panel().resourceNames, expected);

    controller.SelectDevice(4);
    controller.ConnectSg();
    EXPECT_TRUE(sessions.GeneratorConnected);
    EXPECT_EQ(controller.MainStatus().panel4, "SSG5083A 1.1.1.4");

    // The analyzer search lists everything else.
    controller.ChooseKind(kAnalyzerUsb);
    // Choosing the analyzer USB kind searches again, and no name containing "SSG" may appear in
    // that list.
    EXPECT_FALSE(controller.Panel().resourceNames.isEmpty());
    for (const QString& name : controller.Panel().resourceNames) EXPECT_FALSE(name.contains("SSG"));
}

// A fresh state starts at -110 to 20 with a 1.5 GHz top. Replies naming no model of the table
// return false and leave the family at none. A reply naming both SSG3021X and SSG5085A ends with
// the SSG5085A limits (20 GHz), the row that comes later.
TEST(GeneratorModelTable, LaterRowsOverrideEarlierOnes) {
    InstrumentState state;
    EXPECT_EQ(state.GeneratorLimits, (GeneratorLimitsRec{-110, 20, 9000, 1500000000LL}));
    EXPECT_FALSE(ApplyGeneratorModelTable("Siglent,SDG2042X,1,2", state));
    EXPECT_FALSE(ApplyGeneratorModelTable("Siglent,SSG9999,1,2", state));
    EXPECT_EQ(state.GeneratorFamily, kGeneratorNone);
    ASSERT_TRUE(ApplyGeneratorModelTable("SSG3021X refitted as SSG5085A", state));
    EXPECT_EQ(state.GeneratorLimits, (GeneratorLimitsRec{-130, 25, 9000, 20 * kGHz}));
}

// The panel text is the second and fourth comma fields, joined by a space, with CR and LF dropped.
// With three fields or two it is the model alone, and a reply without a comma gives an empty text.
TEST(GeneratorModelTable, PanelTextIsModelAndFirmwareWithoutLineEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"Siglent Technologies,SSG5083A,SSG5AAAX1R0005,1.1.1.4\n", "SSG5083A 1.1.1.4"},
        {"Siglent Technologies,SSG5083A,SSG5AAAX1R0005,1.1.1.4\r\n", "SSG5083A 1.1.1.4"},
        {"Siglent Technologies,SSG3021X,SSG3XBBX1R0001\n", "SSG3021X"},
        {"Siglent Technologies,SSG3021X\n", "SSG3021X"},
        {"SSG3021X\n", ""},
    };
    for (const auto& [reply, panel] : cases) EXPECT_EQ(GeneratorPanelText(reply), panel) << reply;
}

// generator-sim's servers in-process: the generator reached over VXI-11 as Quorvel reaches it
// ("SG TCP" with the address 127.0.0.1), then driven by the generator commands.
TEST(GeneratorOverVxi11, ConnectsThroughOurVisaLibraryAndKeepsTheCommands) {
    // The generator's VXI-11 servers run in this process. The environment names their portmapper
    // port and points the library choice at libqvvisa.so, so the connect goes over loopback
    // through the program's own VISA library.
    SimInstrument generator(*FindSimProfile("ssg5083"));
    Vxi11Server server(generator);
    std::string error;
    ASSERT_TRUE(server.Start(0, 0, &error)) << error;
    qputenv("QV_VXI11_PORTMAPPER_PORT", QByteArray::number(server.PortmapperPort()));
    qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa.so");

    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    VirtualWaits waits;
    QTemporaryDir dataRoot;
    VisaLibrary visa;
    InstrumentSessions sessions{visa};
    InstrumentState state;
    Settings settings;
    settings.AddDelimiter = true;
    InstrumentIo io{sessions, state, settings};
    ConnectionController controller{sessions, state, io, settings, MainMessagePanel(), dataRoot.path()};
    controller.localAddress = [] { return QStringLiteral("10.1.2.3"); };
    controller.ChooseKind(kGeneratorLan);
    controller.MutablePanel().addressText = QStringLiteral("127.0.0.1");
    controller.ConnectSg();

    // On failure, the dialog texts are joined into the message to show why the connect failed.
    EXPECT_TRUE(sessions.GeneratorConnected) << dialogs.Texts().join(" | ").toStdString();
    EXPECT_EQ(controller.MainStatus().panel4, "SSG5083A 1.1.1.4");
    EXPECT_EQ(state.GeneratorLimits, (GeneratorLimitsRec{-130, 25, 9000, 13 * kGHz}));

    AnalyzerCommandMemory memory;
    MeasurementSwitches switches;
    RunFlags flags;
    NullReceiverLink receiver;
    // The commands share io with the controller, so they go out over the session Connect SG
    // opened. The simulator's Setting values show what arrived.
    AnalyzerCommands commands(io, state, settings, memory, switches, flags, receiver);
    commands.SetGeneratorFrequency(QStringLiteral("1000000"));
    commands.SetGeneratorLevel(QStringLiteral("-10"), 1);
    commands.SetGeneratorAmOn();
    EXPECT_EQ(generator.Setting(":SOUR:FREQ"), "1000000");
    EXPECT_EQ(generator.Setting(":SOURce:POWer"), "-10");
    EXPECT_EQ(generator.Setting(":OUTP"), "1");
    EXPECT_EQ(generator.Setting(":AM:FREQ"), "1000");
    EXPECT_EQ(generator.Setting(":AM:DEPT"), "0.8");
    EXPECT_EQ(generator.Setting(":AM:STAT"), "1");
    EXPECT_EQ(generator.Setting(":MOD"), "1");
    // Read back over the link as a program would.
    ASSERT_EQ(io.WriteGeneratorText(QStringLiteral(":FREQ?\n")), VI_SUCCESS);
    EXPECT_EQ(io.ReadGeneratorReply(QString()), "1000000");
    commands.SetGeneratorAmOff();
    commands.SetGeneratorOutputOff();
    EXPECT_EQ(generator.Setting(":MOD:STAT"), "0");
    EXPECT_EQ(generator.Setting(":OUTP:STAT"), "0");
    EXPECT_TRUE(dialogs.Texts().isEmpty());

    // Cleanup runs by hand in this order: sessions close, the library unloads, the server stops,
    // and only then are both environment variables cleared.
    sessions.CloseResourceManager();
    visa.UnloadVisaLibrary();
    server.Stop();
    qunsetenv(kVisaLibraryEnv);
    qunsetenv("QV_VXI11_PORTMAPPER_PORT");
}

// A second Connect SG works as a first one does: the session is opened afresh on the address typed
// now, so the generator there is the one identified.
TEST_F(GeneratorConnectTest, ASecondConnectOpensTheTypedAddressAfresh) {
    // The second connect identifies the generator at the newly typed address. ssg5083 receives one
    // *IDN? of its own, and the limits and panel 4 become its own.
    settings.AddDelimiter = true;
    ConnectOverLan("ssg3021");
    ASSERT_TRUE(sessions.GeneratorConnected);
    ConnectOverLan("ssg5083");
    EXPECT_TRUE(sessions.GeneratorConnected);
    EXPECT_EQ(Raw("TCPIP0::ssg5083::INSTR"), std::vector<std::string>{"*IDN?\n"});
    EXPECT_EQ(state.GeneratorLimits, (GeneratorLimitsRec{-130, 25, 9000, 13 * kGHz}));
    EXPECT_EQ(controller.MainStatus().panel4, "SSG5083A 1.1.1.4");
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// Panel 4 names the generator connected now: an instrument that is no generator of the table,
// connected in place of one, leaves it empty rather than naming the one before; the output the
// one before held on goes off through its own session before that session is closed.
TEST_F(GeneratorConnectTest, AConnectInPlaceOfAGeneratorSwitchesItsOutputOffAndNamesWhatIsConnected) {
    // SetSourceCommands gives the controller the commands object. The level call leaves the output
    // held on, and the old simulator's log is cleared, so the assertions see only what the second
    // connect sends to it.
    AnalyzerCommandMemory memory;
    MeasurementSwitches switches;
    RunFlags flags;
    NullReceiverLink receiver;
    AnalyzerCommands commands(io, state, settings, memory, switches, flags, receiver);
    controller.SetSourceCommands(&commands);
    ConnectOverLan("ssg3021");
    commands.SetGeneratorLevel(QStringLiteral("-10"), 1);
    ASSERT_TRUE(sessions.GeneratorOutputHeldOn);
    ASSERT_EQ(controller.MainStatus().panel4, "SSG3021X 1.2.1.7");
    Sim("TCPIP0::ssg3021::INSTR").ClearCommandLog();

    ConnectOverLan("sdg1032x");
    // Exactly ":OUTP 0" reaches the old generator, through its own session, before the controller
    // moves on to the sdg1032x resource.
    EXPECT_EQ(Sim("TCPIP0::ssg3021::INSTR").CommandLog(), std::vector<std::string>{":OUTP 0"});
    EXPECT_EQ(Sim("TCPIP0::ssg3021::INSTR").Setting(":OUTP"), "0");
    EXPECT_FALSE(sessions.GeneratorConnected);
    EXPECT_FALSE(sessions.GeneratorOutputHeldOn);
    EXPECT_EQ(sessions.GeneratorResource, "TCPIP0::sdg1032x::INSTR");
    EXPECT_EQ(controller.MainStatus().panel4, QString());
}

}  // namespace
}  // namespace quorvel
