// CSV export and import, the text reports and the chart pictures in the started program,
// offscreen: the menu entries, Form10, the pop-up entries and "Copy Clipbd" with their dialogs.
// With QV_SHOT_DIR set, the windows are also saved there as pictures to look at.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/message_panel_widget.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"

using namespace quorvel;

namespace {

// Unlike the other fixtures, the app and its windows are heap objects filled by MakeShownApp. They
// are declared after folder_ and dialogs_, so both of those outlive them.
class ExportsApp : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeShownApp(app_, windows_, folder_);
        QDir(folder_.path()).mkpath("out");
        // OutPath is redirected to the "out" subfolder after start-up, so every exported file
        // lands there.
        app_->core.paths.OutPath = folder_.path() + "/out";
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    QWidget& Form10() { return *windows_->Window("Form10"); }
    // The file name is queued before the action fires, so the file dialog the action opens takes
    // it. A missing entry name ends the calling test with the entry printed.
    void Trigger(const char* entry, const QString& file) {
        dialogs_.QueueFileName(file);
        QAction* action = Main().MenuAction(QString::fromLatin1(entry));
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
    }
    QString Out(const QString& name) const { return folder_.path() + "/out/" + name; }
    // An unreadable or missing file yields an empty array, so content checks fail instead of the
    // test crashing.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A measured chart: both sets and the raw traces, a limit, peaks and a re-measured peak.
    void Measured() {
        ChartModel& chart = app_->chart;
        chart.BottomAxis().SetMinMax(150, 30000);
        chart.LeftAxis().SetMinMax(0, 90);
        // All four traces get a point at every step, so Set1's count is also valid for Set2 and
        // Raw1.
        for (double f = 150; f <= 30000; f += 49.75) {
            chart.Series(ChartRole::Raw1).AddXY(f, 35 + std::sin(f / 1000) * 10);
            chart.Series(ChartRole::Set1).AddXY(f, 45 + std::sin(f / 1000) * 10);
            chart.Series(ChartRole::Raw2).AddXY(f, 20 + std::cos(f / 700) * 8);
            chart.Series(ChartRole::Set2).AddXY(f, 30 + std::cos(f / 700) * 8);
        }
        chart.Series(ChartRole::Lim1).AddXY(150, 66);
        chart.Series(ChartRole::Lim1).AddXY(30000, 50);
        PeakSetResults& set1 = app_->measurement->peakResults.Set(1);
        // Peak 2 and its re-measured QP value in qpTexts are what the export writes at the end of
        // the CSV's third line, with comma decimals.
        set1.peakTexts = {"1;1650.00;54.97;-9.50;64.47;0.00;POS;", "2;7950.00;54.99;-4.50;59.49;0.00;POS;"};
        set1.AddPeakLine("1  1650.00kHz 54.97dBuV Margin -9.50dB");
        set1.AddPeakLine("2  7950.00kHz 54.99dBuV Margin -4.50dB");
        set1.qpTexts = {"2;9000;7950.00;7950.10;50.20;"};
        set1.qpLines = {"2  7950.10kHz 50.20dBuV"};
    }
    void Shot(QWidget& w, const char* name) {
        const QString dir = qEnvironmentVariable("QV_SHOT_DIR");
        // This does nothing unless QV_SHOT_DIR is set.
        if (!dir.isEmpty()) w.grab().save(dir + "/" + name);
    }

    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    QTemporaryDir folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

}  // namespace

TEST_F(ExportsApp, ExportAllBoxesThenImportRestoresTheTraces) {
    Measured();
    Main().MenuAction("SaveasCSV1")->trigger();
    ASSERT_TRUE(Form10().isVisible());
    EXPECT_FALSE(Form10().isModal());
    for (const char* box : {"CheckBox4", "CheckBox1", "CheckBox2", "CheckBox13"})
        Form10().findChild<QCheckBox*>(box)->setChecked(true);
    Shot(Form10(), "csv-export-window.png");
    dialogs_.QueueFileName(Out("run.csv"));
    // Button1 exports while Form10 stays open and non-modal.
    Form10().findChild<QPushButton*>("Button1")->click();
    EXPECT_TRUE(Form10().isVisible());
    // Splitting on '\n' leaves the '\r' of each line ending in place, which the endsWith check
    // below relies on.
    const QList<QByteArray> lines = Read(Out("run.csv")).split('\n');
    ASSERT_EQ(lines.size(), app_->chart.Series(ChartRole::Set1).Count() + 2);
    EXPECT_TRUE(lines[0].startsWith("\"Set1_Freq[Hz]\";\"Set1_Level[dBuV]\";\"Set2_Freq[Hz]\""));
    EXPECT_TRUE(lines[2].endsWith(
        "\"2\";\"POS\";\"7950,00\";\"54,99\";\"59,49\";\"2\";\"QP\";\"7950,10\";\"50,20\";\"0,00\"\r"))
        << lines[2].toStdString();

    ChartModel& chart = app_->chart;
    // Set2's values are saved before the clear. The file holds two decimals, so the re-imported
    // value must match within 0.005.
    const std::vector<double> set2 = chart.Series(ChartRole::Set2).YValues();
    for (int n : {ChartRole::Set1, ChartRole::Set2, ChartRole::Raw1, ChartRole::Raw2})
        chart.Series(n).Clear();
    // Importing restores the traces, names the file in Label1 and clears the Set 1 peak lines.
    Trigger("ImportCSV1", Out("run.csv"));
    EXPECT_EQ(chart.Series(ChartRole::Set2).Count(), int(set2.size()));
    EXPECT_NEAR(chart.Series(ChartRole::Set2).YValue(10), set2[10], 0.005);
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), int(set2.size()));
    EXPECT_EQ(Main().findChild<QLabel*>("Label1")->text(), "Chart: run.csv");
    EXPECT_TRUE(app_->measurement->peakResults.Set(1).peakLines.isEmpty());
    Shot(Main(), "main-after-import.png");
}

TEST_F(ExportsApp, PicturesAndTheClipboardFromTheMenuAndTheButton) {
    Measured();
    // The entry named "wmf2" is labelled "svg" and saves an SVG file.
    QAction* svg = Main().MenuAction("wmf2");
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->text(), "svg");
    Trigger("png1", Out("chart.png"));
    Trigger("wmf2", Out("chart.svg"));
    const QImage png(Out("chart.png"));
    // The PNG is grabbed at the chart widget's own size.
    EXPECT_EQ(png.size(), Main().Chart()->size());
    EXPECT_TRUE(Read(Out("chart.svg")).contains("<svg"));
    const QString dir = qEnvironmentVariable("QV_SHOT_DIR");
    if (!dir.isEmpty()) {
        QFile::copy(Out("chart.png"), dir + "/chart-export.png");
        QFile::copy(Out("chart.svg"), dir + "/chart-export.svg");
    }

    // Button19 puts both a bitmap and SVG markup on the clipboard.
    Main().findChild<QPushButton*>("Button19")->click();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_TRUE(data->data("image/svg+xml").contains("<svg"));
}

TEST_F(ExportsApp, SaveToFileEntriesOfThePeakListsAndTheMessagePanel) {
    Measured();
    // This message is added so the message export below contains one known line.
    MainMessagePanel().AddMessage(kMessageBlack, "Info: run done");
    const struct {
        const char* menu;
        const char* entry;
        const char* file;
        const char* first;
    } entries[] = {
        {"PopupMenu2", "SavePeakstoFile1", "peaks.txt", "Quorvel Pre-Compliance Peaks Report "},
        {"PopupMenu3", "SavetoFile2", "q-peaks.txt", "Quorvel Pre-Compliance Q-Peaks Report "},
    };
    for (const auto& e : entries) {
        auto* menu = Main().findChild<QMenu*>(e.menu);
        ASSERT_NE(menu, nullptr) << e.menu;
        QAction* action = menu->findChild<QAction*>(e.entry);
        ASSERT_NE(action, nullptr) << e.entry;
        EXPECT_EQ(action->text(), "Save to File");
        dialogs_.QueueFileName(Out(e.file));
        action->trigger();
        // Each report must begin with its title followed by a space.
        EXPECT_TRUE(Read(Out(e.file)).startsWith(e.first)) << e.file;
    }
    EXPECT_TRUE(
        Read(Out("peaks.txt")).contains("\r\npeaks set1:\r\n1  1650.00kHz 54.97dBuV Margin -9.50dB\r\n"));

    auto* box = Main().findChild<MessagePanelWidget*>("GroupBox3");
    ASSERT_NE(box, nullptr);
    QAction* save = box->PopupMenu()->findChild<QAction*>("SavetoFile1");
    ASSERT_NE(save, nullptr);
    const int lines = MainMessagePanel().MessageCount();
    dialogs_.QueueFileName(Out("messages.txt"));
    save->trigger();
    const QByteArray text = Read(Out("messages.txt"));
    EXPECT_TRUE(text.startsWith("Quorvel Messages ")) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains("\r\nInfo: run done\r\n"));
    // Saving the messages adds no line to the panel itself.
    EXPECT_EQ(MainMessagePanel().MessageCount(), lines);
}
