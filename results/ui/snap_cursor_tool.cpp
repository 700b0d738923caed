/*
 * Draws SnapCursor's position as a vertical line on the main chart. The cursor calls
 * ShowSnapCursor and RemoveSnapCursor back through the view set in the constructor. The tool keeps
 * the cursor's active set in step with the run strip's chosen set, and the cursor's existence with
 * the panel's Snap box.
 */
#include "results/ui/snap_cursor_tool.h"

#include <qcustomplot.h>

#include "core/colour_settings.h"
#include "core/ui/main_window.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/ui/chart_widget.h"
#include "results/ui/chart_panel.h"

namespace quorvel {

SnapCursorTool::SnapCursorTool(MainWindow& window, RunStrip& runStrip, ChartPanel& panel,
                               const ChartModel& chart)
    : QObject(window.Chart()), window_(window), chart_(chart), plot_(window.Chart()), cursor_(chart) {
    cursor_.SetView(this);
    cursor_.SetActiveSet(runStrip.ChosenSet());
    connect(&runStrip, &RunStrip::ChosenSetChanged, this, [this](int set) { cursor_.SetActiveSet(set); });
    connect(&panel, &ChartPanel::SnapToggled, this, [this](bool ticked) {
        if (ticked)
            cursor_.Create();
        else
            cursor_.Remove();
    });
    // A box already ticked at start emits no toggle, so the cursor is created here.
    if (panel.SnapTicked()) cursor_.Create();
}

void SnapCursorTool::ShowSnapCursor(double x) {
    // The line is made on the first show and reused until it is removed.
    if (line_ == nullptr) {
        line_ = new QCPItemStraightLine(plot_);
        line_->setObjectName(QStringLiteral("SnapCursor"));
        line_->setLayer(plot_->LiveLayer());
        // Drawn as the "V Line" is, in the colour that stands out on the chart's background.
        line_->setPen(QPen(TextColourFor(chart_.BackColour()), 3));
    }
    // Two points with the same x define a vertical straight line, which QCustomPlot draws across
    // the whole plot.
    line_->point1->setCoords(x, 0);
    line_->point2->setCoords(x, 1);
    plot_->RepaintLiveLayer();
}

void SnapCursorTool::RemoveSnapCursor() {
    if (line_ == nullptr) return;
    // QCustomPlot's removeItem deletes the item, so line_ is cleared and the next show makes a new
    // line.
    plot_->removeItem(line_);
    line_ = nullptr;
    plot_->RepaintLiveLayer();
}

}  // namespace quorvel
