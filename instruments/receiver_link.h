#pragma once

// The link to the maker's receiver application over local UDP: one command line per datagram,
// replies and trace samples one datagram each. Handles the datagrams inside the pumping waits,
// reads one trace, checks the application's version, connects and disconnects (the remote
// window's buttons, headless), starts and stops the application, and sends the screen mirror's
// picture rows.
//
// Upward calls: ReceiverLinkEvents (the main window's status bar and the remote window's log; the
// composition root and instruments/ui set them) and ReceiverScreen (the screen window draws the
// lines and hands the picture back to SendMirrorPicture).

#include <QByteArray>
#include <QColor>
#include <QHostAddress>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

#include "core/wired.h"
#include "instruments/receiver_transport.h"
#include "instruments/receiver_writer.h"

namespace quorvel {

class ChartSeries;
class InstrumentSessions;
class MessagePanel;
class StartedReceiverProcess;
struct InstrumentState;
struct RunFlags;

// Catalogue numbers the link uses.
inline constexpr int kReceiverDataReadError = 73;    // "Error: instrument data rd error"
inline constexpr int kReceiverDataTimeout = 74;      // "Error: timeout reading data"
inline constexpr int kReceiverSamplesRead = 75;      // "Info: vosk samples rd:"
inline constexpr int kReceiverClientError = 211;     // "Client connection error"
inline constexpr int kReceiverClientUp = 212;        // "Client connected"
inline constexpr int kReceiverClientNotUp = 213;     // "Client not connection"
inline constexpr int kReceiverClientWasUp = 214;     // "Client was connected"
inline constexpr int kReceiverServerUp = 215;        // "Server connected"
inline constexpr int kReceiverServerNotUp = 216;     // "Server not connected"
inline constexpr int kReceiverServerWasUp = 217;     // "Server was connected"
inline constexpr int kReceiverClientDown = 218;      // "Client disconnected"
inline constexpr int kReceiverClientWasDown = 219;   // "Client was disconnected"
inline constexpr int kReceiverServerDown = 220;      // "Server disconnected"
inline constexpr int kReceiverServerWasDown = 221;   // "Server was disconnected"
inline constexpr int kReceiverAppRunning = 222;      // "Vosk Application is running"
inline constexpr int kReceiverAppStarting = 223;     // "Start Vosk Application"
inline constexpr int kReceiverAppStartFailed = 360;  // "Starting driver app failed"
inline constexpr int kReceiverObsolete = 366;        // "Vosk-R7 not running or version obsolate"
inline constexpr int kReceiverAppClosing = 367;      // "Closing vosk application"
// A trace dropped for a wrong line count, with both counts.
inline constexpr int kReceiverTraceDropped = 382;

// The application's program, its folder under the program-files folder and its one argument.
inline constexpr const char* kReceiverAppName = "Vosk-R7.exe";
inline constexpr const char* kReceiverAppFolder = "/Halvek/Vosk-R7 Measurement Receiver/";
inline constexpr const char* kReceiverAppArgument = "REMOTE";
// The lowest version (dots removed) that is too old.
inline constexpr int kReceiverObsoleteVersion = 1134;

// Wait times in ms per ReceiverSpeedMode (1 and 2): the pause before each run query, the wait for
// each reply, the pause after a screen picture.
inline constexpr std::array<std::array<int, 3>, 2> ReceiverSpeedTimes{{{200, 2000, 1000}, {200, 1400, 500}}};

// The screen picture.
inline constexpr int kMirrorWidth = 480;
inline constexpr int kMirrorHeight = 320;

// One picture row as sent: "DISPLAY:" + the row as four upper-case hex digits + for each pixel
// ":" and RRGGBB in upper-case hex + CR. `rgb` holds kMirrorWidth pixels, three bytes each.
QByteArray MirrorRowText(int row, const uchar* rgb);

// The version rule of the identification reply: trimmed, dots removed, the (up to ten)
// characters after the first "V" (from the start without one) as an integer; 0 when they are not.
int ReceiverVersionNumber(const QString& reply);
// Blanks and control characters removed at both ends.
QString TrimControl(const QString& text);

class ReceiverLinkEvents {
  public:
    virtual ~ReceiverLinkEvents() = default;
    // Panel 0 or 3 of the main window's status bar.
    virtual void StatusPanelChanged(int panel, const QString& text) = 0;
    // The remote window's log (Log()) changed.
    virtual void LogChanged() = 0;
};

class NoReceiverLinkEvents : public ReceiverLinkEvents {
  public:
    void StatusPanelChanged(int, const QString&) override {}
    void LogChanged() override {}
};

class ReceiverScreen {
  public:
    virtual ~ReceiverScreen() = default;
    // Draws the text screen and sends it (VoskReceiverLink::SendMirrorPicture).
    virtual void DrawReceiverScreen(const QStringList& lines) = 0;
};

class NoReceiverScreen : public ReceiverScreen {
  public:
    void DrawReceiverScreen(const QStringList&) override {}
};

class VoskReceiverLink : public ReceiverLink {
  public:
    VoskReceiverLink(InstrumentSessions& sessions, InstrumentState& state, RunFlags& flags,
                     MessagePanel& messages, std::unique_ptr<ReceiverTransport> transport);
    ~VoskReceiverLink() override;
    VoskReceiverLink(const VoskReceiverLink&) = delete;
    VoskReceiverLink& operator=(const VoskReceiverLink&) = delete;

    // Tests put another transport here (the link must be down).
    void SetTransport(std::unique_ptr<ReceiverTransport> transport);
    ReceiverTransport& Transport() { return *transport_; }

    // ---- The link ----------------------------------------------------------------------------------
    void WriteReceiver(const QString& text) override;
    // The server's read event: one datagram from `sender`; other hosts than loopback are dropped.
    void ReceiverUDPRead(const QByteArray& data, const QHostAddress& sender);
    QString TakeReceiverReply();
    void ClearReceiverReply() { ReceiverReply.clear(); }
    void ReadReceiverTrace(ChartSeries& series, const QColor& colour, qint64 startHz, qint64 stopHz);
    bool QueryReceiverInfo();
    // For family 20 only: the screen window draws the lines and sends the picture.
    void ShowReceiverScreenLines(const QStringList& lines);
    // The picture's rows bottom first, the pause, ":DISPLAY:SHOW"; nothing unless MirrorEnabled.
    void SendMirrorPicture(const QImage& picture);

    // ---- The remote window's buttons ---------------------------------------------------------------
    void Connect();
    void Disconnect();
    void StartReceiverApp(bool showWindow);
    void StopReceiverApp();
    // The window's creation.
    void Reset();

    const QStringList& Log() const { return log_; }

    // ---- State -------------------------------------------------------------------------------------
    QString ReceiverReply;
    QStringList ReceiverSamples;
    int ReceiverDataComplete = -1;
    bool EchoNextReceiverReply = false;
    bool ReceiverAppStarted = false;
    int ReceiverPointCount = 751;
    bool MirrorEnabled = true;
    int ReceiverSpeedMode = 1;

    // ---- Seams -------------------------------------------------------------------------------------
    Wired<ReceiverLinkEvents, NoReceiverLinkEvents> events;
    Wired<ReceiverScreen, NoReceiverScreen> screen;
    // The program-files folder (GetProgramFilesFolder).
    QString programFilesFolder = QStringLiteral("/opt");
    // The time of day in the log lines.
    std::function<QString()> timeOfDay;
    // Gives up the rest of the time slice between picture rows.
    std::function<void()> yieldSlice;
    // The process-name services (IsProcessRunning, KillProcessByName).
    std::function<bool(const QString&)> isProcessRunning;
    std::function<bool(const QString&)> killProcessByName;
    // Told the process this program started; the shut-down ends exactly that one.
    StartedReceiverProcess* startedProcess = nullptr;

    QString ReceiverAppPath() const;

  private:
    void AddLog(const QString& text);
    void ClearLog();
    void LogMessage(int n) { AddLog(MessageTextOf(n)); }
    static QString MessageTextOf(int n);
    // Sends a query line on the client: ReceiverReply cleared first, logged, echo set, 200 ms.
    bool SendQuery(const QString& command);
    void LinkDown();

    InstrumentSessions& sessions_;
    InstrumentState& state_;
    RunFlags& flags_;
    MessagePanel& messages_;
    std::unique_ptr<ReceiverTransport> transport_;
    QStringList log_;
    bool samplesExist_ = false;
    QPointer<QProcess> process_;
};

}  // namespace quorvel
