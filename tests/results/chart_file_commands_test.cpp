// What the chart-file entries, the trace labels and the drop do to the rest of the window.

#include <QFileInfo>

#include "chart_files_fixture.h"
#include "core/settings_files.h"
#include "results/label_slots.h"
#include "waiting_fifo.h"

namespace quorvel {
namespace {

using Pts = std::vector<std::pair<double, double>>;

class ChartCommands : public ChartFilesFixture {
  protected:
    // A saved chart with every point series and text filled, and the window's state around it.
    QString RichFile() {
        // The bottom axis range is saved with the file. The reference load later writes "30000000"
        // into the grid's ChartStop row from this maximum of 30000.
        chart.BottomAxis().SetMinMax(150, 30000);
        // Each listed series gets one point whose y is its own series number, so after a load the
        // y shows which stored series it came from. For example, series 7 holds (150, 7) and the
        // reference reader later puts exactly that point into series 21.
        for (int n : {1, 7, 2, 3, 4, 5, 8, 9, 10, 11, 14, 15, 27, 12, 13, 19, 20, 21, 22})
            Fill(chart.Series(n), {{150, double(n)}});
        // Every stored grid row gets "f" plus its row number. A metadata field compared with
        // QString("f%1").arg(row) then proves which row it was read from.
        for (int row : kStoredRows) grid.SetValue(row, QString("f%1").arg(row));
        // Only Trace1's label names a file, so the full loader can be seen to bring that label
        // back while the other readers leave it alone.
        view.labels = {"Chart:", "Trace1: t1.drw", "Trace2:", "Trace3:"};
        // Only set 2 holds a peak text. The save below is given 2 as the set argument, and the
        // full load later expects this single line back in set 2 and nothing in set 1.
        m.peakResults.Set(2).peakTexts = {"1;150.00;9.00;1.00;8.00;0.00;POS;"};
        const QString path = Path("rich.drw");
        EXPECT_TRUE(files->SaveChartFile(path, 2));
        return path;
    }
    // The window as the user left it before the load.
    void Busy() {
        // Series 1 to 29 each get one point with y = -n, for example (1, -12) in series 12. A
        // negative y after a load means the reader left that series alone, and a positive one
        // means it came from the file.
        for (int n = 1; n <= 29; ++n) Fill(chart.Series(n), {{1, -1.0 * n}});
        for (int set : {1, 2}) {
            PeakSetResults& r = m.peakResults.Set(set);
            r.AddPeakLine("p");
            // The chained assignment gives all five lists the same single entry, so the test can
            // see whether a reader empties each list or keeps it.
            r.peakFreqs = r.peakLevels = r.qpLines = r.qpFreqs = r.qpLevels = QStringList{"x"};
            r.peakTexts = r.qpTexts = QStringList{"1;2;3;4;5;"};
        }
        for (int row : kStoredRows) grid.SetValue(row, "user");
        // Each set's fade list starts with tag 1. The all-data test then expects only the chosen
        // set's list to start with tag -1 after the load.
        m.fades->Set1FadeList() = {{1, 10, 20}};
        m.fades->Set2FadeList() = {{1, 30, 40}};
        m.state.ZeroCompensationCaption = "[z.cmp]";
        projects->state.ProjectStampText = "[p.prj]";
        // The caption is the project stamp plus the compensation caption. A load that drops the
        // compensation caption shows up as a changed caption.
        view.caption = "Quorvel [p.prj] [z.cmp]";
        // The box starts enabled so that a load disabling it can be seen.
        view.faderCompensationEnabled = true;
        view.labels = {"Chart:", "Trace1:", "Trace2:", "Trace3:"};
    }
};

// One file goes through the raw reader, the reference trace reader and the full reader in turn.
// Busy runs before each one, so every reader is measured against the same crowded window.
TEST_F(ChartCommands, OneFileThroughTheThreeReaders) {
    const QString path = RichFile();
    Busy();
    // The raw reader takes only series 1 and 8 from the file and empties the other stored point
    // series.
    ASSERT_TRUE(files->LoadRawChartFile(path));
    for (int n : {1, 8}) EXPECT_EQ(Points(chart.Series(n)), (Pts{{150, double(n)}})) << n;
    for (int n : {7, 2, 3, 4, 5, 9, 10, 11, 14, 15, 27}) EXPECT_TRUE(chart.Series(n).IsEmpty()) << n;
    // These series keep Busy's single point. That includes 25 and 26, which the all-data test
    // below treats as set 1's fade series.
    for (int n : {12, 13, 19, 20, 21, 22, 25, 26}) EXPECT_EQ(chart.Series(n).Count(), 1) << n;  // untouched
    // The raw reader resets the stored grid rows to "none" or "0" but puts the file's texts into
    // the metadata fields instead (checked just below).
    EXPECT_EQ(grid.Value(ProjectRow::Limit1), "none");
    EXPECT_EQ(grid.Value(ProjectRow::Margin2), "0");
    EXPECT_EQ(grid.Value(ProjectRow::Seg1RealTime), "user");  // the raw reader keeps them
    EXPECT_EQ(meta.lim1, QString("f%1").arg(ProjectRow::Limit1));
    EXPECT_EQ(meta.inf, QString("f%1").arg(ProjectRow::Memo));
    EXPECT_EQ(meta.seg1_rt, "");                                  // not read by the raw reader
    EXPECT_EQ(m.peakResults.Set(1).peakLines, QStringList{"p"});  // the lists are the caller's
    EXPECT_EQ(view.labels[1], "Trace1:");
    // The caption is not rebuilt by the raw reader.
    EXPECT_EQ(view.caption, "Quorvel [p.prj] [z.cmp]");

    Busy();
    // The metadata field is set beforehand to prove that the reference reader does not write
    // metadata.
    meta.lim1 = "kept";
    // The file's series 7 and 9 land in the two series passed in, and each gets the colour passed
    // with it.
    ASSERT_TRUE(files->LoadReferenceTraceFile(path, chart.Series(21), chart.Series(22), Qt::red, Qt::blue));
    EXPECT_EQ(Points(chart.Series(21)), (Pts{{150, 7}}));
    EXPECT_EQ(Points(chart.Series(22)), (Pts{{150, 9}}));
    EXPECT_EQ(chart.Series(21).DrawColour(), QColor(Qt::red));
    // Every series not passed to the reader keeps Busy's negative point.
    for (int n : {1, 7, 9, 12}) EXPECT_EQ(Points(chart.Series(n)), (Pts{{1, -1.0 * n}})) << n;
    EXPECT_EQ(meta.lim1, "kept");
    // Only the ChartStop row is written from the file; the Limit1 row keeps the user's text.
    EXPECT_EQ(grid.Value(ProjectRow::ChartStop), "30000000");
    EXPECT_EQ(grid.Value(ProjectRow::Limit1), "user");

    Busy();
    // The full reader restores every series RichFile filled, including 12 to 22, which the raw
    // reader left untouched.
    ASSERT_TRUE(files->LoadChartFile(path));
    for (int n : {1, 7, 2, 3, 4, 5, 8, 9, 10, 11, 14, 15, 27, 12, 13, 19, 20, 21, 22})
        EXPECT_EQ(Points(chart.Series(n)), (Pts{{150, double(n)}})) << n;
    EXPECT_EQ(meta.seg1_rt, QString("f%1").arg(ProjectRow::Seg1RealTime));
    // The grid row reads "none" while the metadata field gets the file's text for that row.
    EXPECT_EQ(grid.Value(ProjectRow::Seg1RealTime), "none");
    EXPECT_EQ(view.labels[1], "Trace1: t1.drw");
    // A load starts a new trace: no quasi-peak text of the old one stays beside the file's lines
    // (this file holds none).
    EXPECT_TRUE(m.peakResults.Set(1).qpTexts.isEmpty());
    EXPECT_EQ(m.peakResults.Set(2).peakTexts, QStringList{"1;150.00;9.00;1.00;8.00;0.00;POS;"});
}

// The table covers LoadAllData and LoadRawData, each with set 1 and set 2 chosen. Busy runs before
// every case.
TEST_F(ChartCommands, AllDataAndRawDataPutTheWindowInLine) {
    const QString path = RichFile();
    // Per case: the reader, the chosen set, the expected caption, and whether set 1's fade series
    // (25, 26) and set 2's (28, 29) end empty. It also holds the expected Seg2RealTime row and
    // whether the trace series take the file's points.
    const struct {
        bool raw;
        int set;
        const char* caption;
        bool set1FadeEmpty, set2FadeEmpty;
        const char* realTime;
        bool tracesReplaced;
    } cases[] = {
        {false, 1, "Quorvel", true, true, "none", true},
        {false, 2, "Quorvel", true, true, "none", true},
        {true, 1, "Quorvel [p.prj] ", true, false, "user", false},
        {true, 2, "Quorvel [p.prj] ", false, true, "user", false},
    };
    for (const auto& c : cases) {
        Busy();
        // The chosen set decides which fade list gets the -1 tag and, for the raw reader, which
        // pair of fade series is emptied.
        m.state.ChosenSet = c.set;
        // With the raw reader the caption keeps the project stamp but loses the compensation
        // caption, which leaves a trailing space ("Quorvel [p.prj] ").
        ASSERT_TRUE(c.raw ? files->LoadRawData(path) : files->LoadAllData(path));
        const std::string name = std::string(c.raw ? "raw" : "all") + " set " + std::to_string(c.set);
        EXPECT_EQ(view.caption, c.caption) << name;
        EXPECT_EQ(view.labels[0], "Chart: rich.drw") << name;
        EXPECT_EQ(view.hints[0], "rich.drw") << name;
        EXPECT_FALSE(view.faderCompensationEnabled) << name;
        EXPECT_TRUE(m.state.ZeroCompensationCaption.isEmpty()) << name;
        EXPECT_EQ(chart.Series(25).IsEmpty() && chart.Series(26).IsEmpty(), c.set1FadeEmpty) << name;
        EXPECT_EQ(chart.Series(28).IsEmpty() && chart.Series(29).IsEmpty(), c.set2FadeEmpty) << name;
        const FadeList& chosen = c.set == 1 ? m.fades->Set1FadeList() : m.fades->Set2FadeList();
        const FadeList& other = c.set == 1 ? m.fades->Set2FadeList() : m.fades->Set1FadeList();
        // The chosen set's list starts with tag -1 after the load, while the other set's list
        // keeps Busy's tag 1.
        EXPECT_EQ(chosen.front().tag, -1) << name;
        EXPECT_EQ(other.front().tag, 1) << name;
        EXPECT_EQ(grid.Value(ProjectRow::Seg2RealTime), c.realTime) << name;
        EXPECT_EQ(grid.Value(ProjectRow::Cable), "none") << name;
        // Trace1Set1 is series 12: Busy leaves -12 there, and the full reader replaces it with
        // RichFile's 12.
        EXPECT_EQ(chart.Series(ChartRole::Trace1Set1).YValue(0), c.tracesReplaced ? 12 : -12) << name;
        for (int set : {1, 2}) {
            const PeakSetResults& r = m.peakResults.Set(set);
            EXPECT_TRUE(r.qpTexts.isEmpty() && r.qpLines.isEmpty() && r.qpFreqs.isEmpty()) << name;
            // Only the full reader with set 2 brings back RichFile's one peak line. The raw reader
            // empties even the lists Busy filled.
            EXPECT_EQ(r.peakTexts.size(), !c.raw && set == 2 ? 1 : 0) << name;
            EXPECT_EQ(r.peakLines.size(), !c.raw && set == 2 ? 1 : 0) << name;
        }
    }
}

// OutPath points at a folder that does not exist, so the save entry asks before any file dialog is
// shown.
TEST_F(ChartCommands, TheDialogsStartInTheOutputFolderAndOfferTheDefaultWhenItIsMissing) {
    GoldenState();
    core.paths.OutPath = Path("gone");
    // After an Abort answer no file dialog follows: exactly one record, and OutPath stays as it
    // was.
    dialogs.QueueAnswer(DialogButton::Abort);
    files->SaveChartClicked(1);
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text, "Path not found: " + Path("gone") + "\nChange to default directory?");
    EXPECT_EQ(dialogs.Records()[0].buttons, (QList<DialogButton>{DialogButton::Ok, DialogButton::Abort}));
    EXPECT_EQ(core.paths.OutPath, Path("gone"));

    dialogs.ClearRecords();
    // After an Ok answer the file dialog opens in the default folder, DataRoot + "out".
    // Path_Out_Last is set to it and the chart is saved there with the golden bytes.
    dialogs.QueueAnswer(DialogButton::Ok);
    dialogs.QueueFileName(Path("out/c.drw"));
    files->SaveChartClicked(2);
    // The first record is the question and the second is the file dialog.
    ASSERT_EQ(dialogs.Records().size(), 2);
    const FileDialogRequest& request = dialogs.Records()[1].file;
    EXPECT_EQ(request.title, "Save Chart File");
    EXPECT_EQ(request.folder, core.paths.DataRoot + "out");
    EXPECT_EQ(request.filter, "drw|*.drw");
    EXPECT_EQ(request.defaultExtension, "drw");
    EXPECT_EQ(request.fileName, "test");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(core.settings.Path_Out_Last, core.paths.DataRoot + "out");
    EXPECT_EQ(ReadFile(Path("out/c.drw")), FixtureBytes("golden-chart-traces.drw"));
}

// A relative output folder lies under the program folder, not under the folder the program was
// started from (the test's current folder is elsewhere).
TEST_F(ChartCommands, ARelativeOutputFolderLiesUnderTheProgramFolder) {
    GoldenState();
    // Relative output paths resolve against this program folder. The assertion below makes sure
    // that resolving against the current folder would give a different answer.
    core.paths.ProgramFolder = root.path() + "/";
    ASSERT_NE(QDir::currentPath(), root.path());
    // "out", "./out/" and ".\\out\\" all name root/out, with forward or backward separators and a
    // trailing one. "gone" does not exist under root, so the not-found question quotes it as
    // written.
    const struct {
        const char* outPath;
        bool asks;
        const char* folder;
    } cases[] = {
        {"out", false, "out"},
        {"./out/", false, "out"},
        {".\\out\\", false, "out"},
        {"gone", true, "gone"},
    };
    for (const auto& c : cases) {
        dialogs.ClearRecords();
        core.paths.OutPath = c.outPath;
        // Asking cases are answered with Abort, so the question is the only record. The other
        // cases get a file name, so the file dialog is the only record.
        if (c.asks)
            dialogs.QueueAnswer(DialogButton::Abort);
        else
            dialogs.QueueFileName(Path("out/rel.drw"));
        files->SaveChartClicked(1);
        ASSERT_EQ(dialogs.Records().size(), 1) << c.outPath;
        if (c.asks) {
            EXPECT_EQ(dialogs.Records()[0].text,
                      QString("Path not found: ") + c.outPath + "\nChange to default directory?");
        } else {
            // The offered folder is compared after QDir::cleanPath, so "." segments and trailing
            // separators in it do not count.
            EXPECT_EQ(QDir::cleanPath(dialogs.Records()[0].file.folder), Path(c.folder)) << c.outPath;
        }
    }
    // The entries that check nothing start in the same folder.
    dialogs.ClearRecords();
    core.paths.OutPath = "out";
    dialogs.QueueFileName(Path("out/missing.drw"));
    // The reference load entry does not check the folder, but it resolves the relative "out" under
    // the program folder as well.
    files->LoadReferenceClicked(1);
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].file.folder, Path("out"));
}

TEST_F(ChartCommands, TheFolderIsRememberedOnlyWithLoadLastOutPath) {
    GoldenState();
    // The settings file lies inside the test folder, so the remembered path can be read back from
    // it below.
    core.paths.UserSettingsPath = Path("quorvel.ini");
    QDir(root.path()).mkpath("elsewhere");
    const QString out = core.paths.OutPath;
    dialogs.QueueFileName(Path("elsewhere/a.drw"));
    files->SaveChartClicked(1);
    // Before LoadLastOutPath is set, saving into another folder leaves OutPath alone.
    EXPECT_EQ(core.paths.OutPath, out);

    core.settings.LoadLastOutPath = true;
    dialogs.QueueFileName(Path("elsewhere/b.drw"));
    files->SaveChartClicked(1);
    // With LoadLastOutPath set, the saved file's folder becomes OutPath and Path_Out_Last. It is
    // shown in the view and written to the settings file as a Path_Out_Last line.
    EXPECT_EQ(core.paths.OutPath, Path("elsewhere"));
    EXPECT_EQ(core.settings.Path_Out_Last, Path("elsewhere"));
    EXPECT_EQ(view.lastOutPath, Path("elsewhere"));
    EXPECT_TRUE(
        QString::fromUtf8(ReadFile(Path("quorvel.ini"))).contains("Path_Out_Last=" + Path("elsewhere")));

    // A load of a file that is not there does nothing, not even the folder memory.
    core.paths.OutPath = out;
    dialogs.QueueFileName(Path("elsewhere/missing.drw"));
    // The chosen file does not exist, so nothing changes.
    files->LoadAllClicked();
    EXPECT_EQ(core.paths.OutPath, out);
    dialogs.QueueFileName(Path("elsewhere/b.drw"));
    // A load of a file that exists moves OutPath to that file's folder.
    files->LoadAllClicked();
    EXPECT_EQ(core.paths.OutPath, Path("elsewhere"));
}

// Each of these four entries opens its dialog in the missing folder without asking. OutPath stays
// unchanged even though LoadLastOutPath is set.
TEST_F(ChartCommands, TheOtherEntriesNeitherCheckNorRememberTheFolder) {
    core.settings.LoadLastOutPath = true;
    core.paths.OutPath = Path("gone");
    // A real file is queued, so the load entries read a file that exists.
    WriteFile("ref.drw", FixtureBytes("golden-chart-traces.drw"));
    const struct {
        std::function<void()> click;
        const char* title;
        const char* filter;
    } cases[] = {
        {[this] { files->LoadReferenceClicked(2); }, "Load Reference File 2", "drw|*.drw"},
        {[this] { files->SaveCompensationClicked(); }, "Save Compensation File", "cmp|*.cmp"},
        {[this] { files->LoadCompensationClicked(); }, "Load Compensation File", "cmp|*.cmp"},
        {[this] { files->SaveMathClicked(2); }, "Save Math to Set 2", "drw|*.drw"},
    };
    for (const auto& c : cases) {
        dialogs.ClearRecords();
        dialogs.QueueFileName(Path("ref.drw"));
        c.click();
        // Exactly one record: the file dialog, with no not-found question before it.
        ASSERT_EQ(dialogs.Records().size(), 1) << c.title;
        EXPECT_EQ(dialogs.Records()[0].file.title, c.title);
        EXPECT_EQ(dialogs.Records()[0].file.filter, c.filter);
        EXPECT_EQ(dialogs.Records()[0].file.folder, Path("gone"));
        EXPECT_EQ(core.paths.OutPath, Path("gone"));
    }
}

// A reference load into trace 3 puts the file's first set into Trace3Set1 and empties Trace3Set2.
// It also empties every peak and quasi-peak list of both sets that Busy filled.
TEST_F(ChartCommands, AReferenceTraceLoadEmptiesBothSetsLists) {
    Busy();
    dialogs.QueueFileName(WriteFile("ref.drw", FixtureBytes("golden-chart-traces.drw")));
    files->LoadReferenceClicked(3);
    EXPECT_EQ(Points(chart.Series(ChartRole::Trace3Set1)), (Pts{{150, 40.5}, {151, 41.25}}));
    EXPECT_TRUE(chart.Series(ChartRole::Trace3Set2).IsEmpty());
    EXPECT_EQ(view.labels[3], "Trace3: ref.drw");
    EXPECT_EQ(view.hints[3], "ref.drw");
    EXPECT_EQ(chart.BottomAxis().Maximum(), 30000);
    for (int set : {1, 2}) {
        const PeakSetResults& r = m.peakResults.Set(set);
        for (const PeakTextList* list : {&r.peakLines, &r.peakFreqs, &r.peakLevels, &r.peakTexts})
            EXPECT_TRUE(list->isEmpty());
        for (const QStringList* list : {&r.qpLines, &r.qpFreqs, &r.qpLevels, &r.qpTexts})
            EXPECT_TRUE(list->isEmpty());
    }
}

// Even when every stored row is "none", the reload empties the Master series. It writes its start
// line first and its done line last.
TEST_F(ChartCommands, ReloadProjectFilesWritesBothLinesEvenWithNothingToLoad) {
    Fill(chart.Series(ChartRole::Master), {{1, 1}});
    for (int row : kStoredRows) grid.SetValue(row, "none");
    files->ReloadProjectFiles();
    EXPECT_TRUE(chart.Series(ChartRole::Master).IsEmpty());
    const QStringList lines = Messages();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.front(), "Info: reload proj files");
    EXPECT_EQ(lines.back(), "Info: reload proj files done");
}

// ---- Labels and drop ---------------------------------------------------------------------------

TEST_F(ChartCommands, LabelClicksOrderTheTracesAndChooseTheDropTarget) {
    using L = FileLabel;
    // Each case is a sequence of label clicks and the eight trace series expected at the front of
    // the draw order. The last clicked label's pair always comes last. Two Chart clicks flip its
    // pair from 7, 9 to 9, 7, and Trace3 then Trace1 ends the same as three Trace1 clicks.
    const struct {
        std::vector<L> clicks;
        std::array<int, 8> front;
    } cases[] = {
        {{L::Chart}, {22, 21, 20, 19, 13, 12, 7, 9}},
        {{L::Chart, L::Chart}, {22, 21, 20, 19, 13, 12, 9, 7}},
        {{L::Trace2}, {22, 21, 9, 7, 13, 12, 19, 20}},
        {{L::Trace2, L::Chart}, {22, 21, 20, 19, 13, 12, 7, 9}},
        {{L::Trace1, L::Trace1, L::Trace1}, {22, 21, 20, 19, 9, 7, 12, 13}},
        {{L::Trace3, L::Trace1}, {22, 21, 20, 19, 9, 7, 12, 13}},
    };
    for (const auto& c : cases) {
        // A new ChartFiles for each case starts without any click history, while sharing the
        // fixture's chart and view.
        ChartFiles fresh(ChartFilesContext{core, chart, marks, chartView, m, *projects, meta}, &view);
        for (L l : c.clicks) fresh.LabelClicked(l);
        EXPECT_EQ(chartView.FrontTraceOrder, c.front);
        // The drop target and the bold label are the enum value of the last clicked label.
        EXPECT_EQ(fresh.DropTarget(), int(c.clicks.back()));
        EXPECT_EQ(view.bold, int(c.clicks.back()));
        const std::vector<int>& order = chart.DrawOrder();
        // The draw order has 70 entries. Math is last, the eight front series sit just before it
        // (end - 9 up to end - 1), and Spare24 is 25th from the end.
        ASSERT_EQ(order.size(), 70u);
        EXPECT_EQ(order.back(), ChartRole::Math);
        EXPECT_TRUE(std::equal(c.front.begin(), c.front.end(), order.end() - 9));
        EXPECT_EQ(order[order.size() - 25], ChartRole::Spare24);
    }
}

// The double click asks before copying. Set 1's chart points replace Trace1Set1 only after Ok.
// Trace1Set2 keeps its own point because this test filled no points for the Set2 series.
TEST_F(ChartCommands, ADoubleClickCopiesOnlyTheSetsThatHavePoints) {
    Fill(chart.Series(ChartRole::Set1), {{150, 40}, {200, 41}});
    Fill(chart.Series(ChartRole::Trace1Set1), {{1, 1}});
    Fill(chart.Series(ChartRole::Trace1Set2), {{2, 2}});
    view.labels[1] = "Trace1: x.drw";
    // A Cancel answer leaves Trace1Set1 unchanged.
    dialogs.QueueAnswer(DialogButton::Cancel);
    files->TraceLabelDoubleClicked(1);
    EXPECT_EQ(Points(chart.Series(ChartRole::Trace1Set1)), (Pts{{1, 1}}));
    EXPECT_EQ(dialogs.Records().back().text, "Copy chart to trace1");
    EXPECT_EQ(dialogs.Records().back().buttons, buttons::kOkCancel);

    dialogs.QueueAnswer(DialogButton::Ok);
    files->TraceLabelDoubleClicked(1);
    EXPECT_EQ(Points(chart.Series(ChartRole::Trace1Set1)), (Pts{{150, 40}, {200, 41}}));
    EXPECT_EQ(Points(chart.Series(ChartRole::Trace1Set2)), (Pts{{2, 2}}));
    // The copied series takes the Trace1Set1 colour, and the label keeps its file name.
    EXPECT_EQ(chart.Series(ChartRole::Trace1Set1).DrawColour(), chart.Colours().Trace1Set1);
    EXPECT_EQ(view.labels[1], "Trace1: x.drw");
}

// A drop is taken only when it holds exactly one non-empty path ending in lower-case ".drw". So
// "a.DRW", "a.drw.txt", a bare "drw", two files and an empty list are refused, while "a.b.drw" is
// taken.
TEST_F(ChartCommands, OnlyOneLocalDrwFileIsTakenFromADrop) {
    const struct {
        QStringList files;
        bool taken;
    } cases[] = {
        {{"/d/a.drw"}, true},
        {{"/d/a.DRW"}, false},
        {{"/d/a.drw", "/d/b.drw"}, false},
        {{}, false},
        {{"/d/drw"}, false},
        {{"/d/a.drw.txt"}, false},
        {{"/d/a.b.drw"}, true},
        {{""}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcceptedDrop(c.files).has_value(), c.taken) << c.files.join(",").toStdString();
}

TEST_F(ChartCommands, ADropLoadsIntoTheChosenTarget) {
    const QString path = WriteFile("dropped.drw", FixtureBytes("golden-chart-traces.drw"));
    // The last label click chooses where the drop goes, here Trace2.
    files->LabelClicked(FileLabel::Trace2);
    ASSERT_TRUE(files->FilesDropped({path}));
    EXPECT_EQ(view.labels[2], "Trace2: dropped.drw");
    EXPECT_EQ(Points(chart.Series(ChartRole::Trace2Set1)), (Pts{{150, 40.5}, {151, 41.25}}));
    // Each drop adds an info line naming the target and the path.
    EXPECT_EQ(Messages().back(), "Info: drag to trace2: " + path);

    files->LabelClicked(FileLabel::Chart);
    ASSERT_TRUE(files->FilesDropped({path}));
    EXPECT_EQ(view.labels[0], "Chart: dropped.drw");
    // The chart drop also reads the file's metadata.
    EXPECT_EQ(meta.lim1, "a.lim");
    // The trace2 line is still first, so the chart drop added its line after it.
    EXPECT_EQ(Messages().front(), "Info: drag to trace2: " + path);
    EXPECT_TRUE(Messages().contains("Info: drag to chart: " + path));

    const int lines = int(Messages().size());
    // A refused drop returns false and writes no message line.
    EXPECT_FALSE(files->FilesDropped({Path("dropped.DRW")}));
    EXPECT_EQ(Messages().size(), lines);
}

// A FIFO dropped as a chart file is never opened: opening it would wait for a writer for good.
TEST_F(ChartCommands, AFifoDroppedReturnsAtOnceWithItsLine) {
    // Both drop targets are tried, each with its own FIFO named as a chart file.
    for (FileLabel target : {FileLabel::Chart, FileLabel::Trace2}) {
        const QString fifo = Path(target == FileLabel::Chart ? "chart.drw" : "trace.drw");
        const test::WaitingFifo waiting(fifo);
        ASSERT_TRUE(waiting.Made());
        // The labels are preset with file names, so a refused drop can be seen to keep them.
        view.labels = {"Chart: kept.drw", "Trace1:", "Trace2: kept.drw", "Trace3:"};
        files->LabelClicked(target);
        EXPECT_FALSE(files->FilesDropped({fifo}));
        EXPECT_FALSE(waiting.Opened());
        // The refusal writes one error line with the path and the reason.
        EXPECT_EQ(Messages().back(),
                  "Error: the file could not be opened: " + fifo + " (not a regular file)");
        EXPECT_EQ(view.labels[size_t(target)],
                  target == FileLabel::Chart ? "Chart: kept.drw" : "Trace2: kept.drw");
    }
}

// A right click opens the metadata window only when the chart label has text after "Chart:" and
// meta.ver is not empty. "Chart:x" counts even without a space.
TEST_F(ChartCommands, TheMetaDataWindowOpensOnlyAfterAChartLoad) {
    const struct {
        const char* caption;
        const char* ver;
        bool opens;
    } cases[] = {{"Chart:", "V 0 9 ", false},
                 {"Chart:x", "V 0 9 ", true},
                 {"Chart: a", "V 0 9 ", true},
                 {"Chart: a", "", false}};
    for (const auto& c : cases) {
        view.labels[0] = c.caption;
        meta.ver = c.ver;
        // The open count is compared before and after, so each case must open the window exactly
        // once or not at all.
        const int before = view.metaDataOpened;
        EXPECT_EQ(files->ChartLabelRightClicked(), c.opens) << c.caption;
        EXPECT_EQ(view.metaDataOpened - before, c.opens ? 1 : 0);
    }
}

// ---- Compensation and math --------------------------------------------------------------------

TEST_F(ChartCommands, AnEmptyCompensationIsAnEmptyFileThatLoads) {
    // With no compensation points found, the save still succeeds. It writes a file of zero bytes
    // and adds one info line for each set.
    const QString path = Path("zero.cmp");
    ASSERT_TRUE(files->SaveCompensationFile(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(Messages(),
              (QStringList{"Info: no compensation found for set1", "Info: no compensation found for set 2"}));
    // Loading the empty file empties series 26 and 29 and enables the compensation box.
    Fill(chart.Series(26), {{1, 1}});
    ASSERT_TRUE(files->LoadCompensation(path));
    EXPECT_TRUE(chart.Series(26).IsEmpty());
    EXPECT_TRUE(chart.Series(29).IsEmpty());
    EXPECT_TRUE(view.faderCompensationEnabled);
}

TEST_F(ChartCommands, TheCompensationFileMatchesTheHandMadeOneAndLoadsBack) {
    // Series 26 holds set 1's compensation (it is drawn in the Compensation1 colour) and series 29
    // holds set 2's.
    Fill(chart.Series(26), {{150, 0}, {151, -2.5}});
    Fill(chart.Series(29), {{200, -1}});
    ASSERT_TRUE(files->SaveCompensationFile(Path("c.cmp")));
    EXPECT_EQ(ReadFile(Path("c.cmp")), FixtureBytes("golden.cmp"));
    // A save with points in both sets writes no message lines.
    EXPECT_TRUE(Messages().isEmpty());

    chart.Series(26).Clear();
    projects->state.ProjectStampText = "[p.prj]";
    core.state.EditionCaptionSuffix = " Pro";
    // Extra bytes after the golden records stop neither the load nor the points. The caption
    // becomes edition suffix, stamp and the file name in brackets: "Quorvel Pro [p.prj] [g.cmp]".
    ASSERT_TRUE(files->LoadCompensation(WriteFile("g.cmp", FixtureBytes("golden.cmp") + "partial")));
    EXPECT_EQ(Points(chart.Series(26)), (Pts{{150, 0}, {151, -2.5}}));
    EXPECT_EQ(Points(chart.Series(29)), (Pts{{200, -1}}));
    EXPECT_EQ(chart.Series(26).DrawColour(), chart.Colours().Compensation1);
    EXPECT_EQ(m.state.ZeroCompensationCaption, "[g.cmp]");
    EXPECT_EQ(view.caption, "Quorvel Pro [p.prj] [g.cmp]");
    EXPECT_TRUE(view.faderCompensationEnabled);
}

TEST_F(ChartCommands, CompensationFilesOfOneSetOrNoneAndRefusedOnes) {
    // Builds one record of kChartRecordSize bytes from a tag, an index and two values.
    auto rec = [](int tag, int index, double a, double b) {
        QByteArray bytes(kChartRecordSize, Qt::Uninitialized);
        EncodeChartRecord({tag, index, a, b}, bytes.data());
        return bytes;
    };
    // Set2 only: Series26 emptied, Series29 filled.
    Fill(chart.Series(26), {{1, 1}});
    // A file with only a tag-29 record fills set 2 and empties set 1's series.
    ASSERT_TRUE(files->LoadCompensation(WriteFile("s2.cmp", rec(29, 0, 300, -3))));
    EXPECT_TRUE(chart.Series(26).IsEmpty());
    EXPECT_EQ(Points(chart.Series(29)), (Pts{{300, -3}}));

    // A chart file holds no compensation points: both emptied, the box enabled.
    view.faderCompensationEnabled = false;
    // A chart file carries no compensation records, so both series end empty and the box is
    // enabled.
    ASSERT_TRUE(files->LoadCompensation(WriteFile("c.drw", FixtureBytes("golden-chart-only.drw"))));
    EXPECT_TRUE(chart.Series(29).IsEmpty());
    EXPECT_TRUE(view.faderCompensationEnabled);

    // Values that are no numbers: refused, series and caption untouched.
    Fill(chart.Series(29), {{5, 5}});
    m.state.ZeroCompensationCaption = "[before.cmp]";
    view.faderCompensationEnabled = false;
    // A valid first record followed by a NaN makes the whole file refused: series 29, the caption
    // and the box stay as they were. The error line is the message text, a space and the path.
    const QString bad = WriteFile("bad.cmp", rec(26, 0, 1, 1) + rec(29, 0, std::nan(""), 1));
    EXPECT_FALSE(files->LoadCompensation(bad));
    EXPECT_EQ(Points(chart.Series(29)), (Pts{{5, 5}}));
    EXPECT_EQ(m.state.ZeroCompensationCaption, "[before.cmp]");
    EXPECT_FALSE(view.faderCompensationEnabled);
    EXPECT_EQ(Messages().back(), MessageText(ChartFileMessage::kNotCompensationFile) + " " + bad);
}

TEST_F(ChartCommands, AMathFileHoldsTheLimitsAndMathAsTheChosenSet) {
    // Series 1 and 7 are filled too, but only the limits, margins and the math go into a math
    // file.
    chart.BottomAxis().SetMinMax(150, 30000);
    for (int n : {2, 5, 14, 15, 7, 1}) Fill(chart.Series(n), {{150, double(n)}});
    Fill(chart.Series(ChartRole::Math), {{150, 1.5}, {160, 2.5}});
    for (int set : {1, 2}) {
        const QString path = Path(QString("math%1.drw").arg(set));
        ASSERT_TRUE(files->SaveMathChartFile(path, set));
        const QByteArray bytes = ReadFile(path);
        std::vector<int> tags;
        // Records are kChartRecordSize bytes each. A run of records with the same tag is counted
        // once, so tags lists the order of the tag runs: for example -1, -2, -3, 2, 5, 14, 15, 7
        // for set 1.
        for (qsizetype i = 0; i < bytes.size() / kChartRecordSize; ++i) {
            const int tag = DecodeChartRecord(bytes.constData() + i * kChartRecordSize).tag;
            if (tags.empty() || tags.back() != tag) tags.push_back(tag);
        }
        // The math points are written under tag 7 for set 1 and tag 9 for set 2. Series 7's own
        // point is not written for set 2.
        EXPECT_EQ(tags, (std::vector<int>{-1, -2, -3, 2, 5, 14, 15, set == 1 ? 7 : 9}));
    }
    // Loaded as "All Data" the math is the set; as a reference, one curve.
    ASSERT_TRUE(files->LoadAllData(Path("math2.drw")));
    EXPECT_EQ(Points(chart.Series(ChartRole::Set2)), (Pts{{150, 1.5}, {160, 2.5}}));
    EXPECT_TRUE(chart.Series(ChartRole::Set1).IsEmpty());
    EXPECT_TRUE(chart.Series(ChartRole::Raw1).IsEmpty());
    EXPECT_EQ(Points(chart.Series(ChartRole::Margin1)), (Pts{{150, 14}}));
    // As a reference trace, math1's two math points fill Trace1Set1 and Trace1Set2 stays empty.
    ASSERT_TRUE(files->LoadReferenceTrace(1, Path("math1.drw")));
    EXPECT_EQ(chart.Series(ChartRole::Trace1Set1).Count(), 2);
    EXPECT_TRUE(chart.Series(ChartRole::Trace1Set2).IsEmpty());

    chart.Series(ChartRole::Math).Clear();
    MainMessagePanel().ClearMessages();
    // An empty Math series still saves successfully and writes one info line.
    ASSERT_TRUE(files->SaveMathChartFile(Path("empty.drw"), 1));
    EXPECT_EQ(Messages(), QStringList{"Info: no math data found"});
}

}  // namespace
}  // namespace quorvel
