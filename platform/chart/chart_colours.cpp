/*
 * Both directions keep only the three low bytes: reading masks each channel with 0xFF, so bits
 * above blue are ignored, and writing leaves alpha out.
 */
#include "platform/chart/chart_colours.h"

namespace quorvel {

QColor ColourFromPlatformValue(qint64 value) {
    const auto v = static_cast<quint32>(value);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

qint64 PlatformValueFromColour(const QColor& colour) {
    return static_cast<qint64>(colour.red()) | (static_cast<qint64>(colour.green()) << 8) |
           (static_cast<qint64>(colour.blue()) << 16);
}

}  // namespace quorvel
