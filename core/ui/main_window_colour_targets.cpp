/*
 * Carries the colours window's requests to the main window's parts: read-out, marker-number,
 * marker-frame and vertical-line changes go straight to the chart panel, while repaints go to the
 * right-hand panel and project grid or to the chart.
 */
#include "core/ui/main_window_colour_targets.h"

#include <QCheckBox>

#include "core/core_context.h"
#include "core/ui/main_window.h"
#include "platform/chart/ui/chart_widget.h"

namespace quorvel {

void MainWindowColourTargets::SetReadOutColour(int set, const QColor& colour) {
    core_.chartPanel->SetReadOutColour(set, colour);
}

void MainWindowColourTargets::SetMarkerNumberColour(const QColor& colour) {
    core_.chartPanel->SetMarkerNumberColour(colour);
}

void MainWindowColourTargets::DrawMarkerTabFrame() {
    core_.chartPanel->DrawMarkerTabFrame();
}

void MainWindowColourTargets::RepaintProjectGrid() {
    // The right-hand panel with the grid and the view boxes' colour squares is painted anew.
    main_.RepaintRightPanel();
    core_.projectGrid->Repaint();
}

void MainWindowColourTargets::RepaintChart() {
    // Chart() may give nullptr, and then no chart is refreshed.
    if (ChartWidget* chart = main_.Chart()) chart->Refresh();
}

void MainWindowColourTargets::RedrawVLine() {
    core_.chartPanel->RedrawVLine();
}

}  // namespace quorvel
