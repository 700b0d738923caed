/*
 * Carries every byte between the program and the instrument sessions through the VISA functions
 * bound in InstrumentSessions::Api(). Every writer ends in Write, which refuses when no library is
 * bound and, before an analyzer query, drops input nobody is waiting for. The analyzer and
 * generator readers end in ReadSession, or ReadAnalyzerRaw for raw bytes; both sort the VISA
 * status and read away the rest of an overlong reply. WriteCommand adds the delimiter, the
 * family's pacing and the failure handling: either an Abort/Ignore box, or one quiet red panel
 * line per lost session, remembered in quietFailureReported_ until a write succeeds.
 */
#include "instruments/analyzer_io.h"

#include <limits>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/settings.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {
namespace {

// After a reply that filled the buffer, the rest of that message would be taken for the reply to
// the next query; it is read away (at most this many further buffers) and dropped.
constexpr int kMaxDiscardReads = 1024;

// Takes the first n bytes as Latin-1, bounded by the buffer's size; a zero or negative n gives an
// empty text, e.g. an empty reply with the empty tag asks for 0 - 1 = -1 bytes.
QString BytesToText(const QByteArray& bytes, qsizetype n) {
    if (n <= 0) return {};
    return QString::fromLatin1(bytes.constData(), qMin(n, bytes.size()));
}

}  // namespace

QString StatusHex(ViStatus status) {
    // The cast to quint32 makes a negative error status print as its eight-digit unsigned bit
    // pattern instead of with a minus sign; shorter values are padded with zeros.
    return QStringLiteral("%1").arg(static_cast<quint32>(status), 8, 16, QLatin1Char('0')).toUpper();
}

QByteArray NmeaFrame(const QByteArray& body) {
    // The checksum covers only the body, not the "$" or "*": body "AB" gives 0x41 ^ 0x42 = 0x03,
    // so the frame is "$AB*03" (rightJustified pads the single digit).
    quint8 sum = 0;
    for (char c : body) sum ^= static_cast<quint8>(c);
    return QByteArray("$") + body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper();
}

InstrumentIo::InstrumentIo(InstrumentSessions& sessions, InstrumentState& state, Settings& settings)
    : sessions_(sessions), state_(state), settings_(settings) {}

ViStatus InstrumentIo::Write(ViSession session, const QByteArray& bytes) {
    const auto& api = sessions_.Api();
    if (!api.viWrite) return VI_ERROR_INV_SESSION;  // no library bound yet
    // VISA takes the count as a ViUInt32, so a longer buffer is refused before anything is flushed
    // or written.
    if (static_cast<quint64>(bytes.size()) > std::numeric_limits<ViUInt32>::max())
        return VI_ERROR_INV_PARAMETER;
    // A reply that came after its read timed out would be taken for the answer to this query, and
    // every later reply would be one behind. Before a query the replies nobody waits for are
    // dropped.
    if (session != 0 && session == sessions_.AnalyzerSession && bytes.contains('?') && api.viFlush)
        api.viFlush(session, VI_READ_BUF_DISCARD | VI_IO_IN_BUF_DISCARD);
    // The written count is not examined: only the status decides success.
    ViUInt32 written = 0;
    return api.viWrite(session, reinterpret_cast<ViConstBuf>(bytes.constData()),
                       static_cast<ViUInt32>(bytes.size()), &written);
}

InstrumentReply InstrumentIo::ReadSession(ViSession session, ViUInt32 maxBytes) {
    // Starts as Failed, so every status not handled below (other warnings and errors) stays
    // Failed, with visaStatus kept for the caller.
    InstrumentReply reply;
    reply.status = InstrumentReply::Status::Failed;
    const auto& api = sessions_.Api();
    if (!api.viRead) {
        reply.visaStatus = VI_ERROR_INV_SESSION;
        return reply;
    }
    // A caller cannot ask for more than the buffer holds.
    maxBytes = qMin(maxBytes, kReadBufferBytes);
    QByteArray buffer(kReadBufferBytes + 1, '\0');
    ViUInt32 count = 0;
    const ViStatus status = api.viRead(session, reinterpret_cast<ViPBuf>(buffer.data()), maxBytes, &count);
    reply.visaStatus = status;
    // With the 2048-byte buffer, at most 1024 further reads drain up to 2,097,152 bytes; the loop
    // stops at the first read that does not fill the buffer again, a time-out included. The
    // truncated reply is never returned: bytes stay empty.
    if (status == VI_SUCCESS_MAX_CNT) {
        reply.status = InstrumentReply::Status::TooLong;
        ViStatus more = status;
        for (int i = 0; i < kMaxDiscardReads && more == VI_SUCCESS_MAX_CNT; ++i) {
            ViUInt32 dropped = 0;
            more = api.viRead(session, reinterpret_cast<ViPBuf>(buffer.data()), kReadBufferBytes, &dropped);
        }
    } else if (status == VI_ERROR_TMO) {
        reply.status = InstrumentReply::Status::TimedOut;
    } else if (status == VI_SUCCESS) {
        reply.status = InstrumentReply::Status::Received;
        // The count is bounded by maxBytes again, so a library reporting more cannot widen the
        // reply.
        reply.bytes = buffer.left(static_cast<qsizetype>(qMin(count, maxBytes)));
    }
    return reply;
}

void InstrumentIo::SetShowErrorBox(bool on) {
    // The setting and the receiver change together, so the Options window's check box follows
    // every switch made here.
    settings_.Show_Connection_Err_Box = on;
    events_->ShowErrorBoxChanged(on);
}

// ---- Connection-window writers and readers ------------------------------------------------------

ViStatus InstrumentIo::WriteAnalyzerText(const QString& text) {
    return Write(sessions_.AnalyzerSession, text.toLatin1());
}

ViStatus InstrumentIo::WriteGeneratorText(const QString& text) {
    return Write(sessions_.GeneratorSession, text.toLatin1());
}

QString InstrumentIo::ReadGeneratorReply(const QString& tag) {
    // A closed session or a failed read gives "0", never an empty text.
    if (!sessions_.GeneratorSessionOpen) return QStringLiteral("0");
    const InstrumentReply reply = ReadSession(sessions_.GeneratorSession);
    if (!reply.Received()) return QStringLiteral("0");
    // Unlike InstrumentReply::Text, only the empty tag shortens here (drops one byte); "OWON" and
    // "UNIT" keep every byte.
    return BytesToText(reply.bytes, tag.isEmpty() ? reply.bytes.size() - 1 : reply.bytes.size());
}

bool InstrumentIo::WriteGpsSentence(const QString& body) {
    const QByteArray bytes = body.toLatin1();
    if (bytes.size() > kMaxGpsBodyLength) {
        // The red line quotes only the first 40 characters of the refused body.
        AddMessage(kMessageRed, QStringLiteral("GPS sentence refused (longer than %1 characters): %2")
                                    .arg(kMaxGpsBodyLength)
                                    .arg(body.left(40)));
        return false;
    }
    const ViStatus status = Write(sessions_.GpsSession, NmeaFrame(bytes));
    if (status == VI_SUCCESS) return true;
    // The coverage timer stops before the modal box, and the box shows the body without its frame.
    events_->StopCoverageTimer();
    AppDialogs().MessageDlg(MessageText(292) + QStringLiteral(": ") + body, DialogKind::Error, buttons::kOk);
    return false;
}

void InstrumentIo::WriteSerialItem(const QByteArray& bytes) {
    // No delimiter, pacing or connected test; every failure shows a box, with no quiet mode.
    if (Write(sessions_.SerialSession, bytes) == VI_SUCCESS) return;
    events_->StopCoverageTimer();
    AppDialogs().MessageDlg(MessageText(292) + QStringLiteral(": ") + QString::fromLatin1(bytes),
                            DialogKind::Error, buttons::kOk);
}

// ---- Command writers ----------------------------------------------------------------------------

ViStatus InstrumentIo::WriteAnalyzer(const QByteArray& command) {
    return WriteCommand(Target::Analyzer, command);
}

ViStatus InstrumentIo::WriteGenerator(const QByteArray& command) {
    return WriteCommand(Target::Generator, command);
}

ViStatus InstrumentIo::WriteCommand(Target target, const QByteArray& command) {
    const bool analyzer = target == Target::Analyzer;
    // Not connected: nothing is written, no pacing, no message.
    if (!(analyzer ? sessions_.AnalyzerConnected : sessions_.GeneratorConnected)) return VI_ERROR_INV_SESSION;

    QByteArray bytes = command;
    // The delimiter goes into the written bytes and the box text, but the quiet panel line quotes
    // the command without it.
    if (settings_.AddDelimiter) bytes += '\n';
    const ViSession session = analyzer ? sessions_.AnalyzerSession : sessions_.GeneratorSession;
    const ViStatus status = Write(session, bytes);
    // Slot 0 is the analyzer's and 1 the generator's; slot 2 belongs to WriteSerialDevice.
    std::optional<ViSession>& quietFailure = quietFailureReported_[analyzer ? 0 : 1];

    // Some analyzers (the OWON) lose commands that follow each other too closely: the profile's
    // pause follows every write, failed ones too (the generator's writes are paced by the
    // analyzer's family as well).
    if (const quint32 pacingMs = ProfileFor(state_).writePacingMs) DelayMs(pacingMs, false);

    if (status == VI_SUCCESS) {
        // Clearing it lets the next failure on this session be reported again.
        quietFailure.reset();
        return status;
    }
    const QString text = MessageText(6) + QString::fromLatin1(bytes) + QLatin1Char(' ') + StatusHex(status);
    if (!settings_.Show_Connection_Err_Box) {
        // Without the box a lost instrument must still be seen, but once, not with every command
        // of a run that goes on writing to it.
        if (quietFailure != session) {
            quietFailure = session;
            AddMessage(kMessageRed, MessageText(kWriteFailedQuietlyMessage) + QLatin1Char(' ') +
                                        QString::fromLatin1(command) + QLatin1Char(' ') + StatusHex(status));
        }
        return status;
    }

    // Off while the box is up, so that writes from timers meanwhile show no second box.
    SetShowErrorBox(false);
    const DialogButton answer = AppDialogs().MessageDlg(text, DialogKind::Error, buttons::kAbortIgnore);
    if (answer == DialogButton::Ignore) {
        // Ignore puts the box back on, so the next failure asks again.
        SetShowErrorBox(true);
    } else if (answer == DialogButton::Abort) {
        // Only the failing instrument's session is closed: the resource manager stays, so the
        // other instruments opened through it keep working.
        if (analyzer)
            sessions_.CloseAnalyzerSession();
        else
            sessions_.CloseGeneratorSession();
        SetShowErrorBox(true);
    }
    return status;
}

ViStatus InstrumentIo::WriteSerialDevice(const QByteArray& data) {
    const ViSession session = sessions_.SerialSession;
    const ViStatus status = Write(session, data);
    // Same quiet rule as WriteCommand's, but regardless of "Show visa errors", without pacing and
    // without a box.
    std::optional<ViSession>& quietFailure = quietFailureReported_[2];
    if (status == VI_SUCCESS) {
        quietFailure.reset();
        return status;
    }
    // A lost relay box is seen once, not with every string of every segment's scripts.
    if (quietFailure != session) {
        quietFailure = session;
        AddMessage(kMessageRed, MessageText(kWriteFailedQuietlyMessage) + QLatin1Char(' ') +
                                    QString::fromLatin1(data) + QLatin1Char(' ') + StatusHex(status));
    }
    return status;
}

// ---- Readers ------------------------------------------------------------------------------------

QString InstrumentReply::Text(const QString& tag) const {
    // Example: reply "12.5\r\n" gives "12.5\r" with the empty tag and "12.5" with "OWON"; a failed
    // read has no bytes, so n is -1 and the text is empty.
    qsizetype n = bytes.size();
    if (tag.isEmpty())
        n -= 1;
    else if (tag == kReplyTagOwon || tag == kReplyTagUniT)
        n -= 2;
    return BytesToText(bytes, n);
}

QString InstrumentReply::TextWithoutLineEnds() const {
    QByteArray text = bytes;
    // Removes CR and LF anywhere in the reply, not only at its end.
    text.replace('\r', QByteArray()).replace('\n', QByteArray());
    return QString::fromLatin1(text);
}

InstrumentReply InstrumentIo::ReadAnalyzer(ConnectedTest test) {
    // The default reply: NotConnected, VI_SUCCESS and no bytes, without any VISA call.
    if (test == ConnectedTest::Required && !sessions_.AnalyzerConnected) return {};
    return ReadSession(sessions_.AnalyzerSession);
}

QString InstrumentIo::ReadAnalyzerReplyBasic(const QString& tag) {
    const InstrumentReply reply = ReadAnalyzer(ConnectedTest::Required);
    if (!reply.Received()) return QStringLiteral("0");
    return BytesToText(reply.bytes, tag.isEmpty() ? reply.bytes.size() - 1 : reply.bytes.size());
}

InstrumentReply InstrumentIo::ReadAnalyzerReplyChecked() {
    const InstrumentReply reply = ReadAnalyzer(ConnectedTest::Skipped);
    // The reply is returned as read even after the box, so the caller still sees its status.
    if (!reply.Received() || reply.TextWithoutLineEnds().isEmpty())
        AppDialogs().MessageDlg(MessageText(7), DialogKind::Error, buttons::kOk);
    return reply;
}

QString InstrumentIo::ReadAnalyzerFirstChar() {
    const InstrumentReply reply = ReadAnalyzer(ConnectedTest::Skipped);
    // Only the first byte; a failed read gives an empty text.
    return reply.Received() ? BytesToText(reply.bytes, 1) : QString();
}

QByteArray InstrumentIo::ReadAnalyzerRaw(ViUInt32 maxBytes) {
    QByteArray reply;
    const auto& api = sessions_.Api();
    // Unlike ReadSession, maxBytes is not bounded by kReadBufferBytes, and what arrived is kept
    // even when it filled the buffer.
    if (!api.viRead || maxBytes == 0) return reply;
    reply.resize(static_cast<qsizetype>(maxBytes));
    ViUInt32 count = 0;
    const ViStatus status =
        api.viRead(sessions_.AnalyzerSession, reinterpret_cast<ViPBuf>(reply.data()), maxBytes, &count);
    // Cut to the count VISA reported, never beyond maxBytes.
    reply.truncate(static_cast<qsizetype>(qMin(count, maxBytes)));
    if (status == VI_SUCCESS_MAX_CNT) {
        // The rest goes through a separate buffer so the kept part is not overwritten.
        QByteArray rest(kReadBufferBytes, '\0');
        ViStatus more = status;
        for (int i = 0; i < kMaxDiscardReads && more == VI_SUCCESS_MAX_CNT; ++i) {
            ViUInt32 dropped = 0;
            more = api.viRead(sessions_.AnalyzerSession, reinterpret_cast<ViPBuf>(rest.data()),
                              kReadBufferBytes, &dropped);
        }
    }
    return reply;
}

}  // namespace quorvel
