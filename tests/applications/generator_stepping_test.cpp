// The generator panel's manual stepping, dBm read-out, "%" box and marks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/decimal_separator.h"
#include "generator_fixture.h"

namespace quorvel {
namespace {

using Log = std::vector<std::string>;

// ---- read-out ---------------------------------------------------------------------------------

struct ReadoutCase {
    const char* dbm;
    // Expected DbmToPowerText output: mW with eight decimals up to 30 dBm (1000 mW), W with two
    // decimals at 30.5 dBm (10^(30.5/10) mW ≈ 1122 mW, so "1.12 W").
    const char* power;
    // Expected texts of Omrik0FieldText to Omrik3FieldText, in that order.
    std::array<const char*, 4> cells;
};

// Calls the read-out converters directly, with no fixture; -100 dBm rounds to zero in every cell.
TEST(GeneratorReadout, PowerAndFieldTextsInTheFourCells) {
    // The decimal mark is program-wide state, so it is set before comparing texts that contain it.
    SetDecimalSeparator(QLatin1Char('.'));
    const ReadoutCase cases[] = {
        {"0", "1.00000000 mW", {"7.99", "4.47", "2.24", "1.49"}},
        {"30", "1000.00000000 mW", {"252.54", "141.42", "70.71", "47.14"}},
        {"30.5", "1.12 W", {"267.50", "149.80", "74.90", "49.93"}},
        {"13", "19.95000000 mW", {"35.67", "19.98", "9.99", "6.66"}},
        {"-100", "0.00000000 mW", {"0.00", "0.00", "0.00", "0.00"}},
    };
    for (const ReadoutCase& c : cases) {
        const double dbm = QString::fromLatin1(c.dbm).toDouble();
        // Streaming the input names the failing row.
        EXPECT_EQ(DbmToPowerText(dbm), c.power) << c.dbm;
        EXPECT_EQ(Omrik0FieldText(dbm), c.cells[0]) << c.dbm;
        EXPECT_EQ(Omrik1FieldText(dbm), c.cells[1]) << c.dbm;
        EXPECT_EQ(Omrik2FieldText(dbm), c.cells[2]) << c.dbm;
        EXPECT_EQ(Omrik3FieldText(dbm), c.cells[3]) << c.dbm;
    }
    // The program's number format decides the decimal mark.
    SetDecimalSeparator(QLatin1Char(','));
    // The same 30.5 dBm gives "1,12 W" once the mark is ",".
    EXPECT_EQ(DbmToPowerText(30.5), "1,12 W");
    // Puts "." back so later tests do not inherit ",".
    SetDecimalSeparator(QLatin1Char('.'));
}

// Timer1Timer reads the dBm box Edit75 and writes the power box Edit76 and the four field boxes
// LabeledEdit13 to LabeledEdit16.
TEST_F(GeneratorSim, ReadoutTickFillsTheBoxesOnlyInGeneratorModeAndEmptiesThemOnBadValues) {
    // With the start text of Edit75, the boxes match the 0 dBm row of the table above.
    panel.Timer1Timer();
    EXPECT_EQ(Box("Edit76"), "1.00000000 mW");
    EXPECT_EQ(Box("LabeledEdit13"), "7.99 V/m");
    EXPECT_EQ(Box("LabeledEdit16"), "1.49 V/m");

    // Outside mode 3 (the fixture's generator mode) the tick changes nothing, even after a new dBm
    // text.
    core.state.AppMode = 1;
    Set("Edit75", "30.5");
    panel.Timer1Timer();
    EXPECT_EQ(Box("Edit76"), "1.00000000 mW");
    // Back in mode 3, the next tick shows the 30.5 dBm value.
    core.state.AppMode = 3;
    panel.Timer1Timer();
    EXPECT_EQ(Box("Edit76"), "1.12 W");

    Set("Edit75", "-");  // typing a sign leaves everything as it is
    panel.Timer1Timer();
    EXPECT_EQ(Box("Edit76"), "1.12 W");
    EXPECT_TRUE(panel.Messages().isEmpty());

    // A non-number, 101 and -100.5 outside the range, and "30,5" while the mark is "." are each
    // refused.
    for (const char* bad : {"abc", "101", "-100.5", "30,5"}) {
        // Clearing the messages first lets each bad value be checked for exactly one warning.
        panel.clear2Click();
        Set("Edit75", bad);
        panel.Timer1Timer();
        EXPECT_EQ(panel.Messages(), QStringList{"Warning: dBm value out of range"}) << bad;
        for (const char* box :
             {"Edit75", "Edit76", "LabeledEdit13", "LabeledEdit14", "LabeledEdit15", "LabeledEdit16"})
            EXPECT_EQ(Box(box), "") << bad << " " << box;
    }
    panel.clear2Click();
    panel.Timer1Timer();  // empty: no warning
    EXPECT_TRUE(panel.Messages().isEmpty());
}

// ---- manual stepping --------------------------------------------------------------------------

TEST_F(GeneratorSim, IdleStepsChangeTheBoxesWithinTheLimitsAndSendNothing) {
    UseAnalyzer(dev::Ssa, {-20, 0, 9000, 1500000000LL});
    // Copies the tracking generator limits (9000 Hz to 1.5 GHz, -20 to 0 dBm) for the steps to
    // clamp against.
    source.CopyLimits();
    // The stepped frequency is written with dots grouping thousands, and Edit55 mirrors it.
    panel.SpinButton1UpClick();
    EXPECT_EQ(Box("LabeledEdit17"), "250.000");
    EXPECT_EQ(Box("Edit55"), "250.000");
    Set("LabeledEdit19", "1M5");  // up reads the unit letter and rewrites the increment
    // "1M5" is read as 1.500.000, so 250.000 + 1.500.000 = 1.750.000.
    panel.SpinButton1UpClick();
    EXPECT_EQ(Box("LabeledEdit19"), "1.500.000");
    EXPECT_EQ(Box("LabeledEdit17"), "1.750.000");
    Set("LabeledEdit19", "2.000.000.000");
    panel.SpinButton1UpClick();
    EXPECT_EQ(Box("LabeledEdit17"), "1.500.000.000");
    panel.SpinButton1DownClick();
    panel.SpinButton1DownClick();
    EXPECT_EQ(Box("LabeledEdit17"), "9.000");
    Set("LabeledEdit19", "1M5");  // down reads digits only
    // The refused step warns and leaves the frequency at 9.000.
    panel.SpinButton1DownClick();
    EXPECT_EQ(panel.Messages(), QStringList{"Warning: manual stepping freq value error"});
    EXPECT_EQ(Box("LabeledEdit17"), "9.000");

    // The frequency parsing left the program's decimal mark at ","; with "." again:
    EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
    SetDecimalSeparator(QLatin1Char('.'));
    Set("LabeledEdit20", "0.5");
    // The level -15 plus 0.5 gives -14.50; the increment is rewritten with two decimals and Edit56
    // mirrors the level.
    panel.SpinButton2UpClick();
    EXPECT_EQ(Box("LabeledEdit18"), "-14.50");
    EXPECT_EQ(Box("LabeledEdit20"), "0.50");
    EXPECT_EQ(Box("Edit56"), "-14.50");
    Set("LabeledEdit18", "-19.8");
    // -19.8 - 0.5 = -20.3 is clamped to the lower limit of -20.
    panel.SpinButton2DownClick();
    EXPECT_EQ(Box("LabeledEdit18"), "-20.00");
    Set("LabeledEdit20", "x");
    panel.SpinButton2DownClick();
    EXPECT_EQ(panel.Messages().last(), "Warning: manual stepping amp value error");
    // Stepping was never started, so the idle steps sent no command.
    EXPECT_TRUE(GoldenLog().empty());
}

// The start's frequency parsing leaves the program's decimal mark at ",", so the level boxes are
// read and written with "," while stepping; the generator still gets "." on the wire.
TEST_F(GeneratorSim, ManualSteppingSendsEveryStepAfterAPumpedWait) {
    UseAnalyzer(dev::Ssa);
    // The first click starts stepping: button state 1, but GeneratorRunning stays false, the Mode
    // entries are untouched and button 1 is disabled.
    panel.SpeedButton20Click();
    EXPECT_EQ(panel.GeneratorButtonState[20], 1);
    EXPECT_FALSE(panel.GeneratorRunning);
    EXPECT_TRUE(menu.calls.empty());
    EXPECT_FALSE(panel.ButtonEnabled(1));
    const auto start = GoldenLog();
    ASSERT_GE(start.size(), 3u);
    // The start ends by sending the level, switching the output on and centring the analyzer on
    // 150000 Hz.
    EXPECT_EQ(Log(start.end() - 3, start.end()),
              (Log{":SOUR:POW:LEV:IMM:AMPL -15", ":OUTP 1", ":SENS:FREQ:CENT 150000 Hz"}));

    // Written with "," because the start left the program's decimal mark at ",".
    Set("LabeledEdit20", "0,5");
    size_t mark = GoldenLog().size();
    panel.SpinButton2UpClick();
    EXPECT_EQ(Box("LabeledEdit18"), "-14,50");
    // Each step waits 100 on the pump first, then sends the centre frequency, the level and the
    // output state.
    EXPECT_EQ(Since(mark), (Log{"wait 100 pump stop", ":SENS:FREQ:CENT 150000 Hz",
                                ":SOUR:POW:LEV:IMM:AMPL -15", ":OUTP 1"}));
    mark = GoldenLog().size();
    // A frequency step of 100.000 moves the centre from 150000 to 250000 Hz.
    panel.SpinButton1UpClick();
    EXPECT_EQ(Since(mark), (Log{"wait 100 pump stop", ":SENS:FREQ:CENT 250000 Hz",
                                ":SOUR:POW:LEV:IMM:AMPL -15", ":OUTP 1"}));
    EXPECT_TRUE(panel.Messages().isEmpty());

    mark = GoldenLog().size();
    // The second click stops: only the output is switched off, the state goes to 0 and button 1 is
    // enabled again.
    panel.SpeedButton20Click();
    EXPECT_EQ(Since(mark), Log{":OUTP 0"});
    EXPECT_EQ(panel.GeneratorButtonState[20], 0);
    EXPECT_TRUE(panel.ButtonEnabled(1));
}

// While the immunity window drives the source, manual stepping starts nothing; a stepping that ran
// before it took the source may still be stopped.
TEST_F(GeneratorSim, ManualSteppingStartsNothingWhileTheImmunityWindowHoldsTheSource) {
    UseAnalyzer(dev::Ssa);
    // With no menu, the Mode entries' check in RecordedModeMenu is not run.
    source.Work().SetMenu(nullptr);  // the Mode entries are not looked at here
    const struct {
        bool runningBefore;
        Log sent;
    } cases[] = {
        {false, {}},
        {true, {":OUTP 0"}},
    };
    for (const auto& c : cases) {
        // In the running case stepping is started before the immunity window takes the source.
        if (c.runningBefore) panel.SpeedButton20Click();
        source.Work().Hold(SourceUser::Immunity, true);
        const size_t mark = GoldenLog().size();
        // Idle, the click sends nothing; running, it stops with ":OUTP 0"; either way the state
        // ends at 0.
        panel.SpeedButton20Click();
        EXPECT_EQ(panel.GeneratorButtonState[20], 0) << c.runningBefore;
        EXPECT_EQ(Since(mark), c.sent) << c.runningBefore;
        // Releasing the hold lets the next case start from a free source.
        source.Work().Hold(SourceUser::Immunity, false);
    }
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_TRUE(panel.Messages().isEmpty());
}

TEST_F(GeneratorSim, ManualSteppingSendsGeneratorLevelsWithTwoDecimals) {
    UseGenerator();
    panel.SpeedButton20Click();
    Set("LabeledEdit20", "0,5");
    const size_t mark = GoldenLog().size();
    panel.SpinButton2UpClick();
    // The signal generator gets ":SOUR:FREQ" and ":SOUR:POW" with "." and two decimals, and no
    // output command on a step.
    EXPECT_EQ(Since(mark), (Log{"wait 100 pump stop", ":SOUR:FREQ 150000 Hz", ":SOUR:POW -14.50"}));
}

TEST_F(GeneratorSim, ManualSteppingRefusesBadFrequencyNoLinkAndALevelThatIsNoNumber) {
    UseAnalyzer(dev::Ssa);
    // A frequency that is no number stops the start with a dialog box.
    Set("LabeledEdit17", "abc");
    panel.SpeedButton20Click();
    EXPECT_EQ(BoxTexts(), QStringList{"Fixed Freq Setup Error: data conversion error"});

    // The frequency is clamped to the last limits before the link is tested.
    Set("LabeledEdit17", "1.000");
    // 1.000 Hz is below the 9000 Hz limit, so the box is rewritten as "9000", without dots, before
    // the missing link is reported.
    sessions.AnalyzerConnected = false;
    panel.SpeedButton20Click();
    EXPECT_EQ(Box("LabeledEdit17"), "9000");
    EXPECT_EQ(BoxTexts().last(), "No device selected");
    EXPECT_EQ(panel.GeneratorButtonState[20], 0);

    sessions.AnalyzerConnected = true;
    // An empty level stops the start with a warning message, not a dialog box.
    Set("LabeledEdit18", "");
    panel.SpeedButton20Click();
    EXPECT_EQ(panel.Messages(), QStringList{"Warning: manual stepping amp value error"});
    EXPECT_EQ(panel.GeneratorButtonState[20], 0);
    // None of the three refused starts sent a command.
    EXPECT_TRUE(GoldenLog().empty());
}

TEST_F(GeneratorSim, EnterInTheIncrementBoxInsertsThousandDots) {
    Set("LabeledEdit19", "100000");
    // Enter is reported as handled and groups a plain number by thousands; a non-number is left as
    // typed and other keys are not handled.
    EXPECT_TRUE(panel.LabeledEdit19KeyPress(QLatin1Char('\r')));
    EXPECT_EQ(Box("LabeledEdit19"), "100.000");
    Set("LabeledEdit19", "abc");
    EXPECT_TRUE(panel.LabeledEdit19KeyPress(QLatin1Char('\r')));
    EXPECT_EQ(Box("LabeledEdit19"), "abc");
    EXPECT_FALSE(panel.LabeledEdit19KeyPress(QLatin1Char('1')));
    EXPECT_TRUE(panel.Messages().isEmpty());
}

// ---- "%" box and boxes ------------------------------------------------------------------------

TEST_F(GeneratorSim, PercentBoxSwapsTheStepTextsAndTheColumnLabel) {
    EXPECT_EQ(panel.StepLabel(), "StepSize[Hz]");
    Set("Edit27", "20.000");
    // Checking stores the Hz step texts (Edit27's 20.000 at index 1) and loads the percent texts,
    // so Edit26 shows 10.
    panel.CheckBox1Click(true);
    EXPECT_EQ(panel.StepLabel(), "StepSize[%]");
    EXPECT_EQ(Box("Edit26"), "10");
    EXPECT_EQ(panel.HzStepTexts.value(1), "20.000");
    Set("Edit26", "5");
    // Unchecking stores the percent texts (Edit26's 5 at index 0) and puts the Hz texts back.
    panel.CheckBox1Click(false);
    EXPECT_EQ(Box("Edit26"), "10.000");
    EXPECT_EQ(Box("Edit27"), "20.000");
    EXPECT_EQ(panel.PercentStepTexts.value(0), "5");
}

TEST_F(GeneratorSim, BoxTableHoldsEveryBoxWithItsStartValue) {
    EXPECT_EQ(Box("Edit6"), "100.000");
    EXPECT_EQ(Box("Edit36"), "900.000.000");
    EXPECT_EQ(Box("Edit19"), "1.500.000.000");
    EXPECT_EQ(Box("Edit48"), "1000");
    EXPECT_EQ(Box("LabeledEdit2"), "150.000");
    EXPECT_EQ(Box("LabeledEdit10"), "-3");
    EXPECT_EQ(Box("LabeledEdit20"), "1");
    EXPECT_EQ(Box("Edit55"), "");
    // The package's key/value access by objectName.
    EXPECT_TRUE(panel.SetBoxText("Edit43", "2000"));
    EXPECT_EQ(panel.BoxText("Edit43"), "2000");
    EXPECT_FALSE(panel.SetBoxText("Edit99", "1"));
    QStringList names;
    for (const GeneratorBoxRow& row : GeneratorBoxTable()) names << row.name;
    // After removing duplicates the count is unchanged, so every name in the table is unique.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), static_cast<qsizetype>(GeneratorBoxTable().size()));
}

// ---- marks ------------------------------------------------------------------------------------

TEST_F(GeneratorSim, MarksAreSavedAsMarkersTxtWithCrLf) {
    // A fixed clock and fixed formats make the time stamps and the report header predictable.
    panel.Clock().SetNowSource([] { return QDateTime(QDate(2026, 12, 14), QTime(14, 3, 27)); });
    panel.Clock().SetFormats(QStringLiteral("dd.MM.yyyy"), QStringLiteral("hh:mm:ss"));
    panel.SetBoxText("Edit55", "1.000.000");
    panel.SetBoxText("Edit56", "-20");
    // Button1 adds a "*" mark and Button2 a "#" mark, each with the time, Edit55 in Hz and Edit56
    // in dBm.
    panel.Button1Click();
    panel.Button2Click();
    EXPECT_EQ(panel.Marks(),
              (QStringList{"14:03:27:* 1.000.000Hz  -20dBm", "14:03:27:# 1.000.000Hz  -20dBm"}));

    QTemporaryDir dir;
    core.paths.OutPath = dir.path();
    const QString path = dir.filePath("markers.txt");
    dialogs.QueueFileName(path);
    // s1Click asks for a file name through the scripted dialogs, starting in OutPath with the name
    // "markers".
    panel.s1Click();
    const FileDialogRequest& request = dialogs.Records().last().file;
    EXPECT_EQ(request.title, "Save file");
    EXPECT_EQ(request.folder, dir.path());
    EXPECT_EQ(request.filter, "txt|*.txt");
    EXPECT_EQ(request.defaultExtension, "txt");
    EXPECT_EQ(request.fileName, "markers");
    EXPECT_TRUE(request.overwritePrompt);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds a header line with date and time, a blank line, then one line per mark, each
    // ended with CR LF.
    EXPECT_EQ(file.readAll(),
              "Quorvel Pre-Compliance Immunity Report 14.12.2026 14:03:27\r\n\r\n"
              "14:03:27:* 1.000.000Hz  -20dBm\r\n14:03:27:# 1.000.000Hz  -20dBm\r\n");

    // Cancel writes nothing; Clear empties the box.
    dialogs.QueueFileName(std::nullopt);
    panel.s1Click();
    panel.Clear1Click();
    EXPECT_TRUE(panel.Marks().isEmpty());
}

TEST_F(GeneratorSim, MarksThatCannotBeWrittenShowTheFileAndStay) {
    panel.Button1Click();
    QTemporaryDir dir;
    const QString path = dir.filePath("markers.txt");
    // A folder at the file's path makes opening the file fail.
    ASSERT_TRUE(QDir().mkdir(path));  // a folder where the file should be
    dialogs.QueueFileName(path);
    panel.s1Click();
    // The two records are the save request and the error box naming the path.
    ASSERT_EQ(dialogs.Records().size(), 2);
    EXPECT_TRUE(dialogs.Records().last().text.startsWith("Error: the file could not be opened: " + path))
        << dialogs.Records().last().text.toStdString();
    EXPECT_EQ(dialogs.Records().last().kind, DialogKind::Error);
    // The unsaved mark stays in the box.
    EXPECT_EQ(panel.Marks().size(), 1);
}

}  // namespace
}  // namespace quorvel
