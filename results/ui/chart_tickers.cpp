/*
 * Supplies QCustomPlot with the chart's tick positions, minor ticks and label texts by overriding
 * QCPAxisTicker hooks. On a log scale the frequency ticker takes its labels from DecadeLabelsFor.
 * On a linear scale it uses the base ticker, with the view's fixed step where that step is usable.
 * Each tick generation keeps its in-range labels in lastTicks_ for other code to read. The level
 * ticker passes its axis height and label font height to LevelLabelStep, so the step can widen
 * where labels would crowd.
 */
#include "results/ui/chart_tickers.h"

#include <QFontMetrics>

#include <cmath>

#include "core/number_format.h"

namespace quorvel {

double FrequencyTicker::getTickStep(const QCPRange& range) {
    if (!logarithmic_ && view_.BottomIncrement > 0) {
        // A fixed step, unless it would crowd the axis with labels.
        const double step = view_.BottomIncrement;
        // With a range of 0..1000 and a step of 20 there would be 50 labels, more than 40, so the
        // base ticker's automatic step is used instead.
        if (range.size() / step <= 40) return step;
    }
    return QCPAxisTicker::getTickStep(range);
}

int FrequencyTicker::getSubTickCount(double tickStep) {
    return logarithmic_ ? 8 : QCPAxisTicker::getSubTickCount(tickStep);
}

QString FrequencyTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    return BottomAxisLabelText(tick, view_.KhzMhzTicked);
}

QVector<double> FrequencyTicker::createTickVector(double tickStep, const QCPRange& range) {
    QVector<double> ticks;
    if (logarithmic_) {
        // The lower bound is floored at 1e-3, so a zero or negative range start is not passed to
        // the decade labeller. A label may sit past the upper edge by at most 1e-7.
        const DecadeLabels labels = DecadeLabelsFor(std::max(range.lower, 1e-3), range.upper);
        for (double v : labels.values)
            if (v <= range.upper + 1e-7) ticks.append(v);
    } else {
        ticks = QCPAxisTicker::createTickVector(tickStep, range);
    }
    // QCustomPlot still gets the full list, but lastTicks_ keeps only the labels inside the range.
    lastTicks_.clear();
    for (double v : ticks)
        if (range.contains(v)) lastTicks_.push_back(v);
    return ticks;
}

QVector<double> FrequencyTicker::createSubTickVector(int subTickCount, const QVector<double>& ticks) {
    if (!logarithmic_) return QCPAxisTicker::createSubTickVector(subTickCount, ticks);
    QVector<double> sub;
    // 2..9 of the decade below the first label and of every decade from there.
    if (ticks.isEmpty()) return sub;
    // With labels 10, 100 and 1000 the decades start at 1 and give 2..9, 20..90, 200..900 and
    // 2000..9000.
    for (double decade = ticks.first() / 10; decade <= ticks.last(); decade *= 10)
        for (int k = 2; k <= 9; ++k) sub.append(decade * k);
    return sub;
}

double LevelTicker::getTickStep(const QCPRange& range) {
    // Without an axis rect, zero height and zero font height are passed.
    if (axis_ == nullptr || axis_->axisRect() == nullptr) return LevelLabelStep(range.size(), 0, 0);
    return LevelLabelStep(range.size(), axis_->axisRect()->height(),
                          QFontMetrics(axis_->tickLabelFont()).height());
}

QString LevelTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    return LeftAxisLabelText(FormatGeneral(tick, 10), display_.ChartUnitOffset);
}

}  // namespace quorvel
