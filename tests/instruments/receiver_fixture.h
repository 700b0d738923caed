#pragma once

// The receiver link on the simulated receiver application's core, in-process: every datagram the
// link sends goes to the core, and the core's replies reach the link at virtual times through the
// recording pump. Each command is noted with the virtual time it was sent at.

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <vector>

#include "core/virtual_clock.h"
#include "instruments/receiver_transport.h"
#include "receiver_sim_core.h"

namespace quorvel {

class SimReceiverTransport : public ReceiverTransport {
  public:
    // Replies arrive replyMs after the command (plus the core's own delay).
    SimReceiverTransport(sim::ReceiverSimCore& core, RecordingPump& pump, VirtualClock& clock,
                         quint32 replyMs = 5)
        : core_(core), pump_(pump), clock_(clock), replyMs_(replyMs) {}

    bool ConnectClient(const QString&) override {
        clientUp = clientWorks;
        return clientUp;
    }
    void DisconnectClient() override { clientUp = false; }
    bool ClientConnected() const override { return clientUp; }
    bool ActivateServer() override {
        serverUp = serverWorks;
        return serverUp;
    }
    void DeactivateServer() override { serverUp = false; }
    bool ServerActive() const override { return serverUp; }
    quint16 ClientPort() const override { return 1234; }

    bool Send(const QByteArray& datagram) override {
        if (!clientUp || sendFails) return false;
        QByteArray line = datagram;
        line.chop(1);  // the line feed
        if (!line.startsWith("DISPLAY:"))
            log << QStringLiteral("@%1 %2").arg(clock_.TickMs()).arg(QString::fromLatin1(line));
        else
            rowHeads << QString::fromLatin1(line.left(12));
        for (const QByteArray& reply : core_.Handle(datagram))
            Deliver(reply, replyMs_ + quint32(core_.replyDelayMs));
        return true;
    }

    // A datagram from `sender` after ms.
    void Deliver(const QByteArray& data, quint32 ms,
                 const QHostAddress& sender = QHostAddress(QHostAddress::LocalHost)) {
        pump_.After(ms, [this, data, sender] {
            if (serverUp && onDatagram) onDatagram(data, sender);
        });
    }

    bool clientUp = false, serverUp = false;
    bool clientWorks = true, serverWorks = true, sendFails = false;
    QStringList log;       // "@<virtual ms> <command>", picture rows left out
    QStringList rowHeads;  // "DISPLAY:<row>" of each picture row sent

  private:
    sim::ReceiverSimCore& core_;
    RecordingPump& pump_;
    VirtualClock& clock_;
    quint32 replyMs_;
};

}  // namespace quorvel
