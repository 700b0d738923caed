/*
 * Drives the main QCustomPlot chart. It installs the frequency and level tickers and the overlay
 * painter, and wires the chart panel's boxes, buttons and shortcuts to the chart, view, display
 * and marks state. Mouse presses, moves and releases become read-outs, rubber-band zooms and axis
 * scrolling. Most changes end in Refresh, which syncs the unit boxes and the ticker's log setting
 * before the plot repaints. BeforeReplot sets the segment marks, chart labels and delta box before
 * each replot, and a queued reaction to ChartModel::Changed rechecks decades and unit boxes after
 * ranges set by other code.
 */
#include "results/ui/main_chart.h"

#include <qcustomplot.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRubberBand>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "datafiles/editor_state.h"
#include "measurement/measurement_context.h"
#include "measurement/ui/measurement_chart_buttons.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/widgets/ui/make_named.h"
#include "platform/widgets/value_list_model.h"
#include "results/chart_readout.h"
#include "results/ui/chart_label_items.h"
#include "results/ui/chart_overlay_painter.h"
#include "results/ui/chart_panel.h"
#include "results/ui/chart_tickers.h"

namespace quorvel {

namespace {

// A trace selector sits inside the right end of its read-out box: it keeps that end when it widens.
void SetSelectorWidth(QComboBox* box, int width) {
    // Fixing the width alone would keep the left edge, so the box is moved as well.
    box->setFixedWidth(width);
    // With a 200 px parent and a width of 100, the box moves to x 98, so its right edge stays 2 px
    // inside the read-out box.
    if (QWidget* edit = box->parentWidget()) box->move(edit->width() - width - 2, box->y());
}

constexpr int kHarmonicModePositive = 164;  // "Info: harm mode positive"
constexpr int kHarmonicModeNegative = 165;  // "Info: harm mode negativ"

// The magnifier: a round lens showing the chart beneath it twice as large.
class Lens : public QWidget {
  public:
    explicit Lens(QCustomPlot* plot) : QWidget(plot), plot_(plot) {
        setObjectName(QStringLiteral("Magnify"));
        // Mouse events pass through the lens to the plot, so the lens never takes the chart's
        // presses or moves.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A square about 150 px across, hidden until the magnify box is ticked.
        setGeometry(QRect(QPoint(400, 50), QPoint(550, 200)));
        hide();
    }
    void TakeSource() {
        // taking_ stops a nested call while the plot is rendered into the pixmap; a hidden lens
        // takes no picture.
        if (!isVisible() || taking_) return;
        taking_ = true;
        source_ = plot_->toPixmap(plot_->width(), plot_->height());
        taking_ = false;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setClipPath(circle);
        // from is the middle half of the lens's own area, in plot pixels, and drawing it over the
        // whole lens doubles it. A 151 px lens centred at 475,125 takes a 75.5 px square starting
        // at 437.25,87.25.
        const QRect area = geometry();
        const QRectF from(area.center().x() - area.width() / 4.0, area.center().y() - area.height() / 4.0,
                          area.width() / 2.0, area.height() / 2.0);
        if (!source_.isNull()) p.drawPixmap(QRectF(rect()), source_, from);
        p.setClipping(false);
        p.setPen(QPen(Qt::black, 2));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

  private:
    QCustomPlot* plot_;
    QPixmap source_;
    bool taking_ = false;
};

}  // namespace

// The object is a child of the plot widget, so Qt deletes it together with the plot.
MainChart::MainChart(MainChartContext context) : QObject(context.window.Chart()), ctx_(context) {
    plot_ = ctx_.window.Chart();
    // The frequency ticker is also handed to the overlay through data(), so the overlay can read
    // its LastTicks.
    frequencyTicker_.reset(new FrequencyTicker(ctx_.view));
    levelTicker_.reset(new LevelTicker(ctx_.display));
    // The level ticker measures label crowding against the left axis's rect height and tick label
    // font.
    levelTicker_->SetAxis(plot_->yAxis);
    frequencyTicker_->SetLogarithmic(ctx_.chart.BottomAxis().Logarithmic());
    plot_->SetAxisTickers(frequencyTicker_, levelTicker_);
    // Axis limits are set by code only.
    plot_->setInteractions(QCP::Interactions());
    overlay_ = new ChartOverlayPainter(*plot_, ctx_.chart, ctx_.marks, ctx_.view, frequencyTicker_.data());
    overlay_->SetBoxes(this);
    MakeTools();
    ConnectUnitBoxes();
    ConnectAxisBoxes();
    ConnectClearCommands();
    ConnectSegmentLists();
    ConnectKeys();
    connect(plot_, &QCustomPlot::mousePress, this, &MainChart::OnMousePress);
    connect(plot_, &QCustomPlot::mouseMove, this, &MainChart::OnMouseMove);
    connect(plot_, &QCustomPlot::mouseRelease, this, &MainChart::OnMouseRelease);
    connect(plot_, &QCustomPlot::beforeReplot, this, &MainChart::BeforeReplot);
    // A range set elsewhere (chart files, the editor) is checked for its decades once it settles.
    connect(&ctx_.chart, &ChartModel::Changed, this, [this] {
        // Queued, so the decade check and unit state run after the current change has finished,
        // not inside the Changed signal.
        QMetaObject::invokeMethod(
            this,
            [this] {
                AfterRangeChange();
                // A limit file read resets the unit (and may hide the boxes) without a click.
                ShowUnitState();
            },
            Qt::QueuedConnection);
    });
    plot_->setMouseTracking(true);
    Refresh();
}

MainChart::~MainChart() = default;

QWidget* MainChart::Lens() const {
    return lens_;
}

// ---- Boxes of the chart panel --------------------------------------------------------------------

void MainChart::ConnectUnitBoxes() {
    const ChartPanelControls& p = ctx_.panel.Controls();
    QCheckBox* boxes[3] = {p.unitDbuv, p.unitDbpw, p.unitDbm};
    // Index i of this array matches unit[i] in UnitBoxClicked: 0 is dBuV, 1 dBpW, 2 dBm.
    for (int i = 0; i < 3; ++i)
        connect(boxes[i], &QCheckBox::clicked, this, [this, i](bool ticked) { UnitBoxClicked(i, ticked); });
}

void MainChart::UnitBoxClicked(int which, bool ticked) {
    const ChartPanelControls& p = ctx_.panel.Controls();
    QCheckBox* boxes[3] = {p.unitDbuv, p.unitDbpw, p.unitDbm};
    // Clicking the ticked box unticks it; it is ticked again with its signals blocked, so the unit
    // stays as it was.
    if (!ticked) {
        // The group always keeps one box ticked.
        const QSignalBlocker block(boxes[which]);
        boxes[which]->setChecked(true);
        return;
    }
    // The blockers keep toggled from firing on the boxes while they are set one by one.
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(boxes[i]);
        boxes[i]->setChecked(i == which);
    }
    const LevelUnitBox unit[3] = {LevelUnitBox::Dbuv, LevelUnitBox::Dbpw, LevelUnitBox::Dbm};
    // The new unit goes into the display state and the left axis. Refresh then sets the boxes
    // again from that state through ShowUnitState.
    TickLevelUnitBox(ctx_.display, ctx_.chart.LeftAxis(), unit[which]);
    Refresh();
}

void MainChart::ShowUnitState() {
    const ChartPanelControls& p = ctx_.panel.Controls();
    // The ticks come from the display state's CheckBox29..31 flags, not from the widgets, so the
    // boxes follow changes made to that state elsewhere.
    const std::pair<QCheckBox*, bool> boxes[3] = {{p.unitDbuv, ctx_.display.CheckBox29},
                                                  {p.unitDbpw, ctx_.display.CheckBox30},
                                                  {p.unitDbm, ctx_.display.CheckBox31}};
    for (const auto& [box, ticked] : boxes) {
        const QSignalBlocker block(box);
        box->setChecked(ticked);
        box->setVisible(ctx_.display.UnitBoxesVisible);
    }
}

void MainChart::ConnectAxisBoxes() {
    const ChartPanelControls& p = ctx_.panel.Controls();
    // The start-up state is set with signals blocked, so LogBoxClicked does not run.
    SetLogBox(ctx_.view.LogTicked);
    p.khzMhz->setChecked(ctx_.view.KhzMhzTicked);
    p.edgeLeft->setChecked(true);
    p.edgeRight->setChecked(true);
    connect(p.logAxis, &QCheckBox::clicked, this, &MainChart::LogBoxClicked);
    // The chart is refreshed under the wait cursor after the kHz/MHz flag changes.
    connect(p.khzMhz, &QCheckBox::clicked, this, [this](bool ticked) {
        ctx_.view.KhzMhzTicked = ticked;
        WithHourglass([this] { Refresh(); });
    });
    for (QCheckBox* box : {p.edgeLeft, p.edgeRight})
        connect(box, &QCheckBox::clicked, this, [this] { Refresh(); });
    // The box only leaves the keyboard's tab order; the zoom reads it.
    connect(p.zoomY, &QCheckBox::clicked, this, [box = p.zoomY] { box->setFocusPolicy(Qt::NoFocus); });
    connect(p.showPeakNumbers, &QCheckBox::toggled, this, [this](bool ticked) {
        ctx_.marks.ShowPeakNumbers = ticked;
        Refresh();
    });
    p.legend->setVisible(ctx_.core.settings.Chart1Legend);
    connect(p.legend, &QCheckBox::toggled, this, [this](bool ticked) {
        plot_->legend->setVisible(ticked);
        plot_->replot();
    });
    connect(p.magnify, &QCheckBox::toggled, this, [this](bool ticked) {
        const ChartPanelControls& p = ctx_.panel.Controls();
        // Clicks under the lens set no marks.
        for (QWidget* w : std::initializer_list<QWidget*>{p.harmonics, p.markerA, p.markerB, p.deltaMove})
            if (w) w->setEnabled(!ticked);
        lens_->setVisible(ticked);
        // The lens takes a fresh picture at once instead of waiting for the next replot.
        if (ticked) static_cast<quorvel::Lens*>(lens_.data())->TakeSource();
    });
    // Shift and a press on "Harm." switch the harmonic mode; the click that follows ticks the box.
    p.harmonics->installEventFilter(this);
    harmonicsBox_ = p.harmonics;
    // Ticking Harm. unticks the marker A, marker B and delta-move boxes; unticking it changes
    // nothing else.
    connect(p.harmonics, &QCheckBox::toggled, this, [this](bool ticked) {
        if (!ticked) return;
        const ChartPanelControls& p = ctx_.panel.Controls();
        for (QCheckBox* box : {p.markerA, p.markerB, p.deltaMove})
            if (box) box->setChecked(false);
    });
}

void MainChart::EndClickModes() {
    const ChartPanelControls& p = ctx_.panel.Controls();
    if (p.markerTab) p.markerTab->update();
    // Null entries are skipped, and every other listed box is unticked.
    for (QCheckBox* box : {p.harmonics, p.markerA, p.markerB, p.deltaMove, p.markerNumbers})
        if (box) box->setChecked(false);
}

void MainChart::SetLogBox(bool ticked) {
    QCheckBox* box = ctx_.panel.Controls().logAxis;
    const QSignalBlocker block(box);
    box->setChecked(ticked);
}

void MainChart::LogBoxClicked(bool ticked) {
    if (ticked)
        TickLogBox(ctx_.view, ctx_.chart.BottomAxis());
    else
        UntickLogBox(ctx_.view, ctx_.chart.BottomAxis());
    // The box is then set from LogTicked, so it shows what the view state holds after the call,
    // not simply what was clicked.
    SetLogBox(ctx_.view.LogTicked);
    AfterRangeChange();
    Refresh();
}

void MainChart::AfterRangeChange() {
    // When the range falls back from log mode, the box is unticked with its signals blocked, so
    // LogBoxClicked is not re-entered.
    if (CheckDecadeFallBack(ctx_.view, ctx_.chart.BottomAxis())) SetLogBox(false);
}

void MainChart::ShowEn61000Annotation() {
    chartTool7_->setVisible(true);
    plot_->replot();
}

void MainChart::HideEn61000Annotation() {
    chartTool7_->setVisible(false);
    plot_->replot();
}

void MainChart::Refresh() {
    ShowUnitState();
    frequencyTicker_->SetLogarithmic(ctx_.chart.BottomAxis().Logarithmic());
    // The log setting is given to the ticker before the plot refreshes, so the next tick
    // generation matches the axis.
    plot_->Refresh();
}

void MainChart::RepaintChart() {
    Refresh();
}

void MainChart::WithHourglass(const std::function<void()>& work) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The override cursor is restored as soon as work returns.
    work();
    QGuiApplication::restoreOverrideCursor();
}

// ---- "Undo Zoom" and the clear commands ----------------------------------------------------------

void MainChart::UndoZoomClicked() {
    // So the undo that follows does not bring back a fade's view.
    ctx_.measurementButtons.SetFadeTicked(false);
    const ValueListModel& rows = ctx_.projectRows;
    // By the keys as the grid shows them: a language translates them.
    const ProjectRowKeys& keys = ctx_.core.rowKeys;
    // The high, low, chart start and chart stop rows of the grid give the limits for the left and
    // bottom axes.
    ApplyUndoZoomRows(ctx_.chart.LeftAxis(), ctx_.chart.BottomAxis(),
                      {rows.ValueOf(keys.High), rows.ValueOf(keys.Low), rows.ValueOf(keys.ChartStart),
                       rows.ValueOf(keys.ChartStop)});
    // A box ticked already is not ticked again (its ticking would report the axis a second time).
    if (ctx_.view.LogModeSuspended && !ctx_.view.LogTicked) {
        TickLogBox(ctx_.view, ctx_.chart.BottomAxis());
        SetLogBox(ctx_.view.LogTicked);
    }
    // Also drops a pending drag zoom by restoring its saved limits, then runs OnChartUndoZoom and
    // the decade check.
    UndoMouseZoom();
}

void MainChart::ConnectClearCommands() {
    const ChartPanelControls& p = ctx_.panel.Controls();
    connect(p.undoZoom, &QPushButton::clicked, this, &MainChart::UndoZoomClicked);
    // Each clear command runs under the wait cursor and ends in Refresh.
    connect(p.clearChart, &QPushButton::clicked, this, [this] { WithHourglass([this] { ClearChart(); }); });
    connect(p.clearTraces, &QPushButton::clicked, this, [this] { WithHourglass([this] { ClearTraces(); }); });
    connect(p.clearAll, &QPushButton::clicked, this, [this] { WithHourglass([this] { ClearAll(); }); });
    // The developer's "restore printgrid": both print grids anew from the peak lists.
    connect(p.restoreGrid, &QPushButton::clicked, this,
            [this] { ctx_.measurement.peakLists.RebuildPrintGrid(); });
}

namespace {

void ResetFileLabel(QLabel* label, const char* caption) {
    label->setText(QString::fromLatin1(caption));
    label->setToolTip(QString());
}

}  // namespace

void MainChart::ClearPeakDisplay() {
    ctx_.measurement.peaks->ClearPeakList(1);
    ctx_.measurement.peaks->ClearPeakList(2);
}

void MainChart::ClearChart() {
    ResetFileLabel(ctx_.panel.Controls().fileNameLabels[0], "Chart:");
    ClearSeries(ctx_.chart, ClearChartSeries());
    ClearPeakDisplay();
    Refresh();
}

void MainChart::ClearTraces() {
    const auto& labels = ctx_.panel.Controls().fileNameLabels;
    ResetFileLabel(labels[1], "Trace1:");
    ResetFileLabel(labels[2], "Trace2:");
    ResetFileLabel(labels[3], "Trace3:");
    ClearSeries(ctx_.chart, ClearTracesSeries());
    Refresh();
}

void MainChart::ClearAll() {
    const auto& labels = ctx_.panel.Controls().fileNameLabels;
    const char* captions[4] = {"Chart:", "Trace1:", "Trace2:", "Trace3:"};
    // labels[0..3] get back "Chart:", "Trace1:", "Trace2:" and "Trace3:", as ClearChart and
    // ClearTraces do separately.
    for (int i = 0; i < 4; ++i) ResetFileLabel(labels[size_t(i)], captions[i]);
    ValueListModel& rows = ctx_.projectRows;
    const ProjectRowKeys& keys = ctx_.core.rowKeys;
    // Ten grid rows, looked up by their translated keys, are set to "none"; the two margins are
    // set to "0" after them.
    for (const QString* key :
         {&keys.Limit1, &keys.Limit2, &keys.CableCor, &keys.LisnCor, &keys.AmpCor, &keys.AntCor,
          &keys.Seg1Sweep, &keys.Seg2Sweep, &keys.Seg1RealTime, &keys.Seg2RealTime})
        rows.SetValueOf(*key, QStringLiteral("none"));
    rows.SetValueOf(keys.Margin1, QStringLiteral("0"));
    rows.SetValueOf(keys.Margin2, QStringLiteral("0"));
    // The series are cleared after the grid rows, then the peaks, the marks and both extra limit
    // series.
    ClearSeries(ctx_.chart, ClearAllSeries());
    ClearPeakDisplay();
    ClearAllMarks(ctx_.marks);
    ClearExtraLimitSeries(ctx_.chart, 1);
    ClearExtraLimitSeries(ctx_.chart, 2);
    Refresh();
}

// ---- Segment lists and keys --------------------------------------------------------------------

void MainChart::ConnectSegmentLists() {
    // The segment borders of the chosen set, while "Segm." is ticked.
    const auto borders = [this] {
        // When Segm. is ticked, exactly one border series is active, and none when it is not. Any
        // chosen set other than 1 counts as set 2, so ticked with set 2 activates only SegSet2.
        const bool on = ctx_.runStrip.SegmentsTicked();
        const bool set1 = ctx_.runStrip.ChosenSet() == 1;
        ctx_.chart.Series(ChartRole::SegSet1).SetActive(on && set1);
        ctx_.chart.Series(ChartRole::SegSet2).SetActive(on && !set1);
    };
    connect(&ctx_.runStrip, &RunStrip::SegmentsToggled, this, borders);
    connect(&ctx_.runStrip, &RunStrip::ChosenSetChanged, this, borders);
    // Run once here so the series match the strip at start-up.
    borders();
}

void MainChart::ConnectKeys() {
    // Both shortcuts belong to the main window, so they work wherever the focus is inside it.
    auto* ctrlJ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), &ctx_.window);
    connect(ctrlJ, &QShortcut::activated, this, &MainChart::ToggleExtraLimitLines);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), &ctx_.window);
    connect(f5, &QShortcut::activated, this, &MainChart::RepaintChart);
}

void MainChart::ToggleExtraLimitLines() {
    ToggleExtraLimits(ctx_.chart, ctx_.view);
    Refresh();
}

bool MainChart::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Opening a selector's list widens its box to 100 px. Closing it narrows the box back to its
    // button: the scroll bar extent plus 2.
    for (const SelectorPopup& selector : selectorPopups_) {
        if (watched != selector.popup || (type != QEvent::Show && type != QEvent::Hide)) continue;
        const int narrow = plot_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
        SetSelectorWidth(selector.box, type == QEvent::Show ? 100 : narrow);
    }
    // The event is not consumed, so the press still reaches the box and the click goes on as
    // usual.
    if (watched == harmonicsBox_ && type == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier)) {
        static_cast<QCheckBox*>(harmonicsBox_)->setChecked(false);
        ctx_.marks.HarmonicMode = !ctx_.marks.HarmonicMode;
        MainMessagePanel().AddMessage(
            kMessageBlack,
            MessageText(ctx_.marks.HarmonicMode ? kHarmonicModePositive : kHarmonicModeNegative));
    }
    return QObject::eventFilter(watched, event);
}

// ---- Tools ----------------------------------------------------------------------------------------

void MainChart::MakeTools() {
    band_ = new QRubberBand(QRubberBand::Rectangle, plot_);
    label8_ = MakeNamed<QLabel>(plot_, "Label8");
    label8_->setAutoFillBackground(true);
    label8_->hide();
    const ChartPanelControls& p = ctx_.panel.Controls();
    p.segInfo->setVisible(ctx_.core.settings.Show_Seg_Info);

    // The trace selectors of the read-outs: shown with ENA_MEASURE_PLUS; narrow to their button.
    for (QComboBox* box : {p.traceSelector4, p.traceSelector5}) {
        // Filled with signals blocked, so clearing and adding items emits no index changes.
        const QSignalBlocker block(box);
        box->clear();
        for (const ReadOutItem& item : ReadOutItems()) box->addItem(QString::fromLatin1(item.text));
        box->setVisible(ctx_.core.settings.ENA_MEASURE_PLUS);
    }
    // Set before the width handler below is connected, so these initial indices do not resize the
    // boxes.
    p.traceSelector4->setCurrentIndex(kReadOutSet1Cor);
    p.traceSelector5->setCurrentIndex(kReadOutSet2Cor);
    // Closed, a selector shows only its button; its list opens 100 px wide.
    const int narrow = plot_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    int selector = 0;
    for (QComboBox* box : {p.traceSelector4, p.traceSelector5}) {
        QWidget* popup = box->view()->window();
        popup->installEventFilter(this);
        // selectorPopups_ has one entry per selector, and eventFilter matches each entry by its
        // popup window.
        selectorPopups_[selector++] = {popup, box};
        // Choosing an item narrows the box back to its button.
        connect(box, &QComboBox::currentIndexChanged, this, [box, narrow] { SetSelectorWidth(box, narrow); });
    }

    chartTool6_ = new QCPItemText(plot_);
    chartTool6_->setObjectName(QStringLiteral("ChartTool6"));
    chartTool6_->position->setType(QCPItemPosition::ptAbsolute);
    chartTool6_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Red text 12 px high straight on the chart: no box, no frame.
    chartTool6_->setColor(Qt::red);
    QFont deltaFont = chartTool6_->font();
    deltaFont.setPixelSize(12);
    chartTool6_->setFont(deltaFont);
    chartTool6_->setPen(Qt::NoPen);
    chartTool6_->setBrush(Qt::NoBrush);
    chartTool6_->setPadding(QMargins(3, 2, 3, 2));
    chartTool6_->setText(QString());
    chartTool6_->setVisible(false);
    // The chart's right edge, an eighth of its height down.
    chartTool6_->position->setCoords(plot_->width(), std::nearbyint(plot_->height() / 8.0));

    chartTool7_ = new QCPItemText(plot_);
    chartTool7_->setObjectName(QStringLiteral("ChartTool7"));
    // Axis-rect ratio coordinates keep the text 2 % in from the left and 5 % down, whatever the
    // zoom.
    chartTool7_->position->setType(QCPItemPosition::ptAxisRectRatio);
    chartTool7_->position->setCoords(0.02, 0.05);
    chartTool7_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    chartTool7_->setText(QStringLiteral("EN 61000-4-20"));
    chartTool7_->setColor(Qt::red);
    chartTool7_->setPen(Qt::NoPen);
    chartTool7_->setBrush(Qt::NoBrush);
    chartTool7_->setVisible(false);

    chartTool8_ = new QCPItemStraightLine(plot_);
    chartTool8_->setObjectName(QStringLiteral("ChartTool8"));
    // Over everything, painted at each paint: following the mouse it repaints its own columns only.
    chartTool8_->setLayer(plot_->LiveLayer());
    chartTool8_->setPen(QPen(ctx_.chart.Colours().Cross, 1));
    // Two points with the same x make a vertical line.
    chartTool8_->point1->setCoords(1, 0);
    chartTool8_->point2->setCoords(1, 1);
    chartTool8_->setVisible(false);

    lens_ = new quorvel::Lens(plot_);
    // After every replot the lens takes the new picture; while hidden it returns at once.
    connect(plot_, &QCustomPlot::afterReplot, this,
            [this] { static_cast<quorvel::Lens*>(lens_.data())->TakeSource(); });

    // The axis arrows (placed by the panel with the axis boxes) scroll the frequency axis by a
    // tenth of its span; only with ENA_ARROWS.
    arrows_[0] = p.axisArrowLeft;
    arrows_[1] = p.axisArrowRight;
    for (int i = 0; i < 2; ++i) {
        // The arrows stay connected even while hidden.
        arrows_[i]->setVisible(ctx_.core.settings.ENA_ARROWS);
        connect(arrows_[i], &QToolButton::clicked, this, [this, i] {
            const ChartAxis& b = ctx_.chart.BottomAxis();
            // On a 100..1100 kHz axis, each click moves both ends by 100 kHz.
            ScrollBottomAxis((i == 0 ? -0.1 : 0.1) * (b.Maximum() - b.Minimum()));
        });
    }
}

void MainChart::ScrollBottomAxis(double deltaKhz) {
    ChartAxis& bottom = ctx_.chart.BottomAxis();
    const double min = bottom.Minimum() + deltaKhz;
    const double max = bottom.Maximum() + deltaKhz;
    // If AllowBottomScroll rejects the new minimum, the range stays as it was, but the decade
    // check and the repaint still run.
    if (AllowBottomScroll(bottom, min)) bottom.SetMinMax(min, max);
    AfterRangeChange();
    Refresh();
}

// ---- Mouse: read-out, zoom, fade ------------------------------------------------------------------

void MainChart::OnMousePress(QMouseEvent* event) {
    // The limits are taken at every press, before any hook, and passed to the zoom logic as
    // atMouseDown.
    atMouseDown_ = TakeAxisLimits(ctx_.chart);
    // A hook that returns true takes the whole press, so no drag or scroll starts.
    if (mouseHook_ != nullptr && mouseHook_->ChartMousePress(event)) return;
    if (event->button() != Qt::LeftButton) return;
    pressAt_ = event->pos();
    const QRect plotRect = plot_->axisRect()->rect();
    // Below the plot, with the axis tools on, a drag scrolls the frequency axis.
    scrollingAxis_ = ctx_.core.settings.ENA_ARROWS && event->pos().y() > plotRect.bottom() &&
                     event->pos().x() >= plotRect.left() && event->pos().x() <= plotRect.right();
    // A press in the band under the plot, between its left and right edges, scrolls. A press
    // inside the plot drags, and a press anywhere else starts neither.
    dragging_ = !scrollingAxis_ && plotRect.contains(event->pos());
}

void MainChart::OnMouseMove(QMouseEvent* event) {
    if (mouseHook_ != nullptr && mouseHook_->ChartMouseMove(event)) return;
    if (dragging_) {
        band_->setGeometry(QRect(pressAt_, event->pos()).normalized());
        band_->show();
    } else if (scrollingAxis_) {
        // pressAt_ follows the pointer, so each move scrolls only by its own step. Dragging right
        // makes from - to negative and shows lower frequencies.
        const double from = plot_->xAxis->pixelToCoord(pressAt_.x());
        const double to = plot_->xAxis->pixelToCoord(event->pos().x());
        pressAt_ = event->pos();
        ScrollBottomAxis(from - to);
    }
    // The read-out runs on every move, during drags and scrolls too, unless a hook took the move.
    ReadOut(event->pos());
}

void MainChart::OnMouseRelease(QMouseEvent* event) {
    if (mouseHook_ != nullptr && mouseHook_->ChartMouseRelease(event)) return;
    band_->hide();
    if (scrollingAxis_) {
        scrollingAxis_ = false;
        return;
    }
    if (!dragging_) return;
    dragging_ = false;
    const QPoint end = event->pos();
    // A move of under 3 px in both directions counts as a click and changes nothing.
    if (std::abs(end.x() - pressAt_.x()) < 3 && std::abs(end.y() - pressAt_.y()) < 3) return;  // a click
    // Right and down zooms; a drag toward the left or up undoes the zoom.
    if (end.x() > pressAt_.x() && end.y() > pressAt_.y())
        ZoomTo(QRect(pressAt_, end));
    else
        UndoMouseZoom();
}

ZoomInput MainChart::CurrentZoomInput() const {
    const ChartPanelControls& p = ctx_.panel.Controls();
    ZoomInput input;
    input.set = ctx_.runStrip.ChosenSet();
    // Fade wins when both fade boxes are ticked.
    input.fader = ctx_.measurementButtons.FadeTicked()        ? FaderMode::Fade
                  : ctx_.measurementButtons.ClearFadeTicked() ? FaderMode::Clear
                                                              : FaderMode::Off;
    input.zoomY = p.zoomY->isChecked();
    input.atMouseDown = atMouseDown_;
    return input;
}

void MainChart::ZoomTo(QRect pixels) {
    // Only the first zoom of a series saves the limits, so an undo goes back to the view before
    // the first drag zoom, not to the one before it.
    if (!zoomPending_) {
        savedScales_ = TakeAxisLimits(ctx_.chart);
        zoomPending_ = true;
    }
    const double x1 = plot_->xAxis->pixelToCoord(pixels.left());
    const double x2 = plot_->xAxis->pixelToCoord(pixels.right());
    // Pixel y grows downward, so the rectangle's bottom gives the lower level.
    const double y1 = plot_->yAxis->pixelToCoord(pixels.bottom());
    const double y2 = plot_->yAxis->pixelToCoord(pixels.top());
    // Only right-and-down drags reach this point, so x1 < x2 and y1 < y2.
    ctx_.chart.BottomAxis().SetMinMax(x1, x2);
    ctx_.chart.LeftAxis().SetMinMax(y1, y2);
    // The axes are set first; OnChartZoom then works on the new limits, with the chosen set, fader
    // and Y-zoom state.
    OnChartZoom(ctx_.chart, ctx_.view, ctx_.fades, CurrentZoomInput());
    AfterRangeChange();
    Refresh();
}

void MainChart::UndoMouseZoom() {
    if (zoomPending_) {
        RestoreAxisLimits(ctx_.chart, savedScales_);
        zoomPending_ = false;
    }
    // This runs even when no drag zoom is pending.
    OnChartUndoZoom(ctx_.chart, ctx_.view, CurrentZoomInput());
    AfterRangeChange();
    Refresh();
}

void MainChart::ReadOut(QPoint pos) {
    const ChartPanelControls& p = ctx_.panel.Controls();
    const double x = plot_->xAxis->pixelToCoord(pos.x());
    // Outside the frequency axis the read-out boxes keep their last texts.
    if (!ReadOutInRange(ctx_.chart.BottomAxis(), x)) return;
    const auto colour = [](QLineEdit* edit, const QColor& colour) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, colour);
        edit->setPalette(palette);
    };
    // With the editor open, set 1 shows the edited trace in the edit colour, set 2 shows fixed
    // grey text, and the frequency is shown without high resolution. The segment label and the
    // selectors are skipped.
    if (ctx_.editor.EditorOpen) {
        p.readOutSet1->setText(EditorReadOutText(ctx_.chart, ctx_.display, ctx_.editor.EditorUnitText, x));
        colour(p.readOutSet1, ctx_.chart.Colours().Edit);
        p.readOutSet2->setText(kEditorOtherReadOut);
        colour(p.readOutSet2, Qt::gray);
        p.readOutFreq->setText(FreqReadOutText(x, false));
        return;
    }
    if (ctx_.core.settings.Show_Seg_Info && p.segInfo->isChecked()) {
        const SegmentTables& tables = ctx_.measurement.tables;
        // Carriage returns in the segment text become line breaks for the QLabel.
        label8_->setText(
            SegmentInfoText(tables.Set1Segments, tables.Set2Segments, x).replace(QLatin1Char('\r'), '\n'));
        label8_->adjustSize();
        // The label sits 10 px right of and 10 px above the pointer.
        label8_->move(pos.x() + 10, pos.y() - 10);
        label8_->show();
        label8_->raise();
    } else {
        label8_->hide();
    }
    const std::pair<QComboBox*, QLineEdit*> boxes[2] = {{p.traceSelector4, p.readOutSet1},
                                                        {p.traceSelector5, p.readOutSet2}};
    for (const auto& [selector, edit] : boxes) {
        const int index = selector->currentIndex();
        // An index of -1 means no item is chosen, and that box is left unchanged.
        if (index < 0) continue;
        edit->setText(ReadOutText(ctx_.chart, ctx_.display, index, x));
        // The item's colour is a pointer to a member of the chart colours, so one index chooses
        // both the text and its colour.
        colour(edit, ctx_.chart.Colours().*ReadOutItems()[size_t(index)].colour);
    }
    p.readOutFreq->setText(FreqReadOutText(x, ctx_.core.settings.ENA_HIGH_RES_KHZ));
}

// ---- Painting -----------------------------------------------------------------------------------

void MainChart::FillScene(OverlayScene& s) const {
    const ChartPanelControls& p = ctx_.panel.Controls();
    s.set1Shown = p.viewSet1->isChecked();
    s.set2Shown = p.viewSet2->isChecked();
    // A marker box that is absent counts as ticked.
    s.set1MarkersShown = p.markerShow ? p.markerShow->isChecked() : true;
    s.set2MarkersShown = p.markerShowOther ? p.markerShowOther->isChecked() : true;
    s.chosenSet = ctx_.runStrip.ChosenSet();
    s.unitTicked = {p.unitDbuv->isChecked(), p.unitDbpw->isChecked(), p.unitDbm->isChecked()};
    s.leftEdgeTicked = p.edgeLeft->isChecked();
    s.rightEdgeTicked = p.edgeRight->isChecked();
}

void MainChart::BeforeReplot() {
    // Segment marks 1.6 % of the level span above the bottom, in the set colours; computed here,
    // not written to the store, so the repaint asks for no other.
    const int level = SegmentMarkLevel(plot_->yAxis->range().lower, plot_->yAxis->range().upper);
    const std::pair<int, QColor> segs[2] = {{ChartRole::SegSet1, ctx_.chart.Colours().Set1},
                                            {ChartRole::SegSet2, ctx_.chart.Colours().Set2}};
    for (const auto& [number, colour] : segs) {
        // A role with no graph in the plot is skipped.
        QCPGraph* graph = plot_->GraphOf(number);
        if (!graph) continue;
        // Every point's value is overwritten, so only the x positions stored in the series matter.
        for (auto it = graph->data()->begin(); it != graph->data()->end(); ++it) it->value = level;
        graph->setPen(QPen(colour));
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCross, colour, 6));
    }
    // Chart labels held inside the chart; those held at a chart position follow the view.
    const QSize size = plot_->size();
    // Slots are numbered from 1 to kChartLabelSlots; slot 0 is not visited.
    for (int n = 1; n <= kChartLabelSlots; ++n) {
        ChartLabelSlot& slot = ctx_.marks.ChartLabelSlots[size_t(n)];
        if (!slot.inUse) continue;
        const QSize text = ChartLabelTextSize(plot_->font(), slot);
        // Every box is first clamped to the chart. A label with Float 0 is then moved to its chart
        // coordinates, 10 px wider and 4 px taller than its text.
        slot.box = ClampLabelBox(slot.box, size, text);
        if (slot.Float == 0) {
            const double px = plot_->xAxis->coordToPixel(slot.X);
            const double py = plot_->yAxis->coordToPixel(slot.Y);
            // A coordinate that maps to no finite pixel adds a message with the slot number, and
            // the box keeps its clamped place.
            if (!std::isfinite(px) || !std::isfinite(py)) {
                MainMessagePanel().AddMessage(kMessageBlack, MessageText(ChartMessage::kLabelPlaceError) +
                                                                 QLatin1Char(' ') + QString::number(n));
                continue;
            }
            slot.box = QRect(int(px), int(py), text.width() + 10, text.height() + 4);
        }
    }
    // The delta box in the plot's top right corner, unless the user places it.
    if (!ctx_.core.settings.ENA_DELTABOXMOVE) {
        const QFontMetrics boxMetrics(chartTool6_->font());
        // The text width plus 6 covers the 3 px left and right padding.
        const int width = boxMetrics.size(0, chartTool6_->text()).width() + 6;
        // The height of the Trace3 file label is passed to DeltaBoxPlace.
        const QPoint at = DeltaBoxPlace(QRectF(plot_->axisRect()->rect()), width,
                                        ctx_.panel.Controls().fileNameLabels[3]->height());
        chartTool6_->position->setCoords(at.x(), at.y());
    }
}

}  // namespace quorvel
