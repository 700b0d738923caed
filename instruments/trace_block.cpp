// The Rigol swept-mode trace: an IEEE 488.2 definite-length block of 4-byte floats.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/message_catalogue.h"
#include "instruments/family_codes.h"
#include "instruments/trace_readers.h"

namespace quorvel {

namespace {

// BlockValueMessage treats levels above this like NaN.
constexpr double kLargestLevel = 100000.0;

// Several checks below can fail on the same reply. Since this decoder adds no other message, the
// empty test keeps message 71 to a single entry.
void AddSizeMessage(DecodedTrace& trace) {
    if (!trace.messages.empty()) return;  // one size warning per reply
    trace.messages.push_back({71, MessageText(71)});
}

}  // namespace

// RSA models are always big-endian. For other models, Invert_IEEE decides: a negative value uses
// RigolBigEndianBlock, a positive value forces big-endian, and zero means little-endian.
bool BlockIsBigEndian(const TraceReaderContext& c) {
    if (c.InstrumentModel == kModelRsa) return true;
    if (c.Invert_IEEE < 0) return c.RigolBigEndianBlock;
    return c.Invert_IEEE > 0;
}

// The four bytes are assembled into a 32-bit pattern in the chosen order, independent of host byte
// order, and copied into a float with memcpy, so p needs no alignment.
float BlockFloatAt(const char* p, bool bigEndian) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    const std::uint32_t bits =
        bigEndian
            ? (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3]
            : (std::uint32_t(b[3]) << 24) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[1]) << 8) | b[0];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Sweep_Add_107dB adds one kDbmToDbuv. An RSA model may add one more, either when ADD107 is "1" or
// when ADD107 is empty and RsaReadingsInDbm is set, so at most two offsets are added.
double BlockLevelAddition(const TraceReaderContext& c) {
    double add = c.Sweep_Add_107dB ? kDbmToDbuv : 0.0;
    if (c.InstrumentModel == kModelRsa) {
        if (c.ADD107 == QLatin1String("1")) add += kDbmToDbuv;
        if (c.ADD107.isEmpty() && c.RsaReadingsInDbm) add += kDbmToDbuv;
    }
    return add;
}

// Returns the box message number for a value that ends decoding: 4 for infinity, 5 for NaN or a
// level above kLargestLevel, and 0 for a usable value.
int BlockValueMessage(float value) {
    if (std::isinf(value)) return 4;
    if (std::isnan(value) || value > kLargestLevel) return 5;
    return 0;
}

// Worked example: 601 points on a non-RSA model give 601 * 4 + 12 = 2416 bytes.
qint64 BlockReplyBytes(int sweepPoints, int instrumentModel) {
    return qint64(sweepPoints) * 4 + (instrumentModel == kModelRsa ? 9 : 12);
}

DecodedTrace DecodeRigolBlock(const QByteArray& reply, const TraceReaderContext& context) {
    DecodedTrace trace;
    const qsizetype size = reply.size();
    const qsizetype expected = BlockReplyBytes(context.SweepPoints, context.InstrumentModel);
    // A size mismatch is reported, but decoding goes on using what the block header announces.
    if (size != expected) AddSizeMessage(trace);
    if (size == 0) return trace;

    // "#", one digit n, n digits giving the byte count, then the data. Anything else is not a
    // block: reported as a wrong size, no points.
    const char* data = reply.constData();
    if (size < 2 || data[0] != '#' || data[1] < '0' || data[1] > '9') {
        AddSizeMessage(trace);
        return trace;
    }
    // Worked example: "#42404" gives four length digits and an announced 2404 bytes, with data
    // starting at offset 6, which makes 601 floats.
    const int lengthDigits = data[1] - '0';
    const qsizetype dataStart = 2 + lengthDigits;
    if (size < dataStart) {
        AddSizeMessage(trace);
        return trace;
    }
    qsizetype announced = 0;
    for (int i = 0; i < lengthDigits; ++i) {
        const char ch = data[2 + i];
        if (ch < '0' || ch > '9') {
            AddSizeMessage(trace);
            return trace;
        }
        announced = announced * 10 + (ch - '0');
        // Stopping early keeps announced from overflowing. A count this large exceeds any reply
        // and is cut back to the available bytes below.
        if (announced > (qsizetype(1) << 40)) break;  // absurd; the short-reply check catches it
    }
    const qsizetype available = size - dataStart;
    // "#0" has no length: the data run to the end of the reply.
    qsizetype dataBytes = lengthDigits == 0 ? available : announced;
    if (dataBytes > available) {
        AddSizeMessage(trace);  // short reply: keep the whole floats that came
        dataBytes = available;
    }
    // Trailing bytes short of a whole float are dropped.
    const qsizetype floats = dataBytes / 4;

    const bool bigEndian = BlockIsBigEndian(context);
    const double add = BlockLevelAddition(context);
    trace.received.reserve(floats);
    trace.levels.reserve(floats);
    for (qsizetype i = 0; i < floats; ++i) {
        const float value = BlockFloatAt(data + dataStart + 4 * i, bigEndian);
        // The first infinite, NaN or too-large value stops decoding. The points before it are
        // kept, and its message number is recorded.
        if (const int box = BlockValueMessage(value); box != 0) {
            trace.boxMessage = box;
            break;
        }
        trace.received.push_back(value);
        trace.levels.push_back(value + add);
    }
    trace.count = static_cast<int>(trace.levels.size());
    return trace;
}

}  // namespace quorvel
