#pragma once

// Small rules the families' hooks share: readings written back as numbers, level texts.

#include <QString>

#include <optional>

#include "core/number_format.h"

namespace quorvel::family {

// The marker position of a level reading that asks for a peak search.
inline constexpr qint64 kPeakSearch = -1;

// The reply as a number written back with the program's conversion, plus `add`; nothing when it is
// not a number. Surrounding white space (an RSA reply keeps its line feed) is ignored.
inline std::optional<QString> Reformat(const QString& reply, double add = 0) {
    const auto value = ParseFormatReal(reply.trimmed(), QLatin1Char('.'));
    if (!value) return std::nullopt;
    return FormatGeneral(*value + add);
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
