#pragma once

// The instrument layer behind core's InstrumentLink (core/instrument_link.h): what the main
// window's tick and work modes ask of the instruments, answered from the sessions, the
// identification state, the command layer and the connection logic. The composition root sets
// it on the CoreContext.

#include "core/instrument_link.h"

namespace quorvel {

class AnalyzerCommands;
class ConnectionController;
class InstrumentSessions;
struct AnalyzerCommandMemory;
struct InstrumentState;

class InstrumentFrameLink : public InstrumentLink {
  public:
    InstrumentFrameLink(InstrumentSessions& sessions, InstrumentState& state, AnalyzerCommandMemory& memory,
                        AnalyzerCommands& commands, ConnectionController& connection)
        : sessions_(sessions), state_(state), memory_(memory), commands_(commands), connection_(connection) {}

    bool AnalyzerConnected() override;
    bool GeneratorConnected() override;
    int ConnectionValid() override;
    void CheckConnection() override;
    StatusSettingsFields LastAnalyzerSettings() override;
    QString AnalyzerSerialNumber() override;
    void SelectAnalyzerSpectrumMode() override;

  private:
    InstrumentSessions& sessions_;
    InstrumentState& state_;
    AnalyzerCommandMemory& memory_;
    AnalyzerCommands& commands_;
    ConnectionController& connection_;
};

}  // namespace quorvel
