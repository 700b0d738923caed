#pragma once

#include <QChar>

namespace quorvel {

// The date and time separators of the program's number format (core/decimal_separator.h holds
// its decimal separator): date and time texts that name no format of their own put them between
// their fields. Start values "/" and ":"; the coverage mode's KML writing sets "." and ":" and
// leaves them. GUI thread only.
QChar DateSeparator();
void SetDateSeparator(QChar separator);
QChar TimeSeparator();
void SetTimeSeparator(QChar separator);

}  // namespace quorvel
