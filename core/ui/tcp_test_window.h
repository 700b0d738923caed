#pragma once

// The TCP test window (Form11, "Connect TCP"): a developer window for trying a connection to a
// local instrument server on 127.0.0.1 port 5555. Nothing in the program shows it. "send" reports
// what it would send and writes nothing; the tick counter's timer is never started.

#include <QTcpSocket>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvel {

class TcpTestWindow : public QWidget {
    Q_OBJECT
  public:
    // The client waits at most this long for a connection or a disconnection.
    static constexpr int kTcpWaitMs = 2000;
    static constexpr quint16 kPort = 5555;

    // port: the server's port on 127.0.0.1 (tests give a free one).
    explicit TcpTestWindow(quint16 port = kPort, QWidget* parent = nullptr);

    // "connect" (Button1): reconnects to 127.0.0.1:5555; text 188 on failure, else 189 or 190.
    void Connect();
    // "send" (Button3): text 193 or 192 with ": *IDN?"; nothing goes on the connection.
    void Send();
    // "disconnect" (Button2): only while connected; text 191.
    void Disconnect();

    quint16 Port() const { return port_; }
    QTcpSocket& Client() { return client_; }
    QTimer& Timer1() { return timer1_; }

  private:
    void AddLine(const QString& line);

    quint16 port_;
    QTcpSocket client_;
    QTimer timer1_;
    int ticks_ = 0;
    QPushButton* connectButton_;     // Button1
    QPushButton* sendButton_;        // Button3
    QPushButton* disconnectButton_;  // Button2
    QPlainTextEdit* memo_;           // Memo1
    QLineEdit* edit_;                // Edit1
};

}  // namespace quorvel
