/*
 * Holds the constant schema of the four package kinds: one layout row per kind and one key table
 * for coverage, generator and Tem, each in the order the keys are written. PackageLayout finds a
 * kind's row by linear search, and the three accessors return their whole table as a span. The
 * save and load code walk these spans, so reordering a table changes the key order in written
 * files but not what a load reads.
 */
#include "measurement/packages.h"

#include <iterator>

namespace quorvel {

namespace {

// Columns: kind, extension, default folder index into PackageFolders, memory folder key, memory
// file key, save title, load title, caption entry. Tem's -1 sends its caption to the EN 61000-4-20
// window.
constexpr PackageKindLayout kKinds[] = {
    {PackageKind::Coverage, "cov", 3, "covpackage", "cov", 269, 255, 1},
    {PackageKind::Generator, "gen", 2, "genpackage", "gen", 270, 256, 2},
    {PackageKind::Immunity, "imm", 1, "immpackage", "imm", 271, 257, 3},
    {PackageKind::Tem, "tem", 4, "tempackage", "tem", 272, 258, -1},
};

// All keys are in [SetUp2] and each control is a grid row number. Rows 1 to 14 each appear once,
// but ATT (row 14) is written ninth, so file order and row order differ from ATT on.
constexpr PackageKey kCoverage[] = {
    {"SetUp2", "FREQ_A", "1", "140000000"},   {"SetUp2", "FREQ_B", "2", "150000000"},
    {"SetUp2", "FREQ_C", "3", "160000000"},   {"SetUp2", "High_Pegel_dbm", "4", "-10"},
    {"SetUp2", "Low_Pegel_dbm", "5", "-120"}, {"SetUp2", "CABLE", "6", "none"},
    {"SetUp2", "AMP", "7", "none"},           {"SetUp2", "ANT", "8", "none"},
    {"SetUp2", "ATT", "14", "auto"},          {"SetUp2", "Det", "9", "POS"},
    {"SetUp2", "Sweep", "10", "auto"},        {"SetUp2", "RBW", "11", "10000"},
    {"SetUp2", "SPAN", "12", "20000"},        {"SetUp2", "PREAMP", "13", "off"},
};

// The first keys go to [SetUp3]; the last four (Freq, Amp, Freq_inc, Amp_inc) go to [SetUp4].
// Defaults such as "1.000.000" are control texts: the generator load copies them unchanged,
// without the dot removal used for coverage.
constexpr PackageKey kGenerator[] = {
    {"SetUp3", "T0", "LabeledEdit1", "0"},
    {"SetUp3", "STEP_U", "LabeledEdit3", "3"},
    {"SetUp3", "T1", "LabeledEdit4", "1000"},
    {"SetUp3", "T2", "LabeledEdit6", "1000"},
    {"SetUp3", "STEP_D", "LabeledEdit7", "3"},
    {"SetUp3", "T3", "LabeledEdit8", "1000"},
    {"SetUp3", "T4", "LabeledEdit9", "1000"},
    {"SetUp3", "FREQ", "LabeledEdit2", "150.000"},
    {"SetUp3", "LPOW", "LabeledEdit5", "-15"},
    {"SetUp3", "HPOW", "LabeledEdit10", "-3"},
    {"SetUp3", "FixFreq1Hz", "Edit6", "100.000"},
    {"SetUp3", "FixFreq2Hz", "Edit7", "300.000"},
    {"SetUp3", "FixFreq3Hz", "Edit8", "600.000"},
    {"SetUp3", "FixFreq4Hz", "Edit2", "900.000"},
    {"SetUp3", "FixFreq5Hz", "Edit3", "1.000.000"},
    {"SetUp3", "FixFreq6Hz", "Edit4", "5.000.000"},
    {"SetUp3", "FixFreq7Hz", "Edit1", "10.000.000"},
    {"SetUp3", "FixFreq8Hz", "Edit32", "50.000.000"},
    {"SetUp3", "FixFreq9Hz", "Edit33", "70.000.000"},
    {"SetUp3", "FixFreq10Hz", "Edit34", "100.000.000"},
    {"SetUp3", "FixFreq11Hz", "Edit35", "500.000.000"},
    {"SetUp3", "FixFreq12Hz", "Edit36", "900.000.000"},
    {"SetUp3", "FixFreq1dBm", "Edit20", "-20"},
    {"SetUp3", "FixFreq2dBm", "Edit21", "-20"},
    {"SetUp3", "FixFreq3dBm", "Edit22", "-20"},
    {"SetUp3", "FixFreq4dBm", "Edit23", "-20"},
    {"SetUp3", "FixFreq5dBm", "Edit24", "-20"},
    {"SetUp3", "FixFreq6dBm", "Edit25", "-20"},
    {"SetUp3", "FixFreq7dBm", "Edit37", "-20"},
    {"SetUp3", "FixFreq8dBm", "Edit38", "-20"},
    {"SetUp3", "FixFreq9dBm", "Edit39", "-20"},
    {"SetUp3", "FixFreq10dBm", "Edit40", "-20"},
    {"SetUp3", "FixFreq11dBm", "Edit41", "-20"},
    {"SetUp3", "FixFreq12dBm", "Edit42", "-20"},
    {"SetUp3", "Band1StartHz", "Edit5", "100.000"},
    {"SetUp3", "Band1StopHz", "Edit9", "100.000.000"},
    {"SetUp3", "Band1StepHz", "Edit26", "10.000"},
    {"SetUp3", "Band1DwellSec", "Edit43", "1000"},
    {"SetUp3", "Band1dBm", "Edit49", "-20"},
    {"SetUp3", "Band2StartHz", "Edit10", "100.000.000"},
    {"SetUp3", "Band2StopHz", "Edit11", "500.000.000"},
    {"SetUp3", "Band2StepHz", "Edit27", "10.000.000"},
    {"SetUp3", "Band2DwellSec", "Edit44", "1000"},
    {"SetUp3", "Band2dBm", "Edit50", "-20"},
    {"SetUp3", "Band3StartHz", "Edit12", "500.000.000"},
    {"SetUp3", "Band3StopHz", "Edit13", "1.000.000.000"},
    {"SetUp3", "Band3StepHz", "Edit28", "10.000.000"},
    {"SetUp3", "Band3DwellSec", "Edit45", "1000"},
    {"SetUp3", "Band3dBm", "Edit51", "-20"},
    {"SetUp3", "Band4StartHz", "Edit14", "1.000.000.000"},
    {"SetUp3", "Band4StopHz", "Edit15", "1.200.000.000"},
    {"SetUp3", "Band4StepHz", "Edit29", "10.000.000"},
    {"SetUp3", "Band4DwellSec", "Edit46", "1000"},
    {"SetUp3", "Band4dBm", "Edit52", "-20"},
    {"SetUp3", "Band5StartHz", "Edit16", "1.200.000.000"},
    {"SetUp3", "Band5StopHz", "Edit17", "1.300.000.000"},
    {"SetUp3", "Band5StepHz", "Edit30", "10.000.000"},
    {"SetUp3", "Band5DwellSec", "Edit47", "1000"},
    {"SetUp3", "Band5dBm", "Edit53", "-20"},
    {"SetUp3", "Band6StartHz", "Edit18", "1.300.000.000"},
    {"SetUp3", "Band6StopHz", "Edit19", "1.500.000.000"},
    {"SetUp3", "Band6StepHz", "Edit31", "10.000.000"},
    {"SetUp3", "Band6DwellSec", "Edit48", "10000"},
    {"SetUp3", "Band6dBm", "Edit54", "-20"},
    {"SetUp4", "Freq", "LabeledEdit17", "150.000"},
    {"SetUp4", "Amp", "LabeledEdit18", "-15"},
    {"SetUp4", "Freq_inc", "LabeledEdit19", "100.000"},
    {"SetUp4", "Amp_inc", "LabeledEdit20", "1"},
};

// Nine keys in the single [Setup] section, each bound to one edit box of the EN 61000-4-20 window.
constexpr PackageKey kTem[] = {
    {"Setup", "DistEutAnt", "Edit3", "3"},   {"Setup", "AntOverGround", "Edit2", "1"},
    {"Setup", "EutHeight", "Edit1", "0.10"}, {"Setup", "SeptHeight", "Edit4", "0.20"},
    {"Setup", "TemFactor", "Edit10", "1"},   {"Setup", "Fkhz", "Edit8", "3"},
    {"Setup", "Xdbuv", "Edit6", "3"},        {"Setup", "Ydbuv", "Edit9", "3"},
    {"Setup", "Zdbuv", "Edit5", "3"},
};

}  // namespace

// A kind with no row in kKinds gets the coverage layout, the first row, rather than a failure.
const PackageKindLayout& PackageLayout(PackageKind kind) {
    for (const PackageKindLayout& layout : kKinds)
        if (layout.kind == kind) return layout;
    return kKinds[0];
}

// The span covers the whole array, so the save and load loops visit every key in table order.
std::span<const PackageKey> CoveragePackageKeys() {
    return kCoverage;
}

std::span<const PackageKey> GeneratorPackageKeys() {
    return kGenerator;
}

std::span<const PackageKey> TemPackageKeys() {
    return kTem;
}

}  // namespace quorvel
