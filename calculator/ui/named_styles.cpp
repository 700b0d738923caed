/*
 * Maps style names to a Qt style key and a palette, and applies them to the whole application. A
 * fixed table gives each named scheme eight colours, which MakePalette expands into a full palette
 * for the Fusion style. The name Windows instead takes Qt's Windows style with that style's own
 * standard palette. ApplyNamedStyle looks the name up and changes the application only after the
 * Qt style object has been created.
 */
#include "calculator/ui/named_styles.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "calculator/frame_rules.h"

namespace tilmora {
namespace {

// Eight colour strings parsed by QColor, such as "#2b2a28". The text colour also serves for button
// and tooltip text, base serves for tooltips, and disabledText serves for placeholders and
// disabled text.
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

// Roles not set here keep the values of a default QPalette. setColor without a group sets every
// group, and the loop at the end then overrides only the Disabled group for the three text roles.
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
    // The bevel shades all come from the button colour: lighter(130) raises its value by a factor
    // of 1.3 and darker(130) divides it by 1.3, so every scheme gets matching 3D edges.
    p.setColor(QPalette::Light, button.lighter(130));
    p.setColor(QPalette::Midlight, button.lighter(115));
    p.setColor(QPalette::Mid, button.darker(130));
    p.setColor(QPalette::Dark, button.darker(160));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(c.disabledText));
    return p;
}

// One row of kStyles: a display name, which must match exactly including case, and its colours.
struct StyleEntry {
    const char* name;
    Colours colours;
};

// Fusion with a palette per style; "Windows" is Qt's plain Windows style in its own colours.
const StyleEntry kStyles[] = {
    {"Auric", {"#2b2a28", "#ece3c6", "#1e1d1b", "#26251f", "#3b3833", "#c9a227", "#1a1a1a", "#7d7667"}},
    {"Carbon", {"#333333", "#e0e0e0", "#242424", "#2c2c2c", "#424242", "#6b8fb3", "#ffffff", "#7a7a7a"}},
    {"Charcoal Dark Slate",
     {"#2f353b", "#e0e4e8", "#232a30", "#2a3036", "#3c444c", "#5b7d9a", "#ffffff", "#76808a"}},
    {"Cyan Dusk", {"#243238", "#dff3f3", "#1a262b", "#1f2d33", "#2f3f46", "#21a6b5", "#0d1a1d", "#6f8a90"}},
    {"Emerald Light Slate",
     {"#e4eaed", "#1e2a30", "#ffffff", "#f0f4f5", "#d2dbe0", "#2e9d6b", "#ffffff", "#8a969c"}},
    {"Lavender Classico",
     {"#e9e5f1", "#2a2440", "#ffffff", "#f3f0f8", "#d8d0e8", "#7e6bb5", "#ffffff", "#948ca8"}},
    {"Luna", {"#ece9d8", "#000000", "#ffffff", "#f7f5ec", "#e3dfc8", "#316ac5", "#ffffff", "#aca899"}},
    {"Slate Classico",
     {"#d4d9de", "#1c2026", "#f6f7f9", "#e8ebee", "#c3cad2", "#4a6787", "#ffffff", "#858c94"}},
    {"Turquoise Gray",
     {"#4b5156", "#f0f2f2", "#3b4044", "#43494d", "#596066", "#2fc4b2", "#0f2220", "#8c9396"}},
    {"Windows10", {"#f0f0f0", "#000000", "#ffffff", "#f5f5f5", "#e1e1e1", "#0078d7", "#ffffff", "#a0a0a0"}},
};

}  // namespace

bool LookupNamedStyle(const QString& name, NamedStyle& style) {
    // The probe style is created only to read its standard palette and is deleted at once. If the
    // factory cannot create it, a default QPalette is used instead.
    if (name == QLatin1String("Windows")) {
        style.qtStyle = QStringLiteral("Windows");
        QStyle* probe = QStyleFactory::create(style.qtStyle);
        style.palette = probe ? probe->standardPalette() : QPalette();
        delete probe;
        return true;
    }
    // A linear search; the first entry whose name is equal wins.
    for (const StyleEntry& entry : kStyles) {
        if (name == QLatin1String(entry.name)) {
            style.qtStyle = QStringLiteral("Fusion");
            style.palette = MakePalette(entry.colours);
            return true;
        }
    }
    return false;
}

bool ApplyNamedStyle(const QString& name) {
    NamedStyle style;
    // The name must already equal what FindStyleName returns for it, so a name that would match
    // only after that mapping is refused here.
    if (FindStyleName(name) != name || !LookupNamedStyle(name, style)) return false;
    // The style is created before anything is applied, so a style key the factory does not know
    // leaves the application's style and palette unchanged.
    QStyle* qtStyle = QStyleFactory::create(style.qtStyle);
    if (!qtStyle) return false;
    QApplication::setStyle(qtStyle);  // the application takes ownership
    QApplication::setPalette(style.palette);
    return true;
}

}  // namespace tilmora
