// Packages of the other work modes: round trips through the stand-in windows, defaults, folders,
// captions and the memory keys.

#include "project_fixture.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/data_paths.h"
#include "core/settings_files.h"
#include "guarded_child.h"

namespace quorvel {
namespace {

class PackagesTest : public ProjectFixture {
  protected:
    // Reads a key of the [Files] section in the remembered-project file. The "<missing>" default
    // tells an absent key apart from an empty value, for example "tempackage" for a package at the
    // data root.
    QString Memory(const char* key) {
        return IniFile(core.paths.LastProjectPath).ReadString("Files", key, "<missing>");
    }
    MemoryPackageControls generator;
    MemoryPackageControls tem;
    MemoryImmunityControls immunity;
    MemoryPackageLines coverageLines;
    void SetUp() override {
        ProjectFixture::SetUp();
        projects->generator.Set(&generator);
        projects->tem.Set(&tem);
        projects->immunity.Set(&immunity);
        projects->coverageLines.Set(&coverageLines);
    }
    // The lines the mode's own window shows: the coverage frame's memo2, the generator panel's
    // Memo1, the immunity window's Memo1; the EN 61000-4-20 window has none.
    QStringList WindowLines(PackageKind kind) const {
        switch (kind) {
            case PackageKind::Coverage:
                return coverageLines.lines;
            case PackageKind::Generator:
                return generator.lines;
            case PackageKind::Immunity:
                return immunity.memo;
            case PackageKind::Tem:
                break;
        }
        return tem.lines;
    }
    // Clears all four lists so a looped case sees only the lines of its own action.
    void ClearWindowLines() {
        coverageLines.lines.clear();
        generator.lines.clear();
        immunity.memo.clear();
        tem.lines.clear();
    }
};

// The mode windows cover the main window's messages: what a package's save or load could not do
// is told in the mode's window as well (the EN 61000-4-20 window lies beside the main window).
struct ModePackage {
    PackageKind kind;
    const char* file;  // under the data root
    // False only for the EN 61000-4-20 package, whose window lies beside the main window and is
    // not given the message.
    bool windowTold;
};

constexpr ModePackage kModePackages[] = {
    {PackageKind::Coverage, "src/Coverage/c.cov", true},
    {PackageKind::Generator, "src/Generator/g.gen", true},
    {PackageKind::Immunity, "src/Immunity/i.imm", true},
    {PackageKind::Tem, "src/t.tem", false},
};

TEST_F(PackagesTest, AFailedSaveGivesItsReasonInTheMessagesAndTheModesWindow) {
    for (const ModePackage& p : kModePackages) {
        SCOPED_TRACE(p.file);
        // A folder where the package should be: it cannot be written.
        const QString path = root.path() + "/" + p.file;
        QDir().mkpath(path);
        MainMessagePanel().ClearMessages();
        ClearWindowLines();
        dialogs.QueueFileName(path);
        projects->SavePackage(p.kind);
        const QString line = MessageText(project_text::kProjectNotSaved) + " " + path +
                             " (not written, because it is not a regular file)";
        EXPECT_EQ(LinesOf(project_text::kProjectNotSaved), QStringList{line});
        EXPECT_EQ(WindowLines(p.kind), p.windowTold ? QStringList{line} : QStringList());
    }
}

// A package that is there but is not read is refused: its line is told in the mode's window, and
// the window keeps what the user typed, its caption and the remembered package; the immunity
// window keeps its messages and does not say "loaded".
TEST_F(PackagesTest, APackageNotReadIsToldInTheModesWindowAndChangesNothing) {
    for (const ModePackage& p : kModePackages) {
        SCOPED_TRACE(p.file);
        const QString path = root.path() + "/" + p.file;
        QDir().mkpath(QFileInfo(path).path());
        // A FIFO at the package path would block an open. The load therefore runs in a guarded
        // child, and the child returns everything to check as one joined string.
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const test::ChildOutcome outcome = test::RunInGuardedChild([&] {
            MainMessagePanel().ClearMessages();
            ClearWindowLines();
            coverage.SetValue(CoverageRow::Rbw, "120000");
            generator.SetText("LabeledEdit1", "25");
            tem.SetText("Edit3", "10");
            immunity.SetText(kImmunityStepRow, "5");
            immunity.SetSetup(2, {"1", "2", "3"});
            view.caption = "typed";
            tem.caption = "typed";
            dialogs.QueueFileName(path);
            projects->LoadPackage(p.kind);
            // These are the values typed before the load, which must come back unchanged.
            // Setup(2).Stop is the second of {"1","2","3"}, and the last entry is "0" because the
            // memory file was never created.
            const QStringList kept{coverage.Value(CoverageRow::Rbw),
                                   generator.Text("LabeledEdit1"),
                                   tem.Text("Edit3"),
                                   immunity.Text(kImmunityStepRow),
                                   immunity.Setup(2).Stop,
                                   view.caption,
                                   tem.caption,
                                   QString::number(QFile::exists(core.paths.LastProjectPath))};
            return LinesOf(kFileNotReadText).join(u'|') + u'#' + WindowLines(p.kind).join(u'|') + u'#' +
                   kept.join(u',');
        });
        ASSERT_TRUE(outcome.returned) << outcome.text.toStdString();
        const QString line = "Error: file not read, taken as missing: " + path + " (not a regular file)";
        EXPECT_EQ(outcome.text,
                  line + u'#' + (p.windowTold ? line : QString()) + "#120000,25,10,5,2,typed,typed,0");
    }
}

TEST_F(PackagesTest, AMemoryOverItsCapIsNamedAsTheSettingsFileInTheModesWindowAfterASaveOrLoad) {
    QFile big(core.paths.LastProjectPath);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The comment padding alone is kMaxSettingsFileBytes long, so with the header the file is over
    // the cap and cannot be read back for the rewrite.
    big.write("[Files]\r\n; " + QByteArray(kMaxSettingsFileBytes, 'x') + "\r\n");
    big.close();
    const QString line = MessageText(kSettingsNotWrittenText) + " " + core.paths.LastProjectPath +
                         " (not written, because the existing file could not be read (larger than 1 MB))";
    for (const ModePackage& p : kModePackages) {
        SCOPED_TRACE(p.file);
        const QString path = root.path() + "/" + p.file;
        QDir().mkpath(QFileInfo(path).path());
        // Save runs before load, so the load reads the package the save just wrote. Only the
        // memory update fails: no not-saved line appears, but exactly one settings line does. For
        // an immunity load, the mode window also gets its "loaded" line first.
        for (const bool save : {true, false}) {
            SCOPED_TRACE(save ? "save" : "load");
            MainMessagePanel().ClearMessages();
            ClearWindowLines();
            dialogs.QueueFileName(path);
            save ? projects->SavePackage(p.kind) : projects->LoadPackage(p.kind);
            EXPECT_TRUE(QFileInfo(path).isFile());
            EXPECT_EQ(LinesOf(project_text::kProjectNotSaved), QStringList());
            EXPECT_EQ(LinesOf(kSettingsNotWrittenText), QStringList{line});
            QStringList told;
            if (p.windowTold) told << line;
            if (p.kind == PackageKind::Immunity && !save) told.prepend("Info: Project i.imm loaded");
            EXPECT_EQ(WindowLines(p.kind), told);
        }
    }
}

TEST_F(PackagesTest, KeysAreSpelledOutOnceWithTheirDefaults) {
    const auto gen = GeneratorPackageKeys();
    // 68 keys in all. Index 10 is the first fixed frequency and index 21 is the twelfth (10 + 11).
    // Within band 6 the dwell key comes before the level key, and index 64 is the first key of
    // section SetUp4.
    ASSERT_EQ(gen.size(), 10u + 24u + 30u + 4u);
    EXPECT_STREQ(gen[10].key, "FixFreq1Hz");
    EXPECT_STREQ(gen[10].control, "Edit6");
    EXPECT_STREQ(gen[21].key, "FixFreq12Hz");
    EXPECT_STREQ(gen[21].def, "900.000.000");
    EXPECT_STREQ(gen[63].key, "Band6dBm");
    EXPECT_STREQ(gen[62].key, "Band6DwellSec");
    EXPECT_STREQ(gen[62].def, "10000");
    EXPECT_STREQ(gen[64].section, "SetUp4");
}

TEST_F(PackagesTest, EachKindRoundTripsThroughItsFile) {
    // Each control gets its own key's name plus a suffix, so a key saved into or read from the
    // wrong control shows up as a mismatch.
    for (const PackageKey& k : GeneratorPackageKeys()) generator.SetText(k.control, QString(k.key) + ".1");
    for (const PackageKey& k : TemPackageKeys()) tem.SetText(k.control, QString(k.key) + "2");
    for (int row = 1; row <= coverage.RowCount(); ++row) coverage.SetValue(row, "v" + QString::number(row));
    const struct {
        PackageKind kind;
        const char* file;
    } kinds[] = {{PackageKind::Generator, "src/Generator/g.gen"},
                 {PackageKind::Tem, "src/t.tem"},
                 {PackageKind::Coverage, "src/Coverage/c.cov"}};
    QDir(root.path()).mkpath("src/Generator");
    QDir(root.path()).mkpath("src/Coverage");
    for (const auto& k : kinds) {
        dialogs.QueueFileName(root.path() + "/" + k.file);
        projects->SavePackage(k.kind);
    }
    generator.values.clear();
    tem.values.clear();
    for (int row = 1; row <= coverage.RowCount(); ++row) coverage.SetValue(row, "");
    for (const auto& k : kinds) {
        dialogs.QueueFileName(root.path() + "/" + k.file);
        projects->LoadPackage(k.kind);
    }
    for (const PackageKey& k : GeneratorPackageKeys())
        EXPECT_EQ(generator.Text(k.control), QString(k.key) + ".1");
    for (const PackageKey& k : TemPackageKeys()) EXPECT_EQ(tem.Text(k.control), QString(k.key) + "2");
    EXPECT_EQ(coverage.Value(CoverageRow::FreqA), "v1");
    EXPECT_EQ(coverage.Value(CoverageRow::Attenuator), "v14");
    // The memory keeps the folder under the data root with a backslash and the file name
    // separately. A package at the root remembers an empty folder.
    EXPECT_EQ(Memory("genpackage"), "Generator\\");
    EXPECT_EQ(Memory("gen"), "g.gen");
    EXPECT_EQ(Memory("tempackage"), "");
    // ConfigParser is indexed by lower-case section names. The first setup line and the last
    // setup4 line confirm key order and the values written.
    EXPECT_EQ(ConfigParser(root.path() + "/src/t.tem")["setup"].front(), "DistEutAnt=DistEutAnt2");
    EXPECT_EQ(ConfigParser(root.path() + "/src/Generator/g.gen")["setup4"].back(), "Amp_inc=Amp_inc.1");
}

TEST_F(PackagesTest, MissingKeysReadAsTheDefaults) {
    // Each file has only one or two keys. Everything else must come out as its default: "T0=5"
    // fills LabeledEdit1, an empty ATT reads as "auto", and "RBW=1.000" reads as 1000.
    Write("src/g.gen", "[SetUp3]\nT0=5\n");
    Write("src/t.tem", "[Setup]\nFkhz=7\n");
    Write("src/c.cov", "[SetUp2]\nATT=\nRBW=1.000\n");
    const struct {
        PackageKind kind;
        const char* file;
    } kinds[] = {{PackageKind::Generator, "src/g.gen"},
                 {PackageKind::Tem, "src/t.tem"},
                 {PackageKind::Coverage, "src/c.cov"}};
    for (const auto& k : kinds) {
        dialogs.QueueFileName(root.path() + "/" + k.file);
        projects->LoadPackage(k.kind);
    }
    EXPECT_EQ(generator.Text("LabeledEdit1"), "5");
    EXPECT_EQ(generator.Text("LabeledEdit2"), "150.000");
    EXPECT_EQ(generator.Text("Edit48"), "10000");
    EXPECT_EQ(generator.Text("Edit43"), "1000");
    EXPECT_EQ(generator.Text("LabeledEdit19"), "100.000");
    EXPECT_EQ(tem.Text("Edit3"), "3");
    EXPECT_EQ(tem.Text("Edit1"), "0.10");
    EXPECT_EQ(tem.Text("Edit8"), "7");
    EXPECT_EQ(coverage.Value(CoverageRow::Attenuator), "auto");
    EXPECT_EQ(coverage.Value(CoverageRow::Rbw), "1000");
    EXPECT_EQ(coverage.Value(CoverageRow::FreqC), "160000000");
}

// A package that is a FIFO would block the load (at start-up too, for the remembered one), a link
// to /dev/zero would be read until memory runs out: it is refused with a red line, and the window
// keeps its values.
TEST_F(PackagesTest, APackageThatIsAFifoOrALinkToTheZeroDeviceIsRefusedWithALine) {
    QDir(root.path()).mkpath("src");
    const QString fifo = root.path() + "/src/f.tem";
    const QString zero = root.path() + "/src/z.tem";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A link to /dev/zero would never reach end of file, so it is loaded in the guarded child just
    // like the FIFO. Both must leave Edit3 at 10 and write one "not read" line.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    tem.SetText("Edit3", "10");
    for (const QString& path : {fifo, zero}) {
        SCOPED_TRACE(path.toStdString());
        const test::ChildOutcome outcome = test::RunInGuardedChild([&] {
            dialogs.QueueFileName(path);
            projects->LoadPackage(PackageKind::Tem);
            return tem.Text("Edit3") + u'|' + LinesOf(kFileNotReadText).join(u'|');
        });
        ASSERT_TRUE(outcome.returned) << outcome.text.toStdString();
        EXPECT_EQ(outcome.text,
                  "10|Error: file not read, taken as missing: " + path + " (not a regular file)");
    }
}

TEST_F(PackagesTest, ImmunitySetUpsComeFromTheirSectionsAndTheSharedRowsFromTheLast) {
    // Set-up n holds "n00", "n01" and "n02". The set-up shown when saving (2) does not decide the
    // layout: each set-up goes to its own section, and the shared rows are written only into the
    // last section, setup3.
    for (int n = 0; n < 4; ++n)
        immunity.SetSetup(n,
                          {QString::number(n) + "00", QString::number(n) + "01", QString::number(n) + "02"});
    immunity.currentSetup = 2;
    immunity.SetText(kImmunityBridgeRow, "bridge/vswr.cal");
    immunity.SetText(kImmunityStepRow, "2");
    immunity.SetText(kImmunityDwellRow, "3");
    immunity.SetText(kImmunityModeRow, "single");
    immunity.SetText(kImmunityCalRow, "cal/c1.cal");
    immunity.SetText(kImmunityProbeRow, "probe.lsc");
    QDir(root.path()).mkpath("src/Immunity");
    dialogs.QueueFileName(root.path() + "/src/Immunity/i.imm");
    projects->SavePackage(PackageKind::Immunity);
    EXPECT_EQ(ConfigParser(root.path() + "/src/Immunity/i.imm")["setup3"],
              QStringList({"Start_Hz=300", "Stop_Hz=301", "Single=302", "Step_Pct=2", "Dwell=3",
                           "Mode=single", "CAL=cal/c1.cal", "Probe=probe.lsc"}));

    immunity = MemoryImmunityControls{};
    immunity.currentSetup = 0;
    dialogs.QueueFileName(root.path() + "/src/Immunity/i.imm");
    projects->LoadPackage(PackageKind::Immunity);
    EXPECT_EQ(immunity.Text(kImmunityStartRow), "000");
    EXPECT_EQ(immunity.Text(kImmunitySingleRow), "002");
    EXPECT_EQ(immunity.Setup(2), (ImmunitySetup{"200", "201", "202"}));
    EXPECT_EQ(immunity.Text(kImmunityModeRow), "single");
    // The files keep their sub-folders.
    EXPECT_EQ(immunity.Text(kImmunityCalRow), "cal/c1.cal");
    EXPECT_EQ(immunity.Text(kImmunityBridgeRow), "bridge/vswr.cal");
    EXPECT_EQ(immunity.memo, QStringList{"Info: Project i.imm loaded"});

    // A file without set-ups gives each its own defaults.
    Write("src/Immunity/e.imm", "[SetUp]\n");
    dialogs.QueueFileName(root.path() + "/src/Immunity/e.imm");
    projects->LoadPackage(PackageKind::Immunity);
    EXPECT_EQ(immunity.Setup(2), (ImmunitySetup{"1000000", "400000000", "1000000"}));
    EXPECT_EQ(immunity.Text(kImmunityBridgeRow), "none");
    EXPECT_EQ(immunity.Text(kImmunityProbeRow), "none");
}

TEST_F(PackagesTest, DialogsStartInTheKindsFolderWithItsDefaultName) {
    // A cancelled dialog still records where it opened. Without a Generator folder it opens at the
    // data folder with the default name. Once the folder exists, it opens inside it.
    dialogs.QueueFileName(std::nullopt);
    projects->SavePackage(PackageKind::Generator);
    EXPECT_EQ(dialogs.Records().back().file.folder, core.paths.DataFileFolder);
    EXPECT_EQ(dialogs.Records().back().file.fileName, "test.gen");
    QDir(root.path()).mkpath("src/Generator");
    QDir(root.path()).mkpath("src/Temcell");
    dialogs.QueueFileName(std::nullopt);
    projects->SavePackage(PackageKind::Generator);
    EXPECT_EQ(dialogs.Records().back().file.folder, core.paths.DataFileFolder + "Generator/");
    // The EN 61000-4-20 saver has no default-folder step; its loader has.
    dialogs.QueueFileName(std::nullopt);
    projects->SavePackage(PackageKind::Tem);
    EXPECT_EQ(dialogs.Records().back().file.folder, core.paths.DataFileFolder);
    EXPECT_EQ(dialogs.Records().back().file.fileName, "test.tem");
    dialogs.QueueFileName(std::nullopt);
    projects->LoadPackage(PackageKind::Tem);
    EXPECT_EQ(dialogs.Records().back().file.folder, core.paths.DataFileFolder + "Temcell/");
    EXPECT_EQ(Memory("tem"), "<missing>");  // a cancelled dialog leaves the memory alone
}

// The coverage caption uses two spaces and the folder with a backslash. The mode caption slot
// holds the same text. Saving and loading the EN 61000-4-20 package differ by one space, and only
// that load writes message 124, once.
TEST_F(PackagesTest, CaptionsOnSaveAndLoad) {
    QDir(root.path()).mkpath("src/Coverage");
    dialogs.QueueFileName(root.path() + "/src/Coverage/c.cov");
    projects->SavePackage(PackageKind::Coverage);
    EXPECT_EQ(view.caption, "Quorvel  [Coverage\\ c.cov]");
    EXPECT_EQ(core.frame.ModeCaptionTexts[1], view.caption);
    dialogs.QueueFileName(root.path() + "/src/Coverage/c.cov");
    projects->LoadPackage(PackageKind::Coverage);
    EXPECT_EQ(view.caption, "Quorvel  [Coverage\\ c.cov]");

    dialogs.QueueFileName(root.path() + "/src/t.tem");
    projects->SavePackage(PackageKind::Tem);
    EXPECT_EQ(tem.caption, "EN 61000-4-20 Mode  [ t.tem]");
    dialogs.QueueFileName(root.path() + "/src/t.tem");
    projects->LoadPackage(PackageKind::Tem);
    EXPECT_EQ(tem.caption, "EN 61000-4-20 Mode [ t.tem]");
    EXPECT_EQ(LinesOf(124).size(), 1);
    EXPECT_EQ(view.caption, "Quorvel  [Coverage\\ c.cov]");
}

// With auto-load on, the remembered pairs are loaded without any dialog. The project is loaded
// last, so its FREQ_A of 2 replaces the coverage package's 1.
TEST_F(PackagesTest, TheStartUpLoadsPackagesBeforeTheProjectWithoutDialogs) {
    Write("src/Generator/g.gen", "[SetUp3]\nT0=9\n");
    Write("src/c.cov", "[SetUp2]\nFREQ_A=1\n");
    Write("src/Immunity/i.imm", "[SetUp0]\nStart_Hz=7\n");
    Write("src/t.tem", "[Setup]\nDistEutAnt=10\n");
    Write("src/p.prj", "[SetUp]\nLIM1=none\n[SetUp2]\nFREQ_A=2\n");
    Write("emc_prj.ini",
          "[Files]\ngenpackage=Generator\\\ngen=g.gen\ncovpackage=\ncov=c.cov\nimmpackage=Immunity\\\nimm=i."
          "imm\n"
          "tempackage=\ntem=t.tem\npackage=\nproj=p.prj\n");
    core.frame.AutoLoadActive = true;
    projects->LoadLastProject();
    EXPECT_TRUE(dialogs.Records().isEmpty());
    EXPECT_EQ(generator.Text("LabeledEdit1"), "9");
    EXPECT_EQ(immunity.Setup(0).Start, "7");
    EXPECT_EQ(tem.Text("Edit3"), "10");
    // The caption names the file as after the dialog; no "tem settings loaded" line.
    EXPECT_EQ(tem.caption, "EN 61000-4-20 Mode [ t.tem]");
    EXPECT_TRUE(LinesOf(124).isEmpty());
    // The project comes last: its coverage rows win over the package's.
    EXPECT_EQ(coverage.Value(CoverageRow::FreqA), "2");
    EXPECT_EQ(projects->state.ProjectStampText, "[ p.prj]");
    EXPECT_EQ(core.frame.ModeCaptionTexts[2], "Quorvel  [Generator\\ g.gen]");
}

// Opens and rewrites of "emc_prj.ini" while an action runs, seen by the kernel.
class MemoryAccesses {
  public:
    // Non-blocking, so Take's read loop ends with -1 once the queue is empty instead of waiting.
    // The folder is watched rather than the file because a rewrite replaces the file, which the
    // kernel reports as IN_MOVED_TO.
    explicit MemoryAccesses(const QString& folder) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The closes too: the kernel merges an event with the one before it when they are alike.
        watch_ =
            inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE | IN_MOVED_TO);
    }
    ~MemoryAccesses() { ::close(fd_); }
    // inotify_init1 and inotify_add_watch return -1 on failure, and a test without a watch could
    // not count anything.
    bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
    // {opens, rewrites} since the last call.
    std::pair<int, int> Take() {
        std::pair<int, int> seen{0, 0};
        // Aligned for inotify_event so the header can be read in place at each event's start.
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0 && std::string(event->name) == "emc_prj.ini") {
                    if (event->mask & IN_OPEN) ++seen.first;
                    if (event->mask & IN_MOVED_TO) ++seen.second;
                }
                // The name length includes any padding the kernel adds, so this lands on the next
                // event's header.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return seen;
    }

  private:
    int fd_ = -1;
    int watch_ = -1;
};

// The start-up's project load with its four packages reads the memory once, and writes nothing
// when no remembered pair changed; a load from the dialog reads it once and writes it once.
TEST_F(PackagesTest, AProjectLoadWithItsPackagesReadsTheMemoryOnce) {
    Write("src/Generator/g.gen", "[SetUp3]\nT0=9\n");
    Write("src/c.cov", "[SetUp2]\nFREQ_A=1\n");
    Write("src/Immunity/i.imm", "[SetUp0]\nStart_Hz=7\n");
    Write("src/t.tem", "[Setup]\nDistEutAnt=10\n");
    Write("src/p.prj", "[SetUp]\nLIM1=none\n");
    Write("src/Emc/q.prj", "[SetUp]\nLIM1=none\n");
    Write("emc_prj.ini",
          "[Files]\ngenpackage=Generator\\\ngen=g.gen\ncovpackage=\ncov=c.cov\nimmpackage=Immunity\\\nimm=i."
          "imm\n"
          "tempackage=\ntem=t.tem\npackage=\nproj=p.prj\n");
    MemoryAccesses accesses(root.path());
    ASSERT_TRUE(accesses.Watching());
    core.frame.AutoLoadActive = true;
    projects->LoadLastProject();
    EXPECT_EQ(tem.Text("Edit3"), "10");
    // The start-up reads the memory once and writes nothing, since every remembered pair already
    // matched. A project loaded from the dialog reads it once and rewrites it once, with the
    // project's folder "Emc\\". The generator pair stays as it was.
    EXPECT_EQ(accesses.Take(), (std::pair{1, 0}));

    core.frame.AutoLoadActive = false;
    dialogs.QueueFileName(root.path() + "/src/Emc/q.prj");
    projects->LoadProjectFile();
    EXPECT_EQ(accesses.Take(), (std::pair{1, 1}));
    EXPECT_EQ(Memory("proj"), "q.prj");
    EXPECT_EQ(Memory("package"), "Emc\\");
    EXPECT_EQ(Memory("gen"), "g.gen");
}

TEST_F(PackagesTest, TheMemoryRewriteKeepsTheRememberedProjectsName) {
    // "emc_prj.ini" as this program writes it (UTF-8) naming "Pr\u00FCfung.prj", with one
    // Windows-1252 byte in a comment line and no immpackage key: the immunity package's load
    // adds the key, and the project's name must come through the rewrite as it was.
    Write(QString::fromUtf8("src/Pr\u00FCfung.prj"), "[SetUp]\nLIM1=none\n");
    Write("src/Immunity/i.imm", "[SetUp0]\nStart_Hz=7\n");
    {
        QFile memory(core.paths.LastProjectPath);
        ASSERT_TRUE(memory.open(QIODevice::WriteOnly));
        memory.write(
            "[Files]\r\n; Pr\xFC"
            "fstand B\r\npackage=\r\nproj=Pr\xC3\xBC"
            "fung.prj\r\n");
    }
    dialogs.QueueFileName(root.path() + "/src/Immunity/i.imm");
    // The immunity load must add the missing imm key. The UTF-8 project name must come back
    // unchanged, and loading it must give the project stamp with that same name.
    projects->LoadPackage(PackageKind::Immunity);
    EXPECT_EQ(Memory("imm"), "i.imm");
    EXPECT_EQ(Memory("proj"), QString::fromUtf8("Pr\u00FCfung.prj"));
    core.frame.AutoLoadActive = true;
    projects->LoadLastProject();
    EXPECT_EQ(projects->state.ProjectStampText, QString::fromUtf8("[ Pr\u00FCfung.prj]"));
}

TEST_F(PackagesTest, AFailedPackageSaveKeepsTheOldFile) {
    const QString path = Write("src/t.tem", "[Setup]\nDistEutAnt=10\n");
    tem.SetText("Edit3", "99");
    // The temporary file cannot be made beside a name this long.
    const QString tooLong = root.path() + "/src/" + QString(300, 'x') + ".tem";
    dialogs.QueueFileName(tooLong);
    projects->SavePackage(PackageKind::Tem);
    EXPECT_EQ(LinesOf(project_text::kProjectNotSaved).size(), 1);
    EXPECT_EQ(Memory("tem"), "<missing>");
    EXPECT_TRUE(Read("src/t.tem").contains("DistEutAnt=10"));
}

}  // namespace
}  // namespace quorvel
