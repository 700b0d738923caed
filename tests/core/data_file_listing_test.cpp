// The listing of the data folders: the answers of a walk of their own, one walk while held, a
// fresh walk after, and no link out of the data root.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cctype>
#include <memory>

#include "core/data_file_listing.h"
#include "core/data_paths.h"
#include "core/event_log.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/utils_os.h"
#include "platform/ini/file_read.h"
#include "qstring_printer.h"
#include "red_lines.h"
#include "waiting_fifo.h"

namespace quorvel {
namespace {

class DataFileListingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        paths_.DataRoot = tmp_.path() + "/root/";
        src_ = paths_.DataRoot + "src/";
        ASSERT_TRUE(QDir().mkpath(src_));
        MainMessagePanel().ClearMessages();
    }
    void Touch(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    QStringList List(DataFileListing& files, const QString& pattern) {
        QStringList list;
        files.ListFiles(src_, pattern, list);
        return list;
    }

    QTemporaryDir tmp_;
    DataPaths paths_;
    QString src_;
};

// Every kind of look-up the program makes, answered from one held walk of "src/", gives exactly
// what a walk of its own gives: folders, names and order.
TEST_F(DataFileListingTest, HeldLookUpsAnswerAsAWalkOfTheirOwn) {
    for (const char* name :
         {"a.lim", "B.LIM", ".hidden.lim", "x.txt", "Cable_5m.cac", "sub/c.lim", "sub/deeper/e.lim",
          ".git/d.lim", "comp/others/cable_5M.CAC", "comp/Limit[1].lim", "comp/Limit1.lim",
          "immunity/cal.icl", "x.seg_rtr25", "Sub2/A.lim"})
        Touch(src_ + name);
    // Letters outside ASCII: each compared in either case, one UTF-16 unit at a time.
    for (const char* name :
         {"Prüfung.LIM", "straße.lim", "STRASSE.lim", "Kelvin\u212A.lim", "\U00010400.lim"})
        Touch(src_ + QString::fromUtf8(name));
    ASSERT_TRUE(QFile::link(src_, src_ + "sub/loop"));  // inside the root; not entered by a walk

    struct Case {
        QString root;
        QString pattern;
    };
    const QString backslashed = QString(src_ + "sub\\*.lim").replace('/', '\\');
    const Case cases[] = {
        {src_, src_ + "*.lim"},
        {src_, src_ + "*.seg_rt*"},
        {src_, src_ + "*"},
        {src_, src_ + QString::fromUtf8("prÜfung.lim")},
        {src_, src_ + QString::fromUtf8("*ÜF*")},
        {src_, src_ + QString::fromUtf8("STRAßE.LIM")},
        {src_, src_ + "kelvink.lim"},
        {src_, src_ + QString::fromUtf8("\U00010428.lim")},
        {src_, src_ + QString::fromUtf8("\U00010400.LIM")},
        {src_, src_ + "CABLE_5M.cac"},
        {src_, src_ + "cable_5m.CAC"},
        {src_, src_ + "Limit[1].lim"},
        {src_, src_ + "Limit?.lim"},
        {src_, src_ + "nothing.lim"},
        {src_, src_ + "sub/*.lim"},
        {src_.toUpper(), src_ + "sub/*.lim"},
        {src_, backslashed},
        {src_ + "immunity/", src_ + "immunity/*.icl"},
        {src_, src_ + "sub/loop/*.lim"},
        {src_, src_ + "missing/*.lim"},
        {paths_.DataRoot, paths_.DataRoot + "*.lim"},
    };
    DataFileListing files(&paths_);
    files.Hold();
    for (const Case& c : cases) {
        QStringList own{"none"};
        ListFilesRecursive(c.root, c.pattern, own);
        QStringList held{"none"};
        files.ListFiles(c.root, c.pattern, held);
        EXPECT_EQ(held, own) << c.root.toStdString() << " " << c.pattern.toStdString();
    }
    files.Release();
    // "src/" once for all its own folders; the link inside, the missing folder and the data root
    // each once.
    EXPECT_EQ(files.Walks(src_), 1);
    EXPECT_EQ(files.Walks(), 4);
}

TEST_F(DataFileListingTest, AHoldWalksOnceAndTheNextLookUpSeesTheDiskAsItIs) {
    Touch(src_ + "a.lim");
    DataFileListing files(&paths_);
    {
        const ListingHold hold(files);
        EXPECT_EQ(List(files, src_ + "*.lim"), QStringList{"a.lim"});
        Touch(src_ + "b.lim");
        EXPECT_EQ(List(files, src_ + "b.lim"), QStringList{});  // the hold's walk
        EXPECT_EQ(files.Walks(), 1);
    }
    EXPECT_EQ(List(files, src_ + "*.lim"), (QStringList{"a.lim", "b.lim"}));
    EXPECT_EQ(List(files, src_ + "b.lim"), QStringList{"b.lim"});
    EXPECT_EQ(files.Walks(), 3);  // unheld, every look-up walks
}

// The start-up's walk serves the first tick; a look-up or a hold in between walks afresh.
TEST_F(DataFileListingTest, ASuspendedWalkServesTheNextResumeOnly) {
    Touch(src_ + "a.lim");
    DataFileListing files(&paths_);
    files.Hold();
    List(files, src_ + "*.lim");
    files.Suspend();
    Touch(src_ + "b.lim");
    files.Resume();
    EXPECT_EQ(List(files, src_ + "*.lim"), QStringList{"a.lim"});
    files.Release();
    EXPECT_EQ(files.Walks(), 1);

    files.Hold();
    List(files, src_ + "*.lim");
    files.Suspend();
    Touch(src_ + "c.lim");
    EXPECT_EQ(List(files, src_ + "c.lim"), QStringList{"c.lim"});
    files.Resume();
    EXPECT_EQ(List(files, src_ + "*.lim"), (QStringList{"a.lim", "b.lim", "c.lim"}));
    files.Release();
    EXPECT_EQ(files.Walks(), 4);
}

// "rep" linked out of the data root is not walked; a file linked out is left out, one linked
// inside stays. Each such link gets one red line a run.
TEST_F(DataFileListingTest, LinksOutOfTheDataRootAreNotFollowed) {
    const QString elsewhere = tmp_.path() + "/elsewhere/";
    Touch(elsewhere + "other.rep");
    Touch(elsewhere + "shared.lim");
    Touch(src_ + "own.lim");
    ASSERT_TRUE(QFile::link(elsewhere, paths_.DataRoot + "rep"));
    ASSERT_TRUE(QFile::link(elsewhere + "shared.lim", src_ + "shared.lim"));
    ASSERT_TRUE(QFile::link(src_ + "own.lim", src_ + "alias.lim"));
    const QString rep = paths_.DataRoot + "rep/";

    DataFileListing files(&paths_);
    for (int pass = 0; pass < 2; ++pass) {
        QStringList reports;
        files.ListFiles(rep, rep + "*.rep", reports);
        EXPECT_EQ(reports, QStringList{});
        EXPECT_EQ(List(files, src_ + "*.lim"), (QStringList{"alias.lim", "own.lim"}));
        EXPECT_EQ(List(files, src_ + "shared.lim"), QStringList{});
    }
    // The text, a blank, the path.
    const QString text = MessageText(kLinkOutOfDataRootText) + " ";
    EXPECT_EQ(test::RedLineTexts(), (QStringList{text + rep, text + src_ + "shared.lim"}));

    // Without a data root nothing bounds the walk, as ListFilesRecursive.
    DataFileListing unbounded;
    QStringList reports;
    unbounded.ListFiles(rep, rep + "*.rep", reports);
    EXPECT_EQ(reports, QStringList{"other.rep"});
}

// The program's own files (here the event log, written at the close without a dialog) go through
// no link to nothing, in a loop or out of the data root, whether the link is the file or a folder
// on its way: nothing is written through it, the link stays a link, and one red line names it
// however often the program tries. A link that stays inside the data root is followed.
TEST_F(DataFileListingTest, TheProgramsOwnFilesGoThroughNoLinkItDoesNotFollow) {
    const QString root = paths_.DataRoot;
    const QString elsewhere = tmp_.path() + "/elsewhere/";
    const QByteArray foreign(4100, 'x');
    const struct {
        const char* name;
        const char* link;  // below the data root
        QString target;    // where the link leads
        bool followed;
    } cases[] = {
        {"log linked out", "out/log_event.txt", elsewhere + "foreign.txt", false},
        {"log linked to nothing", "out/log_event.txt", elsewhere + "gone.txt", false},
        {"log linked to itself", "out/log_event.txt", root + "out/log_event.txt", false},
        {"log in a loop of two", "out/log_event.txt", root + "out/back.txt", false},
        {"log linked inside", "out/log_event.txt", root + "kept/log.txt", true},
        {"out linked out", "out", elsewhere, false},
        {"out linked to nothing", "out", tmp_.path() + "/gone", false},
        {"out in a loop", "out", root + "out", false},
        {"out linked inside", "out", root + "kept", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root + "out").removeRecursively();
        QFile::remove(root + "out");
        QDir(root + "kept").removeRecursively();
        QDir(elsewhere).removeRecursively();
        Touch(root + "kept/log.txt");
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        {
            QFile f(elsewhere + "foreign.txt");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(foreign);
        }
        if (QByteArray(c.link) != "out") ASSERT_TRUE(QDir().mkpath(root + "out"));
        const QString link = root + c.link;
        ASSERT_TRUE(QFile::link(c.target, link));
        QFile::link(link, root + "out/back.txt");
        MainMessagePanel().ClearMessages();

        DataFileListing files(&paths_);
        const QString log = root + "out/log_event.txt";
        const QString named = QByteArray(c.link) == "out" ? link + "/" : link;
        EXPECT_EQ(FileLinkNotFollowed(log, root), c.followed ? QString() : named);
        EventLogFile eventLog(
            root + "out", [] { return QStringLiteral("17:00:00"); }, &files);
        EXPECT_EQ(eventLog.Start(), c.followed);
        EXPECT_EQ(eventLog.Add("step 2"), c.followed);
        EXPECT_EQ(eventLog.Add("step 3"), c.followed);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        QFile f(elsewhere + "foreign.txt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), foreign);
        EXPECT_FALSE(QFileInfo::exists(elsewhere + "gone.txt"));
        EXPECT_FALSE(QFileInfo::exists(tmp_.path() + "/gone"));
        if (c.followed) {
            EXPECT_EQ(test::RedLineTexts(), QStringList{});
            EXPECT_TRUE(QFileInfo(log).isFile());
        } else {
            EXPECT_EQ(test::RedLineTexts(), QStringList{MessageText(kLinkOutOfDataRootText) + " " + named});
        }
    }
}

// An output folder the user chose outside the data root is taken as it is; the file itself is not
// followed out of it, to nothing or in a loop.
TEST_F(DataFileListingTest, AnOwnFileOutsideTheDataRootIsBoundToItsFolder) {
    const QString chosen = tmp_.path() + "/results/";
    const QString other = tmp_.path() + "/other/";
    ASSERT_TRUE(QDir().mkpath(chosen + "sub"));
    Touch(other + "x.txt");
    Touch(chosen + "sub/kept.txt");
    ASSERT_TRUE(QFile::link(other + "x.txt", chosen + "out.txt"));
    ASSERT_TRUE(QFile::link(chosen + "loop.txt", chosen + "loop.txt"));
    ASSERT_TRUE(QFile::link(chosen + "sub/kept.txt", chosen + "in.txt"));
    const QString root = paths_.DataRoot;
    EXPECT_EQ(FileLinkNotFollowed(chosen + "log_event.txt", root), QString());
    EXPECT_EQ(FileLinkNotFollowed(chosen + "out.txt", root), chosen + "out.txt");
    EXPECT_EQ(FileLinkNotFollowed(chosen + "loop.txt", root), chosen + "loop.txt");
    EXPECT_EQ(FileLinkNotFollowed(chosen + "in.txt", root), QString());
}

// What the program may find at one of its own files or at a remembered one, each made in a
// folder below the data root.
enum class AtPath { Nothing, File, Fifo, Folder, LinkToNothing, Loop, LinkOut, LinkInside, Oversized };

struct OwnFileCase {
    const char* name;
    AtPath at;
    int writeLine;  // the own-file refusal's line: 0 none, 404 with the link, 406 with the path
    // The remembered file's: 0 none (read, or silently missing), 404 with the link, 403 with why.
    int readLine;
    const char* why;  // with 403
};

const OwnFileCase kOwnFileCases[] = {
    {"nothing there", AtPath::Nothing, 0, 0, ""},
    {"a regular file", AtPath::File, 0, 0, ""},
    {"a FIFO", AtPath::Fifo, 406, 403, "not a regular file"},
    {"a folder", AtPath::Folder, 406, 403, "not a regular file"},
    {"a link to nothing", AtPath::LinkToNothing, 404, 404, ""},
    {"a link in a loop", AtPath::Loop, 404, 404, ""},
    {"a link out of the data root", AtPath::LinkOut, 404, 404, ""},
    {"a link inside the data root", AtPath::LinkInside, 0, 0, ""},
    {"a file over the read limit", AtPath::Oversized, 0, 403, "larger than 64 MB"},
};

class OwnFileRules : public ::testing::TestWithParam<OwnFileCase> {
  protected:
    void SetUp() override {
        paths_.DataRoot = tmp_.path() + "/root/";
        ASSERT_TRUE(QDir().mkpath(paths_.DataRoot + "out"));
        ASSERT_TRUE(QDir().mkpath(tmp_.path() + "/elsewhere"));
        MainMessagePanel().ClearMessages();
    }
    // Makes what the case puts at path; a FIFO waits for the other end (a writer for a reader).
    void Make(const QString& path, test::WaitingFifo::Waits fifoWaits) {
        const auto write = [](const QString& file, qint64 size) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Data]\r\n");
            if (size > 0) ASSERT_TRUE(f.resize(size));  // sparse: no disk space taken
        };
        switch (GetParam().at) {
            case AtPath::Nothing:
                break;
            case AtPath::File:
                write(path, 0);
                break;
            case AtPath::Fifo:
                fifo_ = std::make_unique<test::WaitingFifo>(path, fifoWaits);
                ASSERT_TRUE(fifo_->Made());
                break;
            case AtPath::Folder:
                ASSERT_TRUE(QDir().mkpath(path));
                break;
            case AtPath::LinkToNothing:
                ASSERT_TRUE(QFile::link(tmp_.path() + "/elsewhere/gone", path));
                break;
            case AtPath::Loop:
                ASSERT_TRUE(QFile::link(path, path));
                break;
            case AtPath::LinkOut:
                write(tmp_.path() + "/elsewhere/foreign", 0);
                ASSERT_TRUE(QFile::link(tmp_.path() + "/elsewhere/foreign", path));
                break;
            case AtPath::LinkInside:
                write(paths_.DataRoot + "kept", 0);
                ASSERT_TRUE(QFile::link(paths_.DataRoot + "kept", path));
                break;
            case AtPath::Oversized:
                write(path, kMaxReadFileBytes + 1);
                break;
        }
    }
    QString Line(int number, const QString& path, const QString& why) const {
        if (number == 0) return {};
        if (number == 403) return FileNotReadLine(path, why);
        return MessageText(number) + " " + path;
    }

    QTemporaryDir tmp_;
    DataPaths paths_;
    std::unique_ptr<test::WaitingFifo> fifo_;  // an open would not hang: the other end waits
};

// The own files' rule: a link the program does not follow is refused with line 404, anything
// there that is no regular file with line 406; each named once a run, however often the program
// tries, and nothing is opened: a FIFO at out/log_event.txt no longer holds the close.
TEST_P(OwnFileRules, AnOwnFileIsWrittenOnlyAsARegularFileThroughNoLinkItDoesNotFollow) {
    const OwnFileCase& c = GetParam();
    const QString path = paths_.DataRoot + "out/" + kEventLogFileName;
    Make(path, test::WaitingFifo::kForWriters);
    const QString line = Line(c.writeLine, path, QString());
    EXPECT_EQ(OwnFileRefusal(path, paths_.DataRoot), line);

    DataFileListing files(&paths_);
    QString told;
    EXPECT_EQ(files.MayWriteOwnFile(path, &told), line.isEmpty());
    EXPECT_EQ(told, line);
    EventLogFile log(
        paths_.DataRoot + "out", [] { return QStringLiteral("17:00:00"); }, &files);
    EXPECT_EQ(log.Start(), line.isEmpty());
    EXPECT_EQ(log.Add("step"), line.isEmpty());
    EXPECT_EQ(test::RedLineTexts(), line.isEmpty() ? QStringList{} : QStringList{line});
    if (fifo_) EXPECT_FALSE(fifo_->Opened());
    // Without the listing the log writes no FIFO and no folder either.
    if (c.at == AtPath::Fifo || c.at == AtPath::Folder) {
        EXPECT_FALSE(EventLogFile(paths_.DataRoot + "out").Start());
        EXPECT_FALSE(EventLogFile(paths_.DataRoot + "out").Add("step"));
        EXPECT_TRUE(fifo_ == nullptr || !fifo_->Opened());
    }
}

// A file the program reads on its own (a remembered project, package or template) is read only
// as a regular file through no link it does not follow; anything else there is named with why,
// a missing file is not.
TEST_P(OwnFileRules, ARememberedFileThatIsThereButNotReadIsNamedWithWhy) {
    const OwnFileCase& c = GetParam();
    const QString path = paths_.DataRoot + "out/last.prj";
    Make(path, test::WaitingFifo::kForReaders);
    const QString line = Line(c.readLine, path, QString::fromLatin1(c.why));
    DataFileListing files(&paths_);
    QString told;
    const bool read = c.at == AtPath::File || c.at == AtPath::LinkInside;
    EXPECT_EQ(files.MayReadRememberedFile(path, &told), read);
    EXPECT_EQ(told, line);
    EXPECT_EQ(test::RedLineTexts(), line.isEmpty() ? QStringList{} : QStringList{line});
    if (fifo_) EXPECT_FALSE(fifo_->Opened());
}

INSTANTIATE_TEST_SUITE_P(AtThePath, OwnFileRules, ::testing::ValuesIn(kOwnFileCases),
                         [](const ::testing::TestParamInfo<OwnFileCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace quorvel
