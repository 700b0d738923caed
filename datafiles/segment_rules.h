// Segment files (*.seg, *.seg_rt*): the keys of one segment in [Data], and the rules by which the
// measurement engine accepts a file into its segment table.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace quorvel {

class IniFile;
class MessageCatalogue;

// Key prefixes; a key is the prefix followed by the segment number ("PreAmp1", "SCPI_A_3").
namespace seg_key {
inline const QString kStart = QStringLiteral("FRQa__");
inline const QString kStop = QStringLiteral("FRQb__");
inline const QString kBandwidth = QStringLiteral("BW____");
inline const QString kSweep = QStringLiteral("Sweep_");
inline const QString kAttenuation = QStringLiteral("Att___");
inline const QString kPreAmp = QStringLiteral("PreAmp");
inline const QString kDetector = QStringLiteral("Detector");
inline const QString kRtBandwidth = QStringLiteral("RT__BW");
inline const QString kRtAcquisition = QStringLiteral("RT_AQT");
inline const QString kRtWindow = QStringLiteral("RT_WIN");
inline const QString kFilterBandwidth = QStringLiteral("FLT_BW");
inline const QString kScriptBefore = QStringLiteral("SCPI_A_");
inline const QString kScriptAfter = QStringLiteral("SCPI_B_");
}  // namespace seg_key

// The segment tables of the measurement engine hold this many segments.
inline constexpr int kMaxSegments = 1000;
// The highest segment number the engine's reader looks for.
inline constexpr int kHighestSegmentNumber = 9000;

// One segment of a measurement plan.
struct Seg {
    int nr = 0;
    qint64 Start = 0;  // Hz
    qint64 Stop = 0;   // Hz
    QString bw;        // resolution bandwidth, Hz as text
    int Sweep = 0;     // ms
    QString RT_BW;     // "RBW1" .. "RBW6" or empty
    QString RT_AQT;    // acquisition time in seconds as text ("0.032")
    QString RT_Win;    // FFT window word or empty
    QString Flt;       // receiver filter "3dB"/"6dB" as written, or empty
    int Att = 0;       // dB; -1 automatic
    QString PreAmp;    // "off", "on", "on1", "on2", "on3"
    int color = 0;
    QString Det;  // detector word
    qint64 Max_Sweep = 0;
    QString SCPI_A;  // relay script before the segment
    QString SCPI_B;  // relay script after it
};

// What the engine's reader made of a file.
struct SegmentFileReading {
    bool FileFound = false;
    // The segments in order; on failure the values filled up to the failing rule. Empty for a
    // file of more segments than the tables hold.
    std::vector<Seg> Segments;
    qint64 TotalSweepMs = 0;  // sum of the sweep times
    // Empty when the file was accepted; else the error box's text.
    QString Error;
    bool Accepted() const { return FileFound && Error.isEmpty(); }
};

// The engine's rules on an opened segment file, in order; the first that fails gives the error
// text ("Segment File Error Seg:" followed by a segment number and what failed). A file of more
// than 1000 segments is refused with "Seg Count>>:" followed by the count.
SegmentFileReading ApplySegmentRules(const IniFile& file, const MessageCatalogue& catalogue);

// The same for a path; FileFound false (and nothing else) when no file is there. The path is taken
// as given (resolve it first).
SegmentFileReading ReadSegmentFile(const QString& path, const MessageCatalogue& catalogue);

// The detector words a segment may hold.
const QStringList& DetectorWords();
// A detector text in upper case with the long forms POSPEAK, NORMAL, NEGPEAK as POS, NORM, NEG.
QString NormalDetector(const QString& text);

}  // namespace quorvel
