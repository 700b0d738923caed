// Chart files (*.drw, *.cmp): the selector picks the reader: everything (chart, traces, marks,
// meta data, peak lists), the raw traces only, one reference trace, or a compensation file.

#include "fuzz_world.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    const fuzz::Split in = fuzz::TakeSelector(data, size);
    fuzz::World& w = fuzz::World::Instance();
    fuzz::Input input(w);
    switch (in.selector % 4) {
        case 0:
            w.files->LoadChartFile(fuzz::WriteInput(QStringLiteral("out/f.drw"), in.data, in.size));
            break;
        case 1:
            w.files->LoadRawChartFile(fuzz::WriteInput(QStringLiteral("out/f.drw"), in.data, in.size));
            break;
        case 2:
            w.files->LoadReferenceTraceFile(fuzz::WriteInput(QStringLiteral("out/f.drw"), in.data, in.size),
                                            w.chart.Series(ChartRole::Trace1Set1),
                                            w.chart.Series(ChartRole::Trace1Set1 + 1), QColor(Qt::red),
                                            QColor(Qt::blue));
            break;
        default:
            w.files->LoadCompensationFile(fuzz::WriteInput(QStringLiteral("out/f.cmp"), in.data, in.size));
            break;
    }
    return 0;
}
