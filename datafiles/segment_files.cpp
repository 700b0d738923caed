/*
 * Moves segment files between the ini [Data] section and the table editor's grid. Loading reads
 * the start frequencies first, and their count limits how many rows the optional columns may fill.
 * The required columns 2 to 7 each run until their own first gap. env.ReceiverEdition decides
 * which optional keys are read or written and in which columns. Saving writes every key for each
 * row up to lastRow and checks only the preamplifier and detector cells.
 */
#include "datafiles/segment_files.h"

#include <algorithm>

#include "datafiles/data_file_env.h"
#include "datafiles/segment_rules.h"
#include "datafiles/table_document.h"
#include "datafiles/table_file_io.h"

namespace quorvel {

namespace {

using namespace seg_key;

// prefix refers to the seg_key constant itself. ReadColumnRun recognises the stop and detector
// columns by that constant's address, so a copied string would lose their special handling.
struct SegColumn {
    const QString& prefix;
    int column;
};

// Columns 2 to 7, read and written alike in both editions.
const SegColumn kCommonColumns[] = {
    {kStop, 2}, {kBandwidth, 3}, {kSweep, 4}, {kAttenuation, 5}, {kPreAmp, 6}, {kDetector, 7},
};
const SegColumn kGeneralColumns[] = {
    {kRtBandwidth, 8}, {kRtAcquisition, 9}, {kRtWindow, 10}, {kScriptBefore, 11}, {kScriptAfter, 12},
};
// In the receiver edition the scripts move to columns 9 and 10, because column 8 holds the filter
// bandwidth, which is handled on its own.
const SegColumn kReceiverColumns[] = {
    {kScriptBefore, 9},
    {kScriptAfter, 10},
};
constexpr int kReceiverFilterColumn = 8;
const QString kSegmentRowLabel = QStringLiteral("SEG");

// A run of required values into its column, up to the first missing or empty value and the last
// row.
void ReadColumnRun(TableDocument& table, const SectionSnapshot& data, const SegColumn& c) {
    const SectionSnapshot::Run run = data.Numbers(c.prefix);
    // Row 0 is the label row, so segment n goes into row n. The run stops at the grid's last row
    // and adds no rows.
    for (int n = 1; n < table.RowCount(); ++n) {
        QString value = run.At(n);
        if (value.isEmpty()) break;
        if (&c.prefix == &kStop) value = WithoutDots(value);
        // Only the two peak forms are shortened here; NORMAL stays as written until a save maps
        // it.
        if (&c.prefix == &kDetector) {
            const QString upper = value.toUpper();
            if (upper == QLatin1String("POSPEAK"))
                value = QStringLiteral("POS");
            else if (upper == QLatin1String("NEGPEAK"))
                value = QStringLiteral("NEG");
        }
        table.SetCell(c.column, n, value);
    }
}

// The optional keys (real-time settings, relay scripts) number by number over the segments read:
// an empty value leaves only its own cell empty.
void ReadColumnEach(TableDocument& table, const SectionSnapshot& data, const SegColumn& c, int count) {
    for (int n = 1; n <= count && n < table.RowCount(); ++n) {
        const QString value = data.Numbered(c.prefix, n);
        if (!value.isEmpty()) table.SetCell(c.column, n, value);
    }
}

// Case is ignored on the way in: "ON2" is written "on2", while "auto" or an empty cell is written
// "off".
QString PreAmpToWrite(const QString& cell) {
    static const QStringList kOn{"on", "on1", "on2", "on3"};
    const QString lower = cell.toLower();
    return kOn.contains(lower) ? lower : QStringLiteral("off");
}

// For example, "normal" is written "NORM", and "peak" is written as an empty value.
QString DetectorToWrite(const QString& cell) {
    const QString word = NormalDetector(cell);
    return DetectorWords().contains(word) ? word : QString();
}

}  // namespace

bool LoadSegFile(TableDocument& table, const DataFileEnv& env, const QString& path) {
    const std::unique_ptr<IniFile> ini =
        BeginTableRead(table, env, path, QLatin1Char('y'), datafile_text::kLoadSeg);
    if (!ini) return false;
    // Columns up to 12 are filled below, so a narrower grid is widened first.
    if (table.ColCount() < kSegmentGridColumns) table.SetColCount(kSegmentGridColumns);
    ReadGeneralSection(table, *ini, path, false);
    const SectionSnapshot data(*ini, table_file::kData);

    int count = 0;
    for (int n = 1;; ++n) {
        const QString value = data.Numbered(kStart, n);
        if (value.isEmpty() || table.ImportCancelRequested) break;
        // Rows are added one at a time as needed, since the grid may be shorter than the plan.
        if (n > table.RowCount() - 1) table.AddRow();
        table.SetCell(1, n, WithoutDots(value));
        table.SetCell(0, n, kSegmentRowLabel + QString::number(n));
        table.SetCurrentCell(1, n, true);
        // count ends as the number of starts read and bounds the number-by-number optional
        // columns.
        count = n;
    }
    for (const SegColumn& c : kCommonColumns) ReadColumnRun(table, data, c);
    if (env.ReceiverEdition) {
        ReadColumnEach(table, data, {kFilterBandwidth, kReceiverFilterColumn}, count);
        for (const SegColumn& c : kReceiverColumns) ReadColumnEach(table, data, c, count);
    } else {
        for (const SegColumn& c : kGeneralColumns) ReadColumnEach(table, data, c, count);
    }
    return true;
}

bool SaveSegFile(const TableDocument& table, const DataFileEnv& env) {
    const std::optional<TableSaveStart> save = BeginTableSave(
        table, env,
        {env.DataFileFolder, QStringLiteral("seg|*.seg"), QStringLiteral("seg"), kSegmentRowLabel});
    if (!save) return false;
    TableFileWriter writer(*save);
    writer.WriteHeader(env, std::nullopt);
    for (int row = 1; row <= save->lastRow; ++row) {
        const QString n = QString::number(row);
        // Every key is written for each row, empty cells included, under the prefix followed by
        // the row number.
        auto write = [&](const QString& prefix, const QString& value) {
            writer.Write(table_file::kData, prefix + n, value);
        };
        write(kStart, table.Cell(1, row));
        write(kStop, table.Cell(2, row));
        write(kBandwidth, table.Cell(3, row));
        write(kSweep, table.Cell(4, row));
        write(kAttenuation, table.Cell(5, row));
        write(kPreAmp, PreAmpToWrite(table.Cell(6, row)));
        write(kDetector, DetectorToWrite(table.Cell(7, row)));
        if (env.ReceiverEdition) {
            write(kFilterBandwidth, table.Cell(kReceiverFilterColumn, row));
            for (const SegColumn& c : kReceiverColumns) write(c.prefix, table.Cell(c.column, row));
        } else {
            for (const SegColumn& c : kGeneralColumns) write(c.prefix, table.Cell(c.column, row));
        }
    }
    return writer.Finish(env);
}

}  // namespace quorvel
