#pragma once

// The immunity window's shared data: the point record frepow (measurement/remeasure.h) with its three tables,
// and the per-page frequency ranges vle_start_stop with their two arrays. Entry 0 of a table is its header
// (count in `f`), entries 1..1000 the points; every reader and writer goes by the count.

#include <QString>

#include <array>
#include <vector>

#include "measurement/remeasure.h"  // frepow

namespace quorvel {

inline constexpr int kImmunityTablePoints = 1000;

class FrepowTable {
  public:
    FrepowTable() : entries_(kImmunityTablePoints + 1) { entries_[0].f = QStringLiteral("0"); }

    // Entry 0's count; 0 when it is no whole number or lies outside 0..1000.
    int Count() const;
    void SetCount(int n) { entries_[0].f = QString::number(n); }
    // Entries 0..1000; any other index reaches a scratch entry that no reader sees.
    frepow& operator[](int i);
    const frepow& operator[](int i) const;

  private:
    std::vector<frepow> entries_;
    frepow scratch_;
};

// One page's frequency range, three texts in Hz.
struct vle_start_stop {
    QString start;
    QString stop;
    QString fix;
    bool operator==(const vle_start_stop&) const = default;
};

// The calculator pages.
enum ImmunityPage { kPageCdn = 0, kPageBci = 1, kPageIsoSm = 2, kPageIsoCl = 3 };
inline constexpr int kImmunityPages = 4;

struct ImmunityTables {
    ImmunityTables() { ResetRanges(); }
    // The start values of both arrays.
    void ResetRanges();

    FrepowTable CalibrationTable;
    FrepowTable VswrBridgeTable;
    FrepowTable ForwardPowerTable;
    std::array<vle_start_stop, kImmunityPages> CalibrationRanges;
    std::array<vle_start_stop, kImmunityPages> ImmunitySetups;
};

}  // namespace quorvel
