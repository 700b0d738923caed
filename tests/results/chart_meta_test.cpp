// The meta data window's rules: version and build from the stored text, the tree, and which grid
// rows a chosen entry writes.

#include <gtest/gtest.h>

#include "measurement/project_grid_rows.h"
#include "measurement/project_state.h"
#include "platform/widgets/value_list_model.h"
#include "qstring_printer.h"
#include "results/chart_meta.h"

namespace quorvel {
namespace {

// Each case pairs a stored version text with the version and build read from it. The cases show
// that the version is kept only when a "BN=" part follows it, that "BN=" with no digits after it
// gives build 0, and that a text starting "BN=12" gives build 12 with no version.
TEST(ChartMeta, VersionAndBuildFromTheStoredText) {
    const struct {
        const char* ver;
        const char* version;
        qint64 build;
    } cases[] = {
        {"V 0 9 . 1 9  BN=4 3 5 5 0 ", "09.19", 43550},
        {"V 0 9 . 1 9 ", "", 0},         // no "BN="
        {"V 1 . 0  BN=x 1 ", "1.0", 0},  // no number after it
        {"BN=12", "", 12},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        // Streaming c.ver names the failing input in the message, since one test runs every case.
        EXPECT_EQ(MetaVersionText(c.ver), QString::fromLatin1(c.version)) << c.ver;
        EXPECT_EQ(MetaBuildNumber(c.ver), c.build) << c.ver;
    }
}

// The expected texts show that the caption drops a leading "chart:" in any letter case and again
// where it repeats, so "CHART: chart:b.drw" ends in " b.drw". A trace text drops "traceN:" the
// same way and keeps the space that followed it.
TEST(ChartMeta, CaptionAndTraceTexts) {
    EXPECT_EQ(MetaWindowCaption("Chart"), "Chart Meta Data");
    EXPECT_EQ(MetaWindowCaption("Chart:"), "Chart Meta Data: ");  // longer than 5 characters
    EXPECT_EQ(MetaWindowCaption("Chart: a.drw"), "Chart Meta Data:  a.drw");
    EXPECT_EQ(MetaWindowCaption("CHART: chart:b.drw"), "Chart Meta Data:  b.drw");
    EXPECT_EQ(MetaTraceFileText("Trace1:"), "");
    EXPECT_EQ(MetaTraceFileText("Trace2: "), " ");  // longer than 7 characters
    EXPECT_EQ(MetaTraceFileText("Trace2: r.drw"), " r.drw");
    EXPECT_EQ(MetaTraceFileText("trace3: TRACE1:x"), " x");
}

// Index 0 holds the version and build read as in the first test. Index 1 holds each trace given,
// written as "TraceN: " followed by the tail MetaTraceFileText gives. Index 2 holds the project
// text and its 17 children.
TEST(ChartMeta, TheTreeShowsVersionTracesAndTheProject) {
    my_chart_meta meta;
    meta.ver = "V 0 9 . 1 9  BN=4 3 5 5 0 ";
    meta.proj = "Quorvel [a.prj]";
    meta.lowF = "150000";
    meta.lisn = "LISN_ANT.lsc";
    meta.inf = "memo";
    const auto tree = BuildMetaTree(meta, {"Trace1: r.drw", "Trace2:", "Trace3:"});
    EXPECT_EQ(tree[0].text, "Quorvel: ");
    EXPECT_EQ(tree[0].children, (QStringList{"VER: 09.19", "BN: 43550"}));
    EXPECT_EQ(tree[1].children, (QStringList{"Trace1:  r.drw", "Trace2: ", "Trace3: "}));
    EXPECT_EQ(tree[2].text, "Proj: Quorvel [a.prj]");
    // ASSERT rather than EXPECT: with a shorter list, the checks of children[7] and children[16]
    // would index past its end.
    ASSERT_EQ(tree[2].children.size(), 17);
    EXPECT_EQ(tree[2].children[0], "Start: 150000");
    EXPECT_EQ(tree[2].children[7], "LISN: LISN_ANT.lsc");
    EXPECT_EQ(tree[2].children[16], "MEMO: memo");
}

// Each entry goes to a freshly filled grid. The numeric rows write only whole numbers and nothing
// for an empty value. An empty file entry writes "none" and an empty GAP writes "0". MEMO keeps
// the rest of the entry as it stands. The header, version, build and trace entries write nothing.
TEST(ChartMeta, AnEntryWritesExactlyItsOwnRow) {
    const struct {
        const char* entry;
        int row;  // 0: no row written
        const char* value;
    } cases[] = {
        {"Start: 150000", ProjectRow::ChartStart, "150000"},
        {"Start: 150000.5", 0, ""},
        {"Stop: ", 0, ""},
        {"Stop: 30000000", ProjectRow::ChartStop, "30000000"},
        {"High: 100", ProjectRow::High, "100"},
        {"Low: ", 0, ""},
        {"LIM1: ", ProjectRow::Limit1, "none"},
        {"LIM2: b.lim", ProjectRow::Limit2, "b.lim"},
        {"CABLE: c.cac", ProjectRow::Cable, "c.cac"},
        {"LISN: LISN_ANT.lsc", ProjectRow::Lisn, "LISN_ANT.lsc"},
        {"AMP: ", ProjectRow::Amp, "none"},
        {"ANT: ant.ant", ProjectRow::Ant, "ant.ant"},
        {"GAP1: 6", ProjectRow::Margin1, "6"},
        {"GAP2: ", ProjectRow::Margin2, "0"},
        {"SEG1: High_Band.seg", ProjectRow::Seg1Sweep, "High_Band.seg"},
        {"SEG1_RT: x.seg", ProjectRow::Seg1RealTime, "x.seg"},
        {"SEG2: ", ProjectRow::Seg2Sweep, "none"},
        {"SEG2_RT: y.seg", ProjectRow::Seg2RealTime, "y.seg"},
        {"MEMO: ", ProjectRow::Memo, ""},
        {"MEMO: Start: 1 LIM1: z", ProjectRow::Memo, "Start: 1 LIM1: z"},
        {"Proj: Quorvel Start: 5", 0, ""},
        {"Quorvel: ", 0, ""},
        {"Traces: ", 0, ""},
        {"VER: 09.19", 0, ""},
        {"BN: 43550", 0, ""},
        {"Trace1:  High.drw", 0, ""},
    };
    for (const auto& c : cases) {
        ValueListModel grid;
        FillProjectGrid(grid, {});
        QStringList before;
        // Grid rows are numbered from 1, so a row's copy sits at the row less one.
        for (int row = 1; row <= grid.RowCount(); ++row) before << grid.Value(row);
        EXPECT_EQ(ApplyMetaEntry(c.entry, grid), c.row != 0) << c.entry;
        for (int row = 1; row <= grid.RowCount(); ++row) {
            const QString expected = row == c.row ? QString::fromLatin1(c.value) : before[row - 1];
            EXPECT_EQ(grid.Value(row), expected) << c.entry << " row " << row;
        }
    }
}

}  // namespace
}  // namespace quorvel
