#pragma once

// The run-time estimate of a segment table and its display.

#include <QString>

namespace quorvel {

class SegTable;

// EstimateMeasureTime's value in seconds, by mode (compared exactly): "sweep" the table's total
// sweep time; "emi", "emi_fix", "emi_scan" from the count, the point count and the set's
// detector (element 1's), with the family's factor in "emi" (its profile's emiEstimateFactor);
// any other mode 0. Each rounded half away from zero. 0 for a table of fewer than 1 or more than
// 1000 segments.
int EstimateMeasureSeconds(const SegTable& table, const QString& mode, double emiFactor, int sweepPoints);

// The estimate as the "estimated Time" label shows it: "hh:mm:ss" of the time of day the
// seconds make, so more than a day wraps (90000 s reads "01:00:00").
QString EstimateTimeText(int seconds);

}  // namespace quorvel
