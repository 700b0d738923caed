// Cable, amplifier and antenna correction tables (*.cac, *.amp, *.ant): the selector picks the
// reader, the rest is the file.

#include "datafiles/table_files.h"
#include "fuzz_datafiles.h"

using namespace quorvel;

// The first byte, taken modulo 3, picks the reader: selectors 0, 3, 6 and so on go to the cable
// reader, 1, 4, 7 to the amplifier reader, and all others to the antenna reader. An empty input
// gives selector 0 and so an empty cable file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    const fuzz::Split in = fuzz::TakeSelector(data, size);
    // A local, so each input is read into tables constructed for it alone and nothing from an
    // earlier input is read over.
    fuzz::DataFiles files;
    switch (in.selector % 3) {
        case 0:
            LoadCableFile(files.table, files.env,
                          fuzz::WriteInput(QStringLiteral("src/comp/others/f.cac"), in.data, in.size),
                          QLatin1Char('n'));
            break;
        case 1:
            LoadAmpFile(files.table, files.env,
                        fuzz::WriteInput(QStringLiteral("src/comp/amplifiers/f.amp"), in.data, in.size),
                        QLatin1Char('n'));
            break;
        default:
            LoadAntFile(files.table, files.env,
                        fuzz::WriteInput(QStringLiteral("src/comp/antennas/f.ant"), in.data, in.size),
                        QLatin1Char('n'));
            break;
    }
    return 0;
}
