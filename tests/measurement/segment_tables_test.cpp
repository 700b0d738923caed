// Segment tables: loading a segment file with its borders and check list, the pre-scan table and
// its sweep times, the copy, the "Prescan" box and the look-ups. The file rules' texts are the
// data-file layer's tests.

#include <gtest/gtest.h>

#include "run_fixture.h"

using namespace quorvel;

namespace {

class SegmentTables : public RunFixture {
  protected:
    // Any set other than 1 reads the set 2 border series, so only 1 and 2 are meaningful here.
    std::vector<double> BorderX(int set) const {
        return chart.Series(set == 1 ? ChartRole::SegSet1 : ChartRole::SegSet2).XValues();
    }
    // Each check-list item becomes its text plus "+" when ticked or "-" when not, so a fresh list
    // reads {"all+", "1+", "2+"}.
    QStringList ListTexts(int set) {
        QStringList out;
        for (const auto& item : m.CheckList(set).Items()) out << item.text + (item.ticked ? "+" : "-");
        return out;
    }
};

// Border x values are in kHz: the starts 150000 and 30000000 Hz and the last stop 1000000000 Hz
// become 150, 30000 and 1000000. The total sweep is 1000 + 2000 = 3000 ms, and an "auto"
// attenuation is stored as -1.
TEST_F(SegmentTables, LoadingAFileFillsTableBordersAndCheckList) {
    // With the axis minimum at -11, the border series is expected at -11 + 10 = -1.
    chart.LeftAxis().SetMinMax(-11, 120);
    // The estimate is given a value first so the check below shows that a load clears it.
    view.estimated = "00:01:00";
    const QString path = WriteSegmentFile(
        "plan.seg",
        {{150000, 30000000, "9000", 1000}, {30000000, 1000000000, "120000", 2000, "auto", "on1", "qpeak"}});
    m.segmentOps.LoadSegmentFile(SegmentTableId::Set1Segments, path);

    const SegTable& t = m.tables.Set1Segments;
    EXPECT_EQ(t.Count, 2);
    EXPECT_EQ(t.TotalSweepMs, 3000);
    EXPECT_EQ(t.At(2).Att, -1);
    EXPECT_EQ(t.At(2).PreAmp, "on1");
    EXPECT_EQ(t.SetDetector(), "POS");
    // The detector word from the file is held in upper case: "qpeak" becomes "QPEAK".
    EXPECT_EQ(t.At(2).Det, "QPEAK");
    EXPECT_EQ(BorderX(1), (std::vector<double>{150, 30000, 1000000}));
    EXPECT_EQ(chart.Series(ChartRole::SegSet1).YValue(0), -1);  // the lowest level + 10 dB
    EXPECT_EQ(ListTexts(1), (QStringList{"all+", "1+", "2+"}));
    EXPECT_EQ(view.estimated, "");
    EXPECT_EQ(Lines(), QStringList{"Load seg file plan.seg"});
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

TEST_F(SegmentTables, ARefusedFileLeavesAnEmptyTableWithItsBox) {
    // A good plan first, then one whose second preamplifier word is refused.
    LoadSet(1, {{150000, 1000000}, {1000000, 2000000}, {2000000, 3000000}});
    m.tables.Set1Segments.At(3).SCPI_A = "/$01";
    const QString bad =
        WriteSegmentFile("bad.seg", {{150000, 1000000}, {1000000, 2000000, "9000", 100, "10", "ON"}});
    m.segmentOps.LoadSegmentFile(SegmentTableId::Set1Segments, bad);

    // The dialog names the refused segment's number and the word it refused.
    EXPECT_EQ(dialogs.Texts(), QStringList{"Segment File Error Seg:2 ON"});
    EXPECT_EQ(dialogs.Records().value(0).kind, DialogKind::Error);
    // A refused file leaves the table empty rather than keeping the earlier good plan, and the
    // borders and the check list follow it.
    EXPECT_EQ(m.tables.Set1Segments.Count, 0);
    EXPECT_TRUE(BorderX(1).empty());
    EXPECT_EQ(ListTexts(1), QStringList{"all+"});
}

// 1001 segments, each 500 Hz wide, starting at 1 MHz and 1 kHz apart. The count limit rejects the
// whole file, so none of its segments are kept.
TEST_F(SegmentTables, MoreThanAThousandSegmentsAreRefusedAsAWhole) {
    std::vector<SegSpec> many;
    for (qint64 i = 0; i < 1001; ++i) many.push_back({1000000 + i * 1000, 1000000 + i * 1000 + 500});
    m.segmentOps.LoadSegmentFile(SegmentTableId::Set2Segments, WriteSegmentFile("many.seg", many));
    EXPECT_EQ(dialogs.Texts(), QStringList{"Seg Count>>:1001"});
    EXPECT_EQ(m.tables.Set2Segments.Count, 0);
    EXPECT_EQ(ListTexts(2), QStringList{"all+"});
}

TEST_F(SegmentTables, AMissingFileEmptiesTheTableSilently) {
    LoadSet(2, {{150000, 1000000}});
    // The messages from loading the first plan are cleared so that the check on Lines() only sees
    // the missing-file load.
    MainMessagePanel().ClearMessages();
    m.segmentOps.LoadSegmentFile(SegmentTableId::Set2Segments, root.path() + "/none.seg");
    EXPECT_EQ(m.tables.Set2Segments.Count, 0);
    EXPECT_EQ(ListTexts(2), QStringList{"all+"});
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

// A real-time file fills its own table, leaves Set2Segments empty and still draws on the set 2
// border series: 150000 and 1000000 Hz become 150 and 1000 kHz.
TEST_F(SegmentTables, ARealtimeFileDrawsOnItsSetsBorders) {
    const QString path = WriteSegmentFile("rt.seg_rtR", {{150000, 1000000}});
    m.segmentOps.LoadSegmentFile(SegmentTableId::Set2RtSegments, path);
    EXPECT_EQ(m.tables.Set2RtSegments.Count, 1);
    EXPECT_EQ(m.tables.Set2Segments.Count, 0);
    EXPECT_EQ(BorderX(2), (std::vector<double>{150, 1000}));
}

// Builds back-to-back 1 MHz segments from 1 MHz upward, each with a 100 ms sweep and a 3dB filter.
// For example, three entries give 1..2, 2..3 and 3..4 MHz with a total of 300 ms.
SegTable Table(const std::vector<std::pair<const char*, int>>& bandwidthsAndAtt) {
    SegTable t;
    qint64 f = 1000000;
    for (const auto& [bw, att] : bandwidthsAndAtt) {
        ++t.Count;
        // Count is raised first because At is 1-based, so the new segment is At(Count).
        Seg& s = t.At(t.Count);
        s.Start = f;
        // This assignment both sets the stop and moves f on to the next segment's start.
        s.Stop = f += 1000000;
        s.bw = bw;
        s.Att = att;
        s.Sweep = 100;
        s.Flt = "3dB";
        t.TotalSweepMs += 100;
    }
    return t;
}

TEST(Prescan, RunsOfEqualBandwidthMerge) {
    const SegTable source = Table({{"200", 0}, {"200", 10}, {"9000", 20}, {"9000", 30}, {"120000", 40}});
    SegTable prescan;
    // The filter is preset in the destination to show that the merge keeps it rather than copying
    // "3dB" from the source.
    prescan.At(1).Flt = "6dB";
    ASSERT_TRUE(BuildPrescanSegments(source, prescan));
    EXPECT_EQ(prescan.Count, 3);
    // The run's first start, the last segment's stop and other fields; Flt stays.
    EXPECT_EQ(prescan.At(1).Start, 1000000);
    EXPECT_EQ(prescan.At(1).Stop, 3000000);
    EXPECT_EQ(prescan.At(1).Att, 10);
    EXPECT_EQ(prescan.At(1).Flt, "6dB");
    EXPECT_EQ(prescan.At(2).Start, 3000000);
    EXPECT_EQ(prescan.At(2).Stop, 5000000);
    EXPECT_EQ(prescan.At(3).bw, "120000");

    SegTable untouched = Table({{"200", 0}});
    // An empty source returns false and leaves the destination's count as it was.
    EXPECT_FALSE(BuildPrescanSegments(SegTable{}, untouched));
    EXPECT_EQ(untouched.Count, 1);
}

// The rate is in s/MHz. 1 MHz x 0.17 gives 170 ms, 970 MHz x 0.17 gives 164900 ms, and their sum
// is 165070.
TEST(Prescan, SweepTimesFromTheRate) {
    MainMessagePanel().ClearMessages();
    SegTable t;
    t.Count = 2;
    t.At(1).Start = 1000000;
    t.At(1).Stop = 2000000;
    t.At(2).Start = 30000000;
    t.At(2).Stop = 1000000000;
    QString rate = "0.17";
    ASSERT_TRUE(SetPrescanSweepTimes(t, rate));
    EXPECT_EQ(t.At(1).Sweep, 170);
    EXPECT_EQ(t.At(2).Sweep, 164900);
    EXPECT_EQ(t.TotalSweepMs, 165070);

    rate = "x";
    // A rate that is not a number is replaced in the edit by 0.17, and that value is then used, so
    // the sweep stays at 170 ms.
    ASSERT_TRUE(SetPrescanSweepTimes(t, rate));
    EXPECT_EQ(rate, "0.17");
    EXPECT_EQ(t.At(1).Sweep, 170);
    EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 1);  // once: the edit then holds 0.17
    EXPECT_EQ(MainMessagePanel().Lines().value(0).text, "Error: in sec/MHz, set to 0.17s/MHz");

    rate = "0,5";  // "," is a decimal mark too
    ASSERT_TRUE(SetPrescanSweepTimes(t, rate));
    EXPECT_EQ(t.At(1).Sweep, 500);
    // An empty table returns false.
    SegTable empty;
    EXPECT_FALSE(SetPrescanSweepTimes(empty, rate));
}

// Ticking the box swaps in the merged pre-scan table: the two 200 Hz segments become 1..3 MHz with
// 2 MHz x 0.17 = 340 ms, followed by 3..4 MHz. Unticking restores the three 100 ms segments from
// the sweep copy and enables the rate edit again.
TEST_F(SegmentTables, ThePrescanBoxSwapsThePrescanTablesInAndOut) {
    LoadSet(1, {{1000000, 2000000, "200"}, {2000000, 3000000, "200"}, {3000000, 4000000, "9000"}});
    // What the project layer does after a load.
    m.tables.Set1SweepSegments.Count = 0;
    ASSERT_TRUE(BuildPrescanSegments(m.tables.Set1Segments, m.tables.Set1PrescanSegments));
    CopySegments(m.tables.Set1Segments, m.tables.Set1SweepSegments);
    ConnectDsa();

    m.segmentOps.PrescanClicked(true);
    EXPECT_FALSE(view.prescanRateEnabled);
    EXPECT_EQ(m.tables.Set1Segments.Count, 2);
    EXPECT_EQ(m.tables.Set1Segments.At(1).Sweep, 340);
    EXPECT_EQ(BorderX(1), (std::vector<double>{1000, 3000, 4000}));
    // Set 2 has no pre-scan table: the handler stops there, without the estimate.
    EXPECT_EQ(view.estimated, "");

    m.segmentOps.PrescanClicked(false);
    EXPECT_TRUE(view.prescanRateEnabled);
    EXPECT_EQ(m.tables.Set1Segments.Count, 3);
    EXPECT_EQ(m.tables.Set1Segments.At(1).Sweep, 100);
    EXPECT_EQ(BorderX(1), (std::vector<double>{1000, 2000, 3000, 4000}));
    EXPECT_EQ(view.estimated, "00:00:00");
}

// Only the entries up to the source's count are overwritten, along with the count and TotalSweepMs
// (2 x 100 = 200). Each copied entry keeps the destination's Flt.
TEST(CopySegmentsTest, CopiesTheCountAndKeepsTheDestinationsFilter) {
    const SegTable source = Table({{"200", 5}, {"9000", 6}});
    SegTable destination = Table({{"1", 0}, {"2", 0}, {"3", 0}});
    destination.At(1).Flt = "6dB";
    CopySegments(source, destination);
    EXPECT_EQ(destination.Count, 2);
    EXPECT_EQ(destination.TotalSweepMs, 200);
    EXPECT_EQ(destination.At(2).Att, 6);
    EXPECT_EQ(destination.At(1).Flt, "6dB");
    EXPECT_EQ(destination.At(3).bw, "3");  // beyond the count: left as it was

    CopySegments(SegTable{}, destination);  // an empty source changes nothing
    EXPECT_EQ(destination.Count, 2);
}

// A stop frequency counts as inside its segment, so 2000000 Hz falls in segment 1 and 2000001 Hz
// in segment 2. A frequency outside every segment leaves the result unchanged, while an empty
// table resets it to its defaults.
TEST(FindSegment, TheEarlierSegmentHoldsASharedBorder) {
    const SegTable t = Table({{"200", 5}, {"9000", 6}});  // 1..2 MHz, 2..3 MHz
    AttAmp found;
    FindSegmentAttAmp(t, found, 2000000);
    // The fields are Att, preamplifier, bandwidth, start, stop and filter, all taken from segment
    // 1.
    EXPECT_EQ(found, (AttAmp{5, "", "200", 1000000, 2000000, "3dB"}));
    FindSegmentAttAmp(t, found, 2000001);
    EXPECT_EQ(found.Att, 6);

    AttAmp kept{1, "on", "7", 8, 9, "x"};
    FindSegmentAttAmp(t, kept, 5000000);  // no segment holds it: untouched
    EXPECT_EQ(kept, (AttAmp{1, "on", "7", 8, 9, "x"}));
    FindSegmentAttAmp(SegTable{}, kept, 1500000);  // empty table: the defaults
    EXPECT_EQ(kept, AttAmp{});

    SegInfo info;
    // FindSegmentInfo reports the found segment as text: its number, its start in Hz, its
    // bandwidth and its sweep in ms.
    FindSegmentInfo(t, info, 2500000);
    EXPECT_EQ(info.i, "2");
    EXPECT_EQ(info.Start, "2000000");
    EXPECT_EQ(info.BW, "9000");
    EXPECT_EQ(info.sweep, "100");
    SegTable tooLong = t;
    // A count above 1000 makes FindSegmentInfo reset the info to its defaults, overwriting the "x"
    // set below.
    tooLong.Count = 1001;
    info.i = "x";
    FindSegmentInfo(tooLong, info, 1500000);
    EXPECT_EQ(info, SegInfo{});
}

}  // namespace
