// Datagrams of the receiver application over the local UDP link: the input holds the datagrams,
// one a line. The link connects (the identification and connection-state replies are the first
// datagram) and reads one trace (every datagram is a sample), on virtual time. The selector sets
// the sweep's point count, so that complete, short and long traces are all met.

#include <QHostAddress>

#include <memory>

#include "core/run_flags.h"
#include "core/virtual_clock.h"
#include "fuzz_support.h"
#include "instruments/family_codes.h"
#include "instruments/instrument_state.h"
#include "instruments/receiver_link.h"
#include "instruments/sessions.h"
#include "instruments/visa_binding.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"

using namespace quorvel;

namespace {

// Answers every command at once with the datagrams of the input.
class InputTransport : public ReceiverTransport {
  public:
    explicit InputTransport(QList<QByteArray> datagrams) : datagrams_(std::move(datagrams)) {}
    bool ConnectClient(const QString&) override { return clientUp_ = true; }
    void DisconnectClient() override { clientUp_ = false; }
    bool ClientConnected() const override { return clientUp_; }
    bool ActivateServer() override { return serverUp_ = true; }
    void DeactivateServer() override { serverUp_ = false; }
    bool ServerActive() const override { return serverUp_; }
    quint16 ClientPort() const override { return 1234; }
    bool Send(const QByteArray& datagram) override {
        if (!onDatagram || datagrams_.isEmpty()) return true;
        const QHostAddress local(QHostAddress::LocalHost);
        if (datagram.startsWith(":INIT:DATA")) {
            for (const QByteArray& d : datagrams_) onDatagram(d, local);
        } else {
            onDatagram(datagrams_.first(), local);
            // A stranger's datagram is dropped.
            onDatagram(datagrams_.last(), QHostAddress(QStringLiteral("192.0.2.1")));
        }
        return true;
    }

  private:
    QList<QByteArray> datagrams_;
    bool clientUp_ = false;
    bool serverUp_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    static ScriptedDialogs dialogs;
    static ScopedAppDialogs scope(dialogs);
    dialogs.ClearRecords();

    const fuzz::Split in = fuzz::TakeSelector(data, size);
    QList<QByteArray> datagrams;
    for (const QByteArray& line : fuzz::Bytes(in.data, in.size).split('\n')) datagrams << line + '\n';

    VirtualWaits time;
    VisaLibrary visa;
    InstrumentSessions sessions{visa};
    InstrumentState state;
    RunFlags flags;
    flags.MaxHoldOn = in.selector & 0x80;
    VoskReceiverLink link{sessions, state, flags, MainMessagePanel(), nullptr};
    link.SetTransport(std::make_unique<InputTransport>(datagrams));
    link.timeOfDay = [] { return QStringLiteral("12:00:00"); };
    link.Connect();
    state.SweepPoints = in.selector & 0x7F;
    ChartModel chart;
    link.ReadReceiverTrace(chart.Series(ChartRole::Set1), QColor(Qt::red), 150000, 30000000);
    link.ReadReceiverTrace(chart.Series(ChartRole::Set1), QColor(Qt::red), 150000, 30000000);
    return 0;
}
