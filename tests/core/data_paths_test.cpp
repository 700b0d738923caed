#include "core/data_paths.h"
#include "core/language_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "guarded_child.h"
#include "platform/ini/file_read.h"
#include "platform/ini/text_file.h"
#include "qstring_printer.h"
#include "unreadable_file.h"
#include "waiting_fifo.h"

#include <sys/stat.h>

namespace quorvel {
namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// A program folder "prog" beside a data folder "data" (holding "notes.txt"), with "prog/Rel".
class DataRootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        base_ = tmp_.path() + "/";
        ASSERT_TRUE(QDir().mkpath(base_ + "prog/Rel"));
        ASSERT_TRUE(QDir().mkpath(base_ + "data"));
        WriteBytes(base_ + "data/notes.txt", "x");
    }
    QString Prog() const { return base_ + "prog/"; }
    // The red lines SetUpDataPaths gives for the program folder.
    static QStringList SetUpRedLines(const QString& programFolder) {
        MessagePanel messages;
        SetUpDataPaths(programFolder, messages);
        QStringList red;
        for (const MessageLine& line : messages.Lines())
            if (line.colour == kMessageRed) red << line.text;
        return red;
    }

    QTemporaryDir tmp_;
    QString base_;
};

struct CfgCase {
    const char* name;
    const char* content;   // nullptr: no "p2src.cfg"; "@" stands for the temporary base folder
    const char* expected;  // data root relative to the base folder
    bool error;            // a red line naming the path is expected
};

const CfgCase kCfgCases[] = {
    {"NoFile", nullptr, "prog/", false},
    {"Absolute", "@data", "data/", false},
    {"AbsoluteTrailingSlash", "@data/", "data/", false},
    {"RelativeFolderName", "Rel", "prog/Rel/", false},
    {"RelativeParent", "../data", "data/", false},
    {"FilePathGivesItsFolder", "@data/notes.txt", "data/", false},
    {"WindowsSeparators", ".\\Rel\\", "prog/Rel/", false},
    {"WindowsSeparatorsAbsolute", "@data\\", "data/", false},
    {"OtherCase", "REL", "prog/Rel/", false},
    {"CrLfAndSecondLineIgnored", "Rel\r\nignored\r\n", "prog/Rel/", false},
    {"Utf8Bom", "\xEF\xBB\xBFRel\n", "prog/Rel/", false},
    {"MissingFolder", "@nothere", "prog/", true},
    {"DriveLetterPath", "D:\\emc\\data", "prog/", true},
    {"EmptyFile", "", "prog/", true},
};

class DataRootCfgTest : public DataRootTest, public ::testing::WithParamInterface<CfgCase> {};

TEST_P(DataRootCfgTest, ResolvesFirstLine) {
    const CfgCase& c = GetParam();
    QString content;
    if (c.content) {
        content = QString::fromUtf8(c.content).replace("@", base_);
        WriteBytes(Prog() + "p2src.cfg", content.toUtf8());
    }
    const DataRootResult r = ResolveDataRoot(Prog());
    EXPECT_EQ(r.DataRoot, base_ + c.expected);
    EXPECT_EQ(r.Redirected, c.content && !c.error);
    EXPECT_EQ(!r.ErrorMessage.isEmpty(), c.error) << r.ErrorMessage.toStdString();
    if (c.error) {
        EXPECT_TRUE(r.ErrorMessage.contains(Prog())) << r.ErrorMessage.toStdString();
        if (!content.isEmpty()) {
            EXPECT_TRUE(r.ErrorMessage.contains(content.trimmed()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cfg, DataRootCfgTest, ::testing::ValuesIn(kCfgCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataRootTest, SetUpReportsBadCfgAndDataPath) {
    WriteBytes(Prog() + "p2src.cfg", (base_ + "gone").toUtf8());
    MainMessagePanel().ClearMessages();
    const DataPaths paths = SetUpDataPaths(Prog(), MainMessagePanel());
    EXPECT_EQ(paths.DataRoot, Prog());
    const auto& lines = MainMessagePanel().Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].colour, kMessageRed);
    EXPECT_TRUE(lines[0].text.contains(base_ + "gone"));
    EXPECT_EQ(lines[1].colour, kMessageBlack);
    EXPECT_EQ(lines[1].text, "Info: datapath " + Prog());
    MainMessagePanel().ClearMessages();
}

// Files that would block the start (a FIFO) or be read without end (a link to /dev/zero) are
// read as missing, and so are settings files larger than any settings file and settings files
// that are links out of the data root or to nothing; the start says so once for each with a red
// line: a link as the walk of the data folders gives it.
TEST_F(DataRootTest, SetUpReportsTheFilesTheStartWillNotRead) {
    const QString prog = Prog();
    ASSERT_EQ(mkfifo(QFile::encodeName(prog + "quorvel.ini").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", prog + "emc_set.ini"));
    ASSERT_EQ(mkfifo(QFile::encodeName(prog + "app_string.csv").constData(), 0600), 0);
    WriteBytes(prog + "emc_color.ini", "[Colors]\r\n");
    ASSERT_TRUE(QFile::link(prog + "gone/emc_ip.ini", prog + "emc_ip.ini"));
    {
        // Sparse: larger than any settings file without taking the disk space.
        QFile big(prog + "emc_prj.ini");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(kMaxSettingsFileBytes + 1));
    }
    const QStringList red = SetUpRedLines(prog);
    EXPECT_EQ(
        red,
        (QStringList{
            "Error: file not read, taken as missing: " + prog + "quorvel.ini (not a regular file)",
            "Error: a link out of the data folder, to nothing or in a loop; only a file dialog follows it: " +
                prog + "emc_set.ini",
            "Error: file not read, taken as missing: " + prog + "emc_prj.ini (larger than 1 MB)",
            "Error: a link out of the data folder, to nothing or in a loop; only a file dialog follows it: " +
                prog + "emc_ip.ini",
            "Error: file not read, taken as missing: " + prog + "app_string.csv (not a regular file)",
        }));
    // A settings file at the cap is read (text: a file of zero bytes would be refused as no text).
    QFile::remove(prog + "emc_prj.ini");
    WriteBytes(prog + "emc_prj.ini", "; " + QByteArray(kMaxSettingsFileBytes - 4, 'x') + "\r\n");
    EXPECT_EQ(QFileInfo(prog + "emc_prj.ini").size(), kMaxSettingsFileBytes);
    EXPECT_EQ(SettingsFileLine(prog + "emc_prj.ini"), "");
}

// A file whose bytes are no text (UTF-32, a stray NUL) is read as missing, and the start names it
// with why; a UTF-16 file without its mark is text and is not named.
TEST_F(DataRootTest, SetUpNamesTheFilesThatAreNoText) {
    const QString prog = Prog();
    QStringEncoder utf32(QStringConverter::Utf32LE, QStringConverter::Flag::WriteBom);
    QStringEncoder utf16(QStringConverter::Utf16BE);
    WriteBytes(prog + "quorvel.ini", QByteArray("[Option]\r\nBeep=1\0\r\n", 19));
    WriteBytes(prog + "emc_color.ini", utf16(QStringLiteral("[Colors]\r\nSer7=255\r\n")));
    WriteBytes(prog + "ASLR.INI", utf32(QStringLiteral("[ASLR]\r\nBaud=1\r\n")));
    WriteBytes(prog + "app_string.csv", utf32(LanguageTableHeader() + "\r\n"));
    const QStringList red = SetUpRedLines(prog);
    EXPECT_EQ(
        red,
        (QStringList{
            "Error: file not read, taken as missing: " + prog +
                "quorvel.ini (not text in UTF-8, Windows-1252 or UTF-16: a NUL character at byte offset 16)",
            "Error: file not read, taken as missing: " + prog +
                "ASLR.INI (not text in UTF-8, Windows-1252 or UTF-16: a NUL character at byte offset 2)",
            "Error: file not read, taken as missing: " + prog +
                "app_string.csv (not text in UTF-8, Windows-1252 or UTF-16: a NUL character at byte offset "
                "2)",
        }));
}

// A file that is there but may not be read is read as missing as well, and named as such.
TEST_F(DataRootTest, SetUpNamesTheFilesThatMayNotBeRead) {
    const QString prog = Prog();
    const QStringList names{"quorvel.ini", "emc_set.ini", "emc_color.ini", "emc_prj.ini",
                            "emc_ip.ini",  "aslr.ini",    "app_string.csv"};
    QStringList expected;
    for (const QString& name : names) {
        WriteBytes(prog + name, "[Option]\r\n");
        ASSERT_TRUE(test::MakeUnreadable(prog + name));
        expected << "Error: file not read, taken as missing: " + prog + name + " (Permission denied)";
    }
    const test::ChildOutcome outcome = test::RunInGuardedChild([&] {
        if (!test::GiveUpReadingEveryFile()) return QStringLiteral("no capset");
        const QStringList red = SetUpRedLines(prog);
        return red.join(u'\n');
    });
    ASSERT_TRUE(outcome.returned) << outcome.text.toStdString();
    EXPECT_EQ(outcome.text, expected.join(u'\n'));
}

TEST_F(DataRootTest, AP2srcCfgThatIsNoRegularFileLeavesTheProgramFolderWithAnError) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link to /dev/zero");
        QFile::remove(Prog() + "p2src.cfg");
        if (fifo)
            ASSERT_EQ(mkfifo(QFile::encodeName(Prog() + "p2src.cfg").constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link("/dev/zero", Prog() + "p2src.cfg"));
        const DataRootResult r = ResolveDataRoot(Prog());
        EXPECT_EQ(r.DataRoot, Prog());
        EXPECT_FALSE(r.Redirected);
        EXPECT_EQ(r.ErrorMessage, "Error: cannot read " + Prog() +
                                      "p2src.cfg (not a regular file); data folder is the program folder " +
                                      Prog());
    }
    // Naming one: no folder found (its folder is not taken as the data root).
    QFile::remove(Prog() + "p2src.cfg");
    ASSERT_EQ(mkfifo(QFile::encodeName(base_ + "data/named").constData(), 0600), 0);
    WriteBytes(Prog() + "p2src.cfg", (base_ + "data/named").toUtf8());
    const DataRootResult named = ResolveDataRoot(Prog());
    EXPECT_EQ(named.DataRoot, Prog());
    EXPECT_TRUE(named.ErrorMessage.startsWith("Error: data folder not found: " + base_ + "data/named"))
        << named.ErrorMessage.toStdString();
}

TEST(DataPathsTest, LayoutUnderDataRoot) {
    const DataPaths p = BuildDataPaths("/nonexistent/prog", "/nonexistent/root");
    EXPECT_EQ(p.ProgramFolder, "/nonexistent/prog/");
    EXPECT_EQ(p.DataRoot, "/nonexistent/root/");
    EXPECT_EQ(p.UserSettingsPath, "/nonexistent/root/quorvel.ini");
    EXPECT_EQ(p.ExpertSettingsPath, "/nonexistent/root/emc_set.ini");
    EXPECT_EQ(p.ColourSettingsPath, "/nonexistent/root/emc_color.ini");
    EXPECT_EQ(p.LastProjectPath, "/nonexistent/root/emc_prj.ini");
    EXPECT_EQ(p.InstrumentAddressPath, "/nonexistent/root/emc_ip.ini");
    EXPECT_EQ(p.DataFileFolder, "/nonexistent/root/src/");
    EXPECT_EQ(p.ReportFolder, "/nonexistent/root/rep/");
    EXPECT_EQ(p.CableFolder, "/nonexistent/root/src/comp/others/");
    EXPECT_EQ(p.LisnFolder, "/nonexistent/root/src/comp/lisn/");
    EXPECT_EQ(p.AmplifierFolder, "/nonexistent/root/src/comp/amplifiers/");
    EXPECT_EQ(p.AntennaFolder, "/nonexistent/root/src/comp/antennas/");
    EXPECT_EQ(p.CurrentProbeFolder, "/nonexistent/root/src/comp/current probes/");
    EXPECT_EQ(p.DefaultOutPath, "/nonexistent/root/out");
    EXPECT_EQ(p.OutPath, "/nonexistent/root/out");
    EXPECT_EQ(p.PackageFolders,
              QStringList({"/nonexistent/root/src/", "/nonexistent/root/src/Immunity/",
                           "/nonexistent/root/src/Generator/", "/nonexistent/root/src/Coverage/",
                           "/nonexistent/root/src/Temcell/"}));

    // A few rows by hand: the first, the report and immunity folders, the old program's folder.
    const QString src = "/nonexistent/root/src/";
    const QString alt = "/nonexistent/prog/src_1210/";
    ASSERT_FALSE(p.DataPathTable.isEmpty());
    EXPECT_EQ(p.DataPathTable.first().folder, src);
    EXPECT_EQ(p.DataPathTable.first().mask, "*.cac");
    const auto hasRow = [&](const QString& folder, const QString& mask) {
        return std::any_of(p.DataPathTable.begin(), p.DataPathTable.end(),
                           [&](const FileMaskRow& r) { return r.folder == folder && r.mask == mask; });
    };
    EXPECT_TRUE(hasRow(src, "*.seg_rt*"));
    EXPECT_TRUE(hasRow("/nonexistent/root/rep/", "*.rep"));
    EXPECT_TRUE(hasRow("/nonexistent/root/src/Immunity/", "*.icl"));  // the packages' folder
    EXPECT_TRUE(hasRow(alt, "*.lim"));
    EXPECT_EQ(p.FolderOfMask("*.rep"), "/nonexistent/root/rep/");
    EXPECT_EQ(p.FolderOfMask("*.lim"), src);  // the first row wins
    EXPECT_EQ(p.FolderOfMask("*.xyz"), "");
}

TEST(DataPathsTest, TreeCopiedFromWindowsIsFoundRegardlessOfCase) {
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/";
    ASSERT_TRUE(QDir().mkpath(root + "SRC/immunity"));
    ASSERT_TRUE(QDir().mkpath(root + "Rep"));
    WriteBytes(root + "Quorvel.INI", "");

    const DataPaths p = BuildDataPaths(root + "prog", root);
    EXPECT_EQ(p.UserSettingsPath, root + "Quorvel.INI");
    EXPECT_EQ(p.DataFileFolder, root + "SRC/");
    EXPECT_EQ(p.ReportFolder, root + "Rep/");
    EXPECT_EQ(p.PackageFolders[1], root + "SRC/immunity/");
    EXPECT_EQ(p.FolderOfMask("*.icl"), root + "SRC/immunity/");
    // Missing names keep their own spelling, below the folder that was found.
    EXPECT_EQ(p.PackageFolders[2], root + "SRC/Generator/");
    EXPECT_EQ(p.ExpertSettingsPath, root + "emc_set.ini");
}

// The immunity folder is one folder for the packages and the calibrations, whichever spellings of
// it the data root holds; with two, the one the start makes in an empty data root.
TEST(DataPathsTest, OneImmunityFolderForPackagesAndCalibrations) {
    struct Case {
        QStringList present;  // below src/
        const char* inUse;
    };
    const Case cases[] = {
        {{}, "Immunity"},
        {{"Immunity"}, "Immunity"},
        {{"immunity"}, "immunity"},
        {{"IMMUNITY"}, "IMMUNITY"},
        {{"immunity", "Immunity"}, "Immunity"},
        {{"immunity", "IMMUNITY"}, nullptr},  // one of them, the same for both
    };
    for (const Case& c : cases) {
        QTemporaryDir tmp;
        const QString root = tmp.path() + "/";
        for (const QString& folder : c.present) ASSERT_TRUE(QDir().mkpath(root + "src/" + folder));
        const DataPaths p = BuildDataPaths(root + "prog", root);
        const QString what = c.present.join(',');
        EXPECT_EQ(p.FolderOfMask("*.icl"), p.PackageFolders[1]) << what.toStdString();
        if (c.inUse != nullptr)
            EXPECT_EQ(p.PackageFolders[1], root + "src/" + c.inUse + "/") << what.toStdString();
        else
            EXPECT_TRUE(QFileInfo(p.PackageFolders[1]).isDir()) << what.toStdString();
    }
}

// Every folder a fresh data root needs, relative to it.
const char* const kStandardFolders[] = {
    "src",
    "src/Immunity",
    "src/Generator",
    "src/Coverage",
    "src/Temcell",
    "src/comp/others",
    "src/comp/lisn",
    "src/comp/amplifiers",
    "src/comp/antennas",
    "rep",
    "out",
};

TEST_F(DataRootTest, SetUpMakesTheStandardFoldersOfAnEmptyDataRoot) {
    MainMessagePanel().ClearMessages();
    const DataPaths paths = SetUpDataPaths(Prog(), MainMessagePanel());
    for (const char* folder : kStandardFolders) EXPECT_TRUE(QFileInfo(Prog() + folder).isDir()) << folder;
    // The immunity tables' folder is the package folder, not a second one in other letters.
    EXPECT_EQ(paths.FolderOfMask("*.icl"), Prog() + "src/Immunity/");
    EXPECT_FALSE(QFileInfo::exists(Prog() + "src/immunity"));
    EXPECT_FALSE(QFileInfo::exists(Prog() + "src_1210"));  // beside the program, and optional
    EXPECT_EQ(MainMessagePanel().Lines().size(), 1);       // "Info: datapath" alone
    // A second start finds them all.
    EXPECT_EQ(MakeDataFolders(paths).NotMade, QString());
    MainMessagePanel().ClearMessages();
}

TEST_F(DataRootTest, SetUpUsesTheFoldersOfATreeInOtherLetters) {
    ASSERT_TRUE(QDir().mkpath(base_ + "data/SRC/immunity"));
    ASSERT_TRUE(QDir().mkpath(base_ + "data/SRC/Comp/Others"));
    ASSERT_TRUE(QDir().mkpath(base_ + "data/Out"));
    WriteBytes(Prog() + "p2src.cfg", (base_ + "data").toUtf8());
    MainMessagePanel().ClearMessages();
    const DataPaths paths = SetUpDataPaths(Prog(), MainMessagePanel());
    EXPECT_EQ(paths.DataFileFolder, base_ + "data/SRC/");
    EXPECT_EQ(paths.PackageFolders[1], base_ + "data/SRC/immunity/");
    EXPECT_EQ(paths.FolderOfMask("*.icl"), base_ + "data/SRC/immunity/");
    EXPECT_EQ(paths.CableFolder, base_ + "data/SRC/Comp/Others/");
    EXPECT_EQ(paths.LisnFolder, base_ + "data/SRC/Comp/lisn/");
    EXPECT_EQ(paths.DefaultOutPath, base_ + "data/Out");
    EXPECT_EQ(paths.OutPath, base_ + "data/Out");
    EXPECT_TRUE(QFileInfo(base_ + "data/SRC/Comp/lisn").isDir());
    EXPECT_TRUE(QFileInfo(base_ + "data/SRC/Generator").isDir());
    EXPECT_EQ(QDir(base_ + "data").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"Out", "rep", "SRC"}));
    EXPECT_EQ(QDir(base_ + "data/SRC").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"Comp", "Coverage", "Generator", "immunity", "Temcell"}));
    MainMessagePanel().ClearMessages();
}

TEST_F(DataRootTest, AFolderThatCannotBeMadeGivesOneRedLine) {
    // Files where folders belong: no rights needed to make it fail, twice.
    WriteBytes(Prog() + "rep", "x");
    WriteBytes(Prog() + "out", "x");
    MainMessagePanel().ClearMessages();
    SetUpDataPaths(Prog(), MainMessagePanel());
    const auto& lines = MainMessagePanel().Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text, "Info: datapath " + Prog());
    EXPECT_EQ(lines[1].colour, kMessageRed);
    EXPECT_TRUE(lines[1].text.startsWith("Error: data folder not made: " + Prog() + "rep/ ("))
        << lines[1].text.toStdString();
    // The folders that could be made are there.
    EXPECT_TRUE(QFileInfo(Prog() + "src/comp/antennas").isDir());
    MainMessagePanel().ClearMessages();
}

// Every reader of a data file reads it through ReadDataFile: what is at the path is read, missing,
// or named with line 403 and why, from the catalogue the reader gives; a FIFO is never opened.
TEST(ReadDataFile, ReadsTheFileOrNamesWhyItIsTakenAsMissing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.lim");
    QByteArray binary;  // 16-bit values 1 to 127: the NUL high halves of ASCII, but no text
    for (int value = 1; value <= 127; ++value) binary += QByteArray(1, static_cast<char>(value)) + '\0';
    std::unique_ptr<test::WaitingFifo> fifo;
    const struct {
        const char* name;
        std::function<void()> make;
        bool found;
        QString why;  // empty: read (or missing)
    } cases[] = {
        {"nothing there", [] {}, false, ""},
        {"a table", [&] { WriteBytes(path, "[Data]\r\nFreq1=150000\r\n"); }, true, ""},
        {"a FIFO",
         [&] {
             fifo = std::make_unique<test::WaitingFifo>(path);
             ASSERT_TRUE(fifo->Made());
         },
         true, "not a regular file"},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(path)); }, true, "not a regular file"},
        {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(dir.filePath("gone"), path)); }, true,
         "a link to nothing or in a loop"},
        {"a link in a loop", [&] { ASSERT_TRUE(QFile::link(path, path)); }, true,
         "a link to nothing or in a loop"},
        {"a file over the read limit",
         [&] {
             WriteBytes(path, "[Data]\r\n");
             QFile f(path);
             ASSERT_TRUE(f.resize(kMaxReadFileBytes + 1));  // sparse
         },
         true, "larger than 64 MB"},
        {"binary data of small 16-bit values", [&] { WriteBytes(path, binary); }, true, NotTextReason(1)},
    };
    MessageCatalogue translated;
    translated.SetText(kFileNotReadText, QStringLiteral("Fehler: Datei nicht gelesen:"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const DataFileRead read = ReadDataFile(path, translated);
        EXPECT_EQ(read.found, c.found);
        EXPECT_EQ(read.why, c.why);
        EXPECT_EQ(read.notRead,
                  c.why.isEmpty() ? QString() : "Fehler: Datei nicht gelesen: " + path + " (" + c.why + ")");
        EXPECT_EQ(read.Refused(), !c.why.isEmpty());
        EXPECT_EQ(read.file.ReadString("Data", "Freq1", "-"), read.found && !read.Refused() ? "150000" : "-");
        if (fifo) EXPECT_FALSE(fifo->Opened());
        fifo.reset();
        QFile::remove(path);
        QDir().rmdir(path);
    }
    EXPECT_EQ(ReadDataFile(path).notRead, QString());
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_EQ(ReadDataFile(path).notRead,
              "Error: file not read, taken as missing: " + path + " (not a regular file)");
}

}  // namespace
}  // namespace quorvel
