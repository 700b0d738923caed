#pragma once

#include <QString>
#include <QStringList>

namespace tilmora {

inline const QString kCaption = QStringLiteral("Halvek Tilmora V1.1");
inline const QString kDefaultStyle = QStringLiteral("Auric");

// Every visual style the program carries, in list order. The same names as quorvel's style list, so
// its choice is found here.
const QStringList& StyleNames();

// The list's own spelling of a style name given in any case, or an empty text when there is none.
QString FindStyleName(const QString& name);

// The style for the command line (the arguments after the program name): the first argument, with
// one pair of enclosing double quotes removed, when it names a style; "Auric" otherwise.
QString StyleForArguments(const QStringList& arguments);

// The raw screen-scaling rule, in percent, from the screen width in pixels and the pixels per inch.
double ScreenScalePercent(int screenWidth, double pixelsPerInch);

// The smallest scale the window is shown at. The rule gives 0 % or less on small screens, which
// would make the window vanish.
inline constexpr int kMinScalePercent = 50;

// The scale actually applied: the rule rounded half to even, never below kMinScalePercent; 100 when
// the screen reports no width.
int WindowScalePercent(int screenWidth, double pixelsPerInch);

}  // namespace tilmora
