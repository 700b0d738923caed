/*
 * Turns the report's inputs into a list of drawing operations, page by page, in printer pixels,
 * without touching a printer. PlanReport writes through a PlanWriter, which always appends to the
 * plan's last page. Page one holds the title, the header table, the chart rectangle and the
 * legend; page two holds the settings text. The two peak grids follow and break onto new pages
 * when the foot room runs out. The page counter is passed through PlanPeakTable by reference, so
 * page numbers continue across both tables, and the printed grid rows get their pass or fail
 * verdicts written into them along the way.
 */
#include "results/report_layout.h"

#include <algorithm>

#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "measurement/project_grid_rows.h"
#include "platform/chart/chart_colours.h"
#include "platform/widgets/string_grid.h"

namespace quorvel {

// The order here is the legend's print order. The second value is the chart series number. Lim1
// and lim2 have no view box, so they depend only on having points.
const std::array<LegendRow, 16> kLegendTable = {{
    {"set1", 7, LegendBox::Set1},
    {"set2", 9, LegendBox::Set2},
    {"raw1", 1, LegendBox::Raw1},
    {"raw2", 8, LegendBox::Raw2},
    {"lim1", 2, LegendBox::None},
    {"lim2", 5, LegendBox::None},
    {"cable", 3, LegendBox::Cor},
    {"lisn", 4, LegendBox::Cor},
    {"amp", 10, LegendBox::Cor},
    {"ant", 11, LegendBox::Cor},
    {"T1S1", 12, LegendBox::T1S1},
    {"T1S2", 13, LegendBox::T1S2},
    {"T2S1", 19, LegendBox::T2S1},
    {"T2S2", 20, LegendBox::T2S2},
    {"T3S1", 21, LegendBox::T3S1},
    {"T3S2", 22, LegendBox::T3S2},
}};

namespace {

// Heights and widths in these four constants are screen units, and they are multiplied by L to get
// printer pixels.
constexpr int kHeaderRowHeight = 24;
constexpr int kHeaderTableWidth = 550;
constexpr int kGridHeaderRowHeight = 17;
constexpr int kGridDefaultRowHeight = 24;
// The fixed steps are printer pixels at 600 dpi; they scale with the device's resolution, as the
// text does, so that a legend name ends before the next colour block and the settings lines do
// not run into each other at 1200 dpi (the print dialog's file printer).
constexpr int kLegendBlockStep = 100;
constexpr int kLegendNameStep = 250;
constexpr int kSettingsIndent = 100;
constexpr int kSettingsLineStep = 120;
constexpr int kFootRoom = 400;
constexpr int kStepDpi = 600;
// The grid column that receives "passed" or "failed".
constexpr int kResultColumn = 11;

// Rounds half away from zero: 250 becomes 500 at 1200 dpi and 125 at 300 dpi.
int Step(int pixelsAt600Dpi, int dpi) {
    return RoundHalfAway(static_cast<double>(pixelsAt600Dpi) * dpi / kStepDpi);
}

class PlanWriter {
  public:
    // Opening the first page here means every Add has a page to append to.
    PlanWriter(ReportPlan& plan) : plan_(plan) { plan_.pages.emplace_back(); }

    void Add(ReportOp op) { plan_.pages.back().ops.push_back(std::move(op)); }
    void Text(int x, int y, const QString& text, int pointSize = 10) {
        ReportOp op;
        op.kind = ReportOp::Kind::Text;
        op.x = x;
        op.y = y;
        op.text = text;
        op.pointSize = pointSize;
        Add(op);
    }
    void Centred(int x, int y, const QString& text) {
        ReportOp op;
        op.kind = ReportOp::Kind::CentredText;
        op.x = x;
        op.y = y;
        op.text = text;
        Add(op);
    }
    void Line(int x, int y, int x2, int y2) { Add(Box(ReportOp::Kind::Line, x, y, x2, y2)); }
    void Frame(int x, int y, int x2, int y2, bool filled) {
        ReportOp op = Box(ReportOp::Kind::Frame, x, y, x2, y2);
        op.filled = filled;
        Add(op);
    }
    void NewPage() { plan_.pages.emplace_back(); }

    // Static, so PlanReport can add the Chart rectangle directly with it.
    static ReportOp Box(ReportOp::Kind kind, int x, int y, int x2, int y2) {
        ReportOp op;
        op.kind = kind;
        op.x = x;
        op.y = y;
        op.x2 = x2;
        op.y2 = y2;
        return op;
    }

  private:
    ReportPlan& plan_;
};

QString PageText(int p) {
    return QStringLiteral("Page ") + QString::number(p);
}

// y and p are in and out: the table continues from the caller's position and page number, and
// hands back where it stopped.
void PlanPeakTable(PlanWriter& out, const ReportInputs& in, const ReportPlan& plan, ReportPeakTable& table,
                   int& y, int& p) {
    StringGrid& grid = *table.grid;
    const int L = plan.L;
    for (int r = 0; r < grid.RowCount(); ++r) {
        // Data rows start at grid row 2, so row 4 reads selection entry 2. The max keeps header
        // rows from forming a negative index.
        const size_t entry = static_cast<size_t>(std::max(r - 2, 0));
        // Header rows are always printed. A data row whose selection entry is missing counts as
        // unmarked.
        const bool printed =
            r <= 1 || !in.printMarkedPeaksOnly || (entry < table.selected.size() && table.selected[entry]);
        if (printed) {
            int x = plan.x0;
            const int h = PrintGridRowHeight(grid, r) * L;
            for (int c = 0; c < static_cast<int>(kPrintGridColumnWidths.size()); ++c) {
                const int w = kPrintGridColumnWidths[static_cast<size_t>(c)] * L;
                out.Frame(x, y, x + w, y + h, false);
                // The verdict is written into the grid before later cells of this row are read for
                // printing.
                if (c == 5 || c == 10) ApplyPassRule(grid, c, r);
                out.Text(x + 3 * L, y + 3 * L, PaperNumberText(grid.Cell(c, r)));
                x += w;
            }
            y += h;
        }
        // Checked after every row, printed or not.
        if (in.H - y - PrintGridRowHeight(grid, r + 1) * L < Step(kFootRoom, in.dpi)) {
            // The test uses the next row's height (the default height past the last row). When it
            // fails, the page is closed with a rule and its number, and y restarts at H/20. For
            // example, H = 7016 puts the rule 21 pixels below the last row.
            y += RoundHalfAway(in.H * 0.003);
            out.Line(plan.x0, y, in.W - plan.x0, y);
            y += RoundHalfAway(in.H * 0.003);
            out.Centred(in.W / 2, y, PageText(++p));
            out.NewPage();
            y = RoundHalfAway(in.H / 20.0);
        }
    }
}

}  // namespace

// A candidate passes when its box is ticked or it has no box, and only if it also has points. The
// input order is kept.
std::vector<LegendCandidate> SelectLegend(const std::vector<LegendCandidate>& candidates) {
    std::vector<LegendCandidate> shown;
    for (const LegendCandidate& c : candidates)
        if ((c.noBox || c.boxTicked) && c.hasPoints) shown.push_back(c);
    return shown;
}

// At 600 dpi, 10 * 600 / 72 = 83.3 rounds to 83, giving L = 8. At 1200 dpi, 166.7 rounds to 167,
// giving 16. The integer division drops the remainder.
int ReportPointScale(int dpi) {
    const int fontHeight = RoundHalfAway(10.0 * dpi / 72.0);
    return fontHeight / 10;
}

// For example, 30 pixels at 144 dpi gives 20. A screen dpi of zero or less counts as 96, so no
// division by zero occurs.
int HeaderColumn0Width(int widestCaptionPixels, double screenDpi) {
    const int width = std::max(widestCaptionPixels, 20);
    return RoundHalfAway(width * 96.0 / (screenDpi > 0 ? screenDpi : 96.0));
}

QString PaperNumberText(const QString& cell) {
    QString text = cell;
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return InsertThousandDotsIntPart(text);
}

void ApplyPassRule(StringGrid& grid, int col, int row) {
    double value = 0;
    // Both "." and "," are accepted as decimal marks, so a cell already in paper style is still
    // judged.
    if (!TryStrToFloatDotComma(grid.Cell(col, row), value)) return;
    grid.SetCell(kResultColumn, row, value >= 0 ? QStringLiteral("passed") : QStringLiteral("failed"));
}

int PrintGridRowHeight(const StringGrid& grid, int row) {
    // Rows past the end answer with the default height, which is what the foot-room check asks for
    // after a table's last row.
    if (row >= grid.RowCount()) return kGridDefaultRowHeight;
    return row <= 1 ? kGridHeaderRowHeight : kGridDefaultRowHeight;
}

// For example, "name: w x h  4960 x 7016", with "  path" appended only for a print-to-file target.
QString PrinterMessageLine(const QString& printerName, int W, int H, const QString& file) {
    QString line = printerName + QStringLiteral(": ") + QStringLiteral("w x h  ") + QString::number(W) +
                   QStringLiteral(" x ") + QString::number(H);
    if (!file.isEmpty()) line += QStringLiteral("  ") + file;
    return line;
}

ReportPlan PlanReport(const ReportInputs& in, ReportPeakTable& set1, ReportPeakTable& set2) {
    ReportPlan plan;
    const int W = in.W;
    const int H = in.H;
    plan.W = W;
    plan.H = H;
    // The left margin is a fifteenth of the width: 330 pixels for W = 4960.
    plan.x0 = W / 15;
    // L converts the screen units of the tables into printer pixels.
    plan.L = ReportPointScale(in.dpi);
    const int x0 = plan.x0;
    const int L = plan.L;
    int p = 0;
    PlanWriter out(plan);

    // Page 1: title, header table, chart and legend.
    const QString second = in.items.LocalDateTime ? in.printTime : in.items.Item(2).text;
    // The title line joins items 1 and 2. When LocalDateTime is ticked, the print time replaces
    // item 2's stored text. It is drawn at 14 pt.
    out.Text(x0, RoundHalfAway(H * 0.057), in.items.Item(1).text + QStringLiteral("  ") + second, 14);
    out.Line(x0, RoundHalfAway(H * 0.08), W - x0, RoundHalfAway(H * 0.08));
    // Both columns together are always 550 units wide. A caption column of 120 leaves 430 for the
    // text, each multiplied by L.
    const int widths[2] = {in.headerColumn0 * L, (kHeaderTableWidth - in.headerColumn0) * L};
    int y = RoundHalfAway(H * 0.088);
    // Items 1 and 2 are already in the title line, so the table starts at item 3.
    for (int n = 3; n <= kReportItemCount; ++n) {
        const ReportItem item = in.items.Item(n);
        const QString cells[2] = {item.caption, item.text};
        int x = x0;
        for (int c = 0; c < 2; ++c) {
            out.Frame(x, y, x + widths[c], y + kHeaderRowHeight * L, true);
            out.Text(x + 3 * L, y + 3 * L, cells[c]);
            x += widths[c];
        }
        y += kHeaderRowHeight * L;
    }
    // The chart is inset by W/40 at each side and spans from H/2.35 down to H/5 above the bottom.
    // For H = 7016, that is 2986 to 5613.
    out.Add(PlanWriter::Box(ReportOp::Kind::Chart, W / 40, RoundHalfAway(H / 2.35), W - W / 40, H - H / 5));
    out.Text(x0, RoundHalfAway(H * 0.85), QStringLiteral("Legend:"));
    {
        const int ly = RoundHalfAway(H * 0.875);
        int x = x0;
        // All entries share one row. At 600 dpi, each one advances x by 100 + 250 pixels.
        for (const LegendCandidate& entry : SelectLegend(in.legend)) {
            ReportOp block;
            block.kind = ReportOp::Kind::ColourBlock;
            block.x = x;
            block.y = ly;
            block.text = QStringLiteral("   ");
            block.colour = entry.colour;
            out.Add(block);
            x += Step(kLegendBlockStep, in.dpi);
            out.Text(x, ly, entry.name);
            x += Step(kLegendNameStep, in.dpi);
        }
    }
    out.Centred(W / 2, RoundHalfAway(H * 0.95), PageText(++p));
    out.NewPage();

    // Page 2: the project's settings.
    const int y0 = RoundHalfAway(H * 0.1);
    // Value lines are indented by Step(100), while headings stay at x0.
    const int xv = x0 + Step(kSettingsIndent, in.dpi);
    const ReportProjectTexts& s = in.project;
    const struct {
        int line;  // in line steps from y0
        bool value;
        QString text;
    } settings[] = {
        {0, false, QStringLiteral("Projectsettings:")},
        {1, false, QStringLiteral("Project:")},
        {2, true, QStringLiteral("Project: ") + s.projectLabel},
        {5, false, QStringLiteral("Set1:")},
        {6, true, QStringLiteral("SEG: ") + s.seg1Sweep},
        {7, true, QStringLiteral("SEG: ") + s.seg1RealTime},
        {8, true, QStringLiteral("LIM: ") + s.limit1},
        {10, false, QStringLiteral("Set2:")},
        {11, true, QStringLiteral("SEG: ") + s.seg2Sweep},
        {12, true, QStringLiteral("SEG: ") + s.seg2RealTime},
        {13, true, QStringLiteral("LIM: ") + s.limit2},
        {15, false, QStringLiteral("HW Setup:")},
        {16, true, QStringLiteral("LISN: ") + s.lisn},
        {17, true, QStringLiteral("CABLE:") + s.cable},
        {18, true, QStringLiteral("ANT:") + s.ant},
        {19, true, QStringLiteral("AMP:") + s.amp},
        {20, true, QStringLiteral("ANT1:") + s.ant},
    };
    for (const auto& line : settings)
        out.Text(line.value ? xv : x0, y0 + Step(line.line * kSettingsLineStep, in.dpi), line.text);
    out.Centred(W / 2, RoundHalfAway(H * 0.95), PageText(++p));
    out.NewPage();

    // Pages 3 on: the peak tables.
    out.Text(x0, RoundHalfAway(H * 0.1), QStringLiteral("Peaks Set1"));
    // The tables start about 13% down the page: for H = 7016, 7016 / 1.15 rounds to 6101, giving y
    // = 915.
    y = H - RoundHalfAway(H / 1.15);
    PlanPeakTable(out, in, plan, set1, y, p);
    y += RoundHalfAway(H * 0.008);
    out.Text(x0, y, QStringLiteral("Peaks Set2"));
    y += RoundHalfAway(H * 0.025);
    // The Set2 table follows directly below Set1, on the same page if there is room, with the same
    // y and page counter.
    PlanPeakTable(out, in, plan, set2, y, p);
    // A table that filled its page to the foot ended it with the closing line and the page's
    // number: nothing is left for the page begun after it, which is not printed.
    if (plan.pages.back().ops.empty())
        plan.pages.pop_back();
    else
        out.Centred(W / 2, H - H / 20, PageText(++p));
    return plan;
}

}  // namespace quorvel
