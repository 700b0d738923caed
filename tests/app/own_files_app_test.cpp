// The files the program writes on its own, without a dialog, in the whole program offscreen: the
// settings ("quorvel.ini" on Apply), the remembered project ("emc_prj.ini" on a project load) and
// the event log at the close never go through a link out of the data root, to nothing or in a
// loop; each such link gets one line. A file the user names in a dialog follows links as on any
// desktop: a chart saved into an "out" linked elsewhere lands there.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/data_file_listing.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/settings_files.h"
#include "core/ui/main_window.h"
#include "core/ui/options_window.h"
#include "measurement/project_state.h"
#include "measurement/projects.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "red_lines.h"
#include "waiting_fifo.h"

using namespace quorvel;

namespace {

enum class LinkKind { Out, ToNothing, Loop };

const QByteArray kForeign(4100, 'x');  // a file of someone else's, outside the data root

class OwnFilesAppTest : public ::testing::Test {
  protected:
    void TearDown() override {
        windows_.reset();
        app_.reset();
    }
    QString Root() const { return data_.path() + "/"; }
    // A link at `path` of that kind; for Out the target holds kForeign.
    void MakeLink(const QString& path, LinkKind kind) {
        const QString name = QFileInfo(path).fileName();
        QString target = path;  // a loop: the link names itself
        if (kind == LinkKind::Out) {
            target = outside_.path() + "/" + name;
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kForeign);
        } else if (kind == LinkKind::ToNothing) {
            target = outside_.path() + "/gone-" + name;
        }
        ASSERT_TRUE(QFile::link(target, path));
    }
    // Outside the data root: only the foreign files, unchanged.
    void ExpectOutsideUntouched(const QStringList& names) {
        EXPECT_EQ(QDir(outside_.path())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                  names);
        for (const QString& name : names) {
            QFile f(outside_.path() + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), kForeign) << name.toStdString();
        }
    }
    MainWindow& Main() { return *windows_->mainWindow; }

    QTemporaryDir data_;
    QTemporaryDir outside_;
    ScriptedDialogs dialogs_;
    ScopedAppDialogs dialogsScope_{dialogs_};
    RecordedExit exit_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

TEST_F(OwnFilesAppTest, SettingsRememberedProjectAndEventLogGoThroughNoLinkItDoesNotFollow) {
    const struct {
        const char* name;
        LinkKind kind;
    } cases[] = {{"out of the data root", LinkKind::Out},
                 {"to nothing", LinkKind::ToNothing},
                 {"in a loop", LinkKind::Loop}};
    const QString link404 = MessageText(404) + " ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows_.reset();
        app_.reset();
        QDir(Root()).removeRecursively();
        QDir(outside_.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Root() + "out"));
        ASSERT_TRUE(QDir().mkpath(Root() + "src"));
        ASSERT_TRUE(QDir().mkpath(outside_.path()));
        {
            QFile prj(Root() + "src/bench.prj");
            ASSERT_TRUE(prj.open(QIODevice::WriteOnly));
            prj.write("[SetUp]\r\nStart_Hz=150000\r\nStop_Hz=30000000\r\n");
        }
        const QString settings = Root() + "quorvel.ini";
        const QString memory = Root() + "emc_prj.ini";
        const QString log = Root() + "out/log_event.txt";
        for (const QString& path : {settings, memory, log}) MakeLink(path, c.kind);

        // The start names each settings link once; nothing is made through them.
        MakeApp(app_, windows_, data_);
        app_->core.exit.Set(&exit_);
        Main().OnTimer1Tick();
        EXPECT_EQ(test::RedLineTexts(0), (QStringList{link404 + settings, link404 + memory}));

        // Apply: the settings are not written, and the user is told so.
        qsizetype mark = MainMessagePanel().Lines().size();
        windows_->optionsWindow->findChild<QPushButton*>("Button2")->click();
        const QStringList applied = test::RedLineTexts(mark);
        ASSERT_EQ(applied.size(), 1) << applied.join(" | ").toStdString();
        EXPECT_TRUE(applied[0].startsWith(MessageText(kSettingsNotWrittenText) + " " + settings))
            << applied[0].toStdString();

        // A project load remembers it: the memory is not written, one line says so.
        mark = MainMessagePanel().Lines().size();
        dialogs_.QueueFileName(Root() + "src/bench.prj");
        Main().MenuAction("load1")->trigger();
        const QStringList remembered = test::RedLineTexts(mark);
        ASSERT_EQ(remembered.size(), 1) << remembered.join(" | ").toStdString();
        EXPECT_TRUE(remembered[0].startsWith(MessageText(kSettingsNotWrittenText) + " " + memory))
            << remembered[0].toStdString();

        // The close with the event log on: every step is refused, one line names the link.
        mark = MainMessagePanel().Lines().size();
        app_->core.settings.EventLog = true;
        app_->core.settings.ConfirmClose = false;
        Main().close();
        EXPECT_EQ(exit_.codes, QList<int>{0});
        EXPECT_EQ(test::RedLineTexts(mark), QStringList{link404 + log});

        for (const QString& path : {settings, memory, log}) EXPECT_TRUE(QFileInfo(path).isSymLink());
        ExpectOutsideUntouched(c.kind == LinkKind::Out
                                   ? QStringList{"emc_prj.ini", "log_event.txt", "quorvel.ini"}
                                   : QStringList{});
        exit_.codes.clear();
    }
}

// "out" linked out of the data root: the start names it, the event log does not go there, and
// Utilities > save chart writes where the user named the file in the dialog, through the link.
TEST_F(OwnFilesAppTest, AChartSavedInItsDialogIntoALinkedOutLandsThere) {
    const QString elsewhere = outside_.path() + "/results";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, Root() + "out"));
    MakeApp(app_, windows_, data_);
    app_->core.exit.Set(&exit_);
    Main().OnTimer1Tick();
    EXPECT_EQ(test::RedLineTexts(0), QStringList{MessageText(404) + " " + Root() + "out/"});

    dialogs_.QueueFileName(Root() + "out/run.drw");
    Main().MenuAction("chartonly1")->trigger();
    ASSERT_EQ(dialogs_.Records().size(), 1) << dialogs_.Texts().join(" | ").toStdString();
    EXPECT_EQ(QDir(dialogs_.Records()[0].file.folder).canonicalPath(), QDir(elsewhere).canonicalPath());
    EXPECT_TRUE(QFileInfo(elsewhere + "/run.drw").isFile());
    EXPECT_GT(QFileInfo(elsewhere + "/run.drw").size(), 0);

    const qsizetype mark = MainMessagePanel().Lines().size();
    app_->core.settings.EventLog = true;
    app_->core.settings.ConfirmClose = false;
    Main().close();
    EXPECT_EQ(exit_.codes, QList<int>{0});
    EXPECT_EQ(test::RedLineTexts(mark), QStringList{});  // the start named the link already
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList{"run.drw"});
}

// A FIFO at out/log_event.txt: the close with the event log on ends at once, writes nothing into
// it, and one line names it (line 406: the program does not write its own file there).
TEST_F(OwnFilesAppTest, AFifoAtTheEventLogNeitherHoldsTheCloseNorIsWritten) {
    ASSERT_TRUE(QDir().mkpath(Root() + "out"));
    const QString log = Root() + "out/log_event.txt";
    const test::WaitingFifo fifo(log, test::WaitingFifo::kForWriters);
    ASSERT_TRUE(fifo.Made());
    MakeApp(app_, windows_, data_);
    app_->core.exit.Set(&exit_);
    Main().OnTimer1Tick();
    const qsizetype mark = MainMessagePanel().Lines().size();
    app_->core.settings.EventLog = true;
    app_->core.settings.ConfirmClose = false;
    Main().close();
    EXPECT_EQ(exit_.codes, QList<int>{0});
    EXPECT_EQ(test::RedLineTexts(mark), QStringList{MessageText(kOwnFileNotRegularText) + " " + log});
    EXPECT_FALSE(fifo.Opened());
}

// What the start reads on its own, with no dialog: the remembered project and packages, and the
// report template the project names. Something there that it does not read is named with why (a
// FIFO, a folder: line 403) or as the link it does not follow (to nothing, in a loop, out of the
// data root: line 404, as its words say: only a file dialog follows such a link), once, and is
// not read.
TEST_F(OwnFilesAppTest, RememberedFilesTheStartDoesNotReadAreNamedWithWhy) {
    enum class Thing { Fifo, Folder, LinkToNothing, Loop, LinkOut };
    const struct {
        const char* name;
        Thing thing;
    } things[] = {{"a FIFO", Thing::Fifo},
                  {"a folder", Thing::Folder},
                  {"a link to nothing", Thing::LinkToNothing},
                  {"a link in a loop", Thing::Loop},
                  {"a link out of the data root", Thing::LinkOut}};
    const struct {
        const char* name;
        const char* file;  // below the data root
    } remembered[] = {{"the project", "src/lab.prj"},
                      {"the generator package", "src/Generator/lab.gen"},
                      {"the project's report template", "rep/lab.rep"}};
    const QByteArray project = "[SetUp]\r\nStart_Hz=150000\r\nREP=lab.rep\r\n";
    for (const auto& r : remembered) {
        for (const auto& t : things) {
            SCOPED_TRACE(std::string(r.name) + ", " + t.name);
            windows_.reset();
            app_.reset();
            QDir(Root()).removeRecursively();
            QDir(outside_.path()).removeRecursively();
            for (const char* folder : {"src/Generator", "rep", "out"})
                ASSERT_TRUE(QDir().mkpath(Root() + folder));
            ASSERT_TRUE(QDir().mkpath(outside_.path()));
            const auto put = [](const QString& path, const QByteArray& bytes) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            };
            put(Root() + "emc_prj.ini",
                "[Files]\r\npackage=\r\nproj=lab.prj\r\ngenpackage=Generator\\\r\ngen=lab.gen\r\n");
            put(Root() + "src/lab.prj", project);
            put(Root() + "src/Generator/lab.gen", "[Generator]\r\n");
            put(Root() + "rep/lab.rep", "[Data]\r\nCap1=Lab\r\n");
            const QString path = Root() + r.file;
            ASSERT_TRUE(QFile::remove(path));
            std::unique_ptr<test::WaitingFifo> fifo;
            switch (t.thing) {
                case Thing::Fifo:
                    fifo = std::make_unique<test::WaitingFifo>(path);
                    ASSERT_TRUE(fifo->Made());
                    break;
                case Thing::Folder:
                    ASSERT_TRUE(QDir().mkdir(path));
                    break;
                case Thing::LinkToNothing:
                    ASSERT_TRUE(QFile::link(outside_.path() + "/gone", path));
                    break;
                case Thing::Loop:
                    ASSERT_TRUE(QFile::link(path, path));
                    break;
                case Thing::LinkOut:
                    put(outside_.path() + "/lab",
                        QByteArray(r.file).endsWith(".prj") ? project : "[Data]\r\n");
                    ASSERT_TRUE(QFile::link(outside_.path() + "/lab", path));
                    break;
            }
            const bool link = t.thing != Thing::Fifo && t.thing != Thing::Folder;
            const QString line =
                link ? MessageText(kLinkOutOfDataRootText) + " " + path
                     : "Error: file not read, taken as missing: " + path + " (not a regular file)";

            MakeApp(app_, windows_, data_);
            app_->core.exit.Set(&exit_);
            Main().OnTimer1Tick();
            EXPECT_EQ(test::RedLineTexts(0), QStringList{line});
            // The project behind it is not loaded; with another thing refused, it is.
            EXPECT_EQ(app_->projects->state.ProjectLoaded, QByteArray(r.file) != "src/lab.prj");
            if (fifo) EXPECT_FALSE(fifo->Opened());
            windows_.reset();
            app_.reset();
        }
    }
}

}  // namespace
