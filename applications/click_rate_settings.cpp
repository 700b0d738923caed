/*
 * Keeps the click-rate settings rows in one static table and builds the other functions on it:
 * lookup by grid number, the key list, and the cleaned cell text. ClickAxisLabel turns a sample
 * index into milliseconds for the frame chart.
 */
#include "applications/click_rate_settings.h"

#include "core/number_format.h"
#include "core/utils_freq.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"

namespace quorvel {

const std::array<ClickRateRowSpec, kClickRateRowCount>& ClickRateRowTable() {
    // "High[dBuV]" starts at 120, outside its own range: the chart opens above the input range.
    static const std::array<ClickRateRowSpec, kClickRateRowCount> kRows = {{
        {"High[dBuV]", "120", 20, 100, 100},
        {"Low[dBuV]", "20", 20, 100, 100},
        {"Freq[Hz]", "150.000", 10000, 1000000000, 150000},
        {"Limit[dBuV]", "66", 20, 100, 100},
        {"Att[dB]", "10", 0, 40, 10},
        {"Sweep[msec]", "400", 200, 10000, 400},
    }};
    return kRows;
}

const ClickRateRowSpec* ClickRateRowSpecOf(int row) {
    // Grid rows count from 1, so row 6 is index 5; 0 and 7 give nullptr.
    if (row < 1 || row > kClickRateRowCount) return nullptr;
    return &ClickRateRowTable()[static_cast<std::size_t>(row - 1)];
}

QStringList ClickRateRowKeys() {
    QStringList keys;
    for (const ClickRateRowSpec& row : ClickRateRowTable()) keys << QString::fromLatin1(row.key);
    return keys;
}

QStringList ClickRateFreqPickList() {
    return {QStringLiteral("150.000"), QStringLiteral("500.000"), QStringLiteral("1.400.000"),
            QStringLiteral("30.000.000")};
}

QString ValidatedClickRateText(const QString& input, const ClickRateRowSpec& row) {
    QString result;
    // Example: "1.400.000" loses its dots to become "1400000", lies within 10000..1000000000 and
    // so stays "1400000".
    ValidatedNumberText(FreqTextToHz(RemoveDots(input)), result, row.low, row.high, row.fallback);
    return result;
}

QString ClickAxisLabel(double x, int sweepMs, int sweepPoints, bool sampleNumbers) {
    // The sweepPoints guard keeps the division below from dividing by zero.
    if (sampleNumbers || sweepPoints <= 1) return FormatGeneral(x);
    // Example: x 500, sweep 400 ms, 1001 points gives 500 x 400 / 1000 = 200.
    return QString::number(RoundHalfEven(x * sweepMs / (sweepPoints - 1)));
}

}  // namespace quorvel
