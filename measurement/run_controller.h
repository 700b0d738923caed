#pragma once

// Run control: the handlers of Play, Stop, Pause, "S", "M", "Run both sets" and the set choice,
// the Shift+Play mode cycling, the project grid's lock, the run-time estimate and the run's mail
// notice with its chart picture. Headless; the main window's binding (measurement/ui) forwards
// its controls' clicks here and shows what the view is told. A run lives inside Play: its waits
// dispatch events, so Stop, Pause, "S", "M" and a second Play (resume) arrive here nested.

#include <QString>

#include <vector>

namespace quorvel {

class SegTable;

// The red line when a run ends on an error inside the program.
inline constexpr int kRunFailedMessage = 379;  // "Error: measurement ended by an internal error:"
class ValueListModel;
struct MeasurementContext;

// The project grid's eleven file rows, by their place in the grid (keys may be translated).
const std::vector<int>& ProjectFileRows();
// Their edit style: locked plain; unlocked a file dialog button with `fileDialog`, else a pick
// list.
void LockProjectGrid(ValueListModel& grid, bool unlock, bool fileDialog);

class RunController {
  public:
    explicit RunController(MeasurementContext& m) : m_(m) {}

    // ---- Handlers ------------------------------------------------------------------------------
    // Play (BitBtn1); shiftDown: the Shift key was held.
    void Play(bool shiftDown);
    void Stop();                           // BitBtn2
    void Pause();                          // BitBtn3
    void RepeatBoxClicked(bool ticked);    // CheckBox45 "S"
    void MaxHoldBoxClicked(bool ticked);   // CheckBox46 "M"
    void RunBothSetsClicked(bool ticked);  // CheckBox44 "Run both sets"
    // The "Set1"/"Set2" radio buttons: the chosen set, then the estimate for it.
    void SetChosen(int set);

    // ---- Routines ------------------------------------------------------------------------------
    // Shift+Play: PlayMode 0 -> 1 -> 2 -> 0 (plain sweep, two traces, real time) with the boxes'
    // effects, then the whole settings file saved. False, nothing done, without Shift.
    bool CycleRunMode(bool shiftDown);
    // The receiver edition's Shift+Play: the receiver mode 1, 3, 2, 4 in turn.
    bool CycleVoskMode(bool shiftDown);
    void LockProjectGrid(bool unlock);
    // EstimateMeasureSeconds for the connected family and point count; "estimated Time" shows it
    // (empty for an empty or over-long table).
    int EstimateMeasureTime(const SegTable& table, const QString& mode);
    // The estimate of the chosen set's working table for the connected family and the
    // "EMI(ZeroSpan)" box; families without a rule leave the label alone.
    void UpdateEstimatedTime();
    // After segment `segment` of `count`, or at the end of a run (count 0): the mail notice as the
    // mail set-up window's boxes ask, with the chart picture when wanted.
    void MailRunAlert(int segment, int count);
    // The main chart as an 800 x 300 JPEG picture at ChartImagePath.
    bool SaveChartJpeg();
    // "ChartImage.jpg" in the data root's "out" folder: the one picture path, written and attached.
    QString ChartImagePath() const;

  private:
    // Everything step 5 of Play locked, enabled again (the run boxes stay as `runBoxes` says).
    void RestoreWindow(bool runBoxes);
    void ChooseOtherSet();

    MeasurementContext& m_;
};

}  // namespace quorvel
