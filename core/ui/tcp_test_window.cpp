/*
 * Runs a small test client against a TCP server on the local host, at the port given at
 * construction. Each outcome is written to the read-only memo as a numbered catalogue text.
 * Connect first drops any live connection and resets the socket, then connects with a bounded
 * wait. Send reports by the socket's state alone, and Disconnect acts only while connected. Every
 * wait blocks the window for at most kTcpWaitMs.
 */
#include "core/ui/tcp_test_window.h"

#include <QHBoxLayout>
#include <QHostAddress>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/message_catalogue.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

namespace {

// Catalogue numbers passed to MessageText for the memo lines.
constexpr int kTcpConnectionError = 188;
constexpr int kTcpConnected = 189;
constexpr int kTcpNotConnected = 190;
constexpr int kTcpDisconnected = 191;
constexpr int kSendingNotPossible = 192;
constexpr int kSendingDone = 193;

}  // namespace

TcpTestWindow::TcpTestWindow(quint16 port, QWidget* parent)
    : QWidget(parent, parent == nullptr ? Qt::Window : Qt::Widget),
      port_(port),
      client_(this),
      timer1_(this) {
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Connect TCP"));
    resize(420, 260);

    auto* layout = new QHBoxLayout(this);
    auto* buttons = new QVBoxLayout;
    // Created without a parent; adding them to the layout installed on this window makes the
    // window their parent and owner.
    connectButton_ = MakeNamed<QPushButton>(nullptr, "Button1", QStringLiteral("connect"));
    sendButton_ = MakeNamed<QPushButton>(nullptr, "Button3", QStringLiteral("send"));
    disconnectButton_ = MakeNamed<QPushButton>(nullptr, "Button2", QStringLiteral("disconnect"));
    for (QPushButton* b : {connectButton_, sendButton_, disconnectButton_}) buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* right = new QVBoxLayout;
    edit_ = MakeNamed<QLineEdit>(nullptr, "Edit1");
    memo_ = MakeNamed<QPlainTextEdit>(nullptr, "Memo1");
    memo_->setReadOnly(true);
    right->addWidget(edit_);
    right->addWidget(memo_);
    layout->addLayout(right, 1);

    connect(connectButton_, &QPushButton::clicked, this, &TcpTestWindow::Connect);
    connect(sendButton_, &QPushButton::clicked, this, &TcpTestWindow::Send);
    connect(disconnectButton_, &QPushButton::clicked, this, &TcpTestWindow::Disconnect);

    // Counts its ticks into the edit box; nothing starts it.
    timer1_.setInterval(100);
    // Pre-increments, so the first tick shows 1.
    connect(&timer1_, &QTimer::timeout, this, [this] { edit_->setText(QString::number(++ticks_)); });
}

void TcpTestWindow::AddLine(const QString& line) {
    memo_->appendPlainText(line);
}

void TcpTestWindow::Connect() {
    if (client_.state() == QAbstractSocket::ConnectedState) {
        client_.disconnectFromHost();
        // disconnectFromHost can finish at once when no data is pending, so the bounded wait runs
        // only if the socket has not yet reached UnconnectedState.
        if (client_.state() != QAbstractSocket::UnconnectedState) client_.waitForDisconnected(kTcpWaitMs);
    }
    // abort resets the socket from any state, including a connect still pending, so the new
    // attempt starts clean.
    client_.abort();
    // A blocking connect as the instrument links have, but bounded: a server that never answers
    // must not hang the window.
    client_.connectToHost(QHostAddress::LocalHost, port_);
    // On timeout or refusal, the half-open attempt is aborted so the next Connect starts from
    // UnconnectedState.
    if (!client_.waitForConnected(kTcpWaitMs)) {
        client_.abort();
        AddLine(MessageText(kTcpConnectionError));
        return;
    }
    // Read from the socket itself, so the button and the message follow its real state after the
    // wait.
    const bool connected = client_.state() == QAbstractSocket::ConnectedState;
    sendButton_->setEnabled(connected);
    AddLine(MessageText(connected ? kTcpConnected : kTcpNotConnected));
}

void TcpTestWindow::Send() {
    const bool connected = client_.state() == QAbstractSocket::ConnectedState;
    AddLine(MessageText(connected ? kSendingDone : kSendingNotPossible) + QStringLiteral(": *IDN?"));
}

void TcpTestWindow::Disconnect() {
    // Returns without a memo line when not connected.
    if (client_.state() != QAbstractSocket::ConnectedState) return;
    client_.disconnectFromHost();
    if (client_.state() != QAbstractSocket::UnconnectedState) client_.waitForDisconnected(kTcpWaitMs);
    AddLine(MessageText(kTcpDisconnected));
    timer1_.stop();
}

}  // namespace quorvel
