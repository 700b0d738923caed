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
    const struct {
        QPushButton* MainWindowControls::*control;
        const char* hint;
    } kHints[] = {
        {&MainWindowControls::reloadProjectFiles, "Update Cable Ampl Ant Lisn Seg Lim"},
    };
    for (const auto& h : kHints) (c_.*h.control)->setToolTip(QString::fromLatin1(h.hint));
    qApp->installEventFilter(new HintTime(this));

    // Marker tab: "show" stands in the place of CheckBox34; the page control shows "Marker".
    c_.markerShowOther->hide();
    c_.markerShow->show();
    c_.pageControl1->setCurrentIndex(0);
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
    c_.valueListEditor1->setEnabled(true);
    c_.statusPanels[0]->clear();
}

void MainWindow::FillGrids() {
    projectRows_.Clear();
    realtimeRows_ = FillProjectGrid(projectRows_, ctx_.core.state.Files);
    CoverageRows().Clear();
    FillCoverageGrid(CoverageRows(), ctx_.core.state.Files);
}

namespace {

// The view boxes in the order of their captions, with the series each one shows or hides.
struct ViewBox {
    QCheckBox* MainWindowControls::*control;
    const char* caption;
    std::initializer_list<int> series;
};

const ViewBox kViewBoxes[] = {
    {&MainWindowControls::viewSet1, "Set1", {ChartRole::Set1}},
    {&MainWindowControls::viewSet2, "Set2", {ChartRole::Set2}},
    {&MainWindowControls::viewRaw1, "Raw1", {ChartRole::Raw1}},
    {&MainWindowControls::viewRaw2, "Raw2", {ChartRole::Raw2}},
    // The four correction series and the fade and compensation series of both sets.
    {&MainWindowControls::viewCor,
     "Cor",
     {ChartRole::Cable, ChartRole::Lisn, ChartRole::Amp, ChartRole::Ant, ChartRole::FadeKept1,
      ChartRole::Compensation1, ChartRole::FadeKept2, ChartRole::Compensation2}},
    {&MainWindowControls::viewT1S1, "T1S1", {ChartRole::Trace1Set1}},
    {&MainWindowControls::viewT1S2, "T1S2", {ChartRole::Trace1Set2}},
    {&MainWindowControls::viewT2S1, "T2S1", {ChartRole::Trace2Set1}},
    {&MainWindowControls::viewT2S2, "T2S2", {ChartRole::Trace2Set2}},
    {&MainWindowControls::viewT3S1, "T3S1", {ChartRole::Trace3Set1}},
    {&MainWindowControls::viewT3S2, "T3S2", {ChartRole::Trace3Set2}},
    {&MainWindowControls::viewMargin1, "Marg1", {ChartRole::Margin1}},
    {&MainWindowControls::viewMargin2, "Marg2", {ChartRole::Margin2}},
    {&MainWindowControls::viewMaster, "Master", {ChartRole::Master}},
};

void ShowSeries(ChartModel& chart, const ViewBox& box, bool on) {
    for (int n : box.series) chart.Series(n).SetActive(on);
}

}  // namespace

void MainWindow::ApplyViewBoxes() {
    ChartModel& chart = ctx_.chart;
    // Each box shows or hides its own series and nothing else.
    for (const ViewBox& v : kViewBoxes) {
        QCheckBox* box = c_.*v.control;
        box->setText(QString::fromLatin1(v.caption));
        // "Cor" and the developer's "Master" start unticked.
        box->setChecked(v.control != &MainWindowControls::viewCor &&
                        v.control != &MainWindowControls::viewMaster);
        connect(box, &QCheckBox::toggled, this, [&chart, &v](bool on) { ShowSeries(chart, v, on); });
        ShowSeries(chart, v, box->isChecked());
    }
    c_.viewMaster->setVisible(ctx_.core.state.DeveloperMode);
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
    // "Math" shows the result of the trace arithmetic; it starts hidden.
    c_.viewMath->setText(QStringLiteral("Math"));
    c_.viewMath->setChecked(false);
    connect(c_.viewMath, &QCheckBox::toggled, this,
            [&chart](bool on) { chart.Series(ChartRole::Math).SetActive(on); });
}

}  // namespace quorvel
