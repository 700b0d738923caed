#pragma once

// Trace readers: one analyzer reply (an IEEE 488.2 block of 4-byte floats or an ASCII list) turned
// into level points of a chart series, x in kHz stepped evenly from the segment's start to its stop,
// y in dBuV, keeping the larger level per point when max hold is on.
//
// Two layers: ApplyTraceReply decodes reply bytes already received and writes the series (all of
// the logic, tested with byte fixtures); TraceReaders::Read (trace_session.h) reads the reply from
// the analyzer session and calls it. Neither shows anything: the result carries the reader's panel
// lines and error box, and the caller shows them.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QtGlobal>
#include <span>
#include <vector>

#include "core/message_panel.h"
#include "instruments/family_codes.h"

namespace quorvel {

class ChartSeries;

// dBm to dBuV at 50 ohm.
inline constexpr double kDbmToDbuv = 106.9897;

// One reader per reply form; each kind is the reader routine named after it
// (ReadAnalyzerTrace + the kind's name; "Unit" is UNI-T in those names).
enum class TraceReaderKind {
    Rigol,            // ReadAnalyzerTraceRigol: IEEE 488.2 block, Rigol DSA and RSA swept modes
    UniT,             // ReadAnalyzerTraceUnit: UNI-T
    UniTEmi,          // ReadAnalyzerTraceUnitEmi: UNI-T EMI traces
    RigolRealtime,    // ReadAnalyzerTraceRigolRealtime: Rigol RSA real-time
    RigolEmi,         // ReadAnalyzerTraceRigolEmi: Rigol RSA EMI mode
    Fpc,              // ReadAnalyzerTraceFpc: R&S FPC and FPH
    SiglentSsaDbm,    // ReadAnalyzerTraceSiglentSsaDbm: Siglent SSA3000X form, values in dBm
    SiglentSsaDbuv,   // ReadAnalyzerTraceSiglentSsaDbuv: the same, values in dBuV
    Owon,             // ReadAnalyzerTraceOwon: OWON
    OwonPoints,       // ReadAnalyzerTraceOwonPoints: OWON with the point count read from the analyzer
    SiglentDbm,       // ReadAnalyzerTraceSiglentDbm: Siglent swept, values in dBm
    SiglentDbuv,      // ReadAnalyzerTraceSiglentDbuv: Siglent swept, values in dBuV
    SiglentRealtime,  // ReadAnalyzerTraceSiglentRealtime: Siglent real-time
};

// What the readers read of the identification, the settings and the run flags. The session glue
// fills it from the program's objects; tests set it directly.
struct TraceReaderContext {
    int SweepPoints = 601;
    int InstrumentModel = kModelNone;  // kModelRsa: Rigol RSA
    bool RigolBigEndianBlock = false;
    bool RsaReadingsInDbm = false;
    int SiglentSubModel = kSiglentNone;
    qint64 FirmwareVersion = 0;
    bool Sweep_Add_107dB = false;    // [Option]
    QString ADD107;                  // [RSA5000]
    int Invert_IEEE = -1;            // [RIGOL]: negative automatic, 0 little-endian, positive big-endian
    bool ShowReadoutValues = false;  // Options "Show readout measurement values in messages box"
    bool MaxHoldOn = false;
};

// Where the points go: the series, the colour for new points and the segment in Hz.
struct TraceTarget {
    ChartSeries* series = nullptr;
    QColor colour;
    qint64 startHz = 0;
    qint64 stopHz = 0;
};

// Extra arguments of some readers.
struct TraceReaderArgs {
    int lengthCheckFlag = 0;  // Siglent SSA readers: 1 compares the reply length with the expected one
    int pointCount = 0;       // ReadAnalyzerTraceOwonPoints: the point count for the x step
};

struct TraceReadResult {
    // Values taken from the reply, failed conversions included (the count the counting readers
    // return).
    int count = 0;
    // Points written to the series.
    int written = 0;
    // A reader without a caught conversion met a value that is not a number: reading ended there
    // (the points before it are written) and the caller decides what follows.
    bool conversionError = false;
    QString badValueText;
    // What the reader has to tell, for the caller to show: the main message panel's lines in order
    // (red 71 and 73 of the decoding, then the black read-out lines with ShowReadoutValues), and
    // the error box after them (message 4 or 5; 0: none).
    QVector<MessageLine> panelLines;
    int boxMessage = 0;
};

// Decodes `reply` by the reader's form and writes the points; the messages 71, 73, the read-out
// lines and the box 4 or 5 come back in the result. Sets the process-wide decimal separator to
// ".".
TraceReadResult ApplyTraceReply(TraceReaderKind kind, const QByteArray& reply, const TraceTarget& target,
                                const TraceReaderContext& context, const TraceReaderArgs& args = {});

// ---- The pieces, public for the tests and the benchmark -------------------------------------

// A panel line the decoder asks for (red error lines 71 and 73).
struct TraceMessage {
    int number = 0;
    QString text;  // the whole line
};

// One reply decoded, before anything is written.
struct DecodedTrace {
    std::vector<double> received;  // each value as received (NaN: no level)
    std::vector<double> levels;    // after the reader's level conversion (NaN: no level)
    int count = 0;                 // values taken, failed conversions included
    std::vector<TraceMessage> messages;
    int boxMessage = 0;  // 4 or 5: the error box shown after the points before it are written
    bool conversionError = false;
    QString badValueText;
};

// The block reader's decoding: exactly the floats the length header announces, terminators
// ignored; a reply shorter than announced keeps its whole floats and is reported.
DecodedTrace DecodeRigolBlock(const QByteArray& reply, const TraceReaderContext& context);

// The rules of the 4-byte floats of a block, shared by every reader of blocks (the swept trace,
// the click-rate frame). Byte order: the RSA big-endian; otherwise Invert_IEEE negative follows
// RigolBigEndianBlock, 0 little-endian, positive big-endian.
bool BlockIsBigEndian(const TraceReaderContext& context);
// The length of a block of `sweepPoints` floats as the analyzer sends it, header and terminator
// included: points x 4 + 12 (the Rigol RSA's: + 9).
qint64 BlockReplyBytes(int sweepPoints, int instrumentModel);
// The float of the 4 bytes at p in that order.
float BlockFloatAt(const char* p, bool bigEndian);
// dB added to every value: 106.9897 for Sweep_Add_107dB, and for the RSA once more for ADD107 "1"
// or for ADD107 empty with RsaReadingsInDbm.
double BlockLevelAddition(const TraceReaderContext& context);
// The error box a received value ends the block with: 4 for an infinite value, 5 for NaN or a
// value above 100000, 0 for a level.
int BlockValueMessage(float value);
// The ASCII list readers' decoding.
DecodedTrace DecodeAsciiTrace(TraceReaderKind kind, const QByteArray& reply,
                              const TraceReaderContext& context, const TraceReaderArgs& args = {});

// The reader's read buffer in bytes (the chunk the session glue asks for at a time).
int TraceReaderBufferSize(TraceReaderKind kind);

// x of point i as the readers step it: start / 1000, then += step per point, step =
// (stop - start) / 1000 / (points - 1) kHz. A point count of 1 or less has no step of its own:
// `valueCount` points (the reply's) are spread instead, and a single point gets step 0.
struct TraceStepping {
    double startKhz = 0;
    double stepKhz = 0;
};
TraceStepping TraceStep(qint64 startHz, qint64 stopHz, int points, int valueCount);

// Writes levels into the series at the stepped x: an existing point at exactly that x gets the new
// level, otherwise a point is added in `colour`. With max hold a stored level that is larger stays,
// and a value without level never replaces a stored one. Returns the points written.
// `finalLevels`, when given, receives the level each point holds afterwards.
int WriteTracePoints(ChartSeries& series, const QColor& colour, TraceStepping stepping,
                     std::span<const double> levels, bool maxHold,
                     std::vector<double>* finalLevels = nullptr);

}  // namespace quorvel
