// The peak lists' "Measure (consider drift)" and "Measure (ignore drift)": every selected peak of
// the chosen set measured again, its quasi-peak results in the set's lists and print grid.

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/family_codes.h"
#include "instruments/instrument_context.h"
#include "measurement/correction.h"
#include "measurement/measurement_context.h"
#include "measurement/peak_lists_impl.h"
#include "measurement/peak_results.h"
#include "measurement/series_value.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

// Message catalogue numbers: the first three go to error boxes, and the rest are the per-set
// progress and completion lines on the message panel.
constexpr int kNoDeviceBox = 9;
constexpr int kNotSupportedBox = 14;
constexpr int kMarkerInvalidBox = 31;
constexpr int kSet1MeasurePeak = 156;
constexpr int kSet2MeasurePeak = 158;
constexpr int kDriftDone1 = 157;
constexpr int kDriftDone2 = 159;
constexpr int kNoDriftDone1 = 160;
constexpr int kNoDriftDone2 = 161;

void ErrorBox(int message) {
    AppDialogs().MessageDlg(MessageText(message), DialogKind::Error, {DialogButton::Ok});
}

// A value that could not be parsed shows as "--" in the lines, texts and print grid. For example,
// Dashed(false, 3.2) gives "--" and Dashed(true, 3.2) gives Fixed2(3.2).
QString Dashed(bool ok, double value) {
    return ok ? Fixed2(value) : QStringLiteral("--");
}

}  // namespace

void PeakListsImpl::Measure(bool drift) {
    InstrumentContext& in = m_.instruments;
    const AnalyzerProfile& profile = ProfileFor(in.state);
    // The receiver answers over its own link.
    const bool receiver = profile.viaReceiverLink;
    if ((!receiver && !in.sessions.AnalyzerConnected) || (receiver && !in.sessions.ReceiverConnected)) {
        ErrorBox(kNoDeviceBox);
        return;
    }
    const int method = RemeasureMethodFor(profile, drift);
    if (method == kRemeasureNone) {
        // A family without a way to take a single reading: nothing is cleared.
        ErrorBox(kNotSupportedBox);
        return;
    }
    // The remembered analyzer settings go back to defaults before anything else, even when the
    // selection later turns out empty. With drift, only the impedance survives the reset.
    dsa_setting& last = in.commandMemory.LastAnalyzerSettings;
    const QString impedance = last.imp;
    last = dsa_setting();
    if (drift) last.imp = impedance;

    // Any chosen set other than 2 is treated as set 1.
    const int set = m_.state.ChosenSet == 2 ? 2 : 1;
    PeakSetResults& r = m_.peakResults.Set(set);
    const int total = r.SelectedCount();
    // With nothing selected, the handler ends before the buttons, cursor or lists are touched.
    if (total == 0) return;

    RunFlags& flags = m_.core.runFlags;
    RunView& view = *m_.view;
    PeakListView& peakView = *m_.peakView;
    // A Stop left over from before is cleared, so it cannot end this loop at its first peak.
    flags.StopRequested = false;
    view.SetPlayEnabled(false);
    view.SetStopEnabled(true);
    peakView.SetBusyCursor(true);
    // Every way out gives the buttons and the cursor back. Started by a run's automatic
    // re-measurement, the run goes on (a repeated pass): Stop must stay usable and Play locked.
    struct Restore {
        RunView& view;
        PeakListView& peakView;
        const RunFlags& flags;
        ~Restore() {
            peakView.SetBusyCursor(false);
            view.SetPlayEnabled(!flags.RunActive);
            view.SetStopEnabled(flags.RunActive);
        }
    } restore{view, peakView, flags};

    // The set's earlier quasi-peak results are dropped. Grid columns 6 to 11 are blanked from row
    // 2 on, the same rows MeasureOne fills as index + 2.
    r.qpLines.clear();
    r.qpFreqs.clear();
    r.qpLevels.clear();
    r.qpTexts.clear();
    for (int row = 2; row < r.printGrid.RowCount(); ++row)
        for (int col = 6; col < 12; ++col) r.printGrid.SetCell(col, row, QString());
    peakView.ShowPeakResults(set);
    view.RepaintChart();

    // k counts the peaks handled so far. If peaks 2, 5 and 9 are selected, peak 5 shows as "5  (2
    // / 3)".
    int k = 0;
    for (int index = 0; index < r.peakLines.size(); ++index) {
        if (!r.IsSelected(index)) continue;
        // Stop is checked before each peak. A break only skips the remaining peaks; the completion
        // message and beeps still follow.
        if (flags.StopRequested) break;
        ++k;
        MainMessagePanel().AddMessage(
            kMessageBlack, MessageText(set == 1 ? kSet1MeasurePeak : kSet2MeasurePeak) + QLatin1Char(' ') +
                               QString::number(index + 1) + QStringLiteral("  (") + QString::number(k) +
                               QStringLiteral(" / ") + QString::number(total) + QLatin1Char(')'));
        // A failed reading ends the handler without the completion message, but Restore still
        // hands back the buttons and cursor.
        if (!MeasureOne(set, index, method, drift)) return;
    }
    MainMessagePanel().AddMessage(kMessageBlue,
                                  MessageText(drift ? (set == 1 ? kDriftDone1 : kDriftDone2)
                                                    : (set == 1 ? kNoDriftDone1 : kNoDriftDone2)));
    if (m_.core.settings.Beep) {
        m_.beeper->Beep(1000, 300);
        m_.beeper->Beep(2000, 300);
    }
}

bool PeakListsImpl::MeasureOne(int set, int index, int method, bool drift) {
    PeakSetResults& r = m_.peakResults.Set(set);
    double peakKhz = 0;
    (void)TryStrToFloatDotComma(r.peakFreqs.value(index), peakKhz);
    const qint64 peakHz = RoundHalfAway64(peakKhz * 1000);
    frepow result{QStringLiteral("0"), QStringLiteral("-100")};
    remeasure_.RemeasurePeak(set, method, result, peakHz);

    double level = 0;
    double hz = 0;
    const bool levelOk = TryStrToFloatDotComma(result.p, level);
    const bool freqOk = TryStrToFloatDotComma(result.f, hz);
    // The reading's frequency comes back in Hz and is kept in kHz from here on.
    const double freq = hz / 1000;
    // Only with drift does a parsed zero level or zero frequency count as an invalid reading that
    // stops the whole pass.
    if (drift && ((levelOk && level == 0) || (freqOk && freq == 0))) {
        ErrorBox(kMarkerInvalidBox);
        return false;
    }
    // The corrected level is computed only when both the level and the frequency parsed.
    const bool ok = levelOk && freqOk;
    double corrected = 0;
    if (ok) {
        corrected =
            level + CorrectionAt(m_.chart, freq, m_.peakResults.I2ELength, m_.peakResults.I2EDistance);
        if (m_.peakView->FaderCompensationTicked()) {
            const int role = set == 1 ? ChartRole::Compensation1 : ChartRole::Compensation2;
            corrected += SeriesValueAt(m_.chart.Series(role), RoundHalfAway64(freq));
        }
    }
    // The segment is looked up at the listed peak's frequency, not the re-measured one. Its BW
    // goes into the line and the text.
    AttAmp seg;
    FindSegmentAttAmp(m_.tables.Working(set), seg, peakHz);
    const QString bw = seg.BW;
    const QString number = QString::number(index + 1);
    r.qpLines << number + QStringLiteral("  [QP ") + bw + QStringLiteral("] ") + Fixed2(peakKhz) +
                     QStringLiteral("kHz --> ") + Dashed(freqOk, freq) + QStringLiteral("kHz ") +
                     Dashed(ok, corrected) + QStringLiteral("dBuV");

    // Field 5 of the peak text is the limit and field 6 the detector. Missing fields come back
    // empty, fail to parse, and leave the limit at 0 and its text "0.00".
    const QStringList fields = r.peakTexts.value(index).split(QLatin1Char(';'));
    double dlim = 0;
    QString dlimText = QStringLiteral("0.00");
    if (TryStrToFloatDotComma(fields.value(5), dlim)) dlimText = Fixed2(dlim);
    const QString det = fields.value(6);
    // For any detector other than POS or QPEAK the limit counts as 0, so the grid row is blanked
    // below.
    if (det != QLatin1String("POS") && det != QLatin1String("QPEAK")) dlim = 0;
    // The margin is the limit minus the corrected level; for example, 60 - 45.1 gives 14.9.
    const double margin = dlim - corrected;

    r.qpTexts << number + QLatin1Char(';') + bw + QLatin1Char(';') + Fixed2(peakKhz) + QLatin1Char(';') +
                     Dashed(freqOk, freq) + QLatin1Char(';') + Dashed(ok, corrected) + QLatin1Char(';');
    const int row = index + 2;
    if (dlim != 0) {
        const QString cells[6] = {QStringLiteral("QP"),  Dashed(freqOk, freq),
                                  Dashed(ok, corrected), dlimText,
                                  Dashed(ok, margin),    QString()};
        for (int col = 0; col < 6; ++col) r.printGrid.SetCell(6 + col, row, cells[col]);
    } else {
        for (int col = 6; col < 12; ++col) r.printGrid.SetCell(col, row, QString());
    }
    // Frequencies and levels are added only for good readings, so these lists can be shorter than
    // the lines and texts.
    if (ok) {
        r.qpFreqs << Fixed2(freq);
        r.qpLevels << Fixed2(corrected);
        m_.peakView->SetBusyCursor(true);
        m_.view->RepaintChart();
        m_.peakView->SetBusyCursor(false);
    }
    // The lists are shown again after every peak, so progress is visible while the loop runs.
    m_.peakView->ShowPeakResults(set);
    return true;
}

}  // namespace quorvel
