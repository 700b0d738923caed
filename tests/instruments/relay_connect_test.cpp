// Connect Relay against the simulated relay box: in-process behind the simulated VISA library, and
// on a pseudo-terminal through our own VISA library.

#include <QFile>

#include <chrono>
#include <functional>
#include <thread>

#include "core/message_catalogue.h"
#include "device_fixture.h"
#include "pty_port.h"

namespace quorvel {
namespace {

constexpr const char* kRelayPort = "ASRL4::INSTR";

void SetTexts(ConnectionPanel& p, const char* baud, const char* bits, const char* parity, const char* stop,
              const char* flow) {
    p.serialTexts = {baud, bits, parity, stop, flow};
}

struct LineCase {
    const char* name;
    const char* texts[5];  // baud, bits, parity, stop, flow as shown in the lists
    SerialLine line;       // what the port has afterwards
};

const LineCase kLineCases[] = {
    {"the window's defaults", {"9600", "8", "none", "1", "none"}, {9600, 8, 0, 10, 0}},
    {"parity even is 2, odd is 1", {"19200", "7", "even", "2", "XON-XOF"}, {19200, 7, 2, 20, 1}},
    {"odd parity, 1.5 stop bits, RTS/CTS", {"57800", "8", "odd", "1.5", "RTS-CTS"}, {57800, 8, 1, 15, 2}},
    {"DTR/DSR is 4", {"4800", "8", "none", "1", "DTR-DSR"}, {4800, 8, 0, 10, 4}},
    // Typed texts that are no list items leave the port's settings as they were.
    {"typed texts", {"12345", "9", "half", "3", "maybe"}, {9600, 8, 0, 10, 0}},
    {"one typed text among chosen ones", {"38400", "7", "odd", "2,5", "none"}, {38400, 7, 1, 10, 0}},
};

class RelayConnectTest : public SimDeviceTest {};

TEST_F(RelayConnectTest, ListTextsBecomeAttributeValuesAndTypedTextsLeaveThem) {
    RelayBox& box = Relay(kRelayPort);
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        ChooseSerialKind(kRelaySerial, "COM4 (/dev/ttyUSB3)");
        SetTexts(controller.MutablePanel(), c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4]);
        controller.ConnectRelay();
        ASSERT_TRUE(sessions.RelayConnected);
        EXPECT_TRUE(controller.Panel().relayConnectedPicture);
        EXPECT_EQ(controller.Panel().resourceField, "ASRL4::INSTR");

        const auto& api = sessions.Api();
        ViUInt32 baud = 0;
        ViUInt16 bits = 0, parity = 0, stop = 0, flow = 0;
        api.viGetAttribute(sessions.SerialSession, VI_ATTR_ASRL_BAUD, &baud);
        api.viGetAttribute(sessions.SerialSession, VI_ATTR_ASRL_DATA_BITS, &bits);
        api.viGetAttribute(sessions.SerialSession, VI_ATTR_ASRL_PARITY, &parity);
        api.viGetAttribute(sessions.SerialSession, VI_ATTR_ASRL_STOP_BITS, &stop);
        api.viGetAttribute(sessions.SerialSession, VI_ATTR_ASRL_FLOW_CNTRL, &flow);
        EXPECT_EQ(SerialLine({baud, bits, parity, stop, flow}), c.line);
        // The box is told each setting as it is made; the last is the port's state (nothing is set
        // when every text was typed).
        if (std::string(c.name) != "typed texts") {
            ASSERT_TRUE(box.Line().has_value());
            EXPECT_EQ(*box.Line(), c.line);
        }
        EXPECT_EQ(box.SessionEvents().back(), "flush");
        EXPECT_EQ(RedLines(), 0);
        controller.Disconnect();
        EXPECT_FALSE(sessions.RelayConnected);
    }
}

TEST_F(RelayConnectTest, TheSixListIndexesGoToAslrIni) {
    Relay(kRelayPort);
    ChooseSerialKind(kRelaySerial, "COM4 (/dev/ttyUSB3)");
    ConnectionPanel& p = controller.MutablePanel();
    p.serialIndexes = {0, 3, 0, 1, 2, 1};
    SetTexts(p, "38400", "7", "even", "2", "XON-XOF");
    controller.ConnectRelay();
    ASSERT_TRUE(sessions.RelayConnected);

    const QString path = dataRoot.path() + "/aslr.ini";
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(ReadSerialListIndexes(path), (SerialListIndexes{0, 3, 0, 1, 2, 1}));
    // Set up for another kind and back: the relay lists come back from the file.
    controller.ChooseKind(kGpsSerial);
    controller.ChooseKind(kRelaySerial);
    EXPECT_EQ(controller.Panel().serialIndexes, (SerialListIndexes{0, 3, 0, 1, 2, 1}));
    EXPECT_EQ(controller.Panel().serialTexts.baud, "38400");
    EXPECT_EQ(controller.Panel().serialTexts.flow, "XON-XOF");
}

// The port is opened by its device name where the library takes that form: under its number a
// system VISA library may have another port. Where it refuses the form, the number is used (the
// cases above).
TEST_F(RelayConnectTest, ThePortIsOpenedByItsDeviceNameWhereTheLibraryTakesIt) {
    RelayBox& byDevice = Relay("ASRL/dev/ttyUSB3::INSTR");
    RelayBox& byNumber = Relay(kRelayPort);
    ChooseSerialKind(kRelaySerial, "COM4 (/dev/ttyUSB3)");
    controller.ConnectRelay();
    ASSERT_TRUE(sessions.RelayConnected);
    EXPECT_EQ(controller.Panel().resourceField, "ASRL/dev/ttyUSB3::INSTR");
    EXPECT_EQ(io.WriteSerialDevice(QByteArray("\x01", 1)), VI_SUCCESS);
    EXPECT_EQ(Writes(byDevice).size(), 1u);
    EXPECT_TRUE(Writes(byNumber).empty());
    controller.Disconnect();
}

TEST(SerialDeviceResourceNameTest, ThePortEntrysDevice) {
    struct Case {
        const char* entry;
        const char* expected;
    } const cases[] = {
        {"COM1 (/dev/ttyUSB0)", "ASRL/dev/ttyUSB0::INSTR"},
        {"COM12 (/dev/ttyACM3)", "ASRL/dev/ttyACM3::INSTR"},
        {"COM2 (/dev/pts/7)", "ASRL/dev/pts/7::INSTR"},
        {"COM3", ""},
        {"COM4 (ttyUSB3)", ""},
        {"not a port", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialDeviceResourceName(QString::fromLatin1(c.entry)), QString::fromLatin1(c.expected))
            << c.entry;
}

// "aslr.ini" is a settings file: a write it refuses is told as every settings file not written is,
// line 413 with the file and why (as "emc_ip.ini" is), and the file is kept byte for byte.
TEST_F(RelayConnectTest, ARefusedAslrIniIsNamedWithWhy) {
    Relay(kRelayPort);
    const QString path = dataRoot.path() + "/aslr.ini";
    const QByteArray bytes = "[ASLR]\r\nBaud=3\r\n" + QByteArray(2 * 1024 * 1024, ';');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ChooseSerialKind(kRelaySerial, "COM4 (/dev/ttyUSB3)");
    MainMessagePanel().ClearMessages();
    controller.ConnectRelay();
    ASSERT_TRUE(sessions.RelayConnected);
    ASSERT_EQ(MainMessagePanel().MessageCount(), 1);
    EXPECT_EQ(MainMessagePanel().Line(0).colour, kMessageRed);
    EXPECT_EQ(MainMessagePanel().Line(0).text,
              MessageText(413) + " " + path +
                  " (not written, because the existing file could not be read (larger than 1 MB))");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    controller.Disconnect();
}

TEST_F(RelayConnectTest, AFailedOpenConnectsNothingAndWritesNoFile) {
    ChooseSerialKind(kRelaySerial, "not a port");
    controller.ConnectRelay();
    EXPECT_FALSE(sessions.RelayConnected);
    EXPECT_FALSE(controller.Panel().relayConnectedPicture);
    EXPECT_FALSE(QFile::exists(dataRoot.path() + "/aslr.ini"));
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// ---- On a pseudo-terminal through our own VISA library ------------------------------------------

// Waits for the box, which runs on its own thread, to have seen something (never longer than it
// takes the bytes or settings to arrive).
bool Eventually(const std::function<bool()>& seen) {
    for (int i = 0; i < 5000; ++i) {
        if (seen()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return seen();
}

// Notes the byte strings the box had received when each pause began.
class BoxNotingPump : public RecordingPump {
  public:
    BoxNotingPump(VirtualClock& clock, RelayBox& box) : RecordingPump(clock), box_(box) {}
    void WaitStarted(quint32 ms, bool pump, bool stoppable) override {
        RecordingPump::WaitStarted(ms, pump, stoppable);
        const size_t expected = stringsBeforePause.size() + 1;
        Eventually([&] { return box_.Strings().size() >= expected; });
        std::vector<std::string> strings;
        for (const auto& s : box_.Strings()) strings.push_back(HexBytes(s.bytes));
        stringsBeforePause.push_back(strings);
    }
    std::vector<std::vector<std::string>> stringsBeforePause;

  private:
    RelayBox& box_;
};

class RelayOnPseudoTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        std::string error;
        ASSERT_TRUE(port.Open(&error)) << error;
        ASSERT_TRUE(tree.Create(folder.path().toStdString(), port.SlavePath(), &error)) << error;
        qputenv("QV_VISA_SYSFS_ROOT", QByteArray::fromStdString(tree.SysfsRoot()));
        qputenv("QV_VISA_DEV_ROOT", QByteArray::fromStdString(tree.DevRoot()));
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa.so");
        runner.Start();
        previous_ = SetAppWaits(&waits);
        MainMessagePanel().ClearMessages();
        controller.ChooseKind(kRelaySerial);
    }
    void TearDown() override {
        SetAppWaits(previous_);
        sessions.CloseResourceManager();
        runner.Stop();
        visa.UnloadVisaLibrary();
        qunsetenv(kVisaLibraryEnv);
        qunsetenv("QV_VISA_SYSFS_ROOT");
        qunsetenv("QV_VISA_DEV_ROOT");
    }
    void Connect(const char* baud, const char* bits, const char* parity, const char* stop, const char* flow) {
        SetTexts(controller.MutablePanel(), baud, bits, parity, stop, flow);
        controller.ConnectRelay();
    }

    QTemporaryDir folder;
    PtyPort port;
    PortTree tree;
    RelayBox box{*FindRelayProfile("relay-19200")};
    PtyRunner runner{port, box};
    VirtualClock clock;
    BoxNotingPump pump{clock, box};
    Waits waits{clock, pump};
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    QTemporaryDir dataRoot;
    VisaLibrary visa;
    InstrumentSessions sessions{visa};
    InstrumentState state;
    Settings settings;
    InstrumentIo io{sessions, state, settings};
    ConnectionController controller{sessions, state, io, settings, MainMessagePanel(), dataRoot.path()};

  private:
    Waits* previous_ = nullptr;
};

TEST_F(RelayOnPseudoTerminal, TheBoxSeesTheLineSettingsQuorvelSets) {
    ASSERT_EQ(controller.Panel().portItems.size(), 1);
    Connect("19200", "8", "none", "2", "RTS-CTS");
    ASSERT_TRUE(sessions.RelayConnected);
    EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 0) << MainMessagePanel().Line(0).text.toStdString();
    // A pseudo-terminal carries baud rate, stop bits and flow control; data bits and parity not.
    SerialLine expected{19200, 8, 0, 20, 2};
    expected.framingKnown = false;
    EXPECT_TRUE(Eventually([&] { return box.Line() && *box.Line() == expected; }))
        << (box.Line() ? DescribeSerialLine(*box.Line()) : "no line");
    const auto report = box.Report();
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "line baud=19200 stop=2 flow=RTS/CTS (the box expects baud=19200 data=8 parity=none "
                        "stop=1 flow=none)"),
              report.end());
}

// Our own library takes a port by its device name: the entry's number names no port here, its
// device does.
TEST_F(RelayOnPseudoTerminal, ThePortIsReachedByItsDeviceWhateverItsNumber) {
    controller.MutablePanel().portItems =
        QStringList{"COM9 (" + QString::fromStdString(port.SlavePath()) + ")"};
    controller.MutablePanel().serialIndexes.Com = 0;
    Connect("19200", "8", "none", "1", "none");
    ASSERT_TRUE(sessions.RelayConnected);
    EXPECT_EQ(controller.Panel().resourceField,
              "ASRL" + QString::fromStdString(port.SlavePath()) + "::INSTR");
    EXPECT_EQ(io.WriteSerialDevice(QByteArray("\x05", 1)), VI_SUCCESS);
    EXPECT_TRUE(Eventually([&] { return !box.Strings().empty(); }));
}

// A device our library does not find is not there: it is not looked for under the entry's number,
// which here names the box's port.
TEST_F(RelayOnPseudoTerminal, AMissingDeviceIsNotLookedForUnderItsNumber) {
    controller.MutablePanel().portItems = QStringList{"COM1 (/dev/pts/no-such-terminal)"};
    controller.MutablePanel().serialIndexes.Com = 0;
    Connect("19200", "8", "none", "1", "none");
    EXPECT_FALSE(sessions.RelayConnected);
    EXPECT_EQ(controller.Panel().resourceField, "ASRL/dev/pts/no-such-terminal::INSTR");
}

TEST_F(RelayOnPseudoTerminal, SettingsThePortRefusesGiveRedLinesAndTheConnectionGoesOn) {
    Connect("19200", "8", "none", "1.5", "DTR-DSR");
    EXPECT_TRUE(sessions.RelayConnected);
    EXPECT_TRUE(controller.Panel().relayConnectedPicture);
    const auto& lines = MainMessagePanel().Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text, MessageText(kSerialSettingRefusedMessage) + " stop 1.5 BFFF001E");
    EXPECT_EQ(lines[1].text, MessageText(kSerialSettingRefusedMessage) + " flow DTR-DSR BFFF001E");
    EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 2);
    // The refused settings kept the port's former ones.
    SerialLine expected{19200, 8, 0, 10, 0};
    expected.framingKnown = false;
    EXPECT_TRUE(Eventually([&] { return box.Line() && *box.Line() == expected; }));
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

TEST_F(RelayOnPseudoTerminal, SendGoesOutAsBytesThenPauses) {
    Connect("19200", "8", "none", "1", "none");
    ASSERT_TRUE(sessions.RelayConnected);
    EXPECT_EQ(controller.Panel().commandText, "/$FF/$01/$01/d1000");
    controller.Send();

    ASSERT_EQ(pump.Log().size(), 1u);
    EXPECT_EQ(pump.Log()[0].ms, 1000u);
    EXPECT_FALSE(pump.Log()[0].pump);
    EXPECT_EQ(pump.stringsBeforePause[0], std::vector<std::string>{"FF 01 01"});
    const auto report = box.Report();
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back().substr(0, 2), "t=");
    EXPECT_EQ(report.back().substr(report.back().size() - 9), " FF 01 01");
}

// A second Connect Relay opens the chosen port afresh, as a first one does: with another port
// chosen, the box on that port gets the settings, not the one connected before.
TEST_F(RelayConnectTest, ASecondConnectOpensTheChosenPortAfresh) {
    Relay(kRelayPort);
    RelayBox& second = Relay("ASRL5::INSTR");
    ChooseSerialKind(kRelaySerial, "COM4 (/dev/ttyUSB3)");
    controller.ConnectRelay();
    ASSERT_TRUE(sessions.RelayConnected);
    ChooseSerialKind(kRelaySerial, "COM5 (/dev/ttyUSB4)");
    controller.ConnectRelay();
    EXPECT_TRUE(sessions.RelayConnected);
    EXPECT_EQ(controller.Panel().resourceField, "ASRL5::INSTR");
    ASSERT_FALSE(second.SessionEvents().empty());
    EXPECT_EQ(second.SessionEvents().back(), "flush");
}

}  // namespace
}  // namespace quorvel
