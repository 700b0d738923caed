#include "instruments/instrument_frame_link.h"

#include "instruments/analyzer_settings.h"
#include "instruments/commands_analyzer.h"
#include "instruments/connection_controller.h"
#include "instruments/instrument_state.h"
#include "instruments/sessions.h"

namespace quorvel {

bool InstrumentFrameLink::AnalyzerConnected() {
    return sessions_.AnalyzerConnected;
}

bool InstrumentFrameLink::GeneratorConnected() {
    return sessions_.GeneratorConnected;
}

int InstrumentFrameLink::ConnectionValid() {
    return sessions_.ConnectionValid;
}

void InstrumentFrameLink::CheckConnection() {
    connection_.CheckConnection();
}

StatusSettingsFields InstrumentFrameLink::LastAnalyzerSettings() {
    const dsa_setting& l = memory_.LastAnalyzerSettings;
    return StatusSettingsFields{l.start, l.stop,  l.center, l.span, l.bw,
                                l.Det,   l.sweep, l.preamp, l.att,  l.imp};
}

QString InstrumentFrameLink::AnalyzerSerialNumber() {
    // The status bar names what is connected: no serial number of an analyzer whose session was
    // closed (Disconnect, a Connect that took it, the Abort answer).
    return sessions_.AnalyzerSession != 0 ? state_.AnalyzerSerialNumber : QString();
}

void InstrumentFrameLink::SelectAnalyzerSpectrumMode() {
    commands_.SelectAnalyzerSpectrumMode();
}

}  // namespace quorvel
