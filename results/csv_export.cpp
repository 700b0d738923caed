/*
 * Turns the chosen chart traces and peak lists into CSV bytes, and reads trace columns of such a
 * file back into the chart. On export, CsvExportBytes writes one header line and then rows 0 to
 * the last index any chosen block fills. A RowWriter, set up once from the choices, joins each
 * field with the separator, encloses it and sets its decimal mark, and flushes each line with CR
 * LF. On import, ImportCsvBytes decodes the text and finds column pairs in the header. It clears
 * only the series it found and adds each row's parsable points, with frequency divided by 1000.
 * ImportCsvFile first reads the file and refuses it without touching the chart.
 */
#include "results/csv_export.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include "core/decimal_separator.h"
#include "core/delimited_field.h"
#include "core/message_catalogue.h"
#include "core/number_format.h"
#include "measurement/peak_results.h"
#include "platform/chart/chart_model.h"
#include "platform/ini/file_read.h"
#include "platform/ini/text_file.h"
#include "results/chart_files.h"
#include "results/text_reports.h"

namespace quorvel {

namespace {

const QString kQuote = QStringLiteral("\"");

// Links one data box to the chart series it exports and the two header names of its column pair.
struct TraceBlock {
    CsvBlock block;
    int series;
    const char* freqName;
    const char* levelName;
};

// The header loop and the row loop both walk this table in the same order, so each row's values
// stay under their header names; Math's level column is named "MathResult".
constexpr TraceBlock kTraceBlocks[] = {
    {CsvBlock::Set1, ChartRole::Set1, "Set1_Freq[Hz]", "Set1_Level[dBuV]"},
    {CsvBlock::Set2, ChartRole::Set2, "Set2_Freq[Hz]", "Set2_Level[dBuV]"},
    {CsvBlock::Raw1, ChartRole::Raw1, "Raw1_Freq[Hz]", "Raw1_Level[dBuV]"},
    {CsvBlock::Raw2, ChartRole::Raw2, "Raw2_Freq[Hz]", "Raw2_Level[dBuV]"},
    {CsvBlock::Math, ChartRole::Math, "Math_Freq[Hz]", "MathResult"},
};

// Ten header names per chosen peak set, each given a "Set1_" or "Set2_" prefix; their order
// matches the ten fields WritePeakFields writes per row, five from the peak line and five from its
// re-measurement.
constexpr const char* kPeakNames[] = {
    "Peaks_Nb",     "Peaks_Det",     "Peaks_Freq[kHz]",     "Peaks_Level[dBuV]",     "Peaks_Lim[dBuV]",
    "Remeasure_Nb", "Remeasure_Det", "Remeasure_Freq[kHz]", "Remeasure_Level[dBuV]", "Remeasure_Lim[dBuV]",
};

// A peak or re-measure line field, as the export takes it.
QString CsvLineField(const QString& line, int n) {
    return GetDelimitedField(line, QLatin1Char(';'), n);
}

// Builds one output line at a time: fields are joined by the separator and each is wrapped in the
// enclosure; EndLine moves the line into the byte buffer and starts the next one.
class RowWriter {
  public:
    // Each index is clamped into its choice list, so an out-of-range choice takes the nearest end:
    // separator 7 with five choices gives index 4, "|", and -1 gives index 0, ";".
    RowWriter(const CsvChoices& c)
        : separator_(
              SeparatorChoices()[size_t(std::clamp(c.separator, 0, int(SeparatorChoices().size()) - 1))]
                  .value),
          enclosure_(
              EnclosureChoices()[size_t(std::clamp(c.enclosure, 0, int(EnclosureChoices().size()) - 1))]
                  .value),
          decimalMark_(
              DecimalMarkChoices()[size_t(std::clamp(c.decimalMark, 0, int(DecimalMarkChoices().size()) - 1))]
                  .value) {}

    void Text(const QString& text) {
        // The separator goes only before the second and later fields; first_ is reset by EndLine,
        // so no line starts with one.
        if (!first_) line_ += separator_;
        first_ = false;
        // The enclosure wraps empty text too, so with the quote choice an empty field is written
        // as two quote characters.
        line_ += enclosure_ + text + enclosure_;
    }
    // A number field: its decimal mark becomes the chosen one.
    void Number(QString text) {
        // Every '.' or ',' becomes the chosen mark, so "12.50" with the comma choice is written as
        // "12,50".
        if (decimalMark_ == QLatin1String(","))
            text.replace(QLatin1Char('.'), QLatin1Char(','));
        else
            text.replace(QLatin1Char(','), QLatin1Char('.'));
        Text(text);
    }
    // Keeps the column count of a row when a block has no value for it.
    void Empty(int count) {
        for (int i = 0; i < count; ++i) Text(QString());
    }
    void EndLine(QByteArray& out) {
        out += line_.toLatin1();
        out += "\r\n";
        line_.clear();
        // Without this reset the next line would begin with a separator.
        first_ = true;
    }

  private:
    QString separator_;
    QString enclosure_;
    QString decimalMark_;
    QString line_;
    bool first_ = true;
};

// Writes the ten fields of row r for one peak set. Fields 0, 6, 1, 2 and 4 of the peak line fill
// Nb, Det, Freq, Level and Lim. Rows past the peak list get five empty fields.
void WritePeakFields(RowWriter& w, const PeakSetResults& set, int r) {
    const PeakTextList& peaks = set.peakTexts;
    QString peakLine;
    if (r < peaks.size()) {
        peakLine = peaks[r];
        w.Number(CsvLineField(peakLine, 0));
        w.Text(CsvLineField(peakLine, 6));
        w.Number(CsvLineField(peakLine, 1));
        w.Number(CsvLineField(peakLine, 2));
        w.Number(CsvLineField(peakLine, 4));
    } else {
        w.Empty(5);
    }
    // The re-measurement of this peak: the last quasi-peak line with its number. A peak number
    // that is no integer matches nothing, and a quasi-peak line whose number is none is passed
    // over, so the row keeps all its fields.
    const std::optional<int> number = r < peaks.size() ? ParsePlainInt(CsvLineField(peakLine, 0)) : 0;
    const QString* match = nullptr;
    if (number)
        for (const QString& qp : set.qpTexts)
            if (ParsePlainInt(CsvLineField(qp, 0)) == number) match = &qp;
    if (!match) {
        w.Empty(5);
        return;
    }
    // The re-measure fields take number, frequency and level from the quasi-peak line, the
    // detector is always "QP", and the limit comes from field 5 of the peak line, not from the
    // quasi-peak line.
    w.Number(CsvLineField(*match, 0));
    w.Text(QStringLiteral("QP"));
    w.Number(CsvLineField(*match, 3));
    w.Number(CsvLineField(*match, 4));
    w.Number(CsvLineField(peakLine, 5));
}

}  // namespace

// Built once on first call; CsvChoices::separator indexes this order, so its default 0 is ";".
const std::vector<RG>& SeparatorChoices() {
    static const std::vector<RG> kChoices = {
        {QStringLiteral("n;n"), QStringLiteral(";")}, {QStringLiteral("n,n"), QStringLiteral(",")},
        {QStringLiteral("n n"), QStringLiteral(" ")}, {QStringLiteral("n/n"), QStringLiteral("/")},
        {QStringLiteral("n|n"), QStringLiteral("|")},
    };
    return kChoices;
}

const std::vector<RG>& EnclosureChoices() {
    // The "none" entry has an empty value, so Text adds nothing around a field.
    static const std::vector<RG> kChoices = {{QStringLiteral("\"n\""), kQuote},
                                             {QStringLiteral("none"), QString()}};
    return kChoices;
}

const std::vector<RG>& DecimalMarkChoices() {
    // CsvChoices::decimalMark defaults to 0, which is the comma.
    static const std::vector<RG> kChoices = {{QStringLiteral("m,n"), QStringLiteral(",")},
                                             {QStringLiteral("m.n"), QStringLiteral(".")}};
    return kChoices;
}

bool CsvChoices::AnyChosen() const {
    // True when at least one of the seven data boxes is ticked.
    return std::any_of(blocks.begin(), blocks.end(), [](bool b) { return b; });
}

QByteArray CsvExportBytes(const ChartModel& chart, const PeakResults& peaks, const CsvChoices& choices) {
    RowWriter w(choices);
    QByteArray out;

    // Header, and the last row any chosen block fills.
    int last = 0;
    for (const TraceBlock& t : kTraceBlocks) {
        if (!choices.Chosen(t.block)) continue;
        w.Text(QString::fromLatin1(t.freqName));
        w.Text(QString::fromLatin1(t.levelName));
        // Example: Set1 chosen with 500 points and Set1 peaks with 12 lines give last = 499, so
        // 500 data rows follow the header. With every chosen block empty, last stays 0 and a
        // single row is still written.
        last = std::max(last, chart.Series(t.series).Count() - 1);
    }
    for (int set : {1, 2}) {
        if (!choices.Chosen(set == 1 ? CsvBlock::PeaksSet1 : CsvBlock::PeaksSet2)) continue;
        const QString prefix = set == 1 ? QStringLiteral("Set1_") : QStringLiteral("Set2_");
        for (const char* name : kPeakNames) w.Text(prefix + QString::fromLatin1(name));
        // A peak list longer than every chosen trace extends the rows; the traces then pad with
        // empty fields.
        last = std::max(last, int(peaks.Set(set).peakTexts.size()) - 1);
    }
    w.EndLine(out);

    for (int r = 0; r <= last; ++r) {
        for (const TraceBlock& t : kTraceBlocks) {
            if (!choices.Chosen(t.block)) continue;
            const ChartSeries& s = chart.Series(t.series);
            // A shorter series gives two empty fields so the later blocks stay in their columns.
            if (r >= s.Count()) {
                w.Empty(2);
                continue;
            }
            // The chart holds kHz while the header says Hz, so the value is multiplied by 1000 and
            // written with no decimals: 150.5 kHz becomes 150500. The import divides by 1000
            // again.
            w.Number(FormatFixed(s.XValue(r) * 1000.0, 0, 15));
            // A gap (no level measured) stays an empty field.
            const double y = s.YValue(r);
            if (std::isfinite(y))
                w.Number(FormatFixed(y, 2, 15));
            else
                w.Empty(1);
        }
        // Peak sets come after all trace blocks, Set1 before Set2, the same order as their header
        // names.
        for (int set : {1, 2})
            if (choices.Chosen(set == 1 ? CsvBlock::PeaksSet1 : CsvBlock::PeaksSet2))
                WritePeakFields(w, peaks.Set(set), r);
        w.EndLine(out);
    }
    return out;
}

bool WriteCsvExport(const QString& fileName, const ChartModel& chart, const PeakResults& peaks,
                    const CsvChoices& choices) {
    // The whole file is built in memory before anything is written.
    return WriteWholeFile(fileName, CsvExportBytes(chart, peaks, choices));
}

QString CsvNoPairText(const QString& preparedHeader) {
    // A header longer than 40 characters shows its first 40 plus "......". Since the prepared
    // header ends in ';', a 40-character header already counts that semicolon.
    const QString shown =
        preparedHeader.size() > 40 ? preparedHeader.left(40) + QStringLiteral("......") : preparedHeader;
    const QStringList lines = {
        MessageText(CsvMessage::kImportNoPair),
        MessageText(CsvMessage::kInLine) + shown,
        MessageText(CsvMessage::kUseForSeparation) + QStringLiteral(" \";\" ") +
            MessageText(CsvMessage::kForEnclosure) + QStringLiteral(" \"n\" ") +
            MessageText(CsvMessage::kForDecimalMark) + QStringLiteral(" \",\" "),
        MessageText(CsvMessage::kUseOnePair),
        QStringLiteral("\"Set1_Freq[Hz]\";\"Set1_Level[dBuV]\";"),
        QStringLiteral("\"Set2_Freq[Hz]\";\"Set2_Level[dBuV]\";"),
        QStringLiteral("\"Raw1_Freq[Hz]\";\"Raw1_Level[dBuV]\";"),
        QStringLiteral("\"Raw2_Freq[Hz]\";\"Raw2_Level[dBuV]\""),
    };
    // One line per entry; "\n" is the line break Qt's boxes show.
    return lines.join(QLatin1Char('\n'));
}

CsvImportResult ImportCsvBytes(const QByteArray& bytes, ChartModel& chart) {
    CsvImportResult result;
    // Set here because these bytes are already in hand; only ImportCsvFile's refusal path leaves
    // opened false.
    result.opened = true;
    SetDecimalSeparator(QLatin1Char('.'));

    // The program writes ASCII only; files from elsewhere are read as every text file is.
    const TextBytes text = DecodeTextFile(bytes);
    // UTF-32 or no text at all: its header, quoted in the no-pair box, would be NULs.
    if (!text.isText) {
        // Returning here leaves every chart series as it was; no series is cleared before the text
        // check.
        result.notText = true;
        result.nulAt = text.nulAt;
        result.errorText = MessageText(CsvMessage::kNotText);
        return result;
    }
    const QStringList lines = DecodeTextLines(text);

    // Header: the last field (of the first 21) holding each word counts.
    struct Pair {
        const char* freqWord;
        const char* levelWord;
        int series;
        // A column stays -1 until its word is found; Found needs both columns, so a lone Freq or
        // Level column is ignored.
        int freqColumn = -1;
        int levelColumn = -1;
        bool Found() const { return freqColumn >= 0 && levelColumn >= 0; }
    };
    std::array<Pair, 4> pairs = {{{"Set1_Freq", "Set1_Level", ChartRole::Set1},
                                  {"Raw1_Freq", "Raw1_Level", ChartRole::Raw1},
                                  {"Set2_Freq", "Set2_Level", ChartRole::Set2},
                                  {"Raw2_Freq", "Raw2_Level", ChartRole::Raw2}}};
    // The header gets the same preparation as each data row below: quotes removed and a ';'
    // appended.
    QString header = lines.isEmpty() ? QString() : lines.first();
    header.remove(QLatin1Char('"'));
    header += QLatin1Char(';');
    // Only fields 0 to 20 are searched, so a pair further right is never found. The match is a
    // case-sensitive substring, so "Set1_Freq[Hz]" matches "Set1_Freq".
    for (int n = 0; n <= 20; ++n) {
        const QString field = GetDelimitedField(header, QLatin1Char(';'), n);
        for (Pair& p : pairs) {
            if (field.contains(QLatin1String(p.freqWord))) p.freqColumn = n;
            if (field.contains(QLatin1String(p.levelWord))) p.levelColumn = n;
        }
    }
    // Only series with a complete pair are cleared: a file with Set1 and Raw2 pairs empties those
    // two and leaves Set2 and Raw1 as they were.
    for (const Pair& p : pairs)
        if (p.Found()) {
            chart.Series(p.series).Clear();
            result.pairFound = true;
        }
    // Without a pair the rows are still walked but add nothing, so pointsAdded stays 0.
    if (!result.pairFound) result.errorText = CsvNoPairText(header);

    // Row 0 is the header and is skipped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        line.remove(QLatin1Char('"'));
        // Every comma becomes a dot, so a comma decimal mark such as "150000,00" parses as
        // 150000.00.
        line.replace(QLatin1Char(','), QLatin1Char('.'));
        line += QLatin1Char(';');
        for (const Pair& p : pairs) {
            if (!p.Found()) continue;
            const auto f =
                ParseFormatReal(GetDelimitedField(line, QLatin1Char(';'), p.freqColumn), QLatin1Char('.'));
            const auto level =
                ParseFormatReal(GetDelimitedField(line, QLatin1Char(';'), p.levelColumn), QLatin1Char('.'));
            // A bad value skips only this pair on this line; the other pairs of the same line are
            // still read.
            if (!f || !level || !std::isfinite(*f) || !std::isfinite(*level)) continue;
            // Hz back to kHz: 150000 becomes 150.
            chart.Series(p.series).AddXY(*f / 1000.0, *level, SeriesColour(chart, p.series));
            ++result.pointsAdded;
        }
    }
    return result;
}

CsvImportResult ImportCsvFile(const QString& fileName, ChartModel& chart) {
    // Read as a regular file up to the read limit: a FIFO picked in its place would block the
    // open until someone writes into it, and a file larger than any export is refused by its size
    // before a byte is read (1 GB of zeros held the window for seconds).
    FileBytes file = ReadRegularFile(fileName);
    // A refused file returns with opened false and no error text, and the chart is not touched.
    if (file.status != FileReadStatus::Read) {
        CsvImportResult refused;
        refused.refusal = file.error;
        return refused;
    }
    CsvImportResult result = ImportCsvBytes(file.bytes, chart);
    // The not-text box gets the path and the NUL's position appended after the catalogue text.
    if (result.notText)
        result.errorText += QLatin1Char(' ') + fileName + QStringLiteral(" (") +
                            NulCharacterText(result.nulAt) + QLatin1Char(')');
    return result;
}

}  // namespace quorvel
