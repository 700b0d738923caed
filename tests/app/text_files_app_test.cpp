// Every reader of a whole text file in the started program, against the forms a user's file comes
// in from other editors and machines: UTF-16 without its byte-order mark (either order), UTF-32,
// lines ended by a lone CR, UTF-8 with its mark, one stray NUL. A file is either read with the
// user's values (and written back in its own form where the program writes it), or refused aloud
// and kept byte for byte: never read as defaults without a word, never written over.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <functional>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "applications/immunity_files.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "datafiles/datafiles_context.h"
#include "datafiles/segment_rules.h"
#include "datafiles/table_document.h"
#include "measurement/measurement_context.h"
#include "measurement/projects.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/text_file.h"
#include "qstring_printer.h"
#include "results/mail_settings_file.h"
#include "results/report_template.h"
#include "results/ui/report_window.h"

using namespace quorvel;

namespace {

enum class Form { Utf16LE, Utf16BE, Utf32, LoneCr, Utf8Mark, StrayNul, Binary16 };

struct FormCase {
    const char* name;
    Form form;
    bool readable;
};

const FormCase kForms[] = {
    {"UTF-16 LE without a mark", Form::Utf16LE, true},
    {"UTF-16 BE without a mark", Form::Utf16BE, true},
    {"UTF-32", Form::Utf32, false},
    {"lone CR", Form::LoneCr, true},
    {"UTF-8 with its mark", Form::Utf8Mark, true},
    {"a stray NUL", Form::StrayNul, false},
    // Binary data of 16-bit values 1 to 127: every high half NUL, as in UTF-16 without its mark.
    {"16-bit values 1 to 127", Form::Binary16, false},
};

// The user's file (its text written with CR LF) in the form.
QByteArray Stored(Form form, const QString& text) {
    switch (form) {
        case Form::Utf16LE:
            return QStringEncoder(QStringConverter::Utf16LE)(text);
        case Form::Utf16BE:
            return QStringEncoder(QStringConverter::Utf16BE)(text);
        case Form::Utf32:
            return QStringEncoder(QStringConverter::Utf32LE, QStringConverter::Flag::WriteBom)(text);
        case Form::LoneCr:
            return QString(text).replace("\r\n", "\r").toUtf8();
        case Form::Utf8Mark:
            return "\xEF\xBB\xBF" + text.toUtf8();
        case Form::Binary16: {
            QByteArray bytes;
            for (int value = 1; value <= 127; ++value)
                bytes += QByteArray(1, static_cast<char>(value)) + '\0';
            return bytes;
        }
        case Form::StrayNul: {
            // At the end of the first line, as a NUL typed or pasted there.
            QByteArray bytes = text.toUtf8();
            bytes.insert(bytes.indexOf("\r\n"), '\0');
            return bytes;
        }
    }
    return {};
}

// Where the refused form's NUL is.
qsizetype NulAt(Form form, const QString& text) {
    if (form == Form::Binary16) return 1;
    return form == Form::Utf32 ? 2 : text.toUtf8().indexOf("\r\n");
}

// The started program on a temporary folder (program folder and data root in one).
struct Started {
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    ScopedAppDialogs scope{dialogs};
    std::unique_ptr<AppContext> app;
    std::unique_ptr<AppWindows> windows;

    QString Path(const QString& relative) const { return folder.path() + "/" + relative; }
    void Start() { MakeApp(app, windows, folder); }
    MainWindow& Main() { return *windows->mainWindow; }
    // What the user was told: every panel line and every box.
    QStringList Seen() const {
        QStringList seen;
        for (const MessageLine& line : MainMessagePanel().Lines()) seen << line.text;
        return seen + dialogs.Texts();
    }
    QString Cells() const {
        const TableDocument& t = app->datafiles->editorTable;
        return t.Cell(1, 1) + " " + t.Cell(2, 1) + " " + t.Cell(1, 2) + " " + t.Cell(2, 2);
    }
};

QString IniValue(const QString& path, const char* section, const char* key) {
    return IniFile(path).ReadString(section, key, "-");
}

QString FileNotRead(const QString& path, const QString& why) {
    return "Error: file not read, taken as missing: " + QDir::toNativeSeparators(path) + " (" + why + ")";
}

QString NotWritten(const QString& path, const QString& why) {
    return QDir::toNativeSeparators(path) + " (not written, because the existing file could not be read (" +
           why + "))";
}

QString NotImported(const QString& path, qsizetype nulAt) {
    return "Error: not a text file the import reads (UTF-8, Windows-1252 or UTF-16), nothing imported: " +
           path + " (" + NulCharacterText(nulAt) + ")";
}

// One reader: the user's file, what the user does, and what the values are after it.
struct Reader {
    const char* name;
    const char* file;  // below the folder
    QString text;
    std::function<QString(Started&)> act;  // starts the program, does it, returns the values seen
    const char* userValues;                // the values when the file was read
    const char* untouched;                 // the values when it was refused
    // What the user is told of a refused file (path, reason); each text is in a line or box.
    std::function<QStringList(const QString& path, qsizetype nulAt)> refusal;
    bool writes = false;  // the program writes the file: it stays in its UTF-16 form
};

QString SettingsValues(Started& r) {
    return IniValue(r.Path("quorvel.ini"), "Option", "MaxPeaks") + " " +
           IniValue(r.Path("quorvel.ini"), "Option", "Beep");
}

QStringList SettingsRefusal(const QString& path, qsizetype nulAt) {
    return {FileNotRead(path, NotTextReason(nulAt)),
            "Error: settings file not written: " + NotWritten(path, NotTextReason(nulAt))};
}

const QString kSettingsText =
    QString::fromUtf8("; Pr\u00FCfstand settings\r\n[Option]\r\nMaxPeaks=9\r\nBeep=0\r\n");

const Reader kReaders[] = {
    {"quorvel.ini, Apply", "quorvel.ini", kSettingsText,
     [](Started& r) {
         r.Start();
         const QString atStart = QString::number(r.app->core.settings.MaxPeaks);
         r.windows->Window("Form21")->findChild<QPushButton*>("Button2")->click();
         return atStart + " " + SettingsValues(r);
     },
     "9 9 0", "6 - -", SettingsRefusal, true},
    {"quorvel.ini, a key write (Beep)", "quorvel.ini", kSettingsText,
     [](Started& r) {
         r.Start();
         const QString atStart = QString::number(r.app->core.settings.MaxPeaks);
         r.Main().findChild<QCheckBox*>("CheckBox17")->click();
         return atStart + " " + SettingsValues(r);
     },
     "9 9 1", "6 - -", SettingsRefusal, true},
    {"emc_color.ini", "emc_color.ini", QString::fromUtf8("; Farben \u00B5\r\n[Colors]\r\nSer7=255\r\n"),
     [](Started& r) {
         r.Start();
         const QString atStart = r.app->chart.Series(7).Colour().name();
         r.Main().MenuAction("EditColors1")->trigger();
         r.windows->Window("Form9")->findChild<QPushButton*>("Button2")->click();
         return atStart + " " + IniValue(r.Path("emc_color.ini"), "Colors", "Ser7");
     },
     "#ff0000 255", "#00ff00 -",
     [](const QString& path, qsizetype nulAt) {
         return QStringList{FileNotRead(path, NotTextReason(nulAt)), NotWritten(path, NotTextReason(nulAt))};
     },
     true},
    {"a cable table", "src/comp/others/lab.cac",
     QString::fromUtf8(
         "; Kabel \u00B5\r\n[Data]\r\nFreq1=150000\r\nLev1=1.5\r\nFreq2=30000000\r\nLev2=2.5\r\n"),
     [](Started& r) {
         r.Start();
         r.Main().MenuAction("EditCable1")->trigger();
         auto* list = r.windows->Window("Form3")->findChild<QListWidget*>("FileListBox1");
         const QList<QListWidgetItem*> items = list->findItems("lab.cac", Qt::MatchEndsWith);
         if (items.size() != 1) return QString("no lab.cac in the list");
         list->setCurrentItem(items.front());
         r.dialogs.QueueAnswer(DialogButton::Yes);
         emit list->itemDoubleClicked(items.front());
         return r.Cells();
     },
     "150000 1.5 30000000 2.5", "   ",
     [](const QString& path, qsizetype nulAt) {
         return QStringList{FileNotRead(path, NotTextReason(nulAt))};
     }},
    {"the table editor's CSV import", "out/lab.csv",
     QString::fromUtf8("freq[Hz];value[dB\u00B5V]\r\n150000;1,5\r\n30000000;2,5\r\n"),
     [](Started& r) {
         r.Start();
         r.Main().MenuAction("EditCable1")->trigger();
         r.dialogs.QueueFileName(r.Path("out/lab.csv"));
         r.windows->Window("Form3")->findChild<QPushButton*>("Button5")->click();
         return r.Cells();
     },
     "150000 1.5 30000000 2.5", "   ",
     [](const QString& path, qsizetype nulAt) { return QStringList{NotImported(path, nulAt)}; }},
    {"the chart's Import CSV", "out/run.csv",
     QString::fromUtf8("Set1_Freq[Hz];Set1_Level[dB\u00B5V]\r\n150000;40,5\r\n151000;41\r\n"),
     [](Started& r) {
         r.Start();
         r.app->measurement->peakResults.Set(1).peakTexts =
             QStringList{"1;150.00;40.50;-9.50;50.00;0.00;POS;"};
         r.dialogs.QueueFileName(r.Path("out/run.csv"));
         r.Main().MenuAction("ImportCSV1")->trigger();
         const ChartSeries& set1 = r.app->chart.Series(ChartRole::Set1);
         QString points;
         for (int i = 0; i < set1.Count(); ++i)
             points += QString("%1:%2 ").arg(set1.XValue(i)).arg(set1.YValue(i));
         return points + r.Main().findChild<QLabel*>("Label1")->text() + " peaks " +
                QString::number(r.app->measurement->peakResults.Set(1).peakTexts.size());
     },
     "150:40.5 151:41 Chart: run.csv peaks 0", "Chart: peaks 1",
     [](const QString& path, qsizetype nulAt) { return QStringList{NotImported(path, nulAt)}; }},
    {"p2src.cfg", "p2src.cfg", QString::fromUtf8("data\r\n; die Daten liegen auf der Pr\u00FCfplatte\r\n"),
     [](Started& r) {
         QDir(r.folder.path()).mkpath("data");
         r.Start();
         const QString root = r.app->core.paths.DataRoot;
         return root == r.Path("data/") ? QString("the data folder")
                : root == r.Path("")    ? QString("the program folder")
                                        : root;
     },
     "the data folder", "the program folder",
     [](const QString& path, qsizetype nulAt) {
         return QStringList{"Error: cannot read " + QDir::toNativeSeparators(path) + " (" +
                            NotTextReason(nulAt) + "); data folder is the program folder " +
                            QFileInfo(path).path() + "/"};
     }},
};

struct TextFileCase {
    FormCase form;
    Reader reader;
};

std::vector<TextFileCase> AllCases() {
    std::vector<TextFileCase> cases;
    for (const Reader& reader : kReaders)
        for (const FormCase& form : kForms) cases.push_back({form, reader});
    return cases;
}

class TextFilesApp : public ::testing::TestWithParam<TextFileCase> {};

TEST_P(TextFilesApp, ReadWithTheUsersValuesOrRefusedAloudAndKept) {
    const FormCase& form = GetParam().form;
    const Reader& reader = GetParam().reader;
    Started run;
    const QString path = run.Path(reader.file);
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray stored = Stored(form.form, reader.text);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored);
    }

    const QString values = reader.act(run);
    const QStringList seen = run.Seen();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();

    if (form.readable) {
        EXPECT_EQ(values, reader.userValues);
        for (const QString& line : seen) {
            EXPECT_FALSE(line.contains("not text") || line.contains("not a text file")) << line.toStdString();
            EXPECT_FALSE(line.contains("cannot read")) << line.toStdString();
        }
        // Written back in its own form: UTF-16 stays UTF-16 in its byte order, without a mark.
        if (reader.writes && (form.form == Form::Utf16LE || form.form == Form::Utf16BE)) {
            const TextBytes text = DecodeTextFile(after);
            EXPECT_EQ(text.encoding,
                      form.form == Form::Utf16LE ? TextEncoding::Utf16LE : TextEncoding::Utf16BE);
            EXPECT_FALSE(text.byteOrderMark);
        }
        if (!reader.writes) EXPECT_EQ(after, stored);
    } else {
        EXPECT_EQ(values, reader.untouched);
        for (const QString& told : reader.refusal(path, NulAt(form.form, reader.text)))
            EXPECT_TRUE(
                std::any_of(seen.begin(), seen.end(), [&](const QString& s) { return s.contains(told); }))
                << "not told: " << told.toStdString() << "\nseen: " << seen.join("\n").toStdString();
        EXPECT_EQ(after, stored) << "the refused file was written over";
    }
}

INSTANTIATE_TEST_SUITE_P(FormsAndReaders, TextFilesApp, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<TextFileCase>& info) {
                             std::string name =
                                 std::string(info.param.reader.name) + "__" + info.param.form.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Both CSV imports take a file picked in the dialog: one larger than the read limit (here 1 GB of
// zeros, sparse) is refused by its size before a byte is read, with the box that names it and
// why, and nothing changes.
TEST(TextFilesAppCsvImports, AFileOverTheReadLimitIsRefusedByItsSizeUnread) {
    for (const Reader& reader : kReaders) {
        if (!QByteArray(reader.name).contains("CSV")) continue;
        SCOPED_TRACE(reader.name);
        Started run;
        const QString path = run.Path(reader.file);
        QDir().mkpath(QFileInfo(path).path());
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(qint64{1} << 30));
        }
        EXPECT_EQ(reader.act(run), reader.untouched);
        const QStringList seen = run.Seen();
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const QString& s) {
            return s.startsWith("Error: the file could not be opened: " + path) &&
                   s.contains("larger than 64 MB");
        })) << seen.join("\n").toStdString();
    }
}

// The other readers of INI files: a file whose bytes are no text is named with why, its values
// are not taken as defaults without a word, and it is kept byte for byte.
struct IniReader {
    const char* name;
    const char* file;  // below the folder
    const char* text;  // CR LF
    // Reads the file in the started program; returns what the user was told.
    std::function<QStringList(Started&, const QString& path)> read;
    bool faultyTemplateBox = false;  // the reader tells with its own box instead of line 403
};

const IniReader kIniReaders[] = {
    {"a project (Load Project)", "src/lab.prj", "[SetUp]\r\nLIM1=none\r\n",
     [](Started& r, const QString& path) {
         r.dialogs.QueueFileName(path);
         r.app->projects->LoadProjectFile();
         return r.Seen();
     }},
    {"a generator package", "src/Generator/lab.gen", "[Generator]\r\nStart=150000\r\n",
     [](Started& r, const QString& path) {
         r.dialogs.QueueFileName(path);
         r.Main().MenuAction("LoadGeneratorSettings1")->trigger();
         return r.Seen();
     }},
    {"an immunity calibration", "src/Immunity/lab.icl", "[Data]\r\nLevel=-27\r\nFreq1=150000\r\nTG1=-12\r\n",
     [](Started& r, const QString& path) {
         FrepowTable table;
         LoadCalibrationFile(table, path);
         return r.Seen();
     }},
    {"mail settings", "out/lab.eml", "[Mail]\r\nSet=abc\r\n",
     [](Started& r, const QString& path) {
         MailServerSettings settings;
         ReadMailSettingsFile(path, "pass", settings);
         return r.Seen();
     }},
    {"a segment file of a run", "src/lab.seg", "[Data]\r\nSeg1_Start=150000\r\n",
     [](Started&, const QString& path) {
         return QStringList{ReadSegmentFile(path, TheMessageCatalogue()).Error};
     }},
    {"a report template", "rep/lab.rep", "[Data]\r\nCap1=Title\r\nText1=x\r\n",
     [](Started& r, const QString& path) {
         r.windows->reportWindow->LoadReportTemplate(path, QLatin1Char('n'));
         return r.Seen();
     },
     true},
};

struct IniReaderCase {
    FormCase form;
    IniReader reader;
};

std::vector<IniReaderCase> IniReaderCases() {
    std::vector<IniReaderCase> cases;
    for (const IniReader& reader : kIniReaders)
        for (const FormCase& form : kForms)
            if (!form.readable) cases.push_back({form, reader});
    return cases;
}

class TextFilesIniReaders : public ::testing::TestWithParam<IniReaderCase> {};

TEST_P(TextFilesIniReaders, AFileThatIsNoTextIsNamedWithWhyAndKept) {
    const FormCase& form = GetParam().form;
    const IniReader& reader = GetParam().reader;
    Started run;
    run.Start();
    const QString path = run.Path(reader.file);
    QDir().mkpath(QFileInfo(path).path());
    const QString text = QString::fromLatin1(reader.text);
    const QByteArray stored = Stored(form.form, text);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored);
    }
    const QStringList seen = reader.read(run, path);
    const QString why = NotTextReason(NulAt(form.form, text));
    const QString told =
        reader.faultyTemplateBox ? ReportTemplateErrorText(path, why) : FileNotRead(path, why);
    EXPECT_TRUE(seen.contains(told)) << "not told: " << told.toStdString()
                                     << "\nseen: " << seen.join("\n").toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), stored);
}

INSTANTIATE_TEST_SUITE_P(Readers, TextFilesIniReaders, ::testing::ValuesIn(IniReaderCases()),
                         [](const ::testing::TestParamInfo<IniReaderCase>& info) {
                             std::string name =
                                 std::string(info.param.reader.name) + "__" + info.param.form.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
