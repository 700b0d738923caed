#pragma once

// The plain-text reports of the main window's "Save to File" entries: the peak lists, the
// quasi-peak lists and the message panel. Each is built whole in memory (CR LF after every line)
// and written through QSaveFile, so a failed save changes neither an old file nor the lists.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvel {

class MessagePanel;
struct PeakResults;

// Catalogue numbers of the report and picture dialogs.
namespace ReportMessage {
inline constexpr int kSavePeaks = 276;     // "Save peaks to file"
inline constexpr int kSaveMessages = 277;  // "Save messages to file"
inline constexpr int kSaveQPeaks = 308;    // "Save q-peaks to file"
inline constexpr int kSavePng = 309;       // "Save png file"
inline constexpr int kNotSaved = 372;      // "Error: file not saved, the old file is kept:"
inline constexpr int kSaveSvg = 398;       // "Save svg file"
}  // namespace ReportMessage

// The lines joined, each followed by CR LF, as UTF-8.
QByteArray ReportBytes(const QStringList& lines);

// A list line as a report shows it: a level that was never measured (a gap, which the number
// formatter writes "NAN") is left empty.
QString ReportLine(const QString& line);

// "Quorvel Pre-Compliance Peaks Report " + now, an empty line, "peaks set1:", ListBox1 or
// "no peaks found", "peaks set2:", ListBox7 or "no peaks found".
QStringList PeaksReportLines(const PeakResults& peaks, const QString& now);
// The same shape for the quasi-peak lists ListBox2 and ListBox8.
QStringList QPeaksReportLines(const PeakResults& peaks, const QString& now);
// "Quorvel Messages " + now, then every line of the panel; the panel itself is not touched.
QStringList MessagesReportLines(const MessagePanel& panel, const QString& now);

// Writes the bytes through QSaveFile; false when the file could not be written (an old file is
// kept).
bool WriteWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace quorvel
