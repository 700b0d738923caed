/*
 * Chooses the program's visual style from the command line and the window scale from the screen.
 * StyleForArguments strips one pair of quotes from the first argument and matches it through
 * FindStyleName, ignoring case, falling back to kDefaultStyle. WindowScalePercent rounds the raw
 * ScreenScalePercent rule and lifts it to kMinScalePercent.
 */
#include "calculator/frame_rules.h"

#include <algorithm>
#include <cmath>

namespace tilmora {

const QStringList& StyleNames() {
    static const QStringList names{"Windows",
                                   "Auric",
                                   "Carbon",
                                   "Charcoal Dark Slate",
                                   "Cyan Dusk",
                                   "Emerald Light Slate",
                                   "Lavender Classico",
                                   "Luna",
                                   "Slate Classico",
                                   "Turquoise Gray",
                                   "Windows10"};
    return names;
}

QString FindStyleName(const QString& name) {
    for (const QString& known : StyleNames()) {
        if (known.compare(name, Qt::CaseInsensitive) == 0) return known;
    }
    return {};
}

QString StyleForArguments(const QStringList& arguments) {
    if (arguments.isEmpty()) return kDefaultStyle;
    QString name = arguments.first();
    // Requiring two characters keeps a lone quote from counting as both ends; a bare pair of
    // quotes leaves an empty name, which takes the default below.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    if (name.isEmpty()) return kDefaultStyle;
    const QString found = FindStyleName(name);
    return found.isEmpty() ? kDefaultStyle : found;
}

double ScreenScalePercent(int screenWidth, double pixelsPerInch) {
    const double d = pixelsPerInch - 96;
    const double w = screenWidth;
    // At 96 ppi a width of 2560 gives 2560/1920*100 = 133.33; above 96 ppi the two terms cancel to
    // 100.
    if (w > 1920) return d > 0 ? w / 1920 * 100 - (w / 1920 - 1) * 100 : w / 1920 * 100;
    if (w == 1920) return 100 - d;
    // A width of 1280 gives 50 at 96 ppi and 0 above it; the clamp in WindowScalePercent lifts the
    // 0 to 50.
    return d > 0 ? 100 - 2 * (1920 / w - 1) * 100 : 100 - (1920 / w - 1) * 100;
}

int WindowScalePercent(int screenWidth, double pixelsPerInch) {
    // A zero width would divide 1920 by zero in the rule.
    if (screenWidth <= 0) return 100;
    const double rounded = std::nearbyint(ScreenScalePercent(screenWidth, pixelsPerInch));  // half to even
    return std::max(kMinScalePercent, static_cast<int>(rounded));
}

}  // namespace tilmora
