/*
 * Drives the chart's marker, delta, harmonic, label and math controls over the shared ChartMarks.
 * The main chart's mouse hook brings presses, moves and releases here. A left press on a label
 * starts a drag, which the moves and the release finish. Any other press runs the harmonic, marker
 * and two delta steps in that order, then rebuilds the delta box text and repaints. The
 * constructor connects the Marker and Math tab controls, a label popup menu and four window
 * shortcuts; handlers change ChartMarks or the chart model and then ask the plot to refresh.
 */
#include "results/ui/chart_marks_panel.h"

#include <qcustomplot.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "core/colour_settings.h"
#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/ui/main_window.h"
#include "measurement/peak_results.h"
#include "measurement/segment_tables.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/dialogs.h"
#include "results/chart_readout.h"
#include "results/trace_math.h"
#include "results/ui/chart_label_items.h"
#include "results/ui/chart_panel.h"

namespace quorvel {

namespace {

// A check box's own background (not its button's), as the marker number box has it.
void PaintBoxBackground(QCheckBox* box, const QColor& colour) {
    // The Window role plus auto fill makes the whole widget area take the colour, not only the
    // indicator.
    box->setBackgroundRole(QPalette::Window);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    box->setAutoFillBackground(true);
}

double LevelAt(const ChartModel& chart, int series, double x) {
    QChar status;
    // The interpolation status is discarded; only the level is returned.
    return InterpolateSeriesY(chart.Series(series), status, x);
}

void Untick(QCheckBox* box) {
    if (box != nullptr) box->setChecked(false);
}

void Info(int number) {
    // Info messages go to the main message panel in black, with the catalogue text for the number.
    MainMessagePanel().AddMessage(kMessageBlack, MessageText(number));
}

}  // namespace

ChartMarksPanel::ChartMarksPanel(ChartMarksContext context)
    : QObject(context.window.Chart()),
      ctx_(context),
      mainChart_(&context.mainChart),
      plot_(context.window.Chart()) {
    // The label items exist before the mouse hook is set, so the first press can already hit-test
    // labels.
    labelItems_ = new ChartLabelItems(*plot_, ctx_.marks);
    ctx_.mainChart.SetMouseHook(this);
    ConnectMarkerTab();
    ConnectLabels();
    ConnectKeys();
}

ChartMarksPanel::~ChartMarksPanel() {
    // Unhooking keeps the main chart from calling into a destroyed panel.
    if (mainChart_) mainChart_->SetMouseHook(nullptr);
}

int ChartMarksPanel::ActiveSet() const {
    // 0 means no set is chosen; the callers then skip their set-dependent steps.
    return ctx_.runStrip.ChosenSet();
}

bool ChartMarksPanel::Magnifying() const {
    return ctx_.panel.Controls().magnify->isChecked();
}

bool ChartMarksPanel::InsidePlotSpan(int px) const {
    const double left = plot_->xAxis->coordToPixel(plot_->xAxis->range().lower);
    const double right = plot_->xAxis->coordToPixel(plot_->xAxis->range().upper);
    // The bounds are strict: a click on either end pixel of the x range counts as outside.
    return px > left && px < right;
}

void ChartMarksPanel::Repaint() {
    plot_->Refresh();
}

// ---- The mouse ------------------------------------------------------------------------------------

bool ChartMarksPanel::ChartMousePress(QMouseEvent* event) {
    // A left press on a label drags the label; nothing else happens to that press.
    if (event->button() == Qt::LeftButton) {
        const int s = labelItems_->LabelAt(event->pos());
        if (s > 0) {
            dragSlot_ = s;
            // The grab point inside the box is kept. A press at (120, 40) on a box whose top left
            // is (100, 30) stores (20, 10), so the box follows the mouse without its corner
            // jumping to it.
            dragOffset_ = event->pos() - ctx_.marks.ChartLabelSlots[size_t(s)].box.topLeft();
            // Returning here skips Chart1MouseDown for this press.
            return true;
        }
    }
    Chart1MouseDown(event->button(), event->pos());
    return false;
}

bool ChartMarksPanel::ChartMouseMove(QMouseEvent* event) {
    if (dragSlot_ > 0) {
        ctx_.marks.ChartLabelSlots[size_t(dragSlot_)].box.moveTo(event->pos() - dragOffset_);
        // A queued replot lets many move events end in one redraw.
        plot_->replot(QCustomPlot::rpQueuedReplot);
        return true;
    }
    // Without a drag, a visible cursor line follows the mouse and only the live layer is
    // repainted; the move is still passed on.
    if (QCPItemStraightLine* line = ctx_.mainChart.CursorLine(); line != nullptr && line->visible()) {
        const double x = plot_->xAxis->pixelToCoord(event->pos().x());
        // Both points share x, so the line stands vertical at the mouse's axis value; the y values
        // only give it a direction.
        line->point1->setCoords(x, 0);
        line->point2->setCoords(x, 1);
        plot_->RepaintLiveLayer();
    }
    return false;
}

bool ChartMarksPanel::ChartMouseRelease(QMouseEvent*) {
    // A release with no label drag is passed on.
    if (dragSlot_ == 0) return false;
    dragSlot_ = 0;
    Repaint();
    return true;
}

void ChartMarksPanel::Chart1MouseDown(Qt::MouseButton button, QPoint pos) {
    // Each mark step stands alone: one that fails leaves the later ones to run.
    const auto guarded = [](auto&& step) {
        // A step that throws counts as false, so it neither ends the click nor stops the steps
        // after it.
        try {
            return step();
        } catch (...) {
            return false;
        }
    };
    const ChartPanelControls& p = ctx_.panel.Controls();
    // HarmonicStep returns false in every case, so only MarkerStep can end the click here.
    if (guarded([&] { return HarmonicStep(pos); })) return;
    if (guarded([&] { return MarkerStep(pos); })) return;
    // With delta move ticked and magnify off, the delta box goes to the click position before the
    // delta steps run.
    if (p.deltaMove->isChecked() && !Magnifying())
        ctx_.mainChart.DeltaBox()->position->setCoords(pos.x(), pos.y());
    guarded([&] {
        DeltaStep(pos, true);
        return false;
    });
    guarded([&] {
        DeltaStep(pos, false);
        return false;
    });
    // UpdateDeltaDifferences runs on every click that got this far, whether A or B changed or not.
    UpdateDeltaDifferences(ctx_.marks);
    const std::array<bool, 3> units = {p.unitDbuv->isChecked(), p.unitDbpw->isChecked(),
                                       p.unitDbm->isChecked()};
    // When DeltaBoxText gives no text, the box keeps its old text; otherwise each CR becomes LF
    // for the box.
    if (const std::optional<QString> text = quorvel::DeltaBoxText(ctx_.marks, units))
        ctx_.mainChart.DeltaBox()->setText(QString(*text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    Repaint();
    // Only a right click goes on to the label menu, and only after the marks have been updated and
    // repainted.
    if (button != Qt::RightButton) return;
    int hit = 0;
    for (int s = 1; s <= kChartLabelSlots; ++s) {
        const ChartLabelSlot& slot = ctx_.marks.ChartLabelSlots[size_t(s)];
        // The loop keeps the highest slot containing pos, as LabelAt does.
        if (slot.inUse && slot.box.contains(pos)) hit = s;
    }
    if (hit > 0) LabelRightClick(hit, pos);
}

bool ChartMarksPanel::HarmonicStep(QPoint pos) {
    if (!ctx_.panel.Controls().harmonics->isChecked() || Magnifying()) return false;
    // The old harmonics are cleared before the span check, so a click outside the plot span just
    // removes them.
    ctx_.marks.HarmonicMarks.clear();
    if (!InsidePlotSpan(pos.x())) return false;
    const double f = plot_->xAxis->pixelToCoord(pos.x());
    // f is the clicked axis value; the entries come from the harmonics order setting and the
    // current harmonic mode.
    ctx_.marks.HarmonicMarks =
        HarmonicEntries(f, ctx_.core.settings.Harmonics_Order, ctx_.marks.HarmonicMode);
    return false;
}

// True when the click ends here (outside the axis, or the set is full).
bool ChartMarksPanel::MarkerStep(QPoint pos) {
    const ChartPanelControls& p = ctx_.panel.Controls();
    if (!p.markerNumbers->isChecked() || Magnifying()) return false;
    // Marker numbers is one-shot: the box is unticked at once, so each marker needs a fresh tick,
    // even when this click adds nothing.
    p.markerNumbers->setChecked(false);
    const double x = plot_->xAxis->pixelToCoord(pos.x());
    const ChartAxis& bottom = ctx_.chart.BottomAxis();
    // The +1 admits clicks up to one axis unit past the maximum; beyond the range the click ends
    // with no marker.
    if (x < bottom.Minimum() || x > bottom.Maximum() + 1) return true;
    const int set = ActiveSet();
    // With no set chosen nothing is added, and the click goes on to the delta steps.
    if (set == 0) return false;
    const double level = LevelAt(ctx_.chart, set == 1 ? ChartRole::Set1 : ChartRole::Set2, x);
    const double limit = LevelAt(ctx_.chart, set == 1 ? ChartRole::Lim1 : ChartRole::Lim2, x);
    // The second limit value depends on both sets' detectors and on both limit traces at x,
    // whichever set is active.
    const double lim2 =
        SecondLimitValue(ctx_.segments.Set1Segments.SetDetector(), ctx_.segments.Set2Segments.SetDetector(),
                         LevelAt(ctx_.chart, ChartRole::Lim1, x), LevelAt(ctx_.chart, ChartRole::Lim2, x));
    MarkerTable& table = set == 1 ? ctx_.marks.Set1Markers : ctx_.marks.Set2Markers;
    // The marker is numbered one past the table's count, e.g. 4 when three are placed.
    const marker m = MakeMarker(set, table.Count() + 1, x, level, limit, lim2);
    // A full table reports the set's out of markers message and ends the click; any other result
    // lets it continue.
    if (AddMarker(table, m) == MarkerAddResult::Full) {
        Info(set == 1 ? MarkerMessage::kOutOfMarkersSet1 : MarkerMessage::kOutOfMarkersSet2);
        return true;
    }
    return false;
}

void ChartMarksPanel::DeltaStep(QPoint pos, bool a) {
    const ChartPanelControls& p = ctx_.panel.Controls();
    QCheckBox* box = a ? p.markerA : p.markerB;
    if (!box->isChecked() || Magnifying()) return;
    QStringList& marks = a ? ctx_.marks.MarkerAMarks : ctx_.marks.MarkerBMarks;
    double& freq = a ? ctx_.marks.MarkerAFreq : ctx_.marks.MarkerBFreq;
    double& level = a ? ctx_.marks.MarkerALevel : ctx_.marks.MarkerBLevel;
    // Marks and frequency are cleared before the span check, so a click outside the plot span
    // removes that delta marker.
    marks.clear();
    freq = 0;
    if (!InsidePlotSpan(pos.x())) return;
    const double x = plot_->xAxis->pixelToCoord(pos.x());
    freq = x;
    marks << QLatin1String(a ? "A=" : "B=") + FormatGeneral(x);
    const int set = ActiveSet();
    // With no set chosen, the level keeps its previous value while the frequency is new.
    if (set != 0) level = LevelAt(ctx_.chart, set == 1 ? ChartRole::Set1 : ChartRole::Set2, x);
}

QString ChartMarksPanel::DeltaBoxText() const {
    return ctx_.mainChart.DeltaBox()->text();
}

// ---- The "Marker" tab -------------------------------------------------------------------------------

void ChartMarksPanel::ConnectMarkerTab() {
    const ChartPanelControls& p = ctx_.panel.Controls();
    p.harmonics->setToolTip(QStringLiteral("shift & click to change mode"));
    connect(p.markerNumbers, &QCheckBox::toggled, this, [this](bool ticked) {
        // Only a tick acts. Unticks made by the other handlers emit toggled(false) and stop here,
        // so the exclusions do not cascade.
        if (!ticked) return;
        const ChartPanelControls& p = ctx_.panel.Controls();
        // Marker numbers excludes the other click tools, and the show box of the active set is
        // ticked.
        for (QCheckBox* box : {p.harmonics, p.markerA, p.markerB, p.deltaMove}) Untick(box);
        (ActiveSet() == 2 ? p.markerShowOther : p.markerShow)->setChecked(true);
    });
    const auto deltaBox = [this](bool a) {
        // A and B share one handler; each unticks the other letter along with harmonics, marker
        // numbers and delta move, then shows the delta box.
        return [this, a](bool ticked) {
            if (!ticked) return;
            const ChartPanelControls& p = ctx_.panel.Controls();
            for (QCheckBox* box : {p.harmonics, a ? p.markerB : p.markerA, p.markerNumbers, p.deltaMove})
                Untick(box);
            ctx_.mainChart.DeltaBox()->setVisible(true);
            Repaint();
        };
    };
    connect(p.markerA, &QCheckBox::toggled, this, deltaBox(true));
    connect(p.markerB, &QCheckBox::toggled, this, deltaBox(false));
    connect(p.deltaMove, &QCheckBox::toggled, this, [this](bool ticked) {
        if (!ticked) return;
        const ChartPanelControls& p = ctx_.panel.Controls();
        // Delta move unticks A, B and harmonics but leaves marker numbers as it is.
        for (QCheckBox* box : {p.markerA, p.harmonics, p.markerB}) Untick(box);
    });
    for (QCheckBox* show : {p.markerShow, p.markerShowOther})
        connect(show, &QCheckBox::clicked, this, [this] { Repaint(); });
    // The active set's "show" box stands in the place of the other.
    connect(&ctx_.runStrip, &RunStrip::ChosenSetChanged, this, [this](int set) {
        const bool set1 = set == 1;
        const ChartPanelControls& p = ctx_.panel.Controls();
        p.markerShow->setVisible(set1);
        p.markerShowOther->setVisible(!set1);
        if (set1) return;
        // Choosing Set2 paints each "show" box in its set's colour; choosing Set1 leaves them.
        const ChartColours& colours = ctx_.chart.Colours();
        PaintBoxBackground(p.markerShow, colours.Set1);
        PaintBoxBackground(p.markerShowOther, colours.Set2);
    });
    connect(p.clearMarkers, &QPushButton::clicked, this, &ChartMarksPanel::ClearMarkersClicked);
    connect(p.clearLastMarker, &QPushButton::clicked, this, &ChartMarksPanel::ClearLastMarkerClicked);
    connect(p.copyMarkers, &QPushButton::clicked, this, &ChartMarksPanel::CopyMarkersClicked);
    connect(p.clearDelta, &QPushButton::clicked, this, &ChartMarksPanel::ClearDeltaClicked);
    connect(p.clearHarmonics, &QPushButton::clicked, this, &ChartMarksPanel::ClearHarmonicsClicked);
    connect(p.vLine, &QCheckBox::toggled, this, [this](bool ticked) {
        QCPItemStraightLine* line = ctx_.mainChart.CursorLine();
        // The pen is taken from the background colour on each tick, so a changed background is
        // followed the next time the box is ticked.
        if (ticked) line->setPen(QPen(TextColourFor(ctx_.chart.BackColour()), 1));
        line->setVisible(ticked);
        plot_->RepaintLiveLayer();
    });
    // The defaults are selected items: "T1S1" "+" "T2S1".
    const std::pair<QComboBox*, QStringList> boxes[3] = {{p.mathLeft, MathOperandItems()},
                                                         {p.mathOperation, MathOperationItems()},
                                                         {p.mathRight, MathOperandItems()}};
    const int defaults[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        // Clearing first keeps the lists from growing when the boxes already hold items.
        boxes[i].first->clear();
        boxes[i].first->addItems(boxes[i].second);
        boxes[i].first->setCurrentIndex(defaults[i]);
    }
    connect(p.mathCalc, &QPushButton::clicked, this, &ChartMarksPanel::MathCalcClicked);
}

void ChartMarksPanel::ClearMarkersClicked() {
    const int set = ActiveSet();
    if (set == 0) return;
    (set == 1 ? ctx_.marks.Set1Markers : ctx_.marks.Set2Markers).SetCount(0);
    Repaint();
}

void ChartMarksPanel::ClearLastMarkerClicked() {
    const int set = ActiveSet();
    if (set == 0) return;
    RemoveLastMarker(set == 1 ? ctx_.marks.Set1Markers : ctx_.marks.Set2Markers);
    Repaint();
}

void ChartMarksPanel::ClearDeltaClicked() {
    const ChartPanelControls& p = ctx_.panel.Controls();
    Untick(p.markerA);
    Untick(p.markerB);
    ctx_.mainChart.DeltaBox()->setVisible(false);
    ctx_.mainChart.DeltaBox()->setText(QString());
    ClearDeltaMarkers(ctx_.marks);
    Repaint();
}

void ChartMarksPanel::ClearHarmonicsClicked() {
    Untick(ctx_.panel.Controls().harmonics);
    ctx_.marks.HarmonicMarks.clear();
    Repaint();
}

void ChartMarksPanel::CopyMarkersClicked() {
    const int set = ActiveSet();
    if (set == 0) return;
    const std::optional<MarkerPeakCopy> copy =
        BuildMarkerPeakCopy(set == 1 ? ctx_.marks.Set1Markers : ctx_.marks.Set2Markers, set);
    // The peak display of that set is replaced only when BuildMarkerPeakCopy gives a copy.
    if (copy) peakDisplay_->ReplacePeakDisplay(set, *copy);
}

// ---- Keys ---------------------------------------------------------------------------------------

void ChartMarksPanel::ConnectKeys() {
    const struct {
        const char* name;
        QKeyCombination key;
        void (ChartMarksPanel::*handler)();
    } kKeys[4] = {
        {"Action1", Qt::CTRL | Qt::Key_O, &ChartMarksPanel::TogglePeaksToFront},
        {"Action2", Qt::CTRL | Qt::Key_L, &ChartMarksPanel::DrawMarginLinesKey},
        {"Action3", Qt::CTRL | Qt::Key_P, &ChartMarksPanel::ToggleRemeasureToFront},
        {"Action4", Qt::CTRL | Qt::Key_M, &ChartMarksPanel::ToggleMarkersToFront},
    };
    for (size_t i = 0; i < 4; ++i) {
        auto* action = new QAction(&ctx_.window);
        action->setObjectName(QString::fromLatin1(kKeys[i].name));
        action->setShortcut(QKeySequence(kKeys[i].key));
        // The window context makes the shortcut work wherever the focus is inside the main window;
        // the actions are kept in keyActions_.
        action->setShortcutContext(Qt::WindowShortcut);
        ctx_.window.addAction(action);
        connect(action, &QAction::triggered, this, kKeys[i].handler);
        keyActions_[i] = action;
    }
}

void ChartMarksPanel::TogglePeaksToFront() {
    // Each of these keys flips one draw-order flag, reports the new state and repaints.
    ctx_.marks.PeaksToFront = !ctx_.marks.PeaksToFront;
    Info(ctx_.marks.PeaksToFront ? MarkerMessage::kPeaksToFront : MarkerMessage::kPeaksToBack);
    Repaint();
}

void ChartMarksPanel::ToggleRemeasureToFront() {
    ctx_.marks.RemeasureToFront = !ctx_.marks.RemeasureToFront;
    Info(ctx_.marks.RemeasureToFront ? MarkerMessage::kRemeasureToFront : MarkerMessage::kRemeasureToBack);
    Repaint();
}

void ChartMarksPanel::ToggleMarkersToFront() {
    ctx_.marks.MarkersToFront = !ctx_.marks.MarkersToFront;
    Info(ctx_.marks.MarkersToFront ? MarkerMessage::kMarkersToFront : MarkerMessage::kMarkersToBack);
    Repaint();
}

void ChartMarksPanel::DrawMarginLinesKey() {
    Info(MarkerMessage::kDrawGapLines);
    // The margin lines are drawn from the stored Gap1 and Gap2 values of the peak results.
    DrawMarginLines(ctx_.chart, ctx_.peakResults.Gap1, ctx_.peakResults.Gap2);
    Repaint();
}

// ---- Labels -------------------------------------------------------------------------------------

void ChartMarksPanel::ConnectLabels() {
    const ChartPanelControls& p = ctx_.panel.Controls();
    connect(p.setLabel, &QPushButton::clicked, this, &ChartMarksPanel::SetLabelClicked);
    connect(p.timeStamp, &QPushButton::clicked, this, &ChartMarksPanel::TimeStampClicked);
    connect(p.projStamp, &QPushButton::clicked, this, &ChartMarksPanel::ProjStampClicked);
    connect(p.clearLabels, &QPushButton::clicked, this, &ChartMarksPanel::ClearLabelsClicked);
    // The label menu is parented to the plot; float is checkable and is reset from the label each
    // time the menu opens.
    popupMenu3_ = new QMenu(plot_);
    popupMenu3_->setObjectName(QStringLiteral("PopupMenu3"));
    QAction* clear2 = popupMenu3_->addAction(QStringLiteral("clear"));
    clear2->setObjectName(QStringLiteral("clear2"));
    QAction* edit4 = popupMenu3_->addAction(QStringLiteral("edit"));
    edit4->setObjectName(QStringLiteral("edit4"));
    float1_ = popupMenu3_->addAction(QStringLiteral("float"));
    float1_->setObjectName(QStringLiteral("float1"));
    float1_->setCheckable(true);
    connect(clear2, &QAction::triggered, this, &ChartMarksPanel::LabelClearClicked);
    connect(edit4, &QAction::triggered, this, &ChartMarksPanel::LabelEditClicked);
    connect(float1_, &QAction::triggered, this, &ChartMarksPanel::LabelFloatClicked);
}

LabelLook ChartMarksPanel::CurrentLook() const {
    // The colours come from the chart's label colours, and the transparency from the settings.
    return {ctx_.chart.LabelColours().Text, ctx_.chart.LabelColours().Background,
            ctx_.core.settings.Transparent};
}

QString ChartMarksPanel::NowText() const {
    const QDateTime now = now_();
    // The date is in the system short format, followed by the time as hh:mm:ss, e.g. a time part
    // of 14:05:09.
    return QLocale::system().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           now.time().toString(QStringLiteral("hh:mm:ss"));
}

QSize ChartMarksPanel::TextSize(const QString& text, int fontSize) const {
    // A throwaway slot carries only text and size, so the measurement uses the plot font at that
    // size.
    ChartLabelSlot probe;
    probe.text = text;
    probe.fontSize = fontSize;
    return ChartLabelTextSize(plot_->font(), probe);
}

void ChartMarksPanel::AddLabel(const QString& text, int fontSize, int fullMessage) {
    // 0 from CreateChartLabel means no label was made; the caller's message says which kind is
    // full.
    if (CreateChartLabel(ctx_.marks, text, fontSize, CurrentLook(), TextSize(text, fontSize)) == 0)
        Info(fullMessage);
    Repaint();
}

void ChartMarksPanel::SetLabelClicked() {
    // The number is FreeLabelSlot's result, read before the label is created, e.g. "Label 3".
    const QString text = QStringLiteral("Label ") + QString::number(FreeLabelSlot(ctx_.marks));
    AddLabel(text, ctx_.core.settings.TextSize1, LabelMessage::kLabelsFull);
}

void ChartMarksPanel::TimeStampClicked() {
    const QString now = NowText();
    const int size = ctx_.core.settings.TextSize2;
    // The time stamp uses the second text size; 0 from StampTime reports that the stamps are full.
    if (StampTime(ctx_.marks, now, size, CurrentLook(), TextSize(now, size)) == 0)
        Info(LabelMessage::kStampsFull);
    Repaint();
}

void ChartMarksPanel::ProjStampClicked() {
    // The project stamp is the window title as a label, sized and reported like the time stamp.
    AddLabel(ctx_.window.windowTitle(), ctx_.core.settings.TextSize2, LabelMessage::kStampsFull);
}

void ChartMarksPanel::ClearLabelsClicked() {
    ClearAllLabels(ctx_.marks);
    Repaint();
}

void ChartMarksPanel::RefreshTimeStampLabel() {
    // Repaints only when RefreshTimeStamp reports that it changed something.
    if (RefreshTimeStamp(ctx_.marks, NowText())) Repaint();
}

void ChartMarksPanel::LabelRightClick(int s, QPoint pos) {
    ChartLabelSlot& slot = ctx_.marks.ChartLabelSlots[size_t(s)];
    // Before the menu opens, the float item shows this label's state, and TakeLabelAnchor gets the
    // slot and its top left corner in axis values. The menu actions then work on CurrentLabel.
    float1_->setChecked(slot.Float != 0);
    TakeLabelAnchor(ctx_.marks, s, plot_->xAxis->pixelToCoord(slot.box.left()),
                    plot_->yAxis->pixelToCoord(slot.box.top()));
    popupMenu3_->popup(plot_->mapToGlobal(pos));
}

void ChartMarksPanel::LabelClearClicked() {
    // The message carries the slot number, read before the label is deleted.
    MainMessagePanel().AddMessage(kMessageBlack, MessageText(LabelMessage::kBeforeDeleting) +
                                                     QLatin1Char(' ') +
                                                     QString::number(ctx_.marks.CurrentLabelSlot));
    DeleteCurrentLabel(ctx_.marks);
    Repaint();
}

void ChartMarksPanel::LabelEditClicked() {
    ChartLabelSlot* slot = CurrentLabel(ctx_.marks);
    if (slot == nullptr) return;
    QString answer;
    // An empty answer asks again, so the label text never becomes empty here.
    do {
        answer = AppDialogs().InputBox(QStringLiteral("Enter mark"), QString(), slot->text);
    } while (answer.isEmpty());
    slot->text = answer;
    const QSize text = ChartLabelTextSize(plot_->font(), *slot);
    // The box is the text size plus 10 px by 4 px, e.g. text of 60 by 14 gives a 70 by 18 box; its
    // top left stays where it was.
    slot->box.setSize(QSize(text.width() + 10, text.height() + 4));
    Repaint();
}

void ChartMarksPanel::LabelFloatClicked() {
    ToggleCurrentLabelFloat(ctx_.marks);
    // The float item is synced to the label's new state when there is a current label.
    if (const ChartLabelSlot* slot = CurrentLabel(ctx_.marks)) float1_->setChecked(slot->Float != 0);
    Repaint();
}

void ChartMarksPanel::RecolourChartLabels(const QColor& text, const QColor& background, bool transparent) {
    RestyleLabels(ctx_.marks, {text, background, transparent});
    Repaint();
}

void ChartMarksPanel::SetLabelsTransparent(bool on) {
    // Keeps the chart's label colours and changes only the transparency.
    RestyleLabels(ctx_.marks, {ctx_.chart.LabelColours().Text, ctx_.chart.LabelColours().Background, on});
    Repaint();
}

void ChartMarksPanel::RestyleAllLabels() {
    RestyleLabels(ctx_.marks, CurrentLook());
    Repaint();
}

// ---- The "Math" tab ---------------------------------------------------------------------------------

void ChartMarksPanel::MathCalcClicked() {
    const ChartPanelControls& p = ctx_.panel.Controls();
    CalculateMath(ctx_.chart, p.mathLeft->currentIndex(), p.mathOperation->currentIndex(),
                  p.mathRight->currentIndex());
    // The Math view is ticked after the calculation, so the Math trace is shown even when it came
    // out empty.
    ctx_.panel.Controls().viewMath->setChecked(true);
    Repaint();
}

}  // namespace quorvel
