#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "measurement/correction.h"
#include "peak_fixture.h"

namespace quorvel {
namespace {

using Evaluation = PeakFixture;

std::vector<double> Levels(std::initializer_list<std::pair<int, double>> runs) {
    std::vector<double> levels;
    for (const auto& [count, level] : runs)
        levels.insert(levels.end(), static_cast<std::size_t>(count), level);
    return levels;
}

TEST_F(Evaluation, MaxFilterGivesOnePeakPerSixteenPointsOfARun) {
    peakView.maxFilter = true;
    Limit(ChartRole::Lim1, 50);
    // 40 points above the limit (the highest of each block at its 5th, 20th and 40th point), one
    // below.
    std::vector<double> levels(40, 55);
    levels[4] = 60;
    levels[19] = 61;
    levels[39] = 62;
    levels.push_back(40);
    Raw(1, levels);
    Evaluate();
    const PeakSetResults& r = Results(1);
    EXPECT_EQ(r.peakFreqs, (QStringList{"1040.00", "1190.00", "1390.00"}));
    EXPECT_EQ(r.peakLevels, (QStringList{"60.00", "61.00", "62.00"}));
}

TEST_F(Evaluation, MaxFilterRunToTheEndGivesNoPeakAndFilterOffGivesEveryPoint) {
    Limit(ChartRole::Lim1, 50);
    Raw(1, Levels({{3, 40}, {5, 55}}));
    peakView.maxFilter = true;
    Evaluate();
    EXPECT_TRUE(Results(1).peakLines.isEmpty());
    peakView.maxFilter = false;
    Evaluate();
    EXPECT_EQ(Results(1).peakFreqs, (QStringList{"1030.00", "1040.00", "1050.00", "1060.00", "1070.00"}));
}

TEST_F(Evaluation, MarginWidensTheBandAndTheLimitEndingEarlyNeitherCountsNorEndsARun) {
    peakView.maxFilter = true;
    m.peakResults.Gap1 = 6;
    // The limit covers 1000 .. 1030 kHz and 1060 .. 1100 kHz is not covered at all.
    Fill(chart.Series(ChartRole::Lim1), {{1000, 50}, {1030, 50}});
    // 45 is above 50 - 6; the points beyond 1030 kHz are never peaks and keep the run open,
    // which then reaches the end: nothing reported.
    Raw(1, {40, 45, 46, 47, 80, 80});
    Evaluate();
    EXPECT_TRUE(Results(1).peakLines.isEmpty());
    // The same run closed by a point below inside the limit.
    Fill(chart.Series(ChartRole::Lim1), {{1000, 50}, {1100, 50}});
    Raw(1, {40, 45, 46, 47, 30});
    Evaluate();
    EXPECT_EQ(Results(1).peakLevels, (QStringList{"47.00"}));
}

TEST_F(Evaluation, ListTextAndGridLinesOfAPeak) {
    Limit(ChartRole::Lim1, 50);
    m.tables.Set1Segments.Count = 1;
    m.tables.Set1Segments.At(1).Det = QStringLiteral("QPEAK");
    Raw(1, {40, 52.346, 40}, 150.004, 0.5);
    peakView.caption = QStringLiteral("Peaks Set1 [9]");
    Results(1).qpTexts << QStringLiteral("1;9000;150.50;150.50;49.00;");
    Evaluate();
    const PeakSetResults& r = Results(1);
    EXPECT_EQ(r.peakLines, (QStringList{"1  150.50kHz 52.35dBuV Margin -2.35dB"}));
    EXPECT_EQ(r.peakTexts, (QStringList{"1;150.50;52.35;-2.35;50.00;50.00;QPEAK;"}));
    EXPECT_EQ(r.peakCountText, QStringLiteral(" [1]"));
    EXPECT_EQ(peakView.caption, QStringLiteral("Peaks Set1 [1]"));
    ASSERT_EQ(r.printGrid.RowCount(), 3);
    QStringList row;
    for (int col = 0; col < 12; ++col) row << r.printGrid.Cell(col, 2);
    EXPECT_EQ(row, (QStringList{"1", "QPEAK", "150.50", "52.35", "50.00", "-2.35", "", "", "", "", "", ""}));
    // The evaluation leaves the quasi-peak texts to RebuildPrintGrid.
    EXPECT_EQ(r.qpTexts.size(), 1);
    // The corrected series holds every raw point in the set's colour.
    EXPECT_EQ(chart.Series(ChartRole::Set1).Count(), 3);
    EXPECT_EQ(view.repaints, 1);
}

TEST_F(Evaluation, DetectorLimitComesFromTheSetsFirstSegmentsSetTwoWinning) {
    Fill(chart.Series(ChartRole::Lim1), {{0, 50}, {1e6, 50}});
    Fill(chart.Series(ChartRole::Lim2), {{0, 44}, {1e6, 44}});
    struct Case {
        const char* det1;
        const char* det2;
        const char* dlim;
    } cases[] = {
        {"POS", "", "50.00"},    {"QPEAK", "RMS", "50.00"}, {"RMS", "QPEAK", "44.00"},
        {"POS", "POS", "44.00"}, {"RMS", "NEG", "0.00"},    {"", "", "0.00"},
    };
    for (const Case& c : cases) {
        m.tables.Set1Segments.Count = 1;
        m.tables.Set1Segments.At(1).Det = QString::fromLatin1(c.det1);
        m.tables.Set2Segments.Count = 1;
        m.tables.Set2Segments.At(1).Det = QString::fromLatin1(c.det2);
        Raw(1, {60});
        Evaluate();
        ASSERT_EQ(Results(1).peakTexts.size(), 1);
        const QStringList fields = Results(1).peakTexts[0].split(';');
        EXPECT_EQ(fields[5], QString::fromLatin1(c.dlim)) << c.det1 << "/" << c.det2;
        EXPECT_EQ(fields[6], QString::fromLatin1(c.det1));
    }
}

TEST_F(Evaluation, CorrectionTablesProbeFaderAndTemState) {
    Fill(chart.Series(ChartRole::Cable), {{0, 1}, {2000, 1}});
    Fill(chart.Series(ChartRole::Lisn), {{0, 10}, {2000, 10}});
    Fill(chart.Series(ChartRole::Ant), {{0, 20}, {2000, 20}});
    Fill(chart.Series(ChartRole::Amp), {{0, 5}, {2000, 5}});
    Fill(chart.Series(ChartRole::Compensation1), {{0, 2}, {2000, 2}});
    Fill(chart.Series(ChartRole::Compensation2), {{0, 7}, {2000, 7}});
    m.peakResults.I2ELength = 2;
    m.peakResults.I2EDistance = 3;
    Raw(1, {50}, 1000.4);
    struct Case {
        int tem;
        bool fader;
        int chosen;
        double expected;
    } cases[] = {
        {-1, false, 1, 50 - 1 - 10 + 20 - 5 + CurrentToFieldTerm(1000, 2, 3)},
        {-1, true, 1, 50 - 1 - 10 + 20 - 5 + CurrentToFieldTerm(1000, 2, 3) + 2},
        {-1, true, 2, 50 - 1 - 10 + 20 - 5 + CurrentToFieldTerm(1000, 2, 3) + 7},  // the radio buttons decide
        {1, false, 1, 50},
        {2, true, 1, 52},  // the TEM state skips the tables but not the fader
    };
    for (const Case& c : cases) {
        core.frame.TemEvaluationSet = c.tem;
        peakView.faderCompensation = c.fader;
        m.state.ChosenSet = c.chosen;
        Evaluate(1);
        const ChartSeries& corrected = chart.Series(ChartRole::Set1);
        ASSERT_EQ(corrected.Count(), 1);
        EXPECT_DOUBLE_EQ(corrected.XValue(0), 1000.4);
        EXPECT_NEAR(corrected.YValue(0), c.expected, 1e-9) << c.tem << c.fader << c.chosen;
    }
}

// Sets Stop in its second dispatch pass.
class StopOnSecondPass : public RecordingPump {
  public:
    StopOnSecondPass(VirtualClock& clock, RunFlags& flags) : RecordingPump(clock), flags_(flags) {}
    void ProcessMessages() override {
        RecordingPump::ProcessMessages();
        if (DispatchPasses() == 2) flags_.StopRequested = true;
    }

  private:
    RunFlags& flags_;
};

TEST_F(Evaluation, StopKeepsOnlyTheEvaluatedPoints) {
    VirtualClock clock;
    StopOnSecondPass pump(clock, core.runFlags);
    Limit(ChartRole::Lim1, 100);
    Raw(1, std::vector<double>(1000, 10));
    EvaluatePumpedBy(clock, pump);
    // No placeholders for the points not reached: the 200 before the second pass only.
    const ChartSeries& corrected = chart.Series(ChartRole::Set1);
    ASSERT_EQ(corrected.Count(), 200);
    EXPECT_DOUBLE_EQ(corrected.XValue(0), 1000);
    EXPECT_DOUBLE_EQ(corrected.XValue(199), 1000 + 1990);
    EXPECT_EQ(pump.DispatchPasses(), 2);
}

// A table changed by an event (a project loaded) applies from the next point on: the points before
// the second dispatch pass keep the old cable loss, the rest get the new one.
TEST_F(Evaluation, ATableChangedDuringThePumpAppliesFromThatPointOn) {
    Fill(chart.Series(ChartRole::Cable), {{0, 1}, {100000, 1}});
    Fill(chart.Series(ChartRole::Ant), {{0, 3}, {5000, 3}});  // ends inside the trace: 0 beyond
    Limit(ChartRole::Lim1, 100);
    Raw(1, std::vector<double>(450, 50));
    class SwapCable : public RecordingPump {
      public:
        SwapCable(VirtualClock& clock, ChartSeries& cable) : RecordingPump(clock), cable_(cable) {}
        void ProcessMessages() override {
            RecordingPump::ProcessMessages();
            if (DispatchPasses() != 2) return;
            cable_.Clear();
            cable_.AddXY(0, 4);
            cable_.AddXY(100000, 4);
        }

      private:
        ChartSeries& cable_;
    };
    VirtualClock clock;
    SwapCable swapping(clock, chart.Series(ChartRole::Cable));
    EvaluatePumpedBy(clock, swapping);
    const ChartSeries& corrected = chart.Series(ChartRole::Set1);
    ASSERT_EQ(corrected.Count(), 450);
    EXPECT_EQ(swapping.DispatchPasses(), 3);
    for (int i : {0, 199, 200, 400, 449}) {
        const double x = corrected.XValue(i);
        const double cable = i < 200 ? 1 : 4;
        const double ant = x <= 5000 ? 3 : 0;
        EXPECT_DOUBLE_EQ(corrected.YValue(i), 50 - cable + ant) << i;
    }
}

TEST_F(Evaluation, RequestDuringThePumpRunsOnceAfterwardsOnTheRawItCopied) {
    Limit(ChartRole::Lim1, 50);
    Raw(1, std::vector<double>(500, 60));
    peakView.maxFilter = true;
    int nested = 0;
    time.pump.At(0, [&] {
        // The raw series changes and two more requests come while the evaluation runs.
        chart.Series(ChartRole::Raw1).Clear();
        chart.Series(ChartRole::Raw1).AddXY(1000, 70);
        chart.Series(ChartRole::Raw1).AddXY(1010, 20);
        ++nested;
        Evaluate();
        Evaluate();
    });
    Evaluate();
    EXPECT_EQ(nested, 1);
    // The queued evaluation ran last, once, on the new trace.
    EXPECT_EQ(Results(1).peakLevels, (QStringList{"70.00"}));
    EXPECT_EQ(chart.Series(ChartRole::Set1).Count(), 2);
    EXPECT_EQ(view.repaints, 2);
}

TEST_F(Evaluation, RebuildPrintGridFromTextsAndQuasiPeaks) {
    PeakSetResults& r = Results(1);
    r.peakTexts = QStringList{"1;150.50;52.35;-2.35;50.00;50.00;QPEAK;", "2;200.00;48.00;x;50;y;POS;",
                              "3;300.00;40.00;10;50;45;RMS;", "4;400.00;40.00;10;50;45"};
    r.peakFreqs = QStringList{"150.50", "200.00", "300.00", "400.00"};
    r.peakLevels = QStringList{"52.35", "48.00", "40.00", "40.00"};
    r.qpTexts = QStringList{"1;9000;150.50;150.60;46.00;", "3;9000;300.00;300.00;39.00;",
                            "1;9000;150.50;150.70;47.5;"};
    r.qpFreqs = QStringList{"150.60", "300.00", "150.70"};
    r.qpLevels = QStringList{"46.00", "39.00", "47.50"};
    Peaks().RebuildPrintGrid();
    ASSERT_EQ(r.printGrid.RowCount(), 6);
    auto row = [&](int n) {
        QStringList cells;
        for (int col = 0; col < 12; ++col) cells << r.printGrid.Cell(col, n + 1);
        return cells;
    };
    // A later quasi-peak line of the same peak overwrites the earlier one.
    EXPECT_EQ(row(1), (QStringList{"1", "QPEAK", "150.50", "52.35", "50.00", "-2.35", "QP", "150.70", "47.50",
                                   "50.00", "2.50", ""}));
    EXPECT_EQ(row(2), (QStringList{"2", "POS", "200.00", "48.00", "50.00", "--", "", "", "", "", "", ""}));
    // RMS: the detector limit is 0, the quasi-peak columns empty.
    EXPECT_EQ(row(3), (QStringList{"3", "RMS", "300.00", "40.00", "50.00", "10.00", "", "", "", "", "", ""}));
    EXPECT_EQ(row(4), (QStringList{"4", "-", "400.00", "40.00", "50.00", "10.00", "", "", "", "", "", ""}));
    EXPECT_EQ(Results(2).printGrid.RowCount(), 2);
    EXPECT_EQ(Results(2).printGrid.Cell(2, 0), QStringLiteral("Freq"));
}

// MaxFilter off on a trace above the limit everywhere: every point is a peak, and each list, the
// count and each print-grid row read as they are written peak by peak (the grid's rows are made
// when read).
TEST_F(Evaluation, EveryPointAPeakFillsEveryListAndGridRow) {
    m.tables.Set1Segments.At(1).Det = QStringLiteral("QPEAK");
    Fill(chart.Series(ChartRole::Lim1), {{0, 40}, {100000, 50}});
    std::vector<double> levels;
    for (int i = 0; i < 1000; ++i) levels.push_back(60 + (i % 7) * 0.125);
    Raw(1, levels, 1000, 1.5);
    Evaluate();
    PeakSetResults& r = Results(1);
    ASSERT_EQ(r.peakLines.size(), 1000);
    ASSERT_EQ(r.printGrid.RowCount(), 1002);
    EXPECT_EQ(r.peakCountText, QStringLiteral(" [1000]"));
    EXPECT_EQ(peakView.caption, QStringLiteral("Peaks Set1 [1000]"));
    for (int n : {1, 2, 500, 999, 1000}) {
        const double f = 1000 + 1.5 * (n - 1);
        const double level = levels[std::size_t(n - 1)];
        // The limit is read at the frequency rounded to whole kHz.
        const double lim = 40 + 10 * std::floor(f + 0.5) / 100000;
        const QString number = QString::number(n);
        EXPECT_EQ(r.peakFreqs[n - 1], Fixed2(f));
        EXPECT_EQ(r.peakLevels[n - 1], Fixed2(level));
        EXPECT_EQ(r.peakLines[n - 1], number + "  " + Fixed2(f) + "kHz " + Fixed2(level) + "dBuV Margin " +
                                          Fixed2(lim - level) + "dB");
        EXPECT_EQ(r.peakTexts[n - 1], number + ";" + Fixed2(f) + ";" + Fixed2(level) + ";" +
                                          Fixed2(lim - level) + ";" + Fixed2(lim) + ";" + Fixed2(lim) +
                                          ";QPEAK;");
        QStringList row;
        for (int col = 0; col < 12; ++col) row << r.printGrid.Cell(col, n + 1);
        EXPECT_EQ(row, (QStringList{number, "QPEAK", Fixed2(f), Fixed2(level), Fixed2(lim),
                                    Fixed2(lim - level), "", "", "", "", "", ""}))
            << n;
    }
    // The headers stay; rows past the last read empty.
    EXPECT_EQ(r.printGrid.Cell(2, 0), QStringLiteral("Freq"));
    EXPECT_EQ(r.printGrid.Cell(0, 1002), QString());
    // A grid row written afterwards (as a re-measurement does) keeps the rest of its row.
    r.printGrid.SetCell(6, 501, QStringLiteral("QP"));
    EXPECT_EQ(r.printGrid.Cell(6, 501), QStringLiteral("QP"));
    EXPECT_EQ(r.printGrid.Cell(0, 501), QStringLiteral("500"));
    EXPECT_EQ(r.printGrid.Cell(6, 502), QString());
}

// A pump whose every pass takes 30 ms of virtual time.
class ThirtyMsPump : public RecordingPump {
  public:
    explicit ThirtyMsPump(VirtualClock& clock) : RecordingPump(clock), clock_(clock) {}
    void ProcessMessages() override {
        RecordingPump::ProcessMessages();
        clock_.Advance(30);
    }

  private:
    VirtualClock& clock_;
};

// What a set's lists showed: how many lines, under which caption, when.
struct Shown {
    int set;
    qsizetype lines;
    QString caption;
    quint32 tick;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << "set " << s.set << ": " << s.lines << " lines, '" << s.caption.toStdString() << "' at " << s.tick
        << " ms";
}

// While an evaluation runs, the set's list shows the peaks found so far together with their count
// in the caption, at most every 100 ms; the end shows them all.
TEST_F(Evaluation, TheListShowsThePeaksFoundWithTheCaptionWhileTheEvaluationRuns) {
    class Showing : public HeadlessPeakListView {
      public:
        Showing(const PeakResults& peaks, VirtualClock& clock) : peaks_(peaks), clock_(clock) {}
        void ShowPeakResults(int set) override {
            shown.push_back({set, peaks_.Set(set).peakLines.size(), caption, clock_.TickMs()});
        }
        std::vector<Shown> shown;

      private:
        const PeakResults& peaks_;
        VirtualClock& clock_;
    };
    VirtualClock clock;
    ThirtyMsPump pump(clock);
    Showing showing(m.peakResults, clock);
    m.peakView.Set(&showing);
    Limit(ChartRole::Lim1, 50);
    Raw(1, std::vector<double>(3000, 60));  // every point a peak: 200 a pump
    EvaluatePumpedBy(clock, pump);

    std::vector<Shown> during;
    for (const Shown& s : showing.shown)
        if (s.lines > 0 && s.lines < 3000) during.push_back(s);
    // Passes 4, 8 and 12 (120, 240, 360 ms): the first at least 100 ms after the start.
    EXPECT_EQ(during, (std::vector<Shown>{{1, 800, "Peaks Set1 [800]", 120},
                                          {1, 1600, "Peaks Set1 [1600]", 240},
                                          {1, 2400, "Peaks Set1 [2400]", 360}}));
    ASSERT_FALSE(showing.shown.empty());
    EXPECT_EQ(showing.shown.back(), (Shown{1, 3000, "Peaks Set1 [3000]", 450}));
}

// "Clear Peaks" clicked while an evaluation pumps: the lists, the count and the print grid start
// again from peak 1 with the points evaluated after the click.
TEST_F(Evaluation, PeaksClearedDuringThePumpStartAgainFromOne) {
    Limit(ChartRole::Lim1, 50);
    Raw(1, std::vector<double>(600, 60));
    class ClearOnThirdPass : public RecordingPump {
      public:
        ClearOnThirdPass(VirtualClock& clock, PeakListsImpl& peaks) : RecordingPump(clock), peaks_(peaks) {}
        void ProcessMessages() override {
            RecordingPump::ProcessMessages();
            if (DispatchPasses() == 3) peaks_.ClearPeaks();
        }

      private:
        PeakListsImpl& peaks_;
    };
    VirtualClock clock;
    ClearOnThirdPass clearing(clock, Peaks());
    EvaluatePumpedBy(clock, clearing);
    PeakSetResults& r = Results(1);
    // Points 400 .. 599 came after the click.
    ASSERT_EQ(r.peakLines.size(), 200);
    EXPECT_TRUE(r.peakLines[0].startsWith(QStringLiteral("1  ") + Fixed2(1000 + 10 * 400) + "kHz"));
    EXPECT_EQ(r.peakCountText, QStringLiteral(" [200]"));
    EXPECT_EQ(peakView.caption, QStringLiteral("Peaks Set1 [200]"));
    ASSERT_EQ(r.printGrid.RowCount(), 202);
    EXPECT_EQ(r.printGrid.Cell(0, 2), QStringLiteral("1"));
    EXPECT_EQ(r.printGrid.Cell(2, 2), Fixed2(1000 + 10 * 400));
    EXPECT_EQ(r.printGrid.Cell(0, 201), QStringLiteral("200"));
}

// The peak list shortened from an event the evaluation pumps, the print grid left as it was: the
// grid's rows still show the peaks reported for them (a row reported over as texts, and the rows
// after it too).
TEST_F(Evaluation, PeakLinesShortenedDuringThePumpKeepTheGridsRows) {
    Limit(ChartRole::Lim1, 50);
    Raw(1, std::vector<double>(600, 60));
    class DropLastLineOnThirdPass : public RecordingPump {
      public:
        DropLastLineOnThirdPass(VirtualClock& clock, PeakSetResults& r) : RecordingPump(clock), r_(r) {}
        void ProcessMessages() override {
            RecordingPump::ProcessMessages();
            if (DispatchPasses() != 3) return;
            QStringList lines = r_.peakLines;
            lines.removeLast();
            r_.ClearPeakLines();
            for (const QString& line : lines) r_.AddPeakLine(line);
        }

      private:
        PeakSetResults& r_;
    };
    VirtualClock clock;
    DropLastLineOnThirdPass dropping(clock, Results(1));
    EvaluatePumpedBy(clock, dropping);
    const StringGrid& grid = Results(1).printGrid;
    // Points 0 .. 399 were peaks 1 .. 400 (rows 2 .. 401); point 400 became peak 400 again.
    ASSERT_EQ(grid.RowCount(), 601);
    const auto row = [&](int index) { return std::make_pair(grid.Cell(0, index), grid.Cell(2, index)); };
    EXPECT_EQ(row(2), std::make_pair(QStringLiteral("1"), Fixed2(1000)));
    EXPECT_EQ(row(400), std::make_pair(QStringLiteral("399"), Fixed2(1000 + 10 * 398)));
    for (int index : {401, 402, 403, 600})
        EXPECT_EQ(row(index), std::make_pair(QString::number(index - 1), Fixed2(1000 + 10 * (index - 1))))
            << index;
}

}  // namespace
}  // namespace quorvel
