#pragma once

// The peak lists as run control and the segment loops drive them: clearing, evaluating, the
// "Displ. Peaks" button, the "select N maxpeaks" boxes and the peak lists' "Measure" entries.
// The correction, peak lists and re-measurement code implements it; the composition root sets it
// on the MeasurementContext. With the default nothing is evaluated, selected or measured.

namespace quorvel {

class PeakLists {
  public:
    virtual ~PeakLists() = default;
    // Where a new trace starts (a pass, a chart load, the clear buttons): the set's peak list
    // (ClearPeakList), its quasi-peak list with its text list, its four hidden lists emptied, its
    // print grid back to two rows. A re-evaluation of the same trace keeps the quasi-peak texts.
    virtual void ClearPeakList(int set) = 0;
    // EvaluatePeaks of one set (after a reading of a two-trace plan).
    virtual void EvaluatePeaks(int set) = 0;
    // "Displ. Peaks" (Button8): the evaluation of the chosen set (or of both, after an
    // EN 61000-4-20 calculation).
    virtual void DisplayPeaks() = 0;
    // Ticks or unticks set 1's (CheckBox18) or set 2's (CheckBox19) "select N maxpeaks" box as a
    // click would: ticking selects the MaxPeaks highest peaks.
    virtual void SetSelectBoxTicked(int set, bool ticked) = 0;
    // The peak lists' "Measure (consider drift)" (Meassure1) and "Measure (ignore drift)"
    // (Measure21) entries: enabled state and a click.
    virtual void SetMeasureEntriesEnabled(bool enabled) = 0;
    virtual void MeasureConsiderDrift() = 0;
    virtual void MeasureIgnoreDrift() = 0;
};

class NoPeakLists : public PeakLists {
  public:
    void ClearPeakList(int) override {}
    void EvaluatePeaks(int) override {}
    void DisplayPeaks() override {}
    void SetSelectBoxTicked(int, bool) override {}
    void SetMeasureEntriesEnabled(bool) override {}
    void MeasureConsiderDrift() override {}
    void MeasureIgnoreDrift() override {}
};

}  // namespace quorvel
