/*
 * Builds the test applications' objects from the core and instrument contexts, each member taking
 * only the pieces it uses; members are made in declaration order, so ClickList exists before
 * clickRate takes it and signalSource before generatorPanel and immunitySource.
 */
#include "applications/applications_context.h"

#include "applications/iso_chart.h"
#include "core/core_context.h"
#include "instruments/instrument_context.h"

namespace quorvel {

ApplicationsContext::ApplicationsContext(CoreContext& core, InstrumentContext& instruments)
    : clickRate(ClickRateInstruments{instruments.sessions, instruments.io, instruments.state,
                                     instruments.commands, core.settings},
                ClickList),
      coverage(core),
      coverageAnalyzer(instruments.commands, instruments.sessions, instruments.state),
      coverageGps(instruments.connection, instruments.sessions),
      signalSource(SignalSourceLinks{core.state.SourceLimits, instruments.sessions, instruments.state,
                                     instruments.commands, core.runFlags}),
      generatorPanel(core, signalSource),
      immunitySource(signalSource) {
    SetUpIsoChart(isoChart);
    // coverage is constructed before coverageAnalyzer and coverageGps, so it only gets their
    // addresses here, in the body, once both exist.
    coverage.SetAnalyzer(&coverageAnalyzer);
    coverage.SetGps(&coverageGps);
}

}  // namespace quorvel
