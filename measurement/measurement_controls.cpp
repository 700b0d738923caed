/*
 * Headless handlers for the controls beside the chart, each working through the MeasurementContext
 * it holds. They flip switches in the instrument layer's MeasurementSwitches, send analyzer
 * commands, save settings, write to the main message panel and update the window through RunView.
 * The handlers share no state of their own. Only ClearZero depends on an earlier call,
 * SetProjectState, for the project stamp in the caption.
 */
#include "measurement/measurement_controls.h"

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/settings_files.h"
#include "core/startup.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/instrument_context.h"
#include "instruments/trace_readers.h"
#include "measurement/measurement_context.h"
#include "measurement/project_state.h"
#include "platform/chart/chart_model.h"

namespace quorvel {

namespace {

constexpr int kReadError = 7;             // "SCPI Instrument Read Error"
constexpr int kRefLevelLine = 166;        // "Info: RefLev"
constexpr int kNoCompensationSet1 = 172;  // "Info: set1 no compensation data available"
constexpr int kNoCompensationSet2 = 173;  // "Info: set2 no compensation data available"
constexpr double kRefLevelStepDb = 5;

}  // namespace

void MeasurementControls::ReferenceLevelDown() {
    StepReferenceLevel(kRefLevelStepDb);
}

void MeasurementControls::ReferenceLevelUp() {
    StepReferenceLevel(-kRefLevelStepDb);
}

void MeasurementControls::StepReferenceLevel(double step) {
    InstrumentContext& in = m_.instruments;
    Settings& s = m_.core.settings;
    // Without an analyzer connection nothing is sent, reported or saved.
    if (!in.sessions.AnalyzerConnected) return;
    // A query that got no reply leaves the level as it was, and says so.
    if (!in.commands.StepAnalyzerReferenceLevel(step))
        MainMessagePanel().AddMessage(kMessageRed, MessageText(kReadError));
    // This line and the save below also run after a failed step, so the unchanged RefLeveldBm is
    // reported in dBuV, rounded half away from zero.
    MainMessagePanel().AddMessage(kMessageBlack,
                                  MessageText(kRefLevelLine) + QLatin1Char(' ') +
                                      QString::number(RoundHalfAway(s.RefLeveldBm + kDbmToDbuv)) +
                                      QStringLiteral("dbuV"));
    SaveOptionRefLevel(m_.core);
}

void MeasurementControls::PeakCountDown() {
    Settings& s = m_.core.settings;
    // At 3 the value stays 3, since max(2, 3) is 3; a value above 21 is simply lowered by one.
    s.MaxPeaks = std::max(s.MaxPeaks - 1, 3);
    m_.view->SetSelectBoxCaptions(MaxPeaksCaption(s.MaxPeaks));
    SaveOptionMaxPeaks(m_.core);
}

void MeasurementControls::PeakCountUp() {
    Settings& s = m_.core.settings;
    // At 21 the value stays 21; a value below 3 is simply raised by one.
    s.MaxPeaks = std::min(s.MaxPeaks + 1, 21);
    m_.view->SetSelectBoxCaptions(MaxPeaksCaption(s.MaxPeaks));
    SaveOptionMaxPeaks(m_.core);
}

void MeasurementControls::PreampSegment() {
    // Only the flag changes; unlike "on" and "off", nothing is sent to the analyzer.
    m_.instruments.switches.PreampFollowSegment = true;
}

void MeasurementControls::PreampOn() {
    MeasurementSwitches& sw = m_.instruments.switches;
    sw.PreampRadioOn = true;
    sw.PreampFollowSegment = false;
    m_.instruments.commands.SwitchAnalyzerPreamp(QStringLiteral("ON"));
}

void MeasurementControls::PreampOff() {
    MeasurementSwitches& sw = m_.instruments.switches;
    sw.PreampRadioOn = false;
    sw.PreampFollowSegment = false;
    m_.instruments.commands.SwitchAnalyzerPreamp(QStringLiteral("OFF"));
}

void MeasurementControls::VbwAuto() {
    // VBW choices only set the flag; no command is sent here.
    m_.instruments.switches.VbwAutoOverride = true;
}

void MeasurementControls::VbwOneToThree() {
    m_.instruments.switches.VbwAutoOverride = false;
}

void MeasurementControls::TrackingGeneratorClicked(bool ticked) {
    RunView& view = *m_.view;
    AnalyzerCommands& c = m_.instruments.commands;
    if (!ticked) {
        c.SetTrackingGeneratorOff();
        // The box keeps its own text and gets true, where the ticked path passes false.
        view.SetTrackingLevel(view.TrackingLevelText(), true);
        return;
    }
    // Unparsable text gives -20, then the level is clamped to [rounded MinLevelDbm, 0]: with a
    // minimum of -40, "-55" becomes -40 and "5" becomes 0.
    const int level = ParsePlainInt(view.TrackingLevelText()).value_or(-20);
    const int minimum = RoundHalfAway(m_.core.state.SourceLimits.MinLevelDbm);
    const QString text = QString::number(std::min(std::max(level, minimum), 0));
    // The clamped text is written back to the box and sent as the level before the generator is
    // switched on.
    view.SetTrackingLevel(text, false);
    c.SetTrackingGeneratorLevel(text);
    c.SetTrackingGeneratorOn();
}

void MeasurementControls::FadeClicked(bool ticked) {
    // Only ticking clears the other box; unticking leaves both unticked.
    if (ticked) m_.view->SetClearFadeTicked(false);
}

void MeasurementControls::ClearFadeClicked(bool ticked) {
    if (ticked) m_.view->SetFadeTicked(false);
}

void MeasurementControls::ClearLastFade() {
    ChartFades& fades = *m_.fades;
    // Any ChosenSet other than 1 works on set 2.
    const bool one = m_.state.ChosenSet == 1;
    FadeList& list = one ? fades.Set1FadeList() : fades.Set2FadeList();
    if (list.empty()) return;
    // Copied by value, because pop_back below would invalidate a reference to the last entry.
    const FadeEntry last = list.back();
    // An entry tagged -1 is only dropped; no range is restored.
    if (last.tag != -1) {
        ChartModel& chart = m_.chart;
        fades.UnfadeRange(chart.Series(one ? ChartRole::Set1 : ChartRole::Set2),
                          chart.Series(one ? ChartRole::FadeKept1 : ChartRole::FadeKept2),
                          chart.Series(one ? ChartRole::Compensation1 : ChartRole::Compensation2),
                          last.fromKhz, last.toKhz);
    }
    list.pop_back();
    m_.view->RepaintChart();
}

void MeasurementControls::FaderCompensationClicked(bool ticked) {
    if (!ticked) return;
    // Each set without compensation data gets its own line; unticking does nothing.
    if (m_.chart.Series(ChartRole::Compensation1).IsEmpty())
        MainMessagePanel().AddMessage(kMessageBlack, MessageText(kNoCompensationSet1));
    if (m_.chart.Series(ChartRole::Compensation2).IsEmpty())
        MainMessagePanel().AddMessage(kMessageBlack, MessageText(kNoCompensationSet2));
}

void MeasurementControls::ClearZero() {
    MeasurementState& st = m_.state;
    st.ZeroCompensationCaption.clear();
    // The caption without the compensation's name; the project's stays.
    QString caption = QStringLiteral("Quorvel") + m_.core.state.EditionCaptionSuffix;
    if (project_ && !project_->ProjectStampText.isEmpty())
        caption += QLatin1Char(' ') + project_->ProjectStampText + QLatin1Char(' ');
    m_.view->SetWindowCaption(caption);
    st.ZeroCompensationLoaded = false;
    m_.view->SetFaderCompensation(false, false);
    // The Set1 and Set2 measurement series are kept; only the fade-kept and compensation series of
    // both sets are emptied.
    for (int n :
         {ChartRole::FadeKept1, ChartRole::Compensation1, ChartRole::FadeKept2, ChartRole::Compensation2})
        m_.chart.Series(n).Clear();
}

void MeasurementControls::ZeroSpanClicked() {
    // Ticking or unticking only recomputes the estimated run time.
    m_.run.UpdateEstimatedTime();
}

}  // namespace quorvel
