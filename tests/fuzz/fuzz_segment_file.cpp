// Segment files (*.seg and the real-time variants) read into the segment grid.

#include "datafiles/segment_files.h"
#include "fuzz_datafiles.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    fuzz::DataFiles files;
    LoadSegFile(files.table, files.env, fuzz::WriteInput(QStringLiteral("src/f.seg"), data, size));
    return 0;
}
