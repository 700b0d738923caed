#include "core/utils_waits.h"
#include "instruments/analyzer_io.h"
#include "instruments/analyzer_profile.h"
#include "instruments/commands_analyzer.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

// Where a form's commands go: a model row's to the analyzer session (the model is the analyzer
// that was identified, even when the receiver's profile is the one in use), the family's through
// the port's rule (the receiver's over its link).
enum class Link { Analyzer, Family };

void Put(CommandPort& port, Link link, const QString& command) {
    if (link == Link::Analyzer)
        port.Analyzer(command);
    else
        port.Send(command);
}

void SwitchOn(CommandPort& port, Link link, const TrackingGeneratorForm& form) {
    for (const QString& command : form.on) Put(port, link, command);
}

void SwitchOff(CommandPort& port, Link link, const TrackingGeneratorForm& form) {
    if (form.pauseBeforeOffMs > 0) DelayMs(form.pauseBeforeOffMs, false);
    for (const QString& command : form.off) Put(port, link, command);
}

void SetLevel(CommandPort& port, Link link, const TrackingGeneratorForm& form, const QString& v) {
    Put(port, link, QLatin1String(form.level) + v + QLatin1String(form.levelUnit));
    if (form.pauseAfterLevelMs > 0) DelayMs(form.pauseAfterLevelMs, false);
    for (const QString& command : form.afterLevel) Put(port, link, command);
}

// Whether a form's commands reach the analyzer session (not the receiver's link): only a source
// switched on through that session is one a Connect that closes it must switch off first.
bool ThroughAnalyzerSession(CommandPort& port, const AnalyzerProfile& family) {
    if (!port.AnalyzerConnected()) return false;
    return port.State().modelTraits.trackingGenerator != nullptr ||
           (family.trackingGenerator != nullptr && !family.viaReceiverLink);
}

}  // namespace

// ---- Tracking generator of the analyzer ---------------------------------------------------------
// The model rows (a model with a tracking generator whose rows test its sub-model alone) come
// before the family's commands; a family without either has no tracking generator.

void AnalyzerCommands::SetTrackingGeneratorOn() {
    if (sourcesKeptOff_) return;
    if (ThroughAnalyzerSession(port_, Profile())) port_.Io().Sessions().TrackingGeneratorHeldOn = true;
    if (const TrackingGeneratorForm* form = port_.State().modelTraits.trackingGenerator)
        SwitchOn(port_, Link::Analyzer, *form);
    if (const TrackingGeneratorForm* form = Profile().trackingGenerator) SwitchOn(port_, Link::Family, *form);
}

void AnalyzerCommands::SetTrackingGeneratorOff() {
    if (const TrackingGeneratorForm* form = port_.State().modelTraits.trackingGenerator)
        SwitchOff(port_, Link::Analyzer, *form);
    if (const TrackingGeneratorForm* form = Profile().trackingGenerator)
        SwitchOff(port_, Link::Family, *form);
    port_.Io().Sessions().TrackingGeneratorHeldOn = false;
}

void AnalyzerCommands::SetTrackingGeneratorLevel(const QString& v) {
    if (sourcesKeptOff_) return;
    // Every form's level is followed by its switch-on.
    if (ThroughAnalyzerSession(port_, Profile())) port_.Io().Sessions().TrackingGeneratorHeldOn = true;
    if (const TrackingGeneratorForm* form = port_.State().modelTraits.trackingGenerator)
        SetLevel(port_, Link::Analyzer, *form, v);
    if (const TrackingGeneratorForm* form = Profile().trackingGenerator)
        SetLevel(port_, Link::Family, *form, v);
}

// ---- External signal generator ------------------------------------------------------------------

void AnalyzerCommands::ResetGenerator() {
    if (port_.State().GeneratorFamily != kGeneratorSiglentSsg) return;
    Generator(QStringLiteral("*RST"));
    port_.Io().Sessions().GeneratorOutputHeldOn = false;  // the reset switches the output off
    WaitMs(1000, false, port_.Flags());
    Generator(QStringLiteral("*CLS"));
}

void AnalyzerCommands::SetGeneratorFrequency(const QString& f) {
    Last().center = f;
    if (port_.State().GeneratorFamily == kGeneratorSiglentSsg)
        Generator(QStringLiteral(":SOUR:FREQ ") + f + QStringLiteral(" Hz"));
}

void AnalyzerCommands::SetGeneratorLevel(const QString& v, int on) {
    if (sourcesKeptOff_ || port_.State().GeneratorFamily != kGeneratorSiglentSsg) return;
    Generator(QStringLiteral(":SOUR:POW ") + v);
    if (on == 1) SetGeneratorOutputOn();
}

void AnalyzerCommands::SetGeneratorOutputOn() {
    if (sourcesKeptOff_ || port_.State().GeneratorFamily != kGeneratorSiglentSsg) return;
    InstrumentSessions& sessions = port_.Io().Sessions();
    if (sessions.GeneratorConnected) sessions.GeneratorOutputHeldOn = true;
    Generator(QStringLiteral(":OUTP 1"));
}

void AnalyzerCommands::SetGeneratorOutputOff() {
    if (port_.State().GeneratorFamily != kGeneratorSiglentSsg) return;
    Generator(QStringLiteral(":OUTP 0"));
    port_.Io().Sessions().GeneratorOutputHeldOn = false;
}

void AnalyzerCommands::SetGeneratorAmOn() {
    if (port_.State().GeneratorFamily != kGeneratorSiglentSsg) return;
    for (const char* command :
         {":AM:FRE 1 kHz", ":AM:DEPT 0.8", ":AM:SOUR INT", ":AM:WAVE SINE", ":AM:STAT ON", ":MOD ON"})
        Generator(QLatin1String(command));
}

void AnalyzerCommands::SetGeneratorAmOff() {
    if (port_.State().GeneratorFamily != kGeneratorSiglentSsg) return;
    Generator(QStringLiteral(":AM:STAT OFF"));
    Generator(QStringLiteral(":MOD OFF"));
}

}  // namespace quorvel
