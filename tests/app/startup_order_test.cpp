// The start-up's order in the whole program, offscreen: the first tick comes after every window
// is made, even when a box is shown while they are made; the data folders are walked once a start
// and a link out of the data root is not followed.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/data_file_listing.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/path_rules.h"
#include "core/ui/main_window.h"
#include "datafiles/datafiles_context.h"
#include "datafiles/ui/table_editor_window.h"
#include "measurement/project_grid_rows.h"
#include "measurement/projects.h"
#include "measurement/ui/project_grid_strip.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/value_list_model.h"
#include "qstring_printer.h"

using namespace quorvel;

namespace {

// A user who reads each box for `readMs` before answering: the program's event loop runs, and
// its timers with it, as under a real box.
class SlowReader : public ScriptedDialogs {
  public:
    DialogButton Ask(const MessageBoxRequest& request) override {
        if (readMs > 0) {
            QEventLoop loop;
            QTimer::singleShot(readMs, &loop, [&loop] { loop.exit(2); });
            heldLoops.push_back(loop.exec());
        }
        return ScriptedDialogs::Ask(request);
    }
    int readMs = 0;
    std::vector<int> heldLoops;  // 2: the box was held its whole time
};

// The first tick's project loads, passed on to the program's own, with the number of windows
// made by then (0: the windows were still being made).
class RecordedLoads : public ProjectLoads {
  public:
    void LoadLastProject() override {
        windowsAtLoad.push_back(windows != nullptr ? windows->InOrder().size() : 0);
        app->projects->LoadLastProject();
    }
    void CopySegments(bool realTime) override { app->projects->CopySegments(realTime); }

    AppContext* app = nullptr;
    AppWindows* windows = nullptr;  // once the windows are made
    std::vector<qsizetype> windowsAtLoad;
};

const QByteArray kTableHead =
    "[Application]\r\nSoftware=Halvek QN-X47-F28\r\n[General]\r\nLevel_Interplot_Mode=lin\r\n";

class StartupOrderTest : public ::testing::Test {
  protected:
    void SetUp() override { root_ = folder_.path() + "/"; }
    void Put(const QString& relative, const QByteArray& bytes) {
        const QString path = root_ + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A remembered project naming a limit, a cable table and a report.
    void PutProject() {
        Put("quorvel.ini", "[Option]\r\nLoadLastProj=1\r\n");
        Put("src/a.lim", kTableHead + "[Data]\r\nFreq1=150000\r\nLev1=40\r\nFreq2=300000\r\nLev2=50\r\n");
        Put("src/comp/b.cac", kTableHead + "[Data]\r\nFreq1=150000\r\nLev1=1\r\nFreq2=300000\r\nLev2=2\r\n");
        Put("src/p.prj", "[SetUp]\r\nLIM1=a.lim\r\nCABLE=b.cac\r\nREP=other.rep\r\n");
        Put("emc_prj.ini", "[Files]\r\npackage=\r\nproj=p.prj\r\n");
    }
    void Start() {
        app_ = std::make_unique<AppContext>();
        MainMessagePanel().ClearMessages();
        loads_.app = app_.get();
        app_->core.projects.Set(&loads_);
        windows_ = CreateAppWindows(*app_, root_, {});
        loads_.windows = windows_.get();
    }
    MainWindow& Main() { return *windows_->mainWindow; }
    ValueListModel& Grid() { return windows_->projectGridStrip->Rows(); }
    bool PanelHas(const QString& text) {
        for (const MessageLine& line : MainMessagePanel().Lines())
            if (line.text == text) return true;
        return false;
    }

    QTemporaryDir folder_;
    QString root_;
    SlowReader dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    RecordedLoads loads_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;  // before the context it works on
};

}  // namespace

// The immunity window's creation loads the remembered current probe, whose table is refused with
// a box; the user reads it for two seconds. Timer1 runs since the EN 61000-4-20 window was made,
// but its first tick (the last project, the main window shown, FirstShown) comes only once every
// window exists and the start-up benchmark's report listens: the start ends with "shown".
TEST_F(StartupOrderTest, FirstTickWaitsForEveryWindowWhenABoxIsShownWhileTheyAreMade) {
    PutProject();
    Put("src/probe.lsc", kTableHead +
                             "[I2E]\r\nLength=0\r\nDistance=0\r\n[Data]\r\nFreq1=150000\r\nLev1=40\r\n"
                             "Freq2=158000\r\nLev2=40\r\nFreq3=158000\r\nLev3=50\r\n");
    QByteArray package;
    for (int n = 0; n < 4; ++n) package += "[Setup" + QByteArray::number(n) + "]\r\nProbe=probe.lsc\r\n";
    Put("src/immunity/t.imm", package);
    Put("emc_prj.ini", "[Files]\r\npackage=\r\nproj=p.prj\r\nimmpackage=immunity\\\r\nimm=t.imm\r\n");

    dialogs_.readMs = 2000;
    Start();
    ASSERT_EQ(dialogs_.Texts(), QStringList{"error in data definition: 3 158000 158000 40 50"});
    EXPECT_EQ(dialogs_.heldLoops, std::vector<int>{2});
    EXPECT_TRUE(loads_.windowsAtLoad.empty());
    EXPECT_FALSE(Main().isVisible());
    EXPECT_TRUE(Main().Timer1().isActive());

    QBuffer report;
    report.open(QIODevice::WriteOnly);
    EndAfterFirstShown(*windows_, report);
    QTimer neverShown;  // ends the loop only when the window never shows
    neverShown.setSingleShot(true);
    QObject::connect(&neverShown, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    neverShown.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(report.data(), "created\nshown\n");
    EXPECT_EQ(loads_.windowsAtLoad, std::vector<qsizetype>{23});
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(Grid().Value(ProjectRow::Limit1), "a.lim");
    EXPECT_EQ(dialogs_.Texts().size(), 1);
}

// The main window's pick lists, the immunity window's lists and the first tick's project rows
// come from one walk of the data-file folder; "rep" is a link out of the data root (as to "/"),
// which is neither walked nor searched.
TEST_F(StartupOrderTest, AStartWalksTheDataFolderOnceAndNoLinkOutOfTheDataRoot) {
    PutProject();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(elsewhere.path() + "/reports"));
    QFile other(elsewhere.path() + "/reports/other.rep");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/reports", root_ + "rep"));
    Put("src/immunity/cal.icl", "[Data]\r\nFreq1=1000\r\n");

    Start();
    Main().OnTimer1Tick();
    const DataFileListing& files = app_->core.files;
    const QString src = WithTrailingSlash(app_->core.paths.DataFileFolder);
    EXPECT_EQ(files.Walks(src), 1);
    EXPECT_EQ(files.Walks(root_ + "rep/"), 1);
    EXPECT_EQ(files.Walks(), 2);

    EXPECT_EQ(app_->core.state.Files.LimFileList, (QStringList{"none", "a.lim"}));
    EXPECT_EQ(app_->core.state.Files.CacFileList, (QStringList{"none", "comp/b.cac"}));
    EXPECT_EQ(app_->core.state.Files.RepFileList, QStringList{"none"});
    EXPECT_EQ(Grid().Value(ProjectRow::Limit1), "a.lim");
    EXPECT_EQ(Grid().Value(ProjectRow::Cable), "comp/b.cac");
    EXPECT_EQ(Grid().Value(ProjectRow::Report), "none");
    EXPECT_TRUE(PanelHas(MessageText(kLinkOutOfDataRootText) + " " + root_ + "rep/"));
}

// After the start every look-up walks afresh: a table saved later is in the pick lists when the
// table editor closes, and a project loaded later finds it.
TEST_F(StartupOrderTest, FilesSavedAfterTheStartAreFoundAsBefore) {
    PutProject();
    Start();
    Main().OnTimer1Tick();

    Put("src/later/new.lim", kTableHead + "[Data]\r\nFreq1=150000\r\nLev1=30\r\nFreq2=300000\r\nLev2=35\r\n");
    Main().MenuAction("EditCable1")->trigger();
    windows_->tableEditor->close();
    EXPECT_EQ(Grid().PickList(ProjectRow::Limit1), (QStringList{"none", "a.lim", "later/new.lim"}));

    Put("src/q.prj", "[SetUp]\r\nLIM1=new.lim\r\n");
    dialogs_.QueueFileName(root_ + "src/q.prj");
    Main().MenuAction("load1")->trigger();
    EXPECT_EQ(Grid().Value(ProjectRow::Limit1), "later/new.lim");
}
