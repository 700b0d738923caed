// The project grid: validation of edits, the pick lists, the file button and the items applied
// from the grid onto the chart and the tables.

#include "project_fixture.h"

namespace quorvel {
namespace {

using Strings = std::vector<std::string>;

// BoxTexts gives the texts of the recorded message boxes in the order they were shown, leaving out
// file dialogs and other record types.
class ProjectGridTest : public ProjectFixture {
  protected:
    QStringList BoxTexts() const {
        QStringList out;
        for (const DialogRecord& r : dialogs.Records())
            if (r.type == DialogRecord::Type::Message) out << r.text;
        return out;
    }
};

// Each case feeds ValidateEdit one typed text and checks three results: the returned text, the
// text left in the cell, and the exact commands the simulated analyzer received. With
// connected=false nothing is sent even though ConnectDsa was called, so the flag, not the link,
// decides whether commands go out.
TEST_F(ProjectGridTest, ValidationSetsTheCellAndSendsTheSettingWhenConnected) {
    struct Case {
        int row;
        const char* text;
        bool connected;
        const char* cell;
        Strings commands;
    };
    // Worked results: sweep "12.000" becomes 12000 and goes out as 12 s, while 3000000 falls back
    // to auto and sends nothing. RBW 120k turns the EMI filter on with video 1 MHz, 1M turns it
    // off with video 3 MHz, and 2M reverts to 9000. QP dwell 1.5 gives 15 and 500 gives 2.
    // Attenuator 51 becomes 0 and margin 150 becomes 0. The Detector value "XYZ" is kept but sends
    // nothing, and "-6,5" keeps its comma.
    const Case cases[] = {
        {ProjectRow::Sweep, "12.000", true, "12000", {":SENS:SWE:TIME:AUTO OFF", ":SENS:SWE:TIME 12"}},
        {ProjectRow::Sweep, "12.000", false, "12000", {}},
        {ProjectRow::Sweep, "3000000", true, "auto", {}},
        {ProjectRow::Sweep, "auto", true, "auto", {":SENS:SWE:TIME:AUTO ON"}},
        {ProjectRow::Rbw,
         "120k",
         true,
         "120000",
         {":SENS:BAND:EMIF:STAT?", ":SENS:BAND:EMIF:STAT ON", ":SENS:BAND:RES 120000",
          ":SENS:BAND:VID:AUTO OFF", ":SENS:BAND:VID 1000000"}},
        {ProjectRow::Rbw,
         "1M",
         true,
         "1000000",
         {":SENS:BAND:EMIF:STAT?", ":SENS:BAND:EMIF:STAT OFF", ":SENS:BAND:RES 1000000",
          ":SENS:BAND:VID:AUTO OFF", ":SENS:BAND:VID 3000000"}},
        {ProjectRow::Rbw, "2M", true, "9000", {}},
        {ProjectRow::DriftSpan, "101", true, "3", {}},
        {ProjectRow::DriftSpan, "0", false, "3", {}},
        {ProjectRow::DriftSpan, "abc", false, "3", {}},
        {ProjectRow::DriftSpan, "20", false, "20", {}},
        {ProjectRow::QpDwell, "1.5", false, "15", {}},
        {ProjectRow::QpDwell, "500", false, "2", {}},
        {ProjectRow::Attenuator, "51", true, "0", {}},
        {ProjectRow::Attenuator, "20", true, "20", {":SENS:POW:RF:ATT 20"}},
        {ProjectRow::Attenuator, "auto", true, "auto", {":SENS:POW:RF:ATT:AUTO ON"}},
        {ProjectRow::Detector, "POS", true, "POS", {":SENS:DET:FUNC POS"}},
        {ProjectRow::Detector, "XYZ", true, "XYZ", {}},
        {ProjectRow::PreAmp, "on", false, "on", {}},
        {ProjectRow::PreAmp, "off", true, "off", {":SENS:POW:GAIN OFF"}},
        {ProjectRow::Margin1, "150", false, "0", {}},
        {ProjectRow::Margin1, "9.5", false, "9.5", {}},
        {ProjectRow::Margin2, "-6,5", false, "-6,5", {}},
        {ProjectRow::Impedance, "75", true, "75", {}},
    };
    // The link is made once for the whole table. The log is cleared per case, so each case sees
    // only its own commands.
    ConnectDsa();
    for (const Case& c : cases) {
        Sim().ClearCommandLog();
        EXPECT_EQ(projects->ValidateEdit(c.row, c.text, c.connected), QString(c.cell))
            << c.row << " " << c.text;
        EXPECT_EQ(grid.Value(c.row), QString(c.cell));
        EXPECT_EQ(Sim().CommandLog(), c.commands) << c.row << " " << c.text;
    }
}

// The Sweep row starts hidden and still goes through validation: "0" is out of range and reads
// back as auto.
TEST_F(ProjectGridTest, HiddenRowsAreValidatedLikeShownOnes) {
    ASSERT_TRUE(grid.Hidden(ProjectRow::Sweep));
    EXPECT_EQ(projects->ValidateEdit(ProjectRow::Sweep, "0", false), "auto");
}

// A margin edit stores the gap both in the project state and in the peak results, and it redraws
// the margin line under the current limit. With the limit's first level at 66 dBuV and a 9.5 dB
// margin, the line starts at 56.5.
TEST_F(ProjectGridTest, MarginEditsSetTheThresholdAndRedrawTheMarginLine) {
    Write("src/emc/a.lim", LimitText());
    grid.SetValue(ProjectRow::Limit1, "emc/a.lim");
    projects->ValidateEdit(ProjectRow::Margin1, "9.5", false);
    EXPECT_DOUBLE_EQ(projects->state.Gap1, 9.5);
    EXPECT_DOUBLE_EQ(m.peakResults.Gap1, 9.5);  // what the peak evaluation reads
    ASSERT_GT(chart.Series(ChartRole::Margin1).Count(), 0);
    EXPECT_DOUBLE_EQ(chart.Series(ChartRole::Margin1).YValue(0), 66 - 9.5);
    // 150 is refused and becomes 0, and both copies of the gap follow.
    projects->ValidateEdit(ProjectRow::Margin1, "150", false);
    EXPECT_DOUBLE_EQ(projects->state.Gap1, 0);
    EXPECT_DOUBLE_EQ(m.peakResults.Gap1, 0);
}

// The grid holds Hz while the bottom axis holds kHz, so a start of 150k is stored as 150000 and
// moves the axis minimum to 150. A start of 40M, past the 30000 kHz maximum, reads "not valid" and
// leaves the axis as it was. A stop of 100 Hz lies below the 150 kHz minimum and is refused the
// same way.
TEST_F(ProjectGridTest, ChartRangeEditsMoveTheAxesOrReadNotValid) {
    chart.BottomAxis().SetMinMax(9, 30000);
    chart.LeftAxis().SetMinMax(-11, 120);
    EXPECT_EQ(projects->ValidateEdit(ProjectRow::ChartStart, "150k", false), "150000");
    EXPECT_DOUBLE_EQ(chart.BottomAxis().Minimum(), 150);
    EXPECT_EQ(projects->ValidateEdit(ProjectRow::ChartStart, "40M", false), "not valid");
    EXPECT_DOUBLE_EQ(chart.BottomAxis().Minimum(), 150);
    EXPECT_EQ(projects->ValidateEdit(ProjectRow::ChartStop, "100", false), "not valid");
    // "1.00" reads back as 100 and becomes the level maximum, so a low of 120 above it is refused
    // and the minimum stays -11.
    EXPECT_EQ(projects->ValidateEdit(ProjectRow::High, "1.00", false), "100");
    EXPECT_DOUBLE_EQ(chart.LeftAxis().Maximum(), 100);
    EXPECT_EQ(projects->ValidateEdit(ProjectRow::Low, "120", false), "not valid");
    EXPECT_DOUBLE_EQ(chart.LeftAxis().Minimum(), -11);
}

// The folder prefix is matched regardless of case, but the rest keeps the path's own case:
// "/DATA/Src/Emc/A.lim" under "/data/src/" gives "Emc/A.lim". A path outside the folder comes back
// whole, and backslash paths are matched in the same way.
TEST_F(ProjectGridTest, RelativeToFolderKeepsTheNameInItsOwnCase) {
    struct Case {
        const char* path;
        const char* folder;
        const char* result;
    };
    const Case cases[] = {
        {"/data/src/a.lim", "/data/src/", "a.lim"},
        {"/data/src/comp/others/Cable.CAC", "/data/src/", "comp/others/Cable.CAC"},
        {"/DATA/Src/Emc/A.lim", "/data/src/", "Emc/A.lim"},
        {"/other/a.lim", "/data/src/", "/other/a.lim"},
        {"C:\\Data\\src\\x.seg", "c:\\data\\src\\", "x.seg"},
    };
    for (const Case& c : cases) EXPECT_EQ(RelativeToFolder(c.path, c.folder), QString(c.result)) << c.path;
}

// The limit lists gather .lim files from src and its sub-folders, matching the extension in any
// case (a2.LIM). They are sorted ignoring case, so A.lim precedes a2.LIM, b.lim and then
// emc/C.lim, and sub-folder files carry their relative path. The report list comes from rep.
TEST_F(ProjectGridTest, PickListsAreSortedIgnoringCaseWithSubFolders) {
    Write("src/b.lim", LimitText());
    Write("src/A.lim", LimitText());
    Write("src/emc/C.lim", LimitText());
    Write("src/a2.LIM", LimitText());
    Write("src/x.seg_rt1", SegText(1, 2));
    Write("rep/r.rep", "x");
    projects->FillProjectPickLists();
    const QStringList expected{"none", "A.lim", "a2.LIM", "b.lim", "emc/C.lim"};
    EXPECT_EQ(grid.PickList(ProjectRow::Limit1), expected);
    EXPECT_EQ(grid.PickList(ProjectRow::Limit2), expected);
    EXPECT_EQ(grid.PickList(ProjectRow::Report), QStringList({"none", "r.rep"}));
    // The real-time rows keep the lists they were given at start-up.
    EXPECT_EQ(grid.PickList(ProjectRow::Seg1RealTime), QStringList{"none"});
}

// For every item, both a missing file and "none" must empty the target: a series given a point
// first, or a table given a count of 3. Only the missing file raises a box, whose text is the
// item's prefix followed by the full path under the data file folder. Note that AMPL reports
// itself as "AMP".
TEST_F(ProjectGridTest, MissingFilesGiveTheirItemTextAndLeaveTheTargetEmpty) {
    struct Case {
        const char* item;
        int row;
        int series;       // the series cleared; 0 for the segment items
        SegTable* table;  // the table emptied; nullptr for the others
        const char* text;
    };
    SegmentTables& t = m.tables;
    const Case cases[] = {
        {"LIM1", ProjectRow::Limit1, ChartRole::Lim1, nullptr, "LIM1 File not found: "},
        {"LIM2", ProjectRow::Limit2, ChartRole::Lim2, nullptr, "LIM2 File not found: "},
        {"CABLE", ProjectRow::Cable, ChartRole::Cable, nullptr, "CABLE File not found: "},
        {"AMPL", ProjectRow::Amp, ChartRole::Amp, nullptr, "AMP File not found: "},
        {"ANT", ProjectRow::Ant, ChartRole::Ant, nullptr, "ANT File not found: "},
        {"LISN", ProjectRow::Lisn, ChartRole::Lisn, nullptr, "LISN File not found: "},
        {"SEG1", ProjectRow::Seg1Sweep, 0, &t.Set1Segments, "SEG1 File not found: "},
        {"SEG2", ProjectRow::Seg2Sweep, 0, &t.Set2Segments, "SEG2 File not found: "},
        {"SEG1_RT", ProjectRow::Seg1RealTime, 0, &t.Set1RtSegments, "SEG1_RT File not found: "},
        {"SEG2_RT", ProjectRow::Seg2RealTime, 0, &t.Set2RtSegments, "SEG2_RT File not found: "},
    };
    for (const Case& c : cases) {
        for (const char* value : {"gone.xyz", "none"}) {
            dialogs.ClearRecords();
            // A point and a count are seeded first, so the test sees a target that was emptied,
            // not one that was never filled.
            if (c.series != 0) chart.Series(c.series).AddXY(1, 1);
            if (c.table) c.table->Count = 3;
            grid.SetValue(c.row, value);
            projects->ApplyProjectItem(c.item);
            // "none" clears silently.
            const QStringList boxes = QString(value) == "none"
                                          ? QStringList{}
                                          : QStringList{c.text + core.paths.DataFileFolder + "gone.xyz"};
            EXPECT_EQ(BoxTexts(), boxes) << c.item << " " << value;
            if (c.series != 0) {
                EXPECT_EQ(chart.Series(c.series).Count(), 0) << c.item << " " << value;
            }
            if (c.table) {
                EXPECT_EQ(c.table->Count, 0) << c.item << " " << value;
            }
        }
    }
}

// The _FF items read the coverage grid and draw only into the separate coverage chart, so the main
// chart's series at the same index stays empty. One cable file serves all three rows.
TEST_F(ProjectGridTest, CoverageCorrectionsDrawIntoTheCoverageChart) {
    Write("src/comp/others/c.cac", CableText());
    const std::pair<const char*, int> items[] = {{"CABLE_FF", CoverageSeries::Cable},
                                                 {"AMP_FF", CoverageSeries::Amp},
                                                 {"ANT_FF", CoverageSeries::Ant}};
    for (const auto& [item, series] : items) {
        // Picks the coverage row that matches the series under test.
        coverage.SetValue(series == CoverageSeries::Cable ? CoverageRow::Cable
                          : series == CoverageSeries::Amp ? CoverageRow::Amp
                                                          : CoverageRow::Ant,
                          "comp/others/c.cac");
        projects->ApplyProjectItem(item);
        EXPECT_GT(projects->coverageChart.Series(series).Count(), 0) << item;
        EXPECT_EQ(chart.Series(series).Count(), 0) << item;
    }
    // A missing AMP_FF file is reported with the Cable text, as the expected box shows.
    coverage.SetValue(CoverageRow::Amp, "missing.amp");
    dialogs.ClearRecords();
    projects->ApplyProjectItem("AMP_FF");
    EXPECT_EQ(BoxTexts(), QStringList{"Cable File not found: " + core.paths.DataFileFolder + "missing.amp"});
    // High_dBm and Low_dBm set the coverage chart's level axis to the grid values, -20 and -100.
    coverage.SetValue(CoverageRow::High, "-20");
    coverage.SetValue(CoverageRow::Low, "-100");
    projects->ApplyProjectItem("High_dBm");
    projects->ApplyProjectItem("Low_dBm");
    EXPECT_DOUBLE_EQ(projects->coverageChart.LeftAxis().Maximum(), -20);
    EXPECT_DOUBLE_EQ(projects->coverageChart.LeftAxis().Minimum(), -100);
}

// Records each path passed to LoadReportTemplate in place of loading it.
class RecordingReports : public NoReportTemplates {
  public:
    QStringList loaded;
    void LoadReportTemplate(const QString& path, QChar) override { loaded << path; }
};

// The report name is searched for under rep and its sub-folders. No match gives message 20.
// Matches in two folders give message 21 and load nothing. A single match loads its full path. The
// last check ensures "none" loads nothing.
TEST_F(ProjectGridTest, TheReportIsSearchedUnderRepAndLoadedOnlyWhenFoundOnce) {
    RecordingReports reports;
    projects->reports.Set(&reports);
    Write("rep/one/r1.rep", "x");
    Write("rep/one/twice.rep", "x");
    Write("rep/two/twice.rep", "x");
    struct Case {
        const char* value;
        QStringList boxes;
        QString loaded;
    };
    const Case cases[] = {
        {"nowhere.rep", {MessageText(20) + " nowhere.rep"}, ""},
        {"r1.rep", {}, core.paths.ReportFolder + "one/r1.rep"},
        {"twice.rep", {MessageText(21) + " twice.rep"}, ""},
    };
    for (const Case& c : cases) {
        dialogs.ClearRecords();
        reports.loaded.clear();
        grid.SetValue(ProjectRow::Report, c.value);
        projects->ApplyProjectItem("REP");
        EXPECT_EQ(BoxTexts(), c.boxes) << c.value;
        EXPECT_EQ(reports.loaded, QStringList{c.loaded}) << c.value;
    }
    reports.loaded.clear();
    grid.SetValue(ProjectRow::Report, "none");
    projects->ApplyProjectItem("REP");
    EXPECT_TRUE(reports.loaded.isEmpty());
}

// The extra [Data_Limit1] section draws a further line into ExtraLimit1First. The margin line
// starts at 66 - 6 = 60 dBuV, and the chart start and stop of 150000 and 30000000 Hz end up on the
// bottom axis as 150 and 30000.
TEST_F(ProjectGridTest, ALimitWithExtraLinesDrawsThemAndTheMarginFromTheGrid) {
    Write("src/l.lim",
          LimitText() + "[Data_Limit1]\nCaption=QP\nFreq1=150000\nLev1=60\nFreq2=1000000\nLev2=55\n");
    grid.SetValue(ProjectRow::Limit1, "l.lim");
    grid.SetValue(ProjectRow::Margin1, "6");
    grid.SetValue(ProjectRow::ChartStart, "150000");
    grid.SetValue(ProjectRow::ChartStop, "30000000");
    // GAP1 reads the margin from the grid before LIM1 draws the limit and its margin line.
    projects->ApplyProjectItem("GAP1");
    projects->ApplyProjectItem("LIM1");
    EXPECT_GT(chart.Series(ChartRole::Lim1).Count(), 0);
    EXPECT_GT(chart.Series(ChartRole::ExtraLimit1First).Count(), 0);
    EXPECT_DOUBLE_EQ(chart.Series(ChartRole::Margin1).YValue(0), 60);
    EXPECT_DOUBLE_EQ(chart.BottomAxis().Minimum(), 150);
    EXPECT_DOUBLE_EQ(chart.BottomAxis().Maximum(), 30000);
    // A margin of 9.5 is applied as it is.
    grid.SetValue(ProjectRow::Margin1, "9.5");
    projects->ApplyProjectItem("GAP1");
    EXPECT_DOUBLE_EQ(projects->state.Gap1, 9.5);
}

// Lines are drawn in their role's colour as it is now: a margin line in its limit's colour (the
// colours window's "Limit Set1"/"Limit Set2" reach both), a correction table in the colour its
// panel was last given, also when the series' own colour is still the start colour.
TEST_F(ProjectGridTest, LimitsMarginsAndCorrectionsTakeTheCurrentRoleColour) {
    Write("src/l.lim", LimitText());
    Write("src/comp/others/c.cac", CableText());
    // Each role gets a distinct colour, so every series can be traced to the role whose colour it
    // draws in.
    ChartColours& colours = chart.Colours();
    colours.Lim1 = QColor(1, 2, 3);
    colours.Lim2 = QColor(4, 5, 6);
    colours.Cable = QColor(7, 8, 9);
    colours.Amp = QColor(10, 11, 12);
    colours.Ant = QColor(13, 14, 15);
    grid.SetValue(ProjectRow::Limit1, "l.lim");
    grid.SetValue(ProjectRow::Limit2, "l.lim");
    grid.SetValue(ProjectRow::Margin1, "6");
    grid.SetValue(ProjectRow::Margin2, "3");
    for (int row : {ProjectRow::Cable, ProjectRow::Amp, ProjectRow::Ant})
        grid.SetValue(row, "comp/others/c.cac");
    // The gaps are applied first, so LIM1 and LIM2 also draw their margin lines, which the cases
    // check.
    projects->ApplyProjectItem("GAP1");
    projects->ApplyProjectItem("GAP2");
    const struct {
        const char* item;
        int series;
        QColor colour;
    } cases[] = {
        {"LIM1", ChartRole::Lim1, colours.Lim1},    {"LIM1", ChartRole::Margin1, colours.Lim1},
        {"LIM2", ChartRole::Lim2, colours.Lim2},    {"LIM2", ChartRole::Margin2, colours.Lim2},
        {"CABLE", ChartRole::Cable, colours.Cable}, {"AMPL", ChartRole::Amp, colours.Amp},
        {"ANT", ChartRole::Ant, colours.Ant},
    };
    for (const auto& c : cases) {
        projects->ApplyProjectItem(c.item);
        const ChartSeries& series = chart.Series(c.series);
        ASSERT_GT(series.Count(), 0) << c.item << " " << c.series;
        EXPECT_EQ(series.DrawColour(), c.colour) << c.item << " " << c.series;
    }
    // A margin edit redraws limit and margin, both in the limit's colour.
    colours.Lim1 = QColor(16, 17, 18);
    // Only the margin is edited, yet both lines take the new Lim1 colour.
    projects->ValidateEdit(ProjectRow::Margin1, "9.5", false);
    EXPECT_EQ(chart.Series(ChartRole::Lim1).DrawColour(), colours.Lim1);
    EXPECT_EQ(chart.Series(ChartRole::Margin1).DrawColour(), colours.Lim1);
}

// The [Option I2E] section of the LISN table gives a length of 2.5 and a distance of 3, copied
// into both the project state and the peak results. Choosing "none" resets the length to 0.
TEST_F(ProjectGridTest, TheLisnTableGivesTheProbeGeometry) {
    Write("src/comp/lisn/p.lsc", CableText() + "[Option I2E]\nLength=2.5\nDistance=3\n");
    grid.SetValue(ProjectRow::Lisn, "comp/lisn/p.lsc");
    projects->ApplyProjectItem("LISN");
    EXPECT_DOUBLE_EQ(projects->state.I2ELength, 2.5);
    EXPECT_DOUBLE_EQ(projects->state.I2EDistance, 3);
    // The correction of the peak evaluation uses the same geometry.
    EXPECT_DOUBLE_EQ(m.peakResults.I2ELength, 2.5);
    EXPECT_DOUBLE_EQ(m.peakResults.I2EDistance, 3);
    EXPECT_GT(chart.Series(ChartRole::Lisn).Count(), 0);
    grid.SetValue(ProjectRow::Lisn, "none");
    projects->ApplyProjectItem("LISN");
    EXPECT_DOUBLE_EQ(projects->state.I2ELength, 0);
}

// SEG1 and SEG2 fill the working and sweep tables from one-segment files. With real-time on,
// SEG2_RT loads r2.seg_rt into the real-time table and the working Set2Segments, so its first
// segment starts at 1000000 Hz, and it draws the set border in the Set2 colour. With real-time
// off, the same item restores the sweep segment starting at 30000000.
TEST_F(ProjectGridTest, SegmentItemsFillTheTablesAndDrawBordersInTheSetColour) {
    Write("src/s1.seg", SegText(150000, 30000000));
    Write("src/s2.seg", SegText(30000000, 100000000));
    Write("src/r2.seg_rt", SegText(1000000, 2000000));
    grid.SetValue(ProjectRow::Seg1Sweep, "s1.seg");
    grid.SetValue(ProjectRow::Seg2Sweep, "s2.seg");
    grid.SetValue(ProjectRow::Seg2RealTime, "r2.seg_rt");
    projects->ApplyProjectItem("SEG1");
    projects->ApplyProjectItem("SEG2");
    EXPECT_EQ(m.tables.Set1Segments.Count, 1);
    EXPECT_EQ(m.tables.Set1SweepSegments.Count, 1);
    EXPECT_EQ(m.tables.Set2SweepSegments.Count, 1);
    core.settings.Ena_RTSA = true;
    projects->ApplyProjectItem("SEG2_RT");
    EXPECT_EQ(m.tables.Set2RtSegments.Count, 1);
    // At counts segments from 1.
    EXPECT_EQ(m.tables.Set2Segments.At(1).Start, 1000000);
    const ChartSeries& border = chart.Series(ChartRole::SegSet2);
    ASSERT_GT(border.Count(), 0);
    EXPECT_EQ(border.DrawColour(), chart.Colours().Set2);
    EXPECT_EQ(m.CheckList(2).Count(), 2);
    // Real-time off: the sweep table is the working one.
    core.settings.Ena_RTSA = false;
    projects->ApplyProjectItem("SEG2_RT");
    EXPECT_EQ(m.tables.Set2Segments.At(1).Start, 30000000);
}

// With real-time of type S, the empty file leaves Set1Segments on its one sweep segment. After the
// two edits LinesOf(112) holds two lines. The S name keeps the last edit's file, while the R name
// stays "none".
TEST_F(ProjectGridTest, AnEmptyRealTimeFileFallsBackToTheSweepTableWithAWarning) {
    Write("src/s1.seg", SegText(150000, 30000000));
    Write("src/empty.seg_rt", "[Data]\n");
    grid.SetValue(ProjectRow::Seg1Sweep, "s1.seg");
    projects->ApplyProjectItem("SEG1");
    core.settings.Ena_RTSA = true;
    core.settings.Ena_RTSA_Type = "S";
    projects->ValidateEdit(ProjectRow::Seg1RealTime, "sub/empty.seg_rt", false);
    projects->ValidateEdit(ProjectRow::Seg1RealTime, "empty.seg_rt", false);
    EXPECT_EQ(m.tables.Set1Segments.Count, 1);
    EXPECT_EQ(LinesOf(112).size(), 2);
    EXPECT_EQ(projects->state.RtSegFileNamesS[0], "empty.seg_rt");
    EXPECT_EQ(projects->state.RtSegFileNamesR[0], "none");
}

// A real-time file chosen with the file button is what "Save Emc Proj" writes, as a typed one is.
TEST_F(ProjectGridTest, ARealTimeFileFromTheFileButtonIsSavedWithTheProject) {
    core.settings.Ena_FileDialog = true;
    core.settings.Ena_RTSA = true;
    struct Case {
        const char* type;
        int row;
        const char* key;
    } cases[] = {{"R", ProjectRow::Seg1RealTime, "SEG1_RTR"}, {"S", ProjectRow::Seg2RealTime, "SEG2_RTS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        core.settings.Ena_RTSA_Type = c.type;
        Write("src/rt/chosen.seg_rt", SegText(30000000, 60000000));
        dialogs.QueueFileName(root.path() + "/src/rt/chosen.seg_rt");
        projects->EditButtonClick(c.row);
        // The absolute path chosen in the dialog is stored relative to the src folder.
        EXPECT_EQ(grid.Value(c.row), "rt/chosen.seg_rt");

        const QString path = root.path() + "/src/p.prj";
        dialogs.QueueFileName(path);
        projects->SaveProjectFile();
        // The saved key holds only the file name, without its rt/ sub-folder.
        EXPECT_EQ(IniFile(path).ReadString("SetUp", c.key, "missing"), "chosen.seg_rt");
    }
}

// The file button opens a dialog titled with message 339, filtered to *.cac and starting in the
// cable folder. The chosen file is stored relative to src and applied at once, which draws the
// cable series.
TEST_F(ProjectGridTest, TheFileButtonAsksAndAppliesTheRowsItem) {
    core.settings.Ena_FileDialog = true;
    Write("src/comp/others/c.cac", CableText());
    dialogs.QueueFileName(root.path() + "/src/comp/others/c.cac");
    projects->EditButtonClick(ProjectRow::Cable);
    EXPECT_EQ(grid.Value(ProjectRow::Cable), "comp/others/c.cac");
    EXPECT_GT(chart.Series(ChartRole::Cable).Count(), 0);
    const DialogRecord& open = dialogs.Records().back();
    EXPECT_EQ(open.file.title, MessageText(339));
    EXPECT_EQ(open.file.filter, "cac|*.cac");
    EXPECT_EQ(open.file.folder, core.paths.CableFolder);

    // Cancelled on a row holding a file: Yes keeps it, Cancel sets "none" and clears the series.
    dialogs.QueueFileName(std::nullopt);
    dialogs.QueueAnswer(DialogButton::Yes);
    projects->EditButtonClick(ProjectRow::Cable);
    EXPECT_EQ(grid.Value(ProjectRow::Cable), "comp/others/c.cac");
    // The question joins message 324, the current value and message 325 with CR separators.
    EXPECT_EQ(dialogs.Records().back().text, MessageText(324) + "\rcomp/others/c.cac\r" + MessageText(325));
    dialogs.QueueFileName(std::nullopt);
    dialogs.QueueAnswer(DialogButton::Cancel);
    projects->EditButtonClick(ProjectRow::Cable);
    EXPECT_EQ(grid.Value(ProjectRow::Cable), "none");
    EXPECT_EQ(chart.Series(ChartRole::Cable).Count(), 0);
}

}  // namespace
}  // namespace quorvel
