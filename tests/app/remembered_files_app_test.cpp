// The project and the packages remembered in "emc_prj.ini" come back at the next start from the
// folder the user took them from, also where a data root holds one folder in two spellings
// ("src/Immunity/" beside "src/immunity/"): the whole program, offscreen, restarted on its data
// root.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "applications/ui/immunity_window.h"
#include "core/ui/main_window.h"
#include "core/virtual_clock.h"
#include "measurement/project_grid_rows.h"
#include "measurement/projects.h"
#include "measurement/ui/project_grid_strip.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/value_list_model.h"
#include "qstring_printer.h"

using namespace quorvel;

namespace {

class RememberedFilesAppTest : public ::testing::Test {
  protected:
    // The program's own first start makes the data folders.
    void SetUp() override { Start(); }
    void TearDown() override {
        windows_.reset();
        app_.reset();
    }
    // A start on the data root, up to the first tick's load of the remembered files.
    void Start() {
        windows_.reset();
        MakeApp(app_, windows_, folder_);
        Main().OnTimer1Tick();
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    void Trigger(const char* entry) {
        QAction* action = Main().MenuAction(QString::fromLatin1(entry));
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
    }
    QString Src() const { return folder_.path() + "/src/"; }
    void Put(const QString& relative, const QByteArray& bytes) {
        const QString path = Src() + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString Box(const char* window, const char* box) {
        QObject* found = windows_->Window(QString::fromLatin1(window))->findChild<QObject*>(box);
        if (auto* labeled = qobject_cast<LabeledEdit*>(found)) return labeled->Edit()->text();
        if (auto* edit = qobject_cast<QLineEdit*>(found)) return edit->text();
        ADD_FAILURE() << box;
        return {};
    }

    VirtualWaits waits_;
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

// One kind of file with a remembered pair: where it lies, how the user loads and saves it, and the
// one value the test follows through it.
struct Kind {
    const char* name;
    const char* mode;  // the Mode entry that makes File > Load/Save serve it; nullptr: its own entries
    const char* load;
    const char* save;
    const char* folder;  // below src/, as the start makes it ("Emc" as a user makes it)
    const char* file;
    const char* text;  // the file, "%1" for the value
};

// The coverage package first: once a project is remembered, the start's project load fills the
// coverage grid from the project's own coverage keys after the package.
const Kind kKinds[] = {
    {"RF coverage", "Power1", "load1", "updateexisting1", "Coverage", "c.cov", "[SetUp2]\r\nFREQ_A=%1\r\n"},
    {"EMC project", nullptr, "load1", "updateexisting1", "Emc", "p.prj",
     "[SetUp]\r\nStart_Hz=%1\r\nSEG1=set1.seg\r\n"},
    {"generator", nullptr, "LoadGeneratorSettings1", "SaveGenratorSettings1", "Generator", "g.gen",
     "[SetUp3]\r\nT0=%1\r\n"},
    {"EN 61000-4-20", nullptr, "LoadEN61000Settings1", "SaveEN61000Settings1", "Temcell", "t.tem",
     "[Setup]\r\nDistEutAnt=%1\r\n"},
    {"immunity", "Immunity1", "load1", "updateexisting1", "Immunity", "i.imm",
     "[SetUp3]\r\nStep_Pct=%1\r\nCAL=cal.icl\r\n"},
};

class RememberedKinds : public RememberedFilesAppTest {
  protected:
    // Where the program shows each kind's value: the project grid, the generator panel, the
    // EN 61000-4-20 window, the coverage grid, the immunity window's test rows.
    QString Shown(const Kind& k) {
        const QByteArray name(k.name);
        if (name == "EMC project") return Project().Value(ProjectRow::ChartStart);
        if (name == "generator") return Box("Form31", "LabeledEdit1");
        if (name == "EN 61000-4-20") return Box("Form22", "Edit3");
        if (name == "RF coverage") return app_->projects->CoverageGrid().Value(CoverageRow::FreqA);
        return windows_->immunityWindow->TestRows().ValueOf("Freq Step Sweep[%]");
    }
    ValueListModel& Project() { return windows_->projectGridStrip->Rows(); }
};

}  // namespace

// Each kind in both spellings of its folder, with a namesake of other content in each: loaded by
// its dialog, or loaded from the one and saved into the other, then the program started again.
// The start brings back the file last picked, and an immunity package's calibration is read from
// the folder the immunity window uses ("src/Immunity/"), whichever folder the package came from.
TEST_F(RememberedKinds, TheNextStartLoadsTheFileThatWasPickedInEitherSpelling) {
    Put("Immunity/cal.icl", "[Data]\r\nLevel=-30\r\nFreq1=1000000\r\nTG1=-14\r\n");
    Put("immunity/cal.icl", "[Data]\r\nLevel=-30\r\nFreq1=1000000\r\nTG1=-13\r\n");
    // The project's segment file: the namesake in the project's own folder is taken.
    for (const char* folder : {"Emc", "emc"}) Put(QString::fromLatin1(folder) + "/set1.seg", "[Data]\r\n");
    for (const Kind& k : kKinds) {
        const QString exact = QString::fromLatin1(k.folder);
        const QString spellings[] = {exact, exact.toLower()};
        for (const bool bySave : {false, true}) {
            for (int to = 0; to < 2; ++to) {
                const QString folder = spellings[to];
                const QString other = spellings[1 - to];
                SCOPED_TRACE(std::string(k.name) + (bySave ? ", saved into " : ", loaded from ") +
                             folder.toStdString());
                const QString text = QString::fromLatin1(k.text);
                Put(folder + "/" + k.file, text.arg(to == 0 ? "11" : "22").toLatin1());
                Put(other + "/" + k.file, text.arg(to == 0 ? "22" : "11").toLatin1());
                if (k.mode != nullptr) Trigger(k.mode);
                dialogs_.QueueFileName(Src() + (bySave ? other : folder) + "/" + k.file);
                Trigger(k.load);
                const QString picked = Shown(k);
                if (bySave) {
                    dialogs_.QueueFileName(Src() + folder + "/" + k.file);
                    Trigger(k.save);
                    // The file it came from now differs from what was saved.
                    Put(other + "/" + k.file, text.arg("33").toLatin1());
                }
                ASSERT_EQ(picked, to == 0 ? (bySave ? "22" : "11") : (bySave ? "11" : "22"));

                Start();
                EXPECT_EQ(Shown(k), picked);
                if (QByteArray(k.name) == "EMC project")
                    EXPECT_EQ(Project().Value(ProjectRow::Seg1Sweep), folder + "/set1.seg");
                if (QByteArray(k.name) == "immunity") {
                    EXPECT_EQ(windows_->immunityWindow->TestRows().ValueOf("Calibration"), "cal.icl");
                    ASSERT_GT(app_->applications->immunity.CalibrationTable.Count(), 0);
                    EXPECT_EQ(app_->applications->immunity.CalibrationTable[1].p, "-14");
                }
            }
        }
    }
}

// An "emc_prj.ini" from Windows, where earlier versions stored a dialog's folder in lower case,
// with only "src/Emc/" and "src/Immunity/" on disk: the start finds both files, and the next
// dialogs open in the folders that are there.
TEST_F(RememberedFilesAppTest, FoldersStoredInLowerCaseByEarlierVersionsStillLoad) {
    Put("Emc/p.prj", "[SetUp]\r\nStart_Hz=4711\r\n");
    Put("Immunity/i.imm", "[SetUp3]\r\nStep_Pct=7\r\n");
    QFile memory(folder_.path() + "/emc_prj.ini");
    ASSERT_TRUE(memory.open(QIODevice::WriteOnly));
    memory.write("[Files]\r\npackage=emc\\\r\nproj=p.prj\r\nimmpackage=immunity\\\r\nimm=i.imm\r\n");
    memory.close();
    Start();
    EXPECT_EQ(windows_->projectGridStrip->Rows().Value(ProjectRow::ChartStart), "4711");
    EXPECT_EQ(windows_->immunityWindow->TestRows().ValueOf("Freq Step Sweep[%]"), "7");

    for (const char* entry : {"load1", "updateexisting1"}) {
        dialogs_.ClearRecords();
        dialogs_.QueueFileName(std::nullopt);
        Trigger(entry);
        ASSERT_EQ(dialogs_.Records().size(), 1) << entry;
        EXPECT_EQ(QDir::cleanPath(dialogs_.Records()[0].file.folder), Src() + "Emc") << entry;
    }
}
