/*
 * Builds AnalyzerCommands around a CommandPort and sends mode selection, preset, measurement
 * set-up and single settings. Profile() is looked up from the port's state at every call, so a
 * change of instrument state changes the words used by the next command. Preset and measurement
 * set-up use a profile hook when there is one. Otherwise they run a script whose lines are sent in
 * order, each with an optional pause. Some commands go to the analyzer session and others through
 * Send; generator commands are written through the I/O's generator writer.
 */
#include "core/settings.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_io.h"
#include "instruments/analyzer_profile.h"
#include "instruments/commands_analyzer.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

void RunScript(CommandPort& port, const CommandScript& script) {
    for (const ScriptLine& line : script) {
        // Each line goes through the port's Send rule, and then waits if it has a positive pause;
        // an empty script sends nothing.
        port.Send(QLatin1String(line.text));
        if (line.pauseMs > 0) DelayMs(line.pauseMs, false);
    }
}

}  // namespace

AnalyzerCommands::AnalyzerCommands(InstrumentIo& io, InstrumentState& state, Settings& settings,
                                   AnalyzerCommandMemory& memory, MeasurementSwitches& switches,
                                   RunFlags& flags, ReceiverLink& receiver)
    : port_(io, state, settings, memory, switches, flags, receiver, host_) {}

const AnalyzerProfile& AnalyzerCommands::Profile() const {
    return ProfileFor(port_.State());
}

void AnalyzerCommands::Generator(const QString& command) {
    port_.Io().WriteGenerator(command);
}

// ---- Mode and preset ----------------------------------------------------------------------------

void AnalyzerCommands::SelectAnalyzerSpectrumMode() {
    if (!port_.AnalyzerConnected()) return;
    // Nothing is switched when no analyzer is connected; each of the model's mode rows is tried in
    // order.
    for (const ModeSwitch& row : port_.State().modelTraits.spectrumModes)
        port_.SwitchModeUnless(QLatin1String(row.wanted), row.tag, 1000);
}

void AnalyzerCommands::PresetAnalyzer(const QString& mode) {
    const AnalyzerProfile& p = Profile();
    if (p.preset)
        p.preset(port_, mode);
    else
        RunScript(port_, p.presetScript);
}

// ---- Measurement set-up -------------------------------------------------------------------------

void AnalyzerCommands::InitAnalyzerMeasurement(int kind) {
    // Calibration is switched off before any set-up command.
    SetAnalyzerCalibrationOff();
    const AnalyzerProfile& p = Profile();
    if (p.initMeasurement)
        p.initMeasurement(port_, kind);
    else
        RunScript(port_, p.measurementSetUp);
    // Only a project impedance of "50" or "75" is sent, and it is sent last, after the hook or
    // script; any other value leaves the impedance as the set-up left it.
    const QString impedance = host_->ProjectImpedance();
    if (impedance == QLatin1String("50") || impedance == QLatin1String("75")) SetAnalyzerImpedance(impedance);
}

void AnalyzerCommands::InitAnalyzerSpectrum() {
    RunScript(port_, Profile().spectrumSetUp);
}

// ---- Single commands ----------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerUnitDbm() {
    if (const char* command = Profile().unitDbm) Send(QLatin1String(command));
}

void AnalyzerCommands::SetAnalyzerUnitDbuv() {
    if (const char* command = Profile().unitDbuv) Send(QLatin1String(command));
}

void AnalyzerCommands::SetAnalyzerCalibrationOff() {
    if (const char* command = Profile().calibrationOff) Analyzer(QLatin1String(command));
}

void AnalyzerCommands::SetAnalyzerImpedance(const QString& ohms) {
    // Last().imp is recorded even when the profile has no impedance words.
    Last().imp = ohms;
    if (const char* words = Profile().impedance) Analyzer(QLatin1String(words) + ohms);
}

void AnalyzerCommands::SetAnalyzerScanMode() {
    for (const QString& command : Profile().scanMode) Analyzer(command);
}

void AnalyzerCommands::SetAnalyzerFixedMode() {
    if (const char* command = Profile().fixedMode) Analyzer(QLatin1String(command));
}

void AnalyzerCommands::SetAnalyzerAsciiFormat() {
    if (const char* command = Profile().asciiFormat) Analyzer(QLatin1String(command));
}

void AnalyzerCommands::SetAnalyzerContinuousOff() {
    if (const char* command = Profile().continuousOff) Send(QLatin1String(command));
}

void AnalyzerCommands::SetAnalyzerContinuousOn() {
    if (const char* command = Profile().continuousOn) Send(QLatin1String(command));
}

void AnalyzerCommands::StartAnalyzerSingleSweep() {
    for (const QString& command : Profile().singleSweep) Send(command);
}

void AnalyzerCommands::PauseAnalyzerSweep() {
    if (const char* command = Profile().pauseSweep) Analyzer(QLatin1String(command));
}

void AnalyzerCommands::BlankAnalyzerTrace1() {
    if (const char* command = Profile().blankTrace1) Analyzer(QLatin1String(command));
}

void AnalyzerCommands::DisableUnitScanTables() {
    // All ten scan tables get state 0.
    for (int table = 1; table <= 10; ++table) Analyzer(QStringLiteral(":SENS:FSC:SCAN%1:STAT 0").arg(table));
}

void AnalyzerCommands::EnableUnitScanTable1() {
    Analyzer(QStringLiteral(":SENS:FSC:SCAN1:STAT 1"));
    // Table 1 is switched on and tables 2 to 10 off, so exactly one of the ten is active.
    for (int table = 2; table <= 10; ++table) Analyzer(QStringLiteral(":SENS:FSC:SCAN%1:STAT 0").arg(table));
}

}  // namespace quorvel
