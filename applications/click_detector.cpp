// The click detector: one frame read, decoded, shown, searched for clicks, each click classed by
// its duration, counted, logged and kept.
#include <algorithm>
#include <vector>

#include "applications/click_frame.h"
#include "applications/click_rate_mode.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/settings.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_io.h"
#include "instruments/instrument_state.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

constexpr int kWrongSizeMessage = 71;

// The duration classes in the order of their counters and freeze boxes.
enum ClickClass { kBelow10, kAbove10, kAbove20, kAbove200 };
const char* const kClassTexts[] = {"T<10 ", "T>10 ", "T>20 ", "T>200 "};
const char* const kIrregularText = "T<? ";

}  // namespace

TraceReaderContext ClickRateMode::DecodeContext() const {
    TraceReaderContext c;
    c.SweepPoints = in_.state.SweepPoints;
    c.InstrumentModel = in_.state.InstrumentModel;
    c.RigolBigEndianBlock = in_.state.RigolBigEndianBlock;
    c.RsaReadingsInDbm = in_.state.RsaReadingsInDbm;
    c.Sweep_Add_107dB = in_.settings.Sweep_Add_107dB;
    c.ADD107 = in_.settings.ADD107;
    c.Invert_IEEE = in_.settings.Invert_IEEE;
    return c;
}

int ClickRateMode::AnalysedSamples() const {
    return std::clamp(in_.state.SweepPoints, 0, kClickSamples);
}

namespace {
// Samples in `ms` at `points` per frame of `sweep` ms, halves to even. The product comes first, so
// that a half (601 points in 200 ms of a 400 ms frame: 300.5) is exactly a half.
int SamplesIn(int ms, int points, int sweep) {
    return sweep > 0 ? RoundHalfEven(double(points) * ms / sweep) : 0;
}
}  // namespace

void ClickRateMode::SetClassBounds() {
    C_R& s = ClickRateState;
    const int points = in_.state.SweepPoints;
    s.k10 = SamplesIn(10, points, s.sweep);
    s.g10 = s.k10;
    s.g20 = SamplesIn(20, points, s.sweep);
    s.g200 = SamplesIn(200, points, s.sweep);
}

void ClickRateMode::DetectClicks(ChartSeries& series, const QColor& colour, qint64 frame) {
    const TraceReaderContext context = DecodeContext();
    // The whole frame in one read, however many points the analyzer sends.
    const qint64 bytes = ClickFrameReadBytes(context.SweepPoints, context.InstrumentModel);
    ProcessFrame(in_.io.ReadAnalyzerRaw(static_cast<ViUInt32>(bytes)), series, colour, frame);
}

void ClickRateMode::ProcessFrame(const QByteArray& reply, ChartSeries& series, const QColor& colour,
                                 qint64 frame) {
    const ClickFrameDecode decoded = DecodeClickFrame(reply, DecodeContext(), ClickSamples);
    if (decoded.wrongSize)
        AddMessageTo(MessagePanel::kClickRateTarget, kMessageRed, MessageText(kWrongSizeMessage));
    if (decoded.boxMessage != 0) {
        AppDialogs().MessageDlg(MessageText(decoded.boxMessage), DialogKind::Error, buttons::kOk);
        return;
    }
    const int n = AnalysedSamples();
    if (n <= 0) return;

    // The loop cleared the series for the first frame: one point per sample.
    if (frame == 1) {
        std::vector<double> xs(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) xs[static_cast<std::size_t>(i)] = i;
        const std::vector<double> ys(static_cast<std::size_t>(n), 0.0);
        series.AddPoints(xs, ys, colour);
    }

    // A frame whose last sample is exactly the previous one's is that frame again.
    const double last = ClickSamples[static_cast<std::size_t>(n - 1)];
    ClickRateState.ignore = last == lastSample_;
    lastSample_ = last;
    if (ClickRateState.ignore) return;

    for (int i = 0; i < n; ++i) {
        const int index = i < series.Count() && series.XValue(i) == i ? i : series.IndexOfX(i);
        if (index >= 0) series.SetYValue(index, ClickSamples[static_cast<std::size_t>(i)]);
    }
    Detect(n, frame);
}

const QDateTime& ClickRateMode::FrameNow() {
    if (!frameNow_.isValid()) frameNow_ = clock_.Now();
    return frameNow_;
}

const QString& ClickRateMode::FrameNowText() {
    if (frameNowText_.isEmpty()) frameNowText_ = clock_.DateTimeText(FrameNow());
    return frameNowText_;
}

void ClickRateMode::Detect(int n, qint64 frame) {
    C_R& s = ClickRateState;
    // The frame was taken at one moment: its clicks and windows share one reading of the clock
    // (and the clock's time zone look-up is not repeated per click).
    frameNow_ = QDateTime();
    frameNowText_.clear();
    const int last = n - 1;
    for (int b = 0; b < n; ++b) {
        const double d = ClickSamples[static_cast<std::size_t>(b)];
        if (d > s.limit) {
            if (s.tick == 0) {
                s.tick = 1;
                s.start = b;
                s.startfn = frame;
                s.max = -100;
            }
            ++s.tick;
            if (d > s.max) s.max = d;
        }
        if (s.tick != 0 && b == last) {
            // Still above the level at the frame's end: irregular, no window, no freeze.
            ++s.clickcnt;
            s.stop = b;
            s.stopfn = frame;
            list_.Add(ClickSamples);
            AddLogLine(QString::fromLatin1(kIrregularText), s.stop - s.start, frame);
            s.tick = 0;
            ++s.g000cnt;
        }
        // A sample exactly at the level neither extends nor ends a click.
        if (d < s.limit && s.tick != 0) {
            const int cls = s.tick <= s.k10    ? kBelow10
                            : s.tick <= s.g20  ? kAbove10
                            : s.tick <= s.g200 ? kAbove20
                                               : kAbove200;
            s.stop = b;
            RecordClick(cls, frame);
        }
        if (s.timeout > 0 && b >= s.timeout) CloseWindow();
    }
    // Every frame has the same samples, so a window reaching past this frame's last sample would
    // never meet its end again: the rest of it runs on in the next frame read.
    if (s.timeout > 0) {
        s.timeout -= n;
        if (s.timeout <= 0) CloseWindow();
    }
}

void ClickRateMode::RecordClick(int cls, qint64 frame) {
    C_R& s = ClickRateState;
    ++s.clickcnt;
    if (cls != kAbove200 && s.timeout == 0)
        s.timeout = SamplesIn(200, in_.state.SweepPoints, s.sweep) + s.tick;
    s.stopfn = frame;
    list_.Add(ClickSamples);
    AddLogLine(QString::fromLatin1(kClassTexts[cls]), s.tick, frame);
    if (FreezeBoxes[static_cast<std::size_t>(cls)]) ClickFreeze = kClickFreezeAfterNext;
    s.tick = 0;
    int* counters[] = {&s.k10cnt, &s.g10cnt, &s.g20cnt, &s.g200cnt};
    ++*counters[cls];
}

void ClickRateMode::CloseWindow() {
    C_R& s = ClickRateState;
    s.timeout = 0;
    ++s.longclicks;
    const QDateTime& now = FrameNow();
    if (s.time.secsTo(now) >= 60) {
        s.N = s.longclicks;
        s.longclicks = 0;
        s.time = now;
    }
}

void ClickRateMode::AddLogLine(const QString& classText, int length, qint64 frame) {
    const C_R& s = ClickRateState;
    const int points = in_.state.SweepPoints;
    const int ms = points > 0 ? RoundHalfEven(double(s.sweep) * length / points) : 0;
    const QString line = QString::number(s.clickcnt) + QLatin1Char(' ') + QString::number(frame) +
                         QLatin1Char(' ') + classText + FrameNowText() + QLatin1Char(' ') +
                         QString::number(s.start) + QLatin1Char('-') + QString::number(s.stop) +
                         QLatin1Char(':') + QString::number(length) + QLatin1Char('=') + QString::number(ms) +
                         QLatin1String("ms  ") + FormatFixed(s.max - s.limit, 2, 5) + QLatin1Char(' ');
    view_->AddClickLine(line);
}

}  // namespace quorvel
