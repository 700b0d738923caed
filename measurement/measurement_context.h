#pragma once

// The measurement engine's state and objects, created once by the composition root after the
// instrument objects, and handed by reference to whoever needs them. Tests build one on their own
// contexts, without windows.
//
// Upward calls of this layer (each a Wired slot here, set by the root; the defaults do nothing):
// `view` (RunView: the main window's binding, measurement/ui), `mail` (RunMail: the mail alerts),
// `peakView` (PeakListView: the peak lists' window), `fades` (ChartFades: the chart layer),
// `chartMarks` (ChartMarkDrawing: the chart's peak, re-measure and frequency marks, results/ui), `beeper`
// (Beeper: measurement/ui's bell). The engine's own parts that tests replace sit in Wired slots too, set
// by the constructor: `receiver` (ReceiverSegments: the receiver segments, `voskSegments`), `peaks`
// (PeakLists: the peak lists and re-measurement, `peakLists`), `remeasureReceiver` (the receiver link's
// parts re-measurement uses, `voskRemeasure`). What it implements for core: `segmentOps`
// (SegmentOperations), which the root sets on the CoreContext. docs/run-control.md describes them.

#include <QString>

#include <array>

#include "core/wired.h"
#include "instruments/trace_session.h"
#include "measurement/beeper.h"
#include "measurement/chart_fades.h"
#include "measurement/chart_mark_drawing.h"
#include "measurement/measurement_controls.h"
#include "measurement/peak_list_view.h"
#include "measurement/peak_lists.h"
#include "measurement/peak_lists_impl.h"
#include "measurement/peak_results.h"
#include "measurement/receiver_segment.h"
#include "measurement/receiver_segments.h"
#include "measurement/run_controller.h"
#include "measurement/run_mail.h"
#include "measurement/run_view.h"
#include "measurement/segment_loop.h"
#include "measurement/segment_operations_impl.h"
#include "measurement/segment_sequences.h"
#include "measurement/segment_tables.h"

namespace quorvel {

class ChartModel;
struct CoreContext;
struct EditorState;
struct InstrumentContext;

// The measurement switches of the main window that the command layer does not read.
struct MeasurementState {
    int ChosenSet = 1;        // the "MeasureSet" radio buttons: 1 "Set1", 2 "Set2"
    int PassCounter = 0;      // Label3
    int VoskModeCounter = 0;  // Shift+Play in the receiver edition, 0 .. 3, not stored
    bool ZeroCompensationLoaded = false;
    QString ZeroCompensationCaption;  // "[" + compensation file name + "]", or empty
};

struct MeasurementContext {
    // Reads and writes `core`, `instruments` and `chart`, which must outlive it; `editor` is the
    // table editor's state that Play checks.
    MeasurementContext(CoreContext& core, InstrumentContext& instruments, ChartModel& chart,
                       const EditorState& editor);
    MeasurementContext(const MeasurementContext&) = delete;
    MeasurementContext& operator=(const MeasurementContext&) = delete;

    CoreContext& core;
    InstrumentContext& instruments;
    ChartModel& chart;
    const EditorState& editor;

    // ---- State ---------------------------------------------------------------------------------
    SegmentTables tables;
    std::array<SegmentCheckList, 2> checkLists;  // CheckListBox1, CheckListBox2
    MeasurementState state;
    // ShowReadoutValues follows the Options box "Show readout measurement values ..." (the root
    // connects the box's signal).
    TraceReaders traces;
    // The peak and quasi-peak lists of both sets, the margins and the current-probe geometry.
    PeakResults peakResults;

    SegmentCheckList& CheckList(int set) { return checkLists[set == 1 ? 0 : 1]; }

    // ---- Calls to the layers above ---------------------------------------------------------------
    Wired<RunView, NoRunView> view;
    Wired<RunMail, NoRunMail> mail;
    Wired<ChartFades, NoChartFades> fades;
    Wired<ChartMarkDrawing, NoChartMarkDrawing> chartMarks;
    Wired<Beeper, NoBeeper> beeper;
    // The peak lists' window (measurement/ui).
    Wired<PeakListView, HeadlessPeakListView> peakView;

    // ---- The engine's own parts, which a test replaces with its stand-ins ------------------------
    // The constructor sets them to `voskSegments`, `peakLists` and `voskRemeasure` below.
    Wired<ReceiverSegments, NoReceiverSegments> receiver;
    Wired<PeakLists, NoPeakLists> peaks;
    Wired<RemeasureReceiver, NoRemeasureReceiver> remeasureReceiver;

    // ---- The engine ------------------------------------------------------------------------------
    SegmentSequences sequences;
    SegmentLoop loop;
    RunController run;
    MeasurementControls controls;
    SegmentOperationsImpl segmentOps;  // core's SegmentOperations
    // The receiver segments over the instruments' receiver link; `receiver` at the start.
    VoskSegmentMeasurement voskSegments;
    // What re-measurement uses of the receiver; `remeasureReceiver` at the start.
    VoskRemeasureLink voskRemeasure;
    // Evaluation, peak lists and re-measurement; `peaks` at the start; the root sets it as the
    // chart's PeakNumbers.
    PeakListsImpl peakLists;
};

}  // namespace quorvel
