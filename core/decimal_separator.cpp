#include "core/decimal_separator.h"
#include "core/date_time_separators.h"

namespace quorvel {

namespace {
// "." is what the program establishes at the end of start-up; starting with it keeps early
// conversions consistent with everything after.
QChar g_decimalSeparator = QLatin1Char('.');
QChar g_dateSeparator = QLatin1Char('/');
QChar g_timeSeparator = QLatin1Char(':');
}  // namespace

QChar DecimalSeparator() {
    return g_decimalSeparator;
}

void SetDecimalSeparator(QChar separator) {
    g_decimalSeparator = separator;
}

QChar DateSeparator() {
    return g_dateSeparator;
}

void SetDateSeparator(QChar separator) {
    g_dateSeparator = separator;
}

QChar TimeSeparator() {
    return g_timeSeparator;
}

void SetTimeSeparator(QChar separator) {
    g_timeSeparator = separator;
}

}  // namespace quorvel
