// The click-rate mode's handlers and its loop: Play, Stop, "Freeze off", recalling a click, the
// settings list, and the analyzer set-up of a run.
#include "applications/click_rate_mode.h"

#include <algorithm>

#include "applications/click_rate_settings.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/instrument_state.h"
#include "instruments/sessions.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

constexpr int kNoDeviceMessage = 9;
constexpr int kStartingMessage = 253;
constexpr int kStoppingMessage = 254;

// The set-up's numbers go to the analyzer with "." whatever the program's separator is just then
// (a GPS fix or a generator frequency leaves it at ","); the separator is given back afterwards.
class DotSeparatorScope {
  public:
    DotSeparatorScope() : previous_(DecimalSeparator()) { SetDecimalSeparator(QLatin1Char('.')); }
    ~DotSeparatorScope() { SetDecimalSeparator(previous_); }
    DotSeparatorScope(const DotSeparatorScope&) = delete;
    DotSeparatorScope& operator=(const DotSeparatorScope&) = delete;

  private:
    QChar previous_;
};

}  // namespace

ClickRateMode::ClickRateMode(const ClickRateInstruments& instruments, TMyClickList& clickList)
    : in_(instruments), list_(clickList) {
    list_.SetEvents(this);
    for (const ClickRateRowSpec& row : ClickRateRowTable())
        rows_.AppendRow(QString::fromLatin1(row.key), QString::fromLatin1(row.startValue));
    rows_.SetStyle(kClickRowFreq, EditStyle::PickList);
    rows_.SetPickList(kClickRowFreq, ClickRateFreqPickList());

    // The state of the start values (C_R's own) and the chart's level range.
    chart_.LeftAxis().SetMinMax(20, 120);
    // Sample indexes on a linear axis, no axis titles (the store starts as the main chart does).
    chart_.BottomAxis().SetLogarithmic(false);
    chart_.BottomAxis().SetMinMax(0, std::max(1, AnalysedSamples() - 1));
    chart_.BottomAxis().SetTitle(QString());
    chart_.LeftAxis().SetTitle(QString());
    chart_.SetBackColour(Qt::white);
    ChartSeries& series = Series1();
    series.SetTitle(QStringLiteral("Series1"));
    series.SetColour(kClickFrameColour);
    series.SetPenWidth(2);
    series.SetActive(true);
}

ClickRateMode::~ClickRateMode() {
    list_.SetEvents(nullptr);
}

QString ClickRateMode::NowText() const {
    return clock_.DateTimeText(clock_.Now());
}

void ClickRateMode::ShowCounters() {
    const C_R& s = ClickRateState;
    view_->ShowCounters(
        {s.k10cnt, s.g10cnt, s.g20cnt, s.g200cnt, s.g000cnt, QString::number(s.N) + QStringLiteral(" C/m")});
}

// ---- Handlers ------------------------------------------------------------------------------------

void ClickRateMode::Play() {
    if (!in_.sessions.AnalyzerConnected && !in_.sessions.ReceiverConnected) {
        AppDialogs().MessageDlg(MessageText(kNoDeviceMessage), DialogKind::Error, buttons::kOk);
        return;
    }
    ClickRateStop.Clear();
    AddMessageTo(MessagePanel::kClickRateTarget, kMessageBlack, MessageText(kStartingMessage));
    view_->ShowStartTime(NowText());
    view_->ShowStopTime(QString());
    view_->ShowDuration(QString());

    // The click in progress, its maximum and the last sample stay as they were.
    C_R& s = ClickRateState;
    s.doublecnt = s.k10cnt = s.g10cnt = s.g20cnt = s.g200cnt = s.clickcnt = s.g000cnt = 0;
    s.timeout = s.longclicks = s.N = 0;
    s.time = clock_.Now();
    SetClassBounds();

    ShowCounters();
    view_->ClearClickLines();
    list_.Clear();
    RunClickRateLoop();
}

void ClickRateMode::Stop() {
    AddMessageTo(MessagePanel::kClickRateTarget, kMessageBlack, MessageText(kStoppingMessage));
    ClickRateStop.Stop();
    view_->ShowStopTime(NowText());
}

void ClickRateMode::ClickListFull() {
    ClickRateStop.Stop();
    view_->ShowStopTime(NowText());
}

void ClickRateMode::RecallClick(int index) {
    if (index < 0) return;
    clicks recorded;
    if (list_.GetValue(index, recorded) != 1) return;
    ChartSeries& series = Series1();
    for (int i = 0; i < AnalysedSamples(); ++i) {
        const int point = i < series.Count() && series.XValue(i) == i ? i : series.IndexOfX(i);
        if (point >= 0) series.SetYValue(point, recorded[static_cast<std::size_t>(i)]);
    }
    view_->RepaintChart();
}

bool ClickRateMode::ValidateSetting(int row) {
    const ClickRateRowSpec* rowSpec = ClickRateRowSpecOf(row);
    if (!rowSpec) return false;
    const QString text = ValidatedClickRateText(rows_.Value(row), *rowSpec);
    const int value = text.toInt();
    C_R& s = ClickRateState;
    ChartAxis& left = chart_.LeftAxis();
    switch (row) {
        case kClickRowHigh: {
            // Other input becomes the fallback; when even that is not above the lower bound the
            // cell shows the current upper bound and nothing changes.
            double high = value;
            if (high <= left.Minimum()) high = rowSpec->fallback;
            if (high > left.Minimum()) left.SetMaximum(high);
            rows_.SetValue(row, FormatGeneral(left.Maximum()));
            return true;
        }
        case kClickRowLow: {
            double low = value;
            if (low >= left.Maximum()) low = rowSpec->fallback;
            if (low < left.Maximum()) left.SetMinimum(low);
            rows_.SetValue(row, FormatGeneral(left.Minimum()));
            return true;
        }
        case kClickRowFreq:
            s.freq = text;
            rows_.SetValue(row, InsertThousandDots(text));
            return false;
        case kClickRowLimit:
            s.limit = value;
            rows_.SetValue(row, text);
            return true;
        case kClickRowAtt:
            s.att = value;
            rows_.SetValue(row, text);
            return true;
        case kClickRowSweep:
            s.sweep = value;
            rows_.SetValue(row, text);
            return false;
        default:
            return false;
    }
}

QString ClickRateMode::AxisLabel(double x) const {
    return ClickAxisLabel(x, ClickRateState.sweep, in_.state.SweepPoints, ShowSampleNumbers);
}

// ---- The loop ------------------------------------------------------------------------------------

void ClickRateMode::SetUpAnalyzer() {
    const C_R& s = ClickRateState;
    AnalyzerCommands& c = in_.commands;
    c.InitAnalyzerMeasurement(1);
    c.SetAnalyzerSpan(QStringLiteral("0"));
    {
        const DotSeparatorScope dot;
        (void)c.SetAnalyzerSweepTime(FormatGeneral(s.sweep / 1000.0, 15, QLatin1Char('.')));
    }
    c.SetAnalyzerCenterFrequency(s.freq);
    c.SetAnalyzerRbw(QStringLiteral("9000"));
    c.SetAnalyzerAttenuation(QString::number(s.att));
    c.SetAnalyzerTraceFormat();
    c.SetAnalyzerContinuousOn();
    in_.io.WriteAnalyzer(QByteArrayLiteral(":TRIGger:SEQuence:SOURce VID"));
    in_.io.WriteAnalyzer(QByteArrayLiteral(":TRIGger:SEQuence:VIDeo:LEVel ") + QByteArray::number(s.limit));
}

void ClickRateMode::ReadFrame(qint64 frame) {
    if (frame == 1) {
        Series1().Clear();
        chart_.BottomAxis().SetMinMax(0, std::max(1, AnalysedSamples() - 1));
    }
    in_.commands.QueryAnalyzerTrace();
    DetectClicks(Series1(), kClickFrameColour, frame);
}

void ClickRateMode::RunClickRateLoop() {
    if (!in_.sessions.AnalyzerConnected && !in_.sessions.ReceiverConnected) {
        AppDialogs().MessageDlg(MessageText(kNoDeviceMessage), DialogKind::Error, buttons::kOk);
        return;
    }
    loopRunning_ = true;
    const struct LoopEnd {
        bool& running;
        ~LoopEnd() { running = false; }
    } loopEnd{loopRunning_};
    SetUpAnalyzer();
    if (in_.state.SweepPoints > kClickSamples)
        AddMessageTo(
            MessagePanel::kClickRateTarget, kMessageRed,
            MessageText(kClickSamplesCutMessage) + QLatin1Char(' ') + QString::number(in_.state.SweepPoints));

    list_.Clear();
    const QDateTime started = clock_.Now();
    qint64 frame = 1;
    while (!ClickRateStop.Stopped()) {
        // A Stop taken in here ends the loop after the frame in hand.
        (void)ProcessMessages(ClickRateStop);
        // Nothing paints while a frame is taken in (this thread is busy with it): one repaint
        // per pass shows the whole frame.
        if (ClickFreeze == kClickFreezeAfterNext) {
            ReadFrame(frame);
            ClickFreeze = kClickFrozen;
        } else if (ClickFreeze == kClickFreezeOff) {
            ReadFrame(frame);
        }
        view_->RepaintChart();
        view_->ShowFrames(InsertThousandDots(QString::number(frame)));
        ShowCounters();
        view_->ShowDuration(clock_.DurationText(started.msecsTo(clock_.Now())));
        // Frozen passes count too: the frame numbers in the log count passes.
        ++frame;
        // A frozen loop reads nothing; it waits a little while dispatching instead of spinning.
        if (ClickFreeze == kClickFrozen &&
            WaitMs(kClickFrozenPassMs, true, ClickRateStop) == WaitEnd::Stopped)
            break;
    }
}

}  // namespace quorvel
