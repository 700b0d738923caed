#pragma once

// The EMC project in memory beside its grid: where project dialogs start, the stamp the caption
// shows, the real-time segment files remembered per analyzer type, the margins and the probe
// geometry that the loaded tables gave, and the package folders. The grid rows themselves live in
// the project grid's ValueListModel. GUI thread only.

#include <QString>

#include <array>

namespace quorvel {

// Rows of the project grid (ValueListEditor1), counted from 1 below the title row. Rows are found
// by number: the language engine translates their keys.
namespace ProjectRow {
enum : int {
    ChartStart = 1,
    ChartStop = 2,
    High = 3,
    Low = 4,
    Limit1 = 6,
    Limit2 = 7,
    Margin1 = 8,
    Margin2 = 9,
    Cable = 11,
    Lisn = 12,
    Amp = 13,
    Ant = 14,
    Seg1Sweep = 16,
    Seg2Sweep = 17,
    Seg1RealTime = 18,
    Seg2RealTime = 19,
    Detector = 21,
    Sweep = 22,
    Rbw = 23,
    DriftSpan = 24,
    QpDwell = 25,
    PreAmp = 26,
    Attenuator = 27,
    Report = 29,
    Impedance = 30,
    Memo = 31,
};
}  // namespace ProjectRow

// Rows of the RF coverage grid (ValueListEditor2 of Frame141).
namespace CoverageRow {
enum : int {
    FreqA = 1,
    FreqB = 2,
    FreqC = 3,
    High = 4,
    Low = 5,
    Cable = 6,
    Amp = 7,
    Ant = 8,
    Detector = 9,
    Sweep = 10,
    Rbw = 11,
    DriftSpan = 12,
    PreAmp = 13,
    Attenuator = 14,
};
}  // namespace CoverageRow

// The coverage chart's (Chart3) correction series.
namespace CoverageSeries {
enum : int { Cable = 4, Amp = 5, Ant = 6 };
}  // namespace CoverageSeries

// Catalogue numbers the project code shows.
namespace project_text {
inline constexpr int kFileNotFound = 20;     // "File not found:"
inline constexpr int kMoreThanOneFile = 21;  // "More than one file found:"
inline constexpr int kNoRtSegSet1 = 112;     // no real-time segments for set 1
inline constexpr int kNoRtSegSet2 = 113;
inline constexpr int kReloadSeg = 120;  // "Info: reload seg files"
inline constexpr int kReloadSegDone = 121;
inline constexpr int kTemLoaded = 124;          // "Info: tem settings loaded"
inline constexpr int kLoadingItems = 125;       // "Info: loading projekt items"
inline constexpr int kLoadFiles = 126;          // "Info: load proj files"
inline constexpr int kLoadFilesDone = 127;      // "Info: load proj files done"
inline constexpr int kLoadProjectTitle = 259;   // "Load emc project"
inline constexpr int kSaveProjectTitle = 273;   // "Save emc project"
inline constexpr int kKeepFile = 324;           // "keep file"
inline constexpr int kCancelSetToNone = 325;    // "Cancel set to none"
inline constexpr int kEditReportCaption = 336;  // "Edit report file"
inline constexpr int kFirstFileTitle = 337;     // "Load Lim1" .. 347 "Load Report"
inline constexpr int kProjectNotSaved = 387;    // a failed project or package save; the old file stays
// "Warning: a calibration or test runs, the immunity project is not loaded"
inline constexpr int kImmunityPackageRefused = 402;
}  // namespace project_text

struct ProjectState {
    // Where the project dialogs start; empty until the first use, which makes it DataRoot + "src/".
    QString ProjectFolder;
    // "[" + name + "]" after a save, "[" + package + " " + name + "]" after a load.
    QString ProjectStampText;
    bool ProjectLoaded = false;
    // The value of the grid row last right-clicked or served by the file button.
    QString SelectedGridFile;
    // Real-time segment files of set 1 and 2 per analyzer type: the names as the project holds
    // them and the grid values they resolve to.
    std::array<QString, 2> RtSegFileNamesR{QStringLiteral("none"), QStringLiteral("none")};
    std::array<QString, 2> RtSegFileNamesS{QStringLiteral("none"), QStringLiteral("none")};
    std::array<QString, 2> RtSegPathsR;
    std::array<QString, 2> RtSegPathsS;
    // Margins in dB below the limits: the peak threshold and the margin lines.
    double Gap1 = 0;
    double Gap2 = 0;
    // Current-probe geometry in metres from the "Lisn/Att Cor" table; 0: no value.
    double I2ELength = 0;
    double I2EDistance = 0;
    // Package folders (absolute), set by the package saves and loads.
    QString CoveragePackageFolder;
    QString GeneratorPackageFolder;
    QString ImmunityPackageFolder;
    QString TemPackageFolder;
};

}  // namespace quorvel
