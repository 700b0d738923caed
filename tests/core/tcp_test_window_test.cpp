// The TCP test window against a local server on a free port (the program's window uses 5555).

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

#include "core/ui/tcp_test_window.h"
#include "qstring_printer.h"

using namespace quorvel;

namespace {

QStringList Memo(TcpTestWindow& window) {
    return window.findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n', Qt::SkipEmptyParts);
}

void Click(TcpTestWindow& window, const char* name) {
    window.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

// A port on which nothing listens: one the system just handed out and took back.
quint16 FreePort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

}  // namespace

TEST(TcpTestWindow, TheWindowTalksToPort5555AndItsTimerNeverRuns) {
    TcpTestWindow window;
    EXPECT_EQ(window.objectName(), "Form11");
    EXPECT_EQ(window.windowTitle(), "Connect TCP");
    EXPECT_EQ(window.Port(), 5555);
    EXPECT_EQ(window.Timer1().interval(), 100);
    EXPECT_FALSE(window.Timer1().isActive());
}

TEST(TcpTestWindow, ConnectWithoutAServerReportsTheConnectionError) {
    TcpTestWindow window(FreePort());
    Click(window, "Button1");
    EXPECT_EQ(Memo(window), QStringList{"Tcp connection error"});
    Click(window, "Button3");
    Click(window, "Button2");  // not connected: nothing
    EXPECT_EQ(Memo(window), (QStringList{"Tcp connection error", "Sending is not possible: *IDN?"}));
}

TEST(TcpTestWindow, SendReportsDoneButPutsNoBytesOnTheConnection) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    TcpTestWindow window(server.serverPort());
    Click(window, "Button1");
    ASSERT_TRUE(server.waitForNewConnection(5000));
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_NE(peer, nullptr);
    EXPECT_TRUE(window.findChild<QPushButton*>("Button3")->isEnabled());
    Click(window, "Button3");
    EXPECT_EQ(window.Client().bytesToWrite(), 0);
    Click(window, "Button2");
    // The client's close arrives after anything it had sent.
    if (peer->state() == QAbstractSocket::ConnectedState) peer->waitForDisconnected(5000);
    EXPECT_EQ(peer->readAll(), QByteArray());
    EXPECT_EQ(Memo(window), (QStringList{"Tcp connected", "Sending is done: *IDN?", "Tcp disconnected"}));
    // Connecting again while connected first drops the old connection.
    Click(window, "Button1");
    Click(window, "Button1");
    EXPECT_EQ(Memo(window).mid(3), (QStringList{"Tcp connected", "Tcp connected"}));
}
