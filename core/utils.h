#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/run_flags.h"

namespace quorvel {

// Shared utility routines. Number texts use the process-wide decimal separator
// (core/decimal_separator.h) where noted; everything is meant for the GUI thread.
// The monitor routines FormMonitorIndex and MonitorScaleFactor need windows and live in
// core/ui/monitor.h.

// ---- Waits (delegating to AppWaits(), core/waits.h) and rounding ----------------------------

// Waits ms milliseconds on the tick counter; with pump, events are dispatched meanwhile.
// DelayMs(0, true) returns at once and dispatches nothing.
void DelayMs(quint32 ms, bool pump);
// As DelayMs, but returns as soon as flags.StopRequested is set.
void WaitMs(quint32 ms, bool pump, const RunFlags& flags);
// The 32-bit millisecond tick counter.
quint32 TickCountMs();
// One dispatch pass over the pending events.
void ProcessMessages();

// Rounds halves away from zero: 2.5 -> 3, -2.5 -> -3, -0.5 -> -1. Values beyond the result type
// saturate; NaN gives 0.
int RoundHalfAway(double x);
qint64 RoundHalfAway64(double x);
// A count of seconds as a date-time value in days (whole days plus the fraction of a day).
double SecondsToDateTime(quint32 seconds);

// ---- Number texts ----------------------------------------------------------------------------

// Accepts "." or "," as decimal mark; the process-wide separator is left as it was found.
bool TryStrToFloatDotComma(const QString& text, double& value);
// Reads the first "," and then the first "." as the current separator; `def` when not a number.
double StrToFloatDefDotComma(const QString& text, double def);
// result := def in general form; a plain-parsed value within [low, high] replaces it, written
// with 0 decimals (rounded to whole units).
void ValidatedNumberText(const QString& text, QString& result, double low, double high, double def);
// The same with `decimals` decimals, then StripTrailingZeros.
void ValidatedDecimalText(const QString& text, int decimals, QString& result, double low, double high,
                          double def);
// The text read with the current separator, written with 3 decimals (15 significant digits);
// empty when it is not a number.
QString FloatTextFixed3(const QString& text);
// "12.500" -> "12.5", "12.000" -> "12", "100" -> "100"; texts in exponent form are left alone.
QString StripTrailingZeros(const QString& text);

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

// "1234567" -> "1.234.567"; texts of 3 characters or fewer come back unchanged.
QString InsertThousandDots(const QString& text);
// The same on the part before the first ","; a text without "," comes back unchanged.
QString InsertThousandDotsIntPart(const QString& text);
QString RemoveDots(const QString& text);
QString DigitsOnly(const QString& text);
QString KeepDigits(const QString& text);
QString LowerCaseText(const QString& text);

QString BoolToTrueFalse(bool value);  // "true " (one trailing blank) or "false"
QString BoolToOneZero(bool value);    // "1" or "0"

// The index-th (0-based) field; a field counts only when a separator follows it.
QString DelimitedField(const QString& text, QChar separator, int index);

// Firmware versions as comparable integers: fields written with at least two digits and
// concatenated ("1.2.9.3" -> 1020903). VersionToInt reads four fields, VersionToInt5 five; the
// last one keeps only its digits ("0R7" -> 07). nullopt for a field that is not an integer or a
// missing field; 0 when the digits exceed 64 bits.
std::optional<qint64> VersionToInt(const QString& text);
std::optional<qint64> VersionToInt5(const QString& text);

// An NMEA position field (degrees followed by two minute digits, ".", decimals) as decimal
// degrees in general form with "." ("4807.0380", "N" -> "48.1173"); negative for "S" and "W".
// The minutes are read with the process-wide separator, which must be "," (the GPS reader sets
// it). Returns false, leaving `result` alone, when a part does not convert.
bool NmeaToDecimalDegrees(const QString& value, const QString& hemisphere, QString& result);

// ---- Relay scripts ----------------------------------------------------------------------------
// "/$" + two upper-case hex digits is one byte; "/d" + four characters ends an item and gives
// its pause in ms.

// Appends the script's items to `list` (not cleared first); returns the list's count afterwards.
int SplitScriptItems(const QString& script, QStringList& list);
// The bytes to send for one item: escapes replaced in one left-to-right pass (a produced byte
// never forms a new escape or pause marker), cut before the first "/d". Characters other than
// escapes go out as their Latin-1 byte.
QByteArray ScriptItemText(const QString& item);
// The pause after the item's "/d" in ms; 0 when there is none or it does not parse.
int ScriptItemDelay(const QString& item);

// ---- Operating-system services (see docs/platform-services.md) ------------------------------

// The running system's version code; start-up refuses codes of 6 and below. Also sets
// WindowsVersionText. -1 when the version cannot be queried.
int WindowsVersionCode();
// Major + "-" + minor of the running system, as set by the last WindowsVersionCode call.
QString WindowsVersionText();
// Whether the system is a 64-bit one; nullopt when the query fails (callers report
// kIsWindows64Error).
std::optional<bool> IsWindows64();
inline constexpr const char* kIsWindows64Error = "IsWindows64: bad process handle";
// Processes whose executable name, with or without its path, equals `name` ignoring case.
bool KillProcessByName(const QString& name);
bool IsProcessRunning(const QString& name);
// Appends every file matching `pattern` (folder + mask) in the folder and in its sub-folders not
// beginning with ".", each as its folder with `root` removed plus the file name.
void ListFilesRecursive(const QString& root, const QString& pattern, QStringList& list);
// Clears `list` and fills it with the machine's IPv4 addresses (loopback excluded).
bool GetLocalIpAddresses(QStringList& list);

}  // namespace quorvel
