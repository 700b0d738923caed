// The settings list of the click-rate window: start values, the cleaning of every input, the
// rows' ranges and what they set, and the bottom-axis labels.
#include <gtest/gtest.h>

#include "applications/click_rate_settings.h"
#include "click_fixture.h"
#include "core/decimal_separator.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

class ClickRateSettings : public ClickModeFixture {
  protected:
    void SetUp() override {
        ClickModeFixture::SetUp();
        SetDecimalSeparator(QLatin1Char('.'));
    }
    // Types a value into a row and leaves the cell.
    QString Enter(int row, const QString& text) {
        mode.Rows().SetValue(row, text);
        mode.ValidateSetting(row);
        return mode.Rows().Value(row);
    }
};

TEST_F(ClickRateSettings, RowsStartWithTheirValuesAndTheStateWithThem) {
    const QStringList keys = {"High[dBuV]", "Low[dBuV]", "Freq[Hz]", "Limit[dBuV]", "Att[dB]", "Sweep[msec]"};
    const QStringList values = {"120", "20", "150.000", "66", "10", "400"};
    ASSERT_EQ(mode.Rows().RowCount(), 6);
    for (int row = 1; row <= 6; ++row) {
        EXPECT_EQ(mode.Rows().Key(row), keys[row - 1]);
        EXPECT_EQ(mode.Rows().Value(row), values[row - 1]);
    }
    EXPECT_EQ(ClickRateRowKeys(), keys);
    EXPECT_EQ(mode.Rows().Style(kClickRowFreq), EditStyle::PickList);
    EXPECT_EQ(mode.Rows().PickList(kClickRowFreq),
              (QStringList{"150.000", "500.000", "1.400.000", "30.000.000"}));
    const C_R& s = mode.ClickRateState;
    EXPECT_EQ(s.limit, 66);
    EXPECT_EQ(s.sweep, 400);
    EXPECT_EQ(s.freq, "150000");
    EXPECT_EQ(s.att, 10);
    EXPECT_EQ(mode.Chart().LeftAxis().Maximum(), 120);
    EXPECT_EQ(mode.Chart().LeftAxis().Minimum(), 20);
}

TEST_F(ClickRateSettings, InputIsCleanedAndCheckedAgainstTheRowsRange) {
    const struct {
        int row;
        const char* input;
        const char* cell;
    } cases[] = {
        {kClickRowLimit, "1k", "100"},  // 1000 is outside 20 .. 100
        {kClickRowLimit, "70", "70"},
        {kClickRowLimit, "19", "100"},
        {kClickRowLimit, "55,4", "55"},
        {kClickRowLimit, "55,5", "56"},
        {kClickRowLimit, "", "100"},
        {kClickRowAtt, "40", "40"},
        {kClickRowAtt, "41", "10"},
        {kClickRowAtt, "-5", "10"},
        {kClickRowAtt, "0", "0"},
        {kClickRowSweep, "199", "400"},
        {kClickRowSweep, "10k", "10000"},
        {kClickRowSweep, "1.000", "1000"},
        {kClickRowFreq, "1,5M", "1.500.000"},
        {kClickRowFreq, "1M5", "1.000.000"},    // the digits after the letter are ignored
        {kClickRowFreq, "1.5M", "15.000.000"},  // the point is removed first
        {kClickRowFreq, "click", "150.000"},
        {kClickRowFreq, "9999", "150.000"},
        {kClickRowFreq, "1G", "1.000.000.000"},
        {kClickRowFreq, "30.000.000", "30.000.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Enter(c.row, QString::fromLatin1(c.input)), c.cell) << c.input;
}

TEST_F(ClickRateSettings, RowsSetTheState) {
    Enter(kClickRowLimit, "70");
    Enter(kClickRowAtt, "20");
    Enter(kClickRowSweep, "1000");
    Enter(kClickRowFreq, "1,4M");
    const C_R& s = mode.ClickRateState;
    EXPECT_EQ(s.limit, 70);
    EXPECT_EQ(s.att, 20);
    EXPECT_EQ(s.sweep, 1000);
    EXPECT_EQ(s.freq, "1400000");
}

TEST_F(ClickRateSettings, HighAndLowKeepTheChartRangeInOrder) {
    ChartAxis& left = mode.Chart().LeftAxis();
    // 10 is outside 20 .. 100: it becomes 100, which lies above the lower bound 20.
    EXPECT_EQ(Enter(kClickRowHigh, "10"), "100");
    EXPECT_EQ(left.Maximum(), 100);
    EXPECT_EQ(Enter(kClickRowHigh, "90"), "90");
    EXPECT_EQ(left.Maximum(), 90);
    // 15 becomes 100, not below the upper bound 90: the cell shows the lower bound, nothing changes.
    EXPECT_EQ(Enter(kClickRowLow, "15"), "20");
    EXPECT_EQ(left.Minimum(), 20);
    EXPECT_EQ(Enter(kClickRowLow, "50"), "50");
    EXPECT_EQ(left.Minimum(), 50);
    // 40 lies in range but not above the lower bound 50: it becomes 100.
    EXPECT_EQ(Enter(kClickRowHigh, "40"), "100");
    EXPECT_EQ(left.Maximum(), 100);
    EXPECT_EQ(Enter(kClickRowHigh, "120"), "100");
    EXPECT_EQ(Enter(kClickRowLow, "99"), "99");
    EXPECT_EQ(Enter(kClickRowHigh, "99"), "100");
    EXPECT_EQ(left.Maximum(), 100);
}

TEST_F(ClickRateSettings, LowAcceptsFifteenAsHundredOnlyBelowTheUpperBound) {
    ChartAxis& left = mode.Chart().LeftAxis();
    // At the start the upper bound is 120: 15 becomes 100, which lies below it.
    EXPECT_EQ(Enter(kClickRowLow, "15"), "100");
    EXPECT_EQ(left.Minimum(), 100);
    // Now nothing the upper row takes lies above the lower bound: the cell shows 120 again.
    EXPECT_EQ(Enter(kClickRowHigh, "50"), "120");
    EXPECT_EQ(left.Maximum(), 120);
}

TEST_F(ClickRateSettings, BottomLabelsAreMsUnlessSampleNumbersAreShown) {
    EXPECT_EQ(ClickAxisLabel(300, 400, 601, false), "200");
    EXPECT_EQ(ClickAxisLabel(600, 400, 601, false), "400");
    EXPECT_EQ(ClickAxisLabel(0, 400, 601, false), "0");
    EXPECT_EQ(ClickAxisLabel(3, 200, 801, false), "1");   // 0.75 ms
    EXPECT_EQ(ClickAxisLabel(2, 300, 1201, false), "0");  // 0.5 ms: halves to even
    EXPECT_EQ(ClickAxisLabel(6, 300, 1201, false), "2");  // 1.5 ms
    EXPECT_EQ(ClickAxisLabel(300, 400, 601, true), "300");
    // The mode's label follows its sweep, the analyzer's points and the box.
    state.SweepPoints = 601;
    EXPECT_EQ(mode.AxisLabel(300), "200");
    Enter(kClickRowSweep, "1000");
    EXPECT_EQ(mode.AxisLabel(300), "500");
    mode.ShowSampleNumbers = true;
    EXPECT_EQ(mode.AxisLabel(300), "300");
}

}  // namespace
}  // namespace quorvel
