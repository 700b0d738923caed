#pragma once

#include <QChar>

namespace quorvel {

// The one process-wide decimal separator. Number conversions that do not name a separator of
// their own read it; the routines that need a particular mark set it just before converting and
// leave it set (most set "."; the GPS reader and the generator's frequency parsing set ",").
// Deliberately independent of the C locale and of QLocale. GUI thread only.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);

// The date and time separators of the same number format: date and time texts that name no
// format of their own put them between their fields. Start values "/" and ":"; the coverage
// mode's KML writing sets "." and ":" and leaves them.
QChar DateSeparator();
void SetDateSeparator(QChar separator);
QChar TimeSeparator();
void SetTimeSeparator(QChar separator);

}  // namespace quorvel
