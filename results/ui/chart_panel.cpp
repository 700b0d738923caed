// The chart panel (Panel1): the read-out edits and file-name labels above the chart, the chart
// with its unit and axis boxes, and the row of chart buttons and switches below it.

#include "results/ui/chart_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/core_context.h"
#include "core/layout_rules.h"
#include "core/ui/main_window_widgets.h"
#include "core/utils_waits.h"
#include "measurement/ui/measurement_chart_buttons.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/widgets/ui/eliding_label.h"
#include "platform/widgets/ui/flow_layout.h"
#include "platform/widgets/ui/make_named.h"

namespace quorvel {

namespace {

// The plot's least left margin, which holds the level labels.
constexpr int kChartLeftMargin = 40;
// The room between "Chart:" and "Trace2:".
constexpr int kFileNameGap = 10;
// The long file names: each label this wide and high, the next one this far below.
constexpr int kLongFileNameWidth = 700;
constexpr int kLongFileNameHeight = 15;
constexpr int kLongFileNameGap = 2;

// Keeps the unit boxes ("dBm", "dBpW", "dBuV") in a row in the band above the plot, and the axis
// boxes "log", "L" and "R" in the band below the frequency labels, when the chart changes size:
// none of them covers an axis label or the plot. The frequency axis' two arrows stand at the ends
// of that lower band, the left one before "log", the right one before "R", under the axis' ends.
// Each box is as wide as its caption, measured again when a language gives it another.
class ChartSideBoxes : public QObject {
  public:
    ChartSideBoxes(QWidget* chart, QList<QCheckBox*> boxes, std::array<QWidget*, 2> arrows)
        : QObject(chart), chart_(chart), boxes_(boxes), arrows_(arrows) {
        chart->installEventFilter(this);
        for (QCheckBox* box : boxes_) box->adjustSize();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != chart_) return false;
        if (event->type() == QEvent::LanguageChange) {
            for (QCheckBox* box : boxes_) box->adjustSize();
            Place();
        } else if (event->type() == QEvent::Resize) {
            Place();
        }
        return false;
    }

  private:
    void Place() {
        // boxes_: dBm, dBpW, dBuV, L, R, log
        int x = 5;
        for (int i = 0; i < 3; ++i) {
            boxes_[i]->move(x, 2);
            x += boxes_[i]->width() + 4;
        }
        const int top = chart_->height() - boxes_[5]->height() - 1;
        boxes_[5]->move(20, top);
        boxes_[3]->move(boxes_[5]->geometry().right() + 7, top);
        boxes_[4]->move(chart_->width() - boxes_[4]->width() - 2, top);
        const int arrowTop = top + (boxes_[5]->height() - arrows_[0]->height()) / 2;
        arrows_[0]->move(2, arrowTop);
        arrows_[1]->move(boxes_[4]->x() - 4 - arrows_[1]->width(), arrowTop);
    }

    QWidget* chart_;
    QList<QCheckBox*> boxes_;
    std::array<QWidget*, 2> arrows_;
};

// The colour squares beside one column of view boxes; each row lines up with its box. Painted
// from the current chart colours every time, so a colour change shows at the next repaint.
class LegendSwatchBox : public QWidget {
  public:
    LegendSwatchBox(const ChartModel& chart, int column, int rows, const QWidget* firstBox,
                    const QWidget* secondBox)
        : chart_(chart), column_(column), rows_(rows), firstBox_(firstBox), secondBox_(secondBox) {
        setFixedWidth(15);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::black);
        const int rowDistance = secondBox_->y() - firstBox_->y();
        const int top = firstBox_->y() + (firstBox_->height() - 16) / 2 - y();
        const QList<QColor> colours = LegendSwatchColours(chart_.Colours())[column_];
        for (int row = 0; row < qMin(rows_, int(colours.size())); ++row) {
            const QRect r = SwatchRect(row, rowDistance).translated(0, top);
            if (r.bottom() >= height()) break;
            painter.setBrush(colours[row]);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

  private:
    const ChartModel& chart_;
    int column_;
    int rows_;
    const QWidget* firstBox_;
    const QWidget* secondBox_;
};

// The marker tab with its dotted frame in the active set's colour, down to below "Clear ΔMrk".
class MarkerTabSheet : public QWidget {
  public:
    explicit MarkerTabSheet(std::function<QColor()> frameColour) : frameColour_(std::move(frameColour)) {}
    void SetFrameBottomControl(const QWidget* control) { bottomControl_ = control; }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (bottomControl_ == nullptr) return;
        QPainter painter(this);
        QPen pen(frameColour_(), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRect frame = MarkerTabFrameRect(width() - 1, bottomControl_->geometry().bottom());
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }

  private:
    std::function<QColor()> frameColour_;
    const QWidget* bottomControl_ = nullptr;
};

QCheckBox* MakeMarkerBox(const char* name, const QString& caption) {
    return MakeNamed<QCheckBox>(nullptr, name, caption);
}

QPushButton* MakeMarkerButton(const char* name, const QString& caption) {
    return MakeNamed<QPushButton>(nullptr, name, caption);
}

// The margins of the plot: at least 40 px left for the level labels and 50 px right, which holds
// the half of the text at the frequency axis' end that lies past the axis; above, the row of unit
// boxes and the upper half of the top level label; below, the frequency labels and the row of
// axis boxes.
QMargins ChartMargins(const QCPAxis& frequencyAxis, const QCPAxis& levelAxis, int boxHeight) {
    const int tickLabels = frequencyAxis.offset() + frequencyAxis.tickLengthOut() +
                           frequencyAxis.tickLabelPadding() +
                           QFontMetrics(frequencyAxis.tickLabelFont()).height();
    // The texts at the axis' ends stand 7 px below the axis line in an 8-point font.
    QFont edgeFont = frequencyAxis.tickLabelFont();
    edgeFont.setPointSize(8);
    const int edgeLabels = 7 + QFontMetrics(edgeFont).height();
    const int topLabelHalf = (QFontMetrics(levelAxis.tickLabelFont()).height() + 1) / 2;
    return {kChartLeftMargin, 2 + boxHeight + 2 + topLabelHalf, 50,
            std::max({35, tickLabels, edgeLabels}) + boxHeight + 2};
}

QLineEdit* MakeEdit(const char* name) {
    auto* edit = MakeNamed<QLineEdit>(nullptr, name);
    edit->setReadOnly(true);
    return edit;
}

// The view boxes in the order of their captions, with the series each one shows or hides.
struct ViewBox {
    QCheckBox* ChartPanelControls::*control;
    const char* caption;
    std::initializer_list<int> series;
};

const ViewBox kViewBoxes[] = {
    {&ChartPanelControls::viewSet1, "Set1", {ChartRole::Set1}},
    {&ChartPanelControls::viewSet2, "Set2", {ChartRole::Set2}},
    {&ChartPanelControls::viewRaw1, "Raw1", {ChartRole::Raw1}},
    {&ChartPanelControls::viewRaw2, "Raw2", {ChartRole::Raw2}},
    // The four correction series and the fade and compensation series of both sets.
    {&ChartPanelControls::viewCor,
     "Cor",
     {ChartRole::Cable, ChartRole::Lisn, ChartRole::Amp, ChartRole::Ant, ChartRole::FadeKept1,
      ChartRole::Compensation1, ChartRole::FadeKept2, ChartRole::Compensation2}},
    {&ChartPanelControls::viewT1S1, "T1S1", {ChartRole::Trace1Set1}},
    {&ChartPanelControls::viewT1S2, "T1S2", {ChartRole::Trace1Set2}},
    {&ChartPanelControls::viewT2S1, "T2S1", {ChartRole::Trace2Set1}},
    {&ChartPanelControls::viewT2S2, "T2S2", {ChartRole::Trace2Set2}},
    {&ChartPanelControls::viewT3S1, "T3S1", {ChartRole::Trace3Set1}},
    {&ChartPanelControls::viewT3S2, "T3S2", {ChartRole::Trace3Set2}},
    {&ChartPanelControls::viewMargin1, "Marg1", {ChartRole::Margin1}},
    {&ChartPanelControls::viewMargin2, "Marg2", {ChartRole::Margin2}},
    {&ChartPanelControls::viewMaster, "Master", {ChartRole::Master}},
};

void ShowSeries(ChartModel& chart, const ViewBox& box, bool on) {
    for (int n : box.series) chart.Series(n).SetActive(on);
}

}  // namespace

// The four file-name labels over the chart, in a grid whose row ends at the chart's right edge.
// In two columns, "Chart:" over "Trace1:" on the left and "Trace2:" over "Trace3:" from halfway
// between the row's left and the chart's right edge less the chart's left margin (rounded, halves
// to even), all four as wide as the room before "Trace2:" less the gap. Left to itself the grid
// would start the second column at the row's middle, past that place. In one column (the long
// file names) each label is 700 px wide where the row has that room, else as wide as the row: a
// longer name is elided inside the room there is rather than widening the chart panel, which
// would push the right-hand panel off the screen.
class FileNameGrid : public QGridLayout {
  public:
    void SetTwoColumns(bool on) {
        twoColumns_ = on;
        invalidate();
    }
    void setGeometry(const QRect& rect) override {
        QGridLayout::setGeometry(rect);
        // In the chart panel's coordinates, as the labels are placed.
        const int right = rect.left() + rect.width();
        const int second = RoundHalfEven((rect.left() + right - kChartLeftMargin) / 2.0);
        const int width = twoColumns_ ? std::max(0, second - kFileNameGap - rect.left())
                                      : std::clamp(rect.width(), 0, kLongFileNameWidth);
        for (int i = 0; i < count(); ++i) {
            QWidget* label = itemAt(i)->widget();
            if (label == nullptr) continue;
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            label->setGeometry(twoColumns_ && column == 1 ? second : rect.left(), label->y(), width,
                               label->height());
        }
    }

  private:
    bool twoColumns_ = true;
};

ChartPanel::ChartPanel(CoreContext& core, ChartModel& chart, const RunStrip& runStrip,
                       const MeasurementChartButtons& measurement) {
    Build(core, chart, measurement);
    BuildViewGroup(chart);
    BuildMarkerTab(chart, runStrip);
    BuildMathTab();
    BuildLabelsTab();
    mathTab_ = c_.mathTab;
    labelsTab_ = c_.labelsTab;
    markerTab_ = c_.markerTab;
    panel_ = c_.panel1;
    viewGroup_ = c_.viewGroup;
    ApplyStartState(core);
    ApplyViewBoxes(core, chart);
}

ChartPanel::~ChartPanel() {
    // Only widgets that were never placed are still there.
    delete panel_;
    delete viewGroup_;
    delete markerTab_;
    delete mathTab_;
    delete labelsTab_;
}

// The operand and operation boxes get their items from the trace arithmetic (chart_marks_panel).
void ChartPanel::BuildMathTab() {
    c_.mathTab = MakeNamed<QWidget>(nullptr, "TabSheet4");
    QWidget* tab = c_.mathTab;
    auto* grid = new QGridLayout(tab);
    c_.mathLeft = MakeNamed<QComboBox>(nullptr, "ComboBox2");
    c_.mathOperation = MakeNamed<QComboBox>(nullptr, "ComboBox1");
    c_.mathRight = MakeNamed<QComboBox>(nullptr, "ComboBox3");
    c_.mathCalc = MakeMarkerButton("Button11", QStringLiteral("Calc"));
    grid->addWidget(c_.mathLeft, 0, 0);
    grid->addWidget(c_.mathOperation, 0, 1);
    grid->addWidget(c_.mathRight, 0, 2);
    grid->addWidget(c_.mathCalc, 0, 3);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(4, 1);
}

void ChartPanel::BuildLabelsTab() {
    c_.labelsTab = MakeNamed<QWidget>(nullptr, "TabSheet5");
    QWidget* tab = c_.labelsTab;
    auto* grid = new QGridLayout(tab);
    c_.setLabel = MakeMarkerButton("Button17", QStringLiteral("Set Label"));
    c_.timeStamp = MakeMarkerButton("Button21", QStringLiteral("TimeStamp"));
    c_.projStamp = MakeMarkerButton("Button22", QStringLiteral("ProjStamp"));
    c_.clearLabels = MakeMarkerButton("Button20", QStringLiteral("Clear all"));
    grid->addWidget(c_.setLabel, 0, 0);
    grid->addWidget(c_.timeStamp, 0, 1);
    grid->addWidget(c_.projStamp, 1, 1);
    grid->addWidget(c_.clearLabels, 1, 0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
}

void ChartPanel::BuildMarkerTab(const ChartModel& chart, const RunStrip& runStrip) {
    // The frame takes the colour of the set chosen with the "Set1"/"Set2" radio buttons.
    auto* tab = new MarkerTabSheet([&chart, &runStrip] {
        const ChartColours& c = chart.Colours();
        return runStrip.ChosenSet() == 2 ? c.Set2 : c.Set1;
    });
    tab->setObjectName(QStringLiteral("TabSheet1"));
    c_.markerTab = tab;
    c_.markerNumbers = MakeMarkerBox("CheckBox32", QStringLiteral("M#"));
    c_.markerNumbers->setToolTip(QStringLiteral("Select and click on chart for new marker"));
    c_.markerShow = MakeMarkerBox("CheckBox33", QStringLiteral("show"));
    c_.markerShowOther = MakeMarkerBox("CheckBox34", QStringLiteral("show"));
    c_.vLine = MakeMarkerBox("CheckBox54", QStringLiteral("V Line"));
    c_.clearMarkers = MakeMarkerButton("Button2", QStringLiteral("Clear All"));
    c_.clearLastMarker = MakeMarkerButton("Button5", QStringLiteral("Clear Last"));
    c_.copyMarkers = MakeMarkerButton("Button10", QStringLiteral("Copy Markers"));
    c_.copyMarkers->setToolTip(QStringLiteral("Copy markers to peaks list"));
    c_.markerA = MakeMarkerBox("CheckBox47", QStringLiteral("Mkr A"));
    c_.markerB = MakeMarkerBox("CheckBox48", QStringLiteral("Mkr B"));
    c_.deltaMove = MakeMarkerBox("CheckBox49", QStringLiteral("Move"));
    c_.clearDelta = MakeMarkerButton("Button26", QStringLiteral("Clear \u0394Mrk"));
    // One column on the left edge of "Copy Markers", top to bottom, each control the given number
    // of pixels under the one before; the two "show" boxes share a place (one is shown).
    const struct {
        std::initializer_list<QWidget*> controls;
        int gapAbove;
    } kColumn[] = {
        {{MakeNamed<QLabel>(nullptr, "Label11", QStringLiteral("Marker"))}, 0},
        {{c_.markerNumbers}, 1},
        {{c_.markerShow, c_.markerShowOther}, 1},
        {{c_.vLine}, 1},
        {{c_.clearMarkers}, 2},
        {{c_.clearLastMarker}, 2},
        {{c_.copyMarkers}, 2},
        {{MakeNamed<QLabel>(nullptr, "Label6", QStringLiteral("\u0394 Marker"))}, 20},
        {{c_.markerA}, 2},
        {{c_.markerB}, 2},
        {{c_.deltaMove}, 2},
        {{c_.clearDelta}, 2},
    };
    auto* grid = new QGridLayout(tab);
    markerColumn_ = grid;
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setSpacing(0);
    int row = 0;
    for (const auto& place : kColumn) {
        if (place.gapAbove > 0) {
            grid->setRowMinimumHeight(row, place.gapAbove);
            if (*place.controls.begin() == c_.deltaMove) deltaMoveGapRow_ = row;
            ++row;
        }
        for (QWidget* control : place.controls) grid->addWidget(control, row, 0, Qt::AlignLeft);
        ++row;
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    tab->SetFrameBottomControl(c_.clearDelta);
    connect(&runStrip, &RunStrip::ChosenSetChanged, tab, [tab] { tab->update(); });
}

void ChartPanel::BuildViewGroup(ChartModel& chart) {
    c_.viewGroup = MakeNamed<QGroupBox>(nullptr, "GroupBox1", QStringLiteral("View (on/off)"));
    auto* viewGrid = new QGridLayout(c_.viewGroup);
    viewGrid->setContentsMargins(4, 2, 4, 2);
    viewGrid->setVerticalSpacing(0);
    const struct {
        QCheckBox* ChartPanelControls::*control;
        const char* name;
        int row;
        int col;
    } kViewBoxes[] = {
        {&ChartPanelControls::viewSet1, "CheckBox4", 0, 0},
        {&ChartPanelControls::viewSet2, "CheckBox5", 1, 0},
        {&ChartPanelControls::viewRaw1, "CheckBox6", 2, 0},
        {&ChartPanelControls::viewRaw2, "CheckBox7", 3, 0},
        {&ChartPanelControls::viewT1S1, "CheckBox9", 0, 1},
        {&ChartPanelControls::viewT1S2, "CheckBox10", 1, 1},
        {&ChartPanelControls::viewMargin1, "CheckBox13", 2, 1},
        {&ChartPanelControls::viewMargin2, "CheckBox14", 3, 1},
        {&ChartPanelControls::viewCor, "CheckBox8", 4, 1},
        {&ChartPanelControls::viewT2S1, "CheckBox25", 0, 2},
        {&ChartPanelControls::viewT2S2, "CheckBox26", 1, 2},
        {&ChartPanelControls::viewT3S1, "CheckBox27", 2, 2},
        {&ChartPanelControls::viewT3S2, "CheckBox28", 3, 2},
        {&ChartPanelControls::viewMaster, "CheckBox16", 4, 0},
        {&ChartPanelControls::viewMath, "CheckBox40", 4, 2},
    };
    // Box columns 1, 3 and 5; the colour squares stand left of them in 0, 2 and 4.
    for (const auto& v : kViewBoxes) {
        c_.*v.control = MakeNamed<QCheckBox>(nullptr, v.name, QString());
        viewGrid->addWidget(c_.*v.control, v.row, 2 * v.col + 1);
    }
    // A square beside each box of one series, in its colour: the margins take their limits'
    // colours and "Math" is red. "Cor" (four series) and "Master" have none.
    constexpr int kSwatchRows[3] = {4, 4, 5};
    for (int col = 0; col < 3; ++col)
        viewGrid->addWidget(new LegendSwatchBox(chart, col, kSwatchRows[col], c_.viewSet1, c_.viewSet2), 0,
                            2 * col, 5, 1);
}

void ChartPanel::ApplyViewBoxes(CoreContext& core, ChartModel& chart) {
    // Each box shows or hides its own series and nothing else.
    for (const ViewBox& v : kViewBoxes) {
        QCheckBox* box = c_.*v.control;
        box->setText(QString::fromLatin1(v.caption));
        // "Cor" and the developer's "Master" start unticked.
        box->setChecked(v.control != &ChartPanelControls::viewCor &&
                        v.control != &ChartPanelControls::viewMaster);
        connect(box, &QCheckBox::toggled, this, [&chart, &v](bool on) { ShowSeries(chart, v, on); });
        ShowSeries(chart, v, box->isChecked());
    }
    c_.viewMaster->setVisible(core.state.DeveloperMode);
    // "Math" shows the result of the trace arithmetic; it starts hidden.
    c_.viewMath->setText(QStringLiteral("Math"));
    c_.viewMath->setChecked(false);
    connect(c_.viewMath, &QCheckBox::toggled, this,
            [&chart](bool on) { chart.Series(ChartRole::Math).SetActive(on); });
}

void ChartPanel::Build(CoreContext& core, ChartModel& chart, const MeasurementChartButtons& measurement) {
    c_.panel1 = MakeNamed<QWidget>(nullptr, "Panel1");
    auto* column = new QVBoxLayout(c_.panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    // Cursor read-outs: Edit1, then Edit2 (Set1) and Edit3 (Set2), each with its trace selector
    // inside its right end; then the file names of the chart and the reference traces.
    auto* readOut = new QHBoxLayout;
    readOut->setSpacing(0);
    QLineEdit* edit1 = MakeEdit("Edit1");
    c_.readOutFreq = edit1;
    edit1->setFixedWidth(110);
    readOut->addWidget(edit1);
    const int selectorWidth = c_.panel1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    auto addReadOut = [&](const char* editName, const char* selectorName, int gap, QLineEdit*& control) {
        readOut->addSpacing(gap);
        QLineEdit* edit = MakeEdit(editName);
        control = edit;
        edit->setFixedWidth(selectorWidth + 130);
        auto* selector = MakeNamed<QComboBox>(edit, selectorName);
        selector->setGeometry(edit->width() - selectorWidth - 2, 0, selectorWidth, edit->sizeHint().height());
        selector->hide();
        readOut->addWidget(edit);
        return selector;
    };
    c_.traceSelector4 = addReadOut("Edit2", "ComboBox4", 5, c_.readOutSet1);
    c_.traceSelector5 = addReadOut("Edit3", "ComboBox5", 2, c_.readOutSet2);
    readOut->addSpacing(10);
    fileNames_ = new FileNameGrid;
    fileNames_->setContentsMargins(0, 0, 0, 0);
    fileNames_->setVerticalSpacing(0);
    c_.fileNameLabels = {MakeNamed<ElidingLabel>(nullptr, "Label1", QStringLiteral("Chart:")),
                         MakeNamed<ElidingLabel>(nullptr, "Label7", QStringLiteral("Trace1:")),
                         MakeNamed<ElidingLabel>(nullptr, "Label9", QStringLiteral("Trace2:")),
                         MakeNamed<ElidingLabel>(nullptr, "Label10", QStringLiteral("Trace3:"))};
    // "Chart:" over "Trace1:" on the left, "Trace2:" over "Trace3:" from the middle (FileNameGrid).
    const std::pair<int, int> cells[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (size_t i = 0; i < 4; ++i) {
        QLabel* label = c_.fileNameLabels[i];
        // A long file name is elided inside the label rather than widening the panel.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        fileNames_->addWidget(label, cells[i].first, cells[i].second);
    }
    readOut->addLayout(fileNames_, 1);
    column->addLayout(readOut);
    // The places the Options window's long file names go back to.
    fileNamesSpacing_ = fileNames_->verticalSpacing();
    for (int i = 0; i < 4; ++i) chartLabelBounds_[static_cast<size_t>(i)] = FileLabelPlace(i);

    c_.chart1 = MakeNamed<ChartWidget>(nullptr, "Chart1", chart);
    c_.chart1->setFocusPolicy(Qt::NoFocus);
    c_.chart1->setMinimumSize(400, 250);
    column->addWidget(c_.chart1, 1);
    const auto sideBox = [this](const char* name, const char* caption) {
        QCheckBox* box = MakeNamed<QCheckBox>(c_.chart1, name, QString::fromLatin1(caption));
        box->setAttribute(Qt::WA_TranslucentBackground);
        return box;
    };
    c_.unitDbm = sideBox("CheckBox31", "dBm");
    c_.unitDbpw = sideBox("CheckBox30", "dBpW");
    c_.unitDbuv = sideBox("CheckBox29", "dBuV");
    c_.edgeLeft = sideBox("CheckBox41", "L");
    c_.edgeRight = sideBox("CheckBox42", "R");
    c_.logAxis = sideBox("CheckBox2", "log");
    const QList<QCheckBox*> side{c_.unitDbm, c_.unitDbpw, c_.unitDbuv, c_.edgeLeft, c_.edgeRight, c_.logAxis};
    // The arrows scroll the frequency axis (MainChart binds them); hidden unless ENA_ARROWS.
    const auto arrow = [this](const char* name, Qt::ArrowType type) {
        auto* button = MakeNamed<QToolButton>(c_.chart1, name);
        button->setArrowType(type);
        button->setAutoRaise(true);
        button->setFixedSize(16, 16);
        button->hide();
        return button;
    };
    c_.axisArrowLeft = arrow("AxisArrowLeft", Qt::LeftArrow);
    c_.axisArrowRight = arrow("AxisArrowRight", Qt::RightArrow);
    new ChartSideBoxes(c_.chart1, side, {c_.axisArrowLeft, c_.axisArrowRight});
    // Tab as they stand: the units at the top, then "log", "L" and "R" along the bottom.
    QWidget::setTabOrder(c_.unitDbuv, c_.logAxis);
    QWidget::setTabOrder(c_.logAxis, c_.edgeLeft);
    c_.chart1->axisRect()->setMinimumMargins(
        ChartMargins(*c_.chart1->xAxis, *c_.chart1->yAxis, c_.unitDbm->height()));

    // The chart's buttons and switches, each sized to its caption, in a row under the chart that
    // wraps where the chart panel is narrower than the row.
    auto* row = MakeNamed<FlowRow>(nullptr, "ChartButtons", 0, 1);
    FlowLayout* buttons = &row->Flow();
    // The measurement's "Clr Zero", "Displ. Peaks" and "Clr Peaks" stand after "Clr All", its
    // "MaxFilter" first among the switches.
    const struct {
        QPushButton* ChartPanelControls::*control;
        const char* name;
        const char* caption;
    } kButtons[] = {
        {&ChartPanelControls::undoZoom, "Button3", "Undo Zoom"},
        {&ChartPanelControls::clearChart, "Button12", "Clr Chart"},
        {&ChartPanelControls::clearTraces, "Button13", "Clr Traces"},
        {&ChartPanelControls::clearAll, "Button4", "Clr All"},
        {nullptr, nullptr, nullptr},
        {&ChartPanelControls::clearHarmonics, "Button25", "Clr Harm."},
        {&ChartPanelControls::restoreGrid, "Button7", "restore printgrid"},
    };
    for (const auto& b : kButtons) {
        if (b.control == nullptr) {
            for (QWidget* button : measurement.RowButtons()) buttons->addWidget(button);
            continue;
        }
        c_.*b.control = MakeNamed<mw::FittedButton>(nullptr, b.name, QString::fromLatin1(b.caption));
        buttons->addWidget(c_.*b.control);
    }
    c_.restoreGrid->setVisible(core.state.DeveloperMode);
    buttons->AddGap(20);
    buttons->addWidget(measurement.MaxFilterBox());
    const struct {
        QCheckBox* ChartPanelControls::*control;
        const char* name;
        const char* caption;
    } kBoxes[] = {
        {&ChartPanelControls::harmonics, "CheckBox20", "Harm."},
        {&ChartPanelControls::magnify, "CheckBox23", "Magnify"},
        {&ChartPanelControls::showPeakNumbers, "CheckBox15", "Show Pk#"},
        {&ChartPanelControls::zoomY, "CheckBox12", "Zoom Y Axis"},
        {&ChartPanelControls::khzMhz, "CheckBox11", "kHz/MHz"},
        {&ChartPanelControls::segInfo, "CheckBox51", "Seg Info"},
        {&ChartPanelControls::snap, "CheckBox53", "Snap"},
        {&ChartPanelControls::legend, "CheckBox43", "Legend"},
    };
    for (const auto& b : kBoxes) {
        c_.*b.control = MakeNamed<mw::FittedCheckBox>(nullptr, b.name, QString::fromLatin1(b.caption));
        buttons->addWidget(c_.*b.control);
    }
    connect(c_.snap, &QCheckBox::toggled, this, &ChartPanel::SnapToggled);
    column->addWidget(row);
}

void ChartPanel::ApplyStartState(CoreContext& core) {
    const struct {
        QPushButton* ChartPanelControls::*control;
        const char* hint;
    } kHints[] = {
        {&ChartPanelControls::undoZoom, "restore base scaling"},
        {&ChartPanelControls::clearChart, "clear set1 set2 zero peaks"},
        {&ChartPanelControls::clearTraces, "clear trace1 trace2 trace3"},
        {&ChartPanelControls::clearAll, "clear margin cable lisn amp ant set1 set2 traces peaks marker"},
        {&ChartPanelControls::clearHarmonics, "clear harmonic lines"},
    };
    for (const auto& h : kHints) (c_.*h.control)->setToolTip(QString::fromLatin1(h.hint));
    c_.unitDbuv->setChecked(true);
    c_.unitDbpw->setChecked(false);
    c_.unitDbm->setChecked(false);
    const Settings& s = core.settings;
    // The trace selectors inside the Set1 and Set2 read-outs.
    if (s.ENA_MEASURE_PLUS) {
        c_.traceSelector4->show();
        c_.traceSelector5->show();
    }
    c_.segInfo->setVisible(s.Show_Seg_Info);
    // Marker page: "show" stands in the place of CheckBox34; "Move" as the expert setting says.
    c_.markerShowOther->hide();
    c_.markerShow->show();
    c_.deltaMove->setVisible(s.ENA_DELTABOXMOVE);
    // Without "Move" its gap goes too: "Clear ΔMrk" stands 2 px under "Mkr B".
    markerColumn_->setRowMinimumHeight(deltaMoveGapRow_, s.ENA_DELTABOXMOVE ? 2 : 0);
    c_.legend->setVisible(s.Chart1Legend);
}

ChartLabelBound ChartPanel::FileLabelPlace(int i) const {
    QLabel* label = c_.fileNameLabels[static_cast<size_t>(i)];
    ChartLabelBound place;
    int rowSpan = 0;
    int columnSpan = 0;
    fileNames_->getItemPosition(fileNames_->indexOf(label), &place.row, &place.column, &rowSpan, &columnSpan);
    place.minimum = label->minimumSize();
    place.maximum = label->maximumSize();
    return place;
}

void ChartPanel::ShowLongFileNames(bool on) {
    // The labels stand above the chart rather than on it, so the chart's top follows them: the
    // layout gives the chart what the labels leave.
    for (QLabel* label : c_.fileNameLabels) fileNames_->removeWidget(label);
    for (int i = 0; i < 4; ++i) {
        QLabel* label = c_.fileNameLabels[static_cast<size_t>(i)];
        if (on) {
            fileNames_->addWidget(label, i, 0);
            // 15 px high, or as high as the font needs, so no line is cut; as wide as the grid
            // places it (FileNameGrid: 700 px, never wider than the row). No maximum width of
            // their own: capped, they would leave the rest of a wide row to the row's gaps, and the
            // read-outs left of them would move apart.
            const int height = std::max(kLongFileNameHeight, label->sizeHint().height());
            label->setMinimumSize(0, height);
            label->setMaximumSize(QWIDGETSIZE_MAX, height);
        } else {
            const ChartLabelBound& b = chartLabelBounds_[static_cast<size_t>(i)];
            fileNames_->addWidget(label, b.row, b.column);
            label->setMinimumSize(b.minimum);
            label->setMaximumSize(b.maximum);
        }
    }
    fileNames_->setVerticalSpacing(on ? kLongFileNameGap : fileNamesSpacing_);
    fileNames_->SetTwoColumns(!on);
    // The labels take their places at once, not at the next layout pass of the event loop.
    c_.panel1->layout()->activate();
}

void ChartPanel::SetUnitBoxesVisible(bool visible) {
    for (QCheckBox* box : {c_.unitDbm, c_.unitDbpw, c_.unitDbuv}) box->setVisible(visible);
}

bool ChartPanel::ViewBoxTicked(LegendBox box) const {
    const QCheckBox* boxes[] = {nullptr,     c_.viewSet1, c_.viewSet2, c_.viewRaw1, c_.viewRaw2, c_.viewCor,
                                c_.viewT1S1, c_.viewT1S2, c_.viewT2S1, c_.viewT2S2, c_.viewT3S1, c_.viewT3S2};
    const QCheckBox* b = boxes[static_cast<int>(box)];
    return b != nullptr && b->isChecked();
}

bool ChartPanel::SnapTicked() {
    return c_.snap->isChecked();
}

void ChartPanel::SetReadOutColour(int set, const QColor& colour) {
    QLineEdit* readOut = set == 1 ? c_.readOutSet1 : c_.readOutSet2;
    QPalette palette = readOut->palette();
    palette.setColor(QPalette::Text, colour);
    readOut->setPalette(palette);
}

void ChartPanel::SetMarkerNumberColour(const QColor& colour) {
    QCheckBox* box = c_.markerNumbers;
    // A button's own background role is the button colour; the box's background is its window.
    box->setBackgroundRole(QPalette::Window);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    box->setAutoFillBackground(true);
}

void ChartPanel::DrawMarkerTabFrame() {
    // The tab paints its frame in the active set's colour from the chart colours.
    c_.markerTab->update();
}

void ChartPanel::RedrawVLine() {
    QCheckBox* box = c_.vLine;
    if (!box->isChecked()) return;
    box->setChecked(false);
    box->setChecked(true);
}

}  // namespace quorvel
