#pragma once

// The segment-table operations the windows call: the project items' segment file loads, the
// table copy and the border drawing by table name, the "Prescan" box, and the one routine of
// the real-time and second-trace options that the Options window's boxes and Shift+Play share.

#include <QColor>
#include <QString>

#include "core/segment_operations.h"

namespace quorvel {

class ChartSeries;
class RunView;
class SegmentCheckList;
class SegTable;
struct MeasurementContext;

// Reads a segment file into `table`: the count 0, "estimated Time" emptied, the border series and
// the check list back to "all"; a missing file stops there; otherwise the black line "Load seg
// file" + the file name, then the rules of the data-file layer (datafiles/segment_rules.h). A
// refused file (a rule failed, more than 1000 segments) shows the rule's text in an error box and
// leaves the table empty; an accepted one fills it and draws its borders and check list at
// `level` in `colour`. The path may use "\" and another letter case; a relative path is taken
// relative to programFolder.
void LoadSegmentFile(SegTable& table, const QString& path, ChartSeries& border, SegmentCheckList& list,
                     const QColor& colour, double level, RunView& view, const QString& programFolder);

class SegmentOperationsImpl : public SegmentOperations {
  public:
    explicit SegmentOperationsImpl(MeasurementContext& m) : m_(m) {}

    // ---- SegmentOperations ---------------------------------------------------------------------
    void CopySegments(SegmentTableId source, SegmentTableId destination) override;
    bool DrawSegmentBorders(SegmentTableId table, int set) override;
    void ApplyRealTimeMode(bool on, bool warnEmptyTables) override;
    void ApplySecondTrace(bool on) override;
    void UpdatePlayButtonHint() override;

    // A project item's segment file: SEG1 (Set1Segments), SEG2, SEG1_RT (Set1RtSegments, drawn
    // with set 1's series, list and colour), SEG2_RT; at the chart's lowest level + 10 dB.
    void LoadSegmentFile(SegmentTableId table, const QString& path);

    // The "Prescan" box (CheckBox52). Ticked: Edit7 disabled, each set's pre-scan table gets its
    // sweep times from Edit7's rate and becomes the working table with its borders (an empty
    // pre-scan table stops there). Unticked: Edit7 enabled, the sweep tables back. Then the
    // estimate, unless it stopped early.
    void PrescanClicked(bool ticked);

    // The border level: the chart's lowest level + 10 dB.
    double BorderLevel() const;

  private:
    void DrawWorking(int set);

    MeasurementContext& m_;
};

}  // namespace quorvel
