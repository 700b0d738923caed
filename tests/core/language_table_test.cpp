// The translation table without windows: splitting, reading, look-ups, the sources, the catalogue
// and dialog rows, the grid keys and the developer tools' file work.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/language_table.h"
#include "core/language_texts.h"
#include "core/language_tools.h"
#include "core/message_catalogue.h"
#include "core/project_row_keys.h"
#include "guarded_child.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/text_file.h"
#include "platform/widgets/value_list_model.h"
#include "qstring_printer.h"
#include "unreadable_file.h"

#include <QStringEncoder>

#include <sys/stat.h>

using namespace quorvel;

namespace {

// A table's bytes as the tools write them: BOM, CR LF.
QByteArray TableBytes(const QStringList& rows) {
    // The header line comes first, so row 0 of a loaded table is the header and data rows count
    // from 1.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += LanguageTableHeader().toUtf8() + "\r\n";
    for (const QString& row : rows) bytes += row.toUtf8() + "\r\n";
    return bytes;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare alike.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The field list is reused across cases and starts as "left over", so each call must replace it
// rather than append. A text without a trailing separator repeats its last field: "...\tPlay"
// gives Play twice and "" gives two empty fields. A text ending in the separator gets no repeat.
TEST(SplitAtChar, RepeatsTheLastFieldUnlessTheTextEndsWithTheSeparator) {
    struct Case {
        QString text;
        QStringList fields;
    };
    const Case cases[] = {
        {"Form\tComponent\tEN\t", {"Form", "Component", "EN"}},
        {"Form1\tButton1.Caption\tPlay", {"Form1", "Button1.Caption", "Play", "Play"}},
        {"A\t\tC", {"A", "", "C", "C"}},
        {"A\tB\t\t", {"A", "B", ""}},
        {"Parameterwert", {"Parameterwert", "Parameterwert"}},
        {"Parameter%Value", {"Parameter%Value", "Parameter%Value"}},
        {"", {"", ""}},
    };
    QStringList fields{"left over"};
    for (const Case& c : cases) {
        SplitAtChar(QLatin1Char('\t'), c.text, fields);
        EXPECT_EQ(fields, c.fields) << c.text.toStdString();
    }
    // The same rule splits grid titles at "%", so the value title appears twice.
    SplitAtChar(QLatin1Char('%'), "Parameter%Value", fields);
    EXPECT_EQ(fields, (QStringList{"Parameter", "Value", "Value"}));
}

// Row 0 is the header, so five data rows give six rows, and RowsOf returns 1 and 2. The second
// Button1 row ends with a tab: its Chinese field is empty and it has no Italian field, so LastText
// falls back to the first row for both.
TEST(LanguageTable, ReadsRowsAndLooksThemUpByFormAndComponent) {
    LanguageTable table;
    ASSERT_TRUE(table.Load(TableBytes({
        "Form1\tButton1.Caption\tPlay\t播放\tStart\tAvvia\tLancer\t",
        "Form1\tButton1.Caption\tPlay2\t\tStart2\t",
        "Form1\tLabel1.Caption\tOnly English",
        "Form1\tMainMenu1-0102\tSave\t保存\tSpeichern\tSalva\tEnregistrer\t",
        "Form9\tMainMenu1-01\tFile",
    })));
    EXPECT_EQ(table.RowCount(), 6);
    EXPECT_EQ(table.RowsOf("Form1", "Button1.Caption"), (QVector<int>{1, 2}));
    EXPECT_EQ(table.FirstText("Form1", "Button1.Caption", kColumnDE), "Start");
    EXPECT_EQ(table.LastText("Form1", "Button1.Caption", kColumnDE), "Start2");
    // The second row has an empty Chinese text and no Italian column: the first row answers.
    EXPECT_EQ(table.LastText("Form1", "Button1.Caption", kColumnCN), "播放");
    EXPECT_EQ(table.LastText("Form1", "Button1.Caption", kColumnIT), "Avvia");
    // An English-only row gives its English text for Chinese and nothing for German.
    EXPECT_EQ(table.FirstText("Form1", "Label1.Caption", kColumnCN), "Only English");
    EXPECT_FALSE(table.FirstText("Form1", "Label1.Caption", kColumnDE));
    EXPECT_FALSE(table.FirstText("Form2", "Label1.Caption", kColumnEN));
    // Menu rows are found across forms, in table order: rows 4 and 5.
    EXPECT_EQ(table.MenuRows(), (QVector<int>{4, 5}));
}

// A table merged into itself again and again (2000 times: 256 MB for the shipped one): a line
// that repeats is found by a hash of its text and kept once, its rows sharing one split copy, so
// the load grows with the table's size and its memory with its distinct lines. The rules of the
// engine see every row as before.
TEST(LanguageTable, ARepeatedLineIsKeptOnceForAllItsRows) {
    // Each turn adds a Button1 line and a GP-String line, and at i == 1000 a Middle row follows
    // them. That is 4001 rows, plus the header makes 4002.
    QStringList rows;
    for (int i = 0; i < 2000; ++i) {
        rows << "Form1\tButton1.Caption\tPlay\t\u64AD\u653E\tStart\t"
             << "GP-String\t5\tFive\t";
        if (i == 1000) rows << "Form1\tButton1.Caption\tMiddle\t\tMitte\t";
    }
    LanguageTable table;
    ASSERT_TRUE(table.Load(TableBytes(rows)));
    ASSERT_EQ(table.RowCount(), 4002);
    EXPECT_EQ(table.Lines(), QStringList{LanguageTableHeader()} + rows);
    const QVector<int> buttonRows = table.RowsOf("Form1", "Button1.Caption");
    ASSERT_EQ(buttonRows.size(), 2001);
    // Button row number 1000 belongs to i == 1000: 1 + 2*1000 = 2001. The Middle row follows its
    // pair at 2003 and shifts later rows by one, so i == 1999 sits at 4000 and 4001.
    EXPECT_EQ(buttonRows[1000], 2001);
    EXPECT_EQ(table.FirstText("Form1", "Button1.Caption", kColumnDE), "Start");
    EXPECT_EQ(table.LastText("Form1", "Button1.Caption", kColumnDE), "Start");
    EXPECT_EQ(table.Text(2003, kColumnDE), "Mitte");
    EXPECT_EQ(table.RowsOf("GP-String", "5").size(), 2000);
    // One copy of each distinct line, whatever the number of its rows.
    for (const int row : {3, 2004, 4000}) EXPECT_TRUE(table.Fields(row).isSharedWith(table.Fields(1))) << row;
    EXPECT_FALSE(table.Fields(2003).isSharedWith(table.Fields(1)));
    for (const int row : {4, 2005, 4001}) EXPECT_TRUE(table.Fields(row).isSharedWith(table.Fields(2))) << row;
    // A repeated line that is no UTF-8 still makes the bytes no table.
    LanguageTable bad;
    EXPECT_FALSE(bad.Load(TableBytes(rows) + "Form1\tLabel1.Caption\tA\xff\r\n"));
    // A failed load keeps none of the rows read before the bad line.
    EXPECT_TRUE(bad.IsEmpty());
}

TEST(LanguageTable, BytesThatAreNoTableGiveNoRows) {
    const QByteArray badUtf8 = TableBytes({}) + "Form1\tLabel1.Caption\tA\t\xff\xfe\tB\t\r\n";
    // Each case fails and leaves the table empty: no bytes, a first line that is no header, fields
    // separated by spaces, and a correct header followed by bytes that are not UTF-8.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("Form1\tButton1.Caption\tPlay\tX\tY\r\n"),                              // no header
        QByteArray("Form Component EN ZH-CN DE IT FR\r\nForm1 Button1.Caption Play\r\n"),  // no tabs
        badUtf8,
    };
    for (const QByteArray& bytes : cases) {
        LanguageTable table;
        EXPECT_FALSE(table.Load(bytes)) << bytes.toStdString();
        EXPECT_TRUE(table.IsEmpty());
    }
    // Line feeds alone and no byte-order mark are read as well.
    LanguageTable table;
    // A header and a row with LF ends and no mark still load.
    EXPECT_TRUE(table.Load("Form\tComponent\tEN\tZH-CN\tDE\tIT\tFR\t\nForm1\tLabel1.Caption\tA\n"));
    EXPECT_EQ(table.FirstText("Form1", "Label1.Caption", kColumnEN), "A");
}

// The table is read as every whole text file is: saved by a spreadsheet as "Unicode text"
// (UTF-16, with or without its mark) or with lone CR line ends it gives the same rows; bytes with a
// NUL (UTF-32, a stray NUL) are no table.
TEST(LanguageTable, ReadsTheTableInEachFormOfText) {
    // The UTF-8 text of a header and two rows, with its three-byte mark cut off, is re-encoded for
    // each case.
    const QString text =  // without the mark
        QString::fromUtf8(TableBytes({"Form1\tLabel1.Caption\tLabel\t\u6807\u7b7e\tBeschriftung\t",
                                      "Form1\tLabel2.Caption\tSecond\t"})
                              .mid(3));
    const auto encoded = [&](QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encode(encoding,
                              mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encode(text));
    };
    QByteArray strayNul = text.toUtf8();
    // A NUL is inserted right before "Second" in otherwise valid UTF-8.
    strayNul.insert(strayNul.indexOf("Second"), '\0');
    const struct {
        const char* name;
        QByteArray bytes;
        bool table;
    } cases[] = {
        {"UTF-16 LE with its mark", encoded(QStringConverter::Utf16LE, true), true},
        {"UTF-16 LE without a mark", encoded(QStringConverter::Utf16LE, false), true},
        {"UTF-16 BE without a mark", encoded(QStringConverter::Utf16BE, false), true},
        {"lone CRs", QString(text).replace("\r\n", "\r").toUtf8(), true},
        {"UTF-32", encoded(QStringConverter::Utf32LE, true), false},
        {"a stray NUL", strayNul, false},
    };
    // Each readable form gives the header plus two rows (3 rows), with the Chinese field intact.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageTable table;
        EXPECT_EQ(table.Load(c.bytes), c.table);
        // Rejected bytes leave the table empty, so the row checks are skipped.
        if (!c.table) {
            EXPECT_TRUE(table.IsEmpty());
            continue;
        }
        EXPECT_EQ(table.RowCount(), 3);
        EXPECT_EQ(table.FirstText("Form1", "Label1.Caption", kColumnCN), QString::fromUtf8("\u6807\u7b7e"));
        EXPECT_EQ(table.FirstText("Form1", "Label2.Caption", kColumnEN), "Second");
    }
}

TEST(LanguageTable, MainMenuPathsTakeTwoDigitsPerLevel) {
    struct Case {
        QString component;
        std::optional<QVector<int>> path;
    };
    // After "MainMenu1-" come one to four levels of exactly two ASCII digits. "02a9", an odd count
    // such as "020", nothing at all, five levels, or digits of another script give no path.
    const Case cases[] = {
        {"MainMenu1-02", QVector<int>{2}},
        {"MainMenu1-0209", QVector<int>{2, 9}},
        {"MainMenu1-010203", QVector<int>{1, 2, 3}},
        {"MainMenu1-01020304", QVector<int>{1, 2, 3, 4}},
        {"MainMenu1-0102030405", std::nullopt},
        {"MainMenu1-020", std::nullopt},
        {"MainMenu1-", std::nullopt},
        {"MainMenu1-02a9", std::nullopt},
        {"MainMenu1-\u0662\u0663", std::nullopt},  // digits of another script
    };
    for (const Case& c : cases) EXPECT_EQ(MainMenuPath(c.component), c.path) << c.component.toStdString();
}

class LanguageSourceTest : public ::testing::Test {
  protected:
    QString File(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    // Which table LoadLanguageTable gives ("nothing", "built-in", "file") and why the file was
    // taken as missing, asked in a guarded child; with readNothing the child reads only what a
    // file's mode allows, as a user does.
    test::ChildOutcome SourceReadInChild(bool readNothing = false) const {
        // LoadLanguageTable runs in a child process, so a table that blocks or never ends cannot
        // stop the test run.
        return test::RunInGuardedChild([&] {
            // If the child cannot be limited to reading by file mode, it returns "no capset",
            // which matches no expected text.
            if (readNothing && !test::GiveUpReadingEveryFile()) return QStringLiteral("no capset");
            LanguageTable table;
            const LanguageTableSource source = LoadLanguageTable(folder_.path(), table);
            const QString which = !source.loaded   ? QStringLiteral("nothing")
                                  : source.builtIn ? QStringLiteral("built-in")
                                                   : QStringLiteral("file");
            // Returns "which|refusal", or just "which" when the refusal is empty.
            return source.refusal.isEmpty() ? which : which + u'|' + source.refusal;
        });
    }
    // Returns row 1 of the built-in table, or an empty string if that table does not load.
    // Comparing it with row 1 of the read table tells whether the built-in table was used.
    static QString BuiltInFirstRow() {
        LanguageTable builtIn;
        return builtIn.Load(BuiltInLanguageTable()) ? builtIn.Lines().value(1) : QString();
    }
    QTemporaryDir folder_;
};

// The old temp file is overwritten with the table's exact bytes, and the table is read.
TEST_F(LanguageSourceTest, ATableBesideTheProgramIsCopiedOverTheTempFileAndRead) {
    const QByteArray table = TableBytes({"Form1\tLabel1.Caption\tbeside"});
    WriteBytes(File("app_string.csv"), table);
    WriteBytes(File("app_string_temp.csv"), "old copy");
    LanguageTable read;
    const LanguageTableSource source = LoadLanguageTable(folder_.path(), read);
    EXPECT_TRUE(source.loaded);
    EXPECT_FALSE(source.builtIn);
    EXPECT_EQ(source.refusal, "");
    EXPECT_EQ(read.FirstText("Form1", "Label1.Caption", kColumnEN), "beside");
    EXPECT_EQ(ReadBytes(File("app_string_temp.csv")), table);
}

TEST_F(LanguageSourceTest, WhenTheCopyCannotBeMadeTheTableItselfIsRead) {
    WriteBytes(File("app_string.csv"), TableBytes({"Form1\tLabel1.Caption\tbeside"}));
    // A folder where the copy should go: neither removing nor copying works, even as root.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("app_string_temp.csv"));
    // The copy fails, but the table beside the program is still read rather than the built-in one.
    LanguageTable read;
    const LanguageTableSource source = LoadLanguageTable(folder_.path(), read);
    EXPECT_FALSE(source.builtIn);
    EXPECT_EQ(read.FirstText("Form1", "Label1.Caption", kColumnEN), "beside");
}

// With no file, the built-in table is read: no refusal, source.file still names app_string.csv,
// and no temp copy is left behind.
TEST_F(LanguageSourceTest, WithoutATableBesideTheProgramTheBuiltInOneIsRead) {
    LanguageTable read;
    const LanguageTableSource source = LoadLanguageTable(folder_.path(), read);
    EXPECT_TRUE(source.loaded);
    EXPECT_TRUE(source.builtIn);
    EXPECT_EQ(source.refusal, "");
    EXPECT_EQ(source.file, File("app_string.csv"));
    EXPECT_EQ(read.Lines().value(1), BuiltInFirstRow());
    EXPECT_GT(read.RowCount(), 1000);
    EXPECT_TRUE(
        BuiltInLanguageTable().startsWith("\xEF\xBB\xBF"
                                          "Form\tComponent\tEN\tZH-CN\tDE\tIT\tFR\t\r\n"));
    EXPECT_FALSE(QFile::exists(File("app_string_temp.csv")));
    EXPECT_EQ(LanguageTableFileRefusal(folder_.path()), "");
}

// Copied or read, a FIFO would block the start and a link to /dev/zero fill the disk and the
// memory: the table beside the program is taken as missing, and the built-in one is read.
TEST_F(LanguageSourceTest, ATableThatIsAFifoOrALinkToTheZeroDeviceCountsAsMissing) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link to /dev/zero");
        // Removes the previous turn's FIFO or link before making the other.
        QFile::remove(File("app_string.csv"));
        if (fifo)
            ASSERT_EQ(mkfifo(QFile::encodeName(File("app_string.csv")).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link("/dev/zero", File("app_string.csv")));
        const test::ChildOutcome outcome = SourceReadInChild();
        ASSERT_TRUE(outcome.returned) << outcome.text.toStdString();
        // The table is loaded from the built-in one, and the refusal follows the bar.
        EXPECT_EQ(outcome.text, "built-in|not a regular file");
        EXPECT_FALSE(QFile::exists(File("app_string_temp.csv")));
    }
}

// A table beside the program that may not be read counts as missing too (the start names it).
TEST_F(LanguageSourceTest, ATableThatMayNotBeReadCountsAsMissing) {
    WriteBytes(File("app_string.csv"), TableBytes({"Form1\tLabel1.Caption\tbeside"}));
    ASSERT_TRUE(test::MakeUnreadable(File("app_string.csv")));
    // readNothing makes the child read only by file mode, so the mode set by MakeUnreadable takes
    // effect. The refusal is the system's error text.
    const test::ChildOutcome outcome = SourceReadInChild(true);
    ASSERT_TRUE(outcome.returned) << outcome.text.toStdString();
    EXPECT_EQ(outcome.text, "built-in|Permission denied");
}

// Every table beside the program that cannot be used is taken as missing, as line 403 says: the
// built-in table is read in its place, and the line names the file with why, for each case.
TEST_F(LanguageSourceTest, ATableThatIsNoTableIsTakenAsMissingWithItsReason) {
    // The cases are the table in UTF-8 and in UTF-16 with a mark; the good bytes plus a third line
    // holding a byte that is not UTF-8; no header; no bytes; and a NUL, whose reason NotTextReason
    // builds from its byte offset.
    const QByteArray good = TableBytes({"Form1\tLabel1.Caption\tbeside"});
    QByteArray strayNul = good;
    strayNul.insert(strayNul.indexOf("beside"), '\0');
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const struct {
        const char* name;
        QByteArray bytes;
        QString why;  // empty: the file is the table
    } cases[] = {
        {"a table", good, ""},
        {"a table in UTF-16", utf16(QString::fromUtf8(good.mid(3))), ""},
        {"Windows-1252", good + "Form1\tLabel2.Caption\tKan\xE4le\r\n",
         "line 3 is not UTF-8 (saved in Windows-1252?): the table is UTF-8 text"},
        {"no header", "Form1\tLabel1.Caption\tbeside\r\n",
         "no header: the first line is not \"Form, Component, EN, ...\""},
        {"empty", "", "empty, no header: the first line is not \"Form, Component, EN, ...\""},
        {"a stray NUL", strayNul, NotTextReason(strayNul.indexOf('\0'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(File("app_string.csv"), c.bytes);
        LanguageTable read;
        const LanguageTableSource source = LoadLanguageTable(folder_.path(), read);
        // Every case loads. builtIn and the refusal show whether the file was used.
        EXPECT_TRUE(source.loaded);
        EXPECT_EQ(source.builtIn, !c.why.isEmpty());
        EXPECT_EQ(source.refusal, c.why);
        if (c.why.isEmpty()) {
            EXPECT_EQ(read.FirstText("Form1", "Label1.Caption", kColumnEN), "beside");
            EXPECT_EQ(LanguageTableFileRefusal(folder_.path()), "");
        } else {
            EXPECT_EQ(read.Lines().value(1), BuiltInFirstRow());
            // LanguageTableFileRefusal, asked on its own, gives the same reason as the load.
            EXPECT_EQ(LanguageTableFileRefusal(folder_.path()), c.why);
        }
    }
}

// DLG-String rows patch dialog texts that outlive a test, so they are reset after each one.
class CatalogueRowsTest : public ::testing::Test {
  protected:
    void TearDown() override { ResetDialogTexts(); }
    MessageCatalogue catalogue_;
    QStringList keep_;
};

// Start row 0, German. Entry 0 keeps "Dummy" because replacement starts at 1. Entry 500 lies
// beyond the catalogue, and "x7" is not a number, so entry 7 keeps its built-in text. Entry 9's
// German field is empty and entry 20's row is English-only, so both stay English. The size is
// unchanged and no dialog rows are kept.
TEST_F(CatalogueRowsTest, NumberedRowsReplaceEntriesFromOneOnAndIgnoreTheRest) {
    LanguageTable table;
    ASSERT_TRUE(table.Load(TableBytes({
        "GP-String\t0\tDummy\t虚拟\tAttrappe\t",
        "GP-String\t1\tClose Quorvel ?\t关闭?\tQuorvel schließen ?\t",
        "GP-String\t500\tBeyond\t\tJenseits\t",
        "GP-String\tx7\tNot a number\t\tKeine Zahl\t",
        "GP-String\t9\tNo device selected\t\t\t",
        "GP-String\t20\tFile not found:",
    })));
    ApplyCatalogueAndDialogRows(table, 0, kColumnDE, catalogue_, keep_);
    EXPECT_EQ(catalogue_.Text(0), "Dummy");
    EXPECT_EQ(catalogue_.Text(1), "Quorvel schließen ?");
    EXPECT_EQ(catalogue_.Text(7), "SCPI Instrument Read Error");
    EXPECT_EQ(catalogue_.Text(9), "No device selected");  // empty German text
    EXPECT_EQ(catalogue_.Text(20), "File not found:");    // English only
    EXPECT_EQ(catalogue_.Count(), MessageCatalogue::kSize);
    EXPECT_TRUE(keep_.isEmpty());
}

// With start row 2, row 1 (GP-String 1) comes before the start and is not read; row 3 is read.
TEST_F(CatalogueRowsTest, RowsBeforeTheStartRowAreNotRead) {
    LanguageTable table;
    ASSERT_TRUE(table.Load(TableBytes({
        "GP-String\t1\tClose Quorvel ?\t\tSchließen ?\t",
        "Form21\tForm21.Caption\tOptions\t\tOptionen\t",
        "GP-String\t9\tNo device selected\t\tKein Gerät\t",
    })));
    ApplyCatalogueAndDialogRows(table, 2, kColumnDE, catalogue_, keep_);
    EXPECT_EQ(catalogue_.Text(1), "Close Quorvel ?");
    EXPECT_EQ(catalogue_.Text(9), "Kein Gerät");
}

// Rows with a name and a German text are kept in table order, SMsgDlgOther included. SMsgDlgNo has
// an empty German text and stays "No", and the nameless row is dropped. Yes and Warning reach the
// standard button and caption texts.
TEST_F(CatalogueRowsTest, DialogRowsAreKeptAndPatchTheStandardTexts) {
    LanguageTable table;
    ASSERT_TRUE(table.Load(TableBytes({
        "DLG-String\tSMsgDlgYes\tYes\t是\tJa\t",
        "DLG-String\tSMsgDlgWarning\tWarning\t警告\tWarnung\t",
        "DLG-String\tSMsgDlgOther\tOther\t\tAnderes\t",
        "DLG-String\tSMsgDlgNo\tNo\t\t\t",
        "DLG-String\t\tNameless\t\tNamenlos\t",
    })));
    ApplyCatalogueAndDialogRows(table, 0, kColumnDE, catalogue_, keep_);
    EXPECT_EQ(keep_, (QStringList{"Ja", "Warnung", "Anderes"}));
    EXPECT_EQ(DialogButtonText(DialogButton::Yes), "Ja");
    EXPECT_EQ(DialogKindCaption(DialogKind::Warning), "Warnung");
    EXPECT_EQ(DialogButtonText(DialogButton::No), "No");
    EXPECT_FALSE(PatchDialogText("SMsgDlgNo", keep_, 3));
    EXPECT_FALSE(PatchDialogText("SMsgDlgOther", keep_, 2));
}

// Keys are read by position: the 6th project key is Limit1, the 11th CableCor, the 25th
// QpDwellTime and the 31st Memo, and the 6th coverage key is CoverageCableCor. Detector and
// Attenuator take C9 and C14, not project keys.
TEST(RowKeys, KeysAreReadBackGroupByGroupAndTheCoverageKeysStay) {
    ValueListModel project, coverage;
    for (int row = 1; row <= 31; ++row) project.AppendRow(QStringLiteral("P%1").arg(row), QString());
    for (int row = 1; row <= 14; ++row) coverage.AppendRow(QStringLiteral("C%1").arg(row), QString());
    ProjectRowKeys keys;
    ScriptedDialogs dialogs;
    RefreshRowKeys(keys, {&project, &coverage, nullptr, nullptr, nullptr}, dialogs);
    EXPECT_EQ(keys.ChartStart, "P1");
    EXPECT_EQ(keys.Limit1, "P6");
    EXPECT_EQ(keys.Memo, "P31");
    EXPECT_EQ(keys.QpDwellTime, "P25");
    EXPECT_EQ(keys.CoverageCableCor, "C6");
    EXPECT_EQ(keys.CableCor, "P11");
    // The six keys the grids share end with the coverage grid's text.
    EXPECT_EQ(keys.Detector, "C9");
    EXPECT_EQ(keys.Attenuator, "C14");
    // Lists that do not exist leave their keys in English.
    EXPECT_EQ(keys.Calibration, "Calibration");
    EXPECT_EQ(keys.ClickRateSweep, "Sweep[msec]");
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

// Only neighbours count: "b","b" is a duplicate; "a" at both ends is not, and neither is an empty
// list.
TEST(RowKeys, EqualNeighboursAreReportedOncePerGroupAndOtherDuplicatesNot) {
    EXPECT_TRUE(HasAdjacentDuplicate({"a", "b", "b"}));
    EXPECT_FALSE(HasAdjacentDuplicate({"a", "b", "a"}));
    EXPECT_FALSE(HasAdjacentDuplicate({}));

    ValueListModel project;
    for (int row = 1; row <= 31; ++row) project.AppendRow(QStringLiteral("P%1").arg(row), QString());
    // Rows 6 and 7 now share P6, giving one warning for the group. Row 30's P6 is far from row 6
    // and adds none.
    project.SetKey(7, "P6");   // Limit2 equals Limit1, its neighbour
    project.SetKey(30, "P6");  // far from the others
    ProjectRowKeys keys;
    ScriptedDialogs dialogs;
    RefreshRowKeys(keys, {&project, nullptr, nullptr, nullptr, nullptr}, dialogs);
    // Exactly one dialog appears: a Warning with an OK button.
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text, "Language doublette found");
    EXPECT_EQ(dialogs.Records()[0].kind, DialogKind::Warning);
    EXPECT_EQ(dialogs.Records()[0].buttons, buttons::kOk);
}

// In a template row, a line break becomes "#$B", a tab becomes a space, and CR LF counts as one
// break, so "a\tb\r\nc" gives "a b#$Bc". FromTableText turns each "#$B" back into "\n", a trailing
// one too.
TEST(LanguageTools, TemplateRowsCarryTheEnglishTextWithBreaksAsMarks) {
    EXPECT_EQ(TemplateRow("Frame141", "Button1.Caption", "Latch\nFile"),
              "Frame141\tButton1.Caption\tLatch#$BFile");
    EXPECT_EQ(TemplateRow("Form1", "Label1.Caption", "a\tb\r\nc"), "Form1\tLabel1.Caption\ta b#$Bc");
    EXPECT_EQ(FromTableText("two#$Blines#$B"), "two\nlines\n");

    // The catalogue template runs up to entry 5. Entry 3 is trimmed, entry 4 holds only spaces and
    // is left out, and the other entries keep their default texts.
    MessageCatalogue catalogue;
    catalogue.SetText(3, "  padded text  ");
    catalogue.SetText(4, "   ");
    const QStringList rows = CatalogueTemplateRows(catalogue, 5);
    EXPECT_EQ(rows, (QStringList{"GP-String\t0\tDummy", "GP-String\t1\tClose Quorvel ?",
                                 "GP-String\t2\tFTDI LoadLibrary FAILED!", "GP-String\t3\tpadded text",
                                 "GP-String\t5\tIEEE-Conversion-ERROR:2 check DSA firmware version"}));

    // The "&" of a dialog text is dropped in its row. The 17 rows are taken while the patched text
    // is set, before the reset.
    SetDialogText("SMsgDlgYes", "&Yes");
    const QStringList dialogRows = DialogTemplateRows();
    ResetDialogTexts();
    EXPECT_EQ(dialogRows.size(), 17);
    EXPECT_TRUE(dialogRows.contains("DLG-String\tSMsgDlgYes\tYes"));
}

// Left out are the CheckBox18 caption, the BitBtn1 hint, and GP-String 355, 365 and 370. The
// neighbouring rows 354, 371 and 378 and the rest stay, in their order.
TEST(LanguageTools, RowsOfComputedCaptionsAndEntriesThatStayEnglishAreLeftOut) {
    const QStringList lines{LanguageTableHeader(),
                            "Form1\tCheckBox18.Caption\tselect 6 maxpeaks",
                            "Form1\tCheckBox17.Caption\tBeep",
                            "Form1\tBitBtn1.Hint\tPlay sweep",
                            "Form1\tBitBtn3.Hint\tPause",
                            "GP-String\t0\tDummy",
                            "GP-String\t354\tMode2 current calibration not valid or missing",
                            "GP-String\t355\tnot in the shipped table",
                            "GP-String\t365\tInfo: vosk ready",
                            "GP-String\t370\tInfo: vosk repeat segment",
                            "GP-String\t371\tError: not a number, limit line point skipped:",
                            "GP-String\t378\tWarning: click rate",
                            "DLG-String\tSMsgDlgYes\tYes"};
    EXPECT_EQ(
        WithoutRowsLeftOut(lines),
        (QStringList{LanguageTableHeader(), "Form1\tCheckBox17.Caption\tBeep", "Form1\tBitBtn3.Hint\tPause",
                     "GP-String\t0\tDummy", "GP-String\t354\tMode2 current calibration not valid or missing",
                     "GP-String\t371\tError: not a number, limit line point skipped:",
                     "GP-String\t378\tWarning: click rate", "DLG-String\tSMsgDlgYes\tYes"}));
}

// Uses the same temporary folder and File helper as the source tests.
class LanguageFilesTest : public LanguageSourceTest {};

// "Ä" is written as C3 84 after the mark, each line ending in CR LF. Reading strips the mark and
// the line ends and gives the lines back. A missing file gives no result.
TEST_F(LanguageFilesTest, WrittenTablesHaveAByteOrderMarkAndCrLfAndReadBack) {
    const QStringList lines{LanguageTableHeader(), "Form1\tLabel1.Caption\tÄnderung"};
    ASSERT_TRUE(WriteLanguageTable(File("app_string.csv"), lines));
    EXPECT_EQ(ReadBytes(File("app_string.csv")), "\xEF\xBB\xBF" + LanguageTableHeader().toUtf8() +
                                                     "\r\nForm1\tLabel1.Caption\t\xC3\x84nderung\r\n");
    EXPECT_EQ(ReadLanguageTableFile(File("app_string.csv")), lines);
    EXPECT_FALSE(ReadLanguageTableFile(File("missing.csv")));
}

// A directory at the target path makes the write fail, and the directory is still there
// afterwards.
TEST_F(LanguageFilesTest, AFailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir("app_string.csv"));
    EXPECT_FALSE(WriteLanguageTable(File("app_string.csv"), {LanguageTableHeader()}));
    EXPECT_TRUE(QFileInfo(File("app_string.csv")).isDir());
}

TEST_F(LanguageFilesTest, MergeTakesTheReferenceRowsWithTheSameFormComponentAndEnglishText) {
    ASSERT_TRUE(WriteLanguageTable(
        File("app_string.csv"),
        {LanguageTableHeader(), "Form1\tButton3.Caption\tUndo Zoom", "Form1\tButton4.Caption\tClr All",
         "Form1\tButton5.Caption\tNew text", "GP-String\t1\tClose Quorvel ?"}));
    ASSERT_TRUE(WriteLanguageTable(
        File("app_string_ref.csv"),
        {LanguageTableHeader(), "GP-String\t1\tClose Quorvel ?\t关闭?\tSchließen?\tChiudere?\tFermer?\t",
         "Form1\tButton4.Caption\tClear All\t清除\tLöschen\tCanc.\tEffacer\t",  // English text changed
         "Form1\tButton3.Caption\tUndo Zoom\t撤销\tZurück\tAnnulla\tAnnuler\t",
         "Form1\tButton3.Caption\tUndo Zoom\tsecond\tzweite\t"}));
    const QStringList merged = MergeLanguageRows(*ReadLanguageTableFile(File("app_string.csv")),
                                                 *ReadLanguageTableFile(File("app_string_ref.csv")));
    // The merge keeps the current file's rows and order. Button3 matches on Form, Component and
    // English and takes the first of its two reference rows. Button4's English differs (Clr All
    // against Clear All), so it stays untranslated, yet RowsMissingFrom, which matches by Form and
    // Component only, counts it as present, leaving Button5 alone.
    EXPECT_EQ(merged,
              (QStringList{LanguageTableHeader(),
                           "Form1\tButton3.Caption\tUndo Zoom\t撤销\tZurück\tAnnulla\tAnnuler\t",
                           "Form1\tButton4.Caption\tClr All", "Form1\tButton5.Caption\tNew text",
                           "GP-String\t1\tClose Quorvel ?\t关闭?\tSchließen?\tChiudere?\tFermer?\t"}));
    // Rows of the windows that the reference lacks, by Form and Component.
    EXPECT_EQ(RowsMissingFrom(merged, *ReadLanguageTableFile(File("app_string_ref.csv"))),
              QStringList{"Form1\tButton5.Caption\tNew text"});
}
