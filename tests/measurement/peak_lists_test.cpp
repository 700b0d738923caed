/*
 * Tests for the peak lists of a measurement: choosing the highest peaks through the select box,
 * clearing at three scopes, relabelling the peaks caption, picking which sets DisplayPeaks
 * evaluates, and drawing peak marks and crosshairs. Each test changes a set's PeakSetResults,
 * reached through Results(set), and then drives Peaks(). It reads back the peak view's box and
 * caption, the recorded chart marks or the view's repaint count. FillPeaks writes lists shaped as
 * an evaluation leaves them, and Selected reads the selection back as ascending indexes.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "peak_fixture.h"

namespace quorvel {
namespace {

using PeakListsTest = PeakFixture;

// A set's lists as an evaluation leaves them, with the given levels at 1000, 1010, ... kHz.
void FillPeaks(PeakSetResults& r, const QStringList& levels) {
    // Lines and frequencies are reset and the levels assigned whole, so a table case starts from
    // its own entries rather than adding to those of the case before it.
    r.ClearPeakLines();
    r.peakFreqs.clear();
    r.peakLevels = levels;
    for (int i = 0; i < levels.size(); ++i) {
        r.AddPeakLine(QStringLiteral("line %1").arg(i + 1));
        // Entry i gets the frequency 1000 + 10 * i with ".00" and the text "i+1;", so entry 2
        // reads "1020.00" and "3;".
        r.peakFreqs << QString::number(1000 + 10 * i) + ".00";
        r.peakTexts << QStringLiteral("%1;").arg(i + 1);
    }
}

// Scans up to peakLines' size and keeps each index whose IsSelected holds, in ascending order, so
// the result compares directly with a case's expected vector.
std::vector<int> Selected(const PeakSetResults& r) {
    std::vector<int> indexes;
    for (int i = 0; i < r.peakLines.size(); ++i)
        if (r.IsSelected(i)) indexes.push_back(i);
    return indexes;
}

// Each case refills set 1 and clicks the box ticked. The expected indexes are the maxPeaks highest
// numeric levels, with a tie going to the lower index first: levels 50, 55, 55, 40 with maxPeaks 1
// give {1}, and with 2 give {1, 2}. Asking for 6 of 4, or for 21 of 3, selects every entry. Levels
// that do not read as numbers, such as "x" and "--", are passed over.
TEST_F(PeakListsTest, SelectMaxPeaksTable) {
    struct Case {
        const char* name;
        QStringList levels;
        int maxPeaks;
        std::vector<int> selected;
        // Whether the box is still ticked after the click; only the empty list expects it
        // unticked.
        bool boxAfter;
    } cases[] = {
        {"6 of 4: all four, then entry 0 again", {"50", "52", "51", "49"}, 6, {0, 1, 2, 3}, true},
        {"tie: the lower index first", {"50", "55", "55", "40"}, 1, {1}, true},
        {"two of a tie", {"50", "55", "55", "40"}, 2, {1, 2}, true},
        {"more than 20: all", {"50", "52", "51"}, 21, {0, 1, 2}, true},
        {"non-numbers are passed over", {"x", "52", "--"}, 1, {1}, true},
        {"empty list unticks the box", {}, 6, {}, false},
    };
    for (const Case& c : cases) {
        PeakSetResults& r = Results(1);
        FillPeaks(r, c.levels);
        // MaxPeaks is written before the click because that is the count the click's choice is
        // checked against.
        core.settings.MaxPeaks = c.maxPeaks;
        Peaks().SelectBoxClicked(1, true);
        EXPECT_EQ(Selected(r), c.selected) << c.name;
        EXPECT_EQ(peakView.SelectBoxTicked(1), c.boxAfter) << c.name;
    }
}

// A programmatic tick adds to a selection already made. Entry 0 stays selected, and with MaxPeaks
// 1 the highest level, 52 at index 1, joins it to give {0, 1}. Unticking by a click then deselects
// every entry and leaves the box unticked.
TEST_F(PeakListsTest, SelectionAddsToEarlierOnesAndUntickingDeselects) {
    PeakSetResults& r = Results(2);
    FillPeaks(r, {"50", "52", "51"});
    r.selected[0] = true;
    core.settings.MaxPeaks = 1;
    Peaks().SetSelectBoxTicked(2, true);
    EXPECT_EQ(Selected(r), (std::vector<int>{0, 1}));
    Peaks().SelectBoxClicked(2, false);
    EXPECT_TRUE(Selected(r).empty());
    EXPECT_FALSE(peakView.SelectBoxTicked(2));
}

// After a click has ticked the box, a click on the list that selects only entry 2 unticks it, and
// the selection becomes exactly what the list click gave.
TEST_F(PeakListsTest, UsersClickUntickstheBoxProgrammaticSelectionDoesNot) {
    PeakSetResults& r = Results(1);
    FillPeaks(r, {"50", "52", "51"});
    Peaks().SelectBoxClicked(1, true);
    EXPECT_TRUE(peakView.SelectBoxTicked(1));
    Peaks().PeakListClicked(1, {false, false, true});
    EXPECT_FALSE(peakView.SelectBoxTicked(1));
    EXPECT_EQ(Selected(r), (std::vector<int>{2}));
}

// Both sets start alike: two peaks, a " [2]" count, one quasi-peak and a print grid of 4 rows. The
// three clears run in order, each checked against what the one before it left.
TEST_F(PeakListsTest, ClearScopes) {
    auto fill = [this](int set) {
        PeakSetResults& r = Results(set);
        FillPeaks(r, {"50", "52"});
        r.peakCountText = " [2]";
        r.qpLines << "qp";
        r.qpFreqs << "1000.00";
        r.qpLevels << "40.00";
        r.qpTexts << "1;9000;";
        r.printGrid.SetRowCount(4);
    };
    fill(1);
    fill(2);
    m.state.ChosenSet = 2;
    peakView.caption = "Peaks Set2 [2]";
    // Set 2 loses its peak lists, its grid drops back to 2 rows and the caption loses its count,
    // while its quasi-peak lists and all of set 1 are kept.
    Peaks().ClearPeaks();  // "Clear Peaks": the chosen set's peaks; its quasi-peaks stay
    EXPECT_TRUE(Results(2).peakLines.isEmpty());
    EXPECT_TRUE(Results(2).peakTexts.isEmpty());
    EXPECT_TRUE(Results(2).peakFreqs.isEmpty());
    EXPECT_EQ(Results(2).printGrid.RowCount(), 2);
    EXPECT_EQ(Results(2).qpLines.size(), 1);
    EXPECT_EQ(Results(2).qpTexts.size(), 1);
    EXPECT_EQ(peakView.caption, QStringLiteral("Peaks Set2"));
    EXPECT_EQ(Results(1).peakLines.size(), 2);

    m.state.ChosenSet = 1;
    Peaks().ClearQuasiPeaks();  // "Clear Quasi Peaks": grid and caption stay
    EXPECT_TRUE(Results(1).qpLines.isEmpty());
    EXPECT_TRUE(Results(1).qpTexts.isEmpty());
    EXPECT_TRUE(Results(1).qpLevels.isEmpty());
    EXPECT_EQ(Results(1).printGrid.RowCount(), 4);
    EXPECT_EQ(Results(1).peakLines.size(), 2);

    // After this clear every set has a 2-row grid and an empty count. The single repaint is
    // checked only once all three clears have run.
    Peaks().ClearAllPeaks();  // "Clr Peaks": everything of both sets
    for (int set : {1, 2}) {
        EXPECT_TRUE(Results(set).peakLines.isEmpty());
        EXPECT_TRUE(Results(set).qpTexts.isEmpty());
        EXPECT_TRUE(Results(set).qpFreqs.isEmpty());
        EXPECT_EQ(Results(set).printGrid.RowCount(), 2);
        EXPECT_TRUE(Results(set).peakCountText.isEmpty());
    }
    EXPECT_EQ(view.repaints, 1);
}

// Set 1's raw values 60 and 40 against a limit of 50 give one peak, so PeaksCaptionFor(1) ends in
// " [1]". A caption that names no set is left as it is, and one naming set 2 only loses its count.
TEST_F(PeakListsTest, CaptionIsRelabelledOnlyWhenItNamesASet) {
    Limit(ChartRole::Lim1, 50);
    Raw(1, {60, 40});
    peakView.caption = QStringLiteral("Spitzen");  // a translated caption stays
    Evaluate();
    EXPECT_EQ(peakView.caption, QStringLiteral("Spitzen"));
    peakView.caption = QStringLiteral("Peaks Set2 [7]");  // set 2's count is shown
    Evaluate();
    EXPECT_EQ(peakView.caption, QStringLiteral("Peaks Set2"));
    EXPECT_EQ(Peaks().PeaksCaptionFor(1), QStringLiteral("Peaks Set1 [1]"));
}

// Lim1 is flat at 50 and Lim2 at 65; set 1 holds 60 and 40, set 2 holds 70 and 40. With tem -1
// only the chosen set is evaluated, against its own limit. With tem 1 both sets are evaluated
// against 50, so each has one peak. With tem 2 both are evaluated against 65, so only set 2's 70
// counts, giving 0 and 1.
TEST_F(PeakListsTest, DisplayPeaksByTemState) {
    Fill(chart.Series(ChartRole::Lim1), {{0, 50}, {1e6, 50}});
    Fill(chart.Series(ChartRole::Lim2), {{0, 65}, {1e6, 65}});
    Raw(1, {60, 40});
    Raw(2, {70, 40});
    struct Case {
        int tem;
        int chosen;
        int peaks1, peaks2;
    } cases[] = {
        {-1, 1, 1, 0},                // the chosen set against its own limit
        {-1, 2, 0, 1}, {1, 1, 1, 1},  // both against LIM1
        {2, 1, 0, 1},                 // both against Lim2
        {0, 1, 0, 0},                 // window open, nothing calculated: nothing
    };
    for (const Case& c : cases) {
        // Cleared before each case, so the counts come only from that case's DisplayPeaks.
        Peaks().ClearAllPeaks();
        core.frame.TemEvaluationSet = c.tem;
        m.state.ChosenSet = c.chosen;
        Peaks().DisplayPeaks();
        EXPECT_EQ(Results(1).peakLines.size(), c.peaks1) << c.tem << " " << c.chosen;
        EXPECT_EQ(Results(2).peakLines.size(), c.peaks2) << c.tem << " " << c.chosen;
    }
}

// Axes of 100 to 2000 kHz and 0 to 100 dB. Entry 1 (1000, 50) is drawn. Entry 2 sits on the
// frequency minimum and entry 6 on the level maximum, and neither is drawn. "1500,50" reads with a
// comma as 1500.5. "x" does not read, and 2500 is past the axis. A mark's number is its 1-based
// list position, so the drawn marks are numbered 1 and 3. The quasi-peak "abc" is skipped.
TEST_F(PeakListsTest, DrawPeakNumbersFilters) {
    chart.BottomAxis().SetMinMax(100, 2000);
    chart.LeftAxis().SetMinMax(0, 100);
    PeakSetResults& r = Results(1);
    r.peakFreqs = QStringList{"1000.00", "100.00", "1500,50", "x", "2500.00", "1200.00"};
    r.peakLevels = QStringList{"50.00", "50.00", "60.00", "50.00", "50.00", "100.00"};
    r.qpFreqs = QStringList{"1000.00", "abc"};
    r.qpLevels = QStringList{"45.00", "45.00"};
    const QString peak = chart.Colours().PeakMark1.name();
    const QString qp = chart.Colours().RemeasureMark1.name();
    Peaks().DrawPeakNumbers(1, 0);
    EXPECT_EQ(marks.marks, (std::vector<std::string>{("peak 1 " + peak + " 1000 50").toStdString(),
                                                     ("peak 3 " + peak + " 1500.5 60").toStdString(),
                                                     ("qp " + qp + " 1000 45").toStdString()}));
    marks.marks.clear();
    Peaks().DrawPeakNumbers(1, 2);
    EXPECT_EQ(marks.marks.size(), 1u);
    marks.marks.clear();
    // No peaks: no quasi-peak marks either.
    r.peakFreqs.clear();
    Peaks().DrawPeakNumbers(1, 0);
    EXPECT_TRUE(marks.marks.empty());
}

// The lists an evaluation fills read their numbers from the peaks' rows: the marks and the
// "select N maxpeaks" choice come out as from the same lists held as texts (levels that tie once
// rounded to two decimals, marks outside the axes left out).
TEST_F(PeakListsTest, EvaluatedListsMarkAndChooseAsTheirTexts) {
    // Records each peak mark's number, kHz and level, so marks drawn from rows and from texts can
    // be compared as numbers.
    struct PeakMarks : RecordingMarks {
        std::vector<std::tuple<int, double, double>> peaks;
        void DrawPeakMark(int number, const QColor&, double khz, double level) override {
            peaks.emplace_back(number, khz, level);
        }
    };
    // Ten raw values above the 40 limit at 1000, 1010, ... 1090 kHz. Peak 1 at 1000 falls left of
    // 1005. Levels that round above 60.1 are left out: 60.126, 60.125 (a half rounded away from
    // zero), 60.13 and 61. That leaves marks 2, 3, 4, 7 and 10, with 59.995 and 60.001 inside.
    chart.BottomAxis().SetMinMax(1005, 1095);
    chart.LeftAxis().SetMinMax(0, 60.1);
    Limit(ChartRole::Lim1, 40);
    Raw(1, {60.004, 55, 60.001, 59.995, 60.126, 60.125, 45, 60.13, 61, 50}, 1000, 10);
    Evaluate();
    PeakSetResults& r = Results(1);
    ASSERT_EQ(r.peakLines.size(), 10);
    // Routes marks to a local recorder for one draw, then restores the fixture's recorder so later
    // draws reach it.
    const auto drawn = [&] {
        PeakMarks recorded;
        m.chartMarks.Set(&recorded);
        Peaks().DrawPeakNumbers(1, 1);
        m.chartMarks.Set(&marks);
        return recorded.peaks;
    };
    // Clears the selection first, because a select-box choice adds to entries already selected.
    const auto chosen = [&] {
        r.SelectAll(false);
        core.settings.MaxPeaks = 4;
        Peaks().SelectBoxClicked(1, true);
        return Selected(r);
    };
    const auto marksFromRows = drawn();
    const std::vector<int> chosenFromRows = chosen();
    std::vector<int> numbers;
    for (const auto& mark : marksFromRows) numbers.push_back(std::get<0>(mark));
    EXPECT_EQ(numbers, (std::vector<int>{2, 3, 4, 7, 10}));
    // Index 8 holds 61; indexes 4, 5 and 7 all round to 60.13 and tie, so they come in index
    // order.
    EXPECT_EQ(chosenFromRows, (std::vector<int>{4, 5, 7, 8}));  // 61.00, then the three 60.13

    // The same lists turned into plain texts must give identical marks and the identical choice.
    r.peakFreqs = r.peakFreqs.ToStringList();
    r.peakLevels = r.peakLevels.ToStringList();
    EXPECT_EQ(drawn(), marksFromRows);
    EXPECT_EQ(chosen(), chosenFromRows);
}

// Index -1, an unreadable frequency "x" and set 2's quasi-peak list draw nothing. Set 1's readable
// peak and quasi-peak each draw a crosshair at their frequency and level, with one repaint each.
TEST_F(PeakListsTest, DoubleClickDrawsTheCrosshair) {
    PeakSetResults& r = Results(1);
    r.peakFreqs = QStringList{"1000.00", "x"};
    r.peakLevels = QStringList{"50.00", "40.00"};
    r.qpFreqs = QStringList{"1001.00"};
    r.qpLevels = QStringList{"45.50"};
    Results(2).qpFreqs = QStringList{"1001.00"};
    Results(2).qpLevels = QStringList{"45.50"};
    Peaks().PeakListDoubleClicked(1, false, -1);
    Peaks().PeakListDoubleClicked(1, false, 1);
    Peaks().PeakListDoubleClicked(2, true, 0);  // the set-2 quasi-peak list has no action
    EXPECT_TRUE(marks.marks.empty());
    Peaks().PeakListDoubleClicked(1, false, 0);
    Peaks().PeakListDoubleClicked(1, true, 0);
    EXPECT_EQ(marks.marks, (std::vector<std::string>{"cross 1000 50", "cross 1001 45.5"}));
    EXPECT_EQ(view.repaints, 2);
}

}  // namespace
}  // namespace quorvel
