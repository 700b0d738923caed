#pragma once

// A signal source with no instrument connected, and the instrument layers it stands on, over one
// core context: what the window tests need to create the generator panel and the immunity window.

#include "applications/signal_source.h"
#include "core/core_context.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/instrument_state.h"
#include "instruments/sessions.h"
#include "instruments/visa_binding.h"

namespace quorvel {

struct OfflineSignalSource {
    explicit OfflineSignalSource(CoreContext& c) : core(c) {}

    CoreContext& core;
    VisaLibrary visa;
    InstrumentSessions sessions{visa};
    InstrumentState state;
    InstrumentIo io{sessions, state, core.settings};
    AnalyzerCommandMemory memory;
    MeasurementSwitches switches;
    NullReceiverLink receiver;
    AnalyzerCommands commands{io, state, core.settings, memory, switches, core.runFlags, receiver};
    SignalSource source{SignalSourceLinks{core.state.SourceLimits, sessions, state, commands, core.runFlags}};
};

}  // namespace quorvel
