#pragma once

#include <QString>

namespace quorvel {

// Frequency texts as the user types them and as the windows show them. Several routines set the
// process-wide decimal separator (core/decimal_separator.h), as noted.

// Typed frequency with an optional unit letter K, M or G after the number ("1.5k" -> "1500");
// "not valid" when it does not parse.
QString FreqTextToHz(const QString& text);
// Frequency with the unit letter as decimal point ("1M5" -> "1500000"); "not valid" when it does
// not parse.
QString SuffixFreqTextToHz(const QString& text);
// Generator frequency with "." as thousands dot and "," as decimal mark, as whole Hz; "?" when it
// does not parse or exceeds 1e15. Leaves the process-wide separator at ",".
QString FreqTextToIntHz(const QString& text);

// kHz value texts for display as kHz, MHz or GHz. Each sets the process-wide separator to ".".
QString FormatFreqKhz(const QString& text);
QString FormatFreqKhzOnly(const QString& text);
QString FormatFreqKhzInt(const QString& text);
QString FormatFreqKhz3(const QString& text);
QString FormatFreqKhz6(const QString& text);
// `flag` has no effect (callers pass 1). A text that is not a number gives an empty text.
QString FormatFreqKhzRounded(const QString& text, int flag = 1);

}  // namespace quorvel
