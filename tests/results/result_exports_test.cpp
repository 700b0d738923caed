// The export commands without windows: the three text reports, the CSV "Save" and the picture
// entries' dialogs, folders and failures (a fake picture writer stands in for the chart).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "measurement/peak_results.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"
#include "qstring_printer.h"
#include "results/chart_files.h"
#include "results/result_exports.h"
#include "results/text_reports.h"

using namespace quorvel;

namespace {

// Exercises the export commands of ResultExports without any window: the peaks, q-peaks and
// messages text reports, the CSV save and the png and svg picture saves. Each test builds the
// message catalogue, forces '.' as the decimal separator, points the data paths at a temporary
// root with an out folder, and plugs in a fixed clock and a recording picture writer.
// ScriptedDialogs answers every file, question and error box in queued order and records each
// request. Tests can therefore check dialog titles, filters and folders alongside the written
// files, the remembered output folder and the returned ExportOutcome.
class FixedClock : public DateTimeTexts {
  public:
    QDateTime Now() override { return QDateTime(QDate(2026, 12, 14), QTime(19, 5, 7)); }
    QString ShortDateFormat() override { return QStringLiteral("dd/MM/yyyy"); }
    QString LongTimeFormat() override { return QStringLiteral("HH:mm:ss"); }
};

// Records every path it is asked to write and stores the format name as the file's bytes. Tests
// can then see which pictures were saved and where without drawing a chart, and success is
// whatever WriteWholeFile returns.
class Pictures : public ChartPictureWriter {
  public:
    bool WritePng(const QString& path) override { return Write(path, "png"); }
    bool WriteSvg(const QString& path) override { return Write(path, "svg"); }
    bool Write(const QString& path, const QByteArray& bytes) {
        written << path;
        return WriteWholeFile(path, bytes);
    }
    QStringList written;
};

class ResultExportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildMessageCatalogue();
        SetDecimalSeparator(QLatin1Char('.'));
        // Both path arguments are the temporary root, so every derived folder lies under it. The
        // out folder is created next because the exports start there, as the later checks against
        // root/out show.
        core.paths = BuildDataPaths(root.path(), root.path());
        QDir(root.path()).mkpath("out");
        exports.SetDateTimeTexts(&clock);
        exports.SetPictureWriter(&pictures);
    }
    QString Path(const QString& name) const { return root.path() + "/" + name; }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        // A missing or unreadable file reads as empty bytes, so the content checks fail instead of
        // throwing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir root;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    CoreContext core;
    ChartModel chart;
    PeakResults peaks;
    MessagePanel panel;
    MemoryChartFilesView view;
    FixedClock clock;
    Pictures pictures;
    // Declared last so that every member it is built from already exists.
    ResultExports exports{ResultExportsContext{core, chart, peaks, panel, view}};
};

}  // namespace

TEST_F(ResultExportsTest, EmptyListsGiveSixLinesInEachListReport) {
    dialogs.QueueFileName(Path("out/peaks.txt"));
    EXPECT_EQ(exports.SavePeaksClicked(), ExportOutcome::Written);
    // Each report uses CRLF line ends: a title with the clock's short date and long time, a blank
    // line, then a header and a "no peaks found" line for each set, six lines in all.
    EXPECT_EQ(
        Read(Path("out/peaks.txt")),
        "Quorvel Pre-Compliance Peaks Report 14/12/2026 19:05:07\r\n\r\npeaks set1:\r\nno peaks found\r\n"
        "peaks set2:\r\nno peaks found\r\n");
    dialogs.QueueFileName(Path("out/q-peaks.txt"));
    EXPECT_EQ(exports.SaveQPeaksClicked(), ExportOutcome::Written);
    EXPECT_EQ(Read(Path("out/q-peaks.txt")),
              "Quorvel Pre-Compliance Q-Peaks Report 14/12/2026 19:05:07\r\n\r\nq-peaks set1:\r\nno q-peaks "
              "found\r\n"
              "q-peaks set2:\r\nno q-peaks found\r\n");

    // Message catalogue numbers for the two dialog titles, looked up through MessageText rather
    // than spelled out.
    const struct {
        int title;
        const char* name;
    } requests[] = {{276, "peaks"}, {308, "q-peaks"}};
    // There is one file dialog per report. Each starts in the configured out folder, uses the txt
    // filter and asks before overwriting.
    ASSERT_EQ(dialogs.Records().size(), 2);
    for (int i = 0; i < 2; ++i) {
        const FileDialogRequest& r = dialogs.Records()[i].file;
        EXPECT_EQ(r.title, MessageText(requests[i].title));
        EXPECT_EQ(r.fileName, requests[i].name);
        EXPECT_EQ(r.filter, "txt|*.txt");
        EXPECT_EQ(r.defaultExtension, "txt");
        EXPECT_EQ(r.folder, core.paths.OutPath);
        EXPECT_TRUE(r.overwritePrompt);
    }
}

TEST_F(ResultExportsTest, ListReportsShowTheEntriesAsListedAndGapsEmpty) {
    peaks.Set(1).AddPeakLine("1  150.00 kHz 40.50 dBuV Margin 9.50 dB");
    peaks.Set(1).AddPeakLine("2  151.00 kHz NAN dBuV Margin NAN dB");
    peaks.Set(2).qpLines = {"QP 2  152.10 kHz -2.50 dBuV", "QP 3  153.00 kHz -- dBuV"};
    // Standalone NAN words are dropped but the spaces around them stay, as in the second set 1
    // line. A set with no lines still gets its "no peaks found" line.
    EXPECT_EQ(PeaksReportLines(peaks, "now"),
              (QStringList{"Quorvel Pre-Compliance Peaks Report now", "",
                           "peaks set1:", "1  150.00 kHz 40.50 dBuV Margin 9.50 dB",
                           "2  151.00 kHz  dBuV Margin  dB", "peaks set2:", "no peaks found"}));
    EXPECT_EQ(
        QPeaksReportLines(peaks, "now"),
        (QStringList{"Quorvel Pre-Compliance Q-Peaks Report now", "", "q-peaks set1:", "no q-peaks found",
                     "q-peaks set2:", "QP 2  152.10 kHz -2.50 dBuV", "QP 3  153.00 kHz -- dBuV"}));
    // Only whole NAN-like words vanish: NANO and 1.NAN are kept, while -NAN and nan are removed.
    // Their separating spaces remain, so the input ends as "NANO 1.NAN" followed by two spaces.
    EXPECT_EQ(ReportLine("NANO 1.NAN -NAN nan"), "NANO 1.NAN  ");
}

TEST_F(ResultExportsTest, TheMessagesReportLeavesThePanelAsItWas) {
    panel.AddMessage(kMessageBlack, "Info: one");
    panel.AddMessage(kMessageRed, "Error: two");
    int changes = 0;
    // Counts any line inserted into or removed from the panel while the report is written; the
    // test expects none.
    QObject::connect(&panel, &MessagePanel::LineInserted, [&changes] { ++changes; });
    QObject::connect(&panel, &MessagePanel::LineRemoved, [&changes] { ++changes; });
    dialogs.QueueFileName(Path("out/messages.txt"));
    EXPECT_EQ(exports.SaveMessagesClicked(), ExportOutcome::Written);
    // The messages report is a title line followed by each panel line as text, with the message
    // colours dropped.
    EXPECT_EQ(Read(Path("out/messages.txt")),
              "Quorvel Messages 14/12/2026 19:05:07\r\nInfo: one\r\nError: two\r\n");
    EXPECT_EQ(dialogs.Records()[0].file.title, "Save messages to file");
    EXPECT_EQ(dialogs.Records()[0].file.fileName, "messages");

    // A failed save: an error box, the panel untouched all the same.
    dialogs.QueueFileName(Path(QString(300, QLatin1Char('m'))));
    EXPECT_EQ(exports.SaveMessagesClicked(), ExportOutcome::Failed);
    EXPECT_EQ(dialogs.Records().last().kind, DialogKind::Error);
    EXPECT_TRUE(dialogs.Records().last().text.startsWith("Error: file not saved, the old file is kept:"));
    EXPECT_EQ(panel.MessageCount(), 2);
    EXPECT_EQ(changes, 0);
}

TEST_F(ResultExportsTest, CsvSaveNeedsABoxAndKeepsTheOldFileOnFailure) {
    CsvChoices none;
    // With every block switched off, the export refuses before any file dialog, so the only
    // recorded dialog is the error box.
    none.blocks.fill(false);
    EXPECT_EQ(exports.SaveCsvClicked(none), ExportOutcome::Cancelled);
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text, "CSV-Export not possible, no data selected");
    EXPECT_EQ(dialogs.Records()[0].kind, DialogKind::Error);

    // A single point in set 1 is enough for the default choices to produce a file.
    chart.Series(ChartRole::Set1).AddXY(150, 40.5);
    dialogs.ClearRecords();
    dialogs.QueueFileName(Path("out/a.csv"));
    EXPECT_EQ(exports.SaveCsvClicked(CsvChoices{}), ExportOutcome::Written);
    const FileDialogRequest& r = dialogs.Records()[0].file;
    EXPECT_EQ(r.title, "Save CSV File");
    EXPECT_EQ(r.filter, "csv|*.csv");
    EXPECT_EQ(r.fileName, "test");
    EXPECT_TRUE(r.overwritePrompt);
    // With the default choices, the x value 150 is written as 150000 in the Hz column, fields are
    // quoted and separated by ';', and the level uses a comma mark with two decimals even though
    // the program separator is '.'.
    EXPECT_EQ(Read(Path("out/a.csv")), "\"Set1_Freq[Hz]\";\"Set1_Level[dBuV]\"\r\n\"150000\";\"40,50\"\r\n");

    // A directory where the file should be: the write fails, nothing is lost.
    QDir(root.path()).mkpath("out/b.csv");
    dialogs.ClearRecords();
    dialogs.QueueFileName(Path("out/b.csv"));
    // Because a directory sits at the target path, the write fails and the directory is still
    // there afterwards.
    EXPECT_EQ(exports.SaveCsvClicked(CsvChoices{}), ExportOutcome::Failed);
    EXPECT_EQ(dialogs.Records().last().text,
              "Error: file not saved, the old file is kept: " + Path("out/b.csv"));
    EXPECT_TRUE(QFileInfo(Path("out/b.csv")).isDir());
}

TEST_F(ResultExportsTest, AMissingOutputFolderOffersTheDataRootsOutFolder) {
    chart.Series(ChartRole::Set1).AddXY(150, 40.5);
    const QString gone = Path("gone");
    // Each export that starts in the out folder is run against a folder that does not exist, first
    // declining and then accepting the switch.
    struct Case {
        const char* name;
        std::function<ExportOutcome()> run;
        QString text;
    } cases[] = {
        {"csv", [this] { return exports.SaveCsvClicked(CsvChoices{}); },
         "Path not found, change to default directory?: " + gone},
        {"png", [this] { return exports.PngClicked(); },
         "Path not found: " + gone + "\nChange to default directory?"},
        {"svg", [this] { return exports.SvgClicked(); },
         "Path not found: " + gone + "\nChange to default directory?"},
    };
    for (const Case& c : cases) {
        // Reset on every pass, because accepting the switch in the previous pass moved OutPath.
        core.paths.OutPath = gone;
        dialogs.ClearRecords();
        // Abort declines the offer, so nothing changes and no file dialog opens.
        dialogs.QueueAnswer(DialogButton::Abort);
        EXPECT_EQ(c.run(), ExportOutcome::Cancelled) << c.name;
        ASSERT_EQ(dialogs.Records().size(), 1) << c.name;
        EXPECT_EQ(dialogs.Records()[0].text, c.text) << c.name;
        EXPECT_EQ(core.paths.OutPath, gone) << c.name;

        dialogs.ClearRecords();
        // Ok accepts the switch, and the null file name then cancels the file dialog. The move to
        // root/out is nevertheless already stored in the paths, the settings and the view.
        dialogs.QueueAnswer(DialogButton::Ok);
        dialogs.QueueFileName(std::nullopt);
        EXPECT_EQ(c.run(), ExportOutcome::Cancelled) << c.name;
        ASSERT_EQ(dialogs.Records().size(), 2) << c.name;
        EXPECT_EQ(dialogs.Records()[1].file.folder, core.paths.DataRoot + "out") << c.name;
        EXPECT_EQ(core.paths.OutPath, core.paths.DataRoot + "out") << c.name;
        EXPECT_EQ(core.settings.Path_Out_Last, core.paths.DataRoot + "out") << c.name;
        EXPECT_EQ(view.lastOutPath, core.paths.DataRoot + "out") << c.name;
    }
    // The reports never look at the folder.
    core.paths.OutPath = gone;
    // The peaks report skips the folder check, so its file dialog opens straight in the missing
    // folder.
    dialogs.ClearRecords();
    dialogs.QueueFileName(std::nullopt);
    EXPECT_EQ(exports.SavePeaksClicked(), ExportOutcome::Cancelled);
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].file.folder, gone);
}

TEST_F(ResultExportsTest, PicturesTakeTheirDialogsAndRememberTheFolderWithLoadLastOutPath) {
    QDir(root.path()).mkpath("pics");
    // With LoadLastOutPath set, a successful picture save makes its folder the new out folder and
    // writes it to the user settings file.
    core.settings.LoadLastOutPath = true;
    dialogs.QueueFileName(Path("pics/c.png"));
    EXPECT_EQ(exports.PngClicked(), ExportOutcome::Written);
    EXPECT_EQ(dialogs.Records()[0].file.title, "Save png file");
    EXPECT_EQ(dialogs.Records()[0].file.filter, "png|*.png");
    EXPECT_EQ(dialogs.Records()[0].file.fileName, "test");
    EXPECT_EQ(core.paths.OutPath, Path("pics"));
    EXPECT_EQ(core.settings.Path_Out_Last, Path("pics"));
    EXPECT_EQ(view.lastOutPath, Path("pics"));
    IniFile ini(core.paths.UserSettingsPath);
    // Reads the remembered folder back from the user settings file to confirm it was saved.
    EXPECT_EQ(ini.ReadString("Path", "Path_Out_Last", ""), Path("pics"));

    dialogs.ClearRecords();
    dialogs.QueueFileName(Path("out/c.svg"));
    EXPECT_EQ(exports.SvgClicked(), ExportOutcome::Written);
    EXPECT_EQ(dialogs.Records()[0].file.title, "Save svg file");
    // The svg dialog opens in the folder that the png save just remembered.
    EXPECT_EQ(dialogs.Records()[0].file.folder, Path("pics"));
    EXPECT_EQ(dialogs.Records()[0].file.filter, "svg|*.svg");
    EXPECT_EQ(dialogs.Records()[0].file.defaultExtension, "svg");
    // The recording writer shows that both paths reached it, in order.
    EXPECT_EQ(pictures.written, (QStringList{Path("pics/c.png"), Path("out/c.svg")}));

    // Without the option nothing is remembered.
    core.settings.LoadLastOutPath = false;
    dialogs.QueueFileName(Path("out/d.png"));
    EXPECT_EQ(exports.PngClicked(), ExportOutcome::Written);
    EXPECT_EQ(core.paths.OutPath, Path("out"));
}

TEST_F(ResultExportsTest, AFailedPictureSaysSoAndIsNotRemembered) {
    core.settings.LoadLastOutPath = true;
    // The 300-character name makes the png write fail.
    const QString tooLong = Path("out/" + QString(300, QLatin1Char('p')) + ".png");
    dialogs.QueueFileName(tooLong);
    EXPECT_EQ(exports.PngClicked(), ExportOutcome::Failed);
    EXPECT_EQ(dialogs.Records().last().kind, DialogKind::Error);
    EXPECT_EQ(dialogs.Records().last().text, "Error: file not saved, the old file is kept: " + tooLong);
    // The out folder keeps its starting value, because only successful saves are remembered.
    EXPECT_EQ(core.paths.OutPath, Path("out"));
}
