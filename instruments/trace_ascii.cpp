// The ASCII list trace forms: decimal values separated by ",", per family a header, an expected
// length, a level conversion and a rule for values that do not convert.
#include <charconv>
#include <cmath>
#include <limits>

#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/utils_numbers.h"
#include "instruments/family_codes.h"
#include "instruments/trace_readers.h"

namespace quorvel {

namespace {

// A quiet NaN marks a point without a level. Adding the level offset to it leaves it NaN, so gaps
// carry through into levels.
constexpr double kNoLevel = std::numeric_limits<double>::quiet_NaN();

enum class LevelRule { None, AddAlways, AddWhenSweepAdd };
enum class BadValue { Caught, CaughtCut20, NotCaught };
enum class LengthCheck { None, SsaBytes, SiglentBytes, SiglentRealtimeBytes, OwonValues };

// Per-family decoding parameters. bufferBytes is the read size reported by TraceReaderBufferSize,
// and headerChars is the number of characters skipped before the first value. The rest are the
// level offset rule, the handling of a value that does not convert, and the length test run
// afterwards.
struct AsciiForm {
    int bufferBytes;
    int headerChars;
    LevelRule level;
    BadValue bad;
    LengthCheck length;
};

// Owon and OwonPoints share one form. Rigol has no ASCII form of its own and falls through to the
// UniT form.
const AsciiForm& FormOf(TraceReaderKind kind) {
    using K = TraceReaderKind;
    static const AsciiForm kUniT{15000, 6, LevelRule::AddAlways, BadValue::Caught, LengthCheck::None};
    static const AsciiForm kUniTEmi{15000, 6, LevelRule::AddAlways, BadValue::CaughtCut20, LengthCheck::None};
    static const AsciiForm kRigolRt{15000, 0, LevelRule::AddWhenSweepAdd, BadValue::Caught,
                                    LengthCheck::None};
    static const AsciiForm kRigolEmi{15000, 0, LevelRule::AddWhenSweepAdd, BadValue::CaughtCut20,
                                     LengthCheck::None};
    static const AsciiForm kFpc{12800, 0, LevelRule::None, BadValue::Caught, LengthCheck::None};
    static const AsciiForm kSsaDbm{12800, 0, LevelRule::AddAlways, BadValue::NotCaught,
                                   LengthCheck::SsaBytes};
    static const AsciiForm kSsaDbuv{12800, 0, LevelRule::None, BadValue::NotCaught, LengthCheck::SsaBytes};
    static const AsciiForm kOwon{5000, 11, LevelRule::AddAlways, BadValue::NotCaught,
                                 LengthCheck::OwonValues};
    static const AsciiForm kSigDbm{12800, 0, LevelRule::AddAlways, BadValue::NotCaught,
                                   LengthCheck::SiglentBytes};
    static const AsciiForm kSigDbuv{12800, 0, LevelRule::None, BadValue::NotCaught,
                                    LengthCheck::SiglentBytes};
    static const AsciiForm kSigRt{12800, 0, LevelRule::None, BadValue::NotCaught,
                                  LengthCheck::SiglentRealtimeBytes};
    switch (kind) {
        case K::UniT:
            return kUniT;
        case K::UniTEmi:
            return kUniTEmi;
        case K::RigolRealtime:
            return kRigolRt;
        case K::RigolEmi:
            return kRigolEmi;
        case K::Fpc:
            return kFpc;
        case K::SiglentSsaDbm:
            return kSsaDbm;
        case K::SiglentSsaDbuv:
            return kSsaDbuv;
        case K::Owon:
        case K::OwonPoints:
            return kOwon;
        case K::SiglentDbm:
            return kSigDbm;
        case K::SiglentDbuv:
            return kSigDbuv;
        case K::SiglentRealtime:
            return kSigRt;
        case K::Rigol:
            break;
    }
    return kUniT;  // not reached for an ASCII kind
}

// Sub-model 2 (kSiglentSva) firmware up to 2.1.1.1.12 sends 13-character values without a final ",".
constexpr qint64 kSsaShortFormLastFirmware = 201010112;  // VersionToInt5("2.1.1.1.12")

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

enum class Parsed { Number, NoLevel, Bad };

// A decimal number with "." as decimal mark: blanks around, optional sign, digits, optional
// exponent. "NaN" (any case) is the analyzer's own "no level".
Parsed ParseValue(const char* b, const char* e, double& value) {
    while (b < e && *b == ' ') ++b;
    while (e > b && e[-1] == ' ') --e;
    // Lower-cases each letter by setting bit 0x20, so "NaN", "nan" and "NAN" all match. Only these
    // three letters, after blanks are trimmed, count.
    if (e - b == 3 && (b[0] | 0x20) == 'n' && (b[1] | 0x20) == 'a' && (b[2] | 0x20) == 'n')
        return Parsed::NoLevel;
    const char* p = b;
    bool negative = false;
    // The sign is consumed here and applied after conversion, because std::from_chars does not
    // accept a leading "+".
    if (p < e && (*p == '+' || *p == '-')) negative = *p++ == '-';
    const char* number = p;
    int digits = 0;
    while (p < e && IsDigit(*p)) ++p, ++digits;
    if (p < e && *p == '.') {
        ++p;
        while (p < e && IsDigit(*p)) ++p, ++digits;
    }
    // Digits before and after the point are counted together, so "5." and ".5" pass, while "." or
    // "-" alone is bad.
    if (digits == 0) return Parsed::Bad;
    if (p < e && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < e && (*p == '+' || *p == '-')) ++p;
        int exponentDigits = 0;
        while (p < e && IsDigit(*p)) ++p, ++exponentDigits;
        // An exponent mark must be followed by at least one digit, so "1e+" is bad.
        if (exponentDigits == 0) return Parsed::Bad;
    }
    // Anything left over, such as "1.5dB" or "1 2", makes the value bad.
    if (p != e) return Parsed::Bad;
    const auto res = std::from_chars(number, e, value);
    // A value out of double range, such as "1e999", fails here. Worked example: "-1.5e+2" passes
    // the scan with two digits and one exponent digit, from_chars reads "1.5e+2" as 150, and the
    // sign makes it -150.
    if (res.ec != std::errc() || res.ptr != e) return Parsed::Bad;
    if (negative) value = -value;
    return Parsed::Number;
}

}  // namespace

int TraceReaderBufferSize(TraceReaderKind kind) {
    // Rigol is sized here because its replies are binary blocks and it has no ASCII form.
    return kind == TraceReaderKind::Rigol ? 3500 : FormOf(kind).bufferBytes;
}

DecodedTrace DecodeAsciiTrace(TraceReaderKind kind, const QByteArray& reply,
                              const TraceReaderContext& context, const TraceReaderArgs& args) {
    SetDecimalSeparator(QLatin1Char('.'));
    const AsciiForm& form = FormOf(kind);
    DecodedTrace trace;

    // received keeps each value as sent, while levels adds kDbmToDbuv. The forms marked AddAlways
    // always add it; the Rigol forms add it only when Sweep_Add_107dB is set.
    double add = 0.0;
    if (form.level == LevelRule::AddAlways ||
        (form.level == LevelRule::AddWhenSweepAdd && context.Sweep_Add_107dB))
        add = kDbmToDbuv;

    // The values lie between the header and the reply's terminators. The last value counts
    // whether or not a "," follows it; a "," at the end opens no further value.
    const char* begin = reply.constData();
    const char* end = begin + reply.size();
    // The header skip is clamped to the reply size, so a reply shorter than its header gives no
    // values. Worked example: a UniT reply with a six-character header followed by "1.0,2.0,\r\n"
    // loses both terminators and the final comma, leaving two fields.
    begin += std::min<qsizetype>(form.headerChars, reply.size());
    while (end > begin && (end[-1] == '\n' || end[-1] == '\r')) --end;
    if (end > begin && end[-1] == ',') --end;

    // A capacity guess of about six characters per value. It only limits reallocations and never
    // the count.
    const qsizetype estimate = (end - begin) / 6 + 1;
    trace.received.reserve(estimate);
    trace.levels.reserve(estimate);
    bool failureReported = false;
    const char* field = begin;
    // An empty field, as in "1,,2", is parsed like any other and counts as bad.
    while (field < end) {
        const char* comma = field;
        while (comma < end && *comma != ',') ++comma;
        double value = 0;
        const Parsed parsed = ParseValue(field, comma, value);
        if (parsed == Parsed::Bad) {
            const QString text = QString::fromLatin1(field, comma - field);
            // For these forms the first bad value ends decoding. Values already read are kept, and
            // the bad text goes to the caller.
            if (form.bad == BadValue::NotCaught) {
                trace.conversionError = true;
                trace.badValueText = text;
                break;
            }
            // Stored as no level: a made-up 0 dBm would read as a strong signal.
            if (!failureReported) {
                failureReported = true;
                // Message 73 is added once per reply, carrying the text of the first bad value,
                // cut to 20 characters for the CaughtCut20 forms.
                trace.messages.push_back(
                    {73, MessageText(73) + QLatin1Char(' ') +
                             (form.bad == BadValue::CaughtCut20 ? text.left(20) : text)});
            }
            value = kNoLevel;
        } else if (parsed == Parsed::NoLevel) {
            value = kNoLevel;
        }
        trace.received.push_back(value);
        trace.levels.push_back(value + add);
        // At the last field, comma equals end, so this step ends the loop.
        field = comma + 1;
    }
    trace.count = static_cast<int>(trace.levels.size());
    if (trace.conversionError) return trace;  // the caller takes over; nothing more is checked

    const qsizetype p = context.SweepPoints;
    bool wrongLength = false;
    switch (form.length) {
        case LengthCheck::None:
            break;
        case LengthCheck::SsaBytes:
            // The byte count covers the whole reply, header and terminators included, and is
            // tested only when the caller sets lengthCheckFlag to 1. Worked example with 751
            // points: the short form must be 10514 bytes, and the long form 12768.
            if (args.lengthCheckFlag == 1) {
                const bool shortForm = context.SiglentSubModel == kSiglentSva &&
                                       context.FirmwareVersion <= kSsaShortFormLastFirmware;
                wrongLength = reply.size() != (shortForm ? p * 14 : p * 17 + 1);
            }
            break;
        case LengthCheck::SiglentBytes:
            wrongLength = reply.size() != p * 14;
            break;
        case LengthCheck::SiglentRealtimeBytes:
            wrongLength = reply.size() != 11200;
            break;
        case LengthCheck::OwonValues:
            // Owon is checked by the number of values decoded, not by bytes.
            wrongLength = trace.count != p;
            break;
    }
    // A wrong length only adds message 71; the decoded values are still returned.
    if (wrongLength) trace.messages.push_back({71, MessageText(71)});
    return trace;
}

}  // namespace quorvel
