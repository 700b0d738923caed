// Numbers in analyzer and receiver replies (marker levels and frequencies, sweep times, status
// bytes, point counts) as the command layer and the sequences read them, and written back with
// the program's formatting.

#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "fuzz_support.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    const QString reply = QString::fromLatin1(fuzz::Bytes(data, size));
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        if (const std::optional<double> value = ParseFormatReal(reply.trimmed(), separator)) {
            FormatGeneral(*value + 106.9897, 15, separator);
            FormatFixed(*value, 2, 10, separator);
        }
    }
    ParsePlainInt(reply.trimmed());
    ParsePlainInt(reply.left(2).trimmed());
    ParsePlainInt64(reply);
    double value = 0;
    if (TryStrToFloatDotComma(reply, value)) FormatGeneral(value);
    StrToFloatDefDotComma(reply, 0);
    return 0;
}
