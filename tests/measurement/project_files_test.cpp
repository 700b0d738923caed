// Project files (*.prj), the last-project memory "emc_prj.ini" and the packages of the other
// work modes, on a data root written as on Windows.

#include "project_fixture.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "core/data_paths.h"
#include "core/settings_files.h"
#include "platform/ini/text_file.h"
#include "waiting_fifo.h"

namespace quorvel {
namespace {

// Memory reads a key of the [Files] section in the last-project memory. "<missing>" stands for an
// absent key, so absence cannot pass as an empty value.
class ProjectFilesTest : public ProjectFixture {
  protected:
    QString Memory(const char* key) {
        return IniFile(core.paths.LastProjectPath).ReadString("Files", key, "<missing>");
    }
    // A project the user keeps in src/Emc, with its data files where Windows left them.
    void WriteWindowsTree() {
        Write("src/Limits/EN55022B.lim", LimitText());
        Write("src/comp/others/Cable1.cac", CableText());
        Write("src/comp/amplifiers/Amp1.amp", CableText());
        Write("src/comp/antennas/Ant1.ant", CableText());
        Write("src/comp/lisn/Lisn1.lsc", CableText());
        // Namesakes of the project's segment file elsewhere; "Archive" sorts before "Emc".
        Write("src/other/set1.seg", SegText(9000, 150000));
        Write("src/Archive/set1.seg", SegText(9000, 150000));
        // The project's own folder is Emc. A project load should pick Emc/set1.seg over the
        // namesakes, while a plain search meets Archive first.
        Write("src/Emc/set1.seg", SegText(150000, 30000000));
        Write("src/Emc/set2.seg", SegText(30000000, 100000000));
        Write("src/Emc/rt1.seg_rtr", SegText(150000, 1000000));
        Write("src/Emc/rt1.seg_rts", SegText(200000, 2000000));
        Write("rep/Report1.rep", "[General]\n");
        // The values use dotted thousands ("30.000.000"), a decimal SPAN, an empty ATT and two
        // empty SEG2 keys. The [Notes] line holds a raw é byte of the code page rather than UTF-8.
        Write(
            "src/Emc/Proj1.prj",
            QString::fromLatin1(
                "[Application]\nSoftware=Halvek QN-X47-F28\nVersion=Quorvel V09.19\nDate=01.02.2024 "
                "10:00:00\n"
                "[SetUp]\nStart_Hz=150.000\nStop_Hz=30.000.000\nHigh_Pegel=100\nLow_Pegel=0\nGAP1=6\nGAP2=9."
                "5\n"
                "LIM1=EN55022B.lim\nLIM2=none\nCABLE=Cable1.cac\nAMP=Amp1.amp\nANT=Ant1.ant\nLISN=Lisn1.lsc\n"
                "SEG1=set1.seg\nSEG2=set2.seg\nSEG1_RTR=rt1.seg_rtr\nSEG2_RTR=\nSEG1_RTS=rt1.seg_rts\nSEG2_"
                "RTS=\n"
                "REP=Report1.rep\nSPAN=2.5\nIMP=75\nREMEASURETIME=3\nDet=QPEAK\nSweep=1.000\nRBW=9."
                "000\nPREAMP="
                "on\n"
                "ATT=\n"
                "[SetUp2]\nFREQ_A=100.000.000\nHigh_Pegel_dbm=-20\nSweep=10.000\n"
                "[Notes]\nText=caf\xe9\n"));
        // The package is the folder below src, written with a Windows backslash and a trailing
        // separator.
        Write("emc_prj.ini", "[Files]\npackage=Emc\\\nproj=Proj1.prj\n");
    }
};

// The value is the file's folder relative to the src folder, in backslashes with a trailing
// backslash, keeping the letters' case as given. A file directly in src gives an empty value. A
// file outside src gives its absolute folder without the leading slash.
TEST_F(ProjectFilesTest, PackageFolderValuesFollowTheSrcFolder) {
    const QString src = core.paths.DataFileFolder;
    struct Case {
        QString file;
        const char* value;
    };
    const Case cases[] = {
        {src + "Emc/a.prj", "Emc\\"},
        {src + "emc/a.prj", "emc\\"},
        {src + "a.prj", ""},
        {src + "Emc/Sub/a.prj", "Emc\\Sub\\"},
        {"/other/place/a.prj", "other\\place\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackageFolderValue(c.file, src), QString(c.value)) << c.file.toStdString();
}

TEST_F(ProjectFilesTest, SpanTextsOfAProject) {
    // Values from 1 to 100 stay as they are, while 150 and 0 become 3. Leading digits are read, so
    // "25x" gives 25, and text with no leading digits gives 0.
    const std::pair<const char*, const char*> cases[] = {
        {"5", "5"}, {"100", "100"}, {"150", "3"}, {"0", "3"}, {"25x", "25"}, {"abc", "0"}, {"", "0"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(ProjectSpanText(in), QString(out)) << in;
}

// The start-up load runs with AutoLoadActive set and analyser type "S". The dotted "150.000"
// becomes 150000 and the empty ATT "auto". Each file name becomes the data-relative path found for
// it. Only the RTS segment fills the real-time row, while the RTR name and path are kept in state.
TEST_F(ProjectFilesTest, TheStartUpLoadFillsTheGridsAndAppliesEveryItem) {
    WriteWindowsTree();
    core.settings.Ena_RTSA_Type = "S";
    core.frame.AutoLoadActive = true;
    projects->LoadLastProject();
    core.frame.AutoLoadActive = false;

    EXPECT_EQ(grid.Value(ProjectRow::ChartStart), "150000");
    EXPECT_EQ(grid.Value(ProjectRow::Limit1), "Limits/EN55022B.lim");
    EXPECT_EQ(grid.Value(ProjectRow::Limit2), "none");
    EXPECT_EQ(grid.Value(ProjectRow::Cable), "comp/others/Cable1.cac");
    EXPECT_EQ(grid.Value(ProjectRow::Seg1Sweep), "Emc/set1.seg");  // the project's own namesake
    EXPECT_EQ(grid.Value(ProjectRow::Seg1RealTime), "Emc/rt1.seg_rts");
    EXPECT_EQ(grid.Value(ProjectRow::Seg2RealTime), "none");
    EXPECT_EQ(projects->state.RtSegFileNamesR[0], "rt1.seg_rtr");
    EXPECT_EQ(projects->state.RtSegPathsR[0], "Emc/rt1.seg_rtr");
    // SPAN 2.5 loses its dot, giving 25, and Sweep "1.000" gives 1000.
    EXPECT_EQ(grid.Value(ProjectRow::DriftSpan), "25");
    EXPECT_EQ(grid.Value(ProjectRow::Impedance), "75");
    EXPECT_EQ(grid.Value(ProjectRow::Attenuator), "auto");
    EXPECT_EQ(grid.Value(ProjectRow::Sweep), "1000");
    EXPECT_EQ(grid.Value(ProjectRow::Report), "Report1.rep");
    EXPECT_EQ(coverage.Value(CoverageRow::FreqA), "100.000.000");  // only sweep, RBW and span lose their dots
    EXPECT_EQ(coverage.Value(CoverageRow::FreqB), "150000000");
    EXPECT_EQ(coverage.Value(CoverageRow::Sweep), "10000");
    EXPECT_EQ(coverage.Value(CoverageRow::Detector), "POS");

    EXPECT_DOUBLE_EQ(projects->state.Gap2, 9.5);
    EXPECT_GT(chart.Series(ChartRole::Lim1).Count(), 0);
    EXPECT_DOUBLE_EQ(chart.Series(ChartRole::Margin1).YValue(0), 60);
    EXPECT_GT(chart.Series(ChartRole::Cable).Count(), 0);
    EXPECT_GT(chart.Series(ChartRole::Ant).Count(), 0);
    EXPECT_EQ(m.tables.Set1SweepSegments.Count, 1);
    EXPECT_EQ(m.tables.Set1SweepSegments.At(1).Start, 150000);
    EXPECT_EQ(m.CheckList(1).Count(), 2);
    EXPECT_TRUE(projects->state.ProjectLoaded);
    // The stamp is the package, a space and the file name in brackets. The caption is "Quorvel "
    // plus the stamp and a trailing space, and it also becomes mode caption 0.
    EXPECT_EQ(projects->state.ProjectStampText, "[Emc\\ Proj1.prj]");
    EXPECT_EQ(view.caption, "Quorvel [Emc\\ Proj1.prj] ");
    EXPECT_EQ(core.frame.ModeCaptionTexts[0], view.caption);
    EXPECT_FALSE(core.frame.MissingFilePending);
    EXPECT_TRUE(dialogs.Records().isEmpty());
    EXPECT_EQ(LinesOf(125).size(), 1);
    EXPECT_EQ(LinesOf(127).size(), 1);
}

// During an auto-load, a missing limit sets the row to "none" and adds one red line naming the
// file. The missing-file box is only marked pending with that name, and no dialog is shown.
TEST_F(ProjectFilesTest, OneMissingLimitGivesOneRedLineAndOneDeferredBox) {
    WriteWindowsTree();
    QFile::remove(root.path() + "/src/Limits/EN55022B.lim");
    core.frame.AutoLoadActive = true;
    projects->LoadProjectFile();
    EXPECT_EQ(grid.Value(ProjectRow::Limit1), "none");
    const QStringList red = LinesOf(20);
    ASSERT_EQ(red.size(), 1);
    EXPECT_EQ(red.front(), MessageText(20) + " EN55022B.lim");
    EXPECT_EQ(ColourOf(red.front()), kMessageRed);
    EXPECT_TRUE(core.frame.MissingFilePending);
    EXPECT_EQ(core.frame.MissingFileName, "EN55022B.lim");
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

TEST_F(ProjectFilesTest, AMegabyteFileNameIsLookedUpAsANameAndReportedCut) {
    // A damaged project: its LIM1, CABLE and SEG1 values are one megabyte long.
    WriteWindowsTree();
    // 1 << 20 = 1048576 letters; the whole project is replaced by three keys of that length.
    const QString huge(1 << 20, 'A');
    Write("src/Emc/Proj1.prj", "[SetUp]\nLIM1=" + huge + ".lim\nCABLE=" + huge + "\nSEG1=" + huge + "\n");
    // Any Qt warning or worse during the load fails the test, printed to 80 characters; the
    // earlier handler is put back right after.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg) ADD_FAILURE() << text.left(80).toStdString();
        });
    core.frame.AutoLoadActive = true;
    projects->LoadProjectFile();
    qInstallMessageHandler(previous);
    const QStringList red = LinesOf(20);
    ASSERT_FALSE(red.isEmpty());
    for (const QString& line : red) {
        // Every red line is cut to kReadableTextLength yet still starts with the message and the
        // name's first letters.
        EXPECT_EQ(line.size(), kReadableTextLength);
        EXPECT_TRUE(line.startsWith(MessageText(20) + " AAAA"));
    }
    EXPECT_EQ(grid.Value(ProjectRow::Limit1), "none");
}

// The project is first loaded, then saved over itself through a queued dialog answer. The Memo row
// is set only to show it is not among the written keys.
TEST_F(ProjectFilesTest, SaveWritesEveryKeyErasesSetUpAndKeepsOtherSections) {
    WriteWindowsTree();
    core.frame.AutoLoadActive = true;
    projects->LoadProjectFile();
    core.frame.AutoLoadActive = false;
    grid.SetValue(ProjectRow::Memo, "not saved");
    const QString path = root.path() + "/src/Emc/Proj1.prj";
    dialogs.QueueFileName(path);
    projects->SaveProjectFile();

    const DialogRecord& save = dialogs.Records().back();
    EXPECT_EQ(save.file.title, MessageText(273));
    EXPECT_EQ(save.file.fileName, "Proj1.prj");
    EXPECT_TRUE(save.file.overwritePrompt);
    const QMap<QString, QStringList> written = ConfigParser(path);
    const QStringList setUp = written["setup"];
    // [SetUp] is rewritten with only these keys, in this order, with numbers free of dots. The
    // loaded Det, Sweep, RBW, PREAMP and ATT are not kept.
    const QStringList expected{"Start_Hz=150000",
                               "Stop_Hz=30000000",
                               "High_Pegel=100",
                               "Low_Pegel=0",
                               "GAP1=6",
                               "GAP2=9.5",
                               "LIM1=EN55022B.lim",
                               "LIM2=none",
                               "CABLE=Cable1.cac",
                               "AMP=Amp1.amp",
                               "ANT=Ant1.ant",
                               "LISN=Lisn1.lsc",
                               "SEG1=set1.seg",
                               "SEG2=set2.seg",
                               "SEG1_RTR=rt1.seg_rtr",
                               "SEG2_RTR=",
                               "SEG1_RTS=rt1.seg_rts",
                               "SEG2_RTS=",
                               "REP=Report1.rep",
                               "SPAN=25",
                               "IMP=75",
                               "REMEASURETIME=3"};
    EXPECT_EQ(setUp, expected);
    // Software and Version keep their values, while Date is rewritten.
    EXPECT_EQ(written["application"], QStringList({"Software=Halvek QN-X47-F28", "Version=Quorvel V09.19",
                                                   "Date=2026-03-04 05:06:07"}));
    // Sections the save does not write, such as [SetUp2], keep their lines and dots as loaded.
    EXPECT_EQ(written["setup2"], QStringList({"FREQ_A=100.000.000", "High_Pegel_dbm=-20", "Sweep=10.000"}));
    EXPECT_EQ(written["notes"], QStringList{QString::fromUtf8("Text=caf\u00e9")});
    // A line the save does not set keeps its bytes, here the code page's.
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\r\n[Notes]\r\nText=caf\xe9\r\n"));
    // The memory now names the saved file's folder and name, and the stamp shows the name alone.
    EXPECT_EQ(Memory("package"), "Emc\\");
    EXPECT_EQ(Memory("proj"), "Proj1.prj");
    EXPECT_EQ(projects->state.ProjectStampText, "[Proj1.prj]");
    EXPECT_EQ(view.caption, "Quorvel [Proj1.prj] ");
}

// A dialog load stores the folder with the case it has on disk. The next auto-load finds the same
// project and its own segment namesake. A memory stored as "emc\" still leads to the Emc folder.
TEST_F(ProjectFilesTest, ADialogLoadStoresTheFolderInItsOwnLettersAndTheNextStartFindsIt) {
    WriteWindowsTree();
    dialogs.QueueFileName(root.path() + "/src/Emc/Proj1.prj");
    projects->LoadProjectFile();
    EXPECT_EQ(Memory("package"), "Emc\\");
    EXPECT_EQ(projects->state.ProjectStampText, "[Emc\\ Proj1.prj]");
    EXPECT_EQ(grid.Value(ProjectRow::Seg1Sweep), "Emc/set1.seg");

    grid.SetValue(ProjectRow::Seg1Sweep, "none");
    core.frame.AutoLoadActive = true;
    projects->LoadProjectFile();
    EXPECT_EQ(grid.Value(ProjectRow::Seg1Sweep), "Emc/set1.seg");

    // Stored in lower case by an earlier version: the project and its own namesake are found.
    Write("emc_prj.ini", "[Files]\npackage=emc\\\nproj=Proj1.prj\n");
    grid.SetValue(ProjectRow::Seg1Sweep, "none");
    projects->LoadProjectFile();
    EXPECT_EQ(grid.Value(ProjectRow::Seg1Sweep), "Emc/set1.seg");
}

// Counts ClearSetMarkers calls, so the test can tell how many times a load cleared the markers.
struct CountingMarkers : ProjectMarkers {
    void ClearSetMarkers() override { ++cleared; }
    int cleared = 0;
};

// A cancelled dialog and a file that does not exist clear nothing. A real load clears once for
// both sets, and an auto-load once more.
TEST_F(ProjectFilesTest, ALoadClearsTheMarkersOfBothSetsOnceAndACancelledOneKeepsThem) {
    WriteWindowsTree();
    CountingMarkers markers;
    projects->markers.Set(&markers);
    dialogs.QueueFileName(std::nullopt);
    projects->LoadProjectFile();
    dialogs.QueueFileName(root.path() + "/src/none.prj");
    projects->LoadProjectFile();
    EXPECT_EQ(markers.cleared, 0);
    dialogs.QueueFileName(root.path() + "/src/Emc/Proj1.prj");
    projects->LoadProjectFile();
    EXPECT_EQ(markers.cleared, 1);
    core.frame.AutoLoadActive = true;
    projects->LoadProjectFile();
    EXPECT_EQ(markers.cleared, 2);
    // The markers are unset before the local recorder goes out of scope.
    projects->markers.Set(nullptr);
}

TEST_F(ProjectFilesTest, ACancelledOrMissingChoiceLoadsNothing) {
    WriteWindowsTree();
    dialogs.QueueFileName(std::nullopt);
    projects->LoadProjectFile();
    EXPECT_FALSE(projects->state.ProjectLoaded);
    dialogs.QueueFileName(root.path() + "/src/none.prj");
    projects->LoadProjectFile();
    // The box text is the not-found message, a carriage return and the bare file name; the memory
    // still names the earlier project.
    EXPECT_EQ(dialogs.Records().back().text, MessageText(20) + "\rnone.prj");
    EXPECT_FALSE(projects->state.ProjectLoaded);
    EXPECT_EQ(Memory("proj"), "Proj1.prj");
}

// An old file without [SetUp2] fills every coverage row with its default, overwriting the "1" put
// in FreqA. A missing SPAN gives 3 and a missing IMP gives 50. The empty package leaves a leading
// space in the stamp.
TEST_F(ProjectFilesTest, AnOldFileWithoutSetUp2GivesTheCoverageDefaults) {
    Write("src/old.prj", "[SetUp]\nStart_Hz=9000\nLIM1=none\n");
    Write("emc_prj.ini", "[Files]\npackage=\nproj=old.prj\n");
    coverage.SetValue(CoverageRow::FreqA, "1");
    core.frame.AutoLoadActive = true;
    projects->LoadProjectFile();
    const std::pair<int, const char*> rows[] = {
        {CoverageRow::FreqA, "140000000"}, {CoverageRow::FreqB, "150000000"},
        {CoverageRow::FreqC, "160000000"}, {CoverageRow::High, "-10"},
        {CoverageRow::Low, "-120"},        {CoverageRow::Attenuator, "auto"},
        {CoverageRow::Rbw, "10000"},       {CoverageRow::DriftSpan, "20000"},
        {CoverageRow::PreAmp, "off"}};
    for (const auto& [row, value] : rows) EXPECT_EQ(coverage.Value(row), QString(value)) << row;
    EXPECT_EQ(grid.Value(ProjectRow::DriftSpan), "3");
    EXPECT_EQ(grid.Value(ProjectRow::Impedance), "50");
    EXPECT_EQ(projects->state.ProjectStampText, "[ old.prj]");
}

// Nothing was loaded before, so the stamp stays empty. The single line gives the full path and the
// reason the write was refused.
TEST_F(ProjectFilesTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    WriteWindowsTree();
    // A folder where the file should be: the write cannot succeed.
    QDir().mkpath(root.path() + "/src/Emc/blocked.prj");
    dialogs.QueueFileName(root.path() + "/src/Emc/blocked.prj");
    projects->SaveProjectFile();
    ASSERT_EQ(LinesOf(project_text::kProjectNotSaved).size(), 1);
    EXPECT_EQ(LinesOf(project_text::kProjectNotSaved)[0],
              MessageText(project_text::kProjectNotSaved) + " " + root.path() +
                  "/src/Emc/blocked.prj (not written, because it is not a regular file)");
    EXPECT_EQ(Memory("proj"), "Proj1.prj");
    EXPECT_TRUE(projects->state.ProjectStampText.isEmpty());
}

// The project is saved or loaded, its memory cannot be rewritten: the one line names the memory
// as the settings file it is, and why, not the project.
struct MemoryFault {
    const char* title;
    const char* reason;
};

TEST_F(ProjectFilesTest, AMemoryThatCannotBeRewrittenIsNamedWithItsReasonAndNotAsTheProject) {
    const MemoryFault faults[] = {
        {"a folder in its place", "not written, because it is not a regular file"},
        {"over the settings files' cap",
         "not written, because the existing file could not be read (larger than 1 MB)"},
    };
    for (const MemoryFault& fault : faults) {
        SCOPED_TRACE(fault.title);
        // Removes what the previous case left at the memory path, folder or file, then writes the
        // tree and removes the memory file again, so each case builds only its own obstacle.
        QDir(core.paths.LastProjectPath).removeRecursively();
        WriteWindowsTree();
        QFile::remove(core.paths.LastProjectPath);
        if (QString(fault.title).startsWith("a folder")) {
            QDir().mkpath(core.paths.LastProjectPath);
        } else {
            QFile big(core.paths.LastProjectPath);
            ASSERT_TRUE(big.open(QIODevice::WriteOnly));
            // A comment line of kMaxSettingsFileBytes filler pushes the memory past the settings
            // cap, so reading it back fails.
            big.write("[Files]\r\nproj=Proj1.prj\r\n; " + QByteArray(kMaxSettingsFileBytes, 'x') + "\r\n");
        }
        const QString line = MessageText(kSettingsNotWrittenText) + " " + core.paths.LastProjectPath + " (" +
                             fault.reason + ")";
        MainMessagePanel().ClearMessages();
        dialogs.QueueFileName(root.path() + "/src/Emc/saved.prj");
        projects->SaveProjectFile();
        // The project itself is written; only the memory's line appears, naming its path and
        // reason. The load that follows gives the same single line.
        EXPECT_TRUE(QFileInfo(root.path() + "/src/Emc/saved.prj").isFile());
        EXPECT_EQ(LinesOf(project_text::kProjectNotSaved), QStringList());
        EXPECT_EQ(LinesOf(kSettingsNotWrittenText), QStringList{line});
        MainMessagePanel().ClearMessages();
        dialogs.QueueFileName(root.path() + "/src/Emc/saved.prj");
        projects->LoadProjectFile();
        EXPECT_TRUE(projects->state.ProjectLoaded);
        EXPECT_EQ(LinesOf(project_text::kProjectNotSaved), QStringList());
        EXPECT_EQ(LinesOf(kSettingsNotWrittenText), QStringList{line});
    }
}

// With type "R" the plain search is used: Archive sorts first, so its set1.seg is taken, and the
// RTR file fills the real-time row. Messages 120 and 121 each appear once.
TEST_F(ProjectFilesTest, ReloadSegmentFilesReadsTheRowsForTheAnalyzerType) {
    WriteWindowsTree();
    core.settings.Ena_RTSA_Type = "R";
    projects->ReloadSegmentFiles();
    // The plain search: the first namesake, not the project's own.
    EXPECT_EQ(grid.Value(ProjectRow::Seg1Sweep), "Archive/set1.seg");
    EXPECT_EQ(grid.Value(ProjectRow::Seg1RealTime), "Emc/rt1.seg_rtr");
    EXPECT_EQ(Lines().count(MessageText(120)), 1);
    EXPECT_EQ(Lines().count(MessageText(121)), 1);
}

// "Reload Seg" reads the remembered project on its own, as the start does: a project that is there
// but is not read is named with why at every reload (line 403), a link the program does not
// follow once a run (line 404), and its segment rows are read as empty.
TEST_F(ProjectFilesTest, ReloadSegmentFilesNamesTheRememberedProjectItDoesNotRead) {
    QByteArray binary;  // 16-bit values 1 to 127: no UTF-16 text, although every high half is NUL
    for (int value = 1; value <= 127; ++value) binary += QByteArray(1, static_cast<char>(value)) + '\0';
    QTemporaryDir outside;
    std::unique_ptr<test::WaitingFifo> fifo;
    QString path;  // each case's own project, so that each link is named the first time
    // Writes the bytes, then resizes to size when it is positive, so a file over the read limit
    // exists without its data being written.
    const auto put = [&](const QByteArray& bytes, qint64 size) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        if (size > 0) ASSERT_TRUE(f.resize(size));  // sparse
    };
    const struct {
        const char* name;
        std::function<void()> make;
        int line;  // 403 each reload, 404 once a run
        QString why;
    } cases[] = {
        {"a FIFO",
         [&] {
             fifo = std::make_unique<test::WaitingFifo>(path);
             ASSERT_TRUE(fifo->Made());
         },
         403, "not a regular file"},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(path)); }, 403, "not a regular file"},
        {"over the read limit", [&] { put("[SetUp]\r\nSEG1=set1.seg\r\n", kMaxReadFileBytes + 1); }, 403,
         "larger than 64 MB"},
        {"binary data", [&] { put(binary, 0); }, 403, NotTextReason(1)},
        {"a link out of the data root",
         [&] {
             QFile f(outside.filePath("p.prj"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[SetUp]\r\nSEG1=set1.seg\r\n");
             f.close();
             ASSERT_TRUE(QFile::link(outside.filePath("p.prj"), path));
         },
         404, ""},
        {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(outside.filePath("gone"), path)); }, 404, ""},
    };
    WriteWindowsTree();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a project name of its own, because a link message is given only once per
        // run for a path.
        const QString name = "Proj" + QString::number(++n) + ".prj";
        path = root.path() + "/src/Emc/" + name;
        Write("emc_prj.ini", "[Files]\npackage=Emc\\\nproj=" + name + "\n");
        QFile::remove(path);
        c.make();
        MainMessagePanel().ClearMessages();
        grid.SetValue(ProjectRow::Seg1Sweep, "Emc/set1.seg");
        projects->ReloadSegmentFiles();
        // Two reloads tell the two behaviours apart. A project that is not read is named at each
        // reload, giving 2 lines, while a link is named once, giving 1.
        projects->ReloadSegmentFiles();
        const QString line = c.line == 404
                                 ? MessageText(404) + " " + path
                                 : "Error: file not read, taken as missing: " + path + " (" + c.why + ")";
        EXPECT_EQ(Lines().count(line), c.line == 404 ? 1 : 2) << Lines().join('\n').toStdString();
        // The project's segment rows are read as empty, so the row set beforehand falls back to
        // "none".
        EXPECT_EQ(grid.Value(ProjectRow::Seg1Sweep), "none");
        // The FIFO must not have been opened, because opening it for reading would wait for a
        // writer.
        if (fifo) EXPECT_FALSE(fifo->Opened());
        fifo.reset();
        // Removes the folder of the folder case; for every other case there is no folder there and
        // nothing happens.
        QDir().rmdir(path);
    }
}

TEST_F(ProjectFilesTest, SaveAndLoadDispatchByWorkMode) {
    WriteWindowsTree();
    // AppMode 5 opens no save or load dialog. Mode 2's save and mode 3's load each open a file
    // dialog with its own title.
    core.state.AppMode = 5;
    projects->SaveForMode();
    projects->LoadForMode();
    EXPECT_TRUE(dialogs.Records().isEmpty());
    core.state.AppMode = 2;
    dialogs.QueueFileName(std::nullopt);
    projects->SaveForMode();
    EXPECT_EQ(dialogs.Records().back().file.title, MessageText(269));
    core.state.AppMode = 3;
    dialogs.QueueFileName(std::nullopt);
    projects->LoadForMode();
    EXPECT_EQ(dialogs.Records().back().file.title, MessageText(256));
}

}  // namespace
}  // namespace quorvel
