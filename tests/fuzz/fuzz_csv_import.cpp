// The table editor's CSV import (header line, then frequency;value lines).

#include "core/virtual_clock.h"
#include "datafiles/csv_import.h"
#include "fuzz_datafiles.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    VirtualWaits waits;
    fuzz::DataFiles files;
    ImportCsvTable(files.table, files.env, fuzz::WriteInput(QStringLiteral("out/f.csv"), data, size));
    return 0;
}
