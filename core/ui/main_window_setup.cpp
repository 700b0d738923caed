// The start state the construction gives the controls: hints, peak groups, status-bar widths,
// buttons and labels, the grids with their rows and the view boxes with their series.

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>

#include "core/startup.h"
#include "core/ui/coverage_frame.h"
#include "core/ui/main_window.h"
#include "core/ui/monitor.h"
#include "platform/chart/chart_model.h"
#include "platform/widgets/ui/value_list_editor.h"

namespace quorvel {

namespace {

void ShowGrid(QTableWidget* view, const StringGrid& grid) {
    view->setColumnCount(grid.ColCount());
    view->setRowCount(grid.RowCount());
    for (int col = 0; col < grid.ColCount(); ++col) {
        view->setColumnWidth(col, kPrintGridColumnWidths[col]);
        for (int row = 0; row < grid.RowCount(); ++row)
            view->setItem(row, col, new QTableWidgetItem(grid.Cell(col, row)));
    }
    view->verticalHeader()->setDefaultSectionSize(24);
    for (int row = 0; row < grid.RowCount(); ++row) view->setRowHeight(row, 17);
}

}  // namespace

void MainWindow::ApplyHints() {
    const struct {
        const char* name;
        const char* hint;
    } kHints[] = {
        {"Button3", "restore base scaling"},
        {"Button12", "clear set1 set2 zero peaks"},
        {"Button13", "clear trace1 trace2 trace3"},
        {"Button4", "clear margin cable lisn amp ant set1 set2 traces peaks marker"},
        {"Button23", "clear zero compensation"},
        {"Button8", "recalculate peaks"},
        {"Button6", "clear peaks"},
        {"Button25", "clear harmonic lines"},
        {"Button18", "Update Cable Ampl Ant Lisn Seg Lim"},
    };
    for (const auto& h : kHints) Find<QWidget>(h.name)->setToolTip(QString::fromLatin1(h.hint));
    // Hints go away after five seconds.
    for (const auto& h : kHints) Find<QWidget>(h.name)->setToolTipDuration(5000);

    // Marker tab: "show" stands in the place of CheckBox34; the page control shows "Marker".
    Box("CheckBox34")->hide();
    Box("CheckBox33")->show();
    pageControl1_->setCurrentIndex(0);
}

void MainWindow::ApplyPeakGroups() {
    valueListEditor1_->setEnabled(true);
    Group("GroupBox4")->setTitle(QStringLiteral("Peaks Set1"));
    Group("GroupBox5")->setTitle(QStringLiteral("Quasi-Peak Measurement Set1"));
    Find<QListWidget>("ListBox1")->show();
    Find<QListWidget>("ListBox2")->show();
    Find<QListWidget>("ListBox7")->hide();
    Find<QListWidget>("ListBox8")->hide();
    Box("CheckBox18")->show();
    Box("CheckBox19")->hide();
}

void MainWindow::ApplyStatusWidths() {
    const QScreen* screen = QGuiApplication::screens().value(0);
    const double ppi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    const std::array<int, 10> widths = StatusPanelWidths(MonitorScaleFactor(this), ppi);
    for (int i = 0; i < 10; ++i) statusPanels_[i]->setFixedWidth(widths[i]);
    // The clock keeps its narrow panel; its font shrinks until a whole time fits inside the frame,
    // so the first digit of the hours is never cut off.
    QLabel* clock = statusPanels_[9];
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
    SetUpPrintGrid(printGrid1_);
    SetUpPrintGrid(printGrid2_);
    ShowGrid(printGridView1_, printGrid1_);
    ShowGrid(printGridView2_, printGrid2_);
    estimatedTime_->clear();
    timeLeft_->clear();
    playButton_->setEnabled(true);
    pauseButton_->setEnabled(false);
    stopButton_->setEnabled(false);
    statusPanels_[0]->clear();
    progressBar1_->setValue(0);

    // Segment lists: Set1's shown, Set2's hidden, both disabled with the single entry "all".
    for (const char* name : {"CheckListBox1", "CheckListBox2"}) {
        auto* list = Find<QListWidget>(name);
        list->clear();
        auto* all = new QListWidgetItem(QStringLiteral("all"), list);
        all->setFlags(all->flags() | Qt::ItemIsUserCheckable);
        all->setCheckState(Qt::Unchecked);
        list->setEnabled(false);
    }
    Find<QListWidget>("CheckListBox2")->hide();
    Box("CheckBox29")->setChecked(true);  // dBuV
    Box("CheckBox30")->setChecked(false);
    Box("CheckBox31")->setChecked(false);
    Box("CheckBox37")->setEnabled(false);  // until a zero compensation is loaded
}

void MainWindow::FillGrids() {
    projectRows_.Clear();
    realtimeRows_ = FillProjectGrid(projectRows_, ctx_.state.Files);
    frame141_->FillRows(ctx_.state.Files);
}

void MainWindow::ApplyViewBoxes() {
    const struct {
        const char* name;
        const char* caption;
    } kView[] = {
        {"CheckBox4", "Set1"},  {"CheckBox5", "Set2"},  {"CheckBox6", "Raw1"},  {"CheckBox7", "Raw2"},
        {"CheckBox8", "Cor"},   {"CheckBox9", "T1S1"},  {"CheckBox10", "T1S2"}, {"CheckBox25", "T2S1"},
        {"CheckBox26", "T2S2"}, {"CheckBox27", "T3S1"}, {"CheckBox28", "T3S2"},
    };
    for (const auto& v : kView) {
        QCheckBox* box = Box(v.name);
        box->setText(QString::fromLatin1(v.caption));
        box->setChecked(QLatin1String(v.name) != QLatin1String("CheckBox8"));
        connect(box, &QCheckBox::toggled, this, &MainWindow::UpdateSeriesVisibility, Qt::UniqueConnection);
    }
    connect(Box("CheckBox24"), &QCheckBox::toggled, this, &MainWindow::UpdateSeriesVisibility,
            Qt::UniqueConnection);
    connect(set1Radio_, &QRadioButton::toggled, this, &MainWindow::UpdateSeriesVisibility,
            Qt::UniqueConnection);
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
    UpdateSeriesVisibility();
}

void MainWindow::UpdateSeriesVisibility() {
    ChartModel& chart = ctx_.chart;
    const struct {
        const char* box;
        std::initializer_list<int> series;
    } kFollow[] = {
        {"CheckBox4", {ChartRole::Set1}},
        {"CheckBox5", {ChartRole::Set2}},
        {"CheckBox6", {ChartRole::Raw1}},
        {"CheckBox7", {ChartRole::Raw2}},
        {"CheckBox8", {ChartRole::Cable, ChartRole::Lisn, ChartRole::Amp, ChartRole::Ant}},
        {"CheckBox9", {ChartRole::Trace1Set1}},
        {"CheckBox10", {ChartRole::Trace1Set2}},
        {"CheckBox25", {ChartRole::Trace2Set1}},
        {"CheckBox26", {ChartRole::Trace2Set2}},
        {"CheckBox27", {ChartRole::Trace3Set1}},
        {"CheckBox28", {ChartRole::Trace3Set2}},
    };
    for (const auto& f : kFollow) {
        const bool on = Box(f.box)->isChecked();
        for (int n : f.series) chart.Series(n).SetActive(on);
    }
    // Segment borders of the chosen set, while "Segm." is ticked.
    const bool borders = Box("CheckBox24")->isChecked();
    const bool set1 = set1Radio_->isChecked();
    chart.Series(ChartRole::SegSet1).SetActive(borders && set1);
    chart.Series(ChartRole::SegSet2).SetActive(borders && !set1);
}

}  // namespace quorvel
