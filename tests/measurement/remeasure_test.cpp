/*
 * Tests re-measurement of single peaks, in two layers. The first layer checks pure helpers: the
 * CISPR resolution bandwidth for a frequency, the dwell wait, the drift scan geometry and which
 * method each analyzer family uses. The second layer runs RemeasurePeak and the peak-list handlers
 * against simulated analyzers through SequenceFixture. It compares the commands and waits each
 * analyzer received with the golden logs from Golden, and checks the dialogs, panel lines and
 * quasi-peak lists and grid left behind. The parameterised suites also cover the completion-poll
 * limit, a Stop requested before a drift scan, and unknown method numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/utils_numbers.h"
#include "instruments/analyzer_profile.h"
#include "measurement/remeasure.h"
#include "peak_fixture.h"
#include "sequence_fixture.h"

namespace quorvel {
namespace {

// Each band's upper edge is inclusive and one hertz more moves to the next band: 150000 Hz still
// gives "200", 150001 Hz gives "9000", and the same holds at 30 MHz and 1 GHz.
TEST(CisprRbwFor, Boundaries) {
    // One boundary probe: the frequency in hertz and the bandwidth text expected for it.
    struct Case {
        qint64 hz;
        const char* rbw;
    } cases[] = {
        {100000, "200"},      {150000, "200"},        {150001, "9000"},        {30000000, "9000"},
        {30000001, "120000"}, {1000000000, "120000"}, {1000000001, "1000000"},
    };
    // Streaming the frequency after the assertion names the failing probe in the message.
    for (const Case& c : cases) {
        QString rbw;
        // The bandwidth comes back through the QString reference, not as a return value.
        CisprRbwFor(rbw, c.hz);
        EXPECT_EQ(rbw, QString::fromLatin1(c.rbw)) << c.hz;
    }
}

// Whole seconds, ties to even, plus 2 s; a dwell beyond the waits' 32 bits waits the longest they
// take, a negative one not at all.
TEST(DwellWaitMs, RoundsTiesToEven) {
    // A dwell text and the wait in milliseconds expected for it.
    struct Case {
        const char* dwell;
        quint32 ms;
    } cases[] = {
        {"0.5", 2000}, {"1.5", 4000}, {"2.5", 4000},           {"1,5", 4000},           {"x", 2000},
        {"", 2000},    {"3", 5000},   {"4294965", 4294967000}, {"4294966", 4294967295}, {"1e300", 4294967295},
        {"-1e300", 0}, {"-2", 0}};
    // Worked cases: "2.5" rounds to 2 and waits 4000 ms, and "1,5" reads like "1.5", so a comma is
    // taken as the decimal point. Text that parses as no number waits only the fixed 2 s.
    // "4294965" gives 4294967 s, whose milliseconds still fit in 32 bits, while "4294966" would
    // need 4294968000 ms and is clamped to 4294967295.
    for (const Case& c : cases) EXPECT_EQ(DwellWaitMs(QString::fromLatin1(c.dwell)), c.ms) << c.dwell;
}

// Half span is rbw times the factor over two, the step is half the rbw, and the points are the
// whole span over the step plus one. Traced: 9000*10/2 = 45000, 9000/2 = 4500, 1000000 ± 45000
// gives 955000 to 1045000, and 90000/4500 + 1 = 21.
TEST(DriftGeometryFor, HalfSpanStepAndPoints) {
    const DriftGeometry g = DriftGeometryFor(1000000, 9000, 10);
    EXPECT_EQ(g.half, 45000);
    EXPECT_EQ(g.step, 4500);
    EXPECT_EQ(g.lower, 955000);
    EXPECT_EQ(g.upper, 1045000);
    EXPECT_EQ(g.points, 21);
    // rbw 5 and n 1: half 2.5 and step 2.5 both round to 2.
    const DriftGeometry small = DriftGeometryFor(100, 5, 1);
    EXPECT_EQ(small.half, 2);
    EXPECT_EQ(small.step, 2);
    // With both halves rounded to 2, the span 4 over the step 2 plus one gives 3 points.
    EXPECT_EQ(small.points, 3);
}

// The boolean chooses between the drift and the no-drift method. A family with no re-measurement
// routine gets 0 either way, which the handlers refuse with box 14.
TEST(RemeasureMethodFor, FamiliesAndTheirMethods) {
    struct Case {
        // Family constant, method expected with drift considered, method expected without.
        int family, drift, noDrift;
    } cases[] = {
        {kFamilyRigol, 6, 5}, {kFamilySiglent, 6, 5}, {kFamilyOwonXsa, 6, 5},      {kFamilyOwonHsa, 6, 5},
        {kFamilyRsFpc, 7, 3}, {kFamilyRsFph, 7, 3},   {kFamilyVoskReceiver, 9, 8}, {kFamilyUniT, 11, 10},
        {kFamilyHameg, 0, 0}, {kFamilyNone, 0, 0},
    };
    for (const Case& c : cases) {
        // ProfileFor builds the family's analyzer profile, so the lookup is checked through the
        // same path the handlers use.
        EXPECT_EQ(RemeasureMethodFor(ProfileFor(c.family), true), c.drift) << c.family;
        EXPECT_EQ(RemeasureMethodFor(ProfileFor(c.family), false), c.noDrift) << c.family;
    }
}

// Re-measurement on the simulated analyzers, with the golden logs of what they received.
class RemeasureLogs : public SequenceFixture {
  protected:
    // The base SetUp runs first so the model and project grid exist before they are filled. One
    // segment from 150 kHz to 30 MHz with "9000" and QPEAK supplies the rbw and detector that the
    // logs show. The dwell row "1" becomes ":SENS:SWE:TIME 1" and, through DwellWaitMs, the 3000
    // ms waits. The drift row "2" with rbw 9000 makes the five-point scan from 991000 to 1009000
    // Hz in 4500 Hz steps.
    void SetUp() override {
        SequenceFixture::SetUp();
        m.tables.Set1Segments.Count = 1;
        m.tables.Set1Segments.At(1) = MakeSeg(150000, 30000000, "9000", 1000, "QPEAK");
        Row(core.rowKeys.High, "80");
        Row(core.rowKeys.DriftSpan, "2");
        Row(core.rowKeys.QpDwellTime, "1");
        // The recording marks and headless peak view are attached so re-measurement has a chart
        // and peak list to report into without a window.
        m.chartMarks.Set(&marks);
        m.peakView.Set(&peakView);
    }
    // SetValueOf only changes a row that already exists. Appending on failure keeps a single row
    // per key, so a later call overwrites the earlier value instead of adding a second row.
    void Row(const QString& key, const QString& value) {
        if (!view.projectGrid.SetValueOf(key, value)) view.projectGrid.AppendRow(key, value);
    }
    // RemeasurePeak fills the frepow passed by reference. The helper returns it by value so a test
    // can assert on f and p directly; set 1 is the only segment table filled.
    frepow Remeasure(int method, qint64 f, int set = 1) {
        frepow out;
        m.peakLists.Remeasure().RemeasurePeak(set, method, out, f);
        return out;
    }

    // Records what re-measurement draws on the chart.
    RecordingMarks marks;
    // Takes the peak view's output with no widget behind it.
    HeadlessPeakListView peakView;
};

// Declared here so the tests read first; the long table of expected logs is defined at the end.
std::vector<std::string> Golden(const std::string& name);

// EXPECT_EQ alone reports the mismatch. On failure the actual lines are also printed as quoted,
// comma-terminated literals that can be pasted straight into the Golden table.
void ExpectLog(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    EXPECT_EQ(actual, expected);
    if (actual != expected) {
        std::string all;
        for (const auto& line : actual) all += "\"" + line + "\",\n";
        ADD_FAILURE() << all;
    }
}

// Without drift the Rigol family uses method 5. The frequency handed back is the requested one,
// since a zero-span reading stays at the centre frequency.
TEST_F(RemeasureLogs, Method5RigolZeroSpanMarker) {
    Connect("rigol-dsa815");
    const frepow out = Remeasure(5, 1000000);
    ExpectLog(GoldenLog(), Golden("Method5Rigol"));
    EXPECT_EQ(out.f, QStringLiteral("1000000"));
}

// The Siglent log carries an extra "wait 10000 pump stop" before the usual 3000 ms dwell wait.
TEST_F(RemeasureLogs, Method5SiglentMarkerOnAndTenSecondsMore) {
    Connect("siglent-ssa3021x");
    const frepow out = Remeasure(5, 1000000);
    ExpectLog(GoldenLog(), Golden("Method5Siglent"));
    EXPECT_EQ(out.f, QStringLiteral("1000000"));
}

// Method 6 reads all five drift points. The panel golden lists each point with its level, and the
// middle point has the highest level, so the result frequency is 1000000.
TEST_F(RemeasureLogs, Method6RigolDriftScan) {
    Connect("rigol-dsa815");
    core.settings.Remeasure_Add_107dB = true;
    const frepow out = Remeasure(6, 1000000);
    ExpectLog(GoldenLog(), Golden("Method6Rigol"));
    ExpectLog(PanelTexts(), Golden("Method6RigolPanel"));
    // The best reading wins on its uncorrected level: the comb line at the peak itself.
    EXPECT_EQ(out.f, QStringLiteral("1000000"));
}

// Each invalid row is answered by its own box: High by box 28 with level "-100", and the drift
// factor by box 29 with frequency "0". Clearing the dialog records between steps keeps each
// assertion to the box of that step alone.
TEST_F(RemeasureLogs, UnsetRowsShowTheirBoxes) {
    Connect("rigol-dsa815");
    Row(core.rowKeys.High, "not valid");
    frepow out = Remeasure(5, 1000000);
    EXPECT_EQ(out.p, QStringLiteral("-100"));
    EXPECT_EQ(dialogs.Texts(), (QStringList{MessageText(28)}));
    dialogs.ClearRecords();
    Row(core.rowKeys.DriftSpan, "not valid");
    out = Remeasure(6, 1000000);
    EXPECT_EQ(out.f, QStringLiteral("0"));
    EXPECT_EQ(dialogs.Texts(), (QStringList{MessageText(29)}));
    dialogs.ClearRecords();
    // A drift factor that is no integer measures nothing and shows nothing.
    Row(core.rowKeys.DriftSpan, "2.5");
    Peer().ClearCommandLog();
    out = Remeasure(6, 1000000);
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    EXPECT_EQ(out.p, QStringLiteral("-100"));
}

// No Connect: without a device the method shows box 9 and leaves the record at its start of f "0"
// and p "-100".
TEST_F(RemeasureLogs, NoDeviceGivesBoxNine) {
    frepow out;
    m.peakLists.Remeasure().RemeasurePeak(1, 5, out, 1000000);
    EXPECT_EQ(dialogs.Texts(), (QStringList{MessageText(9)}));
    EXPECT_EQ(out.f, QStringLiteral("0"));
    EXPECT_EQ(out.p, QStringLiteral("-100"));
}

// Two selected peaks of set 1 measured again by the handlers on the simulated DSA815.
class RemeasureHandlers : public RemeasureLogs {
  protected:
    // Connect runs after the base SetUp so the rows set there are in place. Each peak text is
    // semicolon-separated with the number, the frequency in kHz, the level and further fields. The
    // sixth field, "56.00" or "0.00", is the detector limit that decides whether quasi-peak
    // columns are filled. After the loop the grid has five rows, and peaks 1 and 2 sit in rows 2
    // and 3, which the tests read back.
    void SetUp() override {
        RemeasureLogs::SetUp();
        Connect("rigol-dsa815");
        PeakSetResults& r = m.peakResults.Set(1);
        // Peak 1 at 1 MHz with a detector limit, peak 2 at 1.2 MHz without, peak 3 not selected.
        const QStringList texts = {"1;1000.00;43.00;7.00;50.00;56.00;QPEAK;",
                                   "2;1200.00;41.00;9.00;50.00;0.00;RMS;",
                                   "3;1400.00;40.00;10.00;50.00;56.00;QPEAK;"};
        for (int i = 0; i < texts.size(); ++i) {
            r.AddPeakLine(QStringLiteral("peak %1").arg(i + 1));
            r.peakTexts << texts[i];
            // Field 1 is the frequency in kHz that the quasi-peak lines show as "1000.00kHz".
            r.peakFreqs << texts[i].split(';')[1];
            r.peakLevels << texts[i].split(';')[2];
            r.printGrid.SetRowCount(3 + i);
        }
        // Only the first two peaks are selected, so the handlers measure two and peak 3 never
        // appears.
        r.selected = {true, true, false};
        // The tests check afterwards that play is still set and stop is not, so a run that ends
        // normally leaves the view state as it found it.
        view.play = true;
    }
    // Columns 6 to 11 hold the quasi-peak block: detector tag, frequency, level, limit, limit
    // minus level, and a last cell that stays empty.
    QStringList QpColumns(int row) const {
        QStringList cells;
        for (int col = 6; col < 12; ++col) cells << m.peakResults.Set(1).printGrid.Cell(col, row);
        return cells;
    }
};

// Ignoring drift on the DSA815 uses method 5. Each line shows the peak number, the rbw, the old
// frequency "-->" the new one, and then the level. The text record repeats these fields separated
// by semicolons.
TEST_F(RemeasureHandlers, IgnoreDriftFillsTheQuasiPeakListsAndGrid) {
    m.peakLists.MeasureIgnoreDrift();
    const PeakSetResults& r = m.peakResults.Set(1);
    ASSERT_EQ(r.qpLines.size(), 2);
    ASSERT_EQ(r.qpLevels.size(), 2);
    EXPECT_EQ(r.qpFreqs, (QStringList{"1000.00", "1200.00"}));
    EXPECT_TRUE(r.qpLines[0].startsWith(QStringLiteral("1  [QP 9000] 1000.00kHz --> 1000.00kHz ")));
    EXPECT_TRUE(r.qpLines[1].startsWith(QStringLiteral("2  [QP 9000] 1200.00kHz --> 1200.00kHz ")));
    EXPECT_EQ(r.qpTexts[0], QStringLiteral("1;9000;1000.00;1000.00;") + r.qpLevels[0] + ";");
    // Peak 1 has a detector limit: its quasi-peak columns; peak 2 has none.
    double level = 0;
    // The level is parsed the same way the code does, so the expected margin of 56 minus level is
    // formatted with Fixed2 exactly as the grid shows it.
    ASSERT_TRUE(TryStrToFloatDotComma(r.qpLevels[0], level));
    EXPECT_EQ(QpColumns(2), (QStringList{"QP", "1000.00", r.qpLevels[0], "56.00", Fixed2(56 - level), ""}));
    EXPECT_EQ(QpColumns(3), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(PanelTexts().back(), MessageText(160).toStdString());
    EXPECT_TRUE(view.play);
    EXPECT_FALSE(view.stop);
    // The rebuilt grid shows the same.
    m.peakLists.RebuildPrintGrid();
    EXPECT_EQ(QpColumns(2), (QStringList{"QP", "1000.00", r.qpLevels[0], "56.00", Fixed2(56 - level), ""}));
}

// The kept line shows that the family check comes before the quasi-peak lists are cleared, so a
// refused run loses nothing.
TEST_F(RemeasureHandlers, FamilyWithoutAMethodIsRefusedBeforeAnythingIsCleared) {
    m.peakResults.Set(1).qpLines << "kept";
    in.state.InstrumentFamily = kFamilyHameg;
    m.peakLists.MeasureConsiderDrift();
    EXPECT_EQ(dialogs.Texts(), (QStringList{MessageText(14)}));
    EXPECT_EQ(m.peakResults.Set(1).qpLines, (QStringList{"kept"}));
}

// The method shows box 29, and the handler adds box 31 for a reading whose frequency is "0". The
// list holds exactly these two boxes, and no quasi-peak line is stored.
TEST_F(RemeasureHandlers, ConsiderDriftWithAReadingOfZeroShowsBoxThirtyOne) {
    Row(core.rowKeys.DriftSpan, "not valid");  // no scan: the result stays f "0", p "-100"
    m.peakLists.MeasureConsiderDrift();
    EXPECT_EQ(dialogs.Texts(), (QStringList{MessageText(29), MessageText(31)}));
    EXPECT_TRUE(m.peakResults.Set(1).qpLines.isEmpty());
    EXPECT_TRUE(view.play);
    EXPECT_FALSE(view.stop);
}

// A marker reply that is no number gives "--" for the level and the margin. The frequency and
// level lists get nothing for that peak, yet both selected peaks still get a line and the run
// finishes.
TEST_F(RemeasureHandlers, ReadingThatIsNoNumberGivesDashesAndGoesOn) {
    Peer().SetQueryReply("CALC:MARK1:Y", "ERR");
    m.peakLists.MeasureIgnoreDrift();
    const PeakSetResults& r = m.peakResults.Set(1);
    ASSERT_EQ(r.qpLines.size(), 2);
    EXPECT_EQ(r.qpLines[0], QStringLiteral("1  [QP 9000] 1000.00kHz --> 1000.00kHz --dBuV"));
    EXPECT_TRUE(r.qpFreqs.isEmpty());
    EXPECT_TRUE(r.qpLevels.isEmpty());
    EXPECT_EQ(QpColumns(2), (QStringList{"QP", "1000.00", "--", "56.00", "--", ""}));
    EXPECT_TRUE(view.play);
}

// 1500 ms falls inside the first peak's 3000 ms dwell wait, which the pump runs. That peak still
// completes with one line, the second is never announced with message 156, and the panel still
// ends with message 160.
TEST_F(RemeasureHandlers, StopEndsBeforeTheNextPeak) {
    // Stop during the first peak's dwell wait.
    pump_.At(clock_.TickMs() + 1500, [this] { core.runFlags.StopRequested = true; });
    m.peakLists.MeasureIgnoreDrift();
    EXPECT_EQ(m.peakResults.Set(1).qpLines.size(), 1);
    const std::vector<std::string> lines = PanelTexts();
    const std::string second = (MessageText(156) + " 2  (2 / 2)").toStdString();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), second), 0);
    EXPECT_EQ(lines.back(), MessageText(160).toStdString());
}

// One reading of each method on its family's simulated analyzer: the commands and waits it
// received, and the frequency of the result.
struct LogCase {
    // Case name, also the Golden key and the test name suffix.
    const char* name;
    // Simulated analyzer profile passed to Connect.
    const char* profile;
    int method;
    // Requested frequency in hertz; the result frequency must equal it.
    qint64 hz;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.name;
}

class RemeasureMethodLogs : public RemeasureLogs, public ::testing::WithParamInterface<LogCase> {};

// Each case checks the full command log, a result frequency equal to the request, and a level that
// parses as a number.
TEST_P(RemeasureMethodLogs, GoldenLog) {
    const LogCase& c = GetParam();
    Connect(c.profile);
    const frepow out = Remeasure(c.method, c.hz);
    ExpectLog(GoldenLog(), Golden(c.name));
    EXPECT_EQ(out.f, QString::number(c.hz)) << c.name;
    double level = 0;
    EXPECT_TRUE(TryStrToFloatDotComma(out.p, level)) << c.name << " " << out.p.toStdString();
}

// The name generator uses each case's name as the test name, so names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Methods, RemeasureMethodLogs,
                         ::testing::Values(LogCase{"Method3Fpc", "rs-fpc1500", 3, 1000000},
                                           LogCase{"Method7Fpc", "rs-fpc1500", 7, 1000000},
                                           LogCase{"Method10Unit", "unit-uts3036b", 10, 1000000},
                                           LogCase{"Method11Unit", "unit-uts3036b", 11, 1000000},
                                           LogCase{"Method30Rigol", "rigol-dsa815", 30, 2000000},
                                           LogCase{"Method31Rigol", "rigol-dsa815", 31, 2000000},
                                           LogCase{"Method50Siglent", "siglent-ssa3021x", 50, 2000000},
                                           LogCase{"Method51Rigol", "rigol-dsa815", 51, 2000000},
                                           LogCase{"Method5Rsa", "rigol-rsa3030e", 5, 1000000},
                                           LogCase{"Method51Dsa832", "rigol-dsa832", 51, 2000000}),
                         [](const ::testing::TestParamInfo<LogCase>& info) { return info.param.name; });

// An analyzer that never sets the operation-complete bit: the completion poll gives up after the
// sweep's seconds plus 30 polls with red line 85 and the reading goes on, long before the Stop
// scheduled an hour later (the only way out before).
struct GiveUpCase {
    const char* name;
    int method;
    int readings;  // completion polls (method 7: one per scan point)
    int polls;     // "*OPC;*ESR?" of each: the analyzer's sweep of 1 s (methods 3, 7) or none, + 30 + 1
};

void PrintTo(const GiveUpCase& c, std::ostream* os) {
    *os << c.name;
}

class RemeasureCompletionLimit : public RemeasureLogs, public ::testing::WithParamInterface<GiveUpCase> {};

// The fault count of -1 keeps the simulated FPC from ever reporting completion. A Stop is
// scheduled an hour ahead, and finding it still unset afterwards proves the reading ended by the
// poll limit and not by Stop. Each completion poll must leave one red timeout line.
TEST_P(RemeasureCompletionLimit, GivesUpWithRedLine85) {
    const GiveUpCase& c = GetParam();
    Connect("rs-fpc1500");
    Fault(resource_.c_str(), "esr_incomplete_polls", -1);
    pump_.At(clock_.TickMs() + 3600 * 1000, [this] { core.runFlags.StopRequested = true; });
    (void)Remeasure(c.method, 1000000);
    EXPECT_FALSE(core.runFlags.StopRequested);
    const auto log = GoldenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("*OPC;*ESR?")), c.readings * c.polls);
    const QStringList lines = LinesOf(sequence_text::kTimeoutWaiting);
    EXPECT_EQ(lines.size(), c.readings);
    for (const QString& line : lines) EXPECT_EQ(ColourOf(line), kMessageRed);
    // Each reading is taken after its poll.
    const char* reading = c.method == 3 || c.method == 7 ? ":TRACE:DATA?" : ":CALC:MARK1:Y?";
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(reading)), c.readings);
}

// Method 7 polls once per point of the five-point drift scan, so it expects 5 × 32 polls. Methods
// 30 and 31 have no sweep seconds in their limit and expect 31 polls.
INSTANTIATE_TEST_SUITE_P(Methods, RemeasureCompletionLimit,
                         ::testing::Values(GiveUpCase{"Method3", 3, 1, 32}, GiveUpCase{"Method7", 7, 5, 32},
                                           GiveUpCase{"Method30", 30, 1, 31},
                                           GiveUpCase{"Method31", 31, 1, 31}),
                         [](const ::testing::TestParamInfo<GiveUpCase>& info) { return info.param.name; });

// Stop already requested when a drift scan starts: the marker and meter scans end before their
// first reading and keep the record's start (f "0", p "-100"); the fixed-mode scan reads all five
// points (its waits and polls return early). The scan is set up and announced either way.
struct StopCase {
    const char* name;
    const char* profile;
    int method;
    // Counted in the log to tell a scan that ended early from one that ran through.
    const char* reading;  // the query of one scan point's reading
    int readings;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class RemeasureDriftStop : public RemeasureLogs, public ::testing::WithParamInterface<StopCase> {};

// Stop is set before the call. Message 133 with " 5" must appear exactly once, because the scan is
// announced before any point is read. A scan that read nothing must return the start values; the
// fixed-mode scan must return one of its five centres, 4500 Hz apart.
TEST_P(RemeasureDriftStop, EndsTheScanOrRunsOn) {
    const StopCase& c = GetParam();
    Connect(c.profile);
    core.runFlags.StopRequested = true;
    const frepow out = Remeasure(c.method, 1000000);
    const auto log = GoldenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(c.reading)), c.readings);
    EXPECT_EQ(LinesOf(133), QStringList{MessageText(133) + " 5"});
    if (c.readings == 0) {
        EXPECT_EQ(out.f, QStringLiteral("0"));
        EXPECT_EQ(out.p, QStringLiteral("-100"));
    } else {
        EXPECT_TRUE(QStringList({"991000", "995500", "1000000", "1004500", "1009000"}).contains(out.f))
            << out.f.toStdString();
    }
}

// Method 6 is the marker scan, method 7 the fixed-mode scan and method 11 the meter scan.
INSTANTIATE_TEST_SUITE_P(Methods, RemeasureDriftStop,
                         ::testing::Values(StopCase{"Method6", "rigol-dsa815", 6, ":CALC:MARK1:Y?", 0},
                                           StopCase{"Method7", "rs-fpc1500", 7, ":TRACE:DATA?", 5},
                                           StopCase{"Method11", "unit-uts3036b", 11, ":CALC:MET:POW?", 0}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// A method number no routine takes is refused aloud: a red line with the number, nothing sent,
// no box, and the record as it started.
TEST_F(RemeasureLogs, UnknownMethodIsRefusedWithARedLine) {
    Connect("rigol-dsa815");
    // The probes fall on both sides of the numbers the routines take: just below, between and
    // above them, plus a negative number. Clearing the panel each time keeps Lines() to the one
    // refusal line of that call.
    for (const int method : {0, 1, 4, 12, 29, 52, -6}) {
        MainMessagePanel().ClearMessages();
        const frepow out = Remeasure(method, 1000000);
        const QString line = QStringLiteral("Error: unknown re-measurement method, nothing measured: ") +
                             QString::number(method);
        EXPECT_EQ(Lines(), QStringList{line}) << method;
        EXPECT_EQ(ColourOf(line), kMessageRed) << method;
        EXPECT_TRUE(GoldenLog().empty()) << method;
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << method;
        EXPECT_EQ(out.f, QStringLiteral("0"));
        EXPECT_EQ(out.p, QStringLiteral("-100"));
    }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The static map is built once on first use. The drift-scan entries repeat one block per scan
// point, with the centre frequency stepping 991000, 995500, 1000000, 1004500, 1009000 and a "wait
// 2000" between readings. "Method6RigolPanel" holds panel lines rather than commands.
std::vector<std::string> Golden(const std::string& name) {
    static const std::map<std::string, std::vector<std::string>> kLogs = {
        {"Method10Unit",
         {
             ":INIT:CONT 0",
             "wait 3000 pump",
             ":INST:SEL?",
             ":DISPlay:MET1 OFF",
             ":DISPlay:MET2 OFF",
             ":DISPlay:MET3 OFF",
             ":UNIT:POW DBM",
             ":DISP:FSC:VIEW:WIND:TRACe:Y:PDIV 15",
             "DISP:FSC:VIEW:WIND:TRAC:Y:RLEV 0",
             ":DISP:VIEW:WIND:TRAC:X:SPAC LIN",
             ":UNIT:POW DBUV",
             ":SWE:TIME:AUTO OFF",
             "wait 1000",
             ":SWE:TIME 1",
             ":SENS:POW:GAIN:STAT OFF",
             ":SENS:POW:RF:ATT 10",
             ":BAND 9000",
             ":SENS:FSC:SCAN1:STAR 150000Hz",
             ":SENS:FSC:SCAN1:STOP 30000000Hz",
             ":SENS:FREQ:CENT 1000000Hz",
             ":MET:DET:DWEL 1",
             ":MET1:DET QPEak",
             ":DISPlay:MET1 ON.",
             "wait 3000 pump stop",
             ":CALC:MET:POW?",
         }},
        {"Method11Unit",
         {
             "wait 3000 pump",
             ":INST:SEL?",
             ":DISPlay:MET1 OFF",
             ":DISPlay:MET2 OFF",
             ":DISPlay:MET3 OFF",
             ":UNIT:POW DBM",
             ":DISP:FSC:VIEW:WIND:TRACe:Y:PDIV 15",
             "DISP:FSC:VIEW:WIND:TRAC:Y:RLEV 0",
             ":DISP:VIEW:WIND:TRAC:X:SPAC LIN",
             ":UNIT:POW DBUV",
             ":SWE:TIME:AUTO OFF",
             "wait 1000",
             ":SWE:TIME 1",
             ":SENS:POW:GAIN:STAT OFF",
             ":SENS:POW:RF:ATT 10",
             ":BAND 9000",
             ":SENS:FSC:SCAN1:STAR 150000Hz",
             ":SENS:FSC:SCAN1:STOP 30000000Hz",
             ":SENS:FREQ:CENT 991000Hz",
             ":MET:DET:DWEL 1",
             ":MET1:DET QPEak",
             ":DISPlay:MET1 ON.",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALC:MET:POW?",
             "wait 2000",
             ":SENS:POW:GAIN:STAT OFF",
             ":SENS:POW:RF:ATT 10",
             ":BAND 9000",
             ":SENS:FSC:SCAN1:STAR 150000Hz",
             ":SENS:FSC:SCAN1:STOP 30000000Hz",
             ":SENS:FREQ:CENT 995500Hz",
             ":MET:DET:DWEL 1",
             ":MET1:DET QPEak",
             ":DISPlay:MET1 ON.",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALC:MET:POW?",
             "wait 2000",
             ":SENS:POW:GAIN:STAT OFF",
             ":SENS:POW:RF:ATT 10",
             ":BAND 9000",
             ":SENS:FSC:SCAN1:STAR 150000Hz",
             ":SENS:FSC:SCAN1:STOP 30000000Hz",
             ":SENS:FREQ:CENT 1000000Hz",
             ":MET:DET:DWEL 1",
             ":MET1:DET QPEak",
             ":DISPlay:MET1 ON.",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALC:MET:POW?",
             "wait 2000",
             ":SENS:POW:GAIN:STAT OFF",
             ":SENS:POW:RF:ATT 10",
             ":BAND 9000",
             ":SENS:FSC:SCAN1:STAR 150000Hz",
             ":SENS:FSC:SCAN1:STOP 30000000Hz",
             ":SENS:FREQ:CENT 1004500Hz",
             ":MET:DET:DWEL 1",
             ":MET1:DET QPEak",
             ":DISPlay:MET1 ON.",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALC:MET:POW?",
             "wait 2000",
             ":SENS:POW:GAIN:STAT OFF",
             ":SENS:POW:RF:ATT 10",
             ":BAND 9000",
             ":SENS:FSC:SCAN1:STAR 150000Hz",
             ":SENS:FSC:SCAN1:STOP 30000000Hz",
             ":SENS:FREQ:CENT 1009000Hz",
             ":MET:DET:DWEL 1",
             ":MET1:DET QPEak",
             ":DISPlay:MET1 ON.",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALC:MET:POW?",
             "wait 2000",
         }},
        {"Method30Rigol",
         {
             ":SENS:FREQ:CENT 2000000",
             "wait 100",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 1000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 3000",
             ":SENS:DET:FUNC POS",
             "*ESE 1",
             ":INIT:IMM",
             "*ESR?",
             "wait 500",
             "*OPC;*ESR?",
             "wait 1000",
             "*OPC;*ESR?",
             "wait 1000",
             ":CALCulate:MARK1:STAT ON",
             ":CALC:MARK1:MAX:MAX",
             ":CALC:MARK1:Y?",
             ":CALC:MARK1:STAT OFF",
         }},
        {"Method31Rigol",
         {
             ":SENS:FREQ:CENT 2000000",
             "wait 100",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 1000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 3000",
             ":SENS:DET:FUNC VAV",
             "*ESE 1",
             ":INIT:IMM",
             "*ESR?",
             "wait 500",
             "*OPC;*ESR?",
             "wait 1000",
             "*OPC;*ESR?",
             "wait 1000",
             ":CALCulate:MARK1:STAT ON",
             ":CALC:MARK1:MAX:MAX",
             ":CALC:MARK1:Y?",
             ":CALC:MARK1:STAT OFF",
         }},
        {"Method3Fpc",
         {
             ":INIT:CONT 0",
             ":CALC:MARK1:AOFF",
             "*CLS",
             "wait 1000",
             ":INST:SEL REC",
             "wait 1000",
             ":INST:SEL?",
             "DISP:WIND:TRAC:Y:RLEV -20",
             ":UNIT:POW DBUV",
             ":SENS:FREQ:MODE FIX",
             ":FORM:DATA ASC",
             ":INIT:CONT 0",
             "wait 1000",
             ":SENS:FREQ:CENT 1000000 Hz",
             "wait 1000",
             ":SENS:FREQ:SPAN 2",
             "wait 1000",
             ":SENS:BAND:CISP:AUTO OFF",
             ":SENS:BAND:RES:CISP 9000",
             ":BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:DET:FUNC QPE",
             ":INP:GAIN:STAT OFF",
             ":INP:ATT 10",
             ":SENS:BAND:CISP:AUTO OFF",
             ":SENS:BAND:RES:CISP 9000",
             ":BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":INIT:IMM",
             ":SENS:SWE:TIME?",
             "wait 9000 pump stop",
             "*ESE 1",
             ":INIT:IMM",
             "*ESR?",
             "wait 500",
             "*OPC;*ESR?",
             "wait 1000",
             "*OPC;*ESR?",
             "wait 1000",
             ":TRACE:DATA?",
         }},
        {"Method50Siglent",
         {
             ":INIT:CONT 0",
             "wait 500",
             ":SENSe:FILTer:TYPE GAUSS",
             ":SENS:BWID:RES 1000",
             ":SENS:BWID:VID:AUTO OFF",
             ":SENS:BWID:VID 3000",
             ":SENS:FREQ:CENT 2000000 Hz",
             ":FREQ:SPAN:ZERO",
             ":SENS:DET:TRAC1 POS",
             ":SENSe:DETector:TRACe1:FUNCtion?",
             ":SENS:SWE:TIME:AUTO OFF",
             ":SENS:SWE:TIME 2s",
             ":SENSe:FILTer:TYPE GAUSS",
             ":SENS:BWID:RES 1000",
             ":SENS:BWID:VID:AUTO OFF",
             ":SENS:BWID:VID 3000",
             ":CALC:MARK1:STAT ON",
             ":CALC:MARK1:MODE POS",
             ":CALC:MARK1:TRAC 1",
             ":TRAC1:MODE WRIT",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALC:MARK1:CPE OFF",
             ":CALC:MARK1:X 1",
             ":CALC:MARK1:Y?",
         }},
        {"Method51Rigol",
         {
             ":INIT:CONT 0",
             "wait 500",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 1000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 3000",
             ":SENS:FREQ:CENT 2000000",
             ":SENS:FREQ:SPAN 0",
             ":SENS:DET:FUNC VAV",
             ":SENS:SWE:TIME:AUTO OFF",
             ":SENS:SWE:TIME 2",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 1000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 3000",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALCulate:MARK1:STAT ON",
             ":CALCulate:MARK1:X 1",
             ":CALC:MARK1:Y?",
         }},
        {"Method51Dsa832",
         {
             ":INIT:CONT 0",
             "wait 500",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 1000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 3000",
             "wait 200",
             ":SENS:FREQ:CENT 2000000",
             "wait 200",
             ":SENS:FREQ:SPAN 0",
             "wait 200",
             ":SENS:DET:FUNC VAV",
             "wait 200",
             ":SENS:SWE:TIME:AUTO OFF",
             ":SENS:SWE:TIME 2",
             "wait 200",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 1000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 3000",
             "wait 200",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALCulate:MARK1:STAT ON",
             ":CALCulate:MARK1:X 1",
             ":CALC:MARK1:Y?",
         }},
        {"Method5Rsa",
         {
             ":CALC:MARK1:STAT OFF",
             ":CAL:AUTO OFF",
             ":INIT:CONT 0",
             ":CAL:AUTO OFF",
             "*CLS",
             ":INST:SEL?",
             ":UNIT:POW DBM",
             "DISP:WIND:TRAC:Y:RLEV -20",
             ":UNIT:POW DBUV",
             ":UNIT:POW DBUV",
             ":CAL:AUTO OFF",
             ":SENS:SWE:TIME:AUTO OFF",
             "wait 1000",
             ":SENS:BAND:EMIF:STAT ON",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:FREQ:CENT 1000000",
             ":SENS:FREQ:SPAN 0",
             ":SENS:DET:FUNC QPE",
             ":SENS:POW:GAIN OFF",
             ":SENS:POW:RF:ATT 10",
             ":SENS:SWE:TIME:AUTO OFF",
             ":SENS:SWE:TIME 1",
             ":SENS:BAND:EMIF:STAT ON",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":UNIT:POW DBUV",
             ":DISPlay:WINDow:TRACe:Y:RLEVel 80",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALCulate:MARK1:STAT ON",
             ":CALC:MARK1:MAX",
             ":CALC:MARK1:Y?",
             "wait 100",
         }},
        {"Method5Rigol",
         {
             ":CALC:MARK1:STAT OFF",
             ":CAL:AUTO OFF",
             ":INIT:CONT 0",
             ":CAL:AUTO OFF",
             "*CLS",
             ":UNIT:POW DBUV",
             ":CAL:AUTO OFF",
             ":SENS:SWE:TIME:AUTO OFF",
             "wait 1000",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:EMIF:STAT ON",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:FREQ:CENT 1000000",
             ":SENS:FREQ:SPAN 0",
             ":SENS:DET:FUNC QPE",
             ":SENS:POW:GAIN OFF",
             ":SENS:POW:RF:ATT 10",
             ":SENS:SWE:TIME:AUTO OFF",
             ":SENS:SWE:TIME 1",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":UNIT:POW DBUV",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALCulate:MARK1:STAT ON",
             ":CALC:MARK1:MAX:MAX",
             ":CALC:MARK1:Y?",
         }},
        {"Method5Siglent",
         {
             ":CALC:MARK1:STAT OFF",
             ":SENS:CAL:STAT OFF",
             ":INIT:CONT 0",
             ":SENS:CAL:STAT OFF",
             ":UNIT:POW DBUV",
             ":DISP:WIND:TRAC:X:SPAC LIN",
             ":SENS:CAL:STAT OFF",
             ":SENS:SWE:MODE SWE",
             ":TRAC2:MODE BLAN",
             "wait 1000",
             ":SENSe:FILTer:TYPE EMI",
             ":SENS:BWID:RES 9000",
             ":SENS:BWID:VID:AUTO OFF",
             ":SENS:BWID:VID 30000",
             ":SENS:FREQ:CENT 1000000 Hz",
             ":FREQ:SPAN:ZERO",
             ":SENS:DET:TRAC1 QUAS",
             ":SENS:POW:GAIN OFF",
             ":SENS:POW:RF:ATT 10",
             ":SENSe:DETector:TRACe1:FUNCtion?",
             ":SENS:SWE:TIME:AUTO OFF",
             ":SENS:SWE:TIME 1 s",
             ":SENSe:FILTer:TYPE EMI",
             ":SENS:BWID:RES 9000",
             ":SENS:BWID:VID:AUTO OFF",
             ":SENS:BWID:VID 30000",
             ":UNIT:POW DBUV",
             ":CALC:MARK1:STAT ON",
             ":CALC:MARK1:MODE POS",
             ":CALC:MARK1:TRAC 1",
             ":TRAC1:MODE WRIT",
             ":INIT:IMM",
             "wait 10000 pump stop",
             "wait 3000 pump stop",
             ":CALC:MARK:PEAK:SEAR:MODE MAX",
             ":CALC:MARK1:CPE ON",
             ":CALC:MARK1:Y?",
         }},
        {"Method6Rigol",
         {
             ":INIT:CONT 0",
             ":CAL:AUTO OFF",
             "*CLS",
             ":UNIT:POW DBUV",
             ":CAL:AUTO OFF",
             ":SENS:SWE:TIME:AUTO OFF",
             ":CAL:AUTO OFF",
             "wait 1000",
             ":CALC:MARK1:STAT OFF",
             ":CALC:MARK1:STAT OFF",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:EMIF:STAT ON",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:FREQ:CENT 991000",
             ":SENS:FREQ:SPAN 0",
             ":SENS:DET:FUNC QPE",
             ":SENS:POW:GAIN OFF",
             ":SENS:POW:RF:ATT 10",
             ":SENS:SWE:TIME:AUTO OFF",
             ":SENS:SWE:TIME 1",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":UNIT:POW DBUV",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALCulate:MARK1:STAT ON",
             ":CALC:MARK1:MAX:MAX",
             ":CALC:MARK1:Y?",
             "wait 2000",
             ":CALC:MARK1:STAT OFF",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:FREQ:CENT 995500",
             ":SENS:FREQ:SPAN 0",
             ":SENS:DET:FUNC QPE",
             ":SENS:POW:GAIN OFF",
             ":SENS:POW:RF:ATT 10",
             ":SENS:SWE:TIME:AUTO OFF",
             ":SENS:SWE:TIME 1",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":UNIT:POW DBUV",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALCulate:MARK1:STAT ON",
             ":CALC:MARK1:MAX:MAX",
             ":CALC:MARK1:Y?",
             "wait 2000",
             ":CALC:MARK1:STAT OFF",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:FREQ:CENT 1000000",
             ":SENS:FREQ:SPAN 0",
             ":SENS:DET:FUNC QPE",
             ":SENS:POW:GAIN OFF",
             ":SENS:POW:RF:ATT 10",
             ":SENS:SWE:TIME:AUTO OFF",
             ":SENS:SWE:TIME 1",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":UNIT:POW DBUV",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALCulate:MARK1:STAT ON",
             ":CALC:MARK1:MAX:MAX",
             ":CALC:MARK1:Y?",
             "wait 2000",
             ":CALC:MARK1:STAT OFF",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:FREQ:CENT 1004500",
             ":SENS:FREQ:SPAN 0",
             ":SENS:DET:FUNC QPE",
             ":SENS:POW:GAIN OFF",
             ":SENS:POW:RF:ATT 10",
             ":SENS:SWE:TIME:AUTO OFF",
             ":SENS:SWE:TIME 1",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":UNIT:POW DBUV",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALCulate:MARK1:STAT ON",
             ":CALC:MARK1:MAX:MAX",
             ":CALC:MARK1:Y?",
             "wait 2000",
             ":CALC:MARK1:STAT OFF",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:FREQ:CENT 1009000",
             ":SENS:FREQ:SPAN 0",
             ":SENS:DET:FUNC QPE",
             ":SENS:POW:GAIN OFF",
             ":SENS:POW:RF:ATT 10",
             ":SENS:SWE:TIME:AUTO OFF",
             ":SENS:SWE:TIME 1",
             ":SENS:BAND:EMIF:STAT?",
             ":SENS:BAND:RES 9000",
             ":SENS:BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":UNIT:POW DBUV",
             ":INIT:IMM",
             "wait 3000 pump stop",
             ":CALCulate:MARK1:STAT ON",
             ":CALC:MARK1:MAX:MAX",
             ":CALC:MARK1:Y?",
             "wait 2000",
         }},
        {"Method6RigolPanel",
         {
             "Info: measure points 5",
             "Info: 991000 -> 1009000Hz / 4500Hz",
             " 1/5: 991000Hz 137.99dBuV",
             " 2/5: 995500Hz 146.99dBuV",
             " 3/5: 1000000Hz 150.00dBuV",
             " 4/5: 1004500Hz 146.99dBuV",
             " 5/5: 1009000Hz 137.98dBuV",
         }},
        {"Method7Fpc",
         {
             ":INIT:CONT 0",
             ":CALC:MARK1:AOFF",
             "*CLS",
             "wait 1000",
             ":INST:SEL REC",
             "wait 1000",
             ":INST:SEL?",
             "DISP:WIND:TRAC:Y:RLEV -20",
             ":UNIT:POW DBUV",
             ":SENS:FREQ:MODE FIX",
             ":FORM:DATA ASC",
             ":INIT:CONT 0",
             "wait 1000",
             ":SENS:FREQ:CENT 991000 Hz",
             "wait 1000",
             ":SENS:BAND:CISP:AUTO OFF",
             ":SENS:BAND:RES:CISP 9000",
             ":BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:DET:FUNC QPE",
             ":INP:GAIN:STAT OFF",
             ":INP:ATT 10",
             ":SENS:BAND:CISP:AUTO OFF",
             ":SENS:BAND:RES:CISP 9000",
             ":BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":INIT:IMM",
             ":SENS:SWE:TIME?",
             "wait 9000 pump stop",
             "*ESE 1",
             ":INIT:IMM",
             "*ESR?",
             "wait 500",
             "*OPC;*ESR?",
             "wait 1000",
             "*OPC;*ESR?",
             "wait 1000",
             ":TRACE:DATA?",
             "wait 1000",
             ":SENS:FREQ:CENT 995500 Hz",
             "wait 1000",
             ":SENS:BAND:CISP:AUTO OFF",
             ":SENS:BAND:RES:CISP 9000",
             ":BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:DET:FUNC QPE",
             ":INP:GAIN:STAT OFF",
             ":INP:ATT 10",
             ":SENS:BAND:CISP:AUTO OFF",
             ":SENS:BAND:RES:CISP 9000",
             ":BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":INIT:IMM",
             ":SENS:SWE:TIME?",
             "wait 9000 pump stop",
             "*ESE 1",
             ":INIT:IMM",
             "*ESR?",
             "wait 500",
             "*OPC;*ESR?",
             "wait 1000",
             "*OPC;*ESR?",
             "wait 1000",
             ":TRACE:DATA?",
             "wait 1000",
             ":SENS:FREQ:CENT 1000000 Hz",
             "wait 1000",
             ":SENS:BAND:CISP:AUTO OFF",
             ":SENS:BAND:RES:CISP 9000",
             ":BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:DET:FUNC QPE",
             ":INP:GAIN:STAT OFF",
             ":INP:ATT 10",
             ":SENS:BAND:CISP:AUTO OFF",
             ":SENS:BAND:RES:CISP 9000",
             ":BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":INIT:IMM",
             ":SENS:SWE:TIME?",
             "wait 9000 pump stop",
             "*ESE 1",
             ":INIT:IMM",
             "*ESR?",
             "wait 500",
             "*OPC;*ESR?",
             "wait 1000",
             "*OPC;*ESR?",
             "wait 1000",
             ":TRACE:DATA?",
             "wait 1000",
             ":SENS:FREQ:CENT 1004500 Hz",
             "wait 1000",
             ":SENS:BAND:CISP:AUTO OFF",
             ":SENS:BAND:RES:CISP 9000",
             ":BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:DET:FUNC QPE",
             ":INP:GAIN:STAT OFF",
             ":INP:ATT 10",
             ":SENS:BAND:CISP:AUTO OFF",
             ":SENS:BAND:RES:CISP 9000",
             ":BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":INIT:IMM",
             ":SENS:SWE:TIME?",
             "wait 9000 pump stop",
             "*ESE 1",
             ":INIT:IMM",
             "*ESR?",
             "wait 500",
             "*OPC;*ESR?",
             "wait 1000",
             "*OPC;*ESR?",
             "wait 1000",
             ":TRACE:DATA?",
             "wait 1000",
             ":SENS:FREQ:CENT 1009000 Hz",
             "wait 1000",
             ":SENS:BAND:CISP:AUTO OFF",
             ":SENS:BAND:RES:CISP 9000",
             ":BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":SENS:DET:FUNC QPE",
             ":INP:GAIN:STAT OFF",
             ":INP:ATT 10",
             ":SENS:BAND:CISP:AUTO OFF",
             ":SENS:BAND:RES:CISP 9000",
             ":BAND:VID:AUTO OFF",
             ":SENS:BAND:VID 30000",
             ":INIT:IMM",
             ":SENS:SWE:TIME?",
             "wait 9000 pump stop",
             "*ESE 1",
             ":INIT:IMM",
             "*ESR?",
             "wait 500",
             "*OPC;*ESR?",
             "wait 1000",
             "*OPC;*ESR?",
             "wait 1000",
             ":TRACE:DATA?",
         }},
    };
    const auto found = kLogs.find(name);
    // An unknown name gives an empty log. A misspelt key therefore fails against any run that sent
    // commands, and ExpectLog then prints the actual log to paste in.
    return found == kLogs.end() ? std::vector<std::string>{} : found->second;
}

}  // namespace
}  // namespace quorvel
