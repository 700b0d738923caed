#pragma once

// The segment loops: RunSegmentLoop measures one set with the family's segment sequence for
// every analyzer but the R&S FPC and FPH; RunSegmentLoopFpc runs those two analyzers' segment
// steps (their profile's scanSegment rows) in their scan mode. Both run inside Play's handler; their waits
// dispatch events, so Stop, Pause, Play (resume), "S" and "M" act during a run.

#include <QColor>
#include <QString>
#include <QtGlobal>

#include "measurement/segment_run_context.h"

namespace quorvel {

class ChartSeries;
class SegmentCheckList;
class SegTable;
struct MeasurementContext;

// What Play hands a loop for the chosen set.
struct SetBundle {
    int set = 1;
    SegTable* table = nullptr;   // Set1Segments or Set2Segments
    ChartSeries* raw = nullptr;  // "Raw1" or "Raw2"
    QColor rawColour;
    SegmentCheckList* checkList = nullptr;  // CheckListBox1 or CheckListBox2
    ChartSeries* corrected = nullptr;       // "Set1" or "Set2"
};

// How long the pause before a segment waits per slice; the slices dispatch events.
inline constexpr quint32 kPauseSliceMs = 100;

class SegmentLoop {
  public:
    explicit SegmentLoop(MeasurementContext& m) : m_(m) {}

    SetBundle Bundle(int set);

    void RunSegmentLoop(const SetBundle& bundle);
    void RunSegmentLoopFpc(const SetBundle& bundle);

    // A relay script to the relay box while it is connected: each item's bytes, then its pause
    // (1 .. 9999 ms, without dispatching events).
    void SendRelayScript(const QString& script);

  private:
    bool LinkUp(bool receiverCounts) const;
    bool StartLoop(bool receiverCounts);
    // Clears what a run starts without, unless old segments are kept or max hold is on: before
    // the first pass (corrected) the corrected traces and, with one trace, the set's raw trace;
    // before each pass the raw traces.
    void ClearSeries(const SetBundle& b, bool corrected);
    // The estimate, labels and progress bar at the start of a pass.
    void ShowPassEstimate(int seconds, int count, const SegTable& table);
    // The count checks: false when the loop must end (more than 1000 segments). An empty table
    // ends a repeated run after this pass.
    bool CheckCount(int count);
    // Pause before segment n and the stop check; true when the walk must end.
    bool PauseOrStop(int n);
    // The link went away between passes: the run ends (and with "S" ticked, its repeat).
    void EndForLostLink();
    // Clears RepeatRun and unticks "S" when they are set: the current pass is the last.
    void EndRepeat();
    void CountPass();
    void Remeasure(int set, int colour);
    void EndOfPass();
    void AfterSegment(const QString& doneLine, int n, int count, const Seg& seg);

    MeasurementContext& m_;
};

}  // namespace quorvel
