#include "results/ui/report_printer.h"

#include <qcustomplot.h>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include <algorithm>
#include <filesystem>

#include "core/data_paths.h"
#include "core/date_time_texts.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/settings.h"
#include "core/settings_files.h"
#include "core/ui/main_window.h"
#include "measurement/peak_results.h"
#include "measurement/project_state.h"
#include "measurement/projects.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/ui/wait_cursor.h"
#include "results/chart_files.h"
#include "results/ui/chart_panel.h"

namespace quorvel {

namespace {

constexpr int kPenWidth = 4;

QFont ReportFont(int pointSize) {
    // Arial: Liberation Sans on Linux, with the same metrics.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

// The recorded picture less its texts of nothing but blanks (the frequency axis's title is one
// blank). Such a text draws nothing, yet the SVG renderer hands it to the printer as an empty
// outline, which the PDF engine closes without a start: PDF readers report a syntax error there.
QByteArray WithoutBlankTexts(const QByteArray& svg) {
    static const QRegularExpression blankText(QStringLiteral(R"(<text\b[^>]*>\s*</text>)"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    QString text = QString::fromUtf8(svg);
    text.remove(blankText);
    return text.toUtf8();
}

void DrawChart(QCPPainter& painter, ChartWidget* chart, const ReportOp& op) {
    if (chart == nullptr) return;
    chart->Refresh();
    const int width = chart->width() > 0 ? chart->width() : 800;
    const int height = chart->height() > 0 ? chart->height() : 500;
    // Recorded at the screen's size and resolution, then stretched into the rectangle as vectors,
    // so the chart's texts keep their size relative to the chart. The picture on paper has a white
    // ground whatever the screen shows; the chart on screen is not touched. Its hairline pens are
    // recorded one screen pixel wide and stretch with the picture: kept as hairlines they would be
    // one printer pixel wide, and the grid's dots, one printer pixel apart, would print solid.
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setSize(QSize(width, height));
        generator.setViewBox(QRect(0, 0, width, height));
        generator.setResolution(96);
        QCPPainter recorder(&generator);
        recorder.setMode(QCPPainter::pmVectorized);
        recorder.setMode(QCPPainter::pmNoCaching);
        recorder.setMode(QCPPainter::pmNonCosmetic);
        recorder.fillRect(QRect(0, 0, width, height), Qt::white);
        chart->toPainter(&recorder, width, height);
    }
    QSvgRenderer picture(WithoutBlankTexts(svg.data()));
    picture.render(&painter, QRectF(QPointF(op.x, op.y), QPointF(op.x2, op.y2)));
}

// A text's box: its advance by the font's height, from its top-left corner (centred texts from
// their top centre). A colour block is the box of its blanks.
QRect TextBox(const ReportOp& op, const QFontMetrics& metrics) {
    const int width = metrics.horizontalAdvance(op.text);
    const int x = op.kind == ReportOp::Kind::CentredText ? op.x - width / 2 : op.x;
    return QRect(x, op.y, width, metrics.height());
}

void DrawOp(QCPPainter& painter, const ReportOp& op, ChartWidget* chart) {
    switch (op.kind) {
        case ReportOp::Kind::Text:
        case ReportOp::Kind::CentredText: {
            painter.setFont(ReportFont(op.pointSize));
            const QFontMetrics metrics = painter.fontMetrics();
            painter.drawText(QPoint(TextBox(op, metrics).x(), op.y + metrics.ascent()), op.text);
            break;
        }
        case ReportOp::Kind::Line:
            painter.drawLine(QLineF(op.x, op.y, op.x2, op.y2));
            break;
        case ReportOp::Kind::Frame:
            painter.setBrush(op.filled ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
            painter.drawRect(QRect(op.x, op.y, op.x2 - op.x, op.y2 - op.y));
            painter.setBrush(Qt::NoBrush);
            break;
        case ReportOp::Kind::ColourBlock:
            painter.setFont(ReportFont(op.pointSize));
            painter.fillRect(TextBox(op, painter.fontMetrics()), op.colour);
            break;
        case ReportOp::Kind::Chart:
            DrawChart(painter, chart, op);
            painter.setPen(QPen(Qt::black, kPenWidth));
            break;
    }
}

}  // namespace

QRect ReportOpBounds(const ReportOp& op, const QPaintDevice& device) {
    switch (op.kind) {
        case ReportOp::Kind::Text:
        case ReportOp::Kind::CentredText:
        case ReportOp::Kind::ColourBlock:
            return TextBox(op, QFontMetrics(ReportFont(op.pointSize), &device));
        case ReportOp::Kind::Line:
        case ReportOp::Kind::Frame:
        case ReportOp::Kind::Chart:
            break;
    }
    return QRect(QPoint(op.x, op.y), QPoint(op.x2, op.y2));
}

std::unique_ptr<QPrinter> PrintDialogChoice::ChoosePrinter(QWidget* parent, const QString& proposedFile) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The dialog's file field shows the printer's file (Qt's own proposal is "print.pdf" in the
    // home folder). A file name makes the printer a PDF printer, which the dialog would choose
    // first: where the system has a printer, that one stays the first choice. The dialog sets the
    // printer's file again for whichever printer the user takes.
    printer->setOutputFileName(proposedFile);
    if (!QPrinterInfo::defaultPrinter().isNull()) printer->setOutputFormat(QPrinter::NativeFormat);
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return printer;
}

namespace {

bool EndsWithPdfTrailer(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 tail = 32;
    if (file.size() > tail) file.seek(file.size() - tail);
    return file.readAll().contains("%%EOF");
}

}  // namespace

bool PaintReport(const ReportPlan& plan, QPrinter& printer, ChartWidget* chart, QString* error) {
    // A file is written under a temporary name and takes its real name only when complete.
    const QString target = printer.outputFileName();
    const bool toFile = !target.isEmpty();
    const QString partial = target + QStringLiteral(".part");
    if (toFile) printer.setOutputFileName(partial);
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        if (toFile) {
            QFile::remove(partial);
            printer.setOutputFileName(target);
        }
        return false;
    };

    QCPPainter painter;
    if (!painter.begin(&printer)) return fail(QStringLiteral("the printer could not be opened"));
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    for (size_t page = 0; page < plan.pages.size(); ++page) {
        if (page > 0 && !printer.newPage()) {
            printer.abort();
            painter.end();
            return fail(QStringLiteral("a new page could not be started"));
        }
        painter.setPen(QPen(Qt::black, kPenWidth));
        painter.setBrush(Qt::NoBrush);
        for (const ReportOp& op : plan.pages[page].ops) DrawOp(painter, op, chart);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted)
        return fail(QStringLiteral("the printer reported an error"));
    // The PDF engine does not report failed writes (a full disk, a size limit): a file whose end
    // is not the PDF trailer was cut short.
    if (toFile && printer.outputFormat() == QPrinter::PdfFormat && !EndsWithPdfTrailer(partial))
        return fail(QStringLiteral("the file could not be written completely"));
    if (toFile) {
        printer.setOutputFileName(target);
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                                QFile::encodeName(target).toStdString(), ec);
        if (ec) {
            QFile::remove(partial);
            if (error) *error = QString::fromStdString(ec.message());
            return false;
        }
    }
    return true;
}

QString ReportFileProposal(const DataPaths& paths) {
    QString folder = OutFolder(paths, paths.OutPath);
    if (!QFileInfo(folder).isDir()) folder = paths.DefaultOutPath;
    return QDir(folder).filePath(QStringLiteral("report.pdf"));
}

ReportPrinter::ReportPrinter(ReportPrintContext context, QObject* parent) : QObject(parent), ctx_(context) {}

ReportInputs ReportPrinter::GatherInputs(int W, int H, int dpi) const {
    ReportInputs in;
    in.W = W;
    in.H = H;
    in.dpi = dpi;
    in.items = ctx_.items;
    in.printTime = DateTimeText(ctx_.clock, ctx_.clock.Now());
    // The caption column is as wide as the widest caption in the screen's font.
    const QFontMetrics screenFont(QApplication::font());
    int widest = 0;
    for (int n = 3; n <= kReportItemCount; ++n)
        widest = std::max(widest, screenFont.horizontalAdvance(ctx_.items.Item(n).caption));
    const QScreen* screen = QGuiApplication::primaryScreen();
    in.headerColumn0 = HeaderColumn0Width(widest, screen ? screen->logicalDotsPerInch() : 96.0);
    for (const LegendRow& row : kLegendTable) {
        LegendCandidate entry;
        entry.name = QString::fromLatin1(row.name);
        entry.colour = SeriesColour(ctx_.chart, row.series);
        entry.noBox = row.box == LegendBox::None;
        entry.boxTicked = ctx_.panel.ViewBoxTicked(row.box);
        entry.hasPoints = ctx_.chart.Series(row.series).Count() > 0;
        in.legend.push_back(entry);
    }
    const ValueListModel& grid = ctx_.projects.Grid();
    ReportProjectTexts& p = in.project;
    p.projectLabel = ctx_.projects.state.ProjectStampText;
    p.seg1Sweep = grid.Value(ProjectRow::Seg1Sweep);
    p.seg1RealTime = grid.Value(ProjectRow::Seg1RealTime);
    p.limit1 = grid.Value(ProjectRow::Limit1);
    p.seg2Sweep = grid.Value(ProjectRow::Seg2Sweep);
    p.seg2RealTime = grid.Value(ProjectRow::Seg2RealTime);
    p.limit2 = grid.Value(ProjectRow::Limit2);
    p.lisn = grid.Value(ProjectRow::Lisn);
    p.cable = grid.Value(ProjectRow::Cable);
    p.ant = grid.Value(ProjectRow::Ant);
    p.amp = grid.Value(ProjectRow::Amp);
    in.printMarkedPeaksOnly = ctx_.settings.PrintMarkedPeaksOnly;
    return in;
}

bool ReportPrinter::Chart2Click() {
    std::unique_ptr<QPrinter> printer = choice_->ChoosePrinter(&ctx_.window, ReportFileProposal(ctx_.paths));
    if (!printer) return false;
    const WaitCursor hourglass;
    const int W = printer->width();
    const int H = printer->height();
    QString name = printer->printerName();
    if (name.isEmpty()) name = QStringLiteral("PDF");
    AddMessage(0, PrinterMessageLine(name, W, H, QDir::toNativeSeparators(printer->outputFileName())));
    const ReportInputs in = GatherInputs(W, H, printer->resolution());
    ReportPeakTable set1{&ctx_.peaks.Set(1).printGrid, ctx_.peaks.Set(1).selected};
    ReportPeakTable set2{&ctx_.peaks.Set(2).printGrid, ctx_.peaks.Set(2).selected};
    const ReportPlan plan = PlanReport(in, set1, set2);
    QString error;
    if (!PaintReport(plan, *printer, ctx_.window.Chart(), &error)) {
        const QString file = printer->outputFileName();
        AppDialogs().MessageDlg(MessageText(report_text::kNotPrinted) + QLatin1Char(' ') +
                                    (file.isEmpty() ? name : file) + QLatin1Char('\n') + error,
                                DialogKind::Error, buttons::kOk);
        return false;
    }
    return true;
}

}  // namespace quorvel
