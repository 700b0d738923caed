// Every writer of the program against a bad disk: the output folder missing (or a plain file in
// its place), a file-size limit, a read-only folder, a full disk. For each writer and fault: the
// user is told (the writer's own message), the old file is kept byte for byte, no temporary file
// is left, the data in memory stays, and the next save, once the disk is fine, works.
// Appended files (coverage.txt, the event log) lose at most the line in hand; files replaced or
// deleted by someone else are written again at the path the user chose.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "applications/coverage_kml.h"
#include "applications/coverage_log.h"
#include "applications/immunity_files.h"
#include "core/event_log.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/settings_files.h"
#include "core/ui/main_window.h"
#include "datafiles/data_file_env.h"
#include "datafiles/table_document.h"
#include "datafiles/table_files.h"
#include "disk_fixture.h"
#include "instruments/connection_controller.h"
#include "instruments/instrument_context.h"
#include "measurement/project_state.h"
#include "measurement/remeasure.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"
#include "qstring_printer.h"
#include "results/chart_files.h"
#include "results/csv_export.h"
#include "results/mail_settings_file.h"
#include "results/report_template.h"
#include "results/text_reports.h"
#include "results/ui/report_printer.h"
#include "results/ui/report_window.h"
#include "waiting_fifo.h"

using namespace quorvel;
using namespace quorvel::disk_faults;

namespace {

class PdfTo : public PrinterChoice {
  public:
    std::unique_ptr<QPrinter> ChoosePrinter(QWidget*, const QString&) override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setResolution(300);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setOutputFileName(path);
        return printer;
    }
    QString path;
};

// The started program, offscreen, with a measured chart and peaks.
class Bench {
  public:
    explicit Bench(const QString& root) {
        QDir().mkpath(root + "/out");
        QDir().mkpath(root + "/src/comp/others");  // the table editor's folder for cable tables
        app = std::make_unique<AppContext>();
        MainMessagePanel().ClearMessages();
        windows = CreateAppWindows(*app, root + "/", {});
        Main().resize(1200, 800);
        Main().show();
        QApplication::sendPostedEvents();
        QDir(root).mkpath("out");
        app->core.paths.OutPath = root + "/out";
        windows->reportPrinter->SetPrinterChoice(&pdf);
        Measured();
    }
    MainWindow& Main() { return *windows->mainWindow; }
    void Trigger(const char* entry, const QString& path) {
        dialogs.QueueFileName(path);
        QAction* action = Main().MenuAction(QString::fromLatin1(entry));
        if (action == nullptr) action = Main().findChild<QAction*>(QString::fromLatin1(entry));
        if (action != nullptr) action->trigger();
    }
    void Measured() {
        ChartModel& chart = app->chart;
        chart.BottomAxis().SetMinMax(150, 30000);
        chart.LeftAxis().SetMinMax(0, 90);
        for (double f = 150; f <= 30000; f += 150) {
            chart.Series(ChartRole::Raw1).AddXY(f, 35 + std::sin(f / 1000) * 10);
            chart.Series(ChartRole::Set1).AddXY(f, 45 + std::sin(f / 1000) * 10);
            chart.Series(ChartRole::Set2).AddXY(f, 30 + std::cos(f / 700) * 8);
            chart.Series(ChartRole::Compensation1).AddXY(f, 1.5);
        }
        chart.Series(ChartRole::Lim1).AddXY(150, 66);
        chart.Series(ChartRole::Lim1).AddXY(30000, 50);
        PeakSetResults& set1 = app->measurement->peakResults.Set(1);
        set1.peakTexts = {"1;1650.00;54.97;-9.50;64.47;0.00;POS;", "2;7950.00;54.99;-4.50;59.49;0.00;POS;"};
        set1.AddPeakLine("1  1650.00kHz 54.97dBuV Margin -9.50dB");
        set1.AddPeakLine("2  7950.00kHz 54.99dBuV Margin -4.50dB");
        set1.qpTexts = {"2;9000;7950.00;7950.10;50.20;"};
        set1.qpLines = {"2  7950.10kHz 50.20dBuV"};
        AddMessage(kMessageBlack, QStringLiteral("Set1 measured, two peaks above the limit"));
    }
    // The panel's lines and the boxes since the last call.
    QStringList TakeSeen() {
        QStringList seen;
        const auto& lines = MainMessagePanel().Lines();
        for (qsizetype i = panelMark_; i < lines.size(); ++i) seen << lines[i].text;
        panelMark_ = lines.size();
        seen << dialogs.Texts();
        dialogs.ClearRecords();
        return seen;
    }
    // Forgets what was shown so far.
    void Mark() { TakeSeen(); }
    // A memory picture of what a save must not change.
    QString MemoryState() {
        const ChartModel& chart = app->chart;
        return QStringLiteral("%1 %2 %3 %4")
            .arg(chart.Series(ChartRole::Set1).Count())
            .arg(chart.Series(ChartRole::Raw1).Count())
            .arg(app->measurement->peakResults.Set(1).peakTexts.size())
            .arg(chart.Series(ChartRole::Compensation1).Count());
    }

    ScriptedDialogs dialogs;
    ScopedAppDialogs scope{dialogs};
    PdfTo pdf;
    std::unique_ptr<AppContext> app;
    std::unique_ptr<AppWindows> windows;

  private:
    qsizetype panelMark_ = 0;
};

// One writer: the file it writes, how the user makes it write to a path, and the text the user
// must see when it fails (a catalogue number). A headless writer without a message of its own
// reports through its result, which the adapter turns into a line.
struct Writer {
    const char* name;
    const char* file;
    std::function<void(Bench&, const QString& path)> save;
    int failText;
};

constexpr int kReturnedFalse = -1;  // the writer has no message; its false result is what the caller shows
const QString kFalseLine = QStringLiteral("writer returned false");

void ReportResult(bool ok) {
    if (!ok) AddMessage(kMessageRed, kFalseLine);
}

const Writer kWriters[] = {
    {"chart only", "run.drw", [](Bench& b, const QString& p) { b.Trigger("chartonly1", p); },
     ChartFileMessage::kNotSaved},
    {"chart and traces", "runt.drw", [](Bench& b, const QString& p) { b.Trigger("chartonly2", p); },
     ChartFileMessage::kNotSaved},
    {"zero compensation", "zero.cmp", [](Bench& b, const QString& p) { b.Trigger("SaveasZero1", p); },
     ChartFileMessage::kNotSaved},
    {"CSV export", "run.csv",
     [](Bench& b, const QString& p) {
         QWidget* form = b.windows->Window("Form10");
         form->findChild<QCheckBox*>("CheckBox4")->setChecked(true);
         form->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
         b.dialogs.QueueFileName(p);
         form->findChild<QPushButton*>("Button1")->click();
     },
     CsvMessage::kNotSaved},
    {"peaks report", "peaks.txt", [](Bench& b, const QString& p) { b.Trigger("SavePeakstoFile1", p); },
     ReportMessage::kNotSaved},
    {"q-peaks report", "q-peaks.txt", [](Bench& b, const QString& p) { b.Trigger("SavetoFile2", p); },
     ReportMessage::kNotSaved},
    {"messages report", "messages.txt", [](Bench& b, const QString& p) { b.Trigger("SavetoFile1", p); },
     ReportMessage::kNotSaved},
    {"PNG picture", "chart.png", [](Bench& b, const QString& p) { b.Trigger("png1", p); },
     ReportMessage::kNotSaved},
    {"SVG picture", "chart.svg", [](Bench& b, const QString& p) { b.Trigger("wmf2", p); },
     ReportMessage::kNotSaved},
    {"printed report (PDF)", "report.pdf",
     [](Bench& b, const QString& p) {
         b.pdf.path = p;
         b.Main().MenuAction("Chart2")->trigger();
     },
     report_text::kNotPrinted},
    {"project", "proj.prj", [](Bench& b, const QString& p) { b.Trigger("updateexisting1", p); },
     project_text::kProjectNotSaved},
    {"generator package", "bench.gen",
     [](Bench& b, const QString& p) { b.Trigger("SaveGenratorSettings1", p); },
     project_text::kProjectNotSaved},
    {"EN 61000-4-20 package", "site.tem",
     [](Bench& b, const QString& p) { b.Trigger("SaveEN61000Settings1", p); },
     project_text::kProjectNotSaved},
    {"report template", "lab.rep",
     [](Bench& b, const QString& p) {
         b.dialogs.QueueFileName(p);
         b.windows->reportWindow->findChild<QPushButton*>("BitBtn1")->click();
     },
     report_text::kFileNotSaved},
    {"cable table (table editor)", "cable.cac",
     [](Bench& b, const QString& p) {
         TableDocument t;
         t.SetRowCount(12);
         for (int r = 1; r <= 10; ++r) {
             t.SetCell(1, r, QString::number(1000 * r));
             t.SetCell(2, r, QString::number(-0.5 * r));
         }
         b.dialogs.QueueFileName(p);
         SaveCableFile(t, b.app->datafiles->env);
     },
     datafile_text::kFileNotSaved},
    {"user settings", "quorvel.ini",
     [](Bench& b, const QString& p) { ReportResult(SaveAllOptions(b.app->core.settings, p)); },
     kReturnedFalse},
    {"instrument address", "emc_ip.ini",
     [](Bench& b, const QString& p) {
         // The connection window of a data root in the fault's folder; the address is stored when
         // the user leaves the address field.
         InstrumentContext& i = *b.app->instruments;
         ConnectionController window(i.sessions, i.state, i.io, b.app->core.settings, MainMessagePanel(),
                                     QFileInfo(p).path());
         window.ChooseKind(kAnalyzerLan);
         // A host name: longer than what the size limit lets through.
         window.MutablePanel().addressText = QStringLiteral("spectrum-analyzer.lab.example.org");
         window.AddressEdited();
     },
     kSettingsNotWrittenText},
    {"mail settings", "mail.eml",
     [](Bench& b, const QString& p) {
         MailServerSettings settings;
         settings.server = QStringLiteral("smtp.example.org");
         settings.user = QStringLiteral("lab@example.org");
         ReportResult(WriteMailSettingsFile(p, settings, QStringLiteral("passphrase")));
         (void)b;
     },
     ReportMessage::kNotSaved},
    {"immunity calibration", "cal.icl",
     [](Bench&, const QString& p) {
         FrepowTable t;
         t[0].p = QStringLiteral("-27.45");
         t[1].f = QStringLiteral("150000"), t[1].p = QStringLiteral("-12.00");
         t[2].f = QStringLiteral("165000"), t[2].p = QStringLiteral("-11.50");
         t.SetCount(2);
         ReportResult(WriteCalibrationFile(t, p, QStringLiteral("14.12.2026 17:00:00")));
     },
     kReturnedFalse},
    {"coverage KML", "track.kml",
     [](Bench&, const QString& p) {
         CoverageLists lists;
         lists.KmlTrackA = {QStringLiteral("8.5,47.3,-40")};
         lists.KmlTrackB = {QStringLiteral("8.5,47.3,-41")};
         lists.KmlTrackC = {QStringLiteral("8.5,47.3,-42")};
         const CoverageLists before = lists;
         QString error;
         const bool ok = WriteKmlFile(lists, QStringLiteral("20261214"), p, error);
         ReportResult(ok);
         // A failed file keeps every point for the next one.
         if (!ok && lists.KmlTrackA != before.KmlTrackA)
             AddMessage(kMessageRed, QStringLiteral("KML points lost"));
     },
     kReturnedFalse},
};

class DiskFaults : public ::testing::TestWithParam<Writer> {
  protected:
    QTemporaryDir base_;
};

// The program is started in the test process; each fault runs in a child of it.
Outcome SaveUnderFault(Bench& bench, const Writer& w, DiskFault fault, const QString& base) {
    return RunInChild([&]() {
        Outcome o;
        FaultSite site(fault, base, QString::fromLatin1(w.file));
        if (QString why = site.Prepare(); !why.isEmpty()) return Outcome::Skipped(why);
        const QString memoryBefore = bench.MemoryState();
        bench.Mark();
        w.save(bench, site.Target());
        o.seen = bench.TakeSeen();
        o.targetExists = QFileInfo::exists(site.Target());
        o.targetBytes = ReadBytes(site.Target());
        o.leftovers = site.Leftovers();
        if (bench.MemoryState() != memoryBefore) o.note = QStringLiteral("memory changed by the failed save");
        for (const QString& line : o.seen)
            if (line.count(site.Target()) > 1) o.note = QStringLiteral("the file named twice: ") + line;
        const QString next = site.Heal() + "/" + QString::fromLatin1(w.file);
        w.save(bench, next);
        o.seenAfter = bench.TakeSeen();
        o.savedAfter = QFileInfo(next).size() > 0;
        return o;
    });
}

TEST_P(DiskFaults, FailedSaveTellsTheUserKeepsTheOldFileAndTheNextSaveWorks) {
    const Writer& w = GetParam();
    const QString fail = w.failText == kReturnedFalse ? kFalseLine : MessageText(w.failText);
    Bench bench(base_.path() + "/root");
    for (DiskFault fault : kAllFaults) {
        SCOPED_TRACE(FaultName(fault));
        const QString base = base_.path() + "/" + FaultName(fault);
        QDir().mkpath(base);
        const Outcome o = SaveUnderFault(bench, w, fault, base);
        if (o.skipped) {
            // The namespace faults need CAP_SYS_ADMIN; the size limit covers the same writes.
            std::cout << "[ skipped ] " << w.name << ", " << FaultName(fault) << ": " << o.note.toStdString()
                      << "\n";
            continue;
        }
        EXPECT_TRUE(o.note.isEmpty()) << o.note.toStdString();
        EXPECT_TRUE(
            std::any_of(o.seen.begin(), o.seen.end(), [&](const QString& s) { return s.contains(fail); }))
            << "shown: " << o.seen.join(" | ").toStdString();
        const bool hadOld =
            fault == DiskFault::FileTooBig || fault == DiskFault::ReadOnly || fault == DiskFault::Full;
        if (hadOld) {
            EXPECT_EQ(o.targetBytes, kOldBytes);
        } else {
            EXPECT_FALSE(o.targetExists);
        }
        EXPECT_TRUE(o.leftovers.isEmpty()) << o.leftovers.join(", ").toStdString();
        EXPECT_TRUE(o.savedAfter) << "the save after the fault: " << o.seenAfter.join(" | ").toStdString();
        EXPECT_FALSE(std::any_of(o.seenAfter.begin(), o.seenAfter.end(), [&](const QString& s) {
            return s.contains(fail);
        })) << o.seenAfter.join(" | ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, DiskFaults, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             for (QChar& c : name)
                                 if (!c.isLetterOrNumber()) c = QLatin1Char('_');
                             return name.toStdString();
                         });

// ---- Appended files --------------------------------------------------------------------------------

// The file-size limit of this process for one scope (SIGXFSZ ignored, so a write past it fails with
// EFBIG instead of ending the process). Nothing else writes a regular file inside the scope.
class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// An appended file: where it lies in a folder, one append, the first line a new file gets.
struct Appender {
    const char* name;
    std::function<QString(const QString& folder)> path;
    std::function<bool(const QString& folder, const QString& line)> append;
    QByteArray head;  // what a new file starts with
    QByteArray eol;
};

QString FixedTime() {
    return QStringLiteral("17:00:00");
}

const Appender kAppenders[] = {
    {"coverage.txt", [](const QString& f) { return CoverageLogPath(f + "/out"); },
     [](const QString& f, const QString& line) {
         QString error;
         return AppendCoverageLog(CoverageLogPath(f + "/out"), line, error);
     },
     QByteArray(kCoverageLogHeader) + "\r\n", "\r\n"},
    {"event log", [](const QString& f) { return f + "/out/" + kEventLogFileName; },
     [](const QString& f, const QString& line) { return EventLogFile(f + "/out", FixedTime).Add(line); },
     "Log Quorvel\n", "\n"},
};

class AppendedFiles : public ::testing::TestWithParam<Appender> {
  protected:
    void SetUp() override { QDir(dir_.path()).mkpath("out"); }
    QString Folder() const { return dir_.path(); }
    QTemporaryDir dir_;
};

TEST_P(AppendedFiles, AFullDiskLosesAtMostTheLineInHand) {
    const Appender& a = GetParam();
    const QString path = a.path(Folder());
    const QString line1 = QStringLiteral("1;17:00:00;47.300000;8.500000;-40.10;-41.20;-42.30");
    const QString line2 = QStringLiteral("2;17:00:01;47.300100;8.500100;-40.50;-41.60;-42.70");
    ASSERT_TRUE(a.append(Folder(), line1));
    const QByteArray before = ReadBytes(path);
    ASSERT_FALSE(before.isEmpty());

    // Room for a few bytes of the next line only: the append fails and the file is as it was.
    {
        ScopedFileSizeLimit limit(rlim_t(before.size()) + 5);
        EXPECT_FALSE(a.append(Folder(), line2));
    }
    EXPECT_EQ(ReadBytes(path), before);

    // With room again the next line follows the first on a line of its own.
    ASSERT_TRUE(a.append(Folder(), line2));
    const QByteArray after = ReadBytes(path);
    ASSERT_TRUE(after.startsWith(before));
    EXPECT_TRUE(after.mid(before.size()).endsWith(line2.toUtf8() + a.eol)) << after.toStdString();
    EXPECT_EQ(after.mid(before.size()).count(a.eol), 1) << after.toStdString();
}

TEST_P(AppendedFiles, ANewFileThatCannotTakeItsFirstLineStartsWithItsHeadLater) {
    const Appender& a = GetParam();
    const QString path = a.path(Folder());
    {
        ScopedFileSizeLimit limit(4);
        EXPECT_FALSE(a.append(Folder(), QStringLiteral("first")));
    }
    EXPECT_EQ(QFileInfo(path).size(), 0);
    ASSERT_TRUE(a.append(Folder(), QStringLiteral("second")));
    const QByteArray bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.startsWith(a.head)) << bytes.toStdString();
    EXPECT_EQ(bytes.count(a.head), 1);
    EXPECT_FALSE(bytes.contains("first"));
}

TEST_P(AppendedFiles, AMissingFolderFailsAndCreatesNothing) {
    const Appender& a = GetParam();
    QDir(Folder() + "/out").removeRecursively();
    EXPECT_FALSE(a.append(Folder(), QStringLiteral("line")));
    EXPECT_FALSE(QFileInfo::exists(Folder() + "/out"));
    QDir(Folder()).mkpath("out");
    EXPECT_TRUE(a.append(Folder(), QStringLiteral("line")));
}

// Someone else renames a file over the log or deletes it between two appends: the next line goes
// to the path the user chose, into whatever file is there now.
TEST_P(AppendedFiles, AFileReplacedOrDeletedBetweenAppendsGetsTheNextLineAtItsPath) {
    const Appender& a = GetParam();
    const QString path = a.path(Folder());
    ASSERT_TRUE(a.append(Folder(), QStringLiteral("one")));

    const QByteArray replacement = a.head + "copied" + a.eol;
    ASSERT_TRUE(WriteBytes(path + ".new", replacement));
    ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
    ASSERT_TRUE(a.append(Folder(), QStringLiteral("two")));
    EXPECT_TRUE(ReadBytes(path).startsWith(replacement));
    EXPECT_TRUE(ReadBytes(path).endsWith("two" + a.eol));
    EXPECT_FALSE(ReadBytes(path).contains("one"));

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(a.append(Folder(), QStringLiteral("three")));
    const QByteArray fresh = ReadBytes(path);
    EXPECT_TRUE(fresh.startsWith(a.head)) << fresh.toStdString();
    EXPECT_TRUE(fresh.endsWith("three" + a.eol));
}

// Something in the log's place that is no regular file is never opened: a FIFO would hold the
// open until a reader came (the close, for good), a folder is no log. The append fails at once;
// once the thing is gone, the next append makes the file with its head line.
TEST_P(AppendedFiles, NothingButARegularFileIsOpened) {
    const Appender& a = GetParam();
    const QString path = a.path(Folder());
    {
        const test::WaitingFifo fifo(path, test::WaitingFifo::kForWriters);
        ASSERT_TRUE(fifo.Made());
        EXPECT_FALSE(a.append(Folder(), QStringLiteral("line")));
        EXPECT_FALSE(fifo.Opened());
    }
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(a.append(Folder(), QStringLiteral("line")));
    EXPECT_TRUE(QFileInfo(path).isDir());
    ASSERT_TRUE(QDir().rmdir(path));
    ASSERT_TRUE(a.append(Folder(), QStringLiteral("line")));
    const QByteArray bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.startsWith(a.head)) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("line" + a.eol)) << bytes.toStdString();
    EXPECT_EQ(bytes.count(a.eol), a.head.count(a.eol) + 1) << bytes.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Logs, AppendedFiles, ::testing::ValuesIn(kAppenders),
                         [](const ::testing::TestParamInfo<Appender>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             for (QChar& c : name)
                                 if (!c.isLetterOrNumber()) c = QLatin1Char('_');
                             return name.toStdString();
                         });

// A settings object kept over time (the program keeps such objects while a window is open): a file
// another program put in its place is read again before the next write, which lands in it.
TEST(ReplacedWhileOpen, AnIniFileReplacedUnderAKeptObjectTakesTheNextWriteAtItsPath) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/quorvel.ini";
    IniFile ini(path);
    ASSERT_TRUE(ini.WriteString("Option", "First", "1"));
    ASSERT_TRUE(WriteBytes(path + ".new", "[Other]\r\nKept=yes\r\n"));
    ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
    ASSERT_TRUE(ini.WriteString("Option", "Second", "2"));
    IniFile reread(path);
    EXPECT_EQ(reread.ReadString("Other", "Kept", ""), "yes");
    EXPECT_EQ(reread.ReadString("Option", "Second", ""), "2");
    EXPECT_EQ(reread.ReadString("Option", "First", "gone"), "gone");

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(ini.WriteString("Option", "Third", "3"));
    EXPECT_EQ(IniFile(path).ReadString("Option", "Third", ""), "3");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).size() == 1)
        << QDir(dir.path()).entryList().join(",").toStdString();
}

}  // namespace
