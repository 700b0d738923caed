#pragma once

// What a family's command hooks (analyzer_profile.h) reach: the writers and readers of the
// analyzer and the receiver, the identification, the settings, the command layer's memory and
// the program around it. AnalyzerCommands owns one and hands it to the hooks.

#include <QString>

#include "core/run_flags.h"
#include "core/wired.h"
#include "instruments/analyzer_io.h"
#include "instruments/analyzer_settings.h"
#include "instruments/receiver_writer.h"

namespace quorvel {

struct InstrumentState;
struct Settings;

// The main window's measurement switches the command layer reads.
struct MeasurementSwitches {
    bool PreampRadioOn = false;       // preamplifier radio "on" chosen
    bool PreampFollowSegment = true;  // preamplifier radio "seg" chosen (the start-up state)
    bool VbwAutoOverride = false;     // VBW radio "auto" chosen
};

// What the command layer asks of the program around it (the composition root implements it; the
// project grid and the Options window answer). The default has no project and no window.
class AnalyzerCommandHost {
  public:
    virtual ~AnalyzerCommandHost() = default;
    // The project grid's "Imp [OHM]" value, read by InitAnalyzerMeasurement's impedance step.
    virtual QString ProjectImpedance() = 0;
    // The set-up switched the second-trace option off (Ena_Trace2 is already cleared); the
    // Options window unticks its box.
    virtual void Trace2OptionCleared() = 0;
};

class NoAnalyzerCommandHost : public AnalyzerCommandHost {
  public:
    QString ProjectImpedance() override { return {}; }
    void Trace2OptionCleared() override {}
};

// Mode switches are followed by this dispatching wait (UNI-T: kUniTModeSwitchWaitMs).
inline constexpr quint32 kModeSwitchWaitMs = 8000;
inline constexpr quint32 kUniTModeSwitchWaitMs = 3000;

class CommandPort {
  public:
    CommandPort(InstrumentIo& io, InstrumentState& state, Settings& settings, AnalyzerCommandMemory& memory,
                MeasurementSwitches& switches, RunFlags& flags, ReceiverLink& receiver,
                Wired<AnalyzerCommandHost, NoAnalyzerCommandHost>& host)
        : io_(io),
          state_(state),
          settings_(settings),
          memory_(memory),
          switches_(switches),
          flags_(flags),
          receiver_(receiver),
          host_(host) {}

    // To the analyzer session.
    void Analyzer(const QString& command);
    // To the receiver's link.
    void Receiver(const QString& command);
    // To the receiver's link for a family whose profile says so, else to the analyzer.
    void Send(const QString& command);
    // One reply of the analyzer, or why none came (nothing is read while it is not connected).
    InstrumentReply Read();
    // One reply without the connected test; message 7 in an error box when none came or it held
    // nothing but line ends (InstrumentIo::ReadAnalyzerReplyChecked).
    InstrumentReply ReadChecked();
    // Sends ":INST:SEL?", waits queryWaitMs, reads with `tag` and, unless the reply is `wanted`
    // (line end ignored; a reply that never came is no mode), sends ":INST:SEL " + wanted, shows
    // `announceMessage` (0: none) and waits switchWaitMs dispatching.
    void SwitchModeUnless(const QString& wanted, const QString& tag, quint32 queryWaitMs,
                          quint32 switchWaitMs = kModeSwitchWaitMs, int announceMessage = 0);
    bool AnalyzerConnected() const;

    InstrumentState& State() { return state_; }
    const InstrumentState& State() const { return state_; }
    Settings& Setup() { return settings_; }
    AnalyzerCommandMemory& Memory() { return memory_; }
    dsa_setting& Last() { return memory_.LastAnalyzerSettings; }
    MeasurementSwitches& Switches() { return switches_; }
    RunFlags& Flags() { return flags_; }
    AnalyzerCommandHost& Host() { return *host_; }
    InstrumentIo& Io() { return io_; }

  private:
    InstrumentIo& io_;
    InstrumentState& state_;
    Settings& settings_;
    AnalyzerCommandMemory& memory_;
    MeasurementSwitches& switches_;
    RunFlags& flags_;
    ReceiverLink& receiver_;
    Wired<AnalyzerCommandHost, NoAnalyzerCommandHost>& host_;
};

}  // namespace quorvel
