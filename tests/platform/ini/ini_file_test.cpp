#include "platform/ini/ini_file.h"
#include "platform/ini/ini_values.h"
#include "platform/ini/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "qstring_printer.h"

namespace quorvel {
namespace {

class IniFileTest : public ::testing::Test {
  protected:
    QString Path(const QString& name = QStringLiteral("t.ini")) const { return dir_.filePath(name); }

    void Put(const QByteArray& bytes, const QString& name = QStringLiteral("t.ini")) const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Get(const QString& name = QStringLiteral("t.ini")) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir_;
};

TEST_F(IniFileTest, NamesMatchRegardlessOfCaseAndKeepTheirFirstSpelling) {
    Put("[Option]\r\nTGBox=1\r\n");
    IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("OPTION", "tgbox", "d"), "1");
    EXPECT_TRUE(ini.SectionExists("option"));
    EXPECT_TRUE(ini.ValueExists("oPtIoN", "TGBOX"));
    ASSERT_TRUE(ini.WriteString("option", "TGBOX", "0"));
    ASSERT_TRUE(ini.WriteString("OPTION", "NewKey", "x"));
    EXPECT_EQ(Get(), "[Option]\r\nTGBox=0\r\nNewKey=x\r\n");
    EXPECT_EQ(ini.ReadSections(), QStringList{"Option"});
}

TEST_F(IniFileTest, WriteChangesOneLineAndKeepsEverythingElse) {
    const QByteArray before =
        "stray line before any section\r\n"
        "; comment at the top\r\n"
        "\r\n"
        "[General]\r\n"
        "  Name = My Project  \r\n"
        "Unknown=keep me\r\n"
        "no equals sign here\r\n"
        "\r\n"
        "; about the next section\r\n"
        "[Data]\r\n"
        "Freq1=100\r\n"
        "Lev1=-3.5\r\n";
    Put(before);
    IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("General", "Name", "d"), "My Project");
    ASSERT_TRUE(ini.WriteString("general", "name", "Other"));
    QByteArray expected = before;
    expected.replace("  Name = My Project  \r\n", "Name=Other\r\n");
    EXPECT_EQ(Get(), expected);

    // Writing the value a key already holds leaves its line exactly as it is.
    ASSERT_TRUE(ini.WriteString("Data", "Lev1", "-3.5"));
    EXPECT_EQ(Get(), expected);
}

TEST_F(IniFileTest, NewKeysFollowTheLastKeyLineAndNewSectionsGoAtTheEnd) {
    Put("[A]\r\nk1=1\r\n\r\n; trailing comment\r\n[B]\r\n; only a comment\r\n[C]\r\nx=1");
    IniFile ini(Path());
    ASSERT_TRUE(ini.WriteInteger("A", "k2", 2));
    ASSERT_TRUE(ini.WriteInteger("B", "b1", 3));
    ASSERT_TRUE(ini.WriteInteger("New", "n1", 4));
    ASSERT_TRUE(ini.WriteInteger("New", "n2", 5));
    EXPECT_EQ(Get(),
              "[A]\r\nk1=1\r\nk2=2\r\n\r\n; trailing comment\r\n"
              "[B]\r\n; only a comment\r\nb1=3\r\n"
              "[C]\r\nx=1\r\n\r\n"
              "[New]\r\nn1=4\r\nn2=5\r\n");
    EXPECT_EQ(ini.ReadSection("a"), (QStringList{"k1", "k2"}));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"A", "B", "C", "New"}));
}

TEST_F(IniFileTest, ReadsLfAndCrLfAlikeAndWritesCrLf) {
    for (const QByteArray& bytes : {QByteArray("[S]\nA=1\nB=two\n"), QByteArray("[S]\r\nA=1\r\nB=two\r\n")}) {
        Put(bytes);
        IniFile ini(Path());
        EXPECT_EQ(ini.ReadInteger("S", "A", 0), 1);
        EXPECT_EQ(ini.ReadString("S", "B", ""), "two");
        ASSERT_TRUE(ini.WriteInteger("S", "A", 7));
        EXPECT_EQ(Get(), "[S]\r\nA=7\r\nB=two\r\n");
    }
}

// A lone CR ends a line as CR LF and LF do (a file saved with old Mac line ends): no value after
// it is lost, and a rewrite ends every line with CR LF.
TEST_F(IniFileTest, ALoneCrEndsALine) {
    Put("; lab\r[S]\rA=1\rB=two\r\r[T]\nC=3\r\n");
    IniFile ini(Path());
    EXPECT_EQ(ini.ReadSections(), (QStringList{"S", "T"}));
    EXPECT_EQ(ini.ReadInteger("S", "A", 0), 1);
    EXPECT_EQ(ini.ReadString("S", "B", ""), "two");
    EXPECT_EQ(ini.ReadInteger("T", "C", 0), 3);
    ASSERT_TRUE(ini.WriteInteger("S", "A", 7));
    EXPECT_EQ(Get(), "; lab\r\n[S]\r\nA=7\r\nB=two\r\n\r\n[T]\r\nC=3\r\n");
}

// Bytes with a NUL character are no text (UTF-32, a stray NUL, binary data of 16-bit values 1 to
// 127, which has the NUL high halves of UTF-16 without its mark): the file reads as empty, says
// why, and is never written over, neither by a key write nor by a rebuild.
TEST_F(IniFileTest, AFileWithANulIsRefusedAndNeverWrittenOver) {
    QStringEncoder utf32(QStringConverter::Utf32LE, QStringConverter::Flag::WriteBom);
    QByteArray binary;
    for (int value = 1; value <= 127; ++value) binary += QByteArray(1, static_cast<char>(value)) + '\0';
    const QByteArray cases[] = {QByteArray("[S]\r\nK=1\0\r\n", 11), utf32(QStringLiteral("[S]\r\nK=1\r\n")),
                                binary};
    const qsizetype nulAt[] = {8, 2, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Put(cases[i]);
        IniFile ini(Path());
        EXPECT_EQ(ini.ReadString("S", "K", "def"), "def");
        EXPECT_EQ(ini.LoadRefusal(), NotTextReason(nulAt[i]));
        EXPECT_FALSE(ini.WriteString("S", "K", "2"));
        EXPECT_EQ(ini.LastErrorReason(), "not written, because the existing file could not be read (" +
                                             NotTextReason(nulAt[i]) + ")");
        ini.SetAutoFlush(false);
        ini.Clear();
        ini.WriteString("S", "K", "3");
        EXPECT_FALSE(ini.Flush());
        EXPECT_EQ(Get(), cases[i]);
    }
}

TEST_F(IniFileTest, DecodesUtf8WithOrWithoutBomAndFallsBackToWindows1252) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString value;
        IniTextEncoding encoding;
    };
    const Case cases[] = {
        {"utf8", "[S]\r\nUnit=dB\xC2\xB5V\r\n", QString::fromUtf8("dB\u00B5V"), IniTextEncoding::Utf8},
        {"utf8 with BOM", "\xEF\xBB\xBF[S]\r\nUnit=dB\xC2\xB5V\r\n", QString::fromUtf8("dB\u00B5V"),
         IniTextEncoding::Utf8},
        {"windows-1252 micro", "[S]\r\nUnit=dB\xB5V\r\n", QString::fromUtf8("dB\u00B5V"),
         IniTextEncoding::Windows1252},
        {"windows-1252 euro and dash", "[S]\r\nUnit=\x80\x96\r\n", QString::fromUtf8("\u20AC\u2013"),
         IniTextEncoding::Windows1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.bytes);
        IniFile ini(Path());
        EXPECT_TRUE(ini.SectionExists("S"));
        EXPECT_EQ(ini.ReadString("S", "Unit", ""), c.value);
        EXPECT_EQ(ini.Encoding(), c.encoding);
        // A rewrite stores what it sets in UTF-8, without a BOM, and every other line in its bytes.
        ASSERT_TRUE(ini.WriteString("S", "Other", "1"));
        QByteArray expected = c.bytes;
        if (expected.startsWith("\xEF\xBB\xBF")) expected.remove(0, 3);
        EXPECT_EQ(Get(), expected + "Other=1\r\n");
        EXPECT_EQ(ini.Encoding(), c.encoding);
        EXPECT_EQ(IniFile(Path()).ReadString("S", "Unit", ""), c.value);
    }
    EXPECT_EQ(IniFile(Path("none.ini")).Encoding(), IniTextEncoding::Utf8);
}

TEST_F(IniFileTest, ALineInTheCodePageLeavesTheUtf8LinesAsTheyAre) {
    // "emc_prj.ini" as this program writes it (UTF-8) naming "Pr\u00FCfung.prj", with one
    // Windows-1252 byte in a comment typed on Windows, and no immpackage key yet.
    Put("[Files]\r\n; Pr\xFC"
        "fstand B\r\npackage=Emc\\\r\nproj=Pr\xC3\xBC"
        "fung.prj\r\n");
    IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("Files", "proj", ""), QString::fromUtf8("Pr\u00FCfung.prj"));
    EXPECT_EQ(ini.Encoding(), IniTextEncoding::Windows1252);
    EXPECT_EQ(ini.ValueEncoding("Files", "proj"), IniTextEncoding::Utf8);
    // The start-up's rewrite adds the missing key: every other line keeps its bytes.
    ASSERT_TRUE(ini.WriteString("Files", "immpackage", "Immunity\\"));
    EXPECT_EQ(Get(),
              "[Files]\r\n; Pr\xFC"
              "fstand B\r\npackage=Emc\\\r\nproj=Pr\xC3\xBC"
              "fung.prj\r\nimmpackage=Immunity\\\r\n");
    EXPECT_EQ(IniFile(Path()).ReadString("Files", "proj", ""), QString::fromUtf8("Pr\u00FCfung.prj"));
}

TEST_F(IniFileTest, ALineMixingUtf8AndACodePageByteKeepsItsBytesThroughARewrite) {
    // "Pr\u00FCfung" in UTF-8 and "\u00E4" as one Windows-1252 byte on one line: read whole in
    // the code page, written back as UTF-8 its "\u00FC" would become "\u00C3\u00BC" for good.
    const QByteArray before =
        "[Files]\r\npackage=\r\nproj=Pr\xC3\xBC"
        "fung-\xE4.prj\r\n; \xB5V \xC2\xB5V\r\n";
    Put(before);
    IniFile ini(Path());
    ASSERT_TRUE(ini.WriteString("Files", "immpackage", "Immunity\\"));
    ASSERT_TRUE(ini.WriteString("Files", "package", "Emc\\"));
    QByteArray expected = before;
    expected.replace("package=\r\n", "package=Emc\\\r\n");
    expected.replace(".prj\r\n", ".prj\r\nimmpackage=Immunity\\\r\n");
    EXPECT_EQ(Get(), expected);
    // Again after a fresh read, and a line that is set is written in UTF-8.
    IniFile again(Path());
    ASSERT_TRUE(again.WriteString("Files", "immpackage", "Imm\u00E4"));
    expected.replace("immpackage=Immunity\\", "immpackage=Imm\xC3\xA4");
    EXPECT_EQ(Get(), expected);
    EXPECT_EQ(again.Encoding(), IniTextEncoding::Windows1252);
    EXPECT_EQ(again.ValueEncoding("Files", "immpackage"), IniTextEncoding::Utf8);
}

TEST_F(IniFileTest, EachLineOfAMixedFileIsReadInItsOwnEncoding) {
    // A Windows-1252 file in which one value was written as UTF-8 bytes (a limit's Units).
    Put("[General]\r\nName=Klasse \xB5\r\nUnits=dB\xC2\xB5V/m\r\nOther=\x80\r\n");
    const IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("General", "Name", ""), QString::fromUtf8("Klasse \u00B5"));
    EXPECT_EQ(ini.ReadString("General", "Units", ""), QString::fromUtf8("dB\u00B5V/m"));
    EXPECT_EQ(ini.ReadString("General", "Other", ""), QString::fromUtf8("\u20AC"));
    EXPECT_EQ(ini.ValueEncoding("General", "Name"), IniTextEncoding::Windows1252);
    EXPECT_EQ(ini.ValueEncoding("General", "Units"), IniTextEncoding::Utf8);
    EXPECT_EQ(ini.ValueEncoding("General", "Missing"), IniTextEncoding::Utf8);
}

// A file saved as "Unicode" by a Windows editor (UTF-16 with a byte-order mark, either byte
// order) reads as the Windows routines read it, and every rewrite writes it back in the same form:
// the lines it does not set keep their bytes.
TEST_F(IniFileTest, AUtf16FileIsReadAndWrittenBackInItsOwnForm) {
    const QString before = QString::fromUtf8(
        "; Pr\u00FCfstand \u00B5\r\n"
        "[Option]\r\n"
        "Language=DE\r\n"
        "Path_Out=C:\\Messungen\\Pr\u00FCfung \U0001D11E\r\n"
        "\r\n"
        "[Other]\r\n"
        "k=1\r\n");
    // Without its mark (saved so by other tools) the file is plainly UTF-16 all the same, and stays
    // without one.
    const struct {
        const char* name;
        QStringConverter::Encoding order;
        IniTextEncoding encoding;
        bool mark;
    } orders[] = {
        {"little endian", QStringConverter::Utf16LE, IniTextEncoding::Utf16LE, true},
        {"big endian", QStringConverter::Utf16BE, IniTextEncoding::Utf16BE, true},
        {"little endian without a mark", QStringConverter::Utf16LE, IniTextEncoding::Utf16LE, false},
        {"big endian without a mark", QStringConverter::Utf16BE, IniTextEncoding::Utf16BE, false},
    };
    const struct {
        const char* name;
        std::function<bool(IniFile&)> write;
        QString after;
    } writers[] = {
        {"a key write", [](IniFile& ini) { return ini.WriteString("option", "language", "EN"); },
         QString(before).replace("Language=DE", "Language=EN")},
        {"a rebuild from scratch",
         [](IniFile& ini) {
             const QString folder = ini.ReadString("Option", "Path_Out", "");
             ini.SetAutoFlush(false);
             ini.Clear();
             ini.WriteString("Option", "Language", "EN");
             ini.WriteString("Option", "Path_Out", folder);
             return ini.Flush();
         },
         QString::fromUtf8("[Option]\r\nLanguage=EN\r\nPath_Out=C:\\Messungen\\Pr\u00FCfung \U0001D11E\r\n")},
    };
    for (const auto& order : orders) {
        const auto encode = [&](const QString& text) {
            QStringEncoder encoder(
                order.order, order.mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
            return QByteArray(encoder(text));
        };
        for (const auto& writer : writers) {
            SCOPED_TRACE(std::string(order.name) + ", " + writer.name);
            Put(encode(before));
            IniFile ini(Path());
            EXPECT_EQ(ini.Encoding(), order.encoding);
            EXPECT_EQ(ini.ReadString("Option", "Language", ""), "DE");
            EXPECT_EQ(ini.ReadString("Option", "Path_Out", ""),
                      QString::fromUtf8("C:\\Messungen\\Pr\u00FCfung \U0001D11E"));
            EXPECT_EQ(ini.ReadSections(), (QStringList{"Option", "Other"}));
            ASSERT_TRUE(writer.write(ini)) << ini.LastError().toStdString();
            EXPECT_EQ(Get(), encode(writer.after));
            EXPECT_EQ(ini.Encoding(), order.encoding);
            const IniFile again(Path());
            EXPECT_EQ(again.Encoding(), order.encoding);
            EXPECT_EQ(again.ReadString("Option", "Language", ""), "EN");
        }
    }
}

// Past the size that is converted in one piece: characters split between two pieces (a surrogate
// pair read, a four-byte UTF-8 sequence written) come through whole.
TEST_F(IniFileTest, ALargeUtf16FileComesThroughWhole) {
    const QString clef = QString::fromUtf8("\U0001D11E");
    const QString value = clef.repeated(300000);  // 1.2 MB in UTF-16 and in UTF-8 alike
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QString text = "[S]\r\nK=" + value + "\r\n";
    Put(encoder(text));
    IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("S", "K", ""), value);
    ASSERT_TRUE(ini.WriteString("S", "Other", "1"));
    QStringEncoder again(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    EXPECT_EQ(Get(), QByteArray(again(text + "Other=1\r\n")));
}

TEST(IniValues, Windows1252EncodingIsTheInverseOfTheFallback) {
    // Every byte comes back as it was, the five the code page leaves unassigned included.
    QByteArray all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    bool windows1252 = false;
    const QString text = ini::DecodeLine(all, &windows1252);
    EXPECT_TRUE(windows1252);
    EXPECT_EQ(ini::EncodeWindows1252(text), all);
    EXPECT_EQ(ini::EncodeWindows1252(QString::fromUtf8("dB\u00B5V \u20AC \u4E2D")),
              QByteArray("dB\xB5V \x80 ?"));
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsCreatedByTheFirstWrite) {
    IniFile ini(Path("none.ini"));
    EXPECT_EQ(ini.ReadString("S", "K", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("S", "K", 42), 42);
    EXPECT_FALSE(ini.SectionExists("S"));
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_FALSE(QFile::exists(Path("none.ini")));
    ASSERT_TRUE(ini.WriteBool("Ver", "On", true));
    EXPECT_EQ(Get("none.ini"), "[Ver]\r\nOn=1\r\n");
}

TEST_F(IniFileTest, IntegersAndBooleansFollowTheProfileRules) {
    struct Case {
        const char* text;
        bool isInt;
        int value;
    };
    const Case cases[] = {
        {"10", true, 10},
        {"-7", true, -7},
        {"+5", true, 5},
        {"$10", true, 16},
        {"0x1F", true, 31},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"$100000000", false, 0},
        {"1.5", false, 0},
        {"1,5", false, 0},
        {"true", false, 0},
        {"x", false, 0},
        {"", false, 0},
        {"$", false, 0},
        {"12a", false, 0},
    };
    QByteArray file = "[N]\r\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        file += "K" + QByteArray::number(int(i)) + "=" + cases[i].text + "\r\n";
    Put(file);
    IniFile ini(Path());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        const QString key = "K" + QString::number(i);
        const int expected = cases[i].isInt ? cases[i].value : -99;
        EXPECT_EQ(ini.ReadInteger("N", key, -99), expected);
        // Booleans are integers: 0 is false, any other integer true, anything else the default.
        EXPECT_EQ(ini.ReadBool("N", key, true), cases[i].isInt ? cases[i].value != 0 : true);
        EXPECT_EQ(ini.ReadBool("N", key, false), cases[i].isInt ? cases[i].value != 0 : false);
    }
    ASSERT_TRUE(ini.WriteBool("W", "T", true));
    ASSERT_TRUE(ini.WriteBool("W", "F", false));
    ASSERT_TRUE(ini.WriteInteger("W", "I", -12));
    EXPECT_EQ(ini.ReadSectionValues("W"),
              (QList<QPair<QString, QString>>{{"T", "1"}, {"F", "0"}, {"I", "-12"}}));
}

TEST_F(IniFileTest, FloatsAreReadStrictlyWithTheGivenSeparator) {
    struct Case {
        const char* text;
        char separator;
        double expected;  // NAN: the default comes back
    };
    const Case cases[] = {
        {"1.5", '.', 1.5},   {"-2.5E-3", '.', -2.5e-3},
        {"1e3", '.', 1000},  {".5", '.', 0.5},
        {"3.", '.', 3},      {"7", '.', 7},
        {"1,5", ',', 1.5},   {"1,5", '.', NAN},
        {"1.5", ',', NAN},   {"1.000.000", '.', NAN},
        {"1e400", '.', NAN}, {"inf", '.', NAN},
        {"abc", '.', NAN},   {"1e", '.', NAN},
        {"", '.', NAN},      {"1 000", '.', NAN},
    };
    QByteArray file = "[F]\r\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        file += "K" + QByteArray::number(int(i)) + "=" + cases[i].text + "\r\n";
    Put(file);
    IniFile ini(Path());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].text) + " sep " + cases[i].separator);
        const double got = ini.ReadFloat("F", "K" + QString::number(i), -1234.0, QChar(cases[i].separator));
        EXPECT_DOUBLE_EQ(got, std::isnan(cases[i].expected) ? -1234.0 : cases[i].expected);
    }
}

TEST_F(IniFileTest, FloatsAreWrittenInGeneralFormWithFifteenDigits) {
    struct Case {
        double value;
        char separator;
        const char* text;
    };
    const Case cases[] = {
        {0.1, '.', "0.1"},
        {100, '.', "100"},
        {1.0 / 3, '.', "0.333333333333333"},
        {123456789012345.0, '.', "123456789012345"},
        {1e15, '.', "1E15"},
        {1e20, '.', "1E20"},
        {0.0001, '.', "0.0001"},
        {1.5e-6, '.', "1.5E-6"},
        {-2.5, ',', "-2,5"},
        {0, '.', "0"},
    };
    IniFile ini(Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(ini.WriteFloat("F", "V", c.value, QChar(c.separator)));
        EXPECT_EQ(ini.ReadString("F", "V", ""), c.text);
        EXPECT_EQ(IniFile(Path()).ReadString("F", "V", ""), c.text);
    }
}

TEST_F(IniFileTest, RepeatedKeysAndSectionsTheFirstWins) {
    Put("[S]\r\nK=first\r\nk=second\r\n[s]\r\nK=other\r\nOnlyHere=1\r\n");
    IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("S", "K", ""), "first");
    EXPECT_FALSE(ini.ValueExists("S", "OnlyHere"));
    EXPECT_EQ(ini.ReadSection("S"), QStringList{"K"});
    EXPECT_EQ(ini.ReadSections(), QStringList{"S"});
    ASSERT_TRUE(ini.WriteString("S", "K", "new"));
    EXPECT_EQ(Get(), "[S]\r\nK=new\r\nk=second\r\n[s]\r\nK=other\r\nOnlyHere=1\r\n");
}

TEST_F(IniFileTest, QuotesAndEdgeBlanksSurviveARoundTrip) {
    Put("[S]\r\nQ=\"quoted\"\r\nP='single'\r\nHalf=\"open\r\n");
    IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("S", "Q", ""), "quoted");
    EXPECT_EQ(ini.ReadString("S", "P", ""), "single");
    EXPECT_EQ(ini.ReadString("S", "Half", ""), "\"open");

    const QString values[] = {" padded ", "\"quoted\"", "'x'", "a = b ; c", ""};
    for (const QString& v : values) {
        ASSERT_TRUE(ini.WriteString("R", "V", v));
        EXPECT_EQ(IniFile(Path()).ReadString("R", "V", "def"), v);
    }
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
    Put("[A]\r\nx=1\r\ny=2\r\nX=3\r\n\r\n[B]\r\nz=1\r\n[b]\r\nz=2\r\n[C]\r\nw=1\r\n");
    IniFile ini(Path());
    ASSERT_TRUE(ini.DeleteKey("a", "X"));
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    ASSERT_TRUE(ini.EraseSection("B"));
    EXPECT_FALSE(ini.SectionExists("b"));
    EXPECT_EQ(Get(), "[A]\r\ny=2\r\n\r\n[C]\r\nw=1\r\n");
    // Removing what is not there changes nothing.
    EXPECT_TRUE(ini.EraseSection("Nope"));
    EXPECT_TRUE(ini.DeleteKey("C", "nope"));
    EXPECT_TRUE(ini.DeleteKey("Nope", "w"));
    EXPECT_EQ(Get(), "[A]\r\ny=2\r\n\r\n[C]\r\nw=1\r\n");
}

TEST_F(IniFileTest, WithoutAutoFlushWritesWaitForFlush) {
    Put("[S]\r\nK=old\r\n");
    IniFile ini(Path());
    ini.SetAutoFlush(false);
    ASSERT_TRUE(ini.Clear());
    ASSERT_TRUE(ini.WriteString("Ver", "Build", "1"));
    ASSERT_TRUE(ini.WriteString("S", "K", "new"));
    EXPECT_EQ(ini.ReadString("S", "K", ""), "new");
    EXPECT_EQ(Get(), "[S]\r\nK=old\r\n");
    ASSERT_TRUE(ini.Flush());
    EXPECT_EQ(Get(), "[Ver]\r\nBuild=1\r\n\r\n[S]\r\nK=new\r\n");
}

TEST_F(IniFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    // A file name at the length limit: the temporary file beside it cannot be created, even as root.
    const QString longName = QString(250, u'n') + ".ini";
    Put("[S]\r\nK=old\r\n", longName);
    IniFile ini(Path(longName));
    ASSERT_EQ(ini.ReadString("S", "K", ""), "old");
    EXPECT_FALSE(ini.WriteString("S", "K", "new"));
    EXPECT_FALSE(ini.LastError().isEmpty());
    EXPECT_EQ(Get(longName), "[S]\r\nK=old\r\n");
    EXPECT_EQ(ini.ReadString("S", "K", ""), "old");

    ini.SetAutoFlush(false);
    ASSERT_TRUE(ini.WriteString("S", "K", "pending"));
    EXPECT_FALSE(ini.Flush());
    EXPECT_EQ(ini.ReadString("S", "K", ""), "pending");  // kept for another try
    EXPECT_EQ(Get(longName), "[S]\r\nK=old\r\n");

    // Something at the path that cannot be read as a file is never replaced by a key write.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.ini"));
    IniFile folder(Path("folder.ini"));
    EXPECT_EQ(folder.ReadString("S", "K", "def"), "def");
    EXPECT_FALSE(folder.WriteString("S", "K", "v"));
    EXPECT_TRUE(QFileInfo(Path("folder.ini")).isDir());

    IniFile nowhere(Path("no/such/folder/x.ini"));
    EXPECT_FALSE(nowhere.WriteString("S", "K", "v"));
    EXPECT_FALSE(nowhere.LastError().isEmpty());
}

TEST_F(IniFileTest, RefusesWhatWouldBreakTheFileStructure) {
    Put("[S]\r\nK=v\r\n");
    IniFile ini(Path());
    EXPECT_FALSE(ini.WriteString("S", "K", "two\r\nlines"));
    EXPECT_FALSE(ini.WriteString("S", "a=b", "v"));
    EXPECT_FALSE(ini.WriteString("S", "", "v"));
    EXPECT_FALSE(ini.WriteString("S]x", "K", "v"));
    EXPECT_FALSE(ini.WriteString("S", "[K", "v"));
    EXPECT_FALSE(ini.LastError().isEmpty());
    EXPECT_EQ(Get(), "[S]\r\nK=v\r\n");
}

TEST_F(IniFileTest, SeesChangesThatOthersWroteToTheFile) {
    Put("[S]\r\nK=1\r\n");
    IniFile reader(Path());
    ASSERT_EQ(reader.ReadInteger("S", "K", 0), 1);
    IniFile writer(Path());
    ASSERT_TRUE(writer.WriteInteger("S", "K", 2));
    ASSERT_TRUE(writer.WriteInteger("S", "Other", 3));
    EXPECT_EQ(reader.ReadInteger("S", "K", 0), 2);
    // A write through the first object keeps what the second one wrote.
    ASSERT_TRUE(reader.WriteInteger("S", "K", 4));
    EXPECT_EQ(Get(), "[S]\r\nK=4\r\nOther=3\r\n");
}

TEST_F(IniFileTest, LinesAreTakenAsTheirDecodedTextReads) {
    // Keys, headers and blanks beyond ASCII (a no-break space in UTF-8 and in the code page),
    // blanks and quotes around values, a stray CR (a line end), and a last line without its line end.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString section, key, value;  // value: a null string for a missing key
        QByteArray afterWrite;        // after [S] New=1
    };
    const Case cases[] = {
        {"no-break space before a header", "\xC2\xA0[S]\nK=1\n", "s", "k", "1",
         "\xC2\xA0[S]\r\nK=1\r\nNew=1\r\n"},
        {"no-break space after a key", "[S]\nK\xC2\xA0=v\n", "S", "K", "v",
         "[S]\r\nK\xC2\xA0=v\r\nNew=1\r\n"},
        {"no-break space of the code page", "[S]\nK\xA0=v\xB5\n", "S", "K", QString::fromUtf8("v\u00B5"),
         "[S]\r\nK\xA0=v\xB5\r\nNew=1\r\n"},
        {"a key beyond ASCII, any case", "[\xC3\x84ra]\n\xC3\x9C\x62\x65r = 2 \n",
         QString::fromUtf8("\u00E4RA"), QString::fromUtf8("\u00FCBER"), "2",
         "[\xC3\x84ra]\r\n\xC3\x9C\x62\x65r = 2 \r\n\r\n[S]\r\nNew=1\r\n"},
        {"tabs and quotes", "[S]\n\tK\t=\t' v '\t\n", "S", "K", " v ", "[S]\r\n\tK\t=\t' v '\t\r\nNew=1\r\n"},
        {"no name before =", "[S]\n=v\n \t=w\n", "S", "", QString(), "[S]\r\n=v\r\n \t=w\r\nNew=1\r\n"},
        {"a comment", "[S]\n  ;K=v\n", "S", "K", QString(), "[S]\r\n  ;K=v\r\nNew=1\r\n"},
        // A CR before CR LF ends a line of its own: one more blank line below the key.
        {"a stray CR", "[S]\nK=v\r\r\n\r\n", "S", "K", "v", "[S]\r\nK=v\r\nNew=1\r\n\r\n\r\n"},
        {"no last line end", "[S]\nK=v", "S", "K", "v", "[S]\r\nK=v\r\nNew=1\r\n"},
        {"keys before any section", "K=0\n[S]\nK=1\n", "S", "K", "1", "K=0\r\n[S]\r\nK=1\r\nNew=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.bytes);
        IniFile ini(Path());
        if (!c.key.isEmpty()) {
            EXPECT_EQ(ini.ValueExists(c.section, c.key), !c.value.isNull());
            EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.value.isNull() ? QString("def") : c.value);
        }
        EXPECT_TRUE(ini.SectionExists(c.section));
        ASSERT_TRUE(ini.WriteString("S", "New", "1"));
        EXPECT_EQ(Get(), c.afterWrite);
    }
}

TEST_F(IniFileTest, ManyKeysAreFoundAndEachListedOnce) {
    // Enough keys for the look-up tables to grow several times, read and written.
    QByteArray bytes = "[Data]\r\n";
    constexpr int kKeys = 30000;
    for (int i = 1; i <= kKeys; ++i)
        bytes += "Freq" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
    bytes += "FREQ17=repeated\r\n";
    Put(bytes);
    IniFile ini(Path());
    EXPECT_EQ(ini.SectionKeyCount("data"), kKeys);
    EXPECT_EQ(ini.ReadInteger("Data", "freq17", 0), 119);
    EXPECT_EQ(ini.ReadInteger("Data", "Freq30000", 0), 210000);
    EXPECT_FALSE(ini.ValueExists("Data", "Freq30001"));
    const auto values = ini.ReadSectionValues("Data");
    ASSERT_EQ(values.size(), kKeys);
    EXPECT_EQ(values[16], (QPair<QString, QString>{"Freq17", "119"}));

    ini.SetAutoFlush(false);
    for (int i = 1; i <= kKeys; ++i) ASSERT_TRUE(ini.WriteInteger("More", "Lev" + QString::number(i), -i));
    ASSERT_TRUE(ini.WriteInteger("Data", "Freq5", 1));
    ASSERT_TRUE(ini.Flush());
    IniFile again(Path());
    EXPECT_EQ(again.SectionKeyCount("More"), kKeys);
    EXPECT_EQ(again.ReadInteger("More", "lev29999", 0), -29999);
    EXPECT_EQ(again.ReadInteger("Data", "Freq5", 0), 1);
    EXPECT_EQ(again.ReadString("Data", "Freq17", ""), "119");
}

// A link at the path is followed only into the folder the rules name: a link to nothing, in a
// loop or out of it is read as an unreadable file and nothing is written through it (a loop is
// not replaced by a file).
TEST_F(IniFileTest, ALinkOutOfTheRulesFolderIsNeitherReadNorWrittenThrough) {
    QTemporaryDir outside;
    const QString inFolder = dir_.path();
    const auto bytesAt = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    ASSERT_TRUE(QDir(inFolder).mkdir("sub"));
    Put("[S]\r\nK=inside\r\n", "sub/real.ini");
    QFile out(outside.filePath("real.ini"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("[S]\r\nK=outside\r\n");
    out.close();
    const struct {
        const char* name;
        QString target;
        bool followed;
    } cases[] = {
        {"dangling, inside", Path("sub/gone.ini"), false},
        {"dangling, outside", outside.filePath("gone.ini"), false},
        {"to a file outside", outside.filePath("real.ini"), false},
        {"to itself", Path("link.ini"), false},
        {"a loop of two", Path("sub/back.ini"), false},
        {"to a file inside", Path("sub/real.ini"), true},
    };
    QFile::link(Path("link.ini"), Path("sub/back.ini"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString link = Path("link.ini");
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(c.target, link));
        const QByteArray before = bytesAt(c.target);
        const IniFileRules rules{kMaxReadFileBytes, inFolder};
        IniFile ini(link, rules);
        EXPECT_EQ(ini.ReadString("S", "K", "def"), c.followed ? "inside" : "def");
        EXPECT_EQ(ini.LoadRefusal().isEmpty(), c.followed);
        EXPECT_EQ(ini.WriteString("S", "K", "new"), c.followed);
        IniFile rebuilt(link, rules);
        rebuilt.SetAutoFlush(false);
        rebuilt.Clear();
        rebuilt.WriteString("S", "K", "rebuilt");
        EXPECT_EQ(rebuilt.Flush(), c.followed);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        if (c.followed) {
            EXPECT_EQ(bytesAt(c.target), "[S]\r\nK=rebuilt\r\n");
        } else {
            EXPECT_EQ(bytesAt(c.target), before);  // a missing target stays missing
            EXPECT_TRUE(rebuilt.LastError().contains(inFolder)) << rebuilt.LastError().toStdString();
        }
        EXPECT_TRUE(QFileInfo(Path("sub/back.ini")).isSymLink());
    }
    // Without the rule a link is followed, as before.
    EXPECT_EQ(IniFile(Path("link.ini")).ReadString("S", "K", "def"), "rebuilt");
    QFile::remove(Path("link.ini"));
    ASSERT_TRUE(QFile::link(outside.filePath("real.ini"), Path("link.ini")));
    EXPECT_EQ(IniFile(Path("link.ini")).ReadString("S", "K", "def"), "outside");
}

TEST_F(IniFileTest, AFileOverTheRulesCapReadsAsEmptyAndIsNotWrittenOver) {
    const qint64 cap = 1024 * 1024;
    const QByteArray line = "Key=" + QByteArray(60, 'v') + "\r\n";
    QByteArray bytes = "[S]\r\n";
    while (bytes.size() + line.size() <= cap) bytes += line;
    bytes += QByteArray(cap - bytes.size(), ';');
    Put(bytes);
    EXPECT_EQ(IniFile(Path(), {cap, {}}).ReadString("S", "Key", "def"), QString(60, u'v'));
    Put(bytes + "\n");
    IniFile ini(Path(), {cap, {}});
    EXPECT_EQ(ini.ReadString("S", "Key", "def"), "def");
    EXPECT_EQ(ini.LoadRefusal(), "larger than 1 MB");
    EXPECT_FALSE(ini.WriteString("S", "Key", "x"));
    EXPECT_EQ(Get(), bytes + "\n");
}

}  // namespace
}  // namespace quorvel
