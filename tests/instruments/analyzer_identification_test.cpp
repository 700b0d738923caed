/*
 * Checks IdentifyAnalyzer, which takes an identity reply ("maker,model,serial,firmware" with its
 * line end), the settings and the previous InstrumentState, and returns an IdentificationResult:
 * the new state, an optional status-bar text, message boxes, memo lines and coloured panel lines.
 * A table of rows drives the main test, one expected identification per reply. Further tests pin
 * the exact message and warning texts and the zero-span options, show that nothing of an earlier
 * identification survives a later one, and check that every simulated profile is identified as its
 * family. A last test checks SplitIdentity alone.
 */
#include <gtest/gtest.h>

#include "core/message_catalogue.h"
#include "core/settings.h"
#include "instruments/analyzer_identification.h"
#include "sim_profile.h"

namespace quorvel {
namespace {

// M and G scale the generator frequency limits in the rows, so 1500 * M is 1500000000 Hz and 3 * G
// is 3000000000 Hz.
constexpr qint64 M = 1000000;
constexpr qint64 G = 1000000000;

// One expected identification. The integer codes are compared as plain numbers with the state
// fields named in EveryTableRow, and boxes, memo and redLines are counts, not texts.
struct Row {
    const char* reply;
    int family, model, siglent, unit, owon;
    int points, delay;
    TrackingGeneratorLimitsRec tg;
    bool realTime, bigEndian, dbm;
    const char* panel;  // nullptr: panel 3 left as it was
    int boxes, memo, redLines;
    qint64 firmware;  // -1: not checked (only the Siglent family writes it)
};

// From a fresh program: TG -20..0 dBm, 9 kHz..7.5 GHz, 601 points, 3000 ms.
const TrackingGeneratorLimitsRec kStart{};

// One row a line: reply; family, model, Siglent, UNI-T and OWON sub-models; points, delay; TG limits;
// real time, big-endian block, RSA dBm; panel text; boxes, memo lines, red lines; firmware.
// clang-format off
const Row kRows[] = {
    // Rigol DSA: big-endian above firmware 118 (DSA815) or 105 (DSA832/875).
    {"Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n", 1, 815, 0, 0, 0, 601, 3000, {-20, 0, 9000, 1500 * M}, false, true, false, "DSA815-119", 0, 0, 0, -1},
    {"Rigol Technologies,DSA815,DSA8A118000001,00.01.18.00.02\n", 1, 815, 0, 0, 0, 601, 3000, {-20, 0, 9000, 1500 * M}, false, false, false, "DSA815-118", 0, 0, 0, -1},
    {"Rigol Technologies,DSA832,DSA8B123456789,00.01.06.00.01\n", 1, 832, 0, 0, 0, 601, 3000, {-20, 0, 9000, 3200 * M}, false, true, false, "DSA832-106", 0, 0, 0, -1},
    {"Rigol Technologies,DSA875,DSA8C123456789,00.01.05.00.01\n", 1, 875, 0, 0, 0, 601, 3000, {-20, 0, 9000, 7500 * M}, false, false, false, "DSA875-105", 0, 0, 0, -1},
    {"Rigol Technologies,DSA1030,DSA1A123456789,00.01.00.00.01\n", 1, 1030, 0, 0, 0, 601, 8000, {-20, 0, 9000, 3 * G}, false, false, false, "Rigol DSA1030", 0, 0, 0, -1},
    {"Rigol Technologies,DSA1030A,DSA1B123456789,00.01.00.00.01\n", 1, 1030, 0, 0, 0, 601, 10000, {-20, 0, 9000, 3 * G}, false, false, false, "Rigol DSA1030A", 0, 0, 0, -1},
    {"Rigol Technologies,DSA705,DSA7A123456789,00.01.02.00.01\n", 1, 700, 0, 0, 0, 601, 3000, {-20, 0, 9000, 500 * M}, false, false, false, "Rigol DSA705", 0, 0, 0, -1},
    {"Rigol Technologies,DSA710,DSA7B123456789,00.01.02.00.01\n", 1, 700, 0, 0, 0, 601, 3000, {-20, 0, 9000, 10 * M}, false, false, false, "Rigol DSA710", 0, 0, 0, -1},
    // Rigol RSA: real time, [RSA5000] Samples points, firmware digits as one number.
    {"Rigol Technologies,RSA3015E,RSA3A123456789,00.01.05.00.00\n", 1, 5000, 0, 0, 0, 801, 3000, {-40, 0, 9000, 1500 * M}, true, false, false, "RSA3015E 1050000", 0, 0, 0, -1},
    {"Rigol Technologies,RSA3015N,RSA3B123456789,00.01.05.00.00\n", 1, 5000, 0, 0, 0, 801, 3000, {-40, 0, 9000, 1500 * M}, true, false, false, "RSA3015N 1050000", 0, 0, 0, -1},
    {"Rigol Technologies,RSA3030,RSA3C123456789,0.2.9\n", 1, 5000, 0, 0, 0, 801, 3000, {-40, 0, 9000, 3 * G}, true, false, true, "RSA3030 29", 0, 0, 0, -1},
    {"Rigol Technologies,RSA3030,RSA3C123456789,0.3.0.1\n", 1, 5000, 0, 0, 0, 801, 3000, {-40, 0, 9000, 3 * G}, true, false, false, "RSA3030 301", 0, 0, 0, -1},
    {"Rigol Technologies,RSA3030E,RSA3E123456789,0.2.9\n", 1, 5000, 0, 0, 0, 801, 3000, {-40, 0, 9000, 3 * G}, true, false, false, "RSA3030E 29", 0, 0, 0, -1},
    {"Rigol Technologies,RSA3030N,RSA3D123456789,0.2.9\n", 1, 5000, 0, 0, 0, 801, 3000, {-40, 0, 9000, 3 * G}, true, false, false, "RSA3030N 29", 0, 0, 0, -1},
    {"Rigol Technologies,RSA3045,RSA3F123456789,0.3.0\n", 1, 5000, 0, 0, 0, 801, 3000, {-40, 0, 9000, 4500 * M}, true, false, true, "RSA3045 30", 0, 0, 0, -1},
    {"Rigol Technologies,RSA3045N,RSA3H123456789,0.3.0\n", 1, 5000, 0, 0, 0, 801, 3000, {-40, 0, 9000, 4500 * M}, true, false, false, "RSA3045N 30", 0, 0, 0, -1},
    {"Rigol Technologies,RSA5032,RSA5A123456789,0.3.0\n", 1, 5000, 0, 0, 0, 801, 3000, {-40, 0, 9000, 3200 * M}, true, false, false, "RSA5032 30", 0, 0, 0, -1},
    {"Rigol Technologies,RSA5065,RSA5B123456789,0.3.0\n", 1, 5000, 0, 0, 0, 801, 3000, {-40, 0, 9000, 6500 * M}, true, false, false, "RSA5065 30", 0, 0, 0, -1},
    // Unsupported Rigols: no row for the RSA3045E, a serial of 7 characters.
    {"Rigol Technologies,RSA3045E,RSA3G123456789,0.3.0\n", 0, 0, 0, 0, 0, 601, 3000, kStart, false, false, false, "---", 1, 0, 0, -1},
    {"Rigol Technologies,DSA815,DSA8A12,00.01.19.00.02\n", 0, 0, 0, 0, 0, 601, 3000, kStart, false, false, false, "---", 1, 0, 0, -1},
    // Siglent SSA3000X and its relabelled models: [SSA] Samples points, four-field firmware.
    {"Siglent Technologies,SSA3021X,SSA3XAAQ123456,3.2.2.5.1R2\n", 2, 0, 1, 0, 0, 751, 8000, {-20, 0, 9000, 2100 * M}, false, false, false, "SIG SSA 3.2.2.5.1R2", 0, 0, 0, 3020205},
    {"Siglent Technologies,SSA3032X,SSA3XCAQ123456,2.1.1.2\n", 2, 0, 1, 0, 0, 751, 8000, {-20, 0, 9000, 3200 * M}, false, false, false, "SIG SSA 2.1.1.2", 0, 2, 2, 2010102},
    {"Siglent Technologies,SSA3075X,SSA3XDAQ123456,2.1.1.1\n", 2, 0, 1, 0, 0, 751, 8000, {-20, 0, 9000, 7500 * M}, false, false, false, "SIG SSA 2.1.1.1", 0, 2, 2, 2010101},
    {"B&K Precision,2682,BK26820001,3.2.2.5\n", 2, 0, 1, 0, 0, 751, 8000, {-20, 0, 9000, 3200 * M}, false, false, false, "BK 2682 3.2.2.5", 0, 0, 0, 3020205},
    {"B&K Precision,2683,BK26830001,3.2.2.5\n", 2, 0, 1, 0, 0, 751, 8000, {-20, 0, 9000, 3200 * M}, false, false, false, "BK 2683 3.2.2.5", 0, 0, 0, 3020205},
    {"Teledyne LeCroy,T3SA3100,T3SA31000001,3.2.2.5\n", 2, 0, 1, 0, 0, 751, 8000, {-20, 0, 9000, 2100 * M}, false, false, false, "T3SA3100 3.2.2.5", 0, 0, 0, 3020205},
    {"Teledyne LeCroy,T3SA3200,T3SA32000001,3.2.2.5\n", 2, 0, 1, 0, 0, 751, 8000, {-20, 0, 9000, 3200 * M}, false, false, false, "T3SA3200 3.2.2.5", 0, 0, 0, 3020205},
    {"Vendor,SPA921X,SPA9210001,3.2.2.5\n", 2, 0, 1, 0, 0, 751, 8000, {-20, 0, 9000, 2100 * M}, false, false, false, "SPA921 3.2.2.5", 0, 0, 0, 3020205},
    {"Vendor,SPA932X,SPA9320001,3.2.2.5\n", 2, 0, 1, 0, 0, 751, 8000, {-20, 0, 9000, 3200 * M}, false, false, false, "SPA932 3.2.2.5", 0, 0, 0, 3020205},
    // SVA and SHA: five-field firmware, generator from 100 kHz.
    {"Siglent Technologies,SVA1032X,SVA1XEAX123456,2.2.1.2.5\n", 2, 0, 2, 0, 0, 751, 8000, {-20, 0, 100000, 3200 * M}, false, false, false, "SIG SVA-2.2.1.2.5", 0, 0, 0, 202010205},
    {"Siglent Technologies,SVA1015X,SVA1XDAX123456,2.2.1.2.5\n", 2, 0, 2, 0, 0, 751, 8000, {-20, 0, 100000, 1500 * M}, false, false, false, "SIG SVA-2.2.1.2.5", 0, 0, 0, 202010205},
    {"Siglent Technologies,SVA1075X,SVA1XFAX123456,2.2.1.2.4\n", 2, 0, 2, 0, 0, 751, 8000, {-40, 0, 100000, 7500 * M}, false, false, false, "SIG SVA-2.2.1.2.4", 1, 0, 0, 202010204},
    {"Siglent Technologies,SHA851A,SHA8XAAX123456,1.1.1.1.1\n", 2, 0, 2, 0, 0, 751, 8000, {-20, 0, 100000, 3600 * M}, false, false, false, "SIG SHA-1.1.1.1.1", 0, 0, 0, 101010101},
    {"Siglent Technologies,SHA852A,SHA8XBAX123456,1.1.1.1.1\n", 2, 0, 2, 0, 0, 751, 8000, {-20, 0, 100000, 7500 * M}, false, false, false, "SIG SHA-1.1.1.1.1", 0, 0, 0, 101010101},
    {"Siglent Technologies,SHA862A,SHA8XCAX123456,1.1.1.1.1\n", 2, 0, 2, 0, 0, 751, 8000, {-20, 0, 100000, 7500 * M}, false, false, false, "SIG SHA-1.1.1.1.1", 0, 0, 0, 101010101},
    // SSA3000X Plus (blanks removed before the model test) and -R.
    {"Siglent Technologies,SSA3032X Plus,SSA3PCAQ123456,3.2.2.5.1\n", 2, 0, 3, 0, 0, 751, 2000, {-20, 0, 100000, 3200 * M}, false, false, false, "SIG SSAP-3.2.2.5.1", 0, 0, 0, 302020501},
    {"Siglent Technologies,SSA3015X Plus,SSA3PAAQ123456,3.2.2.5.1\n", 2, 0, 3, 0, 0, 751, 2000, {-20, 0, 100000, 1500 * M}, false, false, false, "SIG SSAP-3.2.2.5.1", 0, 0, 0, 302020501},
    {"Siglent Technologies,SSA3021X Plus,SSA3PBAQ123456,3.2.2.5.1\n", 2, 0, 3, 0, 0, 751, 2000, {-20, 0, 100000, 2100 * M}, false, false, false, "SIG SSAP-3.2.2.5.1", 0, 0, 0, 302020501},
    {"Siglent Technologies,SSA3075X Plus,SSA3PDAQ123456,3.2.2.5.1\n", 2, 0, 3, 0, 0, 751, 2000, {-40, 0, 100000, 7500 * M}, false, false, false, "SIG SSAP-3.2.2.5.1", 0, 0, 0, 302020501},
    {"Siglent Technologies,SSA3032X-R,SSA3RAAQ123456,3.2.2.5.1\n", 2, 0, 4, 0, 0, 751, 2000, {-40, 0, 100000, 3200 * M}, true, false, false, "SIG SSAR-3.2.2.5.1", 0, 0, 0, 302020501},
    {"Siglent Technologies,SSA3050X-R,SSA3RBAQ123456,3.2.2.5.1\n", 2, 0, 4, 0, 0, 751, 2000, {-40, 0, 100000, 5 * G}, true, false, false, "SIG SSAR-3.2.2.5.1", 0, 0, 0, 302020501},
    {"Siglent Technologies,SSA3075X-R,SSA3RCAQ123456,3.2.2.5.1\n", 2, 0, 4, 0, 0, 751, 2000, {-40, 0, 100000, 7500 * M}, true, false, false, "SIG SSAR-3.2.2.5.1", 0, 0, 0, 302020501},
    {"Siglent Technologies,SSA5083A,SSA5XAAQ123456,1.2.1.3.1\n", 2, 0, 5, 0, 0, 751, 2000, {-40, 0, 100000, 1 * G}, true, false, false, "SIG SSA5K-1.2.1.3.1", 0, 0, 0, 102010301},
    {"Siglent Technologies,SSA5085A,SSA5XBAQ123456,1.2.1.3.1\n", 2, 0, 5, 0, 0, 751, 2000, {-40, 0, 100000, 1 * G}, true, false, false, "SIG SSA5K-1.2.1.3.1", 0, 0, 0, 102010301},
    // ESA and RESA: only the minimum level changes; "RESA3G" also holds "ESA3G".
    {"Siglent Technologies,ESA3G,ESA3XAAQ123456,3.2.2.5.1\n", 2, 0, 3, 0, 0, 751, 2000, kStart, false, false, false, "SIG ESA3G-3.2.2.5.1", 0, 0, 0, 302020501},
    {"Siglent Technologies,ESA5G,ESA5XAAQ123456,3.2.2.5.1\n", 2, 0, 3, 0, 0, 751, 2000, kStart, false, false, false, "SIG ESA5G-3.2.2.5.1", 0, 0, 0, 302020501},
    {"Siglent Technologies,ESA7G,ESA7XAAQ123456,3.2.2.5.1\n", 2, 0, 3, 0, 0, 751, 2000, kStart, false, false, false, "SIG ESA7G-3.2.2.5.1", 0, 0, 0, 302020501},
    {"Siglent Technologies,RESA3G,RES3XAAQ123456,3.2.2.5.1\n", 2, 0, 4, 0, 0, 751, 2000, {-40, 0, 9000, 7500 * M}, true, false, false, "SIG RESA3G-3.2.2.5.1", 0, 0, 0, 302020501},
    {"Siglent Technologies,RESA5G,RES5XAAQ123456,3.2.2.5.1\n", 2, 0, 4, 0, 0, 751, 2000, {-40, 0, 9000, 7500 * M}, true, false, false, "SIG RESA5G-3.2.2.5.1", 0, 0, 0, 302020501},
    {"Siglent Technologies,RESA7G,RES7XAAQ123456,3.2.2.5.1\n", 2, 0, 4, 0, 0, 751, 2000, {-40, 0, 9000, 7500 * M}, true, false, false, "SIG RESA7G-3.2.2.5.1", 0, 0, 0, 302020501},
    // A Siglent-family label whose model no row names.
    {"Siglent Technologies,SDG2042X,SDG2X123,2.1.1.1\n", 0, 0, 0, 0, 0, 751, 3000, kStart, false, false, false, nullptr, 1, 0, 0, -1},
    // A malformed firmware field: 0, one red line, and the identification still completes.
    {"Siglent Technologies,SVA1032X,SVA1XEAX123456,2.2.1\n", 2, 0, 2, 0, 0, 751, 8000, {-20, 0, 100000, 3200 * M}, false, false, false, "SIG SVA-2.2.1", 1, 0, 1, 0},
    // R&S, Hameg.
    {"Rohde&Schwarz,FPC1000,1328.6660K02/102345,1.30\n", 4, 0, 0, 0, 0, 600, 8000, {-30, 0, 5000, 3 * G}, false, false, false, "RS FPC 1.30", 0, 0, 0, -1},
    {"Rohde&Schwarz,FPC1500,1328.6660K02/101235,1.40\n", 4, 0, 0, 0, 0, 600, 8000, {-30, 0, 5000, 3 * G}, false, false, false, "RS FPC 1.40", 1, 0, 0, -1},
    {"Rohde&Schwarz,FPH,1321.1111K13/100001,1.60\n", 5, 0, 0, 0, 0, 700, 8000, {-40, 0, 5000, 3 * G}, false, false, false, "RS FPH 1.60", 0, 0, 0, -1},
    {"Hameg Instruments,HMS3010,012345678,1.5\n", 3, 0, 0, 0, 0, 501, 8000, kStart, false, false, false, "Hameg HMS ", 0, 0, 0, -1},
    // OWON and its labels.
    {"OWON,XSA1036-TG,2052004,V3.3.0\r\n", 6, 0, 0, 0, 1, 601, 8000, kStart, false, false, false, "OWON XSA-V3.3.0", 0, 0, 0, -1},
    {"OWON,XSA815-TG,2052005,V3.3.0\r\n", 6, 0, 0, 0, 2, 375, 8000, kStart, false, false, false, "OWON XSA-V3.3.0", 0, 0, 0, -1},
    {"OWON,NSA1015-TG,2052006,V3.3.0\r\n", 6, 0, 0, 0, 1, 601, 8000, kStart, false, false, false, "OWON XSA-V3.3.0", 0, 0, 0, -1},
    {"OWON,HSA1016-TG,2052007,V3.3.0\r\n", 7, 0, 0, 0, 0, 601, 8000, kStart, false, false, false, "OWON HSA-V3.3.0", 0, 0, 0, -1},
    {"Multicomp Pro,MP700022,2052008,V3.3.0\r\n", 6, 0, 0, 0, 1, 601, 8000, kStart, false, false, false, "OWON XSA-V3.3.0", 0, 0, 0, -1},
    {"Multicomp Pro,MP700023,2052008,V3.3.0\r\n", 6, 0, 0, 0, 1, 601, 8000, kStart, false, false, false, "OWON XSA-V3.3.0", 0, 0, 0, -1},
    {"Multicomp Pro,MP700777,2052008,V3.3.0\r\n", 6, 0, 0, 0, 1, 601, 8000, kStart, false, false, false, "OWON XSA-V3.3.0", 0, 0, 0, -1},
    {"Multicomp Pro,MP700852,2052009,V3.3.0\r\n", 6, 0, 0, 0, 2, 375, 8000, kStart, false, false, false, "OWON XSA-V3.3.0", 0, 0, 0, -1},
    {"Multicomp Pro,MP700853,2052009,V3.3.0\r\n", 6, 0, 0, 0, 2, 375, 8000, kStart, false, false, false, "OWON XSA-V3.3.0", 0, 0, 0, -1},
    {"Multicomp Pro,MP700506,2052010,V3.3.0\r\n", 7, 0, 0, 0, 0, 601, 8000, kStart, false, false, false, "OWON HSA-V3.3.0", 0, 0, 0, -1},
    {"Multicomp Pro,MP700507,2052010,V3.3.0\r\n", 7, 0, 0, 0, 0, 601, 8000, kStart, false, false, false, "OWON HSA-V3.3.0", 0, 0, 0, -1},
    // UNI-T; a model none of the four names stays family 9 without a message.
    {"UNI-T,UTS3036B,3036B2021001,V1.01.0001\r\n", 9, 0, 0, 2, 0, 601, 4000, kStart, false, false, false, "UTS3036 V1.01.0001", 0, 0, 0, -1},
    {"UNI-T,UTS3021B,3021B2021001,V1.01.0001\r\n", 9, 0, 0, 2, 0, 601, 4000, kStart, false, false, false, "UTS3021 V1.01.0001", 0, 0, 0, -1},
    {"UNI-T,UTS1032,1032A2021001,V1.01.0001\r\n", 9, 0, 0, 1, 0, 601, 4000, kStart, false, false, false, "UTS1032 V1.01.0001", 0, 0, 0, -1},
    {"UNI-T,UTS1015,1015A2021001,V1.01.0001\r\n", 9, 0, 0, 1, 0, 601, 4000, kStart, false, false, false, "UTS1015 V1.01.0001", 0, 0, 0, -1},
    {"UNI-T,UTS5000,5000A2021001,V1.01.0001\r\n", 9, 0, 0, 0, 0, 601, 4000, kStart, false, false, false, nullptr, 0, 0, 0, -1},
    // No reply ("0") and a maker no row names.
    {"0", 0, 0, 0, 0, 0, 601, 3000, kStart, false, false, false, nullptr, 1, 0, 0, -1},
    {"Acme,SA9000,123456789,1.0\n", 0, 0, 0, 0, 0, 601, 3000, kStart, false, false, false, nullptr, 1, 0, 0, -1},
};
// clang-format on

TEST(AnalyzerIdentificationTest, EveryTableRow) {
    const Settings settings;  // Samples: FPC 600, FPH 700, RSA 801, SSA 751
    for (const Row& row : kRows) {
        // The rows have no names, so the reply itself is printed with any failure to tell which
        // row broke.
        SCOPED_TRACE(row.reply);
        // Constructed anew for each row, so no earlier row's flags, limits or codes can reach this
        // identification; carrying state over is tested in
        // NothingCarriedFromThePreviousIdentification.
        const InstrumentState fresh;
        // The reply goes in with its line end kept: "\n" for most makers, "\r\n" for the OWON,
        // Multicomp Pro and UNI-T rows.
        const IdentificationResult r = IdentifyAnalyzer(QString::fromLatin1(row.reply), settings, fresh);
        const InstrumentState& s = r.state;
        // Every code is compared, zeros included, so a row expecting family 0 also checks that no
        // model or sub-model code is left set.
        EXPECT_EQ(s.InstrumentFamily, row.family);
        EXPECT_EQ(s.InstrumentModel, row.model);
        EXPECT_EQ(s.SiglentSubModel, row.siglent);
        EXPECT_EQ(s.UnitSubModel, row.unit);
        EXPECT_EQ(s.OwonSubModel, row.owon);
        // The expected 600, 700, 801 and 751 match the default Samples values noted above; other
        // counts, such as 501 for the Hameg row or 375 for OWON sub-model 2, are listed as the
        // table gives them.
        EXPECT_EQ(s.SweepPoints, row.points);
        EXPECT_EQ(s.ModelSweepDelayMs, row.delay);
        // The four generator limits are compared one by one rather than as a whole, so a failure
        // names the field that differs.
        EXPECT_EQ(s.TrackingGeneratorLimits.MinLevelDbm, row.tg.MinLevelDbm);
        EXPECT_EQ(s.TrackingGeneratorLimits.MaxLevelDbm, row.tg.MaxLevelDbm);
        EXPECT_EQ(s.TrackingGeneratorLimits.MinFreqHz, row.tg.MinFreqHz);
        EXPECT_EQ(s.TrackingGeneratorLimits.MaxFreqHz, row.tg.MaxFreqHz);
        EXPECT_EQ(s.RealTimeCapable, row.realTime);
        EXPECT_EQ(s.RigolBigEndianBlock, row.bigEndian);
        EXPECT_EQ(s.RsaReadingsInDbm, row.dbm);
        // A null panel in the row means the result must carry no text at all, not an empty one.
        // value_or turns a missing text into "<unset>", so it fails visibly instead of comparing
        // equal to an empty expectation.
        if (row.panel)
            EXPECT_EQ(r.panelText.value_or(QStringLiteral("<unset>")), QString::fromLatin1(row.panel));
        else
            EXPECT_FALSE(r.panelText.has_value()) << r.panelText->toStdString();
        // On a mismatch the box texts are printed joined by '|', so the unexpected or missing box
        // can be read off the failure.
        EXPECT_EQ(r.messageBoxes.size(), row.boxes) << r.messageBoxes.join('|').toStdString();
        EXPECT_EQ(r.memoLines.size(), row.memo);
        int red = 0;
        for (const auto& line : r.panelLines) red += line.colour == kMessageRed;
        EXPECT_EQ(red, row.redLines);
        if (row.firmware >= 0) {
            EXPECT_EQ(s.FirmwareVersion, row.firmware);
        }
        // The serial number is the third field, blanks removed; the Hameg row does not split, and
        // without a matching vendor row nothing is split.
        const QStringList fields = QString::fromLatin1(row.reply).remove(' ').trimmed().split(',');
        // The condition looks at family 3 and the maker text, not at family 0, so the unsupported
        // Rigols and the SDG2042X row still expect a serial. "0" splits into one field, so its
        // serial stays empty. Example: "Rohde&Schwarz,FPC1000,1328.6660K02/102345,1.30\n" trims to
        // four fields and expects "1328.6660K02/102345".
        const bool split = row.family != 3 && fields.size() >= 3 && !fields[0].startsWith("Acme");
        const QString serial = split ? fields[2] : QString();
        EXPECT_EQ(s.AnalyzerSerialNumber, serial);
    }
}

// Exact texts, where EveryTableRow only counts boxes and lines, and the zero-span options the
// table does not hold.
TEST(AnalyzerIdentificationTest, MessagesAndWarningTexts) {
    const Settings settings;
    const InstrumentState fresh;
    // Every run starts from the same default settings and fresh state, so the cases below cannot
    // affect each other.
    auto run = [&](const char* reply) {
        return IdentifyAnalyzer(QString::fromLatin1(reply), settings, fresh);
    };

    const auto none = run("0");
    ASSERT_EQ(none.messageBoxes.size(), 1);
    // The box joins message 306, a fixed text, the reply "0" and message 307, each separated by
    // "\n\r", with an empty piece between the reply and 307.
    EXPECT_EQ(none.messageBoxes[0], MessageText(306) + "\n\rV09.19\n\r0\n\r\n\r" + MessageText(307));

    // The FPC warning names the model and the release taken from the reply, even with a serial as
    // short as "1328/1".
    const auto fpc = run("Rohde&Schwarz,FPC1000,1328/1,1.40\n");
    ASSERT_EQ(fpc.messageBoxes.size(), 1);
    EXPECT_EQ(fpc.messageBoxes[0],
              "Warning: FPC1000 firmware release 1.40 is not supported to work with Quorvel. "
              "Quorvel is based on V1.30 ");

    // 2.2.1.2.4 is one step below the 2.2.1.2.5 the text names, as in the SVA1075X row that
    // expects one box. Unlike the FPC warning, this text names no release from the reply.
    const auto sva = run("Siglent Technologies,SVA1032X,SVA1X,2.2.1.2.4\n");
    ASSERT_EQ(sva.messageBoxes.size(), 1);
    EXPECT_EQ(sva.messageBoxes[0],
              "Warning: SVA firmware release is not supported to work with Quorvel. "
              "Quorvel is based on V2.2.1.2.5 ");

    // Both messages go to the memo, but the panel gets an empty line and then only message 178;
    // message 179 appears only in the memo. Only the second panel line's colour is checked here.
    const auto ssa = run("Siglent Technologies,SSA3032X,SSA3X,2.1.1.2\n");
    EXPECT_EQ(ssa.memoLines, QStringList({MessageText(178), MessageText(179)}));
    ASSERT_EQ(ssa.panelLines.size(), 2);
    EXPECT_EQ(ssa.panelLines[0].text, QString());
    EXPECT_EQ(ssa.panelLines[1].text, MessageText(178));
    EXPECT_EQ(ssa.panelLines[1].colour, kMessageRed);

    // ZeroSpanOptions is compared as a whole, in field order. The UNI-T case below expects no
    // value at all, which is distinct from the {false, false} of the RSA.
    EXPECT_EQ(run("Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n").zeroSpan,
              (ZeroSpanOptions{true, true}));
    EXPECT_EQ(run("Rigol Technologies,RSA5065,RSA5B123456789,0.3.0\n").zeroSpan,
              (ZeroSpanOptions{false, false}));
    EXPECT_EQ(run("Siglent Technologies,SSA3032X,SSA3X,3.2.2.5\n").zeroSpan, (ZeroSpanOptions{true, false}));
    EXPECT_FALSE(run("UNI-T,UTS1015,1015A,V1\n").zeroSpan.has_value());
}

// The calls are chained: each identification gets the state the previous one returned, as happens
// when instruments are connected one after another.
TEST(AnalyzerIdentificationTest, NothingCarriedFromThePreviousIdentification) {
    Settings settings;
    // Not the default, so the SSA3021X identification below can show that its point count comes
    // from this setting.
    settings.SSA_Samples = 1001;
    InstrumentState state;
    // A DSA815 sets the big-endian flag and a 1.5 GHz generator.
    state =
        IdentifyAnalyzer("Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n", settings, state).state;
    // An assertion rather than an expectation: if the DSA815 did not set the flag, the check below
    // that the ESA clears it would prove nothing.
    ASSERT_TRUE(state.RigolBigEndianBlock);
    // An ESA names only the generator's minimum level: the others are a fresh program's; the
    // flag and an RSA model text are gone.
    state.RigolModelText = QStringLiteral("3030");
    // RigolModelText was set by hand just before, so clearing it shows the reset covers fields the
    // ESA row never names.
    state = IdentifyAnalyzer("Siglent Technologies,ESA3G,ESA3X,3.2.2.5.1\n", settings, state).state;
    // kStart matches the ESA rows of the table, so the 1.5 GHz maximum the DSA815 left behind must
    // be gone.
    EXPECT_EQ(state.TrackingGeneratorLimits, kStart);
    EXPECT_FALSE(state.RigolBigEndianBlock);
    EXPECT_EQ(state.RigolModelText, QString());
    // 751 here, not 1001: the ESA identification does not take SSA_Samples, while the SSA3021X
    // identification below does.
    EXPECT_EQ(state.SweepPoints, 751);
    // The SSA row takes [SSA] Samples, and a later failed identification resets the codes.
    state = IdentifyAnalyzer("Siglent Technologies,SSA3021X,SSA3X,3.2.2.5\n", settings, state).state;
    EXPECT_EQ(state.SweepPoints, 1001);
    // Set by hand, since the SSA3021X row itself is not real time; otherwise the reset by the
    // failed identification would go unseen.
    state.RealTimeCapable = true;
    // The SSA3021X had left sub-model 1, which the "0" reply must clear along with the family.
    state = IdentifyAnalyzer("0", settings, state).state;
    EXPECT_EQ(state.InstrumentFamily, 0);
    EXPECT_EQ(state.SiglentSubModel, 0);
    EXPECT_FALSE(state.RealTimeCapable);
}

// The simulated analyzers answer as the instruments the tables know: each profile's identity,
// sent with its own line end, gives the family its name says and a status-bar text.
TEST(AnalyzerIdentificationTest, EverySimulatedProfileIsIdentifiedAsItsFamily) {
    // Profile name prefixes and the family each must give, with the same family codes as the table
    // rows.
    const std::pair<const char*, int> families[] = {
        {"rigol-", 1},         {"siglent-", 2},       {"bk-", 2},      {"lecroy-", 2},        {"vendor-", 2},
        {"hameg-", 3},         {"rs-fpc", 4},         {"rs-fph", 5},   {"owon-xsa", 6},       {"owon-nsa", 6},
        {"label-mp700022", 6}, {"label-mp700852", 6}, {"owon-hsa", 7}, {"label-mp700506", 7}, {"unit-", 9},
    };
    const Settings settings;
    for (const SimProfile& profile : SimProfiles()) {
        SCOPED_TRACE(profile.name);
        int expected = -1;
        // rfind(prefix, 0) matches only at position 0, so it tests for a prefix. The loop does not
        // stop at a match, so if two prefixes matched, the later entry would win.
        for (const auto& [prefix, family] : families)
            if (profile.name.rfind(prefix, 0) == 0) expected = family;
        // Every profile must match a prefix, so a new profile fails here until its name is listed
        // above.
        ASSERT_NE(expected, -1) << "no family for this profile name";
        // The one RSA the Rigol table does not know.
        if (profile.name == "rigol-rsa3045e") expected = 0;
        // Identity and terminator are joined, so each profile is identified with the line end it
        // sends.
        const auto r = IdentifyAnalyzer(QString::fromStdString(profile.identity + profile.terminator),
                                        settings, InstrumentState{});
        EXPECT_EQ(r.state.InstrumentFamily, expected);
        // Firmware warnings come only from the profiles that carry a warned-about release.
        const bool warned = profile.name == "rs-fpc1500-fw140" || profile.name == "siglent-sva1075x" ||
                            profile.name == "siglent-sva1032x-fw22121";
        // Boxes appear exactly when identification fails or the release is warned about. For
        // example rigol-rsa3045e expects family 0 and therefore a box, matching its table row with
        // one box.
        EXPECT_EQ(r.messageBoxes.isEmpty(), expected != 0 && !warned);
        // A UNI-T model none of the four names leaves the status bar as it was.
        if (expected != 0 && profile.name != "unit-uts5000") {
            ASSERT_TRUE(r.panelText.has_value());
            EXPECT_FALSE(r.panelText->isEmpty());
        }
    }
}

// SplitIdentity gets a reply and the firmware to use when that field is missing. The cases show
// blanks removed from the model (" B C " gives "BC"), the line end dropped, fields past the fourth
// ignored, and the default firmware taken when fewer than four fields are present.
TEST(AnalyzerIdentificationTest, FieldSplit) {
    struct Case {
        const char* reply;
        const char* model;
        const char* serial;
        const char* firmware;
    } const cases[] = {
        {"A, B C ,D,1.2\n", "BC", "D", "1.2"},
        {"A,B\n", "B", "", "0.0.0.0"},  // field 3 missing: the row's default
        {"A", "", "", "0.0.0.0"},
        {"A,B,C,1.2,extra\r\n", "B", "C", "1.2"},
    };
    for (const auto& c : cases) {
        const auto f = SplitIdentity(QString::fromLatin1(c.reply), QStringLiteral("0.0.0.0"));
        EXPECT_EQ(f.model, QString::fromLatin1(c.model)) << c.reply;
        EXPECT_EQ(f.serial, QString::fromLatin1(c.serial)) << c.reply;
        EXPECT_EQ(f.firmware, QString::fromLatin1(c.firmware)) << c.reply;
    }
}

}  // namespace
}  // namespace quorvel
