// The install for Linux desktops: `cmake --install` of this build folder into a temporary prefix
// (with a blank in its path), then the installed quorvel started offscreen through the prefix's
// bin/ link to its main window (QUORVEL_EXIT_AFTER_SHOW) under strace, with an environment of its
// own, so that every file the process names is seen: none may lie in the build or source folder.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qstring_printer.h"

namespace {

const QString kBuildDir = QDir::cleanPath(QStringLiteral(QV_BIN_DIR "/.."));
const QString kSourceDir = QDir::cleanPath(QStringLiteral(QV_SOURCE_DIR));

struct RunResult {
    bool started = false;
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

RunResult RunProcess(const QString& program, const QStringList& arguments, const QString& workDir = {},
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(env);
    if (!workDir.isEmpty()) process.setWorkingDirectory(workDir);
    process.start();
    RunResult r;
    r.started = process.waitForStarted(10000);
    r.finished = r.started && process.waitForFinished(120000);
    if (!r.finished) {
        process.kill();
        process.waitForFinished();
    }
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    return r;
}

// The lines of a strace log whose file opened: an openat that did not fail.
QByteArray OpenedFiles(const QByteArray& log) {
    QByteArray opened;
    for (const QByteArray& line : log.split('\n'))
        if (line.contains("openat(") && !line.contains(") = -1 ")) opened += line + '\n';
    return opened;
}

// The lines of a strace log with a quoted path in the given folder (the first few, for the report).
QStringList PathsUnder(const QByteArray& log, const QString& folder) {
    QStringList hits;
    const QString text = QString::fromUtf8(log);
    for (const QString& line : text.split(u'\n')) {
        if (hits.size() < 5 && (line.contains(u'"' + folder + u'/') || line.contains(u'"' + folder + u'"')))
            hits << line;
    }
    return hits;
}

class InstallTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        parent_ = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/qv-install-XXXXXX"));
        ASSERT_TRUE(parent_->isValid());
        // A blank in the prefix: the links, the desktop entries and the program's own paths must
        // cope with it.
        prefix_ = QDir(parent_->path()).filePath(QStringLiteral("desk top"));
        install_ = RunProcess(QStringLiteral(QV_CMAKE_COMMAND),
                              {QStringLiteral("--install"), kBuildDir, QStringLiteral("--prefix"), prefix_});
    }
    static void TearDownTestSuite() {
        delete parent_;
        parent_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(install_.finished) << install_.err.constData();
        ASSERT_EQ(install_.exitCode, 0) << install_.out.constData() << install_.err.constData();
    }

    static QString Installed(const QString& relative) { return QDir(prefix_).filePath(relative); }

    static QTemporaryDir* parent_;
    static QString prefix_;
    static RunResult install_;
};

QTemporaryDir* InstallTest::parent_ = nullptr;
QString InstallTest::prefix_;
RunResult InstallTest::install_;

struct InstalledFile {
    const char* path;    // under the prefix
    bool executable;     // a program (libraries are loaded, not run)
    const char* linkTo;  // a symbolic link's target, or nullptr
};

constexpr InstalledFile kInstalledFiles[] = {
    {"lib/quorvel/quorvel", true, nullptr},
    {"lib/quorvel/tools/tilmora", true, nullptr},
    {"lib/quorvel/libqvvisa.so", false, nullptr},
    {"lib/quorvel/libqvvisa_sim.so", false, nullptr},
    {"lib/quorvel/app_string.csv", false, nullptr},
    {"lib/quorvel/analyzer-sim", true, nullptr},
    {"lib/quorvel/generator-sim", true, nullptr},
    {"lib/quorvel/gps-sim", true, nullptr},
    {"lib/quorvel/relay-sim", true, nullptr},
    {"lib/quorvel/receiver-sim", true, nullptr},
    {"bin/quorvel", true, "../lib/quorvel/quorvel"},
    {"bin/tilmora", true, "../lib/quorvel/tools/tilmora"},
    {"bin/analyzer-sim", true, "../lib/quorvel/analyzer-sim"},
    {"bin/generator-sim", true, "../lib/quorvel/generator-sim"},
    {"bin/gps-sim", true, "../lib/quorvel/gps-sim"},
    {"bin/relay-sim", true, "../lib/quorvel/relay-sim"},
    {"bin/receiver-sim", true, "../lib/quorvel/receiver-sim"},
    {"lib/udev/rules.d/99-quorvel-usbtmc.rules", false, nullptr},
    {"share/applications/quorvel.desktop", false, nullptr},
    {"share/applications/tilmora.desktop", false, nullptr},
    {"share/icons/hicolor/scalable/apps/quorvel.svg", false, nullptr},
    {"share/icons/hicolor/scalable/apps/tilmora.svg", false, nullptr},
};

TEST_F(InstallTest, PutsEveryProgramLibraryAndFileInPlace) {
    for (const InstalledFile& f : kInstalledFiles) {
        SCOPED_TRACE(f.path);
        const QFileInfo info(Installed(QString::fromLatin1(f.path)));
        ASSERT_TRUE(info.exists());
        EXPECT_TRUE(info.isFile());
        if (f.executable) {
            EXPECT_TRUE(info.isExecutable());
        }
        if (f.linkTo) {
            EXPECT_TRUE(info.isSymLink());
            EXPECT_EQ(info.symLinkTarget(),
                      QDir::cleanPath(info.absolutePath() + u'/' + QLatin1String(f.linkTo)));
        } else {
            EXPECT_FALSE(info.isSymLink());
        }
    }
    QFile table(Installed(QStringLiteral("lib/quorvel/app_string.csv")));
    QFile shipped(kSourceDir + QStringLiteral("/resources/app_string.csv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(table.readAll(), shipped.readAll());
}

TEST_F(InstallTest, MakesTheDataFoldersAndPutsTheExampleDataInTheProgramFolder) {
    for (const char* folder :
         {"src", "src/Immunity", "src/Generator", "src/Coverage", "src/Temcell", "src/comp/others",
          "src/comp/lisn", "src/comp/amplifiers", "src/comp/antennas", "rep", "out"})
        EXPECT_TRUE(QFileInfo(Installed(QStringLiteral("lib/quorvel/") + QLatin1String(folder))).isDir())
            << folder;
    QFile manifest(kBuildDir + QStringLiteral("/install_manifest.txt"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    const QByteArray listed = manifest.readAll();
    for (const char* name : {"example.prj", "example.seg", "example.lim"}) {
        SCOPED_TRACE(name);
        const QString relative = QStringLiteral("src/example/") + QLatin1String(name);
        QFile installed(Installed(QStringLiteral("lib/quorvel/") + relative));
        QFile shipped(kSourceDir + QStringLiteral("/resources/example/") + relative);
        ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        EXPECT_EQ(installed.readAll(), shipped.readAll());
        EXPECT_TRUE(listed.contains(installed.fileName().toUtf8()));  // removed with the rest
    }
}

TEST(InstallAgainTest, KeepsAnExampleFileTheUserChangedAndListsTheOthers) {
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString prefix = parent.path();
    const QString project = prefix + QStringLiteral("/lib/quorvel/src/example/example.prj");
    const auto install = [&] {
        return RunProcess(QStringLiteral(QV_CMAKE_COMMAND),
                          {QStringLiteral("--install"), kBuildDir, QStringLiteral("--prefix"), prefix});
    };
    ASSERT_EQ(install().exitCode, 0);
    QFile changed(project);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    changed.write("[SetUp]\r\nLIM1=mine.lim\r\n");
    changed.close();
    ASSERT_EQ(install().exitCode, 0);
    ASSERT_TRUE(changed.open(QIODevice::ReadOnly));
    EXPECT_EQ(changed.readAll(), QByteArray("[SetUp]\r\nLIM1=mine.lim\r\n"));
    // The new manifest names the example files this install would have put there; the user's
    // project is not the install's to remove.
    QFile manifest(kBuildDir + QStringLiteral("/install_manifest.txt"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    const QList<QByteArray> listed = manifest.readAll().split('\n');
    const QByteArray folder = (prefix + QStringLiteral("/lib/quorvel/src/example/")).toUtf8();
    EXPECT_TRUE(listed.contains(folder + "example.seg"));
    EXPECT_TRUE(listed.contains(folder + "example.lim"));
    EXPECT_FALSE(listed.contains(folder + "example.prj"));
}

// The uninstall as the README gives it, of the last install of this build folder.
RunResult Uninstall() {
    return RunProcess(
        QStringLiteral(QV_CMAKE_COMMAND),
        {QStringLiteral("--build"), kBuildDir, QStringLiteral("--target"), QStringLiteral("uninstall")});
}

bool WriteFile(const QString& path, const QByteArray& data, QIODevice::OpenMode mode = QIODevice::WriteOnly) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(mode) && file.write(data) == data.size();
}

struct AfterUninstall {
    const char* path;  // under the prefix
    bool kept;
    const char* why;
};

TEST(UninstallTest, RemovesWhatTheInstallPutThereAndKeepsWhatWasChangedOrWasThereBefore) {
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString prefix = parent.path() + QStringLiteral("/desk top");
    const auto at = [&](const QString& relative) { return prefix + u'/' + relative; };
    // Before the install: an empty bin/ and someone else's menu entry.
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("bin"))));
    ASSERT_TRUE(WriteFile(at(QStringLiteral("share/applications/other.desktop")), "[Desktop Entry]\n"));
    // Installed twice: the second install finds the folders that the first made.
    for (int i = 0; i < 2; ++i) {
        const RunResult install =
            RunProcess(QStringLiteral(QV_CMAKE_COMMAND),
                       {QStringLiteral("--install"), kBuildDir, QStringLiteral("--prefix"), prefix});
        ASSERT_EQ(install.exitCode, 0) << install.err.constData();
    }
    // Then used: the user edits two installed files, the program writes its settings, a
    // calibration is saved.
    ASSERT_TRUE(
        WriteFile(at(QStringLiteral("lib/quorvel/src/example/example.prj")), "[SetUp]\r\nLIM1=mine.lim\r\n"));
    ASSERT_TRUE(WriteFile(at(QStringLiteral("lib/quorvel/app_string.csv")), "Form1,Button1,Go,,,,\r\n",
                          QIODevice::Append));
    ASSERT_TRUE(WriteFile(at(QStringLiteral("lib/quorvel/quorvel.ini")), "[Option]\r\n"));
    ASSERT_TRUE(WriteFile(at(QStringLiteral("lib/quorvel/src/Immunity/cdn.icl")), "1\r\n"));

    const RunResult uninstall = Uninstall();
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.out.constData() << uninstall.err.constData();

    const AfterUninstall expected[] = {
        {"lib/quorvel/src/example/example.prj", true, "changed by the user"},
        {"lib/quorvel/app_string.csv", true, "changed by the user"},
        {"lib/quorvel/quorvel.ini", true, "the program's settings"},
        {"lib/quorvel/src/Immunity/cdn.icl", true, "the user's data"},
        {"bin", true, "there before the install"},
        {"share/applications/other.desktop", true, "not the install's"},
        {"lib/quorvel/src/example/example.seg", false, "as installed"},
        {"lib/quorvel/src/Generator", false, "an empty data folder the install made"},
        {"lib/quorvel/src/comp", false, "empty data folders the install made"},
        {"lib/quorvel/rep", false, "an empty data folder the install made"},
        {"lib/quorvel/out", false, "an empty data folder the install made"},
        {"lib/quorvel/tools", false, "emptied"},
        {"lib/udev", false, "emptied"},
        {"share/icons", false, "emptied"},
    };
    for (const AfterUninstall& e : expected) {
        SCOPED_TRACE(std::string(e.path) + ": " + e.why);
        EXPECT_EQ(QFileInfo::exists(at(QLatin1String(e.path))), e.kept);
    }
    for (const InstalledFile& f : kInstalledFiles) {
        if (QLatin1String(f.path) == QLatin1String("lib/quorvel/app_string.csv")) continue;
        EXPECT_FALSE(QFileInfo(at(QLatin1String(f.path))).exists() ||
                     QFileInfo(at(QLatin1String(f.path))).isSymLink())
            << f.path;
    }
    // The folders that still hold something are all that is left under the prefix.
    EXPECT_EQ(QDir(at(QStringLiteral("bin"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(QDir(at(QStringLiteral("lib"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("quorvel")});
    EXPECT_EQ(QDir(at(QStringLiteral("lib/quorvel/src"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("example"), QStringLiteral("Immunity")}));
}

// Every file and link under a folder (not the folders), relative to it.
QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isDir() || info.isSymLink()) files << QDir(folder).relativeFilePath(info.filePath());
    }
    files.sort();
    return files;
}

// Installed again and again into a prefix of its own (no folder of it there before), with an
// example edited between the installs: each install keeps what the one before made and put
// there, so the uninstall leaves only the user's files, and names each.
TEST(UninstallTest, AfterRepeatedInstallsLeavesOnlyTheUsersFilesAndNamesThem) {
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString prefix = parent.path() + QStringLiteral("/desk top");
    const auto at = [&](const QString& relative) { return prefix + u'/' + relative; };
    const auto install = [&] {
        const RunResult r =
            RunProcess(QStringLiteral(QV_CMAKE_COMMAND),
                       {QStringLiteral("--install"), kBuildDir, QStringLiteral("--prefix"), prefix});
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    };
    const QString example = QStringLiteral("lib/quorvel/src/example/example.prj");
    const QString own = QStringLiteral("lib/quorvel/src/mine.lim");
    install();
    ASSERT_TRUE(WriteFile(at(example), "[SetUp]\r\nLIM1=mine.lim\r\n"));
    install();
    install();
    ASSERT_TRUE(WriteFile(at(own), "[General]\r\n"));

    const RunResult uninstall = Uninstall();
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.out.constData() << uninstall.err.constData();

    EXPECT_EQ(FilesUnder(prefix), (QStringList{example, own}));
    // Every folder left holds one of them: bin/ and share/ went with the rest.
    EXPECT_EQ(QDir(prefix).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("lib")});
    const QString out = QString::fromUtf8(uninstall.out);
    EXPECT_TRUE(out.contains(QStringLiteral("Kept, changed since the install: ") + at(example)))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Kept, not the install's: ") + at(own))) << out.toStdString();
}

struct DesktopEntry {
    const char* name;
    const char* title;
};

constexpr DesktopEntry kEntries[] = {{"quorvel", "Quorvel"}, {"tilmora", "Tilmora"}};

TEST_F(InstallTest, DesktopEntriesAreValidAndNameTheInstalledProgramAndIcon) {
    for (const DesktopEntry& e : kEntries) {
        SCOPED_TRACE(e.name);
        const QString entry =
            Installed(QStringLiteral("share/applications/%1.desktop").arg(QLatin1String(e.name)));
        const RunResult check = RunProcess(QStringLiteral("desktop-file-validate"), {entry});
        ASSERT_TRUE(check.started) << "desktop-file-validate is missing (scripts/install-deps.sh)";
        EXPECT_EQ(check.exitCode, 0) << check.out.constData() << check.err.constData();
        EXPECT_TRUE(check.out.isEmpty()) << check.out.constData();  // no warnings either

        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        const QString program = Installed(QStringLiteral("bin/%1").arg(QLatin1String(e.name)));
        // The blank in the prefix makes the program a quoted argument.
        EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"%1\"\n").arg(program))) << text.toStdString();
        EXPECT_TRUE(text.contains(
            QStringLiteral("\nIcon=%1\n")
                .arg(Installed(
                    QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(QLatin1String(e.name))))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\nName=%1\n").arg(QLatin1String(e.title))))
            << text.toStdString();
        EXPECT_FALSE(text.contains(kBuildDir)) << text.toStdString();
    }
}

// One start of the installed quorvel through bin/, offscreen to its main window, under strace
// with an environment of its own: no library path, no VISA library named, a home of its own.
struct TracedStart {
    RunResult run;
    QByteArray trace;  // every file system call of the process and its threads
};

TracedStart StartInstalledQuorvel(const QString& program) {
    QTemporaryDir home;
    QTemporaryDir work;
    TracedStart start;
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty() || !home.isValid() || !work.isValid()) return start;
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVEL_EXIT_AFTER_SHOW"), QStringLiteral("1"));
    // A sanitizer build keeps its options (scripts/sanitize.sh), less the leak check, which cannot
    // run under strace (it stops the process's threads with ptrace itself).
    const QProcessEnvironment outer = QProcessEnvironment::systemEnvironment();
    for (const QString& key : outer.keys())
        if (key.endsWith(QLatin1String("SAN_OPTIONS"))) env.insert(key, outer.value(key));
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral("detect_leaks=0"));

    const QString log = QDir(work.path()).filePath(QStringLiteral("strace.log"));
    start.run =
        RunProcess(strace,
                   {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-s"), QStringLiteral("4096"),
                    QStringLiteral("-e"), QStringLiteral("trace=%file"), QStringLiteral("-o"), log, program},
                   work.path(), env);
    QFile logFile(log);
    if (logFile.open(QIODevice::ReadOnly)) start.trace = logFile.readAll();
    return start;
}

void ExpectShownWithoutBuildFolder(const TracedStart& start) {
    ASSERT_TRUE(start.run.finished) << start.run.err.constData();
    EXPECT_EQ(start.run.exitCode, 0) << start.run.err.constData();
    EXPECT_TRUE(start.run.out.contains("created\n")) << start.run.out.constData();
    EXPECT_TRUE(start.run.out.contains("shown\n")) << start.run.out.constData();
    ASSERT_FALSE(start.trace.isEmpty());
    EXPECT_EQ(PathsUnder(start.trace, kBuildDir), QStringList());
    EXPECT_EQ(PathsUnder(start.trace, kSourceDir), QStringList());
}

TEST_F(InstallTest, InstalledQuorvelShowsItsMainWindowWithoutTheBuildFolder) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        << "strace is missing (scripts/install-deps.sh)";
    const QString program = Installed(QStringLiteral("bin/quorvel"));
    // The program folder is the link's target, not bin/.
    const QString programFolder = QFileInfo(Installed(QStringLiteral("lib/quorvel"))).canonicalFilePath();
    const QString settings = programFolder + QStringLiteral("/quorvel.ini");

    // A first start writes its settings into the program folder, the data root.
    ASSERT_FALSE(QFileInfo::exists(settings));
    ExpectShownWithoutBuildFolder(StartInstalledQuorvel(program));
    EXPECT_TRUE(QFileInfo::exists(settings));
    EXPECT_FALSE(QFileInfo::exists(Installed(QStringLiteral("bin/quorvel.ini"))));

    // With German stored, the start applies it from the installed translation table.
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    ASSERT_TRUE(text.contains("\nLanguage=EN\r\n"));
    text.replace("\nLanguage=EN\r\n", "\nLanguage=DE\r\n");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
    file.close();
    const TracedStart german = StartInstalledQuorvel(program);
    ExpectShownWithoutBuildFolder(german);
    EXPECT_FALSE(
        PathsUnder(OpenedFiles(german.trace), programFolder + QStringLiteral("/app_string.csv")).isEmpty());
}

}  // namespace
