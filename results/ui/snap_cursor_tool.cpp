#include "results/ui/snap_cursor_tool.h"

#include <qcustomplot.h>
#include <QCheckBox>
#include <QRadioButton>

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
    const ChartPanelControls& p = panel.Controls();
    const RunStripControls& run = runStrip.Controls();
    cursor_.SetActiveSet(run.set2Radio->isChecked() ? 2 : 1);
    connect(run.set1Radio, &QRadioButton::toggled, this,
            [this](bool set1) { cursor_.SetActiveSet(set1 ? 1 : 2); });
    connect(p.snap, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked)
            cursor_.Create();
        else
            cursor_.Remove();
    });
    if (p.snap->isChecked()) cursor_.Create();
}

void SnapCursorTool::ShowSnapCursor(double x) {
    if (line_ == nullptr) {
        line_ = new QCPItemStraightLine(plot_);
        line_->setObjectName(QStringLiteral("SnapCursor"));
        line_->setLayer(plot_->LiveLayer());
        // Drawn as the "V Line" is, in the colour that stands out on the chart's background.
        line_->setPen(QPen(TextColourFor(chart_.BackColour()), 3));
    }
    line_->point1->setCoords(x, 0);
    line_->point2->setCoords(x, 1);
    plot_->RepaintLiveLayer();
}

void SnapCursorTool::RemoveSnapCursor() {
    if (line_ == nullptr) return;
    plot_->removeItem(line_);
    line_ = nullptr;
    plot_->RepaintLiveLayer();
}

}  // namespace quorvel
