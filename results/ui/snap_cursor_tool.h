#pragma once

// The snap cursor on the main chart: "Snap" (CheckBox53) makes and removes it, the "MeasureSet"
// buttons choose the trace it snaps to, and a vertical line 3 px wide shows it. The line lives on
// the chart's live layer, so a key press that moves it repaints its pixel columns, not the traces.
// The rules are headless (results/snap_cursor.h).

#include <QObject>

#include "results/snap_cursor.h"

class QCPItemStraightLine;

namespace quorvel {

class ChartModel;
class ChartWidget;
class MainWindow;
class RunStrip;
class ChartPanel;

class SnapCursorTool : public QObject, public SnapCursorView {
  public:
    // Owned by the main window's chart.
    SnapCursorTool(MainWindow& window, RunStrip& runStrip, ChartPanel& panel, const ChartModel& chart);

    // What the arrow keys move (the root sets it as the CoreContext's ChartCursor).
    SnapCursor& Cursor() { return cursor_; }
    // The cursor's line while the cursor exists, else nullptr.
    QCPItemStraightLine* Line() const { return line_; }

    void ShowSnapCursor(double x) override;
    void RemoveSnapCursor() override;

  private:
    MainWindow& window_;
    const ChartModel& chart_;
    ChartWidget* plot_;
    SnapCursor cursor_;
    QCPItemStraightLine* line_ = nullptr;
};

}  // namespace quorvel
