#include "core/decimal_separator.h"

namespace quorvel {

namespace {
// "." is what the program establishes at the end of start-up; starting with it keeps early
// conversions consistent with everything after.
QChar g_decimalSeparator = QLatin1Char('.');
}  // namespace

QChar DecimalSeparator() {
    return g_decimalSeparator;
}

void SetDecimalSeparator(QChar separator) {
    g_decimalSeparator = separator;
}

}  // namespace quorvel
