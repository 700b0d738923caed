// Files made by the Windows program: read, saved, read again give the same tables, and what we
// write is plain INI text that another INI reader (Python's configparser) reads the same way.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringEncoder>

#include <functional>

#include "datafile_fixture.h"
#include "datafiles/limit_files.h"
#include "datafiles/lsc_files.h"
#include "datafiles/segment_files.h"
#include "datafiles/table_files.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/ini_values.h"

namespace quorvel {
namespace {

// Everything a table carries that a file holds.
QStringList Snapshot(const TableDocument& t) {
    // One string per data row, with the cells of every column joined by '|', then one line of
    // settings and one line per extra limit entry; two tables match when these lists are equal.
    QStringList s;
    for (int r = 1; r < t.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t.ColCount(); ++c) cells << t.Cell(c, r);
        s << cells.join('|');
    }
    s << QString("lin=%1 units=%2 i2e=%3/%4 boxes=%5/%6")
             .arg(t.CheckBox2)
             .arg(t.Units)
             .arg(t.I2ELength)
             .arg(t.I2EDistance)
             .arg(t.Edit6, t.Edit7);
    for (int i = 0; i < t.ExtraLimitCount(); ++i)
        s << t.ExtraLimitSections[i] + "/" + t.ExtraLimitKeys[i] + "=" + t.ExtraLimitValues[i];
    return s;
}

// Every section, key and value of a file as configparser reads it (interpolation off).
QJsonObject ReadWithConfigParser(const QString& path) {
    // optionxform = str keeps the key case, interpolation=None leaves '%' and '$' in values as
    // written, and strict=True makes a repeated section or key an error.
    static const char* kScript =
        "import configparser, json, sys\n"
        "cp = configparser.ConfigParser(interpolation=None, strict=True)\n"
        "cp.optionxform = str\n"
        "with open(sys.argv[1], encoding='utf-8') as f:\n"
        "    cp.read_file(f)\n"
        "print(json.dumps({s: dict(cp[s]) for s in cp.sections()}))\n";
    QProcess python;
    // Debian's interpreter: another one first on PATH may lack nothing, but this one is installed.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(kScript), path});
    // EXPECT instead of ASSERT lets the function return: a failed run yields an empty object, so
    // the caller's comparison fails as well.
    EXPECT_TRUE(python.waitForFinished(60000)) << "python3 did not finish";
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // sections() leaves out DEFAULT, so both readers are compared over the named sections only.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The same through our reader.
QJsonObject ReadWithIniFile(const QString& path) {
    const IniFile ini(path);
    QJsonObject file;
    for (const QString& section : ini.ReadSections()) {
        QJsonObject keys;
        // Values stay strings, matching configparser's values, so the two QJsonObjects can be
        // compared directly.
        for (const auto& [key, value] : ini.ReadSectionValues(section)) keys[key] = value;
        file[section] = keys;
    }
    return file;
}

class WindowsTreeTest : public DataFileTest {
  protected:
    WindowsTreeTest() {
        const QString tree = QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/datafiles/windows/");
        // Both folder roots point at the fixture tree, so the Windows-style paths in kTree resolve
        // there.
        env.SetFolders(BuildDataPaths(tree, tree));
    }
    ChartModel chart;
    ChartDisplayState display;
};

struct TreeFile {
    const char* path;  // as a project written on Windows names it: "\" and another letter case
    const char* savedAs;
    // One signature for every loader: lambdas adapt each one, passing on or ignoring the chart and
    // the display state.
    std::function<bool(TableDocument&, const DataFileEnv&, ChartModel&, ChartDisplayState&, const QString&)>
        read;
    std::function<bool(TableDocument&, const DataFileEnv&)> save;
    // Data rows expected after reading, row 0 not counted.
    int rows;
    QStringList expectedKeys;  // "Section/Key=value" the written file must hold
};

const TreeFile kTree[] = {
    {"src\\class_b.LIM",
     "Class_B.lim",
     [](TableDocument& t, const DataFileEnv& e, ChartModel& c, ChartDisplayState& d, const QString& p) {
         return LoadLimFile(t, e, c, d, 0, p, 'n');
     },
     [](TableDocument& t, const DataFileEnv& e) { return SaveLimFile(t, e); },
     4,
     {"General/Units=dB\u00B5V/m", "Data/Freq3=230000001", "Data_Limit1/Caption=Klasse B 3 m (\u00B5)",
      "Data_Limit1/Freq4=1.000.000.000", "Data_Limit1/Break2=1", "Data_Limit2/Style=pssolid"}},
    {"src\\Comp\\Others\\cable_5m.cac",
     "Cable_5m.cac",
     [](TableDocument& t, const DataFileEnv& e, ChartModel&, ChartDisplayState&, const QString& p) {
         return LoadCableFile(t, e, p, 'n');
     },
     [](TableDocument& t, const DataFileEnv& e) { return SaveCableFile(t, e); },
     4,
     {"General/Level_Interplot_Mode=lin", "Data/Freq1=9000", "Data/Lev4=4.75"}},
    {"src\\comp\\amplifiers\\LNA 20DB.AMP",
     "LNA 20dB.amp",
     [](TableDocument& t, const DataFileEnv& e, ChartModel&, ChartDisplayState&, const QString& p) {
         return LoadAmpFile(t, e, p, 'n');
     },
     [](TableDocument& t, const DataFileEnv& e) { return SaveAmpFile(t, e); },
     2,
     {"General/Level_Interplot_Mode=log", "Data/Freq2=1000000000", "Data/Lev2=19.8"}},
    {"src\\comp\\antennas\\bilog.ant",
     "BiLog.ant",
     [](TableDocument& t, const DataFileEnv& e, ChartModel&, ChartDisplayState&, const QString& p) {
         return LoadAntFile(t, e, p, 'n');
     },
     [](TableDocument& t, const DataFileEnv& e) { return SaveAntFile(t, e); },
     4,
     {"Data/Lev3=13.9"}},
    {"src\\comp\\lisn\\LISN 50uH.lsc",
     "LISN 50uH.lsc",
     [](TableDocument& t, const DataFileEnv& e, ChartModel&, ChartDisplayState&, const QString& p) {
         return LoadLscFile(t, e, p, 'n');
     },
     [](TableDocument& t, const DataFileEnv& e) { return SaveLscFile(t, e); },
     3,
     {"Option I2E/Length=1.5", "Option I2E/Distance=3", "Data/Freq2=150000"}},
    {"src\\comp\\Current Probes\\probe f-33.lsc",
     "Probe F-33.lsc",
     [](TableDocument& t, const DataFileEnv& e, ChartModel&, ChartDisplayState&, const QString& p) {
         return LoadLscFile(t, e, p, 'n');
     },
     [](TableDocument& t, const DataFileEnv& e) { return SaveLscFile(t, e); },
     2,
     {"Option I2E/Length=none", "Option I2E/Distance=none", "Data/Lev2=-3.5"}},
    {"src\\en55032 qp.SEG",
     "EN55032 QP.seg",
     [](TableDocument& t, const DataFileEnv& e, ChartModel&, ChartDisplayState&, const QString& p) {
         return LoadSegFile(t, e, p);
     },
     [](TableDocument& t, const DataFileEnv& e) { return SaveSegFile(t, e); },
     2,
     {"Data/FRQa__1=150000", "Data/Att___1=auto", "Data/Detector2=QPEAK", "Data/SCPI_B_2=/$FF/$02/$00/d500"}},
    {"src\\realtime 25.seg_RTR25",
     "Realtime 25.seg_rtr25",
     [](TableDocument& t, const DataFileEnv& e, ChartModel&, ChartDisplayState&, const QString& p) {
         return LoadSegFile(t, e, p);
     },
     [](TableDocument& t, const DataFileEnv& e) { return SaveSegFile(t, e); },
     1,
     {"Data/PreAmp1=on2", "Data/RT_WIN1=FLAT", "General/Name=Realtime 25.seg_rtr25"}},
};

TEST_F(WindowsTreeTest, ReadSavedAndReadAgainGivesTheSameTable) {
    for (const TreeFile& f : kTree) {
        SCOPED_TRACE(f.path);
        TableDocument first;
        first.SetColCount(13);
        // The column count is set to 13 before reading; the second read uses the same count, so
        // both snapshots cover the same columns.
        ASSERT_TRUE(f.read(first, env, chart, display, QString::fromUtf8(f.path)));
        EXPECT_EQ(first.RowCount() - 1, f.rows);

        const QString saved = dir.path() + "/" + f.savedAs;
        // Saving asks for a file name through the scripted dialogs; the queued answer makes it
        // write into the test folder under the canonical name.
        boxes.QueueFileName(saved);
        ASSERT_TRUE(f.save(first, env));
        TableDocument second;
        second.SetColCount(13);
        ASSERT_TRUE(f.read(second, env, chart, display, saved));
        // Read, save and read again must agree in every cell, setting and extra limit entry.
        EXPECT_EQ(Snapshot(second), Snapshot(first));

        // Plain INI text: CR LF after every line, and another reader sees what we see.
        const QByteArray bytes = Get(f.savedAs);
        // Equal counts mean that every LF is part of a CR LF pair.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        const QJsonObject python = ReadWithConfigParser(saved);
        EXPECT_EQ(python, ReadWithIniFile(saved));
        EXPECT_EQ(python["Application"].toObject()["Software"].toString(), "Halvek QN-X47-F28");
        // The written Name is the saved file's name, not the name it was read from.
        EXPECT_EQ(python["General"].toObject()["Name"].toString(), f.savedAs);
        for (const QString& expected : f.expectedKeys) {
            // "Option I2E/Length=1.5" splits into the section "Option I2E", the key "Length" and
            // the value "1.5"; the value takes everything after the first '=', so values holding
            // '/' survive.
            const QString section = expected.section('/', 0, 0);
            const QString key = expected.section('/', 1).section('=', 0, 0);
            const QString value = expected.section('=', 1);
            EXPECT_EQ(python[section].toObject()[key].toString(), value) << expected.toStdString();
        }
    }
    // Across every file no error message reached the panel.
    EXPECT_EQ(panel.MessageErrorCount(), 0);
}

// The same files saved as "Unicode" by a Windows editor (UTF-16 with a byte-order mark, in
// either byte order) give the same tables.
TEST_F(WindowsTreeTest, TheFilesSavedInUtf16GiveTheSameTables) {
    for (const TreeFile& f : kTree) {
        TableDocument original;
        original.SetColCount(13);
        ASSERT_TRUE(f.read(original, env, chart, display, QString::fromUtf8(f.path))) << f.path;
        // The source is opened through the same path resolution that the loader uses.
        QFile source(env.ResolvePath(QString::fromUtf8(f.path)));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        // As the editor shows it: each line in UTF-8 or in the code page.
        QString text;
        // Each line is decoded on its own and '\n' is put back; chop removes the one added after
        // the last piece, so the text has exactly as many line breaks as the file.
        for (const QByteArray& line : source.readAll().split('\n')) text += ini::DecodeLine(line) + '\n';
        text.chop(1);
        for (const QStringConverter::Encoding order :
             {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
            SCOPED_TRACE(std::string(f.path) + (order == QStringConverter::Utf16LE ? " LE" : " BE"));
            // WriteBom puts the byte-order mark first, which is how the reader is expected to
            // detect UTF-16 and its byte order.
            QStringEncoder encode(order, QStringConverter::Flag::WriteBom);
            Put(f.savedAs, encode(text));
            TableDocument unicode;
            unicode.SetColCount(13);
            // The UTF-16 copy is read from the test folder and must give the same snapshot as the
            // original file.
            ASSERT_TRUE(f.read(unicode, env, chart, display, Path(f.savedAs)));
            EXPECT_EQ(Snapshot(unicode), Snapshot(original));
        }
    }
    // Neither byte order produced an error message for any file.
    EXPECT_EQ(panel.MessageErrorCount(), 0);
}

}  // namespace
}  // namespace quorvel
