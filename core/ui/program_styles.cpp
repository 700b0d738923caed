/*
 * Turns a style name into a Qt style key and a palette, and applies both to the whole application.
 * LookOfProgramStyle checks the name against ProgramStyleNames() first. The plain Windows name
 * takes the palette its own Qt style suggests, and each other listed name picks its colour row and
 * becomes a Fusion palette. ApplyProgramStyle replaces the Qt style object only when the key
 * differs from the one in use, then sets the palette.
 */
#include "core/ui/program_styles.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

#include "core/calculator_launcher.h"

namespace quorvel {

namespace {

struct Colours {
    const char* window;
    const char* text;
    const char* base;
    const char* alternate;
    const char* button;
    const char* highlight;
    const char* highlightedText;
    const char* disabledText;
};

// Derives every palette role from the eight colours. The text colour serves window, plain and
// button text. The bevel roles come from the button colour: Light uses lighter(130), 30% brighter,
// and Dark uses darker(160), which divides its brightness by 1.6.
QPalette MakePalette(const Colours& c) {
    QPalette p;
    const QColor window(c.window), text(c.text), base(c.base), button(c.button);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(c.alternate));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, QColor(c.highlight));
    p.setColor(QPalette::HighlightedText, QColor(c.highlightedText));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(c.disabledText));
    p.setColor(QPalette::Link, QColor(c.highlight));
    p.setColor(QPalette::Light, button.lighter(130));
    p.setColor(QPalette::Midlight, button.lighter(115));
    p.setColor(QPalette::Mid, button.darker(130));
    p.setColor(QPalette::Dark, button.darker(160));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    // Only the Disabled group gets the grey text; the Active and Inactive groups keep the text
    // colour set above.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(c.disabledText));
    return p;
}

struct StyleColours {
    const char* name;
    Colours colours;
};

// The Fusion styles' colours: window, text, base, alternate base, button, highlight, highlighted
// text, disabled text. The calculator's styles of these names use the same colours.
const StyleColours kFusionStyles[] = {
    {"Auric", {"#2b2a28", "#ece3c6", "#1e1d1b", "#26251f", "#3b3833", "#c9a227", "#1a1a1a", "#7d7667"}},
    {"Carbon", {"#333333", "#e0e0e0", "#242424", "#2c2c2c", "#424242", "#6b8fb3", "#ffffff", "#7a7a7a"}},
    {"Cyan Dusk", {"#243238", "#dff3f3", "#1a262b", "#1f2d33", "#2f3f46", "#21a6b5", "#0d1a1d", "#6f8a90"}},
    {"Lavender Classico",
     {"#e9e5f1", "#2a2440", "#ffffff", "#f3f0f8", "#d8d0e8", "#7e6bb5", "#ffffff", "#948ca8"}},
    {"Luna", {"#ece9d8", "#000000", "#ffffff", "#f7f5ec", "#e3dfc8", "#316ac5", "#ffffff", "#aca899"}},
    {"Slate Classico",
     {"#d4d9de", "#1c2026", "#f6f7f9", "#e8ebee", "#c3cad2", "#4a6787", "#ffffff", "#858c94"}},
    {"Turquoise Gray",
     {"#4b5156", "#f0f2f2", "#3b4044", "#43494d", "#596066", "#2fc4b2", "#0f2220", "#8c9396"}},
    {"Windows10", {"#f0f0f0", "#000000", "#ffffff", "#f5f5f5", "#e1e1e1", "#0078d7", "#ffffff", "#a0a0a0"}},
};

// The one listed name that keeps Qt's own Windows style instead of Fusion with a colour row.
const QString kPlainStyle = QStringLiteral("Windows");

}  // namespace

std::optional<ProgramStyleLook> LookOfProgramStyle(const QString& name) {
    // The name list decides first, so a name with a colour row that ProgramStyleNames() lacks
    // still yields nothing.
    if (!ProgramStyleNames().contains(name)) return std::nullopt;
    if (name == kPlainStyle) {
        // A throwaway style object supplies its standard palette and is deleted on return. If Qt
        // cannot make the style, a default-constructed QPalette is used.
        const std::unique_ptr<QStyle> probe(QStyleFactory::create(kPlainStyle));
        return ProgramStyleLook{kPlainStyle, probe ? probe->standardPalette() : QPalette()};
    }
    for (const StyleColours& entry : kFusionStyles)
        if (name == QLatin1String(entry.name))
            return ProgramStyleLook{QStringLiteral("Fusion"), MakePalette(entry.colours)};
    // Reached by a listed name that is neither the plain style nor in the colour table.
    return std::nullopt;
}

bool ApplyProgramStyle(const QString& name) {
    const std::optional<ProgramStyleLook> look = LookOfProgramStyle(name);
    if (!look) return false;
    // The Qt style in use already stays: only the colours change. A new style object re-polishes
    // every widget of the program (at start-up, a twentieth of its processor time).
    if (QApplication::style()->name().compare(look->qtStyle, Qt::CaseInsensitive) != 0) {
        // Made only when the key changes. A null result returns before the palette is set, so
        // false means neither the style nor the colours changed.
        QStyle* style = QStyleFactory::create(look->qtStyle);
        if (style == nullptr) return false;
        QApplication::setStyle(style);  // the application owns it from now on
    }
    // Runs for every successful look, including when the Qt style was kept, so switching between
    // two Fusion names changes only the colours.
    QApplication::setPalette(look->palette);
    return true;
}

}  // namespace quorvel
