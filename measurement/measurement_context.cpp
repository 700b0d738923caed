/*
 * Builds the measurement engine on the contexts it is handed, then points the three
 * test-replaceable Wired slots at the engine's own receiver segments, peak lists and
 * re-measurement link.
 */
#include "measurement/measurement_context.h"

#include "core/core_context.h"
#include "instruments/instrument_context.h"

namespace quorvel {

// Members are built in the header's declaration order, so voskSegments exists before voskRemeasure
// is built on it.
MeasurementContext::MeasurementContext(CoreContext& coreContext, InstrumentContext& instrumentContext,
                                       ChartModel& chartModel, const EditorState& editorState)
    : core(coreContext),
      instruments(instrumentContext),
      chart(chartModel),
      editor(editorState),
      traces(instrumentContext.sessions, instrumentContext.state, coreContext.settings, coreContext.runFlags),
      sequences(*this),
      loop(*this),
      run(*this),
      controls(*this),
      segmentOps(*this),
      voskSegments(*this, instrumentContext.receiverLink),
      voskRemeasure(voskSegments, instrumentContext.receiverLink),
      peakLists(*this) {
    // The engine's own parts, in the slots a test fills with its stand-ins.
    receiver.Set(&voskSegments);
    peaks.Set(&peakLists);
    remeasureReceiver.Set(&voskRemeasure);
}

}  // namespace quorvel
