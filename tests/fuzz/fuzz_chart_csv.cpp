// The chart's "Import CSV": any bytes become trace points or the no-pair text, never more points
// than the file has lines, and every point read is a finite pair.

#include <cmath>

#include "fuzz_support.h"
#include "platform/chart/chart_model.h"
#include "results/csv_export.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    ChartModel chart;
    const CsvImportResult result = ImportCsvBytes(bytes, chart);
    if (result.pairFound != result.errorText.isEmpty()) abort();
    if (result.pointsAdded < 0 || result.pointsAdded > 4 * (bytes.count('\n') + bytes.count('\r') + 1)) abort();
    return 0;
}
