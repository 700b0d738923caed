#pragma once

// The two read-outs of the RF coverage frame: the distance between two logged points and the
// number of points over the route. Inputs accept "." or "," as decimal mark; results use the
// process-wide decimal separator. A text that is not a number gives an empty result.

#include <QString>

namespace quorvel {

// interval ms / 1000 x speed km/h / 3.6: metres between two points, 2 decimals.
QString CalcCoverageResolution(const QString& intervalMs, const QString& speedKmh);
// length km x 1000 / that distance, 0 decimals.
QString CalcCoveragePoints(const QString& intervalMs, const QString& speedKmh, const QString& lengthKm);

}  // namespace quorvel
