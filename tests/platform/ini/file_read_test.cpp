// Whole-file reads of the user's files: only regular files, up to a cap; a FIFO, a link to
// /dev/zero or a folder at the path reads as missing without blocking or reading without end.

#include "platform/ini/file_read.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "guarded_child.h"
#include "qstring_printer.h"
#include "unreadable_file.h"

namespace quorvel {
namespace {

// Each test gets its own temporary folder, and the helpers put regular files, FIFOs, symbolic
// links and folders in it.
class FileReadTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    void Put(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void MakeFifo(const QString& name) const {
        // An open for reading of a FIFO waits until a writer opens it, and the reads under test
        // must not wait like that.
        ASSERT_EQ(mkfifo(QFile::encodeName(Path(name)).constData(), 0600), 0);
    }
    void Link(const QString& name, const QString& target) const {
        ASSERT_TRUE(QFile::link(target, Path(name)));
    }
    // Returns "<not read>" when the file cannot be opened, so a failed read never equals a file's
    // real, possibly empty, bytes.
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<not read>");
    }
    // stat follows links, so this checks that the name still leads to a FIFO and not to a file
    // written over it.
    static bool IsFifo(const QString& path) {
        struct stat st {};
        return stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

    QTemporaryDir dir_;
};

TEST_F(FileReadTest, ReadsOnlyRegularFilesUpToTheCap) {
    Put("ten.ini", "[S]\r\nk=12\r\n");
    MakeFifo("fifo.ini");
    Link("zero.ini", "/dev/zero");
    Link("dangling.ini", Path("gone.ini"));
    Link("link.ini", Path("ten.ini"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.ini"));
    // ten.ini holds 11 bytes, so a cap of 11 still reads it and a cap of 10 refuses it. The error
    // gives the cap in whole megabytes, so 10 bytes shows as "0 MB". A dangling link reads as
    // Missing, while a FIFO, a link to /dev/zero and a folder read as NotRegular.
    const struct {
        const char* name;
        qint64 cap;
        FileReadStatus status;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"ten.ini", kMaxReadFileBytes, FileReadStatus::Read, "[S]\r\nk=12\r\n", ""},
        {"ten.ini", 11, FileReadStatus::Read, "[S]\r\nk=12\r\n", ""},
        {"ten.ini", 10, FileReadStatus::TooLarge, "", "larger than 0 MB"},
        {"link.ini", kMaxReadFileBytes, FileReadStatus::Read, "[S]\r\nk=12\r\n", ""},
        {"missing.ini", kMaxReadFileBytes, FileReadStatus::Missing, "", ""},
        {"dangling.ini", kMaxReadFileBytes, FileReadStatus::Missing, "", ""},
        {"fifo.ini", kMaxReadFileBytes, FileReadStatus::NotRegular, "", "not a regular file"},
        {"zero.ini", kMaxReadFileBytes, FileReadStatus::NotRegular, "", "not a regular file"},
        {"folder.ini", kMaxReadFileBytes, FileReadStatus::NotRegular, "", "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QString::fromLatin1(c.name));
        // The read runs inside test::RunInGuardedChild and returns status number, bytes and error
        // joined by '|' as one text, so all three are compared at once. outcome.returned must be
        // true.
        const test::ChildOutcome outcome = test::RunInGuardedChild([&] {
            const FileBytes file = ReadRegularFile(path, c.cap);
            return QString::number(static_cast<int>(file.status)) + u'|' + QString::fromLatin1(file.bytes) +
                   u'|' + file.error;
        });
        ASSERT_TRUE(outcome.returned) << outcome.text.toStdString();
        EXPECT_EQ(outcome.text, QString::number(static_cast<int>(c.status)) + u'|' +
                                    QString::fromLatin1(c.bytes) + u'|' + c.error);
        // For each refused case, CheckRegularFile must reach the same status.
        if (c.status != FileReadStatus::Read) {
            EXPECT_EQ(CheckRegularFile(path, c.cap), c.status);
        }
    }
    // ExistsButNotRegular separates "there but not a regular file" from missing: true for the FIFO
    // and the /dev/zero link, false for a regular or missing file.
    EXPECT_TRUE(ExistsButNotRegular(Path("fifo.ini")));
    EXPECT_TRUE(ExistsButNotRegular(Path("zero.ini")));
    EXPECT_FALSE(ExistsButNotRegular(Path("ten.ini")));
    EXPECT_FALSE(ExistsButNotRegular(Path("missing.ini")));
}

// The open for readers that read in parts: any size, only a regular file.
TEST_F(FileReadTest, OnlyARegularFileOfAnySizeIsOpened) {
    Put("ten.drw", "0123456789");
    {
        // resize sets the size without writing the bytes, so the file is one byte over
        // kMaxReadFileBytes and reads as zeros.
        QFile sparse(Path("big.drw"));  // the size without the disk space
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(kMaxReadFileBytes + 1));
    }
    MakeFifo("fifo.drw");
    Link("zero.drw", "/dev/zero");
    Link("link.drw", Path("ten.drw"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.drw"));
    const struct {
        const char* name;
        FileReadStatus status;
        const char* firstBytes;  // in hex
    } cases[] = {
        {"ten.drw", FileReadStatus::Read, "30313233"},  {"link.drw", FileReadStatus::Read, "30313233"},
        {"big.drw", FileReadStatus::Read, "00000000"},  {"missing.drw", FileReadStatus::Missing, ""},
        {"fifo.drw", FileReadStatus::NotRegular, ""},   {"zero.drw", FileReadStatus::NotRegular, ""},
        {"folder.drw", FileReadStatus::NotRegular, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ChildOutcome outcome = test::RunInGuardedChild([&] {
            QFile file(Path(QString::fromLatin1(c.name)));
            // OpenRegularFile has no cap, so the oversized sparse file opens and only the other
            // kinds are refused. The file stays open only on Read.
            const FileReadStatus status = OpenRegularFile(file, QIODevice::Unbuffered);
            // The first four bytes are compared in hex: "30313233" is "0123" from ten.drw and its
            // link, and zeros come from the sparse file.
            const QByteArray first = file.isOpen() ? file.read(4).toHex() : QByteArray();
            return QString::number(static_cast<int>(status)) + u'|' + QString::number(file.isOpen()) + u'|' +
                   QString::fromLatin1(first);
        });
        ASSERT_TRUE(outcome.returned) << outcome.text.toStdString();
        EXPECT_EQ(outcome.text, QString::number(static_cast<int>(c.status)) + u'|' +
                                    QString::number(c.status == FileReadStatus::Read) + u'|' +
                                    QString::fromLatin1(c.firstBytes));
    }
}

TEST_F(FileReadTest, AFileLargerThanTheCapIsNotReadButASparseOneBelowIs) {
    // Sparse files: the size without the disk space.
    for (const qint64 size : {kMaxReadFileBytes, kMaxReadFileBytes + 1}) {
        // Truncate empties the previous round's file before resize sets the new size. Exactly
        // kMaxReadFileBytes passes, and one byte more is TooLarge.
        QFile f(Path("big.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(f.resize(size));
        f.close();
        EXPECT_EQ(CheckRegularFile(Path("big.ini")),
                  size > kMaxReadFileBytes ? FileReadStatus::TooLarge : FileReadStatus::Read);
    }
    // After the loop, big.ini is one byte over the cap, so the full read with the default cap
    // returns no bytes and names 64 MB.
    const FileBytes file = ReadRegularFile(Path("big.ini"));
    EXPECT_EQ(file.status, FileReadStatus::TooLarge);
    EXPECT_EQ(file.error, "larger than 64 MB");
    EXPECT_TRUE(file.bytes.isEmpty());
}

// The settings files, projects and packages go through IniFile: such a file at the path must
// neither block the start nor fill the memory, reads as an empty file, and is never replaced.
TEST_F(FileReadTest, AnIniFileThatIsAFifoOrALinkToTheZeroDeviceReadsAsMissing) {
    MakeFifo("fifo.ini");
    Link("zero.ini", "/dev/zero");
    for (const char* name : {"fifo.ini", "zero.ini"}) {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromLatin1(name));
        const test::ChildOutcome outcome = test::RunInGuardedChild([&] {
            // IniFile treats the FIFO or the /dev/zero link as an empty file: the default comes
            // back, there are no sections, and LastError gives the path and the reason.
            const IniFile ini(path);
            return ini.ReadString("Option", "Language", "default") + u'|' +
                   QString::number(ini.ReadSections().size()) + u'|' + ini.LastError();
        });
        ASSERT_TRUE(outcome.returned) << outcome.text.toStdString();
        EXPECT_EQ(outcome.text, "default|0|" + path + ": cannot be read: not a regular file");
    }
}

TEST_F(FileReadTest, NothingIsWrittenOverAFifo) {
    MakeFifo("fifo.ini");
    // Straight at it, and through a link (the rename would go to the link's target).
    Link("link.ini", Path("fifo.ini"));
    for (const char* name : {"fifo.ini", "link.ini"}) {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromLatin1(name));
        const test::ChildOutcome outcome = test::RunInGuardedChild([&] {
            IniFile ini(path);
            // The key write is refused first. Then Clear with auto flush off, followed by Flush,
            // rebuilds the whole file and is refused the same way.
            const bool keyWritten = ini.WriteString("Files", "proj", "p.prj");
            // A writer that rebuilds the whole file from scratch.
            ini.SetAutoFlush(false);
            ini.Clear();
            ini.WriteString("Option", "Language", "EN");
            const bool flushed = ini.Flush();
            return QStringLiteral("%1 %2 ").arg(int(keyWritten)).arg(int(flushed)) + ini.LastError();
        });
        ASSERT_TRUE(outcome.returned) << outcome.text.toStdString();
        EXPECT_EQ(outcome.text, "0 0 " + path + ": not written, because it is not a regular file");
        // The FIFO is checked by its own name, so a write through link.ini that replaced it would
        // show here.
        EXPECT_TRUE(IsFifo(Path("fifo.ini")));
    }
}

// A file that is there but was not read may hold the user's values: no writer replaces it, the
// one that rebuilds the whole file from scratch included, and the error says why it was not read.
TEST_F(FileReadTest, NothingIsWrittenOverAFileThatCouldNotBeRead) {
    const qint64 cap = 1024 * 1024;
    const QByteArray old = "[S]\r\nK=old\r\n";
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        bool unreadable;  // the child gives up root's reading of every file
        QString why;
    } files[] = {
        {"over the cap",
         [&](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(old);
             // The old text stays at the start, and resize pads the file to one byte over the 1 MB
             // cap.
             ASSERT_TRUE(f.resize(cap + 1));
         },
         false, "larger than 1 MB"},
        {"no read permission",
         [&](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(old);
             f.close();
             ASSERT_TRUE(test::MakeUnreadable(path));
         },
         true, "Permission denied"},
    };
    const struct {
        const char* name;
        std::function<bool(IniFile&)> write;
    } writers[] = {
        {"a key write", [](IniFile& ini) { return ini.WriteString("S", "K", "new"); }},
        {"a rebuild from scratch",
         [](IniFile& ini) {
             ini.SetAutoFlush(false);
             ini.Clear();
             ini.WriteString("S", "K", "new");
             return ini.Flush();
         }},
    };
    for (const auto& file : files) {
        for (const auto& writer : writers) {
            SCOPED_TRACE(std::string(file.name) + ", " + writer.name);
            const QString path = Path("user.ini");
            // Removing the file first means each pairing of file and writer starts from a freshly
            // made file.
            QFile::remove(path);
            file.make(path);
            // The parent reads the bytes before the child runs and compares them afterwards,
            // showing that neither writer changed them.
            const QByteArray bytes = Bytes(path);  // root reads it
            const test::ChildOutcome outcome = test::RunInGuardedChild([&] {
                // If the child cannot give up that power, it answers "no capset", which fails the
                // comparison below with that text.
                if (file.unreadable && !test::GiveUpReadingEveryFile()) return QStringLiteral("no capset");
                const FileBytes probe = ProbeRegularFile(path, cap);
                // The rules give the 1 MB cap and an empty folder.
                IniFile ini(path, {cap, {}});
                const QString read = ini.ReadString("S", "K", "default");
                const bool written = writer.write(ini);
                return probe.error + u'|' + read + u'|' + QString::number(written) + u'|' + ini.LastError();
            });
            ASSERT_TRUE(outcome.returned) << outcome.text.toStdString();
            // Expected: the reason, the key's default, 0 for the write, and an error naming the
            // path and quoting the same reason.
            EXPECT_EQ(outcome.text, file.why + "|default|0|" + path +
                                        ": not written, because the existing file could not be read (" +
                                        file.why + ')');
            EXPECT_EQ(Bytes(path), bytes);
        }
    }
}

}  // namespace
}  // namespace quorvel
