#pragma once

// Small rules the families' hooks share: readings written back as numbers, level texts.

#include <QString>

#include <optional>

#include "core/number_format.h"
#include "instruments/analyzer_io.h"

namespace quorvel::family {

// The marker position of a level reading that asks for a peak search.
inline constexpr qint64 kPeakSearch = -1;

// A reading's text by the reply tag's rule; nothing when no reply came: a reading that never came
// is no level (a reader's "0" would pass for a measured 0).
inline std::optional<QString> Reading(const InstrumentReply& reply, const QString& tag = {}) {
    if (!reply.Received()) return std::nullopt;
    return reply.Text(tag);
}

// The same with ReadAnalyzerReplyChecked's rule (line ends removed).
inline std::optional<QString> CheckedReading(const InstrumentReply& reply) {
    if (!reply.Received()) return std::nullopt;
    return reply.TextWithoutLineEnds();
}

// The reply as a number written back with the program's conversion, plus `add`; nothing when it is
// not a number. Surrounding white space (an RSA reply keeps its line feed) is ignored.
inline std::optional<QString> Reformat(const QString& reply, double add = 0) {
    const auto value = ParseFormatReal(reply.trimmed(), QLatin1Char('.'));
    if (!value) return std::nullopt;
    return FormatGeneral(*value + add);
}
inline std::optional<QString> Reformat(const std::optional<QString>& reading, double add = 0) {
    if (!reading) return std::nullopt;
    return Reformat(*reading, add);
}

// Takes a converted reading into `level`; false when it was not a number.
inline bool Take(QString& level, const std::optional<QString>& converted) {
    if (!converted) return false;
    level = *converted;
    return true;
}

// The program's float-to-text conversion of an Integer setting.
inline QString LevelText(int dbm) {
    return FormatGeneral(dbm);
}

}  // namespace quorvel::family
