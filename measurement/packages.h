#pragma once

// The packages of the other work modes: their kinds with folders, dialog titles and memory keys,
// and the one table of each schema: (section, key, control or row, default), in the order the
// keys are written. The generator panel and the EN 61000-4-20 window bind their boxes through
// these tables; nothing else spells these keys or defaults.

#include <span>

namespace quorvel {

enum class PackageKind { Coverage, Generator, Immunity, Tem };

struct PackageKindLayout {
    PackageKind kind;
    const char* extension;  // "cov"
    int defaultFolder;      // index into DataPaths::PackageFolders
    const char* folderKey;  // "covpackage" in emc_prj.ini [Files]
    const char* fileKey;    // "cov"
    int saveTitle;          // catalogue numbers
    int loadTitle;
    int modeIndex;  // entry of ModeCaptionTexts the caption goes to; -1: the package window's own
};

const PackageKindLayout& PackageLayout(PackageKind kind);

// One key of a package file.
struct PackageKey {
    const char* section;  // as written
    const char* key;
    const char* control;  // objectName of the control, or the key text of a grid row
    const char* def;      // what a missing key reads as
};

// *.cov [SetUp2]: control is the coverage grid row number as text ("1" .. "14").
std::span<const PackageKey> CoveragePackageKeys();
// *.gen [SetUp3] then [SetUp4]: controls of the generator panel Form31.
std::span<const PackageKey> GeneratorPackageKeys();
// *.tem [Setup]: controls of the EN 61000-4-20 window Form22.
std::span<const PackageKey> TemPackageKeys();

// *.imm: [SetUp] CAL from the immunity window's "VSWR Bridge" row; per set-up n (sections
// "SetUp0" .. "SetUp3") Start_Hz, Stop_Hz, Single from the set-up, then the grid rows below.
inline constexpr const char* kImmunityBridgeRow = "VSWR Bridge";
inline constexpr const char* kImmunityStepRow = "Freq Step Sweep[%]";
inline constexpr const char* kImmunityDwellRow = "Dwell Time Sweep[s]";
inline constexpr const char* kImmunityModeRow = "Mode";
inline constexpr const char* kImmunityCalRow = "Calibration";
inline constexpr const char* kImmunityProbeRow = "Current Probe";
inline constexpr const char* kImmunityStartRow = "Freq Start Sweep[Hz]";
inline constexpr const char* kImmunityStopRow = "Freq Stop Sweep[Hz]";
inline constexpr const char* kImmunitySingleRow = "Constant Frequency[Hz]";
struct ImmunitySetupDefaults {
    const char* start;
    const char* stop;
    const char* single;
};
inline constexpr ImmunitySetupDefaults kImmunitySetupDefaults[4] = {
    {"150000", "80000000", "15000"},
    {"150000", "80000000", "15000"},
    {"1000000", "400000000", "1000000"},
    {"1000000", "400000000", "1000000"},
};

}  // namespace quorvel
