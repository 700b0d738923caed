#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "instruments/sessions.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace quorvel {
namespace {

class BindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainMessagePanel().ClearMessages();
        visa.SetExitService([this](int code) { exitCodes.push_back(code); });
        visa.SetSystemLibraryName(QStringLiteral("libqv-no-such-visa.so.0"));
        visa.SetProgramDir(emptyDir.path());
    }
    void TearDown() override {
        visa.UnloadVisaLibrary();
        qunsetenv(kVisaLibraryEnv);
    }
    static void UseLibrary(const char* path) { qputenv(kVisaLibraryEnv, path); }

    QTemporaryDir emptyDir;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    VisaLibrary visa;
    std::vector<int> exitCodes;
};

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
    EXPECT_TRUE(visa.LoadVisaLibrary());
}

TEST_F(BindingTest, NoLibraryAnywhereIsTheSameFailure) {
    EXPECT_FALSE(visa.LoadVisaLibrary());
    ASSERT_EQ(dialogs.Texts(), QStringList{MessageText(290)});
}

TEST_F(BindingTest, LibraryWithoutViClearIsAccepted) {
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
    EXPECT_TRUE(visa.LoadVisaLibrary());
    EXPECT_EQ(visa.VisaLibraryHandle, handle);
    EXPECT_EQ(visa.Api().viWrite, write);
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

TEST_F(BindingTest, WithoutSystemVisaOurLibraryBesideTheProgramIsLoaded) {
    qunsetenv(kVisaLibraryEnv);
    visa.SetProgramDir(QStringLiteral(QV_BIN_DIR));
    ASSERT_TRUE(visa.LoadVisaLibrary());
    EXPECT_EQ(QDir(visa.LoadedPath()).canonicalPath(), QDir(QV_BIN_DIR "/libqvvisa.so").canonicalPath());
    // Our library reports its own version: the project's, four parts.
    EXPECT_TRUE(visa.VersionText().startsWith(QStringLiteral("0.")));
    EXPECT_EQ(visa.VersionText().count(QLatin1Char('.')), 3);
    EXPECT_EQ(FileVersionText(QStringLiteral(QV_BIN_DIR "/libqvvisa.so")), visa.VersionText());

    visa.UnloadVisaLibrary();
    EXPECT_FALSE(visa.IsLoaded());
    EXPECT_EQ(visa.Api().viOpen, nullptr);
    EXPECT_EQ(visa.VersionText(), QString::fromLatin1(kNoVersionText));
}

TEST_F(BindingTest, ResourceManagerFailureShows293) {
    InstrumentSessions sessions(visa);  // nothing bound: the open cannot succeed
    EXPECT_FALSE(sessions.OpenResourceManager());
    EXPECT_EQ(sessions.ResourceManagerSession, 0u);
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Visa OpenDefaultRM FAILED")});
}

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
