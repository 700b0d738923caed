/*
 * Tests the rules behind the immunity window without any window: how a typed row value is checked
 * or replaced, the row keys of both lists, which rows and controls each page shows, the tables'
 * start values, the ISO current profile, calibration point stepping and ramp targets, the
 * calibrate and save actions chosen by page and mode, the keep-file question, and how a row's file
 * name is resolved and made relative. Most tests walk a table of cases and stream the case's
 * fields so a failure names its case. The last two tests build real files in a temporary
 * directory, one reached through a symbolic link.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include "qstring_printer.h"

#include "applications/immunity_rules.h"
#include "applications/immunity_tables.h"
#include "core/message_catalogue.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace quorvel {
namespace {

// One typed entry: the list and row it goes into, the text typed, and the text the row is expected
// to hold afterwards.
struct RowCase {
    int list;
    int row;
    const char* typed;
    const char* kept;
};

const RowCase kRowCases[] = {
    {1, 1, "1.500.000", "1500000"},  // thousands dots
    {1, 1, "1,5M", "1500000"},
    {1, 1, "2k", "2000"},
    {1, 1, "word", "150000"},
    {1, 1, "0", "150000"},
    {1, 1, "7.500.000.000", "7500000000"},  // 7.5 GHz is in range
    {1, 1, "7,6G", "150000"},
    {1, 2, "x", "30000000"},
    {1, 3, "0", "50"},
    {1, 3, "150", "50"},
    {1, 3, "12", "12"},
    {1, 4, "7,50", "7.5"},
    {1, 4, "55", "-2.6"},
    {1, 4, "-2.60", "-2.6"},
    {1, 4, "-40", "-40"},
    {1, 4, "abc", "-2.6"},
    {2, 2, "150k", "150000"},
    {2, 3, "", "30000000"},
    {2, 4, "150", "1"},
    {2, 5, "1001", "1"},
    {2, 5, "1000", "1000"},
    {2, 6, "0", "1000000"},
    {2, 7, "anything", "anything"},  // Mode: no check
    {2, 8, "12,5", "12,5"},          // Level [mA]: written by the calculator, no check
};

// The case's list, row and typed text are streamed so a failing entry can be found in the table.
TEST(ImmunityRows, EachRowKeepsWhatItsRuleAllows) {
    for (const RowCase& c : kRowCases)
        EXPECT_EQ(ValidateImmunityRow(c.list, c.row, QString::fromUtf8(c.typed)), QString::fromLatin1(c.kept))
            << c.list << "/" << c.row << " " << c.typed;
}

// Pins the order of the rule keys, list 1's rows first and then list 2's, fourteen in all; code
// that reaches a rule by its place in this array depends on that order.
TEST(ImmunityRows, KeysAndStartValuesOfBothLists) {
    int count = 0;
    const ImmunityRowRule* rules = ImmunityRowRules(count);
    QStringList keys;
    for (int i = 0; i < count; ++i) keys << QString::fromLatin1(rules[i].key);
    EXPECT_EQ(keys, (QStringList{"Freq Start[Hz]", "Freq Stop[Hz]", "Freq Step[%]", "Calibration Level [dBm]",
                                 "VSWR Bridge", "Calibration", "Freq Start Sweep[Hz]", "Freq Stop Sweep[Hz]",
                                 "Freq Step Sweep[%]", "Dwell Time Sweep[s]", "Constant Frequency[Hz]",
                                 "Mode", "Level [mA]", "Current Probe"}));
}

// Each case's layout is written by aggregate initialisation, so its eight flags follow the
// struct's declaration order; the loop then compares each flag by name so a failure names the flag
// and the page.
TEST(ImmunityPages, EachPageShowsItsRowsAndControls) {
    struct Case {
        int page;
        ImmunityPageLayout layout;
    };
    // Page 3 is the only page here without the calibration row and the only one with the Level
    // [mA] row and the chart button.
    const Case cases[] = {
        {0, {true, false, false, false, true, true, false, false}},
        {1, {true, false, false, true, true, true, false, true}},
        {2, {true, true, false, false, true, false, false, false}},
        {3, {false, false, true, true, false, false, true, false}},
    };
    for (const Case& c : cases) {
        const ImmunityPageLayout l = ImmunityPageLayoutFor(c.page);
        EXPECT_EQ(l.calibrationRow, c.layout.calibrationRow) << c.page;
        EXPECT_EQ(l.vswrBridgeRow, c.layout.vswrBridgeRow) << c.page;
        EXPECT_EQ(l.levelMaRow, c.layout.levelMaRow) << c.page;
        EXPECT_EQ(l.currentProbeRow, c.layout.currentProbeRow) << c.page;
        EXPECT_EQ(l.calibrationGroup, c.layout.calibrationGroup) << c.page;
        EXPECT_EQ(l.freqLabel, c.layout.freqLabel) << c.page;
        EXPECT_EQ(l.chartButton, c.layout.chartButton) << c.page;
        EXPECT_EQ(l.currentMonitoring, c.layout.currentMonitoring) << c.page;
    }
}

// Slot 0 and slot 3 of the calibration ranges, and setups 1 and 2, are checked against their start
// triples; the setups carry a third value that the ranges leave empty.
TEST(ImmunityTables, StartValuesAndCount) {
    ImmunityTables t;
    EXPECT_EQ(t.CalibrationRanges[0], (vle_start_stop{"150000", "80000000", ""}));
    EXPECT_EQ(t.CalibrationRanges[3], (vle_start_stop{"1000000", "400000000", ""}));
    EXPECT_EQ(t.ImmunitySetups[1], (vle_start_stop{"150000", "80000000", "150000"}));
    EXPECT_EQ(t.ImmunitySetups[2], (vle_start_stop{"1000000", "400000000", "1000000"}));
    EXPECT_EQ(t.CalibrationTable.Count(), 0);
    // Writing "1001" into slot 0 leaves Count at 0: the test expects a value larger than the table
    // holds to read as no count at all.
    t.CalibrationTable[0].f = QStringLiteral("1001");
    EXPECT_EQ(t.CalibrationTable.Count(), 0);  // more than the table holds is no count
    t.CalibrationTable.SetCount(3);
    EXPECT_EQ(t.CalibrationTable.Count(), 3);
    // Index 1001 lies outside the table, so the write must be dropped and reading the same index
    // must give an empty field.
    t.CalibrationTable[1001].f = QStringLiteral("x");  // outside: dropped
    EXPECT_TRUE(t.CalibrationTable[1001].f.isEmpty());
}

// For a 60 mA level the expected curve is a third of it (20 mA) up to 1 MHz, rises in proportion
// to frequency to 60 mA at 3 MHz (2 MHz gives 40), stays at 60 to 200 MHz, then falls as 60 x 200
// MHz / f (300 MHz gives 40, 400 MHz gives 30) and stays at 30 above that.
TEST(IsoCurrentProfile, SixtyMilliampsOverTheBands) {
    const std::pair<qint64, double> cases[] = {
        {150000, 20},    {999999, 20},    {1000000, 20},   {1500000, 30},   {2000000, 40},   {3000000, 60},
        {100000000, 60}, {200000000, 60}, {300000000, 40}, {400000000, 30}, {1000000000, 30}};
    for (const auto& [f, mA] : cases) EXPECT_NEAR(IsoCurrentProfile(60, f), mA, 1e-9) << f;
}

// Both cases put x halfway between the two points, so the result is the mean of the two y values:
// -3 and -1 give -2.
TEST(InterpolateLinear, LineThroughTwoPoints) {
    EXPECT_DOUBLE_EQ(immunity::InterpolateLinear(15, 20, 10, 20, 10), 15);
    EXPECT_DOUBLE_EQ(immunity::InterpolateLinear(150, -3, -1, 200, 100), -2);
}

TEST(CalibrationList, PointCounts) {
    struct Case {
        qint64 start, stop;
        int step, points;
    };
    // Points grow by step percent each time: 150 kHz at 10 % reaches 80 MHz in 67 points. At 1 Hz
    // a 1 % step is under 1 Hz, so the count advances 1 Hz at a time and 1..100 gives 100 points;
    // 100 to 101 at 50 % gives 2, the stop counted as the last point.
    const Case cases[] = {
        {150000, 80000000, 10, 67}, {1000000, 400000000, 1, 604},
        {150000, 80000000, 1, 633}, {1, 100, 1, 100},  // steps below 1 Hz advance 1 Hz
        {100, 101, 50, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountCalibrationPoints(c.start, c.stop, c.step), c.points) << c.start;
    // Each step multiplies by 1.1: 150000, 165000, 181500, 199650.
    EXPECT_EQ(NextCalibrationFrequency(150000, 10), 165000);
    EXPECT_EQ(NextCalibrationFrequency(165000, 10), 181500);
    EXPECT_EQ(NextCalibrationFrequency(181500, 10), 199650);
    // 5 GHz times 1.01 is 5.05 GHz, which does not fit in 32 bits, so the step must be computed in
    // 64 bits.
    EXPECT_EQ(NextCalibrationFrequency(5000000000LL, 1), 5050000000LL);  // beyond 32 bits
}

TEST(CalibrationList, RampTargetsFollowTheCurrentProfile) {
    // At 2 MHz the profile is 40 of its 60 mA, so the target falls by 20 log10(2/3), about -3.52
    // dB; at 500 MHz it is 30 of 60, about -6.02 dB; at 100 MHz the full 60 mA leaves the level
    // unchanged.
    EXPECT_NEAR(RampTargetDbm(-7.45, 2000000) - -7.45, 20 * std::log10(2.0 / 3), 1e-9);
    EXPECT_NEAR(RampTargetDbm(-7.45, 2000000) - -7.45, -3.52, 0.005);
    EXPECT_NEAR(RampTargetDbm(0, 500000000), -6.02, 0.005);
    EXPECT_NEAR(RampTargetDbm(3, 100000000), 3, 1e-9);
}

TEST(CalibrationDispatch, CalibrateAndSaveByPageAndMode) {
    using A = CalibrateAction;
    using S = CalibrationSaveAction;
    struct Case {
        int page, mode;
        A calibrate;
        S save;
    };
    // Pages 0 and 1 ramp without the profile and save through the dialog whatever the mode; page 2
    // chooses by mode, with mode 2 measuring forward power; page 3 does nothing.
    const Case cases[] = {
        {0, 0, A::RampOff, S::CalibrationDialog},       {1, 2, A::RampOff, S::CalibrationDialog},
        {2, 0, A::RampOn, S::CalibrationDialog},        {2, 1, A::RampOn, S::CalibrationNoDialog},
        {2, 2, A::ForwardPower, S::ForwardPowerDialog}, {3, 1, A::Nothing, S::Nothing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalibrateActionFor(c.page, c.mode), c.calibrate) << c.page << c.mode;
        EXPECT_EQ(CalibrationSaveActionFor(c.page, c.mode), c.save) << c.page << c.mode;
    }
}

TEST(ConfirmKeepFile, AnswerAndCellDecideTheCell) {
    // The message catalogue must be built before the question text can be looked up.
    BuildMessageCatalogue();
    struct Case {
        const char* picked;
        const char* cell;
        DialogButton answer;  // None: no question expected
        const char* result;
    };
    // A picked file other than "none" wins at once; "none" over an empty or "none" cell gives
    // "none" without asking; "none" over a real file asks, Yes keeps the old file and Cancel sets
    // "none".
    const Case cases[] = {
        {"new.icl", "old.icl", DialogButton::None, "new.icl"},
        {"none", "none", DialogButton::None, "none"},
        {"none", "", DialogButton::None, "none"},
        {"none", "old.icl", DialogButton::Yes, "old.icl"},
        {"none", "old.icl", DialogButton::Cancel, "none"},
    };
    for (const Case& c : cases) {
        // A fresh dialog script per case keeps the records to this case, so the count check below
        // sees only its own question.
        ScriptedDialogs dialogs;
        if (c.answer != DialogButton::None) dialogs.QueueAnswer(c.answer);
        EXPECT_EQ(ConfirmKeepFile(QString::fromLatin1(c.picked), QString::fromLatin1(c.cell), dialogs),
                  QString::fromLatin1(c.result))
            << c.picked << " " << c.cell;
        ASSERT_EQ(dialogs.Records().size(), c.answer == DialogButton::None ? 0 : 1);
        if (c.answer != DialogButton::None) {
            EXPECT_EQ(dialogs.Records()[0].text, "keep file\nold.icl\nCancel set to none");
            EXPECT_EQ(dialogs.Records()[0].buttons,
                      (QList<DialogButton>{DialogButton::Yes, DialogButton::Cancel}));
        }
    }
}

// Two folders are searched, the source folder and its comp/amplifiers folder, and a file is placed
// one level above the source folder to catch names that climb out.
TEST(ResolveImmunityFile, TriesEachFolderAndRefusesPathsOutsideThem) {
    QTemporaryDir root;
    const QString src = root.path() + QStringLiteral("/src/");
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("comp/amplifiers")));
    auto touch = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(src + QStringLiteral("comp/amplifiers/Bridge.amp"));
    touch(root.path() + QStringLiteral("/secret.amp"));
    const QStringList folders{src, src + QStringLiteral("comp/amplifiers/")};
    struct Case {
        const char* value;
        bool found;
    };
    // Names are accepted with either slash and in another letter case, found through either
    // folder; "none", an empty name, a missing file and any name that climbs out with ".." are
    // refused.
    const Case cases[] = {
        {"comp/amplifiers/Bridge.amp", true},  // as the pick list names it
        {"comp\\amplifiers\\Bridge.amp", true},
        {"Bridge.amp", true},  // as the file dialog names it
        {"bridge.AMP", true},  // another case
        {"none", false},
        {"", false},
        {"missing.amp", false},
        {"../secret.amp", false},
        {"comp/../../secret.amp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveImmunityFile(folders, QString::fromLatin1(c.value)).has_value(), c.found) << c.value;
    // An absolute path to an existing file outside both folders is refused as well, as is a
    // drive-letter path.
    EXPECT_FALSE(ResolveImmunityFile(folders, root.path() + QStringLiteral("/secret.amp")).has_value());
    EXPECT_FALSE(IsSafeRowFileName(QStringLiteral("C:\\x.amp")));
}

// A picked file is named relative to the row's folder, also when the dialog reached it another way
// than the folder is written (the data root through a link); files outside are refused.
TEST(RowFileName, NamesTheFileBelowTheRowFolderByPathOrRealPath) {
    QTemporaryDir root;
    const QString data = root.path() + QStringLiteral("/data/");
    const QString link = root.path() + QStringLiteral("/link/");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("src/Immunity/sub")));
    // The link points at the data folder, so the same file is reachable by two paths that differ
    // as text.
    ASSERT_TRUE(QFile::link(data, root.path() + QStringLiteral("/link")));
    for (const char* name : {"src/Immunity/sub/a.icl", "src/Immunity/b.icl", "src/c.icl"}) {
        QFile f(data + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        QString path;
        QString rowFolder;
        std::optional<QString> name;
    };
    const QString rowFolder = data + QStringLiteral("src/Immunity/");
    // The result is relative to the row folder with forward slashes; a file above it, a ".." path
    // back out, a sibling folder that only shares the prefix (ImmunityX) and a differently cased
    // folder all give no name.
    const Case cases[] = {
        {data + "src/Immunity/sub/a.icl", rowFolder, QStringLiteral("sub/a.icl")},
        {data + "src/Immunity/b.icl", rowFolder, QStringLiteral("b.icl")},
        {data + "src/Immunity\\sub\\a.icl", rowFolder, QStringLiteral("sub/a.icl")},
        {link + "src/Immunity/sub/a.icl", rowFolder, QStringLiteral("sub/a.icl")},  // through the link
        {data + "src/Immunity/b.icl", link + "src/Immunity/", QStringLiteral("b.icl")},
        {data + "src/c.icl", rowFolder, std::nullopt},
        {link + "src/c.icl", rowFolder, std::nullopt},
        {data + "src/Immunity/../c.icl", rowFolder, std::nullopt},
        {data + "src/ImmunityX/d.icl", rowFolder, std::nullopt},
        {data + "src/immunity/b.icl", rowFolder, std::nullopt},  // another folder here
    };
    for (const Case& c : cases) EXPECT_EQ(RowFileName(c.path, c.rowFolder), c.name) << c.path.toStdString();
}

}  // namespace
}  // namespace quorvel
