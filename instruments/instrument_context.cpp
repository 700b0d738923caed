/*
 * Builds the instrument layer's objects in their declaration order, most of them taking references
 * to those built before them. It then hands them core's exit service, the developer mode, the
 * command layer and the started-process holder.
 */
#include "instruments/instrument_context.h"

#include "core/core_context.h"

namespace quorvel {

InstrumentContext::InstrumentContext(CoreContext& core, MessagePanel& messages)
    : sessions(visa),
      io(sessions, state, core.settings),
      receiverLink(sessions, state, core.runFlags, messages, std::make_unique<UdpReceiverTransport>()),
      commands(io, state, core.settings, commandMemory, switches, core.runFlags, receiverLink),
      connection(sessions, state, io, core.settings, messages, core.paths.DataRoot),
      frameLink(sessions, state, commandMemory, commands, connection),
      visaShutdown(sessions) {
    visa.SetExitService(&*core.exit);
    connection.SetDeveloperMode(core.state.DeveloperMode);
    connection.SetSourceCommands(&commands);
    // With this, the receiver application the link starts is adopted by core's started-process
    // holder.
    receiverLink.startedProcess = &core.receiverProcess;
}

}  // namespace quorvel
