// The report header items, the template files and the commands of the report window.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "core/data_paths.h"
#include "core/date_time_texts.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/text_file.h"
#include "qstring_printer.h"
#include "results/report_template.h"
#include "waiting_fifo.h"

namespace quorvel {
namespace {

// Pins the clock so that every date text is known in advance. The "04/03/2026 05:06:07" expected
// by the save and local-time tests is 4 March 2026 in dd/MM/yyyy and 5:06:07 in HH:mm:ss, with a
// blank between them.
class FixedClock : public DateTimeTexts {
  public:
    QDateTime Now() override { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); }
    QString ShortDateFormat() override { return QStringLiteral("dd/MM/yyyy"); }
    QString LongTimeFormat() override { return QStringLiteral("HH:mm:ss"); }
};

// Writes the bytes as given, with no newline or encoding conversion, so each case controls its CR
// LF pairs and NULs exactly. A failed ASSERT here only returns from this helper, and the test goes
// on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array when the file cannot be opened, so the contains() and startsWith() checks
// then fail instead of crashing.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The reference for "cleared": a fresh ReportItems passed through Clear(). Reads and failed loads
// are compared against it item by item.
ReportItems Cleared() {
    ReportItems items;
    items.Clear();
    return items;
}

// Members are initialised in declaration order, so items, paths and clock already exist when
// commands is constructed with them. The scripted dialogs are handed to scoped before any command
// can open a box.
struct Fixture : ::testing::Test {
    QTemporaryDir dir;
    DataPaths paths;
    FixedClock clock;
    ReportItems items;
    ScriptedDialogs dialogs;
    ScopedAppDialogs scoped{dialogs};
    ReportTemplateCommands commands{items, paths, clock};

    // The tests put templates under rep/, and opening a file for writing does not create missing
    // folders.
    void SetUp() override {
        paths = BuildDataPaths(dir.path(), dir.path());
        QDir(dir.path()).mkdir(QStringLiteral("rep"));
        items.SetCreationValues(QStringLiteral("now"));
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// Creation values and cleared values are two different sets, and LocalDateTime starts true after
// SetCreationValues.
TEST(ReportItems, CreationAndClearedValues) {
    ReportItems items;
    items.SetCreationValues(QStringLiteral("01/02/2026 10:00:00"));
    EXPECT_EQ(items.Item(1), (ReportItem{"Title", "Quorvel Pre-Compliance Measurement Report"}));
    EXPECT_EQ(items.Item(2), (ReportItem{"DateTime", "01/02/2026 10:00:00"}));
    EXPECT_EQ(items.Item(4), (ReportItem{"DUT / Serial Number", "Device under Test  SN12345678"}));
    EXPECT_EQ(items.Item(10), (ReportItem{"Spare", ""}));
    EXPECT_EQ(items.Item(13), (ReportItem{"Comment", ""}));
    EXPECT_TRUE(items.LocalDateTime);

    // Clear() empties every text, including the DateTime text set just above.
    items.Clear();
    // The cleared captions differ from the creation ones in items 4, 7, 10 and 11.
    const char* cleared[] = {"Title",
                             "DateTime",
                             "EMC Standard",
                             "DUT / Serial Number ",
                             "Manufacturer",
                             "Operating Voltage",
                             "Temperature / Air Humidity / atmospheric pressure",
                             "Operating Condition",
                             "Test Site",
                             "spare",
                             "spare",
                             "Operator",
                             "Comment"};
    // Items are numbered 1 to kReportItemCount; an index outside that range, 0 or 14 below, gives
    // an empty ReportItem.
    for (int n = 1; n <= kReportItemCount; ++n)
        EXPECT_EQ(items.Item(n), (ReportItem{cleared[n - 1], ""})) << n;
    EXPECT_EQ(items.Item(0), ReportItem{});
    EXPECT_EQ(items.Item(14), ReportItem{});
}

// Each file's captions are A, B, C and so on, so item n must read the letter 'A' + n - 1. In the
// "notext" case the section and key names are written in mixed case and are still found.
TEST_F(Fixture, ReaderTable) {
    const struct {
        const char* name;
        const char* data;
        int lastRead;  // items 1 .. lastRead come from the file, the rest stay cleared
        const char* text3;
    } cases[] = {
        {"five",
         "[Data]\r\nCap1=A\r\nText1=a\r\nCap2=B\r\nText2=b\r\nCap3=C\r\nText3=c\r\nCap4=D\r\nText4=d\r\n"
         "Cap5=E\r\nText5=e\r\n",
         5, "c"},
        // Reading stops at the first empty caption.
        {"gap", "[Data]\r\nCap1=A\r\nText1=a\r\nCap2=B\r\nText2=b\r\nCap3=\r\nText3=c\r\nCap4=D\r\n", 2, ""},
        // A missing text gives the caption and an empty text.
        {"notext", "[data]\r\ncap1=A\r\nText1=a\r\nCAP2=B\r\nText2=b\r\nCap3=C\r\n", 3, ""},
        {"nocap1", "[Data]\r\nText1=a\r\nCap2=B\r\n", 0, ""},
    };
    for (const auto& c : cases) {
        const QString path = Path(c.name);
        WriteFile(path, c.data);
        // Reading starts from cleared items, so every item the reader did not set must still equal
        // the cleared one.
        ReportItems read = Cleared();
        EXPECT_EQ(ReadReportTemplate(path, read), TemplateRead::Read) << c.name;
        const ReportItems cleared = Cleared();
        for (int n = 1; n <= kReportItemCount; ++n) {
            if (n <= c.lastRead) {
                EXPECT_EQ(read.Item(n).caption, QString(QChar(u'A' + n - 1))) << c.name << n;
            } else {
                EXPECT_EQ(read.Item(n), cleared.Item(n)) << c.name << n;
            }
        }
        // Item 3's text is checked only where item 3 came from the file. In "notext", Cap3 without
        // Text3 must give an empty text.
        if (c.lastRead >= 3) {
            EXPECT_EQ(read.Item(3).text, QString::fromLatin1(c.text3)) << c.name;
        }
    }
}

TEST_F(Fixture, CaptionsPastThirteenAreIgnored) {
    QByteArray data = "[Data]\r\n";
    // Both %1 take the same number, giving pairs such as Cap14=c14 and Text14=t14 past the item
    // count.
    for (int i = 1; i <= 15; ++i) data += QStringLiteral("Cap%1=c%1\r\nText%1=t%1\r\n").arg(i).toUtf8();
    WriteFile(Path("many.rep"), data);
    ReportItems read = Cleared();
    EXPECT_EQ(ReadReportTemplate(Path("many.rep"), read), TemplateRead::Read);
    EXPECT_EQ(read.Item(13), (ReportItem{"c13", "t13"}));
}

// The values contain '=', ';' and a non-ASCII sign. The sign must appear in the file as its UTF-8
// bytes C2 B5 and come back unchanged.
TEST_F(Fixture, RoundTripOfAllThirteenPairs) {
    ReportItems written;
    for (int n = 1; n <= kReportItemCount; ++n) {
        written.SetCaption(n, QStringLiteral("Cap=%1;x").arg(n));
        written.SetText(n, QStringLiteral("a=b;c %1 \u00b5V").arg(n));
    }
    written.SetText(10, QString());  // empty pairs are written too
    ASSERT_TRUE(WriteReportTemplate(Path("t.rep"), written, QStringLiteral("04/03/2026 05:06:07")));
    const QByteArray bytes = ReadFile(Path("t.rep"));
    // The file starts with an [Application] section whose Date line is the third argument, before
    // the [Data] pairs.
    EXPECT_TRUE(
        bytes.startsWith("[Application]\r\nSoftware=Halvek QN-X47-F28\r\nVersion=Release\r\n"
                         "Date=04/03/2026 05:06:07\r\n"));
    EXPECT_TRUE(bytes.contains("[Data]\r\nCap1=Cap=1;x\r\nText1=a=b;c 1 \xc2\xb5V\r\nCap2="));
    EXPECT_TRUE(bytes.contains("Text10=\r\n"));
    ReportItems read = Cleared();
    ASSERT_EQ(ReadReportTemplate(Path("t.rep"), read), TemplateRead::Read);
    EXPECT_EQ(read, written);

    // A caption's trailing blank does not come back: the file's values are trimmed.
    written.Clear();
    ASSERT_TRUE(WriteReportTemplate(Path("c.rep"), written, QString()));
    // Item 4 is first set to "x" so that the caption read back can only have come from the file.
    read.SetCreationValues(QString());
    read.Clear();
    read.SetCaption(4, QStringLiteral("x"));
    ASSERT_EQ(ReadReportTemplate(Path("c.rep"), read), TemplateRead::Read);
    EXPECT_EQ(read.Item(4).caption, "DUT / Serial Number");
    // The file itself holds the caption without the trailing blank that Clear() gives item 4.
    EXPECT_TRUE(ReadFile(Path("c.rep")).contains("\r\nCap4=DUT / Serial Number\r\n"));
}

TEST_F(Fixture, SavingOverAFileReplacesItWhole) {
    WriteFile(Path("rep/old.rep"), "[Data]\r\nCap1=old\r\nExtra=1\r\n[Other]\r\nKey=2\r\n");
    dialogs.QueueFileName(Path("rep/old.rep"));
    // The command returns the path it saved to. The file existed with an extra key and an extra
    // section, and both must be gone.
    EXPECT_EQ(commands.SaveReportTemplate(), Path("rep/old.rep"));
    const QByteArray bytes = ReadFile(Path("rep/old.rep"));
    EXPECT_FALSE(bytes.contains("Extra")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("Other"));
    EXPECT_TRUE(bytes.contains("Cap1=Title\r\n"));
    EXPECT_TRUE(bytes.contains("Date=04/03/2026 05:06:07\r\n"));
    ASSERT_EQ(dialogs.Records().size(), 1);
    const FileDialogRequest& r = dialogs.Records()[0].file;
    EXPECT_EQ(r.title, "Save file");
    EXPECT_EQ(r.folder, paths.ReportFolder);
    EXPECT_EQ(r.filter, "rep|*.rep");
    EXPECT_EQ(r.fileName, "demo");
    EXPECT_EQ(r.defaultExtension, "rep");
    EXPECT_TRUE(r.overwritePrompt);
}

// A cancelled file dialog returns an empty path and opens nothing more.
TEST_F(Fixture, SaveCancelledOrFailedWritesNothing) {
    dialogs.QueueFileName(std::nullopt);
    EXPECT_EQ(commands.SaveReportTemplate(), QString());
    EXPECT_EQ(dialogs.Records().size(), 1);

    // A folder where the file should be: an error box, nothing reported as saved.
    QDir(dir.path()).mkdir(QStringLiteral("rep/taken.rep"));
    dialogs.QueueFileName(Path("rep/taken.rep"));
    EXPECT_EQ(commands.SaveReportTemplate(), QString());
    ASSERT_EQ(dialogs.Records().size(), 3);
    EXPECT_EQ(dialogs.Records()[2].kind, DialogKind::Error);
    EXPECT_TRUE(dialogs.Records()[2].text.startsWith("Error: file not saved: " + Path("rep/taken.rep")));
}

TEST_F(Fixture, LoadAsksAndAbortKeepsTheItems) {
    WriteFile(Path("rep/a.rep"), "[Data]\r\nCap1=Loaded\r\nText1=yes\r\n");
    const ReportItems before = items;
    dialogs.QueueAnswer(DialogButton::Abort);
    // With 'y' the load asks first; Abort leaves the items exactly as they were and returns false.
    EXPECT_FALSE(commands.LoadReportTemplate(Path("rep/a.rep"), 'y'));
    EXPECT_EQ(items, before);
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text, "Load rep file: " + Path("rep/a.rep"));
    EXPECT_EQ(dialogs.Records()[0].buttons, (QList<DialogButton>{DialogButton::Yes, DialogButton::Abort}));

    dialogs.QueueAnswer(DialogButton::Yes);
    EXPECT_TRUE(commands.LoadReportTemplate(Path("rep/a.rep"), 'y'));
    EXPECT_EQ(items.Item(1), (ReportItem{"Loaded", "yes"}));
    // The file sets only item 1, so item 3 equal to its cleared value shows that the items are
    // cleared before the file is read.
    EXPECT_EQ(items.Item(3), Cleared().Item(3));  // cleared before reading
}

TEST_F(Fixture, LoadWithoutAskingAndMissingFiles) {
    const ReportItems before = items;
    // With 'n' no question is asked. A missing file or an empty path returns false and leaves the
    // items untouched.
    EXPECT_FALSE(commands.LoadReportTemplate(Path("rep/none.rep"), 'n'));
    EXPECT_FALSE(commands.LoadReportTemplate(QString(), 'n'));
    EXPECT_EQ(items, before);
    EXPECT_TRUE(dialogs.Records().isEmpty());

    WriteFile(Path("rep/b.rep"), "[Application]\r\nSoftware=x\r\n");
    // A readable file without a [Data] Cap1 still counts as loaded and leaves every item cleared.
    EXPECT_TRUE(commands.LoadReportTemplate(Path("rep/b.rep"), 'n'));
    EXPECT_EQ(items, Cleared());  // no Cap1: everything cleared
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

// A template that is there but is read as missing is named in the box with why; the items are
// cleared, as for a file read with errors.
TEST_F(Fixture, ATemplateThatIsNoReadableTextIsNamedWithWhy) {
    // Declared outside the cases so the FIFO outlives the lambda that makes it; it is reset at the
    // end of each case.
    std::unique_ptr<test::WaitingFifo> fifo;  // a reader that opened it would read nothing and go on
    // Each value byte is followed by a NUL.
    QByteArray binary;  // 16-bit values 1 to 127: no UTF-16 text, although every high half is NUL
    for (int value = 1; value <= 127; ++value) binary += QByteArray(1, static_cast<char>(value)) + '\0';
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        QString why;
    } cases[] = {
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }, "not a regular file"},
        {"a FIFO",
         [&](const QString& p) {
             fifo = std::make_unique<test::WaitingFifo>(p);
             return fifo->Made();
         },
         "not a regular file"},
        {"a link to nothing", [this](const QString& p) { return QFile::link(Path("rep/gone.rep"), p); },
         "a link to nothing or in a loop"},
        {"a link in a loop", [](const QString& p) { return QFile::link(p, p); },
         "a link to nothing or in a loop"},
        {"binary data",
         [&](const QString& p) {
             WriteFile(p, binary);
             return true;
         },
         NotTextReason(1)},
        {"a stray NUL",
         [](const QString& p) {
             // The explicit length keeps the NUL, which a plain char literal would end the array
             // at.
             WriteFile(p, QByteArray("[Data]\0", 7));
             return true;
         },
         NotTextReason(6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path("rep/t.rep");
        // Removes whatever the previous case left at the path, whether a file, a link or a folder,
        // so make() can create its own.
        QFile::remove(path);
        QDir().rmdir(path);
        ASSERT_TRUE(c.make(path));
        dialogs.ClearRecords();
        // Resets the items away from the cleared state, so the comparison below shows that the
        // failed load cleared them.
        items.SetCreationValues(QStringLiteral("now"));
        // A template that cannot be read still returns true, and one error box names the path and
        // the reason.
        EXPECT_TRUE(commands.LoadReportTemplate(path, 'n'));
        EXPECT_EQ(dialogs.Texts(), QStringList{"Error in report template " + path + " (" + c.why + ")"});
        EXPECT_EQ(items, Cleared());
        // The loader must recognise the FIFO without opening it.
        if (fifo) EXPECT_FALSE(fifo->Opened());
        fifo.reset();
    }
}

TEST_F(Fixture, LocalDateTimeAndCaptionEdits) {
    items.SetText(2, QStringLiteral("typed"));
    // Turning the local time off keeps whatever was typed into item 2.
    commands.LocalDateTimeClicked(false);
    EXPECT_EQ(items.Item(2).text, "typed");
    EXPECT_FALSE(items.LocalDateTime);
    commands.LocalDateTimeClicked(true);
    // Turning it back on replaces item 2's text with the fixed clock's time in the short date and
    // long time formats.
    EXPECT_EQ(items.Item(2).text, "04/03/2026 05:06:07");

    dialogs.QueueInput(QStringLiteral("Lab"));
    // The queued input becomes item 9's caption.
    commands.EditCaption(9);
    EXPECT_EQ(items.Item(9).caption, "Lab");
    dialogs.QueueInput(std::nullopt);  // Cancel keeps the caption
    commands.EditCaption(9);
    EXPECT_EQ(items.Item(9).caption, "Lab");
    // One record per caption dialog, the second showing the current caption as its default text.
    ASSERT_EQ(dialogs.Records().size(), 2);
    EXPECT_EQ(dialogs.Records()[1].caption, "Enter caption");
    EXPECT_EQ(dialogs.Records()[1].prompt, "");
    EXPECT_EQ(dialogs.Records()[1].defaultText, "Lab");
    commands.EditCaption(2);  // items 1 and 2 have no edit label
    EXPECT_EQ(dialogs.Records().size(), 2);
}

}  // namespace
}  // namespace quorvel
