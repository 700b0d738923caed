#pragma once

// The state of a running segment loop that the segment sequences work on.

#include <QColor>
#include <QString>

#include <vector>

#include "measurement/segment_tables.h"

namespace quorvel {

class ChartSeries;

// Which traces a two-trace segment produces and where they go. The bits: kPlanSet1 set 1 is
// measured, kPlanSet2 set 2 is measured, kPlanFirstTrace the first trace, kPlanSecondToSet2 a
// second trace that feeds set 2, kPlanSecondToSet1 one that feeds set 1. A reading step runs for
// each pair present: first trace into set 1 (0x11), second into set 2 (0x12), first into set 2
// (0x14), second into set 1 (0x18).
namespace TracePlan {
inline constexpr int kPlanSet1 = 0x01;
inline constexpr int kPlanSecondToSet2 = 0x02;
inline constexpr int kPlanSet2 = 0x04;
inline constexpr int kPlanSecondToSet1 = 0x08;
inline constexpr int kPlanFirstTrace = 0x10;
// The four plans in use.
inline constexpr int kSet1OneTrace = 17;
inline constexpr int kSet1TwoTraces = 19;
inline constexpr int kSet2OneTrace = 20;
inline constexpr int kSet2TwoTraces = 28;

// One reading step of a plan.
struct Reading {
    bool secondTrace = false;  // the analyzer's trace 2 rather than trace 1
    int set = 1;               // the set whose raw series receives it
};
// The reading steps of a plan, in the order 0x11, 0x12, 0x14, 0x18.
std::vector<Reading> Readings(int plan);
}  // namespace TracePlan

struct SegmentRunContext {
    int set = 1;  // the measured set
    int n = 0;    // the current segment
    // The loop's own copy of the set's table, taken when the loop starts: edits to the working
    // table during a run do not reach it.
    SegTable segments;
    ChartSeries* raw = nullptr;  // the set's raw series ("Raw1" or "Raw2")
    QColor rawColour;
    bool firstSegmentOfPass = true;  // until the pass's first ticked segment has been measured
    int passSeconds = 0;             // the pass's estimate
    // Scratch for the sequences' polls.
    QString reply;
    int status = 0;
    int polls = 0;
    int polls2 = 0;

    const Seg& Segment() const { return segments.At(n); }
};

}  // namespace quorvel
