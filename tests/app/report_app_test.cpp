// The report in the started program, offscreen: the project grid's "Report" row loading a
// template into the report window, and "Print Report" to a PDF printer at 600 dpi, read back
// with pdftotext.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "measurement/project_state.h"
#include "measurement/projects.h"
#include "measurement/ui/project_grid_strip.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "qstring_printer.h"
#include "results/results_context.h"
#include "results/ui/report_printer.h"
#include "results/ui/report_window.h"

using namespace quorvel;

namespace {

class PdfChoice : public PrinterChoice {
  public:
    std::unique_ptr<QPrinter> ChoosePrinter(QWidget*, const QString& proposedFile) override {
        ++asked;
        proposed = proposedFile;
        if (path.isEmpty()) return nullptr;  // Cancel
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setResolution(600);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setOutputFileName(path);
        return printer;
    }
    QString path;
    int asked = 0;
    QString proposed;  // the file the print dialog shows
};

// The file's text as pdftotext reads it, and what the reader said about the file on the way
// ("Syntax Error: ..." for drawing operators it cannot follow).
struct PdfReading {
    QString text;
    QString complaints;
};

PdfReading ReadPdf(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000)) return {};
    return {QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

class ReportApp : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeShownApp(app_, windows_, folder_);
        QDir(folder_.path()).mkpath("out");
        QDir(folder_.path()).mkpath("rep");
        windows_->reportPrinter->SetPrinterChoice(&choice_);
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    ReportWindow& Form8() { return *windows_->reportWindow; }
    QString Out(const QString& name) const { return folder_.path() + "/out/" + name; }

    // A measured chart: Set1 above its limit at one peak, below at the other; Set2 without peaks.
    void Measured() {
        ChartModel& chart = app_->chart;
        chart.BottomAxis().SetMinMax(150, 30000);
        for (double f = 150; f <= 30000; f += 150) {
            chart.Series(ChartRole::Raw1).AddXY(f, 40 + std::sin(f / 1000) * 10);
            chart.Series(ChartRole::Set1).AddXY(f, 45 + std::sin(f / 1000) * 10);
        }
        chart.Series(ChartRole::Lim1).AddXY(150, 66);
        chart.Series(ChartRole::Lim1).AddXY(30000, 50);
        PeakSetResults& set1 = app_->measurement->peakResults.Set(1);
        set1.peakTexts = {"1;1650.00;54.97;9.50;64.47;56.47;QPEAK;",
                          "2;30000.00;55.25;-5.25;50.00;42.00;QPEAK;"};
        set1.peakFreqs = {"1650.00", "30000.00"};
        set1.peakLevels = {"54.97", "55.25"};
        set1.AddPeakLine("1  1650.00kHz 54.97dBuV");
        set1.AddPeakLine("2 30000.00kHz 55.25dBuV");
        set1.qpTexts = {"1;9000;1650.00;1650.10;50.10;"};
        set1.qpFreqs = {"1650.10"};
        set1.qpLevels = {"50.10"};
        app_->measurement->peakLists.RebuildPrintGrid();
        windows_->projectGridStrip->Rows().SetValue(ProjectRow::Cable, "none");
        windows_->projectGridStrip->Rows().SetValue(ProjectRow::Ant, "ant.ant");
        app_->projects->state.ProjectStampText = "[src demo.prj]";
    }

    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    QTemporaryDir folder_;
    PdfChoice choice_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

TEST_F(ReportApp, ReportRowLoadsTheTemplateIntoTheWindow) {
    QFile rep(folder_.path() + "/rep/site.rep");
    ASSERT_TRUE(rep.open(QIODevice::WriteOnly));
    rep.write("[Data]\r\nCap1=Lab report\r\nText1=EUT 7\r\nCap2=When\r\nText2=today\r\n");
    rep.close();
    app_->projects->Grid().SetValue(ProjectRow::Report, "site.rep");
    app_->projects->ApplyProjectItem("REP");
    auto* first = Form8().findChild<LabeledEdit*>("LabeledEdit1");
    EXPECT_EQ(first->Caption(), "Lab report");
    EXPECT_EQ(first->Text(), "EUT 7");
    EXPECT_EQ(app_->results->reportItems.Item(3).caption, "EMC Standard");  // cleared, then read
    EXPECT_EQ(app_->results->reportItems.Item(3).text, "");

    // A template that is not there changes nothing (and the row reports it).
    app_->projects->Grid().SetValue(ProjectRow::Report, "gone.rep");
    app_->projects->ApplyProjectItem("REP");
    EXPECT_EQ(first->Text(), "EUT 7");

    Main().MenuAction("EditReport1")->trigger();
    EXPECT_TRUE(Form8().isVisible());
    EXPECT_EQ(Form8().windowTitle(), "Edit report file");
    Form8().close();
}

TEST_F(ReportApp, PrintReportToPdf) {
    Measured();
    // The header as a user makes it: typed, kept as a template, cleared, loaded back.
    Main().MenuAction("EditReport1")->trigger();
    auto* operatorBox = Form8().findChild<LabeledEdit*>("LabeledEdit12");
    operatorBox->Edit()->selectAll();
    QTest::keyClicks(operatorBox->Edit(), "Jo Tester");
    Form8().findChild<QCheckBox*>("CheckBox1")->click();  // the typed date, not the print time
    auto* dateBox = Form8().findChild<LabeledEdit*>("LabeledEdit2");
    dateBox->Edit()->selectAll();
    QTest::keyClicks(dateBox->Edit(), "2026-03-04");
    dialogs_.QueueFileName(folder_.path() + "/rep/lab.rep");
    Form8().findChild<QPushButton*>("BitBtn1")->click();
    Form8().findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(operatorBox->Text(), "");
    dialogs_.QueueAnswer(DialogButton::Yes);
    Form8().FileListDoubleClicked();
    EXPECT_EQ(operatorBox->Text(), "Jo Tester");
    if (const QByteArray sample = qgetenv("QV_REPORT_SAMPLE"); !sample.isEmpty())
        Form8().grab().save(QString::fromLocal8Bit(sample) + ".form8.png");
    Form8().close();
    choice_.path = Out("report.pdf");
    Main().MenuAction("Chart2")->trigger();
    ASSERT_TRUE(QFile::exists(choice_.path));
    EXPECT_FALSE(QFile::exists(choice_.path + ".part"));
    QStringList panel;
    for (const MessageLine& line : MainMessagePanel().Lines()) panel << line.text;
    // The dialog proposes the report in the output folder, as every export starts there; the line
    // names the file written.
    EXPECT_EQ(choice_.proposed, Out("report.pdf"));
    EXPECT_TRUE(panel.contains("PDF: w x h  4792 x 6851  " + choice_.path)) << panel.join('\n').toStdString();

    // The verdicts stay in the grid.
    const StringGrid& grid = app_->measurement->peakResults.Set(1).printGrid;
    EXPECT_EQ(grid.Cell(11, 2), "passed");  // the quasi-peak margin 6.37 decides
    EXPECT_EQ(grid.Cell(11, 3), "failed");

    const PdfReading read = ReadPdf(choice_.path);
    const QString& text = read.text;
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(read.complaints, QString());
    // (pdftotext gives runs of blanks as one.)
    const char* order[] = {"Quorvel Pre-Compliance Measurement Report",
                           "2026-03-04",
                           "EMC Standard",
                           "CISPRxx",
                           "Operator",
                           "Jo Tester",
                           "Comment",
                           "Legend:",
                           "set1",
                           "raw1",
                           "lim1",
                           "Page 1",
                           "Projectsettings:",
                           "Project: [src demo.prj]",
                           "Set1:",
                           "Set2:",
                           "HW Setup:",
                           "CABLE:none",
                           "ANT:ant.ant",
                           "ANT1:ant.ant",
                           "Page 2",
                           "Peaks Set1",
                           "Margin",
                           "Result",
                           "1.650,00",
                           "passed",
                           "30.000,00",
                           "-5,25",
                           "failed",
                           "Peaks Set2",
                           "Page 3"};
    qsizetype at = 0;
    for (const char* expected : order) {
        const qsizetype found = text.indexOf(QString::fromUtf8(expected), at);
        ASSERT_GE(found, 0) << expected << "\n" << text.toStdString();
        at = found;
    }
    EXPECT_FALSE(text.contains("set2"));    // no points in Set2
    EXPECT_EQ(text.count(QChar('\f')), 3);  // three pages

    if (const QByteArray sample = qgetenv("QV_REPORT_SAMPLE"); !sample.isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(sample));
        QFile::copy(choice_.path, QString::fromLocal8Bit(sample));
    }
}

// The print dialog's file is "report.pdf" in the output folder every export starts in (the
// Options window's, or the last one used), in the default one when that folder is gone; never
// Qt's "print.pdf" in the home folder.
TEST_F(ReportApp, TheDialogProposesTheReportInTheOutputFolder) {
    const QString results = folder_.path() + "/results";
    ASSERT_TRUE(QDir().mkpath(results));
    const struct {
        QString outPath;
        QString proposed;
    } cases[] = {
        {app_->core.paths.OutPath, Out("report.pdf")},
        {results, results + "/report.pdf"},
        {"results", results + "/report.pdf"},  // relative: under the program folder
        {folder_.path() + "/gone", Out("report.pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outPath.toStdString());
        app_->core.paths.OutPath = c.outPath;
        choice_.path.clear();  // Cancel
        Main().MenuAction("Chart2")->trigger();
        EXPECT_EQ(choice_.proposed, c.proposed);
    }
}

TEST_F(ReportApp, CancelledOrFailedPrintLeavesNoFile) {
    Measured();
    choice_.path.clear();
    Main().MenuAction("Chart2")->trigger();
    EXPECT_EQ(choice_.asked, 1);
    EXPECT_TRUE(dialogs_.Records().isEmpty());

    // The file being written cannot be made: an error, and the old report is kept as it was.
    choice_.path = Out("old.pdf");
    QFile old(choice_.path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QDir().mkpath(choice_.path + ".part");
    Main().MenuAction("Chart2")->trigger();
    ASSERT_EQ(dialogs_.Records().size(), 1);
    EXPECT_EQ(dialogs_.Records()[0].kind, DialogKind::Error);
    EXPECT_TRUE(dialogs_.Records()[0].text.startsWith("Error: report not printed: " + choice_.path));
    QFile again(choice_.path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "old");
}

// "Print Report" over a report that is there asks first, as the save dialog of every other export
// does: the print dialog (not a stand-in) asks with the file's name before it closes, "No" keeps the
// user in the dialog and the old file as it was, "Yes" prints over it.
TEST_F(ReportApp, PrintingOverAReportThatIsThereAsksFirst) {
    Measured();
    windows_->reportPrinter->SetPrinterChoice(nullptr);  // the print dialog
    const QString file = Out("report.pdf");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        QStringList questions;
        bool printPressed = false;
        // The boxes are modal: answered from the event loop they run, each click queued so that
        // the timer's call has returned when the next box runs its own loop.
        const auto click = [](QAbstractButton* button) {
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        };
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (questions.size() == 1) return;  // answered, not closed yet
                questions << box->text();
                click(box->button(replace ? QMessageBox::Yes : QMessageBox::No));
            } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                if (!questions.isEmpty()) {  // "No" left the dialog open
                    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
                } else if (!printPressed) {
                    printPressed = true;
                    auto* buttons = dialog->findChild<QDialogButtonBox*>();
                    for (QAbstractButton* b : buttons->buttons())
                        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) return click(b);
                }
            }
        });
        answer.start(10);
        MainMessagePanel().ClearMessages();
        Main().MenuAction("Chart2")->trigger();
        answer.stop();
        EXPECT_EQ(questions, QStringList{file + " already exists.\nDo you want to overwrite it?"});
        QFile read(file);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        const QByteArray bytes = read.readAll();
        QStringList panel;
        for (const MessageLine& line : MainMessagePanel().Lines()) panel << line.text;
        if (replace) {
            EXPECT_TRUE(bytes.startsWith("%PDF"));
            EXPECT_EQ(panel.filter("PDF: w x h").size(), 1) << panel.join('\n').toStdString();
        } else {
            EXPECT_EQ(bytes, "old");
            // Nothing printed (the window's own lines, a screen check of its tick, may come in while
            // the dialog runs its loop).
            EXPECT_EQ(panel.filter("w x h").size(), 0) << panel.join('\n').toStdString();
        }
        EXPECT_TRUE(dialogs_.Records().isEmpty());
    }
}

}  // namespace
