/*
 * Implements the UDP transport with two sockets made on first use. The client only fixes its
 * destination when connecting, and each Send writes one whole datagram. The server binds the
 * loopback reply port, enlarges its receive buffer, and on each readyRead hands every pending
 * datagram with its sender to onDatagram. Replies arrive only after ActivateServer has bound it.
 */
#include "instruments/receiver_transport.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QVariant>

#include <sys/socket.h>

namespace quorvel {

UdpReceiverTransport::UdpReceiverTransport(quint16 clientPort, quint16 serverPort)
    : clientPort_(clientPort), serverPort_(serverPort) {}

// A socket already destroyed reads as null through its QPointer, and deleting null does nothing.
UdpReceiverTransport::~UdpReceiverTransport() {
    delete client_.data();
    delete server_.data();
}

bool UdpReceiverTransport::ConnectClient(const QString& host) {
    if (!client_) {
        client_ = new QUdpSocket(this);
        client_->setObjectName(QStringLiteral("IdUDPClient1"));
    }
    // A UDP "connection" only fixes the destination; it succeeds without a peer.
    client_->connectToHost(QHostAddress(host), clientPort_);
    return ClientConnected();
}

void UdpReceiverTransport::DisconnectClient() {
    if (client_) client_->disconnectFromHost();
}

bool UdpReceiverTransport::ClientConnected() const {
    return client_ && client_->state() == QAbstractSocket::ConnectedState;
}

bool UdpReceiverTransport::ActivateServer() {
    if (!server_) {
        server_ = new QUdpSocket(this);
        server_->setObjectName(QStringLiteral("IdUDPServer1"));
        connect(server_, &QUdpSocket::readyRead, this, &UdpReceiverTransport::ReadPending);
    }
    // Binding only when unbound makes repeated activation harmless; a failed bind returns false
    // before the buffer is touched.
    if (server_->state() != QAbstractSocket::BoundState) {
        if (!server_->bind(QHostAddress(QHostAddress::LocalHost), serverPort_)) return false;
        // Beyond the system's cap when allowed (751 datagrams come back to back), else up to it.
        int size = kReceiveBufferBytes;
        const auto fd = static_cast<int>(server_->socketDescriptor());
        // SO_RCVBUFFORCE may exceed the system cap; when it fails or there is no descriptor, Qt's
        // option is used instead.
        if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
            server_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(size));
    }
    return ServerActive();
}

void UdpReceiverTransport::DeactivateServer() {
    if (server_) server_->close();
}

bool UdpReceiverTransport::ServerActive() const {
    return server_ && server_->state() == QAbstractSocket::BoundState;
}

bool UdpReceiverTransport::Send(const QByteArray& datagram) {
    if (!ClientConnected()) return false;
    // A short write or -1 both give false.
    return client_->write(datagram) == datagram.size();
}

void UdpReceiverTransport::ReadPending() {
    // One readyRead can cover several queued datagrams, so the loop drains them all.
    while (server_ && server_->hasPendingDatagrams()) {
        const QNetworkDatagram d = server_->receiveDatagram();
        // Without a callback, datagrams are still read and then dropped.
        if (onDatagram) onDatagram(d.data(), d.senderAddress());
    }
}

}  // namespace quorvel
