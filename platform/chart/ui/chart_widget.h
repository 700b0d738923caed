// The main chart on screen: a QCustomPlot view of the chart store. It draws one graph per active,
// non-empty series in the store's drawing order and follows the store's changes with one queued
// refresh, however many points arrive before the event loop runs.
// A series with many more points than the plot has pixel columns is handed to its graph reduced
// to the first, lowest, highest and last point of each column of the visible range (gaps kept),
// which looks the same and keeps a repaint of several 600,000-point traces fast. A series drawn
// from a table gives those points from its runs without computing the others.
// With a display state set, a series whose marks are visible shows its first point's mark text
// (the caption of an extra limit line) beside that point.
// Points with a colour of their own are drawn again over their series' graph in that colour, by
// graphs that stay out of the legend: the legend keeps the series' colour. A line series draws
// the stroke into such a point and a dot on it (a lone point shows too), a point series its mark.
// A legend with check boxes lists every series with points, shown or hidden, each entry ticked
// while its series is active; a click on an entry shows or hides the series in the store.
#pragma once

#include <qcustomplot.h>
#include <cstdint>
#include <vector>

#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/ui/screen_plot.h"

namespace quorvel {

class ChartWidget : public ScreenPlot {
    Q_OBJECT
  public:
    explicit ChartWidget(ChartModel& model, QWidget* parent = nullptr);

    ChartModel& Model() { return model_; }
    // Where the mark texts come from; nullptr (the default) shows no marks. Not owned.
    void SetDisplayState(const ChartDisplayState* display);

    // Brings the plot up to date with the store and repaints; the queued refresh calls it unless
    // a direct call has already taken the changes.
    void Refresh();
    // The ticker of the linear bottom axis, for a chart with labels of its own; nullptr puts the
    // plain one back.
    void SetBottomTicker(QSharedPointer<QCPAxisTicker> ticker);
    // Tickers of the chart's own (label positions and texts) for the bottom axis in either scale
    // and for the left axis; nullptr keeps the plain ones.
    void SetAxisTickers(QSharedPointer<QCPAxisTicker> bottom, QSharedPointer<QCPAxisTicker> left);
    // The smallest minimum a logarithmic bottom axis is drawn from (a log scale has no 0).
    static constexpr double kLogFloor = 1e-3;
    // The graph that shows a series, or nullptr while the series is hidden or empty.
    QCPGraph* GraphOf(int seriesNumber) const;
    // The graphs that draw a series' points of their own colours over it (none while it has none).
    std::vector<QCPGraph*> OwnColourGraphsOf(int seriesNumber) const;
    // The series shown (the graphs of their own point colours not counted).
    int ShownGraphCount() const;
    // The mark shown at a series' first point, or nullptr when there is none.
    QCPItemText* MarkOf(int seriesNumber) const;
    // Gives the legend a check box before each entry (without this call: an entry for each series
    // shown, without box).
    void UseLegendCheckBoxes();
    // A series' entry in a legend with check boxes, or nullptr while it has none.
    QCPAbstractLegendItem* LegendItemOf(int seriesNumber) const;

  private:
    void OnModelChanged();
    void SyncAxes();
    void SyncSeries(const ChartSeries& series);
    void SyncMark(const ChartSeries& series);
    struct Shown;
    void SyncOwnColours(const ChartSeries& series, Shown& shown);
    void RemoveOwnColourGraphs(Shown& shown);
    void UpdateGraphData();
    void FillGraph(const ChartSeries& series, QCPGraph* graph, int columns) const;
    // A table of more points than four a column: the points its columns show.
    void FillTableGraph(const TablePoints& table, QCPGraph* graph, int columns) const;
    void SyncCheckBoxLegend();
    void OnLegendClick(QCPAbstractLegendItem* item, QMouseEvent* event);

    // The graphs of one colour of a series' own point colours: strokes (line series) and marks.
    struct OwnColourGraphs {
        QColor colour;
        QCPGraph* strokes = nullptr;
        QCPGraph* marks = nullptr;
    };
    struct Shown {
        QCPGraph* graph = nullptr;
        std::vector<OwnColourGraphs> ownColours;
        std::uint64_t ownColoursRevision = 0;
        std::uint64_t revision = 0;
        QCPRange range;
        bool logarithmic = false;
        int columns = 0;
    };

    ChartModel& model_;
    std::vector<Shown> shown_;         // by series number; entry 0 unused
    std::vector<QCPItemText*> marks_;  // by series number; entry 0 unused
    const ChartDisplayState* display_ = nullptr;
    QSharedPointer<QCPAxisTickerLog> logTicker_;
    QSharedPointer<QCPAxisTicker> plainTicker_;
    QSharedPointer<QCPAxisTicker> linearTicker_;
    QSharedPointer<QCPAxisTicker> ownBottomTicker_;
    bool refreshQueued_ = false;
    bool legendCheckBoxes_ = false;
    std::vector<int> legendSeries_;  // the series of the check-box legend's entries, in order
};

}  // namespace quorvel
