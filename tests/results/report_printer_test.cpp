// The printed report at the resolutions a printer may have (the print dialog's file printer runs
// at 1200 dpi): the plan measured with the painter's own text boxes on a PDF printer of that
// resolution, so the legend and the settings page stay legible at each; and the chart's dotted
// grid as a PDF viewer shows it.

#include <gtest/gtest.h>

#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include "measurement/project_grid_rows.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/widgets/string_grid.h"
#include "qstring_printer.h"
#include "results/ui/report_printer.h"

namespace quorvel {
namespace {

class PrintedLayout : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setResolution(GetParam());
        printer_.setPageSize(QPageSize(QPageSize::A4));
        ASSERT_EQ(printer_.resolution(), GetParam());
        in_.W = printer_.width();
        in_.H = printer_.height();
        in_.dpi = printer_.resolution();
        in_.items.SetCreationValues(QStringLiteral("typed time"));
        in_.headerColumn0 = 200;
        // Every legend entry, so the widest names ("cable", "T3S2") are among them.
        for (const LegendRow& row : kLegendTable) {
            LegendCandidate c;
            c.name = QString::fromLatin1(row.name);
            c.colour = Qt::blue;
            c.noBox = row.box == LegendBox::None;
            c.boxTicked = c.hasPoints = true;
            in_.legend.push_back(c);
        }
        ReportProjectTexts& p = in_.project;
        p.projectLabel = QStringLiteral("[src emc_lab.prj]");
        p.seg1Sweep = p.seg2Sweep = QStringLiteral("cispr_150k_30M.seg");
        p.seg1RealTime = p.seg2RealTime = p.lisn = p.amp = QStringLiteral("none");
        p.limit1 = p.limit2 = QStringLiteral("EN55032_B_QP.lim");
        p.cable = QStringLiteral("cable_5m.cac");
        p.ant = QStringLiteral("bicon.ant");
        SetUpPrintGrid(grid1_);
        SetUpPrintGrid(grid2_);
        set1_.grid = &grid1_;
        set2_.grid = &grid2_;
        plan_ = PlanReport(in_, set1_, set2_);
        ASSERT_EQ(plan_.pages.size(), 3u);
    }
    QRect Bounds(const ReportOp& op) { return ReportOpBounds(op, printer_); }

    QPrinter printer_{QPrinter::HighResolution};
    ReportInputs in_;
    StringGrid grid1_, grid2_;
    ReportPeakTable set1_, set2_;
    ReportPlan plan_;
};

TEST_P(PrintedLayout, EachLegendNameEndsBeforeTheNextColourBlock) {
    // The legend line: block, name, block, name, ...
    std::vector<const ReportOp*> blocks, names;
    for (const ReportOp& op : plan_.pages[0].ops) {
        if (op.kind == ReportOp::Kind::ColourBlock) blocks.push_back(&op);
        if (op.kind == ReportOp::Kind::Text && !blocks.empty() && op.y == blocks.front()->y)
            names.push_back(&op);
    }
    ASSERT_EQ(blocks.size(), kLegendTable.size());
    ASSERT_EQ(names.size(), kLegendTable.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const QRect block = Bounds(*blocks[i]);
        const QRect name = Bounds(*names[i]);
        ASSERT_GT(name.width(), 0);
        EXPECT_LT(block.right(), name.left()) << names[i]->text.toStdString();
        if (i + 1 < blocks.size()) {
            EXPECT_LT(name.right(), Bounds(*blocks[i + 1]).left())
                << names[i]->text.toStdString() << " runs into the next block";
        }
    }
}

TEST_P(PrintedLayout, NoTwoSettingsLinesOverlap) {
    std::vector<QRect> lines;
    for (const ReportOp& op : plan_.pages[1].ops)
        if (op.kind == ReportOp::Kind::Text) lines.push_back(Bounds(op));
    ASSERT_EQ(lines.size(), 17u);
    std::sort(lines.begin(), lines.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_LT(lines[i].bottom(), lines[i + 1].top()) << "settings lines " << i << " and " << i + 1;
    // The page number stays below the last line.
    const auto number =
        std::find_if(plan_.pages[1].ops.begin(), plan_.pages[1].ops.end(),
                     [](const ReportOp& op) { return op.kind == ReportOp::Kind::CentredText; });
    ASSERT_NE(number, plan_.pages[1].ops.end());
    EXPECT_LT(lines.back().bottom(), Bounds(*number).top());
}

// A row of the rendered page: how many pixels are dark and the longest unbroken run of them.
struct RowInk {
    int dark = 0;
    int longestRun = 0;
};

RowInk InkOf(const QImage& grey, int y, int left, int right) {
    RowInk ink;
    int run = 0;
    for (int x = left; x < right; ++x) {
        const bool dark = qGray(grey.pixel(x, y)) < 230;
        run = dark ? run + 1 : 0;
        ink.dark += dark ? 1 : 0;
        ink.longestRun = std::max(ink.longestRun, run);
    }
    return ink;
}

// The chart alone on an A4 page of a PDF printer at that resolution, where the report puts it, at
// the screen's proportions (800 x 500); the chart's rectangle.
ReportOp PrintChartAlone(ChartWidget& chart, const QString& pdf, int dpi) {
    chart.resize(800, 500);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(dpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(pdf);
    const int W = printer.width();
    const int H = printer.height();
    ReportOp op;
    op.kind = ReportOp::Kind::Chart;
    op.x = W / 40;
    op.y = H / 4;
    op.x2 = W - W / 40;
    op.y2 = op.y + (op.x2 - op.x) * 500 / 800;
    ReportPlan plan;
    plan.pages.emplace_back();
    plan.pages[0].ops.push_back(op);
    EXPECT_TRUE(PaintReport(plan, printer, &chart));
    return op;
}

TEST(PrintedChart, TheGridStaysDottedAt1200Dpi) {
    ChartModel model;
    model.SetBackColour(Qt::white);  // the ground a report is printed on
    ChartWidget chart(model);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    const ReportOp op = PrintChartAlone(chart, pdf, 1200);

    // As a viewer shows it at 300 dpi.
    constexpr int kViewDpi = 300;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(kViewDpi), QStringLiteral("-gray"),
                  QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, dir.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());

    // Inside the plot, away from the axes and their texts, the lines across are the level axis's
    // grid lines: dots, as on screen, not one unbroken line.
    const double scale = double(kViewDpi) / 1200;
    const int left = int((op.x + 0.2 * (op.x2 - op.x)) * scale);
    const int right = int((op.x2 - 0.1 * (op.x2 - op.x)) * scale);
    const int top = int((op.y + 0.1 * (op.y2 - op.y)) * scale);
    const int bottom = int((op.y2 - 0.2 * (op.y2 - op.y)) * scale);
    const int width = right - left;
    int lines = 0;
    for (int y = top; y < bottom; ++y) {
        const RowInk ink = InkOf(page, y, left, right);
        if (ink.dark < width / 6) continue;  // not a line across
        ++lines;
        EXPECT_LT(ink.longestRun, width / 20) << "row " << y << " is a solid line";
    }
    EXPECT_GE(lines, 2);
}

// What a PDF reader says about the file's content, from poppler's pdftotext: nothing for a sound
// file, "Syntax Error: ..." lines for drawing operators it cannot follow.
QString PdfReaderComplaints(const QString& pdf) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!reader.waitForFinished(60000)) return QStringLiteral("pdftotext did not finish");
    return QString::fromLocal8Bit(reader.readAllStandardError());
}

struct AxisTitles {
    const char* what;
    QString bottom;
    QString left;
};

// A title of blanks draws nothing on screen; on paper it must leave nothing either (a path
// closed without a start made readers report a syntax error).
TEST(PrintedChart, TitlesOfBlanksLeaveTheFileReadable) {
    const AxisTitles cases[] = {
        {"the frequency axis's own blank", ChartModel().BottomAxis().Title(), QStringLiteral("dBuV")},
        {"a level title of three blanks", QStringLiteral("kHz"), QStringLiteral("   ")},
        {"a no-break space and a tab", QStringLiteral("\u00A0"), QStringLiteral("\t ")},
        {"no blank title", QStringLiteral("kHz"), QStringLiteral("dBuV")},
    };
    ASSERT_TRUE(ChartModel().BottomAxis().Title().trimmed().isEmpty());
    ASSERT_FALSE(ChartModel().BottomAxis().Title().isEmpty());
    QTemporaryDir dir;
    for (const AxisTitles& c : cases) {
        SCOPED_TRACE(c.what);
        ChartModel model;
        model.BottomAxis().SetTitle(c.bottom);
        model.LeftAxis().SetTitle(c.left);
        model.Series(ChartRole::Set1).AddXY(150, 40);
        model.Series(ChartRole::Set1).AddXY(30000, 50);
        ChartWidget chart(model);
        const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
        PrintChartAlone(chart, pdf, 600);
        EXPECT_EQ(PdfReaderComplaints(pdf), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PrintedLayout, ::testing::Values(300, 600, 1200),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "dpi";
                         });

}  // namespace
}  // namespace quorvel
