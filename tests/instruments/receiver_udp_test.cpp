// The receiver link on real loopback UDP and the real clock, against the simulated receiver's
// server on a thread of its own.

#include <gtest/gtest.h>

#include <QUdpSocket>

#include "core/message_panel.h"
#include "core/run_flags.h"
#include "instruments/family_codes.h"
#include "instruments/instrument_state.h"
#include "instruments/receiver_link.h"
#include "instruments/sessions.h"
#include "instruments/visa_binding.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "receiver_sim_core.h"
#include "receiver_sim_server.h"

namespace quorvel {
namespace {

// Binding port 0 lets the system choose a free loopback port. The probe closes on return, so the
// port was free only when it was chosen.
quint16 FreeUdpPort() {
    QUdpSocket probe;
    EXPECT_TRUE(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
    return probe.localPort();
}

// Passes 0 as the simulated server's own port and reads the port in use back with Port(); replies
// go to replyPort, where the link's UdpReceiverTransport listens. A full Connect must finish with
// no dialog, and a 751-point trace must arrive over the socket.
TEST(ReceiverUdpTest, ConnectAndReadOneTrace) {
    ScriptedDialogs dialogs;
    ScopedAppDialogs scope{dialogs};
    MainMessagePanel().ClearMessages();
    const quint16 replyPort = FreeUdpPort();
    sim::ReceiverSimCore core{*sim::FindReceiverProfile("vosk-r7")};
    sim::ReceiverSimServer server(core, 0, replyPort);
    QString error;
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();

    VisaLibrary visa;
    InstrumentSessions sessions{visa};
    InstrumentState state;
    RunFlags flags;
    VoskReceiverLink link{sessions, state, flags, MainMessagePanel(),
                          std::make_unique<UdpReceiverTransport>(server.Port(), replyPort)};
    link.Connect();
    EXPECT_TRUE(dialogs.Records().isEmpty()) << dialogs.Texts().join('|').toStdString();
    EXPECT_TRUE(sessions.ReceiverConnected);
    EXPECT_EQ(state.InstrumentFamily, kFamilyVoskReceiver);

    ChartModel chart;
    ChartSeries& raw = chart.Series(ChartRole::Raw1);
    link.ReadReceiverTrace(raw, Qt::blue, 150000, 30000000);
    ASSERT_EQ(raw.Count(), 751);
    EXPECT_DOUBLE_EQ(raw.YValue(75), sim::ReceiverSimCore::PointLevel(75));
    link.Disconnect();
    server.Stop();
    // After the server stops, its core's log shows that the connect and trace commands arrived
    // over UDP.
    EXPECT_TRUE(core.log.contains(":SYS:CONN"));
    EXPECT_TRUE(core.log.contains(":INIT:DATA"));
}

}  // namespace
}  // namespace quorvel
