/*
 * Tests the system helpers. These cover the kernel release read as major-minor text and the
 * version code derived from it, the 64-bit check, recursive file listing with case-insensitive
 * Windows-style masks, finding and ending processes by name, and local IPv4 addresses. The file
 * tests build their trees in a QTemporaryDir. The process test runs a renamed copy of sleep so
 * that only that process is matched.
 */
#include <sys/utsname.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "core/utils_os.h"

namespace quorvel {
namespace {

// The major and minor numbers are joined with "-". A missing or non-numeric minor gives 0, and a
// release that does not start with a digit gives empty text.
TEST(UtilsOs, VersionTextIsMajorDashMinorOfTheKernelRelease) {
    const struct {
        const char* release;
        const char* text;
    } cases[] = {
        {"6.1.0-18-amd64", "6-1"},
        {"5.10.0", "5-10"},
        {"4.19.304-1-lts", "4-19"},
        {"6", "6-0"},
        {"6.rc1", "6-0"},
        {"12.345", "12-345"},
        {"", ""},
        {"linux-6.1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KernelVersionText(QString::fromLatin1(c.release)), QString::fromLatin1(c.text))
            << c.release;
}

TEST(UtilsOs, VersionCodePassesTheStartUpCheck) {
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    // The real kernel release of this machine goes through the same conversion.
    EXPECT_EQ(WindowsVersionText(), KernelVersionText(QString::fromLatin1(u.release)));
    ASSERT_FALSE(WindowsVersionText().isEmpty()) << u.release;
    // A readable version answers as the newest system the start-up knows.
    EXPECT_EQ(WindowsVersionCode(), 11);
}

TEST(UtilsOs, IsWindows64Answers) {
    const auto is64 = IsWindows64();
    ASSERT_TRUE(is64.has_value());
    // The answer must match this build's pointer size, 8 bytes for 64-bit.
    EXPECT_EQ(*is64, sizeof(void*) == 8);
}

// Creates an empty file. An ASSERT failing in a void helper ends only the helper; the test still
// goes on.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(UtilsOs, ListFilesRecursiveSkipsDotFoldersAndStripsTheRoot) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The root ends in "/", so stripping it leaves relative paths such as "sub/c.lim".
    const QString root = tmp.path() + "/data/";
    QDir().mkpath(root + "sub/deeper");
    QDir().mkpath(root + ".git");
    Touch(root + "a.lim");
    Touch(root + "B.LIM");
    Touch(root + ".hidden.lim");
    Touch(root + "x.txt");
    Touch(root + "sub/c.lim");
    Touch(root + "sub/deeper/e.lim");
    Touch(root + ".git/d.lim");
    // Makes a link back to the root inside the tree. The listing below holds each file once, so
    // the walk must not descend into it.
    ASSERT_EQ(QFile::link(root, root + "sub/loop"), true);  // a link back up is not followed

    // "none" stays first, so results are appended. Files come before subfolders and are sorted
    // regardless of case. Hidden files are listed, but the ".git" folder is skipped.
    QStringList list{"none"};
    ListFilesRecursive(root, root + "*.lim", list);
    EXPECT_EQ(list, (QStringList{"none", ".hidden.lim", "a.lim", "B.LIM", "sub/c.lim", "sub/deeper/e.lim"}));

    // The root is removed only where it occurs with the same case.
    QStringList full;
    // The upper-cased root does not match the real paths, so full paths are kept.
    ListFilesRecursive(root.toUpper(), root + "sub/*.lim", full);
    EXPECT_EQ(full, (QStringList{root + "sub/c.lim", root + "sub/deeper/e.lim"}));

    // Patterns written with "\" work too.
    QStringList backslashed;
    ListFilesRecursive(root, QString(root + "sub\\*.lim").replace('/', '\\'), backslashed);
    EXPECT_EQ(backslashed, (QStringList{"sub/c.lim", "sub/deeper/e.lim"}));
}

// Qt's warnings while a test runs.
int warnings = 0;
// Counts every message above info level; the test expects none.
void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtDebugMsg && type != QtInfoMsg) ++warnings;
}

TEST(UtilsOs, ListFilesRecursiveMatchesAFileNameAsANameAndMasksAsOnWindows) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + "/src/";
    QDir().mkpath(root + "comp/others");
    // Names mix letter cases, brackets and several dots, to exercise the mask rules below.
    for (const char* name : {"Cable_5m.cac", "comp/others/cable_5M.CAC", "comp/Limit[1].lim",
                             "comp/Limit1.lim", "comp/others/a.b.lim", "x.seg_rtr25"})
        Touch(root + name);
    const struct {
        QString mask;
        QStringList found;
    } cases[] = {
        // A project's file name: itself in any letter case, in every folder.
        {"CABLE_5M.cac", {"Cable_5m.cac", "comp/others/cable_5M.CAC"}},
        // "[" and "]" are characters of a name, not a set.
        {"Limit[1].lim", {"comp/Limit[1].lim"}},
        {"Limit?.lim", {"comp/Limit1.lim"}},
        {"*.lim", {"comp/Limit1.lim", "comp/Limit[1].lim", "comp/others/a.b.lim"}},
        {"*.seg_rt*", {"x.seg_rtr25"}},
        {"*b*.*", {"Cable_5m.cac", "comp/others/a.b.lim", "comp/others/cable_5M.CAC"}},
        {"a.b.lim*", {"comp/others/a.b.lim"}},
        {"*",
         {"Cable_5m.cac", "x.seg_rtr25", "comp/Limit1.lim", "comp/Limit[1].lim", "comp/others/a.b.lim",
          "comp/others/cable_5M.CAC"}},
        {"nothing.lim", {}},
        // A damaged project's megabyte-long value: no match, and nothing for Qt to compile.
        {QString(1 << 20, 'A') + ".lim", {}},
        {"*" + QString(1 << 20, '[') + "*", {}},
    };
    // The counting handler is installed around all cases and then restored, so a Qt warning raised
    // while matching, such as one from building a pattern, fails the test.
    const QtMessageHandler previous = qInstallMessageHandler(CountWarnings);
    warnings = 0;
    for (const auto& c : cases) {
        QStringList list;
        ListFilesRecursive(root, root + c.mask, list);
        EXPECT_EQ(list, c.found) << c.mask.left(40).toStdString();
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 0);
}

TEST(UtilsOs, ProcessesAreFoundAndEndedByName) {
    // A copy of sleep under a name no other process has, so nothing else is touched.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The process ID in the name keeps it unique, so IsProcessRunning and KillProcessByName can
    // only hit this child.
    const QString name = QString("qvprobe%1").arg(getpid());
    const QString exe = tmp.path() + "/" + name;
    ASSERT_TRUE(QFile::copy("/bin/sleep", exe));
    // The copy needs execute permission for QProcess to start it.
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner);

    EXPECT_FALSE(IsProcessRunning(name));
    EXPECT_FALSE(KillProcessByName(name));

    QProcess child;
    child.start(exe, {"60"});
    ASSERT_TRUE(child.waitForStarted());
    EXPECT_TRUE(IsProcessRunning(name));
    // Names match regardless of case and as a full path, but "x" appended does not match as a
    // prefix would.
    EXPECT_TRUE(IsProcessRunning(name.toUpper()));
    EXPECT_TRUE(IsProcessRunning(exe));
    EXPECT_FALSE(IsProcessRunning(name + "x"));

    EXPECT_TRUE(KillProcessByName(name.toUpper()));
    ASSERT_TRUE(child.waitForFinished(10000));
    // The child was ended by a signal rather than exiting, so Qt reports CrashExit.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(IsProcessRunning(name));
}

TEST(UtilsOs, LocalAddressesAreIpv4WithoutLoopback) {
    // "stale" must disappear, so the list is replaced, not appended to. An empty result still
    // passes the loop.
    QStringList list{"stale"};
    EXPECT_TRUE(GetLocalIpAddresses(list));
    EXPECT_FALSE(list.contains("stale"));
    for (const QString& a : list) {
        QHostAddress address(a);
        EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol) << a.toStdString();
        EXPECT_FALSE(address.isLoopback()) << a.toStdString();
    }
}

}  // namespace
}  // namespace quorvel
