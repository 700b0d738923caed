#pragma once

// The chart's fades as "clear last" reaches them: the two fade lists the zoom handler appends to
// and the routine that undoes one fade. The chart layer (results/) implements it; the composition
// root sets it on the MeasurementContext. The default keeps two empty lists, so "clear last" finds
// nothing to undo.

#include <QtGlobal>

#include <vector>

namespace quorvel {

class ChartSeries;

// One fade: the zoom rectangle's frequency range in kHz. Tag -1 marks an empty entry.
struct FadeEntry {
    qint64 tag = -1;
    double fromKhz = 0;
    double toKhz = 0;
};

// Set1FadeList or Set2FadeList: up to 100 entries, the last one appended last.
using FadeList = std::vector<FadeEntry>;

class ChartFades {
  public:
    virtual ~ChartFades() = default;
    // Set 1's or set 2's list; "clear last" removes its last entry.
    virtual FadeList& Set1FadeList() = 0;
    virtual FadeList& Set2FadeList() = 0;
    // Undoes one fade: the set series' points between the indexes of the two frequencies get back
    // their levels from the replaced-points series, and as many points leave the replaced-points
    // and fade series. Nothing when the lower index is not below the upper.
    virtual void UnfadeRange(ChartSeries& setSeries, ChartSeries& replaced, ChartSeries& fade, double fromKhz,
                             double toKhz) = 0;
};

class NoChartFades : public ChartFades {
  public:
    FadeList& Set1FadeList() override { return set1_; }
    FadeList& Set2FadeList() override { return set2_; }
    void UnfadeRange(ChartSeries&, ChartSeries&, ChartSeries&, double, double) override {}

  private:
    FadeList set1_, set2_;
};

}  // namespace quorvel
