#pragma once

// The peak lists of both sets: the evaluation of a set's raw trace against its limit and margin,
// the handlers around the lists (display, clear, select, marks, double click), and the
// re-measurement of the selected peaks. Implements the run control's PeakLists and the chart's
// PeakNumbers; its window is PeakListView.

#include <QColor>
#include <QString>

#include <vector>

#include "measurement/chart_mark_drawing.h"
#include "measurement/peak_lists.h"
#include "measurement/peak_text_list.h"
#include "measurement/remeasure.h"

namespace quorvel {

class ChartSeries;
class EvaluatedGridRows;
struct MeasurementContext;
struct PeakResults;
struct PeakSetResults;

// What one evaluation reads and writes (the arguments of EvaluatePeaks).
struct EvaluationRequest {
    int set = 1;
    int rawRole = 0;        // Series1 or Series8
    int correctedRole = 0;  // Series7 or Series9
    int limitRole = 0;      // Series2 or Series5
    double margin = 0;
    QColor colour;
    bool repaint = true;  // false: EvaluatePeaksNoRepaint
};

class PeakListsImpl : public PeakLists, public PeakNumbers {
  public:
    explicit PeakListsImpl(MeasurementContext& m);

    // ---- PeakLists (run control and the sequences) ------------------------------------------------
    void ClearPeakList(int set) override;
    void EvaluatePeaks(int set) override;
    void DisplayPeaks() override;  // "Displ. Peaks" (Button8)
    void SetSelectBoxTicked(int set, bool ticked) override;
    void SetMeasureEntriesEnabled(bool enabled) override;
    void MeasureConsiderDrift() override;  // Meassure1
    void MeasureIgnoreDrift() override;    // Measure21

    // ---- PeakNumbers (the chart's repaint) ----------------------------------------------------------
    void DrawPeakNumbers(int set, int mode) override;

    // ---- The evaluation -----------------------------------------------------------------------------
    // The evaluation of one set as the request says. Never nests: a request made while one runs
    // (from the events it pumps) runs once after it.
    void EvaluatePeaks(const EvaluationRequest& request);
    // The request "Displ. Peaks" makes for set 1 or 2 against the given limit series.
    EvaluationRequest RequestFor(int set, int limitRole, bool repaint) const;
    // Both print grids again from the text lists, the hidden lists and the quasi-peak lists.
    void RebuildPrintGrid();

    // ---- Handlers ---------------------------------------------------------------------------------
    void ClearAllPeaks();                         // "Clr Peaks" (Button6)
    void ClearPeaks();                            // "Clear Peaks" (Clear3), the chosen set
    void ClearQuasiPeaks();                       // "Clear Quasi Peaks" (Clear4), the chosen set
    void SelectBoxClicked(int set, bool ticked);  // CheckBox18Click, CheckBox19Click
    // SelectMaxPeaks on the set's peak list, level list and select box.
    void SelectMaxPeaks(int set, int count);
    // A user's click into ListBox1 / ListBox7: the selection the user made, and the set's select
    // box unticked.
    void PeakListClicked(int set, const std::vector<bool>& selection);
    // Double click on ListBox1 (set 1, quasi false), ListBox7 (set 2) or ListBox2 (set 1, quasi
    // true) with the list's selected index (-1: none).
    void PeakListDoubleClicked(int set, bool quasi, int index);
    // The set radio buttons: the "Peaks" caption and the set's count.
    QString PeaksCaptionFor(int set) const;

    Remeasurement& Remeasure() { return remeasure_; }

  private:
    struct Walk;
    void RunEvaluation(const EvaluationRequest& request);
    struct Report;
    void ReportPeak(Report& report, double f, double level, double lim, double dlim);
    void RefreshCaption();
    // After peaks were reported: the set's count text, and the caption when `now` or when it was
    // last shown a while ago (then also the set's lists, unless `now`: the evaluation's end).
    void RefreshPendingCaption(int set, bool now);
    void ResetPrintGrid(PeakSetResults& r);
    // What the evaluation empties before it fills a set again: ClearPeakList without the
    // quasi-peak texts, which belong to the same trace.
    void ClearEvaluatedLists(int set);
    void Measure(bool drift);

    // One selected peak measured again: its quasi-peak line, text, grid row and hidden entries.
    // false: the handler ends (message 31).
    bool MeasureOne(int set, int index, int method, bool drift);

    MeasurementContext& m_;
    Remeasurement remeasure_;
    bool evaluating_ = false;
    bool captionPending_ = false;
    quint32 captionTick_ = 0;
    int pendingCount_ = 0;
    std::vector<EvaluationRequest> pending_;
    // The evaluation's working copies, kept between evaluations (the corrected series trades its
    // storage for them): a trace of 600k points would otherwise take about 20 MB of fresh pages,
    // and their first touch, every time.
    std::vector<double> rawX_, rawY_, outY_;
};

}  // namespace quorvel
