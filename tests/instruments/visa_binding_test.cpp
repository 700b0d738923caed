/*
 * Tests how VisaLibrary picks, loads and unloads a VISA shared library and reports its version,
 * and the free helpers LibrarySearchDirs, FindLibraryFile and FileVersionText behind that choice.
 * The BindingTest fixture sends dialogs to a script and exits to a recorder. It also points the
 * system library name and the program folder at places that hold nothing, so a load succeeds only
 * where a test names a library through the environment variable or changes those settings. The
 * tests pin down several rules. The environment's choice is taken alone. A failed load leaves the
 * handle null, so the next load tries again. A missing viWrite records an exit, while a missing
 * viClear is accepted. Resolving a path or reading a version never loads anything.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/settings.h"
#include "instruments/connection_controller.h"
#include "instruments/sessions.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "qv_version.h"

namespace quorvel {
namespace {

class BindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        visa.SetExitService(&exit);
        // A name no loader can find and an empty program folder leave no fallback, so only the
        // library a test names can be loaded.
        visa.SetSystemLibraryName(QStringLiteral("libqv-no-such-visa.so.0"));
        visa.SetProgramDir(emptyDir.path());
    }
    void TearDown() override {
        // Unloading and clearing the variable make every test start unloaded and with no
        // environment choice.
        visa.UnloadVisaLibrary();
        qunsetenv(kVisaLibraryEnv);
    }
    static void UseLibrary(const char* path) { qputenv(kVisaLibraryEnv, path); }

    QTemporaryDir emptyDir;
    ScriptedDialogs dialogs;
    // Declared after dialogs, so it is destroyed first, while the dialogs it refers to still
    // exist.
    ScopedAppDialogs dialogsScope{dialogs};
    // Records the exit instead of ending the test.
    struct RecordedExit : ProcessExit {
        explicit RecordedExit(std::vector<int>& codes) : codes_(codes) {}
        void ExitNow(int code) override { codes_.push_back(code); }
        std::vector<int>& codes_;
    };
    std::vector<int> exitCodes;
    // Members are built in declaration order, so exitCodes exists before exit keeps a reference to
    // it.
    RecordedExit exit{exitCodes};
    // Declared last and so destroyed first, while the exit service handed to it in SetUp is still
    // alive.
    VisaLibrary visa;
};

// A missing library gives exactly one error dialog (290) and one red panel line, and records no
// exit.
TEST_F(BindingTest, MissingLibraryReports290AndChangesNothingElse) {
    UseLibrary("/nonexistent/libvisa-missing.so");
    EXPECT_FALSE(visa.LoadVisaLibrary());

    EXPECT_EQ(visa.VisaLibraryHandle, nullptr);
    EXPECT_EQ(visa.Api().viWrite, nullptr);
    EXPECT_TRUE(exitCodes.empty());
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text, MessageText(290));
    EXPECT_EQ(dialogs.Records()[0].kind, DialogKind::Error);
    ASSERT_EQ(MainMessagePanel().MessageCount(), 1);
    EXPECT_EQ(MainMessagePanel().Line(0).text, QStringLiteral("Visa load library failed"));
    EXPECT_EQ(MainMessagePanel().Line(0).colour, kMessageRed);

    // The handle stayed 0, so the next connection tries again.
    UseLibrary(QV_BIN_DIR "/libqvvisa_sim.so");
    // This succeeds only because the failed load left the handle null instead of marking the
    // library as loaded.
    EXPECT_TRUE(visa.LoadVisaLibrary());
}

TEST_F(BindingTest, NoLibraryAnywhereIsTheSameFailure) {
    // With no environment variable, an unfindable system name and an empty program folder, the
    // failure is the same single 290 dialog.
    EXPECT_FALSE(visa.LoadVisaLibrary());
    ASSERT_EQ(dialogs.Texts(), QStringList{MessageText(290)});
}

TEST_F(BindingTest, LibraryWithoutViClearIsAccepted) {
    // viClear is optional: the load succeeds with that pointer null and the others bound.
    UseLibrary(QV_STUB_NO_CLEAR);
    ASSERT_TRUE(visa.LoadVisaLibrary());
    EXPECT_EQ(visa.Api().viClear, nullptr);
    EXPECT_NE(visa.Api().viWrite, nullptr);
    EXPECT_NE(visa.Api().viFlush, nullptr);
    EXPECT_TRUE(dialogs.Records().isEmpty());
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(BindingTest, LibraryWithoutViWriteEndsTheProgram) {
    UseLibrary(QV_STUB_NO_WRITE);
    // viWrite is required: unlike the 290 case, this writes no panel line, shows 291 and records
    // one exit after freeing the handle.
    EXPECT_FALSE(visa.LoadVisaLibrary());
    EXPECT_EQ(dialogs.Texts(), QStringList{MessageText(291)});
    EXPECT_EQ(MessageText(291), QStringLiteral("VISA.DLL GetProcAddress failed"));
    EXPECT_EQ(exitCodes.size(), 1u);
    EXPECT_EQ(visa.VisaLibraryHandle, nullptr);  // freed before the end
    EXPECT_EQ(MainMessagePanel().MessageCount(), 0);
}

TEST_F(BindingTest, SecondLoadReturnsAtOnce) {
    UseLibrary(QV_STUB_NO_CLEAR);
    ASSERT_TRUE(visa.LoadVisaLibrary());
    void* const handle = visa.VisaLibraryHandle;
    const auto write = visa.Api().viWrite;
    // Were it loaded again, this name would fail.
    UseLibrary("/nonexistent/libvisa-missing.so");
    // Returns true without reading the environment again; the handle and function pointers stay as
    // they were.
    EXPECT_TRUE(visa.LoadVisaLibrary());
    EXPECT_EQ(visa.VisaLibraryHandle, handle);
    EXPECT_EQ(visa.Api().viWrite, write);
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

TEST_F(BindingTest, WithoutSystemVisaOurLibraryBesideTheProgramIsLoaded) {
    qunsetenv(kVisaLibraryEnv);
    visa.SetProgramDir(QStringLiteral(QV_BIN_DIR));
    // The system name fails and the variable is unset, so the load falls back to libqvvisa.so in
    // the program folder.
    ASSERT_TRUE(visa.LoadVisaLibrary());
    EXPECT_EQ(QDir(visa.LoadedPath()).canonicalPath(), QDir(QV_BIN_DIR "/libqvvisa.so").canonicalPath());
    // Our library reports its own version: the project's, four parts.
    EXPECT_TRUE(visa.VersionText().startsWith(QStringLiteral("0.")));
    EXPECT_EQ(visa.VersionText().count(QLatin1Char('.')), 3);
    // Passing the loaded library lets FileVersionText report the version the library itself gives,
    // matching VersionText.
    EXPECT_EQ(FileVersionText(QStringLiteral(QV_BIN_DIR "/libqvvisa.so"), &visa), visa.VersionText());

    const QString loadedVersion = visa.VersionText();
    visa.UnloadVisaLibrary();
    EXPECT_FALSE(visa.IsLoaded());
    // Unloading clears the bound functions as well as the handle.
    EXPECT_EQ(visa.Api().viOpen, nullptr);
    // Unloaded, the version is read from the file again.
    EXPECT_EQ(visa.VersionText(), loadedVersion);
}

// A system VISA as installed: the loader's name is a link to the versioned file. The files are
// empty, so any attempt to load them would fail.
class FakeSystemVisa {
  public:
    // The empty versioned file is the link's target, so resolving "libvisa.so.0" follows the link
    // to a name that carries the version.
    FakeSystemVisa() {
        QFile file(dir.filePath(QStringLiteral("libvisa.so.21.5.0")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_TRUE(QFile::link(file.fileName(), dir.filePath(QStringLiteral("libvisa.so.0"))));
    }
    QString Path() const { return dir.path(); }

  private:
    QTemporaryDir dir;
};

TEST_F(BindingTest, VersionIsKnownBeforeTheLibraryIsLoaded) {
    FakeSystemVisa system;
    const QString own = QStringLiteral(QV_BIN_DIR "/libqvvisa.so");
    const QString none = QString::fromLatin1(kNoVersionText);
    struct Case {
        const char* what;
        QString env;           // QUORVEL_VISA_LIBRARY; empty: unset
        QString systemName;    // the system VISA's name handed to the loader
        QString programDir;    // where our own library is looked for
        QString expectedFile;  // what a load would take
        bool ownVersion;       // the version is our library's
        QString expectedVersion;
    } const cases[] = {
        {"system VISA through the search folders",
         {},
         "libvisa.so.0",
         QV_BIN_DIR,
         system.Path() + "/libvisa.so.0",
         false,
         "21.5.0.0"},
        {"no system VISA: our library beside the program",
         {},
         "libqv-no-such-visa.so.0",
         QV_BIN_DIR,
         own,
         true,
         {}},
        {"the environment names our library", own, "libvisa.so.0", QV_BIN_DIR, own, true, {}},
        {"the environment names a bare name", "libvisa.so.0", "libqv-no-such-visa.so.0", QV_BIN_DIR,
         system.Path() + "/libvisa.so.0", false, "21.5.0.0"},
        {"a library without version numbers", QV_STUB_NO_CLEAR, "libvisa.so.0", QV_BIN_DIR, QV_STUB_NO_CLEAR,
         false, none},
        {"the simulated library, built with the program",
         QV_BIN_DIR "/libqvvisa_sim.so",
         "libvisa.so.0",
         QV_BIN_DIR,
         QV_BIN_DIR "/libqvvisa_sim.so",
         true,
         {}},
        // The environment's choice is taken alone, as the load takes it.
        {"the environment names a missing file",
         "/nonexistent/libvisa.so.0",
         "libvisa.so.0",
         QV_BIN_DIR,
         {},
         false,
         none},
        {"nothing anywhere", {}, "libqv-no-such-visa.so.0", emptyDir.path(), {}, false, none},
    };
    // The version our library reports once loaded, to compare the build-time constant with.
    QString ownVersion;
    {
        // A separate instance with no findable system name falls back to the program folder, which
        // yields the version our own library reports.
        VisaLibrary loaded;
        loaded.SetSystemLibraryName(QStringLiteral("libqv-no-such-visa.so.0"));
        loaded.SetProgramDir(QStringLiteral(QV_BIN_DIR));
        ASSERT_TRUE(loaded.LoadVisaLibrary());
        ownVersion = loaded.VersionText();
        loaded.UnloadVisaLibrary();
    }
    // Guards the comparison below: an empty or unknown own version would make the ownVersion cases
    // pass trivially.
    ASSERT_NE(ownVersion, none);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty env field stands for an unset variable, not for a variable set to an empty
        // string.
        if (c.env.isEmpty())
            qunsetenv(kVisaLibraryEnv);
        else
            qputenv(kVisaLibraryEnv, c.env.toLocal8Bit());
        visa.SetSystemLibraryName(c.systemName);
        visa.SetProgramDir(c.programDir);
        // The fake folder is the only search folder, so bare names resolve to the link inside it.
        visa.SetSearchDirs({system.Path()});
        EXPECT_EQ(QFileInfo(visa.ResolveLibraryPath()).absoluteFilePath(),
                  c.expectedFile.isEmpty() ? QString() : QFileInfo(c.expectedFile).absoluteFilePath());
        EXPECT_EQ(visa.VersionText(), c.ownVersion ? ownVersion : c.expectedVersion);
        // Neither resolving nor asking for the version may leave the library loaded.
        EXPECT_FALSE(visa.IsLoaded());
    }
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

TEST_F(BindingTest, ConnectionWindowShowsTheVersionBeforeTheFirstConnection) {
    FakeSystemVisa system;
    visa.SetSystemLibraryName(QStringLiteral("libvisa.so.0"));
    visa.SetSearchDirs({system.Path()});
    InstrumentSessions sessions(visa);
    InstrumentState state;
    Settings settings;
    InstrumentIo io(sessions, state, settings);
    QTemporaryDir dataRoot;
    ConnectionController controller(sessions, state, io, settings, MainMessagePanel(), dataRoot.path());
    // The controller fills its status text from the file's version at construction, before any
    // connection loads the library.
    EXPECT_EQ(controller.Panel().statusPanel1, QStringLiteral("Visa: 21.5.0.0"));
    EXPECT_FALSE(visa.IsLoaded());
}

// The simulated library reports the program's own file version but counts as a foreign library,
// unlike libqvvisa.so.
TEST_F(BindingTest, SimulatedLibraryShowsTheProgramsVersionAndKnowsPortsByNumber) {
    UseLibrary(QV_BIN_DIR "/libqvvisa_sim.so");
    InstrumentSessions sessions(visa);
    InstrumentState state;
    Settings settings;
    InstrumentIo io(sessions, state, settings);
    QTemporaryDir dataRoot;
    ConnectionController controller(sessions, state, io, settings, MainMessagePanel(), dataRoot.path());
    const QString line = QStringLiteral("Visa: ") + QString::fromLatin1(kQuorvelFileVersion);
    EXPECT_EQ(controller.Panel().statusPanel1, line);  // before the first connection

    ASSERT_TRUE(visa.LoadVisaLibrary());
    EXPECT_EQ(QStringLiteral("Visa: ") + visa.VersionText(), line);
    // It names serial ports by number, as a system VISA does: not our own library.
    EXPECT_FALSE(visa.IsOwnLibraryLoaded());
    visa.UnloadVisaLibrary();

    UseLibrary(QV_BIN_DIR "/libqvvisa.so");
    ASSERT_TRUE(visa.LoadVisaLibrary());
    EXPECT_TRUE(visa.IsOwnLibraryLoaded());
}

// Worked order: the list argument is split on ':' and ';' first. Then ld.so.conf is read with its
// includes expanded in place: conf.d/a.conf adds /usr/local/vxipnp/lib64. Its include of
// ../ld.so.conf adds /opt/extra (with the trailing comment cut) without expanding conf.d again.
// Next conf.d/b.conf adds /usr/lib/b-arch. The second /opt/extra is dropped as a repeat, and
// notes.txt is skipped because only *.conf files match. The fixed folders /lib64, /usr/lib64, /lib
// and /usr/lib come last.
TEST(LibrarySearchTest, FoldersFollowTheLoadersOrder) {
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("conf.d"));
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("ld.so.conf"), "# comment\ninclude conf.d/*.conf\n/opt/extra # trailing\n\n");
    write(QStringLiteral("conf.d/b.conf"), "/usr/lib/b-arch\n");
    write(QStringLiteral("conf.d/a.conf"), "/usr/local/vxipnp/lib64\ninclude ../ld.so.conf\n");
    write(QStringLiteral("conf.d/notes.txt"), "/not/this\n");

    const QStringList dirs =
        LibrarySearchDirs("/first:/second;/third", root.filePath(QStringLiteral("ld.so.conf")));
    const QStringList expected{QStringLiteral("/first"),     QStringLiteral("/second"),
                               QStringLiteral("/third"),     QStringLiteral("/usr/local/vxipnp/lib64"),
                               QStringLiteral("/opt/extra"), QStringLiteral("/usr/lib/b-arch"),
                               QStringLiteral("/lib64"),     QStringLiteral("/usr/lib64"),
                               QStringLiteral("/lib"),       QStringLiteral("/usr/lib")};
    EXPECT_EQ(dirs, expected);

    // The first folder holding a bare name wins; a name with a folder is taken as it is.
    QDir(root.path()).mkpath(QStringLiteral("one"));
    QDir(root.path()).mkpath(QStringLiteral("two"));
    write(QStringLiteral("two/libvisa.so.0"), "");
    write(QStringLiteral("one/libvisa.so.0"), "");
    const QStringList folders{root.filePath(QStringLiteral("none")), root.filePath(QStringLiteral("one")),
                              root.filePath(QStringLiteral("two"))};
    // The folder "none" does not exist and is passed over; "one" comes before "two", so its copy
    // is returned.
    EXPECT_EQ(FindLibraryFile(QStringLiteral("libvisa.so.0"), folders),
              root.filePath(QStringLiteral("one/libvisa.so.0")));
    EXPECT_EQ(FindLibraryFile(QStringLiteral("libvisa.so.1"), folders), QString());
    // A name with a folder is returned as given, even with no folders to search.
    EXPECT_EQ(FindLibraryFile(root.filePath(QStringLiteral("two/libvisa.so.0")), {}),
              root.filePath(QStringLiteral("two/libvisa.so.0")));
    // A name of blanks yields an empty result instead of being searched for.
    EXPECT_EQ(FindLibraryFile(QStringLiteral("   "), folders), QString());
}

TEST_F(BindingTest, ResourceManagerFailureShows293) {
    InstrumentSessions sessions(visa);  // nothing bound: the open cannot succeed
    // No library is bound, so opening the resource manager fails, leaves the session at 0 and
    // shows one dialog.
    EXPECT_FALSE(sessions.OpenResourceManager());
    EXPECT_EQ(sessions.ResourceManagerSession, 0u);
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Visa OpenDefaultRM FAILED")});
}

// The version comes from the numeric parts after ".so." of the name or of the link's target,
// padded to four parts. A name with no such parts, or with a part above 65535 as in 70000, gives
// kNoVersionText.
TEST(FileVersionTextTest, VersionFromNameOrFallback) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("libvisa.so.21.5.0")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(file.fileName(), dir.filePath(QStringLiteral("libvisa.so.0"))));
    struct Case {
        QString name;
        QString expected;
    } const cases[] = {
        {dir.filePath(QStringLiteral("libvisa.so.0")), QStringLiteral("21.5.0.0")},  // through the link
        {dir.filePath(QStringLiteral("libvisa.so.21.5.0")), QStringLiteral("21.5.0.0")},
        {dir.filePath(QStringLiteral("notes.txt")), QString::fromLatin1(kNoVersionText)},
        {QStringLiteral("libvisa.so"), QString::fromLatin1(kNoVersionText)},
        {QStringLiteral("libx.so.70000.1"), QString::fromLatin1(kNoVersionText)},  // not a 16-bit part
    };
    for (const auto& c : cases) EXPECT_EQ(FileVersionText(c.name), c.expected) << c.name.toStdString();
    // Blank: the program's own version.
    EXPECT_NE(FileVersionText(QStringLiteral("  ")), QString::fromLatin1(kNoVersionText));
}

}  // namespace
}  // namespace quorvel
