// Limit files (*.lim) with their further lines: the selector picks the read mode (0 keeps the
// further lines for saving, 1 and 2 draw them into the chart, 3 reads the main line only).

#include "datafiles/limit_files.h"
#include "fuzz_datafiles.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    const fuzz::Split in = fuzz::TakeSelector(data, size);
    fuzz::DataFiles files;
    ChartModel chart;
    ChartDisplayState display;
    LoadLimFile(files.table, files.env, chart, display, in.selector % 4,
                fuzz::WriteInput(QStringLiteral("src/f.lim"), in.data, in.size), QLatin1Char('n'));
    return 0;
}
