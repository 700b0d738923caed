#pragma once

// What the windows of core (the Options window) ask of the measurement engine's segment tables.
// Core names the tables; measurement/ implements SegmentOperations (SegmentOperationsImpl) and the
// composition root sets it on the CoreContext. The default does nothing. docs/run-control.md
// describes the calls.

namespace quorvel {

// The eight segment tables of the two measurement sets.
enum class SegmentTableId {
    Set1Segments,  // the working tables the runs measure
    Set2Segments,
    Set1RtSegments,  // the real-time segment files as loaded
    Set2RtSegments,
    Set1SweepSegments,  // the sweep files as loaded
    Set2SweepSegments,
    Set1PrescanSegments,  // the merged pre-scan tables
    Set2PrescanSegments,
};

class SegmentOperations {
  public:
    virtual ~SegmentOperations() = default;
    // Copies segments 1 .. the source's count (every field but the receiver filter `Flt`, which
    // the destination keeps) with the count and total sweep time. A source of count 0 leaves the
    // destination alone.
    virtual void CopySegments(SegmentTableId source, SegmentTableId destination) = 0;
    // Redraws set 1's or 2's border points ("Seg S1"/"Seg S2", the set's colour, at the chart's
    // lowest level + 10 dB) and refills its check list ("all" and one ticked entry per segment)
    // from the table. False, and nothing changed, when the table is empty.
    virtual bool DrawSegmentBorders(SegmentTableId table, int set) = 0;
    // The real-time box ("Enable RealTimeMode ..."), one routine for the Options window and
    // Shift+Play: Ena_RTSA := on. On: the project grid's real-time rows shown, Ena_Trace2 off,
    // "Prescan" unticked (its sweep tables back first), disabled and its group hidden, the
    // real-time tables copied into the working tables with their borders drawn; with
    // warnEmptyTables, red lines 207/208 for an empty real-time table of Set1/Set2. Off: the rows
    // hidden, the sweep tables copied back with their borders, "Prescan" enabled and shown. Both:
    // the Play button's hint and picture follow. Ena_Trace2/Ena_RTSA in the Settings are the
    // boxes' states afterwards.
    virtual void ApplyRealTimeMode(bool on, bool warnEmptyTables) = 0;
    // The second-trace box ("Enable simultaneous measurement of 2 traces ..."): Ena_Trace2 := on,
    // and the Play button's hint and picture.
    virtual void ApplySecondTrace(bool on) = 0;
    // The Play button's hint and picture from Ena_Trace2 and Ena_RTSA (the receiver edition: the
    // picture from VOSK_MODE); the Options window's creation calls it too.
    virtual void UpdatePlayButtonHint() = 0;
};

class NoSegmentOperations : public SegmentOperations {
  public:
    void CopySegments(SegmentTableId, SegmentTableId) override {}
    bool DrawSegmentBorders(SegmentTableId, int) override { return false; }
    void ApplyRealTimeMode(bool, bool) override {}
    void ApplySecondTrace(bool) override {}
    void UpdatePlayButtonHint() override {}
};

}  // namespace quorvel
