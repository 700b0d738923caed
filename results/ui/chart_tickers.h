#pragma once

// The main chart's axis labels over QCustomPlot: positions and texts come from the headless
// formatter and decade labeller (results/chart_view.h).

#include <qcustomplot.h>

#include "platform/chart/chart_display_state.h"
#include "results/chart_view.h"

namespace quorvel {

// The frequency axis: decade labels on a log scale (2..9 of each decade as minor ticks), the
// automatic or the zoom's fixed step on a linear one; kHz/MHz texts.
class FrequencyTicker : public QCPAxisTicker {
  public:
    explicit FrequencyTicker(const ChartViewState& view) : view_(view) {}
    void SetLogarithmic(bool on) { logarithmic_ = on; }
    // The label positions of the last generation, upward (the edge labels measure against them).
    const std::vector<double>& LastTicks() const { return lastTicks_; }

  protected:
    double getTickStep(const QCPRange& range) override;
    int getSubTickCount(double tickStep) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;
    QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
    QVector<double> createSubTickVector(int subTickCount, const QVector<double>& ticks) override;

  private:
    const ChartViewState& view_;
    bool logarithmic_ = true;
    std::vector<double> lastTicks_;
};

// The level axis: labels every 10 dB with 4 minor ticks between, a coarser step only where the
// labels would crowd the axis (LevelLabelStep); the number plus the unit offset.
class LevelTicker : public QCPAxisTicker {
  public:
    explicit LevelTicker(const ChartDisplayState& display) : display_(display) {}
    // The axis whose length and label font decide when labels crowd; nullptr: every 10 dB.
    void SetAxis(const QCPAxis* axis) { axis_ = axis; }

  protected:
    double getTickStep(const QCPRange& range) override;
    int getSubTickCount(double) override { return 4; }
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

  private:
    const ChartDisplayState& display_;
    const QCPAxis* axis_ = nullptr;
};

}  // namespace quorvel
