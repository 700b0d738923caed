#include "measurement/ui/measurement_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <exception>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/utils_waits.h"
#include "measurement/measurement_context.h"
#include "measurement/ui/peak_lists_panel.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "platform/widgets/ui/wait_cursor.h"

namespace quorvel {

namespace {

void SetTicked(QAbstractButton* box, bool ticked) {
    // Without the click: the handlers only run for the user's clicks.
    const QSignalBlocker block(box);
    box->setChecked(ticked);
}

}  // namespace

void BellBeeper::Beep(int, int durationMs) {
    QApplication::beep();
    DelayMs(static_cast<quint32>(std::max(0, durationMs)), false);
}

MeasurementWindow::MeasurementWindow(MainWindow& window, RunStrip& strip, PeakListsPanel& lists,
                                     ProjectGridStrip& grid, MeasurementContext& m)
    : QObject(&window), window_(window), strip_(strip), lists_(lists), grid_(grid), m_(m) {
    ConnectRunControls();
    ConnectMeasurementControls();
    BindCheckList(m_.CheckList(1), *strip_.Controls().segmentList1);
    BindCheckList(m_.CheckList(2), *strip_.Controls().segmentList2);
}

template <typename Handler>
void MeasurementWindow::Guarded(Handler handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        MainMessagePanel().AddMessage(kMessageRed, MessageText(kRunFailedMessage) + QLatin1Char(' ') +
                                                       QString::fromLocal8Bit(error.what()));
    }
}

void MeasurementWindow::ConnectRunControls() {
    const RunStripControls& c = strip_.Controls();
    RunController& run = m_.run;
    connect(c.play, &QPushButton::clicked, this, [this, &run] {
        const bool shift = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        Guarded([&] { run.Play(shift); });
    });
    connect(c.stop, &QPushButton::clicked, this, [this, &run] { Guarded([&] { run.Stop(); }); });
    connect(c.pause, &QPushButton::clicked, this, [this, &run] { Guarded([&] { run.Pause(); }); });
    connect(c.repeatRun, &QCheckBox::clicked, this, [&run](bool ticked) { run.RepeatBoxClicked(ticked); });
    connect(c.maxHold, &QCheckBox::clicked, this, [&run](bool ticked) { run.MaxHoldBoxClicked(ticked); });
    connect(c.runBothSets, &QCheckBox::clicked, this,
            [&run](bool ticked) { run.RunBothSetsClicked(ticked); });
    connect(c.set1Radio, &QRadioButton::toggled, this, [this, &run](bool on) {
        if (on) Guarded([&] { run.SetChosen(1); });
    });
    connect(c.set2Radio, &QRadioButton::toggled, this, [this, &run](bool on) {
        if (on) Guarded([&] { run.SetChosen(2); });
    });
    connect(c.prescan, &QCheckBox::clicked, this,
            [this](bool ticked) { Guarded([&] { m_.segmentOps.PrescanClicked(ticked); }); });
}

void MeasurementWindow::ConnectMeasurementControls() {
    const RunStripControls& r = strip_.Controls();
    const PeakListsControls& p = lists_.Controls();
    MeasurementControls& mc = m_.controls;
    const auto on = [this](QAbstractButton* button, auto handler) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler](bool ticked) { Guarded([&] { handler(ticked); }); });
    };
    on(r.refLevelDown, [&mc](bool) { mc.ReferenceLevelDown(); });
    on(r.refLevelUp, [&mc](bool) { mc.ReferenceLevelUp(); });
    on(p.peakCountDown, [&mc](bool) { mc.PeakCountDown(); });
    on(p.peakCountUp, [&mc](bool) { mc.PeakCountUp(); });
    on(r.preampSeg, [&mc](bool) { mc.PreampSegment(); });
    on(r.preampOn, [&mc](bool) { mc.PreampOn(); });
    on(r.preampOff, [&mc](bool) { mc.PreampOff(); });
    on(r.vbwAuto, [&mc](bool) { mc.VbwAuto(); });
    on(r.vbwOneToThree, [&mc](bool) { mc.VbwOneToThree(); });
    on(r.trackingOn, [&mc](bool ticked) { mc.TrackingGeneratorClicked(ticked); });
    on(r.faderCompensation, [&mc](bool ticked) { mc.FaderCompensationClicked(ticked); });
    on(r.zeroSpan, [&mc](bool) { mc.ZeroSpanClicked(); });
}

void MeasurementWindow::BindChartButtons(QAbstractButton& clearZero, QAbstractButton& fade,
                                         QAbstractButton& clearFade, QAbstractButton& clearLastFade) {
    MeasurementControls& mc = m_.controls;
    const auto on = [this](QAbstractButton& button, auto handler) {
        connect(&button, &QAbstractButton::clicked, this,
                [this, handler](bool ticked) { Guarded([&] { handler(ticked); }); });
    };
    on(fade, [&mc](bool ticked) { mc.FadeClicked(ticked); });
    on(clearFade, [&mc](bool ticked) { mc.ClearFadeClicked(ticked); });
    on(clearLastFade, [&mc](bool) { mc.ClearLastFade(); });
    on(clearZero, [&mc](bool) { mc.ClearZero(); });
    fade_ = &fade;
    clearFade_ = &clearFade;
}

void MeasurementWindow::BindCheckList(SegmentCheckList& model, QListWidget& list) {
    const auto show = [&model, &list] {
        const QSignalBlocker block(&list);
        if (list.count() == model.Count()) {
            // The same entries: only the ticks change (also during a click on one of them).
            for (int i = 0; i < list.count(); ++i) {
                list.item(i)->setText(model.Text(i));
                list.item(i)->setCheckState(model.Ticked(i) ? Qt::Checked : Qt::Unchecked);
            }
            return;
        }
        list.clear();
        for (const SegmentCheckList::Item& entry : model.Items()) {
            auto* item = new QListWidgetItem(entry.text, &list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(entry.ticked ? Qt::Checked : Qt::Unchecked);
        }
        // Whether the list can be used follows the chart's "Segm." box, not its entries.
    };
    connect(&model, &SegmentCheckList::Changed, this, show);
    connect(&list, &QListWidget::itemChanged, this, [&model, &list](QListWidgetItem* item) {
        // "all" and the segments follow each other; the list shows the result.
        model.ClickCheck(list.row(item), item->checkState() == Qt::Checked);
    });
}

// ---- RunView ------------------------------------------------------------------------------------

void MeasurementWindow::SetPlayEnabled(bool enabled) {
    strip_.Controls().play->setEnabled(enabled);
}
void MeasurementWindow::SetPauseEnabled(bool enabled) {
    strip_.Controls().pause->setEnabled(enabled);
}
void MeasurementWindow::SetStopEnabled(bool enabled) {
    strip_.Controls().stop->setEnabled(enabled);
}

void MeasurementWindow::SetPlayButtonLook(const QString& hint, int image) {
    QPushButton* play = strip_.Controls().play;
    if (!hint.isEmpty()) play->setToolTip(hint);
    play->setProperty("imageIndex", image);
}

void MeasurementWindow::SetRunBoxesEnabled(bool enabled) {
    const RunStripControls& c = strip_.Controls();
    for (QCheckBox* box : {c.runBothSets, c.remeasureNoDrift, c.remeasureDrift, c.repeatRun, c.maxHold})
        box->setEnabled(enabled);
}

void MeasurementWindow::SetSetChoiceEnabled(bool enabled) {
    const RunStripControls& c = strip_.Controls();
    c.measureSet->setEnabled(enabled);
    c.refLevGroup->setEnabled(enabled);
}

void MeasurementWindow::SetRunMenusEnabled(bool enabled) {
    for (const char* name : {"Power1", "G1", "Setup1"})
        if (QAction* entry = window_.MenuAction(QString::fromLatin1(name))) entry->setEnabled(enabled);
}

void MeasurementWindow::SetProjectGridEnabled(bool enabled) {
    grid_.Controls().valueListEditor1->setEnabled(enabled);
}

ValueListModel* MeasurementWindow::ProjectGrid() {
    return &grid_.Rows();
}

void MeasurementWindow::SetRealtimeRowsVisible(bool visible) {
    grid_.ShowRealTimeRows(visible);
}

bool MeasurementWindow::RunBothSetsTicked() {
    return strip_.Controls().runBothSets->isChecked();
}
void MeasurementWindow::SetRunBothSetsTicked(bool ticked) {
    SetTicked(strip_.Controls().runBothSets, ticked);
}
void MeasurementWindow::SetRepeatTicked(bool ticked) {
    SetTicked(strip_.Controls().repeatRun, ticked);
}
bool MeasurementWindow::RemeasureNoDriftTicked() {
    return strip_.Controls().remeasureNoDrift->isChecked();
}
bool MeasurementWindow::RemeasureDriftTicked() {
    return strip_.Controls().remeasureDrift->isChecked();
}
bool MeasurementWindow::ZeroSpanTicked() {
    return strip_.Controls().zeroSpan->isChecked();
}

void MeasurementWindow::ShowChosenSet(int set) {
    // The radio buttons' own handlers run, as for a click.
    (set == 1 ? strip_.Controls().set1Radio : strip_.Controls().set2Radio)->setChecked(true);
}

void MeasurementWindow::SetPassCounterText(const QString& text) {
    strip_.Controls().passCounter->setText(text);
}
void MeasurementWindow::SetEstimatedTimeText(const QString& text) {
    strip_.Controls().estimatedTime->setText(text);
}
void MeasurementWindow::SetTimeLeftText(const QString& text) {
    strip_.Controls().timeLeft->setText(text);
}

void MeasurementWindow::ResetProgress(int maximum, int step) {
    QProgressBar* bar = strip_.Controls().progressBar1;
    bar->setRange(0, std::max(0, maximum));
    bar->setValue(0);
    progressStep_ = step;
}

void MeasurementWindow::StepProgress() {
    QProgressBar* bar = strip_.Controls().progressBar1;
    bar->setValue(std::min(bar->maximum(), bar->value() + progressStep_));
}

void MeasurementWindow::RepaintChart() {
    const WaitCursor hourglass;
    if (ChartWidget* chart = window_.Chart()) chart->Refresh();
}

bool MeasurementWindow::SaveChartJpeg(const QString& path, int width, int height) {
    ChartWidget* chart = window_.Chart();
    if (chart == nullptr) return false;
    chart->Refresh();
    return chart->saveJpg(path, width, height);
}

bool MeasurementWindow::PrescanTicked() {
    return strip_.Controls().prescan->isChecked();
}

void MeasurementWindow::SetPrescanBox(bool ticked, bool enabled, bool groupVisible) {
    const RunStripControls& c = strip_.Controls();
    SetTicked(c.prescan, ticked);
    c.prescan->setEnabled(enabled);
    c.prescanGroup->setVisible(groupVisible);
}

QString MeasurementWindow::PrescanRateText() {
    return strip_.Controls().prescanRate->text();
}
void MeasurementWindow::SetPrescanRateText(const QString& text) {
    QLineEdit* edit = strip_.Controls().prescanRate;
    if (edit->text() != text) edit->setText(text);
}
void MeasurementWindow::SetPrescanRateEnabled(bool enabled) {
    strip_.Controls().prescanRate->setEnabled(enabled);
}

bool MeasurementWindow::TrackingGeneratorTicked() {
    return strip_.Controls().trackingOn->isChecked();
}
QString MeasurementWindow::TrackingLevelText() {
    return strip_.Controls().trackingLevel->text();
}
void MeasurementWindow::SetTrackingLevel(const QString& text, bool enabled) {
    QLineEdit* edit = strip_.Controls().trackingLevel;
    edit->setText(text);
    edit->setEnabled(enabled);
}

void MeasurementWindow::SetSelectBoxCaptions(const QString& caption) {
    lists_.Controls().selectMaxPeaks1->setText(caption);
    lists_.Controls().selectMaxPeaks2->setText(caption);
}

void MeasurementWindow::SetFadeTicked(bool ticked) {
    SetTicked(fade_, ticked);
}
void MeasurementWindow::SetClearFadeTicked(bool ticked) {
    SetTicked(clearFade_, ticked);
}

void MeasurementWindow::SetFaderCompensation(bool ticked, bool enabled) {
    QCheckBox* box = strip_.Controls().faderCompensation;
    SetTicked(box, ticked);
    box->setEnabled(enabled);
}

void MeasurementWindow::SetWindowCaption(const QString& caption) {
    window_.setWindowTitle(caption);
}

}  // namespace quorvel
