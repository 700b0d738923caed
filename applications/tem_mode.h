#pragma once

// The EN 61000-4-20 mode behind its window: the single-point calculator, the conversion of a
// set's three reference traces into its raw trace, the evaluation state `TemEvaluationSet`
// (CoreContext::frame) and the "split up vert/horiz" option.

#include <QString>

#include "applications/tem_conversion.h"
#include "core/wired.h"
#include "measurement/peak_lists.h"

namespace quorvel {

class ChartModel;
struct CoreContext;

// The texts of the single-point calculator's boxes.
struct TemPointTexts {
    QString f, x, y, z;
    TemGeometryTexts geometry;
};

class TemMode {
  public:
    // `peaks` is the measurement layer's slot: its "Displ. Peaks" evaluates the converted traces.
    TemMode(CoreContext& core, ChartModel& chart, Wired<PeakLists, NoPeakLists>& peaks);

    // "Calculate ": the result box's text; empty after a wrong entry (message 210).
    QString CalculateSinglePoint(const TemPointTexts& texts, bool ignoreZ, bool split);
    // "Calculate Set1" (1) or "Calculate Set2" (2): the set's reference traces into the raw
    // traces, then "Displ. Peaks". The geometry is read again for every point.
    void CalculateSet(int set, bool ignoreZ, bool split, const TemGeometryReader& geometry);

    // [Option] Split-61000-4-20 as read at start-up or last clicked.
    bool SplitOption() const;
    void SetSplitOption(bool split);
    // Writes [Option] Split-61000-4-20 into the user settings file, that one key in place.
    bool SaveSplitOption();
    // [Option] EN6000_Ignore_z: whether "ignore Z" is offered at all.
    bool IgnoreZOffered() const;

    int TemEvaluationSet() const;

  private:
    CoreContext& core_;
    ChartModel& chart_;
    Wired<PeakLists, NoPeakLists>& peaks_;
};

}  // namespace quorvel
