#pragma once

// The printed report as a plan: every text, line, frame, colour block and the chart's rectangle,
// page by page, in printer pixels, computed from the page size, the resolution and what the
// program holds at print time. A thin painter (results/ui/report_printer.h) draws the plan; tests
// read it without a printer. docs/report.md.
//
// The fixed offsets (100 and 250 in the legend, the 100 indent and 120 line step of the settings
// page, the 400 kept free at the foot of a peak page) are pixels at 600 dpi and scale with the
// resolution.

#include <QColor>
#include <QString>

#include <array>
#include <vector>

#include "results/report_template.h"

namespace quorvel {

class StringGrid;

struct ReportOp {
    enum class Kind {
        Text,         // text with its top-left corner at (x, y)
        CentredText,  // text centred on x, its top at y
        Line,         // (x, y) to (x2, y2)
        Frame,        // a cell frame from (x, y) to (x2, y2); filled white when `filled`
        ColourBlock,  // three blanks on `colour` at (x, y): the legend's colour block
        Chart,        // the chart picture stretched into (x, y) - (x2, y2)
    };
    Kind kind = Kind::Text;
    int x = 0, y = 0, x2 = 0, y2 = 0;
    QString text;
    int pointSize = 10;
    QColor colour;
    bool filled = false;
};

struct ReportPage {
    std::vector<ReportOp> ops;
};

// The legend's entries in print order; `box` is the view box that must be ticked (None: the limit
// lines, shown whenever they hold points).
enum class LegendBox { None, Set1, Set2, Raw1, Raw2, Cor, T1S1, T1S2, T2S1, T2S2, T3S1, T3S2 };
struct LegendRow {
    const char* name;
    int series;  // the chart series number (Series7 ...)
    LegendBox box;
};
extern const std::array<LegendRow, 16> kLegendTable;

// One legend entry as the program has it at print time.
struct LegendCandidate {
    QString name;
    QColor colour;
    bool boxTicked = false;  // ignored for LegendBox::None
    bool noBox = false;
    bool hasPoints = false;
};
// The entries that go onto paper, in order.
std::vector<LegendCandidate> SelectLegend(const std::vector<LegendCandidate>& candidates);

// The project grid's values the settings page prints.
struct ReportProjectTexts {
    QString projectLabel;  // ProjectLabel
    QString seg1Sweep, seg1RealTime, limit1;
    QString seg2Sweep, seg2RealTime, limit2;
    QString lisn, cable, ant, amp;
};

// A peak print grid with the marks of its peak list.
struct ReportPeakTable {
    StringGrid* grid = nullptr;
    std::vector<bool> selected;  // the peak list's selection; entry i belongs to grid row i + 2
};

struct ReportInputs {
    int W = 0;    // page width in printer pixels
    int H = 0;    // page height
    int dpi = 0;  // printer pixels per inch
    ReportItems items;
    QString printTime;       // the date and time of printing
    int headerColumn0 = 20;  // the header table's caption column, 96-dpi units (HeaderColumn0Width)
    std::vector<LegendCandidate> legend;  // every candidate, in kLegendTable order
    ReportProjectTexts project;
    bool printMarkedPeaksOnly = false;
};

struct ReportPlan {
    int W = 0, H = 0, L = 0, x0 = 0;
    std::vector<ReportPage> pages;
};

// Printer pixels per point of Arial 10 pt at that resolution (integer, as the font height is).
int ReportPointScale(int dpi);
// The caption column's width: the widest caption in screen pixels (at least 20), in 96-dpi units.
int HeaderColumn0Width(int widestCaptionPixels, double screenDpi);
// A grid value in the paper's number style: "," for ".", and "." between thousands.
QString PaperNumberText(const QString& cell);
// Column 5 or 10 of a row: a number writes "passed" (>= 0) or "failed" into column 11; anything
// else leaves column 11 alone.
void ApplyPassRule(StringGrid& grid, int col, int row);
// The row heights of the print grids (screen units).
int PrintGridRowHeight(const StringGrid& grid, int row);
// The message panel's line about the printer; for a printer to a file two blanks and the file
// after the size.
QString PrinterMessageLine(const QString& printerName, int W, int H, const QString& file = QString());

// The whole report. Writes the verdicts into column 11 of the printed rows of both grids.
ReportPlan PlanReport(const ReportInputs& in, ReportPeakTable& set1, ReportPeakTable& set2);

}  // namespace quorvel
