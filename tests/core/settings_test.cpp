/*
 * Tests reading and writing the user and expert settings files in a temporary data root.
 * SettingsFilesTest builds the data paths with their out-path defaults and clears the process-wide
 * main message panel before and after each test, because readers and writers report there. Writers
 * are checked against a golden byte image, against a read-back, and key by key; readers are
 * checked with tables of file texts covering name case, booleans, hex numbers, ranges and path
 * fallbacks. The last tests cover failed writes, the file-size cap, the choice of output folder
 * and the context-based entry points that take values from the Options window.
 */
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include "core/core_context.h"
#include "core/data_paths.h"
#include "core/decimal_separator.h"
#include "core/message_panel.h"
#include "core/settings_files.h"
#include "core/settings_keys.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// A file that cannot be opened gives an empty array, so a missing file and an empty file compare
// alike here.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT in a void helper only returns from this helper; the calling test keeps running after a
// failed open, with the failure recorded.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Truncate makes shorter content fully replace a longer old file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// A data root in a temporary folder, laid out as at start-up with the path defaults set.
class SettingsFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        // The program folder and the data root are both the temporary folder.
        paths_ = BuildDataPaths(tmp_.path(), tmp_.path());
        // Fills Path_Out and Path_Out_Last with the data root plus "out", which the defaults test
        // and the golden file expect.
        ResetOutPath(paths_, settings_);
        // The panel is shared by the whole process, so lines from an earlier test would break the
        // line counts checked here.
        MainMessagePanel().ClearMessages();
    }
    void TearDown() override { MainMessagePanel().ClearMessages(); }

    QString UserIni() const { return paths_.UserSettingsPath; }
    QString ExpertIni() const { return paths_.ExpertSettingsPath; }
    // A fresh program's settings after reading both files of the data root.
    Settings ReadBack() const {
        Settings s;
        // Works on a copy of the paths and a fresh Settings, so the fixture's own objects stay as
        // they were.
        DataPaths p = paths_;
        ResetOutPath(p, s);
        ReadExpertSettings(s, ExpertIni());
        ReadUserSettings(s, UserIni());
        return s;
    }

    QTemporaryDir tmp_;
    DataPaths paths_;
    Settings settings_;
};

// The whole file SaveAllOptions writes for the built-in defaults, with "@" for the data root.
const char kGoldenDefaults[] =
    "[Ver]\r\n"
    "Build=43550\r\n"
    "Date=16.02.2024 01:20:01\r\n"
    "\r\n"
    "[Option]\r\n"
    "TGBox=0\r\n"
    "RefLevBox=0\r\n"
    "ConfirmClose=1\r\n"
    "LoadLastProj=1\r\n"
    "SweepPercent=0\r\n"
    "ShowLongFileNames=0\r\n"
    "Keep_Old_Segments=0\r\n"
    "MaxHold=0\r\n"
    "Skip120kHz=0\r\n"
    "Remeasure_Add_107dB=0\r\n"
    "Sweep_Add_107dB=0\r\n"
    "Ena_Trace2=0\r\n"
    "Ena_RTSA=0\r\n"
    "Ena_RTSA_Type=R\r\n"
    "Fast_Measure=0\r\n"
    "Show_Both_Sets_Box=0\r\n"
    "Check_Connection=0\r\n"
    "Remeasure_All_Peaks=0\r\n"
    "Show_Connection_Err_Box=0\r\n"
    "Show_Seg_Info=0\r\n"
    "Harmonics_Order=7\r\n"
    "MarginLineWidth=1\r\n"
    "CorLineWidth=1\r\n"
    "RawLineWidth=1\r\n"
    "LimLineWidth=2\r\n"
    "Beep=0\r\n"
    "Split-61000-4-20=0\r\n"
    "Language=EN\r\n"
    "Ena_FileDialog=0\r\n"
    "HighDpi_Shift=0\r\n"
    "LoadLastOutPath=0\r\n"
    "VOSK_MODE=1\r\n"
    "MaxPeaks=6\r\n"
    "MailSettingsPassphrase=\r\n"
    "\r\n"
    "[Report]\r\n"
    "PrintMarkedPeaksOnly=0\r\n"
    "\r\n"
    "[Path]\r\n"
    "Path_Out=@out\r\n"
    "Path_Out_Last=@out\r\n"
    "\r\n"
    "[Style]\r\n"
    "Style=6\r\n"
    "\r\n"
    "[Labels]\r\n"
    "Transparent=0\r\n"
    "TextSize1=10\r\n"
    "TextSize2=12\r\n"
    "UpdateStamp=0\r\n"
    "\r\n"
    "[DSA]\r\n"
    "RefLeveldBm=-20\r\n";

TEST_F(SettingsFilesTest, EmptyDataRootGivesDefaults) {
    const Settings s = ReadBack();
    // Settings is compared field by field; with no files on disk every field keeps its default and
    // nothing is reported.
    EXPECT_EQ(s, settings_);
    EXPECT_TRUE(MainMessagePanel().Lines().isEmpty());
    EXPECT_FALSE(QFile::exists(UserIni()));  // reading never creates a file
}

// The expert defaults are only visible through the object (the program never writes the file).
// A few rows by hand: defaults that are not zero, and two the close and the arrows depend on.
TEST(SettingsDefaultsTest, ExpertDefaults) {
    // A default-constructed object carries the expert defaults without any file being read.
    const Settings s;
    EXPECT_TRUE(s.HaltApp);
    EXPECT_TRUE(s.VBWBox);
    EXPECT_TRUE(s.ENA_MENU_IMPORT_CSV);
    EXPECT_FALSE(s.EventLog);
    EXPECT_FALSE(s.ENA_ARROWS);
    // Invert_IEEE defaults to -1, not to 0 or 1.
    EXPECT_EQ(s.Invert_IEEE, -1);
    EXPECT_EQ(s.SSA_SweepMultiply, 1.25);
    EXPECT_EQ(s.Measure_Delay, 8000);
    EXPECT_EQ(s.TimeOutMultiply, 2.0);
    // ADD107 is text, empty by default; the expert file sets it as a string.
    EXPECT_TRUE(s.ADD107.isEmpty());
}

TEST_F(SettingsFilesTest, SaveAllOptionsWritesTheWholeFileInOrder) {
    // An old file with a foreign key, a foreign section and other values: all replaced.
    WriteBytes(UserIni(), "[Option]\r\nOldKey=5\r\nMaxPeaks=9\r\n[Foreign]\r\nA=1\r\n");
    // The separator is set to ',' before the save and checked afterwards: SaveAllOptions leaves it
    // at '.' and numbers are written with dots.
    SetDecimalSeparator(',');
    ASSERT_TRUE(SaveAllOptions(settings_, UserIni()));
    // The data root ends with a separator, so "@out" becomes the root followed by "out".
    const QString expected = QString::fromLatin1(kGoldenDefaults).replace("@", paths_.DataRoot);
    // Compared as std::string so a mismatch prints readable text; the golden image fixes CRLF line
    // ends, section order and the [Ver] block.
    EXPECT_EQ(ReadBytes(UserIni()).toStdString(), expected.toStdString());
    EXPECT_EQ(DecimalSeparator(), QChar('.'));
    EXPECT_TRUE(MainMessagePanel().Lines().isEmpty());
}

TEST_F(SettingsFilesTest, SaveAllOptionsTakesFolderAndStyleFromOptionsWindow) {
    // OptionsWindowValues holds the folder and the style index; they replace Path_Out and Style
    // only in the written file.
    ASSERT_TRUE(SaveAllOptions(settings_, UserIni(), OptionsWindowValues{"/exports/today", 3}));
    const QByteArray text = ReadBytes(UserIni());
    EXPECT_TRUE(text.contains("[Path]\r\nPath_Out=/exports/today\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Style]\r\nStyle=3\r\n"));
    EXPECT_EQ(settings_.Style, 6);  // the object itself is not changed
}

TEST_F(SettingsFilesTest, ReadBackEqualsWritten) {
    Settings& s = settings_;
    // Every boolean is moved away from its default, so a field the reader skips or mixes up would
    // show in the comparison.
    s.TGBox = s.RefLevBox = s.SweepPercent = s.ShowLongFileNames = s.Keep_Old_Segments = true;
    s.MaxHold = s.Skip120kHz = s.Remeasure_Add_107dB = s.Sweep_Add_107dB = s.Ena_Trace2 = true;
    s.Ena_RTSA = s.Show_Both_Sets_Box = s.Check_Connection = s.Remeasure_All_Peaks = true;
    s.Show_Connection_Err_Box = s.Show_Seg_Info = s.Beep = s.Split_61000_4_20 = true;
    s.Ena_FileDialog = s.PrintMarkedPeaksOnly = s.LoadLastOutPath = s.Transparent = true;
    s.UpdateStamp = true;
    s.ConfirmClose = s.LoadLastProj = false;
    s.Ena_RTSA_Type = "S";
    s.Harmonics_Order = 150;  // read without range check
    s.MarginLineWidth = 2;
    s.CorLineWidth = 3;
    s.RawLineWidth = 4;
    s.LimLineWidth = 5;
    s.Language = "DE";
    s.HighDpi_Shift = -120;
    s.VOSK_MODE = 4;
    s.MaxPeaks = 21;
    // Blanks and a non-ASCII character check that path text survives the file encoding both ways.
    s.Path_Out = "/data/exports with blanks";
    s.Path_Out_Last = "/data/µ-last";
    s.Style = 0;
    s.TextSize1 = 8;
    s.TextSize2 = 14;
    s.RefLeveldBm = 7;
    ASSERT_TRUE(SaveAllOptions(s, UserIni()));
    // Fast_Measure stays at its default here because the reader ignores it (next test).
    EXPECT_EQ(ReadBack(), s);
}

// Fast_Measure goes into the file, but the reader leaves it at its default, so it cannot take part
// in the round trip.
TEST_F(SettingsFilesTest, FastMeasureIsWrittenButNotReadBack) {
    settings_.Fast_Measure = true;
    ASSERT_TRUE(SaveAllOptions(settings_, UserIni()));
    EXPECT_TRUE(ReadBytes(UserIni()).contains("Fast_Measure=1\r\n"));
    EXPECT_FALSE(ReadBack().Fast_Measure);
}

// One single-key writer: the function under test, the change made in memory, and the file line
// before and after.
struct SingleKeyCase {
    const char* name;
    // A plain function pointer; the captureless lambdas in the table convert to it.
    bool (*writer)(const Settings&, const QString&);
    std::function<void(Settings&)> change;
    const char* oldLine;
    const char* newLine;
};

// The last two cases go through the generic SaveOption by key name; "harmonics_order" shows the
// name is matched regardless of case while the file keeps the spelling "Harmonics_Order".
const SingleKeyCase kSingleKeyCases[] = {
    {"RefLevel", SaveOptionRefLevel, [](Settings& s) { s.RefLeveldBm = -35; }, "RefLeveldBm=-20",
     "RefLeveldBm=-35"},
    {"Language", SaveOptionLanguage, [](Settings& s) { s.Language = "CN"; }, "Language=EN", "Language=CN"},
    {"MaxPeaks", SaveOptionMaxPeaks, [](Settings& s) { s.MaxPeaks = 12; }, "MaxPeaks=6", "MaxPeaks=12"},
    {"Beep", SaveOptionBeep, [](Settings& s) { s.Beep = true; }, "Beep=0", "Beep=1"},
    {"Split", [](const Settings& s, const QString& p) { return SaveOption(s, p, "Split-61000-4-20"); },
     [](Settings& s) { s.Split_61000_4_20 = true; }, "Split-61000-4-20=0", "Split-61000-4-20=1"},
    {"GenericOtherCase",
     [](const Settings& s, const QString& p) { return SaveOption(s, p, "harmonics_order"); },
     [](Settings& s) { s.Harmonics_Order = 9; }, "Harmonics_Order=7", "Harmonics_Order=9"},
};

// The fixture provides the temporary data root and GetParam the table row.
class SingleKeyWriterTest : public SettingsFilesTest, public ::testing::WithParamInterface<SingleKeyCase> {};

TEST_P(SingleKeyWriterTest, ChangesOnlyItsKey) {
    const SingleKeyCase& c = GetParam();
    // The file starts as the full defaults written by SaveAllOptions.
    ASSERT_TRUE(SaveAllOptions(settings_, UserIni()));
    // A comment line of the user's survives a single-key write.
    const QByteArray before = ReadBytes(UserIni()) + "; kept\r\n";
    WriteBytes(UserIni(), before);

    // Every other setting changes too, in memory only: the writer must not take them along.
    Settings changed = settings_;
    changed.TGBox = true;
    changed.Style = 2;
    changed.Path_Out = "/elsewhere";
    // The case's own change is applied last, on top of the unrelated changes.
    c.change(changed);
    ASSERT_TRUE(c.writer(changed, UserIni()));

    QByteArray expected = before;
    // The expected file is the old one with just that line swapped; ASSERT_NE makes sure the old
    // line was present, since otherwise replace would change nothing and the test would pass
    // trivially.
    expected.replace(QByteArray(c.oldLine) + "\r\n", QByteArray(c.newLine) + "\r\n");
    ASSERT_NE(expected, before);
    // Byte equality shows that the comment line, the order, CRLF endings and all other values were
    // kept.
    EXPECT_EQ(ReadBytes(UserIni()), expected);
}

// No file exists yet, so the writer must create the file and the key's section.
TEST_P(SingleKeyWriterTest, CreatesFileAndSection) {
    const SingleKeyCase& c = GetParam();
    Settings changed = settings_;
    c.change(changed);
    ASSERT_TRUE(c.writer(changed, UserIni()));
    const QByteArray text = ReadBytes(UserIni());
    EXPECT_TRUE(text.contains(QByteArray(c.newLine) + "\r\n")) << text.toStdString();
    // Exactly one '=' shows the writer added its own key and no others.
    EXPECT_EQ(text.count('='), 1);
}

// The row name becomes the test name, so row names must be unique and usable as gtest parameter
// names.
INSTANTIATE_TEST_SUITE_P(Writers, SingleKeyWriterTest, ::testing::ValuesIn(kSingleKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFilesTest, UnknownKeyWritesNothing) {
    // An unknown key makes the writer return false without creating a file, and it reports one red
    // line.
    EXPECT_FALSE(SaveOption(settings_, UserIni(), "NoSuchKey"));
    EXPECT_FALSE(QFile::exists(UserIni()));
    ASSERT_EQ(MainMessagePanel().Lines().size(), 1);
    EXPECT_EQ(MainMessagePanel().Lines()[0].colour, kMessageRed);
}

// A user file's text and a check on the read settings; the check also gets the data root for
// fallback paths.
struct ReadCase {
    const char* name;
    const char* file;
    std::function<bool(const Settings&, const QString& dataRoot)> check;
};

// These files use bare LF line ends, so the reader must accept them as well as CRLF.
const ReadCase kReadCases[] = {
    {"NamesRegardlessOfCase", "[option]\nmaxpeaks=11\n[dsa]\nREFLEVELDBM=-40\n",
     [](const Settings& s, const QString&) { return s.MaxPeaks == 11 && s.RefLeveldBm == -40; }},
    {"BooleanAnyNonZero", "[Option]\nBeep=2\nTGBox=-1\nConfirmClose=0\n",
     [](const Settings& s, const QString&) { return s.Beep && s.TGBox && !s.ConfirmClose; }},
    {"UnparsableGivesDefault", "[Option]\nBeep=true\nMaxPeaks=x\nConfirmClose=\n",
     [](const Settings& s, const QString&) { return !s.Beep && s.MaxPeaks == 6 && s.ConfirmClose; }},
    {"HexInteger", "[Option]\nMaxPeaks=$10\n",
     [](const Settings& s, const QString&) { return s.MaxPeaks == 16; }},
    {"VoskModeOutsideRange", "[Option]\nVOSK_MODE=7\n",
     [](const Settings& s, const QString&) { return s.VOSK_MODE == 1; }},
    {"VoskModeZero", "[Option]\nVOSK_MODE=0\n",
     [](const Settings& s, const QString&) { return s.VOSK_MODE == 1; }},
    {"VoskModeKept", "[Option]\nVOSK_MODE=3\n",
     [](const Settings& s, const QString&) { return s.VOSK_MODE == 3; }},
    {"HarmonicsNotRangeChecked", "[Option]\nHarmonics_Order=250\n",
     [](const Settings& s, const QString&) { return s.Harmonics_Order == 250; }},
    {"WindowsDriveFolderFallsBack", "[Path]\nPath_Out=C:\\Quorvel\\out\nPath_Out_Last=D:\\x\\\n",
     [](const Settings& s, const QString& root) {
         // A Windows drive path cannot be used, so both fields fall back to the data root plus
         // "out", including Path_Out_Last, which did not fall back to Path_Out.
         return s.Path_Out == root + "out" && s.Path_Out_Last == root + "out";
     }},
    {"BackslashesBecomeSlashes", "[Path]\nPath_Out=\\srv\\exports\\\n",
     [](const Settings& s, const QString&) { return s.Path_Out == "/srv/exports/"; }},
    {"OtherTextsAsStored", "[Option]\nLanguage=FR\nEna_RTSA_Type=S\n",
     [](const Settings& s, const QString&) { return s.Language == "FR" && s.Ena_RTSA_Type == "S"; }},
};

class UserReadTest : public SettingsFilesTest, public ::testing::WithParamInterface<ReadCase> {};

// Only the user file is written; ReadBack still reads both files and finds no expert file.
TEST_P(UserReadTest, Reads) {
    WriteBytes(UserIni(), GetParam().file);
    EXPECT_TRUE(GetParam().check(ReadBack(), paths_.DataRoot));
}

INSTANTIATE_TEST_SUITE_P(Values, UserReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An expert file's text (nullptr for none), the panel lines it must produce and the two SSA values
// that must result.
struct ExpertCase {
    const char* name;
    const char* file;
    QStringList lines;  // the message panel's lines, a red one with "red " before it
    int measureDelay;
    double sweepMultiply;
};

// Common start of each red out-of-range line; the rest is "[section] key=text (range)", as the
// table shows.
const QString kOutOfRange = QStringLiteral("red Error: setting out of range, its default is kept: ");

// Values equal to the defaults, unparsable text and keys in other sections produce no line; an
// accepted change gives one black info line per key, and a refused value a red line with the
// default kept.
const ExpertCase kExpertCases[] = {
    {"NoFile", nullptr, {}, 8000, 1.25},
    {"MeasureDelayChanged",
     "[SSA]\r\nMeasure_Delay=9000\r\n",
     {"Info: changing default value SSA measure delay"},
     9000,
     1.25},
    {"SweepMultiplyChanged",
     "[ssa]\r\nsweepmultiply=1.5\r\n",
     {"Info: changing default value SSA sweep multiply"},
     8000,
     1.5},
    {"BothChanged",
     "[SSA]\r\nSweepMultiply=2\r\nMeasure_Delay=100\r\n",
     {"Info: changing default value SSA sweep multiply", "Info: changing default value SSA measure delay"},
     100,
     2.0},
    {"DefaultsWrittenOut", "[SSA]\r\nSweepMultiply=1.25\r\nMeasure_Delay=8000\r\n", {}, 8000, 1.25},
    {"UnparsableIsDefault", "[SSA]\r\nSweepMultiply=1,5\r\nMeasure_Delay=9s\r\n", {}, 8000, 1.25},
    {"OtherSectionsDoNotCount", "[SSAPLUS]\r\nSweepMultiply=3\r\n", {}, 8000, 1.25},
    // A sweep factor of 0 or below or above 100, a negative delay or one above an hour: refused
    // with a red line naming the key, its text and the numbers it takes; the default stays.
    {"NegativeIsDefault",
     "[SSA]\r\nSweepMultiply=-1.25\r\nMeasure_Delay=-8000\r\n",
     {kOutOfRange + "[SSA] SweepMultiply=-1.25 (>0 ... 100)",
      kOutOfRange + "[SSA] Measure_Delay=-8000 (0 ... 3600000)"},
     8000,
     1.25},
    {"ZeroFactorIsDefault",
     "[SSA]\r\nSweepMultiply=0\r\n",
     {kOutOfRange + "[SSA] SweepMultiply=0 (>0 ... 100)"},
     8000,
     1.25},
    {"LargestAreTaken",
     "[SSA]\r\nSweepMultiply=100\r\nMeasure_Delay=3600000\r\n",
     {"Info: changing default value SSA sweep multiply", "Info: changing default value SSA measure delay"},
     3600000,
     100.0},
    {"BeyondTheLargestIsDefault",
     "[SSA]\r\nSweepMultiply=100.001\r\nMeasure_Delay=3600001\r\n",
     {kOutOfRange + "[SSA] SweepMultiply=100.001 (>0 ... 100)",
      kOutOfRange + "[SSA] Measure_Delay=3600001 (0 ... 3600000)"},
     8000,
     1.25},
    {"IntLimitIsDefault",
     "[SSA]\r\nSweepMultiply=1e300\r\nMeasure_Delay=2147483647\r\n",
     {kOutOfRange + "[SSA] SweepMultiply=1e300 (>0 ... 100)",
      kOutOfRange + "[SSA] Measure_Delay=2147483647 (0 ... 3600000)"},
     8000,
     1.25},
    // The two other factors: the same bounds, the same line.
    {"OtherFactorsBeyondTheLargest",
     "[RSA5000]\r\nTimeOutMultiply=101\r\n[SSAPLUS]\r\nSweepMultiply=-0.1\r\n",
     {kOutOfRange + "[RSA5000] TimeOutMultiply=101 (>0 ... 100)",
      kOutOfRange + "[SSAPLUS] SweepMultiply=-0.1 (>0 ... 100)"},
     8000,
     1.25},
    {"ZeroDelayIsTaken",
     "[SSA]\r\nMeasure_Delay=0\r\n",
     {"Info: changing default value SSA measure delay"},
     0,
     1.25},
};

class ExpertReadTest : public SettingsFilesTest, public ::testing::WithParamInterface<ExpertCase> {};

TEST_P(ExpertReadTest, InfoLinesForChangedSsaValues) {
    const ExpertCase& c = GetParam();
    // Without a file text nothing is written, so the reader sees a missing file.
    if (c.file) WriteBytes(ExpertIni(), c.file);
    Settings s;
    ReadExpertSettings(s, ExpertIni());
    EXPECT_EQ(s.Measure_Delay, c.measureDelay);
    EXPECT_EQ(s.SSA_SweepMultiply, c.sweepMultiply);
    QStringList got;
    for (const MessageLine& line : MainMessagePanel().Lines()) {
        // Only black and red lines are allowed; any other colour fails here.
        EXPECT_TRUE(line.colour == kMessageBlack || line.colour == kMessageRed) << line.text.toStdString();
        // Red lines get the "red " prefix the table uses, so colour and text are compared in one
        // list.
        got << (line.colour == kMessageRed ? QStringLiteral("red ") : QString()) + line.text;
    }
    EXPECT_EQ(got, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Ssa, ExpertReadTest, ::testing::ValuesIn(kExpertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same key name, Samples, appears in four sections and must land in four different fields, so
// the section decides the field.
TEST_F(SettingsFilesTest, ExpertKeysBySection) {
    WriteBytes(ExpertIni(),
               "[FPC1000]\r\nSamples=601\r\n[FPH]\r\nSamples=701\r\n[RSA5000]\r\nSamples=1001\r\n"
               "TimeOutMultiply=3.5\r\nADD107=1\r\n[SSA]\r\nSamples=752\r\n[SSAPLUS]\r\nSweepMultiply=0.5\r\n"
               "ENA_OPC=1\r\n[RIGOL]\r\nInvert_IEEE=0\r\n[Option]\r\nAddDelimiter=0\r\nVBWBox=0\r\n");
    Settings s;
    ReadExpertSettings(s, ExpertIni());
    EXPECT_EQ(s.FPC1000_Samples, 601);
    EXPECT_EQ(s.FPH_Samples, 701);
    EXPECT_EQ(s.RSA5000_Samples, 1001);
    EXPECT_EQ(s.SSA_Samples, 752);
    // TimeOutMultiply is taken from [RSA5000] and SweepMultiply from [SSAPLUS] into its own field,
    // not into the SSA one.
    EXPECT_EQ(s.TimeOutMultiply, 3.5);
    EXPECT_EQ(s.ADD107, "1");
    EXPECT_EQ(s.SSAPLUS_SweepMultiply, 0.5);
    EXPECT_TRUE(s.ENA_OPC);
    EXPECT_EQ(s.Invert_IEEE, 0);
    EXPECT_FALSE(s.AddDelimiter);
    EXPECT_FALSE(s.VBWBox);
}

// Tests run as root, so permissions cannot make a write fail: a folder standing where the file
// should be replaced does.
TEST_F(SettingsFilesTest, FailedSaveKeepsWhatWasThereAndReportsRed) {
    // A folder created at the file's path makes opening it for writing fail.
    ASSERT_TRUE(QDir().mkpath(UserIni()));
    WriteBytes(UserIni() + "/inside", "keep");
    EXPECT_FALSE(SaveAllOptions(settings_, UserIni()));
    // The failed save must not remove or empty the folder that stood in its way.
    EXPECT_EQ(ReadBytes(UserIni() + "/inside"), "keep");
    ASSERT_EQ(MainMessagePanel().Lines().size(), 1);
    EXPECT_EQ(MainMessagePanel().Lines()[0].colour, kMessageRed);
    // The single red line names the path, and the panel counts one error.
    EXPECT_TRUE(MainMessagePanel().Lines()[0].text.contains(UserIni()));
    EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 1);
}

// A settings file larger than any settings file is read as missing, and a key write does not
// replace it; one at the cap is read.
TEST_F(SettingsFilesTest, ASettingsFileOverItsCapIsReadAsMissing) {
    // The head ends with ";", so the 'x' filling turns into one comment line and only MaxPeaks=9
    // carries a value.
    const QByteArray head = "[Option]\r\nMaxPeaks=9\r\n;";
    for (const qint64 size : {kMaxSettingsFileBytes, kMaxSettingsFileBytes + 1}) {
        SCOPED_TRACE(size);
        // Cleared for each size so the error count refers to this pass only.
        MainMessagePanel().ClearMessages();
        // Padding makes the file exactly the cap, then one byte over it.
        WriteBytes(UserIni(), head + QByteArray(size - head.size(), 'x'));
        // At the cap the file is read and MaxPeaks is 9; one byte over, it counts as missing and
        // the default stays.
        EXPECT_EQ(ReadBack().MaxPeaks, size <= kMaxSettingsFileBytes ? 9 : settings_.MaxPeaks);
        // A single-key write succeeds at the cap but fails over it; the file over the cap keeps
        // its full size and one error is counted.
        EXPECT_EQ(SaveOptionBeep(settings_, UserIni()), size <= kMaxSettingsFileBytes);
        if (size > kMaxSettingsFileBytes) {
            EXPECT_EQ(ReadBytes(UserIni()).size(), size);
            EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 1);
        }
    }
}

TEST_F(SettingsFilesTest, FailedSingleKeyWriteReportsRed) {
    // A plain file at "file" makes any path beneath it impossible to create.
    WriteBytes(tmp_.path() + "/file", "x");
    const QString underFile = tmp_.path() + "/file/quorvel.ini";
    EXPECT_FALSE(SaveOptionBeep(settings_, underFile));
    // The file in the way stays as it was after the failed write.
    EXPECT_EQ(ReadBytes(tmp_.path() + "/file"), "x");
    ASSERT_EQ(MainMessagePanel().Lines().size(), 1);
    EXPECT_EQ(MainMessagePanel().Lines()[0].colour, kMessageRed);
}

TEST_F(SettingsFilesTest, OutPathFollowsLoadLastOutPath) {
    // The defaults put both stored folders and the chosen out path at the data root plus "out".
    EXPECT_EQ(paths_.OutPath, paths_.DataRoot + "out");
    EXPECT_EQ(settings_.Path_Out, paths_.DataRoot + "out");
    EXPECT_EQ(settings_.Path_Out_Last, paths_.DataRoot + "out");
    settings_.Path_Out = "/a";
    settings_.Path_Out_Last = "/b";
    // ChooseOutPath takes Path_Out unless LoadLastOutPath is set, then Path_Out_Last.
    ChooseOutPath(paths_, settings_);
    EXPECT_EQ(paths_.OutPath, "/a");
    settings_.LoadLastOutPath = true;
    ChooseOutPath(paths_, settings_);
    EXPECT_EQ(paths_.OutPath, "/b");
}

// A relative output folder is taken from the program folder (as the data root named in
// "p2src.cfg" is), never from the folder the program was started from.
TEST_F(SettingsFilesTest, RelativeOutputFolderIsTakenFromTheProgramFolder) {
    QTemporaryDir elsewhere;
    const QString startedFrom = QDir::currentPath();
    // The working folder is moved to an unrelated place, so resolving against it would give wrong
    // results.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // Program folder and data root are different folders here, given with trailing slashes.
    const DataPaths paths = BuildDataPaths(tmp_.path() + "/program/", tmp_.path() + "/data/");
    const QString program = paths.ProgramFolder;
    const struct {
        const char* stored;
        QString outPath;
    } cases[] = {
        {"results", program + "results"},
        {"./results/", program + "results"},
        {"../shared/out", tmp_.path() + "/shared/out"},
        {"", tmp_.path() + "/program"},
        {"/srv/emc/out", "/srv/emc/out"},
    };
    for (const auto& c : cases) {
        DataPaths p = paths;
        settings_.Path_Out = QString::fromLatin1(c.stored);
        settings_.Path_Out_Last = QString::fromLatin1(c.stored);
        // Both fields hold the same text, so both choices must resolve alike; ".." is resolved, an
        // empty text gives the program folder without a trailing slash, and an absolute path is
        // kept.
        for (bool last : {false, true}) {
            settings_.LoadLastOutPath = last;
            ChooseOutPath(p, settings_);
            EXPECT_EQ(p.OutPath, c.outPath) << c.stored << " " << last;
        }
        // OutFolder gives the same resolution directly from one stored text.
        EXPECT_EQ(OutFolder(paths, QString::fromLatin1(c.stored)), c.outPath) << c.stored;
    }
    QDir::setCurrent(startedFrom);
}

TEST_F(SettingsFilesTest, StartUpReadingFillsTheContext) {
    WriteBytes(UserIni(), "[Option]\r\nLoadLastOutPath=1\r\nMaxPeaks=3\r\n[Path]\r\nPath_Out_Last=/last\r\n");
    WriteBytes(ExpertIni(), "[SSA]\r\nMeasure_Delay=9000\r\n");
    CoreContext ctx;
    ctx.paths = paths_;
    // Cleared so the check shows that ReadAppSettingsFiles chooses the out path itself.
    ctx.paths.OutPath.clear();
    ReadAppSettingsFiles(ctx);
    EXPECT_EQ(ctx.settings.MaxPeaks, 3);
    EXPECT_EQ(ctx.settings.Measure_Delay, 9000);
    // Path_Out keeps its default, since the file does not set it, while the out path comes from
    // Path_Out_Last because LoadLastOutPath=1.
    EXPECT_EQ(ctx.settings.Path_Out, paths_.DataRoot + "out");
    EXPECT_EQ(ctx.paths.OutPath, "/last");
    ASSERT_EQ(MainMessagePanel().Lines().size(), 1);
    // The user file produces no line; the only line comes from the changed expert value.
    EXPECT_EQ(MainMessagePanel().Lines()[0].text, "Info: changing default value SSA measure delay");
}

TEST_F(SettingsFilesTest, ContextWritersTakeTheOptionsWindowsValues) {
    // An Options window that always offers a fixed folder and style.
    struct OptionsWindow : OptionsWindowLink {
        std::optional<OptionsWindowValues> WindowValues() override {
            return OptionsWindowValues{"/from/window", 4};
        }
    } window;
    CoreContext ctx;
    ctx.paths = paths_;
    ctx.settings = settings_;
    ctx.settings.MaxPeaks = 15;
    ctx.settings.Beep = true;
    // Without an Options window the settings' own values are written.
    ASSERT_TRUE(SaveAllOptions(ctx));
    EXPECT_TRUE(ReadBytes(UserIni()).contains("Style=" + QByteArray::number(settings_.Style) + "\r\n"));

    // Once linked, the folder and style come from the window while every other value, such as
    // MaxPeaks and Beep, still comes from ctx.settings.
    ctx.optionsWindow.Set(&window);
    ASSERT_TRUE(SaveAllOptions(ctx));
    const QByteArray text = ReadBytes(UserIni());
    EXPECT_TRUE(text.contains("MaxPeaks=15\r\n"));
    EXPECT_TRUE(text.contains("Path_Out=/from/window\r\n"));
    EXPECT_TRUE(text.contains("Style=4\r\n"));
    EXPECT_TRUE(text.contains("Beep=1\r\n"));

    ctx.settings.Beep = false;
    // The context overload writes Beep from ctx.settings.
    ASSERT_TRUE(SaveOptionBeep(ctx));
    EXPECT_TRUE(ReadBytes(UserIni()).contains("Beep=0\r\n"));
}

}  // namespace
}  // namespace quorvel
