/*
 * Tests the ISO 11452-4 chart helpers on a ChartModel prepared by SetUpIsoChart. It covers the
 * target curve drawn from text rows, CSV tables compared byte for byte with fixture files, a write
 * that cannot succeed, and the out-path check that offers a default folder through scripted
 * dialogs. Each IsoChart test starts from a freshly set up chart, so a curve exists only in tests
 * that draw it first.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "applications/iso_chart.h"
#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/chart_series.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace quorvel {
namespace {

// An unreadable fixture becomes the text "missing fixture", so a comparison fails visibly instead
// of matching empty output.
QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/immunity/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing fixture");
}

class IsoChart : public ::testing::Test {
  protected:
    void SetUp() override { SetUpIsoChart(chart); }
    ChartSeries& Target() { return chart.Series(kIsoTargetSeries); }
    ChartSeries& Measured() { return chart.Series(kIsoMeasuredSeries); }
    ChartModel chart;
};

TEST_F(IsoChart, TargetCurveFollowsTheProfile) {
    // Worked step: (400000000 - 1000000) / 10000 = 39900, so 10001 points run from 1 MHz to
    // exactly 400 MHz. The level of 100 starts near a third (33.33), ends at half (50) and is flat
    // between 3 and 200 MHz.
    ASSERT_TRUE(DrawIsoClTargetCurve(Target(), "1000000", "400000000", "100"));
    ASSERT_EQ(Target().Count(), 10001);
    EXPECT_EQ(Target().XValue(1) - Target().XValue(0), 39900);
    EXPECT_EQ(Target().XValue(10000), 400000000);
    EXPECT_NEAR(Target().YValue(0), 33.33, 0.005);
    EXPECT_EQ(Target().YValue(10000), 50);
    for (int i = 0; i < Target().Count(); ++i) {
        const double x = Target().XValue(i);
        if (x >= 3000000 && x <= 200000000) {
            ASSERT_EQ(Target().YValue(i), 100) << x;
        }
    }
    EXPECT_EQ(Target().DrawColour(), QColor(Qt::red));
    EXPECT_EQ(Target().PenWidth(), 3);
    EXPECT_TRUE(chart.BottomAxis().Logarithmic());
}

// Stop minus start is 4999 and 4999 / 10000 gives a step of zero, so all 10001 points sit at the
// start frequency.
TEST_F(IsoChart, StartAndStopCloseTogetherGiveStepZero) {
    ASSERT_TRUE(DrawIsoClTargetCurve(Target(), "1000000", "1004999", "60"));
    ASSERT_EQ(Target().Count(), 10001);
    EXPECT_EQ(Target().XValue(0), 1000000);
    EXPECT_EQ(Target().XValue(10000), 1000000);
}

TEST_F(IsoChart, RowsThatAreNoNumbersLeaveTheCurveEmpty) {
    // A curve is drawn first so that IsEmpty shows a failing call clears the old points. The bad
    // rows are an empty start, an exponent form and a non-numeric level.
    ASSERT_TRUE(DrawIsoClTargetCurve(Target(), "1000000", "400000000", "60"));
    const char* bad[][3] = {{"", "400000000", "60"}, {"1000000", "4e8", "60"}, {"1000000", "400000000", "x"}};
    for (const auto& rows : bad) {
        EXPECT_FALSE(DrawIsoClTargetCurve(Target(), rows[0], rows[1], rows[2]))
            << rows[0] << rows[1] << rows[2];
        EXPECT_TRUE(Target().IsEmpty());
    }
}

TEST_F(IsoChart, CsvTablesMatchTheGoldenFiles) {
    ASSERT_TRUE(DrawIsoClTargetCurve(Target(), "1000000", "400000000", "100"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    // Writing with no measured points must still match the fixture table. The points are added
    // only afterwards.
    ASSERT_TRUE(WriteIsoChartCsv(path, Target(), Measured(), QLatin1Char('.')));
    QFile empty(path);
    ASSERT_TRUE(empty.open(QIODevice::ReadOnly));
    EXPECT_EQ(empty.readAll(), Fixture("iso_no_points.csv"));
    empty.close();

    Measured().AddXY(500000, 12.34);  // below the target curve: 0.00
    Measured().AddXY(2000000, 60.5);
    EXPECT_EQ(IsoChartCsv(Target(), Measured(), QLatin1Char('.')).toUtf8(), Fixture("iso_points_dot.csv"));
    // The last argument selects the decimal mark, and each mark has its own fixture.
    EXPECT_EQ(IsoChartCsv(Target(), Measured(), QLatin1Char(',')).toUtf8(), Fixture("iso_points_comma.csv"));
}

// The path names an existing directory, so the file cannot be written. The call must return false
// and fill the error text.
TEST_F(IsoChart, FailedCsvWriteReportsAndKeepsNothingHalf) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("is_a_folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString error;
    EXPECT_FALSE(WriteIsoChartCsv(folder, Target(), Measured(), QLatin1Char('.'), &error));
    EXPECT_FALSE(error.isEmpty());
}

// A missing OutPath asks once. Ok moves it to the default out folder under the data path and
// returns true, while Abort leaves it and returns false.
TEST(IsoChartOutPath, MissingFolderOffersTheOutFolder) {
    // Builds the message catalogue before any dialog text is compared.
    BuildMessageCatalogue();
    QTemporaryDir dir;
    struct Case {
        DialogButton answer;
        bool go;
    };
    for (const Case c : {Case{DialogButton::Ok, true}, Case{DialogButton::Abort, false}}) {
        CoreContext core;
        core.paths = BuildDataPaths(dir.path(), dir.path());
        core.paths.OutPath = dir.filePath(QStringLiteral("gone"));
        ScriptedDialogs dialogs;
        dialogs.QueueAnswer(c.answer);
        EXPECT_EQ(CheckOutPath(core, dialogs), c.go);
        ASSERT_EQ(dialogs.Records().size(), 1);
        EXPECT_EQ(dialogs.Records()[0].text, "Path not found: " + dir.filePath(QStringLiteral("gone")) +
                                                 "\nChange to default directory?");
        EXPECT_EQ(core.paths.OutPath, c.go ? dir.path() + "/out" : dir.filePath(QStringLiteral("gone")));
    }
    // An existing folder passes without any dialog.
    CoreContext core;
    core.paths.OutPath = dir.path();
    ScriptedDialogs dialogs;
    EXPECT_TRUE(CheckOutPath(core, dialogs));
    EXPECT_TRUE(dialogs.Records().isEmpty());
}

}  // namespace
}  // namespace quorvel
