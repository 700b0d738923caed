// The colour and pen style texts of a limit file's further lines, written as the Windows
// graphics library names them: colours by name ("clRed", case ignored) or as a number whose
// lowest byte is red, then green, then blue (decimal, "$" or "0x" hex); pen styles "psSolid",
// "psDash", ... (case ignored).
#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace quorvel {

// The colour value a name or number stands for; nothing for any other text.
std::optional<qint64> ColourValueFromText(const QString& text);
// The colour of a value: 0x00BBGGRR, or one of the system colours (high byte 0xFF) in their
// usual Windows shades.
QColor ColourFromValue(qint64 value);
// The colour a text names; black for a text that is neither a colour name nor a number.
QColor ColourFromText(const QString& text);
// The pen style a name stands for; a solid pen for any other text.
Qt::PenStyle PenStyleFromName(const QString& name);

}  // namespace quorvel
