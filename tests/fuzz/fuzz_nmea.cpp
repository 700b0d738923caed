// The GPS module's RMC sentence as the coverage mode reads it: parsed, then the position turned
// into decimal degrees, the speed read and the degrees formatted for the fix frame.

#include "core/decimal_separator.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "fuzz_support.h"
#include "instruments/gps_rmc.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    const RmcReading reading = ParseRmcReply(QString::fromLatin1(fuzz::Bytes(data, size)));
    if (reading.outcome != RmcOutcome::Fix) return 0;
    SetDecimalSeparator(QLatin1Char(','));
    QString lonText;
    QString latText;
    const bool lonRead = NmeaToDecimalDegrees(reading.fix.Long, reading.fix.ew, lonText);
    const bool latRead = NmeaToDecimalDegrees(reading.fix.Lat, reading.fix.ns, latText);
    const double longitude = StrToFloatDefDotComma(lonText, 0);
    const double latitude = StrToFloatDefDotComma(latText, 0);
    double speed = 0;
    TryStrToFloatDotComma(reading.fix.speed, speed);
    if (lonRead && latRead) {
        FormatFixed(longitude, 10, 14, QLatin1Char(','));
        FormatFixed(latitude, 10, 14, QLatin1Char(','));
    }
    return 0;
}
