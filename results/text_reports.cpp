/*
 * Builds the peak, quasi-peak and message reports as lists of lines, joins a list into UTF-8 bytes
 * with CR LF after each line, and writes those bytes through QSaveFile. Building only reads its
 * sources; ReportBytes and WriteWholeFile are the last two steps of a save.
 */
#include "results/text_reports.h"

#include <QRegularExpression>
#include <QSaveFile>

#include "core/message_panel.h"
#include "measurement/peak_results.h"

namespace quorvel {

namespace {

// `List`: the peak lines (PeakTextList) or the quasi-peak lines (QStringList).
template <typename List>
QStringList ListReport(const QString& title, const QString& now, const char* set1, const char* set2,
                       const List& list1, const List& list2, const char* none) {
    // The time text follows the title's trailing space directly, and a blank line comes next.
    QStringList lines = {title + now, QString()};
    const auto addList = [&lines, none](const char* caption, const List& list) {
        lines << QString::fromLatin1(caption);
        // An empty list still gets a line under its caption: the none text.
        if (list.isEmpty()) lines << QString::fromLatin1(none);
        // Entries go through ReportLine, so a gap level vanishes: "100 -NAN 3" becomes "100  3",
        // with both spaces kept.
        for (const QString& entry : list) lines << ReportLine(entry);
    };
    addList(set1, list1);
    addList(set2, list2);
    return lines;
}

}  // namespace

QByteArray ReportBytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

QString ReportLine(const QString& line) {
    // The lookarounds leave NAN inside a longer token alone, so "NANO" and "1.NAN" stay as they
    // are; case is ignored, so "nan" matches too.
    static const QRegularExpression kGap(QStringLiteral("(?<![\\w.])-?NAN(?![\\w.])"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString shown = line;
    shown.remove(kGap);
    return shown;
}

QStringList PeaksReportLines(const PeakResults& peaks, const QString& now) {
    return ListReport(QStringLiteral("Quorvel Pre-Compliance Peaks Report "), now,
                      "peaks set1:", "peaks set2:", peaks.Set(1).peakLines, peaks.Set(2).peakLines,
                      "no peaks found");
}

QStringList QPeaksReportLines(const PeakResults& peaks, const QString& now) {
    return ListReport(QStringLiteral("Quorvel Pre-Compliance Q-Peaks Report "), now,
                      "q-peaks set1:", "q-peaks set2:", peaks.Set(1).qpLines, peaks.Set(2).qpLines,
                      "no q-peaks found");
}

QStringList MessagesReportLines(const MessagePanel& panel, const QString& now) {
    QStringList lines = {QStringLiteral("Quorvel Messages ") + now};
    for (const MessageLine& line : panel.Lines()) lines << line.text;
    return lines;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The commit does not see a failed flush of buffered bytes (no space): flush first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // cancelWriting drops the temporary file, so the file at path stays as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace quorvel
