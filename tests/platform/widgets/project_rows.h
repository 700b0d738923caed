// A key/value grid laid out like the main window's project grid, for the grid tests.
#pragma once

#include "platform/widgets/value_list_model.h"

namespace quorvel::testing_rows {

// One grid row as FillProjectRows appends it: the key and value texts, how the value is edited,
// whether typing is refused, and the entries its list offers (empty for a row without a list).
struct RowDef {
    const char* key;
    const char* value;
    EditStyle style;
    bool readOnly;
    QStringList pick;
};

// Appends 31 rows, numbered from 1 as the tests use them: row 1 is "Chart Start[Hz]" and row 31 is
// "Memo(200 Char)", provided m holds no rows beforehand.
inline void FillProjectRows(ValueListModel& m) {
    // The choice shared by every file row: "none" or a single file.
    const QStringList files = {"none", "a.lim"};
    // The margin rows offer these values and, not being read-only, also take typed ones.
    const QStringList margins = {"0", "3", "6", "9", "9.5", "12"};
    const RowDef rows[] = {
        {"Chart Start[Hz]", "9000", EditStyle::Simple, false, {}},
        {"Chart Stop[Hz]", "30000000", EditStyle::Simple, false, {}},
        {"High[dBuV]", "120", EditStyle::Simple, false, {}},
        {"Low[dBuV]", "-11", EditStyle::Simple, false, {}},
        {" ", " ", EditStyle::Simple, false, {}},
        {"Limit1", "none", EditStyle::PickList, true, files},
        {"Limit2", "none", EditStyle::PickList, true, files},
        {"Margin1[dB]", "0", EditStyle::PickList, false, margins},
        {"Margin2[dB]", "0", EditStyle::PickList, false, margins},
        {" ", " ", EditStyle::Simple, false, {}},
        {"Cable Cor", "none", EditStyle::PickList, true, files},
        {"Lisn/Att Cor", "none", EditStyle::PickList, true, files},
        {"Amp Cor", "none", EditStyle::PickList, true, files},
        {"Ant Cor", "none", EditStyle::PickList, true, files},
        {" ", " ", EditStyle::Simple, false, {}},
        {"Seg-Set1 Sweep", "none", EditStyle::PickList, true, files},
        {"Seg-Set2 Sweep", "none", EditStyle::PickList, true, files},
        {"Seg-Set1 RealTime", "none", EditStyle::PickList, true, files},
        {"Seg-Set2 RealTime", "none", EditStyle::PickList, true, files},
        {" ", " ", EditStyle::Simple, false, {}},
        {"Detector",
         "QPEAK",
         EditStyle::PickList,
         true,
         {"NEG", "NORM", "POS", "RMS", "SAMP", "VAV", "QPEAK"}},
        {"Sweep [ms]", "auto", EditStyle::PickList, false, {"auto", "250", "1000", "10000", "25000"}},
        {"RBW [Hz]", "9k", EditStyle::PickList, false, {"1M", "120K", "9K"}},
        {"DriftSpan n*RBW [Hz]", "3", EditStyle::PickList, false, {"1", "2", "3"}},
        {"QP dwell time[s]", "2", EditStyle::Simple, false, {}},
        {"PreAmp", "off", EditStyle::PickList, true, {"on", "off"}},
        {"Attenuator [dB]", "10", EditStyle::PickList, false, {"0", "10", "20", "auto"}},
        {" ", " ", EditStyle::Simple, false, {}},
        {"Report", "none", EditStyle::Ellipsis, true, {}},
        {"Imp [OHM]", "50", EditStyle::PickList, true, {"50", "75"}},
        {"Memo(200 Char)", "", EditStyle::Simple, false, {}},
    };
    for (const RowDef& r : rows) {
        const int row = m.AppendRow(QString::fromUtf8(r.key), QString::fromUtf8(r.value));
        m.SetStyle(row, r.style);
        // A read-only row that has a pick list can still have its list opened; only typing into it
        // is refused.
        m.SetReadOnly(row, r.readOnly);
        m.SetPickList(row, r.pick);
        // A separator's key starts with a space. A height of 1 squeezes it to a line, and the
        // editor's arrow keys pass over it.
        if (r.key[0] == ' ') m.SetRowHeight(row, 1);
    }
    // Row 31 is the memo row, so typed text in it is capped at 200 characters.
    m.SetMaxLength(31, 200);
    // These keys name rows 21, 22, 23, 26 and 27. Once hidden, the arrow keys go from row 19
    // straight to row 24.
    for (const char* key : {"Detector", "Sweep [ms]", "RBW [Hz]", "PreAmp", "Attenuator [dB]"})
        m.SetHidden(m.FindRow(QString::fromUtf8(key)), true);
}

}  // namespace quorvel::testing_rows
