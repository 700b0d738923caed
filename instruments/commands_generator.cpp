#include "core/utils_waits.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/commands_words.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

// The only external generator kind that gets commands: the Siglent SSG.
constexpr int kSiglentGenerator = 2;

}  // namespace

// ---- Tracking generator of the analyzer ---------------------------------------------------------
// Rows: Rigol and Siglent, R&S FPC, OWON, the UNI-T model with a tracking generator (UnitSubModel 2,
// tested without the family) and the receiver. Hameg, FPH and the other UNI-T models have none.

void AnalyzerCommands::SetTrackingGeneratorOn() {
    switch (Family()) {
        case 1:
        case 2:
            Analyzer(QStringLiteral(":OUTP 1"));
            break;
        case 4:
            Analyzer(QStringLiteral(":SOUR:TG:FREQ:AUTO ON"));
            Analyzer(QStringLiteral(":SOUR:TG ON"));
            break;
        case 6:
        case 7:
            Analyzer(QStringLiteral(":OUTP:TRAC ON"));
            break;
    }
    if (state_.UnitSubModel == 2) Analyzer(QStringLiteral(":OUTP ON"));
    if (Family() == 20) Receiver(QStringLiteral(":TG:ON"));
}

void AnalyzerCommands::SetTrackingGeneratorOff() {
    switch (Family()) {
        case 1:
        case 2:
            Analyzer(QStringLiteral(":OUTP 0"));
            break;
        case 4:
            Analyzer(QStringLiteral(":SOUR:TG OFF"));
            break;
        case 6:
        case 7:
            Analyzer(QStringLiteral(":OUTP:TRAC OFF"));
            break;
    }
    if (state_.UnitSubModel == 2) Analyzer(QStringLiteral(":OUTP OFF"));
    if (Family() == 20) {
        DelayMs(100, false);
        Receiver(QStringLiteral(":TG:OFF"));
    }
}

void AnalyzerCommands::SetTrackingGeneratorLevel(const QString& v) {
    switch (Family()) {
        case 1:
        case 2:
            Analyzer(QStringLiteral(":SOUR:POW:LEV:IMM:AMPL ") + v);
            Analyzer(QStringLiteral(":OUTP 1"));
            break;
        case 4:
            Analyzer(QStringLiteral(":SOUR:TG:POW ") + v + QStringLiteral("DBM"));
            Analyzer(QStringLiteral(":SOUR:TG:FREQ:AUTO ON"));
            Analyzer(QStringLiteral(":SOUR:TG ON"));
            break;
        case 6:
        case 7:
            Analyzer(QStringLiteral(":SOUR:POW:TRAC ") + v);
            Analyzer(QStringLiteral(":OUTP:TRAC ON"));
            break;
    }
    if (state_.UnitSubModel == 2) {
        Analyzer(QStringLiteral(":SOUR:POW ") + v);
        Analyzer(QStringLiteral(":OUTP ON"));
        Analyzer(QStringLiteral(":SWE:TIME 1"));
    }
    if (Family() == 20) {
        Receiver(QStringLiteral(":TG:POW ") + v);
        DelayMs(100, false);
        Receiver(QStringLiteral(":TG:ON"));
    }
}

// ---- External signal generator ------------------------------------------------------------------

void AnalyzerCommands::ResetGenerator() {
    if (state_.GeneratorFamily != kSiglentGenerator) return;
    Generator(QStringLiteral("*RST"));
    WaitMs(1000, false, flags_);
    Generator(QStringLiteral("*CLS"));
}

void AnalyzerCommands::SetGeneratorFrequency(const QString& f) {
    Last().center = f;
    if (state_.GeneratorFamily == kSiglentGenerator)
        Generator(QStringLiteral(":SOUR:FREQ ") + f + QStringLiteral(" Hz"));
}

void AnalyzerCommands::SetGeneratorLevel(const QString& v, int on) {
    if (state_.GeneratorFamily != kSiglentGenerator) return;
    Generator(QStringLiteral(":SOUR:POW ") + v);
    if (on == 1) Generator(QStringLiteral(":OUTP 1"));
}

void AnalyzerCommands::SetGeneratorOutputOn() {
    if (state_.GeneratorFamily == kSiglentGenerator) Generator(QStringLiteral(":OUTP 1"));
}

void AnalyzerCommands::SetGeneratorOutputOff() {
    if (state_.GeneratorFamily == kSiglentGenerator) Generator(QStringLiteral(":OUTP 0"));
}

void AnalyzerCommands::SetGeneratorAmOn() {
    if (state_.GeneratorFamily != kSiglentGenerator) return;
    for (const char* command :
         {":AM:FRE 1 kHz", ":AM:DEPT 0.8", ":AM:SOUR INT", ":AM:WAVE SINE", ":AM:STAT ON", ":MOD ON"})
        Generator(QLatin1String(command));
}

void AnalyzerCommands::SetGeneratorAmOff() {
    if (state_.GeneratorFamily != kSiglentGenerator) return;
    Generator(QStringLiteral(":AM:STAT OFF"));
    Generator(QStringLiteral(":MOD OFF"));
}

}  // namespace quorvel
