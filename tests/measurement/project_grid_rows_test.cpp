/*
 * Checks the row layouts that the start-up fill functions build: the project grid from
 * FillProjectGrid, the coverage grid from FillCoverageGrid and the two header rows of the print
 * grid from SetUpPrintGrid. Each grid test fills a fresh model from a FilePickLists holding one
 * file in one or two lists, so those pick lists read "none" followed by that file. The project
 * test also checks separators, defaults, pick, read-only and hidden flags, and the row indexes
 * returned for the two real-time segment rows.
 */
#include <gtest/gtest.h>

#include "measurement/project_grid_rows.h"
#include "qstring_printer.h"

using namespace quorvel;

// One limit file and one real-time segment file show that both Limit rows and the Seg-Set2
// RealTime row take "none" plus the given name, while a list left empty gives only "none", as the
// Lisn/Att Cor row shows.
TEST(MainWindowRows, ProjectGridRows) {
    FilePickLists files;
    files.LimFileList << "en55032.lim";
    files.SegRtFileList << "rt.seg_rt1";
    ValueListModel grid;
    const RealtimeRowIndex rt = FillProjectGrid(grid, files);
    // The separators checked below sit at 5, 10, 15, 20 and 28 among these 31 rows.
    ASSERT_EQ(grid.RowCount(), 31);
    // A separator holds no value: it takes no typing.
    for (int separator : {5, 10, 15, 20, 28}) {
        EXPECT_EQ(grid.Key(separator), " ") << separator;
        EXPECT_EQ(grid.RowHeight(separator), 1) << separator;
        EXPECT_EQ(grid.Style(separator), EditStyle::Simple) << separator;
        EXPECT_TRUE(grid.ReadOnly(separator)) << separator;
    }
    // Each entry names its row by key, and FindRow gives the index. pick tells whether the row
    // edits through a pick list, and list is that list in its expected order.
    const struct {
        const char* key;
        const char* value;
        bool pick;
        bool readOnly;
        bool hidden;
        QStringList list;
    } rows[] = {
        {"Chart Start[Hz]", "9000", false, false, false, {}},
        {"Low[dBuV]", "-11", false, false, false, {}},
        {"Limit1", "none", true, true, false, {"none", "en55032.lim"}},
        {"Limit2", "none", true, true, false, {"none", "en55032.lim"}},
        {"Margin2[dB]", "0", true, false, false, {"0", "3", "6", "9", "9.5", "12"}},
        {"Lisn/Att Cor", "none", true, true, false, {"none"}},
        {"Seg-Set2 RealTime", "none", true, true, false, {"none", "rt.seg_rt1"}},
        {"Detector", "QPEAK", true, true, true, {"NEG", "NORM", "POS", "RMS", "SAMP", "VAV", "QPEAK"}},
        {"Sweep [ms]", "auto", true, false, true, {"auto", "250", "1000", "10000", "25000"}},
        {"RBW [Hz]", "9k", true, false, true, {"1M", "120K", "9K", "200", "10", "100", "1K", "10K", "100K"}},
        {"DriftSpan n*RBW [Hz]", "3", true, false, false, {"1", "2", "3", "5", "10", "20", "30", "100"}},
        {"QP dwell time[s]", "2", false, false, false, {}},
        {"PreAmp", "off", true, true, true, {"on", "off"}},
        {"Attenuator [dB]", "10", true, false, true, {"0", "10", "20", "auto"}},
        {"Imp [OHM]", "50", true, true, false, {"50", "75"}},
        {"Memo(200 Char)", "", false, false, false, {}},
    };
    for (const auto& r : rows) {
        const int row = grid.FindRow(r.key);
        // A result above zero is required, so a missing key stops the test before the index is
        // used.
        ASSERT_GT(row, 0) << r.key;
        // The RBW default "9k" differs in case from the list entry "9K", so the value is compared
        // as stored, not as a list member.
        EXPECT_EQ(grid.Value(row), QString::fromLatin1(r.value)) << r.key;
        EXPECT_EQ(grid.Style(row) == EditStyle::PickList, r.pick) << r.key;
        EXPECT_EQ(grid.ReadOnly(row), r.readOnly) << r.key;
        EXPECT_EQ(grid.Hidden(row), r.hidden) << r.key;
        EXPECT_EQ(grid.PickList(row), r.list) << r.key;
    }
    // The memo row caps typing at the 200 characters its key announces.
    EXPECT_EQ(grid.MaxLength(grid.FindRow("Memo(200 Char)")), 200);
    // The two real-time segment rows are returned as 18 and 19, one right after the other.
    EXPECT_EQ(rt.set1Row, 18);
    EXPECT_EQ(rt.set2Row, 19);

    // Hidden rows keep their values and take new ones.
    const int detector = grid.FindRow("Detector");
    // SetValueOf finds the row by key and reports whether it did. Setting a hidden row must not
    // make it shown.
    EXPECT_TRUE(grid.SetValueOf("Detector", "POS"));
    EXPECT_EQ(grid.Value(detector), "POS");
    EXPECT_TRUE(grid.Hidden(detector));
}

// The coverage grid has 14 rows numbered from 1, none hidden. Row 6 is the read-only cable pick
// list, and row 14, the attenuator, can be typed into.
TEST(MainWindowRows, CoverageGridRows) {
    FilePickLists files;
    files.CacFileList << "c.cac";
    ValueListModel grid;
    FillCoverageGrid(grid, files);
    ASSERT_EQ(grid.RowCount(), 14);
    EXPECT_EQ(grid.Key(1), "Freq A[Hz]");
    EXPECT_EQ(grid.Value(1), "140000000");
    EXPECT_EQ(grid.Key(6), "Cable Cor");
    EXPECT_EQ(grid.PickList(6), (QStringList{"none", "c.cac"}));
    EXPECT_TRUE(grid.ReadOnly(6));
    EXPECT_EQ(grid.Value(9), "POS");
    EXPECT_EQ(grid.Value(12), "20000");
    // This sweep list is shorter than the project grid's: only auto, 10000 and 25000.
    EXPECT_EQ(grid.PickList(10), (QStringList{"auto", "10000", "25000"}));
    EXPECT_EQ(grid.Key(14), "Attenuator [dB]");
    EXPECT_FALSE(grid.ReadOnly(14));
    for (int row = 1; row <= 14; ++row) EXPECT_FALSE(grid.Hidden(row));
}

// Cell takes column then row. Row 0 holds the 12 column titles and row 1 their units, left empty
// where a column has none, as for Nb.
TEST(MainWindowRows, PrintGridHeaders) {
    StringGrid grid;
    SetUpPrintGrid(grid);
    ASSERT_EQ(grid.ColCount(), 12);
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(0, 0), "Nb");
    EXPECT_EQ(grid.Cell(0, 1), "");
    EXPECT_EQ(grid.Cell(3, 0), "Peak");
    EXPECT_EQ(grid.Cell(3, 1), "[dbuV]");
    // The asterisk is part of the header text, and frequencies print in kHz.
    EXPECT_EQ(grid.Cell(7, 0), "*Freq");
    EXPECT_EQ(grid.Cell(7, 1), "[kHz]");
    EXPECT_EQ(grid.Cell(11, 0), "Result");
}
