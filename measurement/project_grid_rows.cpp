/*
 * Builds the project grid, the RF coverage grid and the print grid headers from tables of rows.
 * ProjectRows and CoverageRows describe each row as data, Append turns one description into a
 * model row, and the Fill functions walk the tables in order, so grid order is table order.
 * DefaultProjectRowKeys reads the same tables, so the key lists always match the rows the grids
 * get. SetUpPrintGrid fills two header rows of a 12-column grid.
 */
#include "measurement/project_grid_rows.h"

namespace quorvel {

namespace {

// One grid row: a key with its start value; when pick is set, list becomes the row's pick list,
// and readOnly decides whether the cell also takes typed text.
struct RowSpec {
    const char* key;  // nullptr: a one-pixel separator row
    const char* value;
    bool pick;
    bool readOnly;
    QStringList list;
};

const QStringList kDetectors = {"NEG", "NORM", "POS", "RMS", "SAMP", "VAV", "QPEAK"};
const QStringList kOnOff = {"on", "off"};
const QStringList kAttenuators = {"0", "10", "20", "auto"};

// The read-only flag is set for every keyed row, so a spec with readOnly false also clears the
// flag. The pick style is set only when pick is true.
void Append(ValueListModel& grid, const RowSpec& entry) {
    if (entry.key == nullptr) {
        // A separator holds no value: it takes no typing.
        const int row = grid.AppendRow(QStringLiteral(" "), QStringLiteral(" "));
        grid.SetReadOnly(row, true);
        grid.SetRowHeight(row, 1);
        return;
    }
    const int row = grid.AppendRow(QString::fromUtf8(entry.key), QString::fromUtf8(entry.value));
    if (entry.pick) {
        grid.SetStyle(row, EditStyle::PickList);
        grid.SetPickList(row, entry.list);
    }
    grid.SetReadOnly(row, entry.readOnly);
}

// 31 rows: 26 keyed rows and 5 separators at table indices 4, 9, 14, 19 and 27. Counted from 1,
// those are rows 5, 10, 15, 20 and 28, which ProjectRow skips. ProjectRow finds rows by number, so
// reordering or inserting entries shifts every row number below the change. Margin rows offer
// picks but stay editable, so a margin not in the list can still be typed.
std::vector<RowSpec> ProjectRows(const FilePickLists& f) {
    const QStringList margins = {"0", "3", "6", "9", "9.5", "12"};
    return {
        {"Chart Start[Hz]", "9000", false, false, {}},
        {"Chart Stop[Hz]", "30000000", false, false, {}},
        {"High[dBuV]", "120", false, false, {}},
        {"Low[dBuV]", "-11", false, false, {}},
        {nullptr, nullptr, false, false, {}},
        {"Limit1", "none", true, true, f.LimFileList},
        {"Limit2", "none", true, true, f.LimFileList},
        {"Margin1[dB]", "0", true, false, margins},
        {"Margin2[dB]", "0", true, false, margins},
        {nullptr, nullptr, false, false, {}},
        {"Cable Cor", "none", true, true, f.CacFileList},
        {"Lisn/Att Cor", "none", true, true, f.LscFileList},
        {"Amp Cor", "none", true, true, f.AmpFileList},
        {"Ant Cor", "none", true, true, f.AntFileList},
        {nullptr, nullptr, false, false, {}},
        {"Seg-Set1 Sweep", "none", true, true, f.SegFileList},
        {"Seg-Set2 Sweep", "none", true, true, f.SegFileList},
        {"Seg-Set1 RealTime", "none", true, true, f.SegRtFileList},
        {"Seg-Set2 RealTime", "none", true, true, f.SegRtFileList},
        {nullptr, nullptr, false, false, {}},
        {"Detector", "QPEAK", true, true, kDetectors},
        {"Sweep [ms]", "auto", true, false, {"auto", "250", "1000", "10000", "25000"}},
        {"RBW [Hz]", "9k", true, false, {"1M", "120K", "9K", "200", "10", "100", "1K", "10K", "100K"}},
        {"DriftSpan n*RBW [Hz]", "3", true, false, {"1", "2", "3", "5", "10", "20", "30", "100"}},
        {"QP dwell time[s]", "2", false, false, {}},
        {"PreAmp", "off", true, true, kOnOff},
        {"Attenuator [dB]", "10", true, false, kAttenuators},
        {nullptr, nullptr, false, false, {}},
        {"Report", "none", true, true, f.RepFileList},
        {"Imp [OHM]", "50", true, true, {"50", "75"}},
        {"Memo(200 Char)", "", false, false, {}},
    };
}

// 14 rows and no separators, in the order CoverageRow numbers them from 1.
std::vector<RowSpec> CoverageRows(const FilePickLists& f) {
    return {
        {"Freq A[Hz]", "140000000", false, false, {}},
        {"Freq B[Hz]", "146000000", false, false, {}},
        {"Freq C[Hz]", "148000000", false, false, {}},
        {"High[dBm]", "-10", false, false, {}},
        {"Low[dBm]", "-110", false, false, {}},
        {"Cable Cor", "none", true, true, f.CacFileList},
        {"Amp Cor", "none", true, true, f.AmpFileList},
        {"Ant Cor", "none", true, true, f.AntFileList},
        {"Detector", "POS", true, true, kDetectors},
        {"Sweep [ms]", "auto", true, false, {"auto", "10000", "25000"}},
        {"RBW [Hz]", "9000", true, false, {"120000", "9000", "300", "200", "100", "30", "10"}},
        {"DriftSpan n*RBW [Hz]",
         "20000",
         true,
         false,
         {"10000", "20000", "30000", "50000", "100000", "300000", "1000000"}},
        {"PreAmp", "off", true, true, kOnOff},
        {"Attenuator [dB]", "10", true, false, kAttenuators},
    };
}

}  // namespace

RealtimeRowIndex FillProjectGrid(ValueListModel& grid, const FilePickLists& files) {
    for (const RowSpec& entry : ProjectRows(files)) Append(grid, entry);
    // The memo row is found by its key and limited to 200 characters.
    const int memo = grid.FindRow(QStringLiteral("Memo(200 Char)"));
    grid.SetMaxLength(memo, 200);
    // Hidden rows stay in the grid, so the row numbers below them do not change.
    for (const char* key : {"Detector", "Sweep [ms]", "RBW [Hz]", "PreAmp", "Attenuator [dB]"})
        grid.SetHidden(grid.FindRow(QString::fromLatin1(key)), true);
    // Gives the real-time rows' indices, so the caller can show and hide them.
    return {grid.FindRow(QStringLiteral("Seg-Set1 RealTime")),
            grid.FindRow(QStringLiteral("Seg-Set2 RealTime"))};
}

void FillCoverageGrid(ValueListModel& grid, const FilePickLists& files) {
    for (const RowSpec& entry : CoverageRows(files)) Append(grid, entry);
}

ProjectRowKeysRec DefaultProjectRowKeys() {
    ProjectRowKeysRec keys;
    // Only the keys are read here, so empty pick lists do the job.
    const FilePickLists none;
    // Separators have no key and are skipped, which leaves 26 project keys; all 14 coverage rows
    // are keyed.
    for (const RowSpec& entry : ProjectRows(none))
        if (entry.key != nullptr) keys.project << QString::fromUtf8(entry.key);
    for (const RowSpec& entry : CoverageRows(none)) keys.coverage << QString::fromUtf8(entry.key);
    return keys;
}

void SetUpPrintGrid(StringGrid& grid) {
    // Per column, the header name for row 0 and its unit (empty for none) for row 1.
    static const char* const kHeader[12][2] = {
        {"Nb", ""},          {"Det", ""},        {"Freq", "[kHz]"},   {"Peak", "[dbuV]"},
        {"Lim", "[dBuV]"},   {"Margin", "[dB]"}, {"*DET", ""},        {"*Freq", "[kHz]"},
        {"*Peak", "[dBuV]"}, {"*Lim", "[dBuV]"}, {"*Margin", "[dB]"}, {"Result", ""},
    };
    grid.SetColCount(12);
    grid.SetRowCount(2);
    for (int col = 0; col < 12; ++col) {
        // SetCell takes the column first, then the row.
        grid.SetCell(col, 0, QString::fromLatin1(kHeader[col][0]));
        grid.SetCell(col, 1, QString::fromLatin1(kHeader[col][1]));
    }
}

}  // namespace quorvel
