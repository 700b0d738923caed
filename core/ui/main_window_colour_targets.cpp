#include "core/ui/main_window_colour_targets.h"

#include <QCheckBox>

#include "core/core_context.h"
#include "core/ui/main_window.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

void MainWindowColourTargets::SetReadOutColour(int set, const QColor& colour) {
    core_.chartPanel->SetReadOutColour(set, colour);
}

void MainWindowColourTargets::SetMarkerNumberColour(const QColor& colour) {
    QCheckBox* box = main_.Controls().markerNumbers;
    if (box == nullptr) return;
    // A button's own background role is the button colour; the box's background is its window.
    box->setBackgroundRole(QPalette::Window);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    box->setAutoFillBackground(true);
}

void MainWindowColourTargets::DrawMarkerTabFrame() {
    // The tab paints its frame in the active set's colour from the chart colours.
    if (QWidget* tab = main_.Controls().markerTab) tab->update();
}

void MainWindowColourTargets::RepaintProjectGrid() {
    // The right-hand panel with the grid and the view boxes' colour squares is painted anew.
    if (QWidget* panel = main_.Controls().panel2) panel->update();
    if (ValueListEditor* grid = main_.Controls().valueListEditor1) grid->viewport()->update();
}

void MainWindowColourTargets::RepaintChart() {
    if (ChartWidget* chart = main_.Chart()) chart->Refresh();
}

void MainWindowColourTargets::RedrawVLine() {
    QCheckBox* box = main_.Controls().vLine;
    if (box == nullptr || !box->isChecked()) return;
    box->setChecked(false);
    box->setChecked(true);
}

}  // namespace quorvel
