// "Import CSV" on the chart files' contexts: the dialog, the traces, and what the import clears on
// the rest of the window.

#include "chart_files_fixture.h"
#include "results/csv_export.h"
#include "waiting_fifo.h"

using namespace quorvel;

namespace {

class CsvImportCommand : public ChartFilesFixture {
  protected:
    // Everything the import clears or leaves, filled.
    void Busy() {
        for (int n = 1; n <= 29; ++n) Fill(chart.Series(n), {{1, -1.0 * n}});
        for (int set : {1, 2}) {
            PeakSetResults& r = m.peakResults.Set(set);
            r.AddPeakLine("p");
            r.peakFreqs = r.peakLevels = r.qpLines = r.qpFreqs = r.qpLevels = QStringList{"x"};
            r.peakTexts = r.qpTexts = QStringList{"1;2;3;4;5;"};
        }
        m.fades->Set1FadeList() = {{1, 10, 20}};
        m.fades->Set2FadeList() = {{1, 30, 40}};
        m.state.ZeroCompensationCaption = "[z.cmp]";
        m.state.ZeroCompensationLoaded = true;
        projects->state.ProjectStampText = "[p.prj]";
        view.caption = "Quorvel [p.prj] [z.cmp]";
        view.faderCompensationEnabled = true;
        meta.ver = "V09.19";
        meta.lim1 = "a.lim";
    }
};

}  // namespace

TEST_F(CsvImportCommand, TheImportPutsTheWindowInLineLikeARawDataLoad) {
    const QString path =
        WriteFile("m.csv", "\"Set1_Freq[Hz]\";\"Set1_Level[dBuV]\"\r\n\"150000\";\"40,50\"\r\n");
    for (int set : {1, 2}) {
        Busy();
        m.state.ChosenSet = set;
        ASSERT_TRUE(files->ImportCsv(path));
        const std::string name = "set " + std::to_string(set);
        EXPECT_EQ(Points(chart.Series(ChartRole::Set1)),
                  (std::vector<std::pair<double, double>>{{150, 40.5}}))
            << name;
        for (int n :
             {ChartRole::Raw1, ChartRole::Set2, ChartRole::Raw2, ChartRole::Math, ChartRole::Trace1Set1})
            EXPECT_EQ(chart.Series(n).Count(), 1) << name << " " << n;  // untouched
        EXPECT_EQ(view.labels[0], "Chart: m.csv") << name;
        EXPECT_EQ(view.hints[0], "m.csv") << name;
        EXPECT_EQ(view.caption, "Quorvel") << name;
        EXPECT_FALSE(view.faderCompensationEnabled) << name;
        EXPECT_TRUE(m.state.ZeroCompensationCaption.isEmpty()) << name;
        for (int n :
             {ChartRole::FadeKept1, ChartRole::Compensation1, ChartRole::FadeKept2, ChartRole::Compensation2})
            EXPECT_TRUE(chart.Series(n).IsEmpty()) << name << " " << n;
        // Only the chosen set's fade records are marked undone.
        const FadeList& chosen = set == 1 ? m.fades->Set1FadeList() : m.fades->Set2FadeList();
        const FadeList& other = set == 1 ? m.fades->Set2FadeList() : m.fades->Set1FadeList();
        EXPECT_EQ(chosen.front().tag, -1) << name;
        EXPECT_EQ(other.front().tag, 1) << name;
        for (int s : {1, 2}) {
            const PeakSetResults& r = m.peakResults.Set(s);
            EXPECT_TRUE(r.peakLines.isEmpty() && r.peakFreqs.isEmpty() && r.peakLevels.isEmpty()) << name;
            EXPECT_TRUE(r.qpLines.isEmpty() && r.qpFreqs.isEmpty() && r.qpLevels.isEmpty()) << name;
            EXPECT_TRUE(r.peakTexts.isEmpty() && r.qpTexts.isEmpty()) << name;
        }
        EXPECT_TRUE(meta.ver.isEmpty() && meta.lim1.isEmpty()) << name;
        EXPECT_TRUE(dialogs.Records().isEmpty()) << name;
    }
}

TEST_F(CsvImportCommand, AFileWithoutAPairShowsTheBoxAndStillClears) {
    Busy();
    const QString path = WriteFile("n.csv", "a;b\r\n1;2\r\n");
    ASSERT_TRUE(files->ImportCsv(path));
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text, CsvNoPairText("a;b;"));
    EXPECT_EQ(dialogs.Records()[0].kind, DialogKind::Error);
    EXPECT_EQ(chart.Series(ChartRole::Set1).Count(), 1);  // no series emptied
    EXPECT_EQ(view.labels[0], "Chart: n.csv");
    EXPECT_TRUE(m.peakResults.Set(1).peakTexts.isEmpty());
}

// Bytes that are no text (UTF-32, a stray NUL): the box says the file is not text the import reads
// and names it and its NUL, instead of quoting a header of NULs; as for a file that cannot be
// opened, nothing else changes: no label, no list, no fade, no caption.
TEST_F(CsvImportCommand, BytesThatAreNoTextShowTheBoxAndChangeNothing) {
    const struct {
        const char* name;
        QByteArray bytes;
        int nulAt;
    } cases[] = {
        {"utf-32", QByteArray("\xFF\xFE\0\0S\0\0\0e\0\0\0t\0\0\0", 16), 2},
        {"a stray NUL", QByteArray("Set1_Freq[Hz];Set1_Level[dBuV]\r\n150000;4\0\r\n", 43), 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Busy();
        dialogs.ClearRecords();
        const QString path = WriteFile("w.csv", c.bytes);
        EXPECT_FALSE(files->ImportCsv(path));
        EXPECT_EQ(dialogs.Texts(),
                  QStringList{"Error: not a text file the import reads (UTF-8, Windows-1252 or UTF-16), "
                              "nothing imported: " +
                              path + QStringLiteral(" (a NUL character at byte offset %1)").arg(c.nulAt)});
        EXPECT_EQ(Points(chart.Series(ChartRole::Set1)), (std::vector<std::pair<double, double>>{{1, -7}}));
        EXPECT_EQ(view.labels[0], "Chart:");
        EXPECT_EQ(view.caption, "Quorvel [p.prj] [z.cmp]");
        EXPECT_TRUE(view.faderCompensationEnabled);
        EXPECT_EQ(m.fades->Set1FadeList().front().tag, 1);
        EXPECT_EQ(m.fades->Set2FadeList().front().tag, 1);
        EXPECT_EQ(chart.Series(ChartRole::Compensation1).Count(), 1);
        for (int set : {1, 2}) {
            EXPECT_EQ(m.peakResults.Set(set).peakTexts.size(), 1) << set;
            EXPECT_EQ(m.peakResults.Set(set).qpLines.size(), 1) << set;
        }
        EXPECT_EQ(meta.ver, "V09.19");
    }
}

// Plainly UTF-16 without its byte-order mark, lines ended by a lone CR: read as the same table.
TEST_F(CsvImportCommand, Utf16WithoutItsMarkAndLoneCrsAreRead) {
    const QString text = QStringLiteral("Set1_Freq[Hz];Set1_Level[dBuV]\r150000;40,5\r151000;41\r");
    Busy();
    ASSERT_TRUE(files->ImportCsv(
        WriteFile("u.csv", QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2))));
    EXPECT_TRUE(dialogs.Records().isEmpty());
    EXPECT_EQ(Points(chart.Series(ChartRole::Set1)),
              (std::vector<std::pair<double, double>>{{150, 40.5}, {151, 41}}));
    EXPECT_EQ(view.labels[0], "Chart: u.csv");
}

TEST_F(CsvImportCommand, TheDialogAndAFileThatCannotBeRead) {
    Busy();
    dialogs.QueueFileName(Path("out/none.csv"));
    files->ImportCsvClicked();
    ASSERT_EQ(dialogs.Records().size(), 1);  // a missing file is not read at all
    const FileDialogRequest& request = dialogs.Records()[0].file;
    EXPECT_EQ(request.title, "Load CSV File");
    EXPECT_EQ(request.folder, core.paths.OutPath);
    EXPECT_EQ(request.filter, "csv|*.csv");
    EXPECT_EQ(request.defaultExtension, "csv");
    EXPECT_EQ(request.fileName, "test");
    EXPECT_EQ(view.labels[0], "Chart:");

    // A folder where the file should be: it exists but cannot be read as a file.
    QDir(root.path()).mkpath("out/folder.csv");
    dialogs.ClearRecords();
    EXPECT_FALSE(files->ImportCsv(Path("out/folder.csv")));
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text,
              "Error: the file could not be opened: " + Path("out/folder.csv") + " (not a regular file)");
    EXPECT_EQ(view.labels[0], "Chart:");
    EXPECT_EQ(m.peakResults.Set(1).peakTexts.size(), 1);
}

// A file larger than the read limit (1 GB of zeros, sparse) is refused by its size before a byte is
// read, with its box, and nothing changes.
TEST_F(CsvImportCommand, AFileOverTheReadLimitIsRefusedUnread) {
    Busy();
    const QString path = WriteFile("big.csv", "");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(qint64{1} << 30));
    }
    EXPECT_FALSE(files->ImportCsv(path));
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text,
              "Error: the file could not be opened: " + path + " (larger than 64 MB)");
    EXPECT_EQ(chart.Series(ChartRole::Set1).Count(), 1);
    EXPECT_EQ(view.labels[0], "Chart:");
    EXPECT_EQ(m.peakResults.Set(1).peakTexts.size(), 1);
}

// A FIFO picked is never opened: opening it would wait for a writer for good.
TEST_F(CsvImportCommand, AFifoPickedReturnsAtOnceWithItsBox) {
    Busy();
    QDir(root.path()).mkpath("out");
    const QString fifo = Path("out/fifo.csv");
    const test::WaitingFifo waiting(fifo);
    ASSERT_TRUE(waiting.Made());
    dialogs.QueueFileName(fifo);
    files->ImportCsvClicked();
    EXPECT_FALSE(waiting.Opened());
    ASSERT_EQ(dialogs.Records().size(), 2);  // the file dialog, the box
    EXPECT_EQ(dialogs.Records()[1].text,
              "Error: the file could not be opened: " + fifo + " (not a regular file)");
    EXPECT_EQ(dialogs.Records()[1].kind, DialogKind::Error);
    // Nothing imported, nothing cleared.
    EXPECT_EQ(chart.Series(ChartRole::Set1).Count(), 1);
    EXPECT_EQ(view.labels[0], "Chart:");
    EXPECT_EQ(m.peakResults.Set(1).peakTexts.size(), 1);
    EXPECT_EQ(view.caption, "Quorvel [p.prj] [z.cmp]");
}
