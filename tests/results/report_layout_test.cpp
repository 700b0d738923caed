// The printed report's plan: the pass rule, the paper's number style, the legend, the pages and
// their breaks, computed without a printer.

#include <gtest/gtest.h>

#include "measurement/project_grid_rows.h"
#include "platform/widgets/string_grid.h"
#include "qstring_printer.h"
#include "results/report_layout.h"

namespace quorvel {
namespace {

StringGrid GridWithRows(const std::vector<std::array<const char*, 12>>& rows) {
    StringGrid grid;
    SetUpPrintGrid(grid);
    for (const auto& cells : rows) {
        const int r = grid.RowCount();
        grid.SetRowCount(r + 1);
        for (int c = 0; c < 12; ++c) grid.SetCell(c, r, QString::fromLatin1(cells[static_cast<size_t>(c)]));
    }
    return grid;
}

std::array<const char*, 12> PeakRow(const char* n, const char* margin, const char* qpMargin = "--",
                                    const char* result = "") {
    return {n, "POS", "30000.000", "41.25", "50.00", margin, "", "--", "--", "--", qpMargin, result};
}

std::vector<const ReportOp*> Ops(const ReportPage& page, ReportOp::Kind kind) {
    std::vector<const ReportOp*> found;
    for (const ReportOp& op : page.ops)
        if (op.kind == kind) found.push_back(&op);
    return found;
}

const ReportOp* TextOp(const ReportPlan& plan, const QString& text, int* pageIndex = nullptr) {
    for (size_t p = 0; p < plan.pages.size(); ++p)
        for (const ReportOp& op : plan.pages[p].ops)
            if ((op.kind == ReportOp::Kind::Text || op.kind == ReportOp::Kind::CentredText) &&
                op.text == text) {
                if (pageIndex) *pageIndex = static_cast<int>(p);
                return &op;
            }
    return nullptr;
}

TEST(ReportLayout, PassRule) {
    const struct {
        const char* margin;
        const char* qpMargin;
        const char* before;
        const char* after;
    } cases[] = {
        {"0.00", "--", "", "passed"},      {"-0.01", "--", "", "failed"},
        {"--", "--", "passed", "passed"},  {"--", "--", "", ""},
        {"3.5", "-1.25", "", "failed"},  // both numbers: column 10 decides
        {"-3.5", "0,50", "", "passed"},  // "," reads as a decimal mark too
        {"abc", "--", "failed", "failed"},
    };
    for (const auto& c : cases) {
        StringGrid grid = GridWithRows({PeakRow("1", c.margin, c.qpMargin, c.before)});
        ApplyPassRule(grid, 5, 2);
        ApplyPassRule(grid, 10, 2);
        EXPECT_EQ(grid.Cell(11, 2), QString::fromLatin1(c.after)) << c.margin << " " << c.qpMargin;
        EXPECT_EQ(grid.Cell(5, 2), QString::fromLatin1(c.margin));  // the value itself stays
    }
}

TEST(ReportLayout, PaperNumberStyle) {
    const struct {
        const char* cell;
        const char* paper;
    } cases[] = {
        {"30000.000", "30.000,000"},
        {"150.500", "150,500"},
        {"12", "12"},
        {"-3.00", "-3,00"},
        {"-1500.25", "-1.500,25"},
        {"-150.25", "-.150,25"},
        {"--", "--"},
        {"passed", "passed"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PaperNumberText(c.cell), QString::fromLatin1(c.paper)) << c.cell;
}

TEST(ReportLayout, ScalesAndMessageLine) {
    EXPECT_EQ(ReportPointScale(600), 8);  // Arial 10 pt is 83 px high
    EXPECT_EQ(ReportPointScale(300), 4);
    EXPECT_EQ(ReportPointScale(1200), 16);
    EXPECT_EQ(ReportPointScale(96), 1);
    EXPECT_EQ(HeaderColumn0Width(150, 96), 150);
    EXPECT_EQ(HeaderColumn0Width(150, 120), 120);
    EXPECT_EQ(HeaderColumn0Width(5, 96), 20);  // at least 20
    EXPECT_EQ(PrinterMessageLine("PDF", 4958, 7016), "PDF: w x h  4958 x 7016");
    EXPECT_EQ(PrinterMessageLine("PDF", 4958, 7016, "/home/lab/out/report.pdf"),
              "PDF: w x h  4958 x 7016  /home/lab/out/report.pdf");
}

TEST(ReportLayout, LegendSelection) {
    std::vector<LegendCandidate> all;
    for (const LegendRow& row : kLegendTable) {
        LegendCandidate c;
        c.name = QString::fromLatin1(row.name);
        c.noBox = row.box == LegendBox::None;
        c.boxTicked = true;
        c.hasPoints = true;
        all.push_back(c);
    }
    auto names = [](const std::vector<LegendCandidate>& list) {
        QStringList out;
        for (const LegendCandidate& c : list) out << c.name;
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(names(SelectLegend(all)),
              "set1 set2 raw1 raw2 lim1 lim2 cable lisn amp ant T1S1 T1S2 T2S1 T2S2 "
              "T3S1 T3S2");
    all[4].hasPoints = false;  // lim1 without points
    all[1].boxTicked = false;  // set2's view box unticked, points or not
    all[5].boxTicked = false;  // lim2 has no box: shown with points
    for (size_t i = 6; i < 16; ++i) all[i].hasPoints = i == 7 || i == 12;
    EXPECT_EQ(names(SelectLegend(all)), "set1 raw1 raw2 lim2 lisn T2S1");
}

struct PlanFixture : ::testing::Test {
    ReportInputs in;
    StringGrid grid1;
    StringGrid grid2;
    ReportPeakTable set1;
    ReportPeakTable set2;

    void SetUp() override {
        in.W = 4960;
        in.H = 7016;
        in.dpi = 600;
        in.items.SetCreationValues(QStringLiteral("typed time"));
        in.printTime = QStringLiteral("04.03.2026 05:06:07");
        in.headerColumn0 = 200;
        SetUpPrintGrid(grid1);
        SetUpPrintGrid(grid2);
        set1.grid = &grid1;
        set2.grid = &grid2;
    }
    ReportPlan Plan() { return PlanReport(in, set1, set2); }
};

TEST_F(PlanFixture, FirstTwoPages) {
    in.project.projectLabel = QStringLiteral("[src a.prj]");
    in.project.cable = QStringLiteral("none");
    in.project.ant = QStringLiteral("ant.ant");
    ReportPlan plan = Plan();
    EXPECT_EQ(plan.x0, 330);
    EXPECT_EQ(plan.L, 8);
    ASSERT_EQ(plan.pages.size(), 3u);

    const ReportOp* title = TextOp(plan, "Quorvel Pre-Compliance Measurement Report  04.03.2026 05:06:07");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->pointSize, 14);
    EXPECT_EQ(title->y, 400);  // round(7016 * 0.057) = round(399.9)
    in.items.LocalDateTime = false;
    EXPECT_NE(TextOp(Plan(), "Quorvel Pre-Compliance Measurement Report  typed time"), nullptr);

    // The header table: 11 rows of two filled frames, 24 * L high, from round(H * 0.088).
    const auto frames = Ops(plan.pages[0], ReportOp::Kind::Frame);
    ASSERT_EQ(frames.size(), 22u);
    EXPECT_EQ(frames[0]->y, 617);
    EXPECT_EQ(frames[0]->x2 - frames[0]->x, 200 * 8);
    EXPECT_EQ(frames[1]->x2 - frames[1]->x, 350 * 8);
    EXPECT_EQ(frames[21]->y2, 617 + 11 * 192);
    EXPECT_TRUE(frames[0]->filled);
    const ReportOp* caption = TextOp(plan, "EMC Standard");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->x, 330 + 24);
    EXPECT_EQ(caption->y, 617 + 24);

    const auto chart = Ops(plan.pages[0], ReportOp::Kind::Chart);
    ASSERT_EQ(chart.size(), 1u);
    EXPECT_EQ((std::array<int, 4>{chart[0]->x, chart[0]->y, chart[0]->x2, chart[0]->y2}),
              (std::array<int, 4>{124, 2986, 4836, 5613}));
    int page = -1;
    EXPECT_EQ(TextOp(plan, "Page 1", &page)->y, 6665);
    EXPECT_EQ(page, 0);

    // The settings page.
    const ReportOp* cable = TextOp(plan, "CABLE:none", &page);
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(cable->x, 430);
    EXPECT_EQ(cable->y, 702 + 2040);
    EXPECT_EQ(TextOp(plan, "ANT1:ant.ant")->y, 702 + 2400);
    EXPECT_EQ(TextOp(plan, "Project: [src a.prj]")->y, 702 + 240);
    EXPECT_EQ(TextOp(plan, "Projectsettings:")->x, 330);
    EXPECT_NE(TextOp(plan, "Page 2", &page), nullptr);
    EXPECT_EQ(page, 1);
}

TEST_F(PlanFixture, LegendLine) {
    for (const char* name : {"set1", "lim1"}) {
        LegendCandidate c;
        c.name = QString::fromLatin1(name);
        c.colour = Qt::green;
        c.boxTicked = c.hasPoints = true;
        in.legend.push_back(c);
    }
    const ReportPlan plan = Plan();
    const auto blocks = Ops(plan.pages[0], ReportOp::Kind::ColourBlock);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->x, 330);
    EXPECT_EQ(blocks[1]->x, 330 + 350);
    EXPECT_EQ(blocks[0]->y, 6139);
    EXPECT_EQ(TextOp(plan, "lim1")->x, 330 + 450);
    EXPECT_EQ(TextOp(plan, "Legend:")->y, 5964);
}

TEST_F(PlanFixture, PeakTablesWithVerdictsAndFinalPage) {
    grid1 = GridWithRows({PeakRow("1", "8.75"), PeakRow("2", "-0.01", "2.00")});
    const ReportPlan plan = Plan();
    ASSERT_EQ(plan.pages.size(), 3u);
    EXPECT_EQ(grid1.Cell(11, 2), "passed");
    EXPECT_EQ(grid1.Cell(11, 3), "passed");  // column 10 decides
    const ReportPage& peaks = plan.pages[2];
    EXPECT_EQ(Ops(peaks, ReportOp::Kind::Frame).size(), 12u * 6u);  // 4 + 2 header rows
    const ReportOp* first = TextOp(plan, "Peaks Set1");
    EXPECT_EQ(first->y, 702);
    // The Set1 table starts at H - round(H / 1.15): 7016 - 6101; header rows 17 * L.
    const ReportOp* nb = TextOp(plan, "Nb");
    EXPECT_EQ(nb->y, 915 + 24);
    const int tableEnd = 915 + 2 * 17 * 8 + 2 * 24 * 8;
    EXPECT_EQ(TextOp(plan, "Peaks Set2")->y, tableEnd + 56);
    EXPECT_NE(TextOp(plan, "30.000,000"), nullptr);
    int page = -1;
    EXPECT_EQ(TextOp(plan, "Page 3", &page)->y, 7016 - 350);
    EXPECT_EQ(page, 2);
}

TEST_F(PlanFixture, MarkedPeaksOnlyWithNothingSelected) {
    std::vector<std::array<const char*, 12>> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(PeakRow("1", "-5.00"));
    grid1 = GridWithRows(rows);
    set1.selected = {false, false, false};
    in.printMarkedPeaksOnly = true;
    const ReportPlan plan = Plan();
    // Only the two header rows of each table.
    EXPECT_EQ(Ops(plan.pages[2], ReportOp::Kind::Frame).size(), 4u * 12u);
    EXPECT_EQ(grid1.Cell(11, 2), "");  // unprinted rows get no verdict
    set1.selected = {false, true, false};
    const ReportPlan marked = Plan();
    EXPECT_EQ(Ops(marked.pages[2], ReportOp::Kind::Frame).size(), 5u * 12u);
    EXPECT_EQ(grid1.Cell(11, 3), "failed");
    EXPECT_EQ(grid1.Cell(11, 2), "");
}

TEST_F(PlanFixture, PageBreakOnALongTable) {
    // A small page: H = 1000, L = 1 (96 dpi). The table starts at 1000 - 870 = 130 and a break
    // comes once fewer than the foot room + the next row's height remain; the foot room is 400
    // at 600 dpi, 64 at 96.
    in.W = 750;
    in.H = 1000;
    in.dpi = 96;
    std::vector<std::array<const char*, 12>> rows;
    for (int i = 0; i < 68; ++i) rows.push_back(PeakRow("1", "1.00"));
    grid1 = GridWithRows(rows);
    const ReportPlan plan = Plan();
    // Rows: 130 + 34 header = 164, then 24 each; after peak row k the bottom is 164 + 24 k.
    // Break when 1000 - y - 24 < 64, i.e. y > 912: after 32 peak rows (y = 932).
    const ReportPage& first = plan.pages[2];
    EXPECT_EQ(Ops(first, ReportOp::Kind::Frame).size(), 34u * 12u);
    const auto lines = Ops(first, ReportOp::Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->y, 935);  // + round(H * 0.003)
    EXPECT_EQ(lines[0]->x, 50);
    EXPECT_EQ(lines[0]->x2, 700);
    const ReportOp* pageText = Ops(first, ReportOp::Kind::CentredText).at(0);
    EXPECT_EQ(pageText->text, "Page 3");
    EXPECT_EQ(pageText->y, 938);
    EXPECT_EQ(pageText->x, 375);
    // The table goes on at 5 % of the page without its header rows.
    const ReportPage& second = plan.pages[3];
    const auto frames = Ops(second, ReportOp::Kind::Frame);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0]->y, 50);
    // The other 36 rows fill it exactly: the break after the table's last row still comes.
    EXPECT_EQ(Ops(second, ReportOp::Kind::Frame).size(), 36u * 12u);
    EXPECT_EQ(Ops(second, ReportOp::Kind::CentredText).at(0)->text, "Page 4");
    ASSERT_EQ(plan.pages.size(), 5u);
    EXPECT_EQ(TextOp(plan, "Peaks Set2")->y, 58);
    EXPECT_EQ(Ops(plan.pages[4], ReportOp::Kind::Frame).size(), 2u * 12u);
    EXPECT_NE(TextOp(plan, "Page 5"), nullptr);
}

// Whatever the tables' lengths, every page has something on it besides its number, and the pages
// are numbered 1 to the last, once each. A table that fills its page to the foot ends it with the
// closing line and the number; the page begun after it was printed blank but for "Page n+1". The
// pages: A4 whole, A4 as a PDF printer paints it at 600 and 1200 dpi, and a small one.
TEST_F(PlanFixture, NoPageHoldsOnlyItsNumber) {
    const struct {
        int W, H, dpi;
    } papers[] = {{4960, 7016, 600}, {4792, 6851, 600}, {9583, 13699, 1200}, {750, 1000, 96}};
    for (const auto& paper : papers) {
        in.W = paper.W;
        in.H = paper.H;
        in.dpi = paper.dpi;
        for (const int set2Peaks : {0, 1, 4}) {
            for (int set1Peaks = 0; set1Peaks <= 100; ++set1Peaks) {
                SCOPED_TRACE(QStringLiteral("%1 dpi, %2 + %3 peaks")
                                 .arg(paper.dpi)
                                 .arg(set1Peaks)
                                 .arg(set2Peaks)
                                 .toStdString());
                grid1 = GridWithRows(std::vector(static_cast<size_t>(set1Peaks), PeakRow("1", "1.00")));
                grid2 = GridWithRows(std::vector(static_cast<size_t>(set2Peaks), PeakRow("2", "2.00")));
                const ReportPlan plan = Plan();
                for (size_t p = 0; p < plan.pages.size(); ++p) {
                    const ReportPage& page = plan.pages[p];
                    const auto numbers = Ops(page, ReportOp::Kind::CentredText);
                    ASSERT_EQ(numbers.size(), 1u) << "page " << p + 1;
                    EXPECT_EQ(numbers[0]->text, QStringLiteral("Page %1").arg(p + 1));
                    EXPECT_GT(page.ops.size(), 1u) << "page " << p + 1 << " of " << plan.pages.size();
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorvel
