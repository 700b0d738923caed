/*
 * Gives the table editor its setup for each table kind and saves and restores the chart state
 * around an editing session. EditorSetupFor derives the caption number, headers, column widths,
 * file mask and which control groups show; ApplyKindToTable writes that setup into the table.
 * ClearEditSeries stores which chart series were active before hiding them all and
 * LogChartSeriesList gives those flags back, so the two are used as a pair; StoreAxisRange and
 * RestoreAxisRange do the same for the axis ranges. The pick-list helpers tie the segment grid's
 * columns to their fixed choice lists.
 */
#include "datafiles/editor_state.h"

#include <QDir>
#include <algorithm>
#include <numeric>

#include "core/path_rules.h"
#include "core/utils_os.h"
#include "datafiles/table_document.h"
#include "platform/chart/chart_model.h"

namespace quorvel {

// The segment kind lies inside the kLimit to kAntenna range, so it has to be excluded by name.
bool IsFrequencyTableKind(int kind) {
    return kind >= editor_kind::kLimit && kind <= editor_kind::kAntenna && kind != editor_kind::kSegments;
}

void ClearEditSeries(EditorState& editor, ChartModel& chart) {
    chart.Series(ChartRole::Edit).SetActive(false);
    // Series are numbered from 1, so series n's flag sits at index n-1; assign resizes the vector
    // to the current count and drops the flags of an earlier session.
    editor.SavedSeriesActive.assign(static_cast<size_t>(chart.SeriesCount()), false);
    for (int n = 1; n <= chart.SeriesCount(); ++n)
        editor.SavedSeriesActive[static_cast<size_t>(n - 1)] = chart.Series(n).Active();
    for (int n = 1; n <= chart.SeriesCount(); ++n) chart.Series(n).SetActive(false);
}

void LogChartSeriesList(const EditorState& editor, ChartModel& chart) {
    const int stored = static_cast<int>(editor.SavedSeriesActive.size());
    // Only as many series as both the stored flags and the chart have are restored: series added
    // since ClearEditSeries keep their state, and with no stored flags nothing changes.
    for (int n = 1; n <= std::min(stored, chart.SeriesCount()); ++n)
        chart.Series(n).SetActive(editor.SavedSeriesActive[static_cast<size_t>(n - 1)]);
    // The edit series keeps its line pen: a line series without point marks always shows its line.
}

void StoreAxisRange(EditorState& editor, const ChartModel& chart) {
    editor.SavedAxisRange = {chart.BottomAxis().Minimum(), chart.BottomAxis().Maximum(),
                             chart.LeftAxis().Minimum(), chart.LeftAxis().Maximum()};
}

void RestoreAxisRange(const EditorState& editor, ChartModel& chart) {
    const SavedAxisRangeRec& r = editor.SavedAxisRange;
    chart.BottomAxis().SetMinMax(r.BottomMin, r.BottomMax);
    chart.LeftAxis().SetMinMax(r.LeftMin, r.LeftMax);
}

void ResetEditorGrid(TableDocument& table) {
    table.ClearEditorGrid();
}

int EditorKindSetup::GridWidth() const {
    // For segments the 13 widths sum to 1018, plus the extra 28 gives a grid width of 1046.
    return std::accumulate(ColumnWidths.begin(), ColumnWidths.end(), 0) + GridWidthExtra;
}

EditorKindSetup EditorSetupFor(int kind, bool importCsv, bool receiverEdition) {
    EditorKindSetup s;
    // A kind outside the range gets the setup as default-constructed, with nothing set from here.
    if (kind < editor_kind::kLimit || kind > editor_kind::kAntenna) return s;
    s.Kind = kind;
    if (kind == editor_kind::kSegments) {
        s.CaptionText = 335;
        s.Label6 = QStringLiteral("dB");
        s.Headers = {QString(),
                     QStringLiteral("Start[Hz]"),
                     QStringLiteral("Stop[Hz]"),
                     QStringLiteral("RBW[Hz]"),
                     QStringLiteral("Sweep[ms]"),
                     QStringLiteral("Att[dB]"),
                     QStringLiteral("PreAmp"),
                     QStringLiteral("Detector")};
        // Eight common headers (the first empty) plus five that depend on the edition give 13
        // headers, one for each of the 13 widths below; the receiver edition's last two are "-"
        // placeholders.
        if (receiverEdition)
            s.Headers << QStringLiteral("FLT_BW") << QStringLiteral("SCPI_A") << QStringLiteral("SCPI_B")
                      << QStringLiteral("-") << QStringLiteral("-");
        else
            s.Headers << QStringLiteral("RT_BW") << QStringLiteral("RT_AQT[ms]") << QStringLiteral("RT_WIN")
                      << QStringLiteral("SCPI_A") << QStringLiteral("SCPI_B");
        s.ColumnWidths = {65, 90, 90, 90, 64, 64, 45, 84, 84, 84, 90, 84, 84};
        s.GridWidthExtra = 28;
        s.FirstRowLabel = QStringLiteral("SEG1");
        s.CurrentCellToFirst = true;
        s.FileMask = QStringLiteral("*.seg*");
        return s;
    }
    struct Row {
        int kind;
        int caption;
        const char* unit;
        int firstWidth;
        const char* mask;
    };
    // The lookup below uses find_if's result without an end check, so every kind that passes the
    // range check, other than segments, must have a row here.
    static constexpr Row kRows[] = {
        {editor_kind::kLimit, 330, "dBuV", 65, "*.lim"}, {editor_kind::kCable, 331, "dB", 100, "*.cac"},
        {editor_kind::kLisn, 332, "dB", 65, "*.lsc"},    {editor_kind::kAmplifier, 334, "dB", 100, "*.amp"},
        {editor_kind::kAntenna, 333, "dB", 65, "*.ant"},
    };
    const Row* row =
        std::find_if(std::begin(kRows), std::end(kRows), [kind](const Row& r) { return r.kind == kind; });
    s.CaptionText = row->caption;
    s.SetsUnitText = true;
    s.UnitText = QString::fromLatin1(row->unit);
    s.Label6 = s.UnitText;
    s.Headers = {QString(), QStringLiteral("Limit[Hz]"), s.UnitText};
    s.ColumnWidths = {row->firstWidth, 90, 90};
    s.FirstRowLabel = QStringLiteral("Freq1");
    // The CSV controls show only when the caller asks for them and the kind is cable, amplifier or
    // antenna; LISN tables get the I2E group instead.
    s.CsvGroup = importCsv && (kind == editor_kind::kCable || kind == editor_kind::kAmplifier ||
                               kind == editor_kind::kAntenna);
    s.I2EGroup = kind == editor_kind::kLisn;
    s.PlotGroup = true;
    // A limit table keeps its current cell; every other kind moves it to column 1, row 1 in
    // ApplyKindToTable.
    s.CurrentCellToFirst = kind != editor_kind::kLimit;
    s.FileMask = QString::fromLatin1(row->mask);
    return s;
}

void ApplyKindToTable(TableDocument& table, const EditorKindSetup& setup) {
    // Edit3 is cleared for every kind, while the I2E edits are set to "none" only for LISN tables
    // and otherwise keep their text.
    table.Edit3.clear();
    if (setup.I2EGroup) {
        table.Edit6 = QStringLiteral("none");
        table.Edit7 = QStringLiteral("none");
    }
    // The column count is set before the headers are written, so each header has a cell to go to.
    table.SetColCount(setup.ColCount());
    for (int c = 0; c < setup.Headers.size(); ++c) table.SetCell(c, 0, setup.Headers[c]);
    table.SetCell(0, 1, setup.FirstRowLabel);
    if (setup.CurrentCellToFirst) table.SetCurrentCell(1, 1, false);
    ResetEditorGrid(table);
}

// The segment grid's choice lists, numbered 1 to 5; any other number, and list 5 in the receiver
// edition, gives an empty list. Lists 1 and 2 end with an empty entry, so a cell can be picked
// empty.
QStringList EditorPickList(int listNumber, bool receiverEdition) {
    switch (listNumber) {
        case 1:
            return {"NEG",    "NORM",    "POS",   "RMS", "SAMP", "VAV",
                    "AVGRMS", "AVGSCAL", "QPEAK", "CAV", "RAV",  ""};
        case 2:
            return {"on", "on1", "on2", "on3", "off", ""};
        case 3:
            return {"auto", "0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"};
        case 4:
            if (receiverEdition) return {"3dB", "6dB"};
            return {"RBW1", "RBW2", "RBW3", "RBW4", "RBW5", "RBW6"};
        case 5:
            if (receiverEdition) return {};
            return {"GAUS", "FLAT", "BHAR", "RECT", "HANN", "KAIS"};
        default:
            return {};
    }
}

int PickListColumn(int listNumber) {
    // Index 0 is a placeholder so that list n's column is kColumns[n]: detector column 7, PreAmp
    // 6, Att 5, and lists 4 and 5 in columns 8 and 10.
    static constexpr int kColumns[] = {0, 7, 6, 5, 8, 10};
    return listNumber >= 1 && listNumber <= 5 ? kColumns[listNumber] : 0;
}

int PickListOfColumn(int column, bool receiverEdition) {
    // The reverse of PickListColumn; column 10 is a "-" column in the receiver edition, so there
    // it has no list and gives 0, as any column without a list does.
    for (int n = 1; n <= 5; ++n)
        if (PickListColumn(n) == column) return n == 5 && receiverEdition ? 0 : n;
    return 0;
}

QStringList ListEditorFiles(const QString& dataFileFolder, const QString& mask) {
    QStringList files;
    const QString folder = WithTrailingSlash(QDir::fromNativeSeparators(dataFileFolder));
    if (folder.isEmpty() || !QDir(folder).exists()) return files;
    ListFilesRecursive(folder, folder + mask, files);
    // The sort ignores case; stable_sort keeps names that differ only in case in the order the
    // listing gave them.
    std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return files;
}

}  // namespace quorvel
