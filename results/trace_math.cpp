/*
 * Supplies the items of the Math tab's boxes, maps selected indexes to chart series roles and
 * operation codes, and combines two series point by point into the Math series. CalculateMath
 * empties that series before anything else, so an unselected operand leaves it empty rather than
 * stale.
 */
#include "results/trace_math.h"

#include <vector>

#include "core/utils_waits.h"
#include "measurement/series_value.h"
#include "platform/chart/chart_model.h"

namespace quorvel {

QStringList MathOperandItems() {
    return {QStringLiteral("T1S1"), QStringLiteral("T1S2"), QStringLiteral("T2S1"), QStringLiteral("T2S2"),
            QStringLiteral("T3S1"), QStringLiteral("T3S2"), QStringLiteral("S1"),   QStringLiteral("S2")};
}

QStringList MathOperationItems() {
    return {QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("*"), QStringLiteral("/"),
            QStringLiteral("max")};
}

int MathOperandSeries(int index) {
    static constexpr int kSeries[8] = {ChartRole::Trace1Set1, ChartRole::Trace1Set2, ChartRole::Trace2Set1,
                                       ChartRole::Trace2Set2, ChartRole::Trace3Set1, ChartRole::Trace3Set2,
                                       ChartRole::Set1,       ChartRole::Set2};
    // An index outside 0..7, such as -1 from a box with no current item, gives 0.
    return index >= 0 && index < 8 ? kSeries[index] : 0;
}

char MathOperationCode(int index) {
    static constexpr char kCodes[5] = {'-', '+', '*', '/', 'm'};
    // An unknown index falls back to '-', the first item.
    return index >= 0 && index < 5 ? kCodes[index] : '-';
}

void CombineSeries(const ChartSeries& a, const ChartSeries& b, ChartSeries& r, char code) {
    // Read A first: R may be A itself.
    const std::vector<double> xs = a.XValues();
    const std::vector<double> ys = a.YValues();
    std::vector<double> outX, outY;
    outX.reserve(xs.size());
    outY.reserve(xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        const double x = xs[i];
        const double y = ys[i];
        // B is read at A's x after RoundHalfAway64, not at A's exact x, so B's points need not
        // line up with A's.
        const double d = SeriesValueAt(b, RoundHalfAway64(x));
        double value = 0;
        switch (code) {
            case '-':
                value = y - d;
                break;
            case '+':
                value = y + d;
                break;
            case '*':
                value = y * d;
                break;
            case '/':
                // The point is dropped rather than given a value, so R can have fewer points than
                // A.
                if (d == 0) continue;
                value = y / d;
                break;
            case 'm':
                value = d > y ? d : y;
                break;
            default:
                // An unknown code drops every point, so R ends empty after the Clear below.
                continue;
        }
        outX.push_back(x);
        outY.push_back(value);
    }
    // R is cleared only after the loop, which is what lets R be A or B.
    r.Clear();
    r.AddPoints(outX, outY, Qt::red);
}

void CalculateMath(ChartModel& chart, int leftIndex, int operationIndex, int rightIndex) {
    ChartSeries& math = chart.Series(ChartRole::Math);
    math.Clear();
    const char code = MathOperationCode(operationIndex);
    const int left = MathOperandSeries(leftIndex);
    const int right = MathOperandSeries(rightIndex);
    if (left == 0 || right == 0) return;
    CombineSeries(chart.Series(left), chart.Series(right), math, code);
}

}  // namespace quorvel
