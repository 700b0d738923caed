#pragma once

// The click-rate mode (AppMode 5), headless: the analyzer watches one frequency in zero span with
// its video trigger at the click level; every triggered sweep (a frame) is read, shown, searched
// for clicks, which are classed by duration, counted, logged and kept in the click list so that
// each can be called back onto the chart. The click-rate window (applications/ui) shows this
// object's settings rows and chart store and forwards its buttons; what it shows besides comes
// through ClickRateView.
//
// Everything runs on the GUI thread: Play holds it for the whole run and lets the event loop run
// once per frame, so Stop, "Freeze off", the list box and the settings act in between. The loop
// runs with its stop token ClickRateStop, which its waits see; it is the program's running work of
// kind Loop, which the close ends as Stop does (core/shutdown.h).

#include <QColor>
#include <QDateTime>
#include <QString>

#include <array>

#include "applications/click_list.h"
#include "applications/click_rate_clock.h"
#include "core/shutdown.h"
#include "core/waits.h"
#include "core/wired.h"
#include "instruments/trace_readers.h"
#include "platform/chart/chart_model.h"
#include "platform/widgets/value_list_model.h"

namespace quorvel {

class AnalyzerCommands;
class InstrumentIo;
class InstrumentSessions;
struct InstrumentState;
struct Settings;

// The red line of a run on an analyzer with more points than a frame can hold.
inline constexpr int kClickSamplesCutMessage = 378;
// "Freeze off" and the freeze boxes: ClickFreeze values.
inline constexpr int kClickFreezeOff = 0;
inline constexpr int kClickFrozen = 1;
inline constexpr int kClickFreezeAfterNext = 2;
// A frozen pass of the loop gives the processor away this long while it dispatches events.
inline constexpr quint32 kClickFrozenPassMs = 20;
// Frame chart: the series of the current or recalled frame, and the colour of its points.
inline constexpr int kClickSeries = 1;
inline const QColor kClickFrameColour{0, 128, 0};

// The click-rate state record: counters and the click in progress.
struct C_R {
    int limit = 66;                           // click level in dBuV, also the video trigger level
    QString freq = QStringLiteral("150000");  // centre frequency in Hz, digits only
    int sweep = 400;                          // frame time in ms
    int att = 10;                             // input attenuation in dB
    int doublecnt = 0;                        // reset at each start; not otherwise used
    bool ignore = false;                      // the frame in hand repeats the previous one
    int clickcnt = 0;                         // clicks of all classes since the start
    int longclicks = 0;                       // closed 200 ms windows in the running minute
    int timeout = 0;                          // end of the open 200 ms window as a sample index; 0: none
    QDateTime time;                           // start of the running minute
    int N = 0;                                // clicks per minute: longclicks of the last whole minute
    int tick = 0;                             // 0 no click, else 1 + the samples above the level so far
    int k10cnt = 0;                           // "T<10 " clicks
    int k10 = 0;                              // upper bound of that class: samples in 10 ms
    int g10cnt = 0;                           // "T>10 " clicks
    int g10 = 0;                              // lower bound (exclusive) of that class
    int g20cnt = 0;                           // "T>20 " clicks
    int g20 = 0;                              // samples in 20 ms
    int g200cnt = 0;                          // "T>200 " clicks
    int g200 = 0;                             // samples in 200 ms
    int g000cnt = 0;                          // irregular clicks: still above the level at a frame's end
    int start = 0;                            // sample where the click in progress started
    int stop = 0;                             // sample where the last recorded click ended
    qint64 startfn = 0;                       // frame of that start
    qint64 stopfn = 0;                        // frame of that end
    double max = 0;                           // highest sample of the click in progress, dBuV
};

// The counters as the window shows them.
struct ClickRateCounters {
    int k10cnt = 0;
    int g10cnt = 0;
    int g20cnt = 0;
    int g200cnt = 0;
    int g000cnt = 0;
    QString rate;  // N followed by " C/m"
};

// What the run shows in its window (the window implements it; the default shows nothing).
class ClickRateView {
  public:
    virtual ~ClickRateView() = default;
    // ListBox1: appends the line and scrolls so that it is the top line.
    virtual void AddClickLine(const QString& line) = 0;
    virtual void ClearClickLines() = 0;
    virtual void ShowStartTime(const QString& text) = 0;
    virtual void ShowStopTime(const QString& text) = 0;
    virtual void ShowDuration(const QString& text) = 0;
    virtual void ShowFrames(const QString& text) = 0;
    virtual void ShowCounters(const ClickRateCounters& counters) = 0;
    // One repaint of the frame chart with everything the store holds now.
    virtual void RepaintChart() = 0;
};

class NoClickRateView : public ClickRateView {
  public:
    void AddClickLine(const QString&) override {}
    void ClearClickLines() override {}
    void ShowStartTime(const QString&) override {}
    void ShowStopTime(const QString&) override {}
    void ShowDuration(const QString&) override {}
    void ShowFrames(const QString&) override {}
    void ShowCounters(const ClickRateCounters&) override {}
    void RepaintChart() override {}
};

// The instrument objects the mode works with.
struct ClickRateInstruments {
    InstrumentSessions& sessions;
    InstrumentIo& io;
    const InstrumentState& state;
    AnalyzerCommands& commands;
    const Settings& settings;
};

class ClickRateMode : private ClickListEvents, public RunningWork {
  public:
    ClickRateMode(const ClickRateInstruments& instruments, TMyClickList& clickList);
    ~ClickRateMode() override;
    ClickRateMode(const ClickRateMode&) = delete;
    ClickRateMode& operator=(const ClickRateMode&) = delete;

    // Not owned; nullptr puts the default back.
    void SetView(ClickRateView* view) { view_.Set(view); }
    ClickRateClock& Clock() { return clock_; }

    // ---- State the window reads and the handlers change -----------------------------------------
    C_R ClickRateState;
    // Stop's request; the loop ends at its next check, after the frame in hand.
    StopToken ClickRateStop;
    int ClickFreeze = kClickFreezeOff;
    // The "freeze" boxes CheckBox1 to CheckBox4, one per class "T<10 " to "T>200 ".
    std::array<bool, 4> FreezeBoxes{};
    // "Show Sample Numbers" (CheckBox5).
    bool ShowSampleNumbers = false;

    ValueListModel& Rows() { return rows_; }
    ChartModel& Chart() { return chart_; }
    ChartSeries& Series1() { return chart_.Series(kClickSeries); }
    // The frame being analysed.
    clicks ClickSamples{};

    // ---- Handlers ------------------------------------------------------------------------------
    // Play: message 9 in a box unless the analyzer or the receiver is connected; else the counters,
    // the list box and the click list start afresh and the loop runs until Stop.
    void Play();
    // Stop: message 254, the stop request and the stop time; the loop ends after the frame in hand.
    void Stop();
    // The loop is on the stack.
    bool LoopRunning() const { return loopRunning_; }
    // The program's close: the loop runs, and it ends as Stop ends it.
    WorkKind Kind() const override { return WorkKind::Loop; }
    bool Running() const override { return loopRunning_; }
    void End() override { Stop(); }
    // "Freeze off": frames are read again.
    void FreezeOff() { ClickFreeze = kClickFreezeOff; }
    // A line of the list box chosen: its recorded frame onto the chart.
    void RecallClick(int index);
    // A settings cell left after editing: the cell shows the validated value and the state takes it.
    // Returns whether the chart should be repainted.
    bool ValidateSetting(int row);
    // The bottom-axis label at sample x.
    QString AxisLabel(double x) const;

    // ---- The loop and the detector -------------------------------------------------------------
    // Sets the analyzer up (zero span, video trigger at the level) and reads frames until
    // ClickRateStop; a frozen loop reads none but keeps counting passes.
    void RunClickRateLoop();
    // Reads one frame from the analyzer session (the trace query was just sent), decodes it, shows
    // it in `series`, finds, classes, counts, logs and keeps its clicks.
    void DetectClicks(ChartSeries& series, const QColor& colour, qint64 frame);
    // The same on a reply already read.
    void ProcessFrame(const QByteArray& reply, ChartSeries& series, const QColor& colour, qint64 frame);
    // The class bounds from SweepPoints and the frame time, halves to even.
    void SetClassBounds();
    // Samples a frame is analysed over: SweepPoints, at most kClickSamples.
    int AnalysedSamples() const;
    // The identification and settings the decoder reads.
    TraceReaderContext DecodeContext() const;

  private:
    void ClickListFull() override;
    void ReadFrame(qint64 frame);
    void SetUpAnalyzer();
    void Detect(int samples, qint64 frame);
    void RecordClick(int classIndex, qint64 frame);
    void CloseWindow();
    void AddLogLine(const QString& classText, int length, qint64 frame);
    void ShowCounters();
    QString NowText() const;
    // The time of the frame in hand, read once per frame when first wanted.
    const QDateTime& FrameNow();
    const QString& FrameNowText();

    ClickRateInstruments in_;
    TMyClickList& list_;
    ClickRateClock clock_;
    Wired<ClickRateView, NoClickRateView> view_;
    ValueListModel rows_;
    ChartModel chart_;
    double lastSample_ = 0;  // the last sample of the previous frame
    bool loopRunning_ = false;
    QDateTime frameNow_;
    QString frameNowText_;
};

}  // namespace quorvel
