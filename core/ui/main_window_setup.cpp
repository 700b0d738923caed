// The start state the construction gives the controls: hints, peak groups, status-bar widths,
// buttons and labels, the grids with their rows and the view boxes with their series.

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>

#include "core/core_context.h"
#include "core/startup.h"
#include "core/ui/main_window.h"
#include "core/ui/monitor.h"
#include "platform/chart/chart_model.h"
#include "platform/widgets/string_grid_model.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

namespace {

// The hints of every window go away after five seconds: a control that sets no time of its own
// gets this one when its hint is first asked for.
class HintTime : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* control = qobject_cast<QWidget*>(watched);
            if (control != nullptr && control->toolTipDuration() < 0) control->setToolTipDuration(5000);
        }
        return false;
    }
};

}  // namespace

void MainWindow::ApplyHints() {
    qApp->installEventFilter(new HintTime(this));
}

void MainWindow::ApplyStatusWidths() {
    const QScreen* screen = QGuiApplication::screens().value(0);
    const double ppi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    const std::array<int, 10> widths = StatusPanelWidths(MonitorScaleFactor(this), ppi);
    for (int i = 0; i < 10; ++i) c_.statusPanels[i]->setFixedWidth(widths[i]);
    // The version panel grows to its text (the About window writes it), which at 96 ppi is wider
    // than its share.
    c_.statusPanels[6]->setMaximumWidth(QWIDGETSIZE_MAX);
    // The clock keeps its narrow panel; its font shrinks until a whole time fits inside the frame,
    // so the first digit of the hours is never cut off.
    QLabel* clock = c_.statusPanels[9];
    clock->setMargin(0);
    clock->setIndent(1);
    QFont font = clock->font();
    const QString widest = QStringLiteral("00:00:00 ");
    const int room = widths[9] - 2 * clock->frameWidth() - 2;
    while (font.pointSizeF() > 5 && QFontMetrics(font).horizontalAdvance(widest) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    clock->setFont(font);
}

void MainWindow::ApplyButtonsAndLabels() {
    c_.statusPanels[0]->clear();
}

void MainWindow::ApplyChartSeries() {
    ChartModel& chart = ctx_.chart;
    chart.Series(ChartRole::Raw1).Clear();
    chart.Series(ChartRole::Lim1).Clear();
    chart.Series(ChartRole::Raw1).SetActive(true);
    chart.Series(ChartRole::Lim1).SetActive(true);
    chart.BottomAxis().SetMinMax(9, 30000);
    chart.SetBackColour(QColor(0xA0, 0xA0, 0xA4));
    chart.Series(ChartRole::Master).SetActive(false);
    chart.Series(ChartRole::Master).SetPenWidth(2);
    chart.Series(ChartRole::Margin1).SetPenStyle(Qt::DotLine);
    chart.Series(ChartRole::Margin2).SetPenStyle(Qt::DotLine);
    for (int n : {ChartRole::Compensation1, ChartRole::Compensation2, ChartRole::Math, ChartRole::Edit})
        chart.Series(n).SetActive(false);
}

}  // namespace quorvel
