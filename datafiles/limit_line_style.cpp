/*
 * Turns the colour and pen-style texts of a limit file's further lines into Qt values. A colour
 * text is matched against the name table first and only then tried as an integer. ColourFromValue
 * splits the value into bytes, or looks up a shade when the high byte is 0xFF. ColourFromText
 * chains the two and falls back to black, while pen styles come from their own name table with a
 * solid fallback. All lookups ignore case and keep no state between calls.
 */
#include "datafiles/limit_line_style.h"

#include <array>

#include "platform/ini/ini_values.h"

namespace quorvel {

namespace {

// Values are held as qint64 so that entries with the high bit set stay positive constants.
struct NamedColour {
    const char* name;
    qint64 value;
};

// A high byte of 0xFF marks a system colour whose low byte indexes kSystemShades, and
// ColourFromValue tests exactly this mask.
constexpr qint64 kSystemColour = 0xFF000000;

// The colour names the text conversion knows, with their values.
constexpr NamedColour kColourNames[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", kSystemColour | 10},
    {"clActiveCaption", kSystemColour | 2},
    {"clAppWorkSpace", kSystemColour | 12},
    {"clBackground", kSystemColour | 1},
    {"clBtnFace", kSystemColour | 15},
    {"clBtnHighlight", kSystemColour | 20},
    {"clBtnShadow", kSystemColour | 16},
    {"clBtnText", kSystemColour | 18},
    {"clCaptionText", kSystemColour | 9},
    {"clDefault", 0x20000000},
    {"clGradientActiveCaption", kSystemColour | 27},
    {"clGradientInactiveCaption", kSystemColour | 28},
    {"clGrayText", kSystemColour | 17},
    {"clHighlight", kSystemColour | 13},
    {"clHighlightText", kSystemColour | 14},
    {"clHotLight", kSystemColour | 26},
    {"clInactiveBorder", kSystemColour | 11},
    {"clInactiveCaption", kSystemColour | 3},
    {"clInactiveCaptionText", kSystemColour | 19},
    {"clInfoBk", kSystemColour | 24},
    {"clInfoText", kSystemColour | 23},
    {"clMenu", kSystemColour | 4},
    {"clMenuBar", kSystemColour | 30},
    {"clMenuHighlight", kSystemColour | 29},
    {"clMenuText", kSystemColour | 7},
    {"clNone", 0x1FFFFFFF},
    {"clScrollBar", kSystemColour | 0},
    {"clWindow", kSystemColour | 5},
    {"clWindowFrame", kSystemColour | 6},
    {"clWindowText", kSystemColour | 8},
    {"cl3DDkShadow", kSystemColour | 21},
    {"cl3DLight", kSystemColour | 22},
};

// The usual shades of the system colours, by index, as 0xRRGGBB.
constexpr std::array<quint32, 31> kSystemShades{
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

struct NamedStyle {
    const char* name;
    Qt::PenStyle style;
};

// Several names share one Qt style, so the mapping only runs from text to style; the first
// case-insensitive match wins.
constexpr NamedStyle kPenStyles[] = {
    {"psSolid", Qt::SolidLine},
    {"psDash", Qt::DashLine},
    {"psDot", Qt::DotLine},
    {"psDashDot", Qt::DashDotLine},
    {"psDashDotDot", Qt::DashDotDotLine},
    {"psClear", Qt::NoPen},
    {"psInsideFrame", Qt::SolidLine},
    {"psUserStyle", Qt::SolidLine},  // no user pattern is ever set
    {"psAlternate", Qt::DotLine},    // every other pixel
};

}  // namespace

// Names are tried before numbers, so a text that is both is read as the name. A number passes
// through int and then quint32, so the result always lies in 0..0xFFFFFFFF; -1, for example,
// becomes 0xFFFFFFFF.
std::optional<qint64> ColourValueFromText(const QString& text) {
    for (const NamedColour& c : kColourNames)
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return c.value;
    int value = 0;
    if (ini::ParseInteger(text, &value)) return static_cast<quint32>(value);
    return std::nullopt;
}

QColor ColourFromValue(qint64 value) {
    const auto v = static_cast<quint32>(value);
    // For example, 0xFF00000F gives index 15 and so kSystemShades[15]; an index of 31 or more, as
    // from 0xFFFFFFFF, gives black.
    if ((v & 0xFF000000u) == 0xFF000000u) {
        const quint32 index = v & 0xFFu;
        return index < kSystemShades.size() ? QColor::fromRgb(kSystemShades[index]) : QColor(Qt::black);
    }
    // The low byte is red, the next green and the next blue: 0x0000FF gives QColor(255, 0, 0) and
    // 0xFF0000 gives QColor(0, 0, 255).
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

QColor ColourFromText(const QString& text) {
    const std::optional<qint64> value = ColourValueFromText(text);
    return value ? ColourFromValue(*value) : QColor(Qt::black);
}

Qt::PenStyle PenStyleFromName(const QString& name) {
    for (const NamedStyle& s : kPenStyles)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) return s.style;
    return Qt::SolidLine;
}

}  // namespace quorvel
