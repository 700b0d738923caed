/*
 * Drives CoverageMode through its button and timer handlers on CoverageFixture. A reading
 * (Button16Click) asks the fake analyzer for the marker level at frequencies A, B and C, then
 * corrects each level with the chart's cable, antenna and amplifier tables. Init SA (Button18),
 * Start (Button14), ticks (Timer3Timer) and Stop (Button15) together build the coverage.txt log
 * and the KML track files under "out". The tests check level texts, waits, the analyzer's command
 * order, latching, overrunning ticks, row validation and golden files. They also check that links
 * and FIFOs in the output folder are refused, and at the end call the KML helpers directly.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

#include "applications/coverage_kml.h"
#include "applications/coverage_log.h"
#include "core/data_file_listing.h"
#include "core/message_panel.h"
#include "coverage_fixture.h"
#include "qstring_printer.h"
#include "waiting_fifo.h"

namespace quorvel {
namespace {

QByteArray Fixture(const char* name) {
    // Reads a golden file from the source tree. A missing one gives "missing fixture", so the
    // comparison fails visibly instead of matching an empty output.
    QFile f(QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/coverage/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing fixture");
}

int Count(const QByteArray& bytes, const char* what) {
    // Used to count track points by their latitude text, which appears once per point.
    return static_cast<int>(bytes.count(what));
}

// ---- Level reading ------------------------------------------------------------------------------

TEST_F(CoverageFixture, LevelIsReadingLessCablePlusAntennaLessAmplifierAtWholeKhz) {
    // Tables around 140 MHz: cable 2 dB, antenna 12 dB, amplifier 20 dB; B's tables end below it.
    auto table = [&](int series, double y) {
        ChartSeries& s = mode.LevelChart().Series(series);
        // Two points with the same y at 139000 and 141000 (kHz) make a flat table, so any
        // frequency between them reads that y. 140000000 Hz is 140000 kHz.
        s.AddXY(139000, y);
        s.AddXY(141000, y);
    };
    table(kCoverageCableSeries, 2);
    table(kCoverageAntSeries, 12);
    table(kCoverageAmpSeries, 20);
    mode.Rows().SetValue(CoverageRow::FreqB, QStringLiteral("146000000"));
    mode.Rows().SetValue(CoverageRow::FreqC,
                         QStringLiteral("141000500"));  // 141000.5 kHz rounds up: out of range
    // The readings go to A, B and C in that order.
    analyzer.readings = {QStringLiteral("-60.004"), QStringLiteral("-70"), QStringLiteral("-80")};
    mode.Button16Click();
    EXPECT_EQ(mode.Boxes().level[0], QStringLiteral("-70.00"));  // -60.004 - 2 + 12 - 20
    EXPECT_EQ(mode.Boxes().level[1], QStringLiteral("-70.00"));  // no table there: 0
    EXPECT_EQ(mode.Boxes().level[2], QStringLiteral("-80.00"));
    // Series 17 gets one point per reading, holding A's corrected level. The index box counts
    // readings from 0.
    EXPECT_EQ(mode.LevelChart().Series(17).Count(), 1);
    EXPECT_DOUBLE_EQ(mode.LevelChart().Series(17).YValue(0), -60.004 - 2 + 12 - 20);
    EXPECT_EQ(mode.Boxes().index, QStringLiteral("0"));

    // "none" empties the table: that correction is gone.
    mode.Rows().SetValue(CoverageRow::Amp, QStringLiteral("none"));
    // Validating "none" empties the amplifier table, so the next reading of -60 becomes -60 - 2 +
    // 12 = -50, and the index moves on to 1.
    mode.Frame141ValueListEditor2Validate(CoverageRow::Amp);
    analyzer.readings = {QStringLiteral("-60")};
    mode.Button16Click();
    EXPECT_EQ(mode.Boxes().level[0], QStringLiteral("-50.00"));
    EXPECT_EQ(mode.Boxes().index, QStringLiteral("1"));
}

TEST_F(CoverageFixture, LevelTextsRoundToFourDigitsThenTwoDecimals) {
    // Each level is rounded to four significant digits, then written with two decimals: -105.67
    // becomes -105.7 ("-105.70"), -85.37 keeps its digits, and 3.14159 becomes 3.142 ("3.14").
    analyzer.readings = {QStringLiteral("-105.67"), QStringLiteral("-85.37"), QStringLiteral("3.14159")};
    mode.Button16Click();
    EXPECT_EQ(mode.Boxes().level[0], QStringLiteral("-105.70"));
    EXPECT_EQ(mode.Boxes().level[1], QStringLiteral("-85.37"));
    EXPECT_EQ(mode.Boxes().level[2], QStringLiteral("3.14"));
    // memo2 in the program's separator.
    SetDecimalSeparator(QLatin1Char(','));
    analyzer.readings = {QStringLiteral("-105.67"), QStringLiteral("-85.37"), QStringLiteral("3.14159")};
    mode.Button16Click();
    // The memo uses the program's separator, while the boxes keep '.'.
    EXPECT_EQ(mode.Memo().last(), QStringLiteral("05:10:44: A -105,70 B -85,37 C 3,14 dBm"));
    EXPECT_EQ(mode.Boxes().level[0], QStringLiteral("-105.70"));
}

TEST_F(CoverageFixture, SweepTimeReplyDecidesTheDispatchingWait) {
    struct Case {
        const char* reply;
        quint32 waitMs;  // 0: none
    } cases[] = {{"0.4", 0}, {"0.5", 1000}, {"1000", 1000000}, {"1000.5", 0},
                 {"abc", 0}, {"0", 0},      {"-1", 0}};
    mode.Rows().SetValue(CoverageRow::FreqB, QStringLiteral("off"));
    mode.Rows().SetValue(CoverageRow::FreqC, QStringLiteral("off"));
    for (const Case& c : cases) {
        analyzer.sweepTime = QString::fromLatin1(c.reply);
        // The log is cleared for each case so only this reading's waits are seen. Only records
        // with pump set count as dispatching.
        waits.pump.ClearLog();
        mode.Button16Click();
        std::vector<quint32> pumping;
        for (const WaitRecord& w : waits.pump.Log())
            if (w.pump) pumping.push_back(w.ms);
        if (c.waitMs == 0)
            EXPECT_TRUE(pumping.empty()) << c.reply;
        else
            EXPECT_EQ(pumping, std::vector<quint32>{c.waitMs}) << c.reply;
        // The 50 ms settling wait never dispatches.
        ASSERT_FALSE(waits.pump.Log().empty());
        // startTick is copied from the record itself, so only the 50 ms and the two false flags
        // are compared.
        EXPECT_EQ(waits.pump.Log().back(), (WaitRecord{50, false, false, waits.pump.Log().back().startTick}));
    }
}

TEST_F(CoverageFixture, FamilyAndModelStepsOfOneReading) {
    // B "off" and C "x" leave only A to read.
    mode.Rows().SetValue(CoverageRow::FreqB, QStringLiteral("off"));
    mode.Rows().SetValue(CoverageRow::FreqC, QStringLiteral("x"));
    analyzer.family = 2;
    mode.Button16Click();
    // Family 2 sets the marker at the centre before the single sweep.
    EXPECT_EQ(analyzer.commands,
              (QStringList{"centre 140000000", "marker1 140000000", "single", "sweep?", "marker?"}));
    analyzer.commands.clear();
    analyzer.family = 4;
    analyzer.continuousReading = true;  // as the RSA's traits say
    mode.Button16Click();
    // Family 4 with continuous reading switches continuous on before the single sweep, and sends
    // an empty marker1 after the sweep-time query.
    EXPECT_EQ(analyzer.commands,
              (QStringList{"centre 140000000", "cont on", "single", "sweep?", "marker1 ", "marker?"}));
    // Without an analyzer nothing happens.
    analyzer.connected = false;
    analyzer.commands.clear();
    mode.Button16Click();
    EXPECT_TRUE(analyzer.commands.isEmpty());
}

TEST_F(CoverageFixture, MoreThan10001PointsWarnInsteadOfReading) {
    ChartSeries& a = mode.LevelChart().Series(17);
    // kCoverageMaxPoints + 1 points in series 17 make the reading refuse. No command is sent, and
    // the memo gets a warning whose time runs straight into the text.
    for (int i = 0; i <= kCoverageMaxPoints; ++i) a.AddXY(i, -50);
    mode.Button16Click();
    EXPECT_TRUE(analyzer.commands.isEmpty());
    EXPECT_EQ(mode.Memo(), QStringList{QStringLiteral("05:10:44Warning!!!, out of points ")});
}

// A reading taken while "Status" is not "fix" is a red point of its track; the other points and
// the track's legend entry keep the track's colour.
TEST_F(CoverageFixture, ReadingsWithoutAFixAreRedPointsOfTheirTrack) {
    // Init SA first, so the three tracks start empty.
    mode.Frame141Button18Click();
    for (const char* status : {"fix", "nofix", "fix"}) {
        // The second of the three readings is taken with status "nofix".
        mode.SetFixStatus(QString::fromLatin1(status), QLatin1String(status) == QLatin1String("fix"));
        mode.Button16Click();
    }
    for (int t = 0; t < 3; ++t) {
        const ChartSeries& track = mode.LevelChart().Series(kCoverageLevelSeries[t]);
        const QColor colour = kCoverageTrackColours[t];
        ASSERT_EQ(track.Count(), 3) << t;
        EXPECT_EQ(track.PointColourAt(0), colour) << t;
        EXPECT_EQ(track.PointColourAt(1), QColor(Qt::red)) << t;
        EXPECT_EQ(track.PointColourAt(2), colour) << t;
        EXPECT_EQ(track.DrawColour(), colour) << t;  // the legend's
    }
}

// The memo shows the levels of this reading: one that gave no number is empty there too.
TEST_F(CoverageFixture, MemoLeavesALevelWithoutNumberEmpty) {
    analyzer.readings = {QStringLiteral("-60")};
    mode.Button16Click();
    // B and C fall back on the fake's "-50".
    EXPECT_EQ(mode.Memo().last(), QStringLiteral("05:10:44: A -60.00 B -50.00 C -50.00 dBm"));
    analyzer.readings = {QStringLiteral("?")};
    // A "?" reply makes the read fail: A's box is empty, and the memo shows two spaces where A's
    // level would be.
    mode.Button16Click();
    EXPECT_EQ(mode.Boxes().level[0], QString());
    EXPECT_EQ(mode.Memo().last(), QStringLiteral("05:10:44: A  B -50.00 C -50.00 dBm"));
}

TEST_F(CoverageFixture, SettingsGridIsTitledParameterAndValue) {
    EXPECT_EQ(mode.Rows().KeyTitle(), QStringLiteral("Parameter"));
    EXPECT_EQ(mode.Rows().ValueTitle(), QStringLiteral("Value"));
}

TEST_F(CoverageFixture, GarbledMarkerReplyLeavesTheLevelEmptyAndTheTrackWithoutPoint) {
    mode.Frame141Button18Click();
    // After Init SA, a tick whose A reply is "?" logs an empty level after A's frequency while B
    // and C keep theirs, and "nan" appears nowhere.
    analyzer.readings = {QStringLiteral("?"), QStringLiteral("-70"), QStringLiteral("-80")};
    mode.Timer3Timer();
    const QByteArray log = ReadOut(QStringLiteral("coverage.txt"));
    EXPECT_TRUE(log.contains(";140000000;;146000000;-70.00;148000000;-80.00\r\n")) << log.toStdString();
    EXPECT_FALSE(log.toLower().contains("nan"));
    // Track A keeps only its 18 style and head lines, B gains one coordinate line (19), and series
    // 17 gets no point.
    EXPECT_EQ(mode.Lists().KmlTrackA.size(), 18);  // style and head only
    EXPECT_EQ(mode.Lists().KmlTrackB.size(), 19);
    EXPECT_EQ(mode.LevelChart().Series(17).Count(), 0);
}

// ---- Init SA, Start, Stop ------------------------------------------------------------------------

TEST_F(CoverageFixture, InitSaClearsAndSendsTheRowsAsTyped) {
    // State left over from an earlier run that Init SA must clear.
    mode.LevelChart().Series(2).AddXY(0, -50);
    mode.MapChart().Series(1).AddXY(11, 48);
    mode.CoverageTickErrors = 4;
    mode.Boxes().level[1] = QStringLiteral("-50.00");
    mode.Rows().SetValue(CoverageRow::Detector, QStringLiteral("Qpeak typed"));
    mode.Frame141Button18Click();
    // The rows are sent in this order; the detector text goes as typed, followed by "0 notemi".
    EXPECT_EQ(analyzer.commands, (QStringList{"preset ", "spectrum", "span 20000", "rbw 9000", "att 10",
                                              "preamp off", "spectrum", "detector Qpeak typed 0 notemi",
                                              "sweep auto", "marker1 ", "cont off"}));
    EXPECT_EQ(mode.LevelChart().Series(2).Count(), 0);
    EXPECT_EQ(mode.MapChart().Series(1).Count(), 0);
    EXPECT_EQ(mode.CoverageTickErrors, 0);
    // The error box shows 0 again, the frequency boxes are refilled from the rows, and the level
    // boxes are emptied.
    EXPECT_EQ(mode.Boxes().t3Err, QStringLiteral("0"));
    EXPECT_EQ(mode.Boxes().freq[2], QStringLiteral("148000000"));
    EXPECT_TRUE(mode.Boxes().level[1].isEmpty());
}

TEST_F(CoverageFixture, StartNeedsTheGpsModule) {
    gps.connected = false;
    // Without the GPS module the timer stays off and only the no-GPS message is shown.
    mode.Frame141Button14Click();
    EXPECT_FALSE(timer.enabled);
    EXPECT_EQ(dialogs.Texts(), QStringList{MessageText(kCoverageNoGpsMessage)});
    gps.connected = true;
    mode.CoverageTickCount = 7;
    mode.Run().interval = QStringLiteral("3000");
    // With the module, the tick count goes back to 0 and the timer runs at Run().interval, 3000 ms
    // here.
    mode.Frame141Button14Click();
    EXPECT_TRUE(timer.enabled);
    EXPECT_EQ(timer.interval, 3000);
    EXPECT_EQ(mode.CoverageTickCount, 0);
}

TEST_F(CoverageFixture, StartWithAnIntervalThatIsNoWholeNumberSaysWhy) {
    // Zero, a decimal, text, a negative and an empty interval are each refused. The error box
    // gives the message and the typed text; the empty case leaves a trailing space.
    for (const char* interval : {"0", "1500.0", "abc", "-2000", ""}) {
        dialogs.ClearRecords();
        mode.Run().interval = QString::fromLatin1(interval);
        mode.Frame141Button14Click();
        EXPECT_FALSE(timer.enabled) << interval;
        EXPECT_EQ(dialogs.Texts(),
                  QStringList{MessageText(kCoverageBadIntervalMessage) + " " + QString::fromLatin1(interval)})
            << interval;
        EXPECT_EQ(dialogs.Records().value(0).kind, DialogKind::Error) << interval;
    }
}

TEST_F(CoverageFixture, StopBeepsAndWritesTheFile) {
    mode.Frame141Button18Click();
    mode.Frame141Button14Click();
    Ticks(2);
    mode.Frame141Button15Click();
    EXPECT_FALSE(timer.enabled);
    // Stop beeps 2000 Hz then 1000 Hz, 100 ms each. The file name is the fixed clock's 13/12/2026
    // 05:10:44 with the separators dropped.
    EXPECT_EQ(view.beeps, (std::vector<std::pair<int, int>>{{2000, 100}, {1000, 100}}));
    EXPECT_EQ(KmlFiles(), QStringList{QStringLiteral("out_13122026_051044.kml")});
    EXPECT_EQ(mode.Boxes().recentKml, QDir::cleanPath(Out(QStringLiteral("out_13122026_051044.kml"))));
    // The separators stay as the file name needed them.
    EXPECT_EQ(DateSeparator(), QLatin1Char('.'));
    EXPECT_EQ(TimeSeparator(), QLatin1Char(':'));
    // A successful save empties the document and track lists.
    EXPECT_TRUE(mode.Lists().KmlDocumentLines.isEmpty());
    EXPECT_TRUE(mode.Lists().KmlTrackC.isEmpty());
}

// Locales whose long time format carries the zone ("H:mm:ss (t)" in Spain, "APh:mm:ss [t]" in
// Hong Kong, "HH:mm:ss, t" in Belarus) give times without it: no brackets or trailing comma in
// the memo's times or the KML file's name. Only a separator between two fields becomes ":".
TEST_F(CoverageFixture, TimesLeaveOutTheZoneOfTheLocaleFormat) {
    const struct {
        QLocale locale;
        const char* kml;
        const char* memo;
    } cases[] = {
        {QLocale(QLocale::Spanish, QLocale::Spain), "out_131226_51044.kml", "5:10:44: A "},
        // "Bh:mm:ss [t]": the day period Qt cannot write becomes AM/PM.
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "out_20261213_AM51044.kml", "AM5:10:44: A "},
        {QLocale(QLocale::Chinese, QLocale::HongKong), "out_13122026_AM51044.kml", "AM5:10:44: A "},
        {QLocale(QLocale::Cantonese, QLocale::HongKong), "out_20261213_AM51044.kml", "AM5:10:44: A "},
        {QLocale(QLocale::Belarusian, QLocale::Belarus), "out_131226_051044.kml", "05:10:44: A "},
        {QLocale(QLocale::Albanian, QLocale::Albania), "out_131226_51044_AM.kml", "5:10:44 AM: A "},
        // A "." that ends a word stays: "H:mm:ss 'ч'." and "'kl'. HH:mm:ss"; "H.mm.ss" takes ":".
        {QLocale(QLocale::Bulgarian, QLocale::Bulgaria), "out_131226_г_51044_ч.kml", "5:10:44 ч.: A "},
        {QLocale(QLocale::NorwegianNynorsk, QLocale::Norway), "out_13122026_kl_051044.kml",
         "kl. 05:10:44: A "},
        {QLocale(QLocale::Finnish, QLocale::Finland), "out_13122026_51044.kml", "5:10:44: A "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Takes its formats from the given locale but keeps a fixed Now.
        struct Local : SystemDateTimeTexts {
            explicit Local(const QLocale& locale) : SystemDateTimeTexts(locale) {}
            QDateTime Now() override { return QDateTime(QDate(2026, 12, 13), QTime(5, 10, 44)); }
        } local(c.locale);
        // Each case removes earlier KML files and resets the separators, so it starts as the
        // fixture does.
        for (const QString& name : KmlFiles()) QFile::remove(Out(name));
        SetDateSeparator(QLatin1Char('/'));
        SetTimeSeparator(QLatin1Char(':'));
        mode.SetDateTimeTexts(&local);
        mode.Frame141Button18Click();
        mode.Frame141Button14Click();
        Ticks(1);
        mode.Frame141Button15Click();
        EXPECT_EQ(KmlFiles(), QStringList{QString::fromUtf8(c.kml)});
        ASSERT_FALSE(mode.Memo().isEmpty());
        // The memo line starts with the locale's time, then ": A ".
        EXPECT_TRUE(mode.Memo().back().startsWith(QString::fromUtf8(c.memo)))
            << mode.Memo().back().toStdString();
    }
}

// ---- Latch ----------------------------------------------------------------------------------------

TEST_F(CoverageFixture, LatchPointsWriteAFileEveryNLoggedTicks) {
    // Each Now call moves one second on, so successive KML files get different time stamps in
    // their names.
    struct SteppingClock : FixedDateTime {
        QDateTime Now() override {
            now = now.addSecs(1);
            return now;
        }
    } stepping;
    mode.SetDateTimeTexts(&stepping);
    mode.Frame141Button18Click();
    mode.Run().latchPoints = QStringLiteral("10");
    mode.Frame141Button14Click();
    int logged = 0;
    // Ticks run while a latch is pending are not counted; the loop goes on until 25 ticks have
    // been logged.
    while (logged < 25) {
        const bool latching = mode.CoverageLatchRequest;
        mode.Timer3Timer();
        if (!latching) ++logged;
    }
    // With a latch of 10, 25 logged ticks write two files, and Stop writes the third with the
    // remaining 5.
    EXPECT_EQ(KmlFiles().size(), 2);
    EXPECT_TRUE(timer.enabled);  // the latch started again
    mode.Frame141Button15Click();
    const QStringList files = KmlFiles();
    ASSERT_EQ(files.size(), 3);
    std::vector<int> points;
    // Each tick puts its point on three tracks, hence the division by 3.
    for (const QString& name : files) points.push_back(Count(ReadOut(name), ",48.1234567890,") / 3);
    EXPECT_EQ(points, (std::vector<int>{10, 10, 5}));
    // Header plus 25 logged ticks.
    EXPECT_EQ(ReadOut(QStringLiteral("coverage.txt")).count("\r\n"), 26);
}

TEST_F(CoverageFixture, SkippedTicksDoNotCountAndZeroNeverLatches) {
    mode.Frame141Button18Click();
    mode.Run().latchPoints = QStringLiteral("2");
    mode.Run().skipNonMoving = true;
    // The first two fixes are not moving.
    gps.fixes = {
        {"48.1", "11.5", "0"}, {"48.1", "11.5", "0"}, {"48.2", "11.6", "12"}, {"48.3", "11.7", "12"}};
    Ticks(3);
    // Three ticks, two of them skipped, leave a count of 1; the fourth tick brings it to 2 and
    // requests the latch.
    EXPECT_EQ(mode.CoverageTickCount, 1);
    EXPECT_FALSE(mode.CoverageLatchRequest);
    Ticks(1);
    EXPECT_TRUE(mode.CoverageLatchRequest);

    mode.Run().latchPoints = QStringLiteral("0");
    // ComboBox4Change picks up the latch of "0"; after that, 30 ticks count 30 with no request.
    mode.Frame141ComboBox4Change();
    mode.CoverageLatchRequest = false;
    for (int i = 0; i < 30; ++i) mode.Timer3Timer();
    EXPECT_FALSE(mode.CoverageLatchRequest);
    EXPECT_EQ(mode.CoverageTickCount, 30);
}

TEST_F(CoverageFixture, SkipNonMovingLogsNothingAndPlotsNoLevel) {
    mode.Frame141Button18Click();
    mode.Run().skipNonMoving = true;
    gps.fixes = {{"48.1", "11.5", "0"}};
    Ticks(2);
    // A speed of "0" writes no log file and no track point.
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("coverage.txt"))));
    EXPECT_TRUE(mode.Lists().KmlTrackA.isEmpty());
    // The first tick plotted (the speed shown before it was not "0"); the second did not.
    EXPECT_EQ(mode.LevelChart().Series(17).Count(), 1);
    // Two ticks, two memo lines; the level box still shows the fake's -50.00.
    EXPECT_EQ(mode.Memo().size(), 2);
    EXPECT_FALSE(mode.CoverageTickBusy);
    EXPECT_EQ(mode.Boxes().level[0], QStringLiteral("-50.00"));
}

// Every tick's boxes are logged, "nofix" and empty Lat and Long included; only the track points,
// which need a position, are left out.
TEST_F(CoverageFixture, TickWithoutPositionIsLoggedWithoutTrackPoint) {
    mode.Frame141Button18Click();
    gps.fixes = {{"", "", "", false}, {"48.1", "11.5", "12"}};
    Ticks(2);
    const QList<QByteArray> lines = ReadOut(QStringLiteral("coverage.txt")).split('\n');
    // The file ends in "\r\n", so splitting at '\n' leaves an empty last element.
    ASSERT_EQ(lines.size(), 4);  // header, two ticks, the end
    EXPECT_EQ(lines[1],
              "0;nofix;131226;051044.00;;N;;E;;140000000;-50.00;146000000;-50.00;148000000;-50.00\r");
    EXPECT_TRUE(lines[2].startsWith("1;fix;131226;051044.00;48.1;N;11.5;E;12;"));
    EXPECT_EQ(mode.CoverageTickCount, 2);
    EXPECT_FALSE(mode.CoverageTickBusy);
    // One coordinate line per track: the tick with a position.
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(mode.Lists().Track(t).filter(QStringLiteral("11.5,48.1,")).size(), 1);
    EXPECT_TRUE(mode.Lists().KmlTrackA.filter(QStringLiteral(",,")).isEmpty());
}

// ---- Overruns ---------------------------------------------------------------------------------------

TEST_F(CoverageFixture, TickDuringAnotherSweepWaitIsCountedAndMeasuresNothing) {
    mode.Frame141Button18Click();
    analyzer.commands.clear();
    int nested = 0;
    // A 2-second sweep reply; the scripted nested tick fires 1000 ms into the outer tick's wait,
    // only on the first query.
    analyzer.sweepTime = QStringLiteral("2");
    analyzer.duringSweep = [&] {
        if (nested++ == 0) waits.pump.After(1000, [&] { mode.Timer3Timer(); });
    };
    analyzer.readings = {QStringLiteral("-61"), QStringLiteral("-62"), QStringLiteral("-63")};
    mode.Timer3Timer();
    // The nested tick is only counted. There are three singles and one GPS read, and the log holds
    // the header and one line with the outer tick's levels.
    EXPECT_EQ(mode.CoverageTickErrors, 1);
    EXPECT_EQ(mode.Boxes().t3Err, QStringLiteral("1"));
    EXPECT_EQ(analyzer.commands.count(QStringLiteral("single")), 3);  // the outer tick's three only
    EXPECT_EQ(gps.reads, 1);
    const QByteArray log = ReadOut(QStringLiteral("coverage.txt"));
    EXPECT_EQ(log.count("\r\n"), 2);
    EXPECT_TRUE(log.contains(";140000000;-61.00;146000000;-62.00;148000000;-63.00\r\n"));
    EXPECT_FALSE(mode.CoverageTickBusy);
}

TEST_F(CoverageFixture, BusyFlagLeftByAFailedWriteIsCountedAndTheTickProceeds) {
    mode.Frame141Button18Click();
    mode.Frame141Button14Click();
    // Removing "out" makes the first tick's log write fail; its busy flag stays set and one box is
    // shown.
    ASSERT_TRUE(QDir(root.path() + QStringLiteral("/out")).removeRecursively());
    mode.Timer3Timer();
    EXPECT_TRUE(mode.CoverageTickBusy);
    EXPECT_EQ(dialogs.Records().size(), 1);
    // The second tick finds the flag set, counts an error and still measures (six singles). Its
    // failure goes to the memo, not to a second box.
    mode.Timer3Timer();
    EXPECT_EQ(mode.CoverageTickErrors, 1);
    EXPECT_EQ(analyzer.commands.count(QStringLiteral("single")), 6);  // the second tick measured
    // The box once per run; then lines in memo2.
    EXPECT_EQ(dialogs.Records().size(), 1);
    EXPECT_TRUE(mode.Memo().last().contains(MessageText(kCoverageLogNotWrittenMessage)));
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("out")));
    // With "out" back, the third tick counts the flag left by the second tick, clears it, and
    // writes the header and one line.
    mode.Timer3Timer();
    EXPECT_EQ(mode.CoverageTickErrors, 2);
    EXPECT_FALSE(mode.CoverageTickBusy);
    EXPECT_EQ(ReadOut(QStringLiteral("coverage.txt")).count("\r\n"), 2);
}

TEST_F(CoverageFixture, StopDuringATickWritesTheFileWhenTheTickEnds) {
    mode.Frame141Button18Click();
    mode.Frame141Button14Click();
    Ticks(1);
    analyzer.sweepTime = QStringLiteral("2");
    bool stopped = false;
    analyzer.duringSweep = [&] {
        // Stop is pressed 500 ms into the second tick's sweep wait; the file, written after that
        // tick ends, holds both ticks on all three tracks (6).
        if (!stopped) waits.pump.After(500, [&] { mode.Frame141Button15Click(); });
        stopped = true;
    };
    mode.Timer3Timer();
    // No undispatched wait of twice the interval.
    for (const WaitRecord& w : waits.pump.Log()) EXPECT_LT(w.ms, 4000u);
    ASSERT_EQ(KmlFiles().size(), 1);
    EXPECT_EQ(Count(ReadOut(KmlFiles()[0]), ",48.1234567890,"), 6);  // both ticks, three tracks
    EXPECT_TRUE(mode.Lists().KmlTrackA.isEmpty());
}

// ---- Validation -------------------------------------------------------------------------------------

TEST_F(CoverageFixture, HighAndLowRowsSetTheLevelAxis) {
    struct Case {
        int row;
        const char* typed;
        const char* stays;
        double min, max;
    } cases[] = {
        {CoverageRow::High, "-20", "-20", -110, -20},
        {CoverageRow::Low, "-10.5", "-105", -105, -10},
        {CoverageRow::High, "-110", "not valid", -110, -10},
        {CoverageRow::Low, "-10", "not valid", -110, -10},
        {CoverageRow::Low, "abc", "not valid", -110, -10},
        {CoverageRow::High, "", "", -110, -10},
        {CoverageRow::High, "5", "5", -110, 5},
    };
    for (const Case& c : cases) {
        mode.LevelChart().LeftAxis().SetMinMax(-110, -10);
        mode.Rows().SetValue(c.row, QString::fromLatin1(c.typed));
        mode.Frame141ValueListEditor2Validate(c.row);
        EXPECT_EQ(mode.Rows().Value(c.row), QString::fromLatin1(c.stays)) << c.typed;
        EXPECT_EQ(mode.LevelChart().LeftAxis().Minimum(), c.min) << c.typed;
        EXPECT_EQ(mode.LevelChart().LeftAxis().Maximum(), c.max) << c.typed;
    }
}

TEST_F(CoverageFixture, ClearLogAsksFirst) {
    QFile f(Out(QStringLiteral("coverage.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Cancel keeps the file and Ok deletes it; both times the same confirmation text is asked.
    dialogs.QueueAnswer(DialogButton::Cancel);
    mode.Frame141Button17Click();
    EXPECT_TRUE(f.exists());
    dialogs.QueueAnswer(DialogButton::Ok);
    mode.Frame141Button17Click();
    EXPECT_FALSE(f.exists());
    EXPECT_EQ(dialogs.Texts(), (QStringList{MessageText(30), MessageText(30)}));
}

TEST_F(CoverageFixture, GetCorDataListsTheThreeTables) {
    ChartSeries& cable = mode.LevelChart().Series(kCoverageCableSeries);
    // B at 146000 lies 6/8 of the way from 140000 to 148000: 1.234567 + 0.75 * (3 - 1.234567) =
    // 2.5586, shown as 2.56. The empty amplifier and antenna tables give 0.00.
    cable.AddXY(140000, 1.234567);
    cable.AddXY(148000, 3);
    mode.Frame141Button2Click();
    EXPECT_EQ(mode.Memo(), (QStringList{"A      B       C", "Cable 1.23 2.56 3.00", "Amp   0.00 0.00 0.00",
                                        "Ant    0.00 0.00 0.00"}));
}

// ---- Files --------------------------------------------------------------------------------------------

TEST_F(CoverageFixture, TwoTicksGiveTheGoldenKmlFile) {
    mode.Rows().SetValue(CoverageRow::FreqB, QStringLiteral("off"));
    mode.Frame141Button18Click();
    // Two fixes and A and C levels for two ticks, compared byte for byte with the golden file.
    gps.fixes = {{"48.1234567890", "11.5000000000", "30,5"}, {"48.1235567890", "11.5001000000", "31"}};
    analyzer.readings = {QStringLiteral("-85.37"), QStringLiteral("-105.67"), QStringLiteral("-85.37"),
                         QStringLiteral("-105.67")};
    mode.Frame141Button14Click();
    Ticks(2);
    mode.Frame141Button15Click();
    EXPECT_EQ(ReadOut(QStringLiteral("out_13122026_051044.kml")), Fixture("two_ticks.kml"));
}

// A data root copied from Windows with "Out": the log and the track go there, and no second "out"
// comes beside it.
TEST_F(CoverageFixture, LogAndTrackGoIntoTheOutputFolderInItsOwnLetters) {
    ASSERT_TRUE(QDir(root.path()).rename(QStringLiteral("out"), QStringLiteral("Out")));
    // The paths are rebuilt after the rename, so the mode sees "Out".
    core.paths = BuildDataPaths(root.path(), root.path());
    mode.Frame141Button18Click();
    analyzer.readings = {QStringLiteral("-85.37"), QStringLiteral("-90"), QStringLiteral("-105.67")};
    mode.Frame141Button14Click();
    Ticks(1);
    mode.Frame141Button15Click();
    const QString out = root.path() + QStringLiteral("/Out/");
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("coverage.txt")).isFile());
    EXPECT_EQ(QDir(out).entryList({QStringLiteral("*.kml")}, QDir::Files),
              QStringList{QStringLiteral("out_13122026_051044.kml")});
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/out")));
    EXPECT_TRUE(dialogs.Records().isEmpty()) << dialogs.Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(CoverageFixture, LogHasItsHeaderOnceOverTwoRuns) {
    mode.Frame141Button18Click();
    gps.fixes = {{"48.1234567890", "11.5000000000", "30,5"}};
    analyzer.readings = {QStringLiteral("-85.37"), QStringLiteral("-90"), QStringLiteral("-105.67")};
    mode.Frame141Button14Click();
    Ticks(1);
    mode.Frame141Button15Click();
    // A later program start: a new mode appends below.
    CoverageMode second(core);
    second.SetAnalyzer(&analyzer);
    second.SetGps(&gps);
    second.SetDateTimeTexts(&clock);
    gps.frame = &second;
    for (int row = 1; row <= mode.Rows().RowCount(); ++row)
        second.Rows().AppendRow(mode.Rows().Key(row), mode.Rows().Value(row));
    second.Rows().SetValue(CoverageRow::FreqB, QStringLiteral("off"));
    second.Frame141Button18Click();
    gps.fixes = {{"-33.5000000000", "-70.2500000000", "0"}};
    analyzer.readings = {QStringLiteral("-41.5"), QStringLiteral("-42.25")};
    second.Timer3Timer();
    EXPECT_EQ(ReadOut(QStringLiteral("coverage.txt")), Fixture("coverage.txt"));
}

TEST_F(CoverageFixture, EmptyTrackAWritesNoFile) {
    // Stop without any tick writes no file and leaves recentKml empty.
    mode.Frame141Button15Click();
    EXPECT_TRUE(KmlFiles().isEmpty());
    EXPECT_TRUE(mode.Boxes().recentKml.isEmpty());
}

TEST_F(CoverageFixture, FailedSaveKeepsTheListsForTheNextFile) {
    mode.Frame141Button18Click();
    Ticks(2);
    // A folder where the file should go: the save fails (CI runs as root).
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("out/out_13122026_051044.kml")));
    // A copy of the lists, compared after the failed save.
    const CoverageLists before = mode.Lists();
    mode.Frame141Button15Click();
    EXPECT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(mode.Lists().KmlDocumentLines, before.KmlDocumentLines);
    EXPECT_EQ(mode.Lists().KmlTrackA, before.KmlTrackA);
    EXPECT_EQ(mode.Lists().KmlTrackC, before.KmlTrackC);
    ASSERT_TRUE(QDir(Out(QStringLiteral("out_13122026_051044.kml"))).removeRecursively());
    Ticks(1);
    mode.Frame141Button15Click();
    const QByteArray kml = ReadOut(QStringLiteral("out_13122026_051044.kml"));
    // After the block is removed, one more tick and Stop write all three ticks, with one Document
    // and three coordinate blocks.
    EXPECT_EQ(Count(kml, ",48.1234567890,"), 9);  // all three ticks, three tracks
    EXPECT_EQ(Count(kml, "<Document>"), 1);
    EXPECT_EQ(Count(kml, "</coordinates>"), 3);
}

TEST_F(CoverageFixture, TrackNamesAreEscaped) {
    mode.Rows().SetValue(CoverageRow::FreqA, QStringLiteral("1<2&3>"));
    mode.Frame141Button18Click();
    Ticks(1);
    mode.Frame141Button15Click();
    const QByteArray kml = ReadOut(KmlFiles().value(0));
    // A's frequency text appears escaped in the track name, followed by "Hz".
    EXPECT_TRUE(kml.contains("<name>1&lt;2&amp;3&gt;Hz</name>"));
}

TEST(CoverageKml, HeightIsTheLevelWithoutMinus) {
    struct Case {
        const char* level;
        const char* line;
    } cases[] = {{"-85.37", "11.5,48.1,85.37"}, {"-105.70", "11.5,48.1,105.70"}, {"3.14", "11.5,48.1,3.14"}};
    for (const Case& c : cases) {
        QStringList list;
        // The line is lon,lat,height, with the level's minus dropped; a positive level stays as it
        // is.
        KmlAddCoordinate(list, QStringLiteral("11.5"), QStringLiteral("48.1"), QString::fromLatin1(c.level));
        EXPECT_EQ(list, QStringList{QString::fromLatin1(c.line)});
    }
}

TEST(CoverageKml, StampDropsSeparatorsAndJoinsWithUnderscore) {
    FixedDateTime clock;
    // With '.' and ':' the pattern gives "13.12.2026 05:10:44"; KmlStamp drops the separators and
    // joins the two parts with '_'.
    EXPECT_EQ(FormatDateTimePattern(clock.now,
                                    clock.ShortDateFormat() + QStringLiteral(" ") + clock.LongTimeFormat(),
                                    QLatin1Char('.'), QLatin1Char(':')),
              QStringLiteral("13.12.2026 05:10:44"));
    EXPECT_EQ(KmlStamp(QStringLiteral("13.12.2026 05:10:44")), QStringLiteral("13122026_051044"));
}

// The log and the tracks are the program's own files: none goes through a link out of the data
// root, to nothing or in a loop, be the link the file or the "out" folder. The write fails as a
// failed write does (the box once, the points kept for the next file), naming the link.
TEST_F(CoverageFixture, TheLogAndTheTracksGoThroughNoLinkItDoesNotFollow) {
    QTemporaryDir outside;
    const QString data = root.path() + QStringLiteral("/");
    const QByteArray foreign(4100, 'x');
    const QString kml = QStringLiteral("out_13122026_051044.kml");
    const struct {
        const char* name;
        QString link;      // below the data root
        const char* kind;  // "out", "nothing", "loop"
    } cases[] = {
        {"log out", data + "out/coverage.txt", "out"},
        {"log to nothing", data + "out/coverage.txt", "nothing"},
        {"log in a loop", data + "out/coverage.txt", "loop"},
        {"track out", data + "out/" + kml, "out"},
        {"track to nothing", data + "out/" + kml, "nothing"},
        {"track in a loop", data + "out/" + kml, "loop"},
        {"folder out", data + "out", "out"},
        {"folder to nothing", data + "out", "nothing"},
        {"folder in a loop", data + "out", "loop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case removes the earlier "out", folder or link, and empties the outside folder.
        QDir(data + "out").removeRecursively();
        QFile::remove(data + "out");
        QDir(outside.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(outside.path()));
        const bool folder = c.link == data + "out";
        if (!folder) ASSERT_TRUE(QDir().mkpath(data + "out"));
        const QString kind = QString::fromLatin1(c.kind);
        QString target = c.link;
        // "out" links to a foreign 4100-byte file outside, or to the outside folder itself.
        // "nothing" links to a path that does not exist. "loop" links to itself, since target
        // stays the link's own path.
        if (kind == "out") {
            target = outside.path() + (folder ? QString() : "/" + QFileInfo(c.link).fileName());
            if (!folder) {
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(foreign);
            }
        } else if (kind == "nothing") {
            target = outside.path() + "/gone";
        }
        ASSERT_TRUE(QFile::link(target, c.link));
        dialogs.ClearRecords();

        mode.Frame141Button18Click();
        mode.Frame141Button14Click();
        Ticks(2);
        mode.Frame141Button15Click();

        // The link is still a link, and the outside folder holds only what the case put there,
        // with the foreign bytes unchanged.
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
        const QStringList outsideNow =
            QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_EQ(outsideNow,
                  kind == "out" && !folder ? QStringList{QFileInfo(c.link).fileName()} : QStringList{});
        if (kind == "out" && !folder) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), foreign);
        }
        const QString named = folder ? c.link + "/" : c.link;
        // Some box must name message 404 and the link, with a trailing '/' when the link is the
        // folder.
        const QString line = MessageText(404) + " " + named;
        const QStringList boxes = dialogs.Texts();
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const QString& t) {
            return t.contains(line);
        })) << boxes.join(" | ").toStdString();
        // A refused track keeps its points for the next file.
        if (c.link.endsWith(kml)) EXPECT_FALSE(mode.Lists().KmlTrackA.isEmpty());
        // The lists are reset, so the next case starts empty.
        mode.Lists() = CoverageLists{};
    }
}

// A FIFO in the log's place is never opened: it would hold the tick, and the program, in its open
// for good. The write fails as a failed write does, its box giving line 406 with the path, which
// the Messages box names once however many ticks try.
TEST_F(CoverageFixture, ALogThatIsAFifoIsNeverOpened) {
    const QString log = Out(QStringLiteral("coverage.txt"));
    // The FIFO stands where coverage.txt should be.
    const test::WaitingFifo fifo(log, test::WaitingFifo::kForWriters);
    ASSERT_TRUE(fifo.Made());
    MainMessagePanel().ClearMessages();
    mode.Frame141Button18Click();
    mode.Frame141Button14Click();
    Ticks(3);
    mode.Frame141Button15Click();
    const QString line = MessageText(kOwnFileNotRegularText) + " " + log;
    const QStringList boxes = dialogs.Texts();
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const QString& t) { return t.contains(line); }))
        << boxes.join(" | ").toStdString();
    QStringList red;
    for (const MessageLine& l : MainMessagePanel().Lines())
        if (l.colour == kMessageRed) red << l.text;
    // The red line reaches the main panel exactly once over three ticks, and the FIFO was never
    // opened.
    EXPECT_EQ(red, QStringList{line});
    EXPECT_FALSE(fifo.Opened());
}

// "Delete log" behind an "out" linked out of the data root would delete someone else's file: it
// is left, and the memo names the link. The log in the data root's own "out" is deleted.
TEST_F(CoverageFixture, DeleteLogDeletesNothingBehindALinkedOut) {
    QTemporaryDir outside;
    const QString out = root.path() + QStringLiteral("/out");
    ASSERT_TRUE(QDir(out).removeRecursively());
    QFile foreign(outside.filePath(QStringLiteral("coverage.txt")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("someone else's log");
    foreign.close();
    // "out" becomes a link to an outside folder holding its own coverage.txt.
    ASSERT_TRUE(QFile::link(outside.path(), out));
    mode.Frame141Button17Click();
    EXPECT_TRUE(dialogs.Records().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(foreign.fileName()));
    ASSERT_FALSE(mode.Memo().isEmpty());
    // No box is shown, the foreign file stays, and the memo ends with message 404 and the link
    // with a trailing '/'.
    EXPECT_TRUE(mode.Memo().last().endsWith(MessageText(404) + " " + out + "/"))
        << mode.Memo().last().toStdString();

    ASSERT_TRUE(QFile::remove(out));
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_TRUE(QFile::copy(foreign.fileName(), Out(QStringLiteral("coverage.txt"))));
    dialogs.QueueAnswer(DialogButton::Ok);
    // In a real "out" the confirmed delete removes the log.
    mode.Frame141Button17Click();
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("coverage.txt"))));
}

}  // namespace
}  // namespace quorvel
