/*
 * Links the program to the receiver application on this computer through a replaceable transport.
 * Connect brings up the client and server sides, marks the receiver as the identified family and
 * checks the application's version. Every loopback datagram lands in ReceiverUDPRead, which keeps
 * the latest reply and, during ReadReceiverTrace, collects the trace samples that method then
 * draws. The link also mirrors pictures to the receiver's display, starts and stops the
 * application and keeps the connection window's log.
 */
#include "instruments/receiver_link.h"

#include <QFileInfo>
#include <QThread>
#include <QTime>

#include <algorithm>

#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/run_flags.h"
#include "core/started_process.h"
#include "core/utils_os.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/family_codes.h"
#include "instruments/instrument_state.h"
#include "instruments/sessions.h"
#include "platform/chart/chart_series.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {
namespace {

constexpr int kTracePeriodMs = 100;
constexpr int kTracePeriods = 100;  // more than this many periods: the trace timed out
constexpr int kQueryReplyMs = 200;
constexpr int kBetweenQueriesMs = 1000;
constexpr const char* kHost = "127.0.0.1";
constexpr int kFileNotFoundCode = 2;
// How long the start of the receiver application may take to be known (exec succeeds or fails).
constexpr int kStartCheckMs = 5000;

// The link sets the family and keeps the codes of the analyzer identified before it; the model's
// traits follow the family.
void SetFamily(InstrumentState& state, int family) {
    state.InstrumentFamily = family;
    // ModelTraitsFor sees the new family together with the codes left from the last analyzer, so
    // the traits never lag behind the family.
    state.modelTraits = ModelTraitsFor(state);
}

}  // namespace

QByteArray MirrorRowText(int row, const uchar* rgb) {
    QByteArray text;
    // The capacity is 8 for "DISPLAY:", 4 row digits, 7 per pixel (":" and six hex digits) and the
    // closing carriage return.
    text.reserve(8 + 4 + kMirrorWidth * 7 + 1);
    text += "DISPLAY:";
    // Example: row 10 becomes "000A", four upper-case hex digits padded with zeros.
    text += QByteArray::number(row, 16).rightJustified(4, '0').toUpper();
    static const char kHex[] = "0123456789ABCDEF";
    for (int x = 0; x < kMirrorWidth; ++x) {
        text += ':';
        for (int c = 0; c < 3; ++c) {
            const uchar v = rgb[x * 3 + c];
            text += kHex[v >> 4];
            text += kHex[v & 15];
        }
    }
    text += '\r';
    return text;
}

// Every code point up to 32, blanks and control characters alike, is trimmed from both ends; an
// all-blank text gives an empty string.
QString TrimControl(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32) ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32) --end;
    return text.mid(begin, end - begin);
}

// Example: "V1.2.3\r" is trimmed and loses its dots to "V123", and the digits after "V" give 123.
// With no "V", the first ten characters are read, and anything that is no number gives 0.
int ReceiverVersionNumber(const QString& reply) {
    QString text = TrimControl(reply);
    text.remove(QLatin1Char('.'));
    const qsizetype v = text.indexOf(QLatin1Char('V'));
    const QString digits = text.mid(v + 1, 10);
    return ParsePlainInt(digits).value_or(0);
}

VoskReceiverLink::VoskReceiverLink(InstrumentSessions& sessions, InstrumentState& state, RunFlags& flags,
                                   MessagePanel& messages, std::unique_ptr<ReceiverTransport> transport)
    : sessions_(sessions), state_(state), flags_(flags), messages_(messages) {
    timeOfDay = [] { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); };
    yieldSlice = [] { QThread::yieldCurrentThread(); };
    isProcessRunning = [](const QString& name) { return IsProcessRunning(name); };
    killProcessByName = [](const QString& name) { return KillProcessByName(name); };
    SetTransport(std::move(transport));
}

VoskReceiverLink::~VoskReceiverLink() {
    // Unhooking the callback and emptying the holder first keeps neither the transport nor the
    // started-process holder pointing into this link or at the process deleted next.
    if (transport_) transport_->onDatagram = nullptr;
    if (startedProcess) startedProcess->Adopt(nullptr);
    delete process_.data();
}

void VoskReceiverLink::SetTransport(std::unique_ptr<ReceiverTransport> transport) {
    if (transport_) transport_->onDatagram = nullptr;
    transport_ = std::move(transport);
    // A null transport falls back to UDP, so transport_ is never null and the other methods use it
    // without a check.
    if (!transport_) transport_ = std::make_unique<UdpReceiverTransport>();
    transport_->onDatagram = [this](const QByteArray& data, const QHostAddress& sender) {
        ReceiverUDPRead(data, sender);
    };
}

QString VoskReceiverLink::MessageTextOf(int n) {
    return MessageText(n);
}

void VoskReceiverLink::AddLog(const QString& text) {
    log_ << text;
    events->LogChanged();
}

void VoskReceiverLink::ClearLog() {
    log_.clear();
    events->LogChanged();
}

void VoskReceiverLink::WriteReceiver(const QString& text) {
    // Text is dropped silently for a receiver not marked connected or with the client down; every
    // line sent ends with a newline.
    if (!sessions_.ReceiverConnected || !transport_->ClientConnected()) return;
    transport_->Send(text.toLatin1() + '\n');
}

void VoskReceiverLink::ReceiverUDPRead(const QByteArray& data, const QHostAddress& sender) {
    // Only the application on this computer may answer.
    if (!sender.isLoopback()) return;
    const QString text = QString::fromLatin1(data);
    // Only the first datagram after a query is logged; later ones still replace ReceiverReply.
    if (EchoNextReceiverReply) {
        EchoNextReceiverReply = false;
        AddLog(timeOfDay() + QLatin1Char(' ') + text);
    }
    ReceiverReply = text;
    // Samples are gathered only between the start of a trace and its end, where ReadReceiverTrace
    // sets the flag to -1.
    if (samplesExist_ && ReceiverDataComplete == 0) {
        ReceiverSamples << text;
        // A "NO" line counts towards the length but cannot complete the trace itself.
        if (!text.contains(QLatin1String("NO")) && ReceiverSamples.size() == state_.SweepPoints)
            ReceiverDataComplete = 1;
    }
}

QString VoskReceiverLink::TakeReceiverReply() {
    QString reply = ReceiverReply;
    ReceiverReply.clear();
    return reply;
}

void VoskReceiverLink::ReadReceiverTrace(ChartSeries& series, const QColor& colour, qint64 startHz,
                                         qint64 stopHz) {
    samplesExist_ = true;
    ReceiverSamples.clear();
    ReceiverDataComplete = 0;
    WriteReceiver(QStringLiteral(":INIT:DATA"));
    int periods = 0;
    do {
        DelayMs(kTracePeriodMs, true);
        ++periods;
    } while (ReceiverDataComplete != 1 && periods <= kTracePeriods);
    if (periods > kTracePeriods) messages_.AddMessage(kMessageRed, MessageText(kReceiverDataTimeout));
    const int points = state_.SweepPoints;
    const int received = static_cast<int>(ReceiverSamples.size());
    messages_.AddMessage(kMessageBlack, MessageText(kReceiverSamplesRead) + QString::number(received));

    // The trace is drawn only when exactly as many samples arrived as the sweep has points;
    // otherwise it is dropped and the counts are reported.
    if (received == points && points > 0) {
        double x = static_cast<double>(startHz) / 1000.0;
        // x is in kHz. Example: 0 to 1 000 000 Hz over 601 points gives a step of 1 000 000 / 600
        // / 1000 ≈ 1.667 kHz, and a single point gets step 0.
        const double step = points > 1 ? static_cast<double>(stopHz - startHz) / (points - 1) / 1000.0 : 0.0;
        bool reported = false;
        SetDecimalSeparator(QLatin1Char('.'));
        for (int i = 0; i < received; ++i) {
            QString line = ReceiverSamples.at(i);
            line.remove(QLatin1Char('\n'));
            line.replace(QLatin1Char(','), QLatin1Char('.'));
            const std::optional<double> value = ParseFormatReal(line, QLatin1Char('.'));
            double level = value.value_or(0.0);
            // An unreadable sample is drawn at 0, and only the first one is reported, with its
            // index and text.
            if (!value && !reported) {
                reported = true;
                messages_.AddMessage(kMessageRed, MessageText(kReceiverDataReadError) + QLatin1Char(' ') +
                                                      QString::number(i) + QLatin1Char(' ') + line);
            }
            // A point already at this x is overwritten, or under max hold keeps the higher of the
            // old and new levels; a new x is appended.
            const int at = series.IndexOfX(x);
            if (at >= 0) {
                if (flags_.MaxHoldOn) level = std::max(level, series.YValue(at));
                series.SetYValue(at, level);
            } else {
                series.AddXY(x, level, colour);
            }
            x += step;
        }
    } else {
        messages_.AddMessage(kMessageRed, MessageText(kReceiverTraceDropped) + QLatin1Char(' ') +
                                              QString::number(received) + QStringLiteral(" / ") +
                                              QString::number(points));
    }
    ReceiverDataComplete = -1;
    ReceiverSamples.clear();
}

bool VoskReceiverLink::SendQuery(const QString& command) {
    // A late reply to an earlier query must not pass for this one's answer.
    ReceiverReply.clear();
    if (!transport_->Send(command.toLatin1() + '\n')) {
        AppDialogs().ShowMessage(QStringLiteral("Socket error: connection failed"));
        return false;
    }
    AddLog(timeOfDay() + QLatin1Char(' ') + command);
    EchoNextReceiverReply = true;
    DelayMs(kQueryReplyMs, true);
    return true;
}

bool VoskReceiverLink::QueryReceiverInfo() {
    bool result = false;
    if (transport_->ClientConnected() && SendQuery(QStringLiteral("IDN?"))) {
        const QString reply = TrimControl(ReceiverReply);
        events->StatusPanelChanged(3, reply);
        // The result is true only for a version number above kReceiverObsoleteVersion. A client
        // that is down or a failed send leaves it false, and Connect then shows the
        // obsolete-receiver box.
        result = ReceiverVersionNumber(reply) > kReceiverObsoleteVersion;
    }
    DelayMs(kBetweenQueriesMs, true);
    if (transport_->ClientConnected() && SendQuery(QStringLiteral(":STAT:CONN?"))) {
        // Any reply containing "YES" marks panel 0 connected; otherwise panels 0 and 3 are both
        // cleared.
        if (ReceiverReply.contains(QLatin1String("YES"))) {
            events->StatusPanelChanged(0, QStringLiteral("connected"));
        } else {
            events->StatusPanelChanged(0, QString());
            events->StatusPanelChanged(3, QString());
        }
    }
    return result;
}

void VoskReceiverLink::LinkDown() {
    sessions_.ReceiverConnected = false;
    SetFamily(state_, kFamilyNone);
    events->StatusPanelChanged(0, QString());
    events->StatusPanelChanged(3, QString());
}

void VoskReceiverLink::Connect() {
    ClearLog();
    // An already connected client is only logged: the family, sweep points and ":SYS:CONN" line
    // are set only on a fresh connection.
    if (transport_->ClientConnected()) {
        LogMessage(kReceiverClientWasUp);
    } else {
        if (transport_->ConnectClient(QLatin1String(kHost))) {
            LogMessage(kReceiverClientUp);
            sessions_.ReceiverConnected = true;
            SetFamily(state_, kFamilyVoskReceiver);
            state_.SweepPoints = ReceiverPointCount;
            transport_->Send(QByteArrayLiteral(":SYS:CONN\n"));
        } else {
            LogMessage(kReceiverClientError);
            LogMessage(kReceiverClientNotUp);
            LinkDown();
        }
    }
    // The server side is handled whether or not the client came up, and the version check runs
    // last in every case.
    if (transport_->ServerActive()) {
        LogMessage(kReceiverServerWasUp);
    } else {
        if (!transport_->ActivateServer()) AddLog(QStringLiteral("server connection error"));
        LogMessage(transport_->ServerActive() ? kReceiverServerUp : kReceiverServerNotUp);
    }
    if (!QueryReceiverInfo())
        AppDialogs().MessageDlg(MessageText(kReceiverObsolete), DialogKind::Error, {DialogButton::Ok});
}

void VoskReceiverLink::Disconnect() {
    ClearLog();
    if (transport_->ClientConnected()) {
        transport_->DisconnectClient();
        if (!transport_->ClientConnected()) {
            LogMessage(kReceiverClientDown);
            LinkDown();
        }
    } else {
        LogMessage(kReceiverClientWasDown);
    }
    if (transport_->ServerActive()) {
        transport_->DeactivateServer();
        if (!transport_->ServerActive()) LogMessage(kReceiverServerDown);
    } else {
        LogMessage(kReceiverServerWasDown);
    }
}

QString VoskReceiverLink::ReceiverAppPath() const {
    return programFilesFolder + QLatin1String(kReceiverAppFolder) + QLatin1String(kReceiverAppName);
}

void VoskReceiverLink::StartReceiverApp(bool showWindow) {
    // A window of another program cannot be hidden from here; the box has no effect on Linux.
    Q_UNUSED(showWindow);
    ClearLog();
    if (isProcessRunning(QLatin1String(kReceiverAppName))) {
        LogMessage(kReceiverAppRunning);
        return;
    }
    LogMessage(kReceiverAppStarting);
    const QString path = ReceiverAppPath();
    // A path that is missing or not executable is logged with the file-not-found code, and nothing
    // is started.
    if (!QFileInfo(path).isExecutable()) {
        // The code the desktop's launcher gives for a file that is not there.
        AddLog(MessageText(kReceiverAppStartFailed) + QStringLiteral(": ") +
               QString::number(kFileNotFoundCode));
        return;
    }
    // An argument list, never a shell.
    auto* process = new QProcess();
    process->setProgram(path);
    process->setArguments({QLatin1String(kReceiverAppArgument)});
    process->start();
    // The start is known at once: the program runs, or its exec failed (not a program, no
    // permission, a missing interpreter). Only a started program is ended at the close.
    if (!process->waitForStarted(kStartCheckMs)) {
        AddLog(MessageText(kReceiverAppStartFailed) + QStringLiteral(": ") + process->errorString());
        delete process;
        return;
    }
    // The previous process is deleted before the new one is kept and handed to the started-process
    // holder.
    delete process_.data();
    process_ = process;
    ReceiverAppStarted = true;
    if (startedProcess) startedProcess->Adopt(process);
}

void VoskReceiverLink::StopReceiverApp() {
    // Ends the application by name, whether or not this link started it.
    if (!isProcessRunning(QLatin1String(kReceiverAppName))) return;
    killProcessByName(QLatin1String(kReceiverAppName));
    LogMessage(kReceiverAppClosing);
    ReceiverAppStarted = false;
}

// Restores speed mode 1 and the mirror and marks the receiver disconnected, without touching the
// transport, the family or the application.
void VoskReceiverLink::Reset() {
    ReceiverSpeedMode = 1;
    ClearLog();
    MirrorEnabled = true;
    sessions_.ReceiverConnected = false;
}

void VoskReceiverLink::ShowReceiverScreenLines(const QStringList& lines) {
    if (state_.InstrumentFamily != kFamilyVoskReceiver) return;
    screen->DrawReceiverScreen(lines);
}

void VoskReceiverLink::SendMirrorPicture(const QImage& picture) {
    if (!MirrorEnabled) return;
    // The picture is converted to three bytes per pixel, the layout MirrorRowText reads, and
    // cropped to the mirror size.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888).copy(0, 0, kMirrorWidth, kMirrorHeight);
    // Bottom row first, as the picture's bitmap stores it.
    for (int sent = 0; sent < kMirrorHeight; ++sent) {
        const int row = kMirrorHeight - 1 - sent;
        yieldSlice();
        const QByteArray text = MirrorRowText(row, rgb.constScanLine(row));
        // Rows go through WriteReceiver, so nothing is sent while the receiver is not connected.
        WriteReceiver(QString::fromLatin1(text));
    }
    // Out-of-range modes are clamped, so 0 reads as 1 and 3 as 2; the wait is column 2 of that
    // mode's row of ReceiverSpeedTimes.
    const int mode = std::clamp(ReceiverSpeedMode, 1, 2);
    DelayMs(static_cast<quint32>(ReceiverSpeedTimes[static_cast<size_t>(mode - 1)][2]), true);
    WriteReceiver(QStringLiteral(":DISPLAY:SHOW"));
}

}  // namespace quorvel
