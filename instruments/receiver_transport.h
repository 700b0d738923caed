#pragma once

// The datagram transport under the receiver link: a client that sends one command per datagram to
// the receiver application and a server that takes its replies. Production uses QUdpSocket on the
// loopback address; tests put the simulated receiver's core here and deliver its replies on
// virtual time. Received datagrams reach the link through `onDatagram` with their sender, inside
// the pumping waits (no thread of our own).

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QUdpSocket;

namespace quorvel {

class ReceiverTransport {
  public:
    virtual ~ReceiverTransport() = default;

    // Points the client at host:port; true when it is connected afterwards.
    virtual bool ConnectClient(const QString& host) = 0;
    virtual void DisconnectClient() = 0;
    virtual bool ClientConnected() const = 0;
    // Binds the server; true when it is active afterwards.
    virtual bool ActivateServer() = 0;
    virtual void DeactivateServer() = 0;
    virtual bool ServerActive() const = 0;
    // One datagram to the peer; false on a socket error.
    virtual bool Send(const QByteArray& datagram) = 0;
    // The client's destination port (ReceiverPort).
    virtual quint16 ClientPort() const = 0;

    std::function<void(const QByteArray& data, const QHostAddress& sender)> onDatagram;
};

// QUdpSocket pair: `IdUDPClient1` sends to 127.0.0.1:clientPort, `IdUDPServer1` binds
// 127.0.0.1:serverPort only, with a receive buffer that holds a whole trace or picture sent back
// to back. The sockets are made at the first use.
class UdpReceiverTransport : public QObject, public ReceiverTransport {
    Q_OBJECT
  public:
    static constexpr quint16 kReceiverPort = 1234;
    static constexpr quint16 kReplyPort = 4321;
    static constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

    UdpReceiverTransport(quint16 clientPort = kReceiverPort, quint16 serverPort = kReplyPort);
    ~UdpReceiverTransport() override;

    bool ConnectClient(const QString& host) override;
    void DisconnectClient() override;
    bool ClientConnected() const override;
    bool ActivateServer() override;
    void DeactivateServer() override;
    bool ServerActive() const override;
    bool Send(const QByteArray& datagram) override;
    quint16 ClientPort() const override { return clientPort_; }
    quint16 ServerPort() const { return serverPort_; }

  private:
    void ReadPending();

    quint16 clientPort_;
    quint16 serverPort_;
    QPointer<QUdpSocket> client_;
    QPointer<QUdpSocket> server_;
};

}  // namespace quorvel
