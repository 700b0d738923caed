#pragma once

// "Print Report" (File > Utilities, Chart2): the report plan (results/report_layout.h) gathered
// from the program at print time and painted onto the printer the user picks. Where the printer
// comes from is a seam: the program asks with the print dialog, tests hand a PDF printer.

#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

#include "results/report_layout.h"

class QPaintDevice;
class QPrinter;
class QWidget;

namespace quorvel {

class ChartModel;
class ChartWidget;
class DateTimeTexts;
class ChartPanel;
class MainWindow;
class Projects;
struct DataPaths;
struct PeakResults;
struct Settings;

// The printer to print on; nothing when the user cancels. proposedFile is the file a printer to
// a file writes unless the user names another (ReportFileProposal).
class PrinterChoice {
  public:
    virtual ~PrinterChoice() = default;
    virtual std::unique_ptr<QPrinter> ChoosePrinter(QWidget* parent, const QString& proposedFile) = 0;
};

// The print dialog (its "Print to File (PDF)" is the recommended printer), its file field filled
// with the proposed file; a printer of the system's stays its first choice where there is one.
// A file that is there already is printed over only after the dialog's own question ("... already
// exists. Do you want to overwrite it?", No first), as every export's save dialog asks; No keeps
// the user in the dialog and the file as it was.
class PrintDialogChoice : public PrinterChoice {
  public:
    std::unique_ptr<QPrinter> ChoosePrinter(QWidget* parent, const QString& proposedFile) override;
};

// The file a report printed to a file is proposed as: "report.pdf" in the output folder, where
// every export's dialog starts (DataPaths::OutPath, under the program folder when relative), or in
// the default output folder when that one is not there.
QString ReportFileProposal(const DataPaths& paths);

// Paints the plan onto the printer: one page of the printer per page of the plan, the chart
// rendered as vectors into its rectangle. A PDF file appears only when every page was drawn; a
// failed or aborted job leaves no partial file (and an old file of that name as it was).
// false with the reason in *error.
bool PaintReport(const ReportPlan& plan, QPrinter& printer, ChartWidget* chart, QString* error = nullptr);

// Where an op lands on that device: a text or colour block as its box in the report font there
// (the text's advance by the font's height), the other ops as their rectangle.
QRect ReportOpBounds(const ReportOp& op, const QPaintDevice& device);

struct ReportPrintContext {
    MainWindow& window;  // the chart
    ChartPanel& panel;   // the view boxes
    ChartModel& chart;
    ReportItems& items;
    PeakResults& peaks;
    Projects& projects;  // the project grid's values and ProjectLabel
    const Settings& settings;
    DateTimeTexts& clock;
    const DataPaths& paths;  // the output folder
};

class ReportPrinter : public QObject {
    Q_OBJECT
  public:
    explicit ReportPrinter(ReportPrintContext context, QObject* parent = nullptr);

    // The printer source; nullptr puts the print dialog back. Not owned.
    void SetPrinterChoice(PrinterChoice* choice) { choice_ = choice ? choice : &dialog_; }

    // Chart2Click: the whole report. true when it was printed.
    bool Chart2Click();
    // What the plan is computed from, for a page of W x H pixels at dpi.
    ReportInputs GatherInputs(int W, int H, int dpi) const;

  private:
    ReportPrintContext ctx_;
    PrintDialogChoice dialog_;
    PrinterChoice* choice_ = &dialog_;
};

}  // namespace quorvel
