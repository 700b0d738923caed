// Immunity calibration files (*.icl, "default.icc") and the bridge tables of the "VSWR Bridge"
// row: the selector picks the reader; the table read is then walked as its users walk it.

#include "applications/immunity_files.h"
#include "applications/immunity_tables.h"
#include "fuzz_support.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    const fuzz::Split in = fuzz::TakeSelector(data, size);
    FrepowTable table;
    const QString path = fuzz::WriteInput(QStringLiteral("f.icl"), in.data, in.size);
    const TableRead read = (in.selector & 1) ? LoadBridgeFile(table, path) : LoadCalibrationFile(table, path);
    if (read.points < 0 || read.points > kImmunityTablePoints) abort();
    if (table.Count() != read.points) abort();
    for (int i = 1; i <= table.Count(); ++i) (void)table[i].f.toUtf8();
    return 0;
}
