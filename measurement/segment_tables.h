#pragma once

// The measurement plans: the eight segment tables of the two measurement sets, the check lists
// that say which segments a run measures, and the routines on them: the copy, the pre-scan table
// and its sweep times, the border points on the chart and the look-ups of the segment that holds
// a frequency. The segment record `Seg` and the file rules are the data-file layer's
// (datafiles/segment_rules.h). GUI thread only.

#include <QColor>
#include <QObject>
#include <QString>

#include <array>
#include <vector>

#include "core/segment_operations.h"
#include "datafiles/segment_rules.h"

namespace quorvel {

class ChartSeries;

// One segment table: segments 1 .. 1000, with the count and the total sweep time beside them.
// A reload does not clear the elements beyond the new count; every reader stops at the count.
// Element 1's detector stands for the whole set (the peak evaluation and the two-trace plans read
// it through SetDetector).
class SegTable {
  public:
    SegTable() : elements_(static_cast<std::size_t>(kMaxSegments)) {}

    // The number of segments. A count above 1000 is refused by the loops and look-ups, which never
    // read past element 1000.
    int Count = 0;
    // The sum of the segments' sweep times, in ms.
    qint64 TotalSweepMs = 0;

    // Segment n, 1 <= n <= 1000; throws std::out_of_range otherwise.
    Seg& At(int n);
    const Seg& At(int n) const;
    bool Empty() const { return Count < 1; }
    // The detector word of the whole set: element 1's.
    const QString& SetDetector() const { return elements_.front().Det; }

  private:
    std::vector<Seg> elements_;
};

struct SegmentTables {
    SegTable Set1Segments, Set2Segments;  // working tables: the runs measure these
    SegTable Set1RtSegments, Set2RtSegments;
    SegTable Set1SweepSegments, Set2SweepSegments;
    SegTable Set1PrescanSegments, Set2PrescanSegments;

    SegTable& Table(SegmentTableId id);
    // The tables of set 1 or 2 (any other number gives set 2's).
    SegTable& Working(int set) { return set == 1 ? Set1Segments : Set2Segments; }
    SegTable& Realtime(int set) { return set == 1 ? Set1RtSegments : Set2RtSegments; }
    SegTable& Sweep(int set) { return set == 1 ? Set1SweepSegments : Set2SweepSegments; }
    SegTable& Prescan(int set) { return set == 1 ? Set1PrescanSegments : Set2PrescanSegments; }
};

// A set's segment check list (CheckListBox1, CheckListBox2): item 0 "all", item n segment n; a run
// measures the ticked ones. Headless; the window shows it and writes the user's ticks back.
class SegmentCheckList : public QObject {
    Q_OBJECT
  public:
    struct Item {
        QString text;
        bool ticked = true;
    };

    int Count() const { return static_cast<int>(items_.size()); }
    bool HasItem(int index) const { return index >= 0 && index < Count(); }
    // False for an index outside the list.
    bool Ticked(int index) const { return HasItem(index) && items_[static_cast<std::size_t>(index)].ticked; }
    QString Text(int index) const;
    const std::vector<Item>& Items() const { return items_; }

    // Only "all", ticked.
    void Reset();
    void Add(const QString& text, bool ticked = true);
    // The user's tick (ignored for an index outside the list).
    void SetTicked(int index, bool ticked);
    // A click on an item's box: "all" gives every item its state; any other item sets "all" to
    // whether every segment is ticked.
    void ClickCheck(int index, bool ticked);

  signals:
    void Changed();

  private:
    std::vector<Item> items_;
};

// The settings of the segment that holds a frequency, as texts (the cursor read-out).
struct SegInfo {
    QString i, Att, PA, BW, Det, Start, Stop, sweep, Rt_BW, Rt_AQT, Rt_WIN;
    bool operator==(const SegInfo&) const = default;
};

// The same as values, for re-measurement.
struct AttAmp {
    int Att = 0;
    QString PreAmp = QStringLiteral("off");
    QString BW = QStringLiteral("9000");
    qint64 Start = 0;
    qint64 Stop = 0;
    QString Flt;
    bool operator==(const AttAmp&) const = default;
};

// Copies segments 1 .. source count, every field but Flt (the destination keeps its own), with the
// count and total sweep time. A source of count 0 leaves the destination alone.
void CopySegments(const SegTable& source, SegTable& destination);

// The pre-scan table: runs of adjacent segments with equal `bw` merged into one (the run's first
// start, the last segment's other fields; Flt not copied, nr 0); an empty `bw` ends the table.
// False, destination untouched, when the source is empty.
bool BuildPrescanSegments(const SegTable& source, SegTable& destination);

// Every segment's sweep time from its span and the rate in `rateText` (seconds per MHz, "." or ","),
// rounded to whole ms with ties to even; the total follows. A rate that is not a number becomes
// 0.17, the text "0.17" and one red line (message 117). False when the table is empty.
bool SetPrescanSweepTimes(SegTable& table, QString& rateText);

// Clears the border series and the check list, then draws the start of segment 1 and the stop of
// every segment at `level` (x in kHz, rounded half away from zero) and adds one ticked entry per
// segment after "all". False, nothing changed, for an empty table.
bool DrawSegmentBorders(const SegTable& table, ChartSeries& border, const QColor& colour,
                        SegmentCheckList& list, double level);

// The first segment (in table order) with Start <= f <= Stop. A table of fewer than 1 or more than
// 1000 segments gives the defaults of AttAmp (every SegInfo text empty); when no segment holds f
// the record is left as the caller passed it.
void FindSegmentAttAmp(const SegTable& table, AttAmp& result, qint64 f);
void FindSegmentInfo(const SegTable& table, SegInfo& result, qint64 f);

}  // namespace quorvel
