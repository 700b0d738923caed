#pragma once

#include <QChar>

namespace quorvel {

// The one process-wide decimal separator. Number conversions that do not name a separator of
// their own read it; the routines that need a particular mark set it just before converting and
// leave it set (most set "."; the GPS reader and the generator's frequency parsing set ",").
// Deliberately independent of the C locale and of QLocale. GUI thread only.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);

}  // namespace quorvel
