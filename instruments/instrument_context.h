#pragma once

// The instrument layer's objects, created once by the composition root after it has set the data
// root, and handed by reference to whoever needs them. The VISA library is bound only at the
// first connection or search. Tests build the parts they need on their own.
//
// Upward calls of this layer: ConnectionView (the connection window sets itself),
// ConnectionEvents, InstrumentIoEvents and AnalyzerCommandHost (the composition root sets them
// on `connection`, `io` and `commands`). What it implements for core: `frameLink`
// (InstrumentLink) and `visaShutdown` (VisaShutdown), which the root sets on the CoreContext.

#include "instruments/analyzer_io.h"
#include "instruments/analyzer_settings.h"
#include "instruments/commands_analyzer.h"
#include "instruments/connection_controller.h"
#include "instruments/instrument_frame_link.h"
#include "instruments/instrument_state.h"
#include "instruments/receiver_link.h"
#include "instruments/sessions.h"
#include "instruments/visa_binding.h"
#include "instruments/visa_shutdown.h"

namespace quorvel {

struct CoreContext;
class MessagePanel;

struct InstrumentContext {
    // Reads the settings, run flags, data root and exit service of `core`, which must outlive it.
    InstrumentContext(CoreContext& core, MessagePanel& messages);
    InstrumentContext(const InstrumentContext&) = delete;
    InstrumentContext& operator=(const InstrumentContext&) = delete;

    VisaLibrary visa;
    InstrumentSessions sessions;
    InstrumentState state;
    InstrumentIo io;
    AnalyzerCommandMemory commandMemory;
    MeasurementSwitches switches;
    // The receiver over local UDP (ports 1234 and 4321); tests put another transport on it.
    VoskReceiverLink receiverLink;
    AnalyzerCommands commands;
    ConnectionController connection;

    // Core's interfaces, implemented here.
    InstrumentFrameLink frameLink;
    SessionsVisaShutdown visaShutdown;
};

}  // namespace quorvel
