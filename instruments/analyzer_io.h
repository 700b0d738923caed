#pragma once

// The one place where command text crosses the instrument sessions: the writers and readers of
// the analyzer, the generator, the GPS module and the relay box.

#include <QByteArray>
#include <QString>

#include <optional>

#include "core/wired.h"
#include "instruments/instrument_state.h"
#include "instruments/sessions.h"

namespace quorvel {

struct Settings;

// What the writers tell the program around them (the composition root implements it; the
// Options window and the RF coverage run are its receivers). The default tells no one.
class InstrumentIoEvents {
  public:
    virtual ~InstrumentIoEvents() = default;
    // A write failure switched "Show visa errors" off or back on (the Options window's check box
    // follows it).
    virtual void ShowErrorBoxChanged(bool on) = 0;
    // A GPS or serial write failed: the main window's coverage timer stops.
    virtual void StopCoverageTimer() = 0;
};

class NoInstrumentIoEvents : public InstrumentIoEvents {
  public:
    void ShowErrorBoxChanged(bool) override {}
    void StopCoverageTimer() override {}
};

// Every read asks VISA for at most this many bytes; a reply that fills them is a failed read.
inline constexpr ViUInt32 kReadBufferBytes = 2048;
// The longest GPS sentence body ("$" + body + "*hh" in 128 bytes with its terminating zero).
inline constexpr int kMaxGpsBodyLength = 124;
// The red panel line of a write that fails while "Show visa errors" is off.
inline constexpr int kWriteFailedQuietlyMessage = 373;

// What came of one read of an instrument session: the reply, or why there is none. A read that got
// no reply is never a reply: the readers below that give "0" or an empty text for a failed read
// (where the program shows that text) are built on this, and every reading of a value asks
// Received() first.
struct InstrumentReply {
    enum class Status {
        Received,      // VISA status 0: `bytes` is the whole reply
        NotConnected,  // nothing was read: the instrument is not connected
        TimedOut,      // no reply within the session's time-out
        TooLong,       // the reply filled the read buffer; the rest was read away and dropped
        Failed,        // any other VISA status (link lost, closed session, no library bound)
    };
    Status status = Status::NotConnected;
    ViStatus visaStatus = VI_SUCCESS;  // as VISA gave it; VI_SUCCESS when nothing was read
    QByteArray bytes;                  // the reply as received (only when Received)

    bool Received() const { return status == Status::Received; }
    // The reply, one character per byte, shortened by the reply tag's rule (ReadAnalyzerReply's):
    // tag "" drops the last byte, "OWON" and "UNIT" the last two, any other tag keeps all. Empty
    // when nothing was received.
    QString Text(const QString& tag = {}) const;
    // The reply with every CR and LF removed (ReadAnalyzerReplyChecked's rule).
    QString TextWithoutLineEnds() const;
};

// Whether a read of the analyzer asks AnalyzerConnected first (no VISA call while it is false) or
// reads whatever session there is.
enum class ConnectedTest { Required, Skipped };

// "0000ABCD": a status as eight upper-case hexadecimal digits.
QString StatusHex(ViStatus status);
// The framed NMEA sentence: "$" + body + "*" + XOR of the body bytes as two upper-case hex digits.
QByteArray NmeaFrame(const QByteArray& body);

class InstrumentIo {
  public:
    InstrumentIo(InstrumentSessions& sessions, InstrumentState& state, Settings& settings);

    // Not owned; nullptr puts the default back.
    void SetEvents(InstrumentIoEvents* events) { events_.Set(events); }

    // ---- Connection-window writers and readers --------------------------------------------------
    // Exactly the bytes of the text on the analyzer (generator) session: no delimiter, no
    // connected test.
    ViStatus WriteAnalyzerText(const QString& text);
    ViStatus WriteGeneratorText(const QString& text);
    // "0" unless GeneratorSessionOpen and the read succeeded; an empty tag drops the last byte.
    QString ReadGeneratorReply(const QString& tag);
    // One framed NMEA sentence on the GPS session; false (message 292 box) when the write fails,
    // false with a red line when the body is longer than 124 characters.
    bool WriteGpsSentence(const QString& body);
    // Exactly the bytes on the serial session; a failure shows message 292.
    void WriteSerialItem(const QByteArray& bytes);

    // ---- Command writers ------------------------------------------------------------------------
    // Nothing is written while AnalyzerConnected is false. A line feed is appended when
    // AddDelimiter is on; every write is followed by the family's pacing (the OWON's 500 ms). A failure shows
    // the Abort/Ignore box when "Show visa errors" is on; with it off, the first failure after a
    // success (or on a new session) adds one red panel line (message kWriteFailedQuietlyMessage)
    // and the failures after it stay silent until a write succeeds.
    ViStatus WriteAnalyzer(const QByteArray& command);
    ViStatus WriteAnalyzer(const QString& command) { return WriteAnalyzer(command.toLatin1()); }
    ViStatus WriteAnalyzer(const char* command) { return WriteAnalyzer(QByteArray(command)); }
    // The same on the generator session, guarded by GeneratorConnected.
    ViStatus WriteGenerator(const QByteArray& command);
    ViStatus WriteGenerator(const QString& command) { return WriteGenerator(command.toLatin1()); }
    ViStatus WriteGenerator(const char* command) { return WriteGenerator(QByteArray(command)); }
    // Raw bytes on the relay box's serial session, no box: the first failure after a success (or
    // on a new session) adds one red panel line (message kWriteFailedQuietlyMessage), the failures
    // after it stay silent until a write succeeds.
    ViStatus WriteSerialDevice(const QByteArray& data);
    // A GPS fix could not be read: the coverage run stops (as after a failed GPS write).
    void StopCoverageTimer() { events_->StopCoverageTimer(); }

    // ---- Readers (one reply from the analyzer session) ------------------------------------------
    // One reply of the analyzer, or why none came.
    InstrumentReply ReadAnalyzer(ConnectedTest test);
    // The connection window's identity reply: Text(tag) with only the empty tag shortening it;
    // "0" when nothing was read (the identification names that reply in its box).
    QString ReadAnalyzerReplyBasic(const QString& tag);
    // A reply without the connected test, line ends removed (TextWithoutLineEnds); message 7 in
    // an error box when none came or nothing but line ends came.
    InstrumentReply ReadAnalyzerReplyChecked();
    // The first byte of a reply (the connection window's free command); empty when none came.
    QString ReadAnalyzerFirstChar();
    // One read of at most maxBytes on the analyzer session, as bytes: whatever arrived, the
    // status not examined (the caller judges the count); empty when nothing came. The rest of a
    // reply longer than maxBytes is read away and dropped, so it is not taken for the next reply.
    QByteArray ReadAnalyzerRaw(ViUInt32 maxBytes);

    // One read of at most maxBytes (up to kReadBufferBytes) on a session. The rest of a reply
    // that filled the buffer is read away and dropped.
    InstrumentReply ReadSession(ViSession session, ViUInt32 maxBytes = kReadBufferBytes);

    InstrumentSessions& Sessions() { return sessions_; }

  private:
    enum class Target { Analyzer, Generator };
    ViStatus WriteCommand(Target target, const QByteArray& command);
    ViStatus Write(ViSession session, const QByteArray& bytes);
    void SetShowErrorBox(bool on);

    InstrumentSessions& sessions_;
    InstrumentState& state_;
    Settings& settings_;
    // Per writer (analyzer, generator, relay box), the session whose failed write was reported
    // without a box; reset by a successful write.
    std::optional<ViSession> quietFailureReported_[3];
    Wired<InstrumentIoEvents, NoInstrumentIoEvents> events_;
};

}  // namespace quorvel
