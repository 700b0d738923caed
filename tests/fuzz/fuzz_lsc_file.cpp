// LISN, attenuator and current-probe tables (*.lsc) with their I2E values.

#include "datafiles/lsc_files.h"
#include "fuzz_datafiles.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    fuzz::DataFiles files;
    LoadLscFile(files.table, files.env, fuzz::WriteInput(QStringLiteral("src/comp/lisn/f.lsc"), data, size),
                QLatin1Char('n'));
    return 0;
}
