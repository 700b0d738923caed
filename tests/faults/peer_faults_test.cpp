// The GPS module, relay box, signal generator and receiver application gone, silent or garbled in
// each phase the program talks to them: what the user is shown, what the run does, what is kept,
// and that the program works again once the peer is back.

#include <gtest/gtest.h>

#include <memory>

#include "instruments/analyzer_identification.h"
#include "instruments/family_codes.h"
#include "instruments/receiver_link.h"
#include "peer_fixture.h"
#include "platform/chart/chart_model.h"
#include "qstring_printer.h"
#include "tests/applications/generator_fixture.h"
#include "tests/instruments/receiver_fixture.h"

namespace quorvel {
namespace {

enum class PeerFault { Gone, Silent, Garbled };

const char* Name(PeerFault fault) {
    switch (fault) {
        case PeerFault::Gone:
            return "gone";
        case PeerFault::Silent:
            return "silent";
        case PeerFault::Garbled:
            return "garbled";
    }
    return "?";
}

SerialFaults SerialFaultsOf(PeerFault fault) {
    SerialFaults faults;
    faults.gone = fault == PeerFault::Gone;
    faults.silent = fault == PeerFault::Silent;
    faults.garbled = fault == PeerFault::Garbled;
    return faults;
}

// ---- GPS module: Connect GPS ---------------------------------------------------------------------------

struct GpsConnectCase {
    PeerFault fault;
    QStringList boxes;
};

TEST_F(PeerFaultsTest, GpsConnectFailsWithItsBoxesAndWorksOnceTheModuleIsBack) {
    const GpsConnectCase cases[] = {
        // The first sentence cannot be written: its box, and the sequence stops there.
        {PeerFault::Gone, {MessageText(292) + ": PERDOUT,GGA,0"}},
        // Nothing answers the information query: the read's box, then the unsupported module's.
        {PeerFault::Silent, {MessageText(295), MessageText(296)}},
        // An answer that is noise is no supported module.
        {PeerFault::Garbled, {MessageText(296)}},
    };
    for (const GpsConnectCase& c : cases) {
        SCOPED_TRACE(Name(c.fault));
        dialogs.ClearRecords();
        GpsModule& module = Gps(kGpsPort);
        module.SetFaults(SerialFaultsOf(c.fault));
        ConnectGps();
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_FALSE(sessions.GpsConnected);
        EXPECT_FALSE(controller.Panel().gpsConnectedPicture);
        EXPECT_EQ(sessions.GpsSession, 0u);  // the port is given back
        EXPECT_TRUE(sessions.GpsConnectAllowed);

        // The module back: the next Connect GPS connects.
        dialogs.ClearRecords();
        module.SetFaults({});
        ConnectGps();
        EXPECT_TRUE(Boxes().isEmpty());
        EXPECT_TRUE(sessions.GpsConnected);
        controller.Disconnect();
    }
}

// ---- GPS module: fixes during an RF coverage run ---------------------------------------------------------

struct GpsFixCase {
    PeerFault fault;
    QStringList boxes;
};

TEST_F(PeerFaultsTest, GpsFaultDuringACoverageRunStopsTheTimerKeepsTheLogAndStartResumes) {
    const GpsFixCase cases[] = {
        // The query cannot be written, nor the reply read: both boxes.
        {PeerFault::Gone, {MessageText(292) + ": GPGPQ,RMC", MessageText(303)}},
        {PeerFault::Silent, {MessageText(303)}},
        // Noise has no fields.
        {PeerFault::Garbled, {MessageText(305)}},
    };
    for (const GpsFixCase& c : cases) {
        SCOPED_TRACE(Name(c.fault));
        QFile::remove(mode.LogPath());
        dialogs.ClearRecords();
        GpsModule& module = Gps(kGpsPort);
        ConnectGps();
        ASSERT_TRUE(sessions.GpsConnected);
        mode.Frame141Button14Click();
        ASSERT_TRUE(timer.enabled);
        mode.Timer3Timer();
        mode.Timer3Timer();
        const QStringList before = CoverageLines();
        ASSERT_EQ(before.size(), 3);  // header and two ticks
        const QString lastUtc = mode.Boxes().utc;

        module.SetFaults(SerialFaultsOf(c.fault));
        mode.Timer3Timer();
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_FALSE(timer.enabled);
        EXPECT_GE(timerStop.stops, 1);
        // What was logged stays; the failed tick logs the boxes as they stand (the last fix's
        // position and time), and nothing after it.
        const QStringList after = CoverageLines();
        ASSERT_GE(after.size(), before.size());
        EXPECT_EQ(after.mid(0, before.size()), before);
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_TRUE(after.last().contains(lastUtc)) << after.last().toStdString();
        EXPECT_TRUE(sessions.GpsConnected);

        // The module back: Start resumes with new fixes.
        dialogs.ClearRecords();
        module.SetFaults({});
        mode.Frame141Button14Click();
        EXPECT_TRUE(timer.enabled);
        mode.Timer3Timer();
        EXPECT_TRUE(Boxes().isEmpty());
        EXPECT_NE(mode.Boxes().utc, lastUtc);
        EXPECT_EQ(CoverageLines().size(), after.size() + 1);
        mode.Frame141Button15Click();
        controller.Disconnect();
        timerStop.stops = 0;
    }
}

// ---- Relay box
// ---------------------------------------------------------------------------------------------

struct RelayCase {
    PeerFault fault;
    bool boxGetsBytes;
    int redLines;       // the run's script: one red line per string not written
    QStringList boxes;  // the SEND button
};

TEST_F(PeerFaultsTest, RelayFaultsWhileConnectingSendingAndSwitchingInARun) {
    const QByteArray bytes("\xFF\x01\x01", 3);
    const RelayCase cases[] = {
        {PeerFault::Gone, false, 1, {MessageText(292) + ": " + QString::fromLatin1(bytes)}},
        // The box answers nothing at all: a silent or garbling box cannot be told from a good one.
        {PeerFault::Silent, false, 0, {}},
        {PeerFault::Garbled, true, 0, {}},
    };
    for (const RelayCase& c : cases) {
        SCOPED_TRACE(Name(c.fault));
        dialogs.ClearRecords();
        MainMessagePanel().ClearMessages();
        RelayBox& box = Relay(kRelayPort);
        box.SetFaults(SerialFaultsOf(c.fault));
        ChooseSerialKind(kRelaySerial, "COM3 (/dev/ttyUSB2)");
        controller.ConnectRelay();
        EXPECT_TRUE(sessions.RelayConnected);  // nothing is read from the box while connecting

        // A run's relay script: each string is written; a failed one gets its red line.
        io.WriteSerialDevice(bytes);
        EXPECT_EQ(RedLines(), c.redLines);
        EXPECT_TRUE(dialogs.Texts().isEmpty());
        if (c.redLines > 0) {
            const int last = MainMessagePanel().MessageCount() - 1;
            EXPECT_TRUE(
                MainMessagePanel().Line(last).text.startsWith(MessageText(kWriteFailedQuietlyMessage)));
        }
        // The SEND button shows its box instead.
        controller.MutablePanel().commandText = QStringLiteral("/$FF/$01/$01");
        controller.Send();
        EXPECT_EQ(dialogs.Texts(), c.boxes);
        box.TakeOutput(SimClock::now() + RelayBox::kGap * 2);
        EXPECT_EQ(!box.Strings().empty(), c.boxGetsBytes);

        // The box back: the next string reaches it.
        dialogs.ClearRecords();
        box.SetFaults({});
        const size_t strings = box.Strings().size();
        io.WriteSerialDevice(bytes);
        box.TakeOutput(SimClock::now() + RelayBox::kGap * 2);
        EXPECT_EQ(box.Strings().size(), strings + 1);
        controller.Disconnect();
    }
}

// ---- Signal generator: Connect SG ----------------------------------------------------------------------

struct GeneratorConnectCase {
    PeerFault fault;
    const char* address;
    const char* simFault;  // the simulated generator's switch, or nullptr
    bool sessionOpen;
    bool unsupportedBox;  // the "not supported" box with the reply, memo = the reply
};

TEST_F(PeerFaultsTest, GeneratorConnectOverLanGoneSilentOrGarbledAndAgainOnceItIsBack) {
    constexpr const char* kResource = "TCPIP0::ssg5083::INSTR";
    const GeneratorConnectCase cases[] = {
        // No instrument at the address: the open fails, without a box but with a red line that
        // names the address, and no check mark.
        {PeerFault::Gone, "no-such-generator", nullptr, false, false},
        // "*IDN?" goes out and nothing comes back: the reply reads "0", no supported model.
        {PeerFault::Silent, "ssg5083", "no_reply", true, true},
        {PeerFault::Garbled, "ssg5083", "garbage_reply", true, true},
    };
    auto connect = [&](const char* address) {
        controller.ChooseKind(kGeneratorLan);
        controller.MutablePanel().addressText = QString::fromLatin1(address);
        controller.ConnectSg();
    };
    for (const GeneratorConnectCase& c : cases) {
        SCOPED_TRACE(Name(c.fault));
        dialogs.ClearRecords();
        MainMessagePanel().ClearMessages();
        if (c.simFault) Fault(kResource, c.simFault, 1);
        connect(c.address);
        EXPECT_FALSE(sessions.GeneratorConnected);
        EXPECT_EQ(state.GeneratorFamily, kGeneratorNone);
        EXPECT_EQ(sessions.GeneratorSession != 0, c.sessionOpen);
        EXPECT_EQ(controller.Panel().sgConnectedPicture, c.sessionOpen);
        if (c.unsupportedBox) {
            ASSERT_EQ(controller.Panel().memo.size(), 1);
            const QString reply = controller.Panel().memo.first();
            EXPECT_FALSE(reply.contains("SSG"));
            EXPECT_EQ(dialogs.Texts(), QStringList{UnsupportedDeviceText(reply)});
        } else {
            EXPECT_TRUE(dialogs.Texts().isEmpty());
            ASSERT_EQ(MainMessagePanel().MessageCount(), 1);
            EXPECT_TRUE(MainMessagePanel().Line(0).text.startsWith(
                MessageText(kConnectFailedMessage) + QStringLiteral(" TCPIP0::%1::INSTR ").arg(c.address)));
            EXPECT_EQ(MainMessagePanel().Line(0).colour, kMessageRed);
        }
        controller.Disconnect();

        // The generator back: it connects.
        dialogs.ClearRecords();
        if (c.simFault) Fault(kResource, c.simFault, 0);
        connect("ssg5083");
        EXPECT_TRUE(sessions.GeneratorConnected);
        EXPECT_TRUE(dialogs.Texts().isEmpty());
        EXPECT_EQ(controller.MainStatus().panel4, "SSG5083A 1.1.1.4");
        controller.Disconnect();
    }
}

// ---- Signal generator: the panel's sweep ------------------------------------------------------------------

struct GeneratorSweepCase {
    const char* fault;  // the simulated generator's switch, on from 3.5 s
    int redLines;       // one line for a lost generator, not one per command
};

constexpr const char* kSgFreq = ":SOUR:FREQ ";

class GeneratorPanelFaults : public GeneratorSim {};

TEST_F(GeneratorPanelFaults, SweepEndsAtItsStopWhenTheGeneratorGoesAndRunsAgainOnceItIsBack) {
    const GeneratorSweepCase cases[] = {
        {"link_closed", 1},
        {"write_failure", 1},
        // The panel only writes to the generator: a generator that answers nothing changes nothing.
        {"no_reply", 0},
    };
    for (const GeneratorSweepCase& c : cases) {
        SCOPED_TRACE(c.fault);
        UseGenerator();
        MainMessagePanel().ClearMessages();
        menu.calls.clear();
        Set("Edit9", "200.000");  // 100 kHz to 200 kHz in 10 kHz steps, a second each
        pump_.After(3500, [this, &c] { Fault(kGeneratorPeer, c.fault, 1); });
        panel.GeneratorButtonClick(13);
        // The sweep ran to its stop (virtual time: no hang) and the panel is idle again.
        EXPECT_EQ(panel.GeneratorButtonState[13], 0);
        EXPECT_FALSE(panel.GeneratorRunning);
        EXPECT_EQ(menu.calls, (std::vector<bool>{false, true}));
        EXPECT_EQ(RedLines(), c.redLines);
        EXPECT_TRUE(dialogs.Texts().isEmpty());
        const auto reached = Sent(kSgFreq);
        ASSERT_GE(reached.size(), 3u);  // the steps before the fault reached the generator
        EXPECT_EQ(reached.front(), "100000 Hz");
        if (c.redLines > 0) {
            EXPECT_LT(reached.size(), 11u);
            EXPECT_TRUE(MainMessagePanel().Line(0).text.startsWith(MessageText(kWriteFailedQuietlyMessage)));
        }

        // The generator back: the same sweep reaches every step.
        Fault(kGeneratorPeer, c.fault, 0);
        Sim(kGeneratorPeer).ClearCommandLog();
        panel.GeneratorButtonClick(13);
        EXPECT_EQ(Sent(kSgFreq).size(), 11u);
        EXPECT_FALSE(panel.GeneratorRunning);
    }
}

// ---- Receiver application ---------------------------------------------------------------------------------

class ReceiverPeerFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildMessageCatalogue();
        MainMessagePanel().ClearMessages();
        auto t = std::make_unique<SimReceiverTransport>(core, time.pump, time.clock);
        transport = t.get();
        link.SetTransport(std::move(t));
        link.timeOfDay = [] { return QStringLiteral("12:00:00"); };
    }
    void Up() {
        transport->clientUp = transport->serverUp = true;
        sessions.ReceiverConnected = true;
        state.InstrumentFamily = kFamilyVoskReceiver;
        state.SweepPoints = 751;
    }
    void SetFault(PeerFault fault) {
        core.silent = fault == PeerFault::Silent;
        core.garbled = fault == PeerFault::Garbled;
        // Gone: the application is not there; datagrams to it fail.
        transport->sendFails = fault == PeerFault::Gone;
    }
    void Clear() {
        core.silent = core.garbled = false;
        transport->sendFails = false;
    }
    QStringList Lines() const {
        QStringList out;
        for (const MessageLine& l : MainMessagePanel().Lines()) out << l.text;
        return out;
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
    ChartModel chart;
    ChartSeries& series = chart.Series(ChartRole::Raw1);
};

struct ReceiverConnectCase {
    PeerFault fault;
    QStringList boxes;
};

TEST_F(ReceiverPeerFaults, ConnectShowsItsBoxAndConnectsOnceTheApplicationIsBack) {
    const QString socketError = QStringLiteral("Socket error: connection failed");
    const ReceiverConnectCase cases[] = {
        // Each query that cannot be sent has its box, then no version says the application is too old.
        {PeerFault::Gone, {socketError, socketError, MessageText(kReceiverObsolete)}},
        {PeerFault::Silent, {MessageText(kReceiverObsolete)}},
        // Noise reads as no version.
        {PeerFault::Garbled, {MessageText(kReceiverObsolete)}},
    };
    for (const ReceiverConnectCase& c : cases) {
        SCOPED_TRACE(Name(c.fault));
        dialogs.ClearRecords();
        SetFault(c.fault);
        link.Connect();
        EXPECT_EQ(dialogs.Texts(), c.boxes);
        link.Disconnect();

        dialogs.ClearRecords();
        Clear();
        link.Connect();
        EXPECT_TRUE(dialogs.Texts().isEmpty());
        EXPECT_TRUE(sessions.ReceiverConnected);
        link.Disconnect();
    }
}

struct TraceCase {
    PeerFault fault;
    bool keepsTrace;   // the trace shown before stays as it was
    int firstMessage;  // the message the read ends with
};

TEST_F(ReceiverPeerFaults, TraceReadKeepsTheTraceOrSaysWhyAndTheNextReadWorks) {
    const TraceCase cases[] = {
        // Nothing comes back: the wait for the data ends, the trace is dropped, the last one stays.
        {PeerFault::Gone, true, kReceiverDataTimeout},
        {PeerFault::Silent, true, kReceiverDataTimeout},
        // Every point arrives but none reads: each is 0, and one line says so.
        {PeerFault::Garbled, false, kReceiverSamplesRead},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(Name(c.fault));
        series.Clear();
        MainMessagePanel().ClearMessages();
        dialogs.ClearRecords();
        Up();
        link.ReadReceiverTrace(series, Qt::blue, 150000, 30000000);
        ASSERT_EQ(series.Count(), 751);
        const std::vector<double> good = series.YValues();
        MainMessagePanel().ClearMessages();

        SetFault(c.fault);
        link.ReadReceiverTrace(series, Qt::blue, 150000, 30000000);
        ASSERT_EQ(series.Count(), 751);
        if (c.keepsTrace) {
            EXPECT_EQ(series.YValues(), good);
        } else {
            EXPECT_EQ(std::count(series.YValues().begin(), series.YValues().end(), 0.0), 751);
            EXPECT_TRUE(Lines().filter(MessageText(kReceiverDataReadError)).size() == 1)
                << Lines().join('|').toStdString();
        }
        ASSERT_FALSE(Lines().isEmpty());
        EXPECT_TRUE(Lines().first().startsWith(MessageText(c.firstMessage)))
            << Lines().join('|').toStdString();

        // The application back: the next read shows the trace.
        Clear();
        link.ReadReceiverTrace(series, Qt::blue, 150000, 30000000);
        EXPECT_EQ(series.YValues(), good);
    }
}

}  // namespace
}  // namespace quorvel
