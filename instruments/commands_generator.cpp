#include "core/utils_waits.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/commands_words.h"
#include "instruments/families.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

// The tracking generator commands of the analyzer families that have one built in: switching it on
// and off, and setting its level (the words before the level, the unit after it, then the commands
// that follow).
struct TrackingGeneratorForm {
    QStringList on;
    QStringList off;
    const char* level;
    const char* levelUnit;
    QStringList afterLevel;
};

const TrackingGeneratorForm* TrackingGeneratorFormOf(int family) {
    static const FamilyTable<TrackingGeneratorForm> kForms = {
        {{kFamilyRigol, kFamilySiglent},
         {{":OUTP 1"}, {":OUTP 0"}, ":SOUR:POW:LEV:IMM:AMPL ", "", {":OUTP 1"}}},
        {{kFamilyRsFpc},
         {{":SOUR:TG:FREQ:AUTO ON", ":SOUR:TG ON"},
          {":SOUR:TG OFF"},
          ":SOUR:TG:POW ",
          "DBM",
          {":SOUR:TG:FREQ:AUTO ON", ":SOUR:TG ON"}}},
        {{kFamilyOwonXsa, kFamilyOwonHsa},
         {{":OUTP:TRAC ON"}, {":OUTP:TRAC OFF"}, ":SOUR:POW:TRAC ", "", {":OUTP:TRAC ON"}}},
    };
    return kForms.Find(family);
}

}  // namespace

// ---- Tracking generator of the analyzer ---------------------------------------------------------
// Rows: the table above, the UNI-T model with a tracking generator (kUniTUts3000, tested without
// the family) and the receiver. Hameg, FPH and the other UNI-T models have none.

void AnalyzerCommands::SetTrackingGeneratorOn() {
    if (const auto* form = TrackingGeneratorFormOf(Family())) {
        for (const QString& command : form->on) Analyzer(command);
    }
    if (state_.UnitSubModel == kUniTUts3000) Analyzer(QStringLiteral(":OUTP ON"));
    if (Family() == kFamilyVoskReceiver) Receiver(QStringLiteral(":TG:ON"));
}

void AnalyzerCommands::SetTrackingGeneratorOff() {
    if (const auto* form = TrackingGeneratorFormOf(Family())) {
        for (const QString& command : form->off) Analyzer(command);
    }
    if (state_.UnitSubModel == kUniTUts3000) Analyzer(QStringLiteral(":OUTP OFF"));
    if (Family() == kFamilyVoskReceiver) {
        DelayMs(100, false);
        Receiver(QStringLiteral(":TG:OFF"));
    }
}

void AnalyzerCommands::SetTrackingGeneratorLevel(const QString& v) {
    if (const auto* form = TrackingGeneratorFormOf(Family())) {
        Analyzer(QLatin1String(form->level) + v + QLatin1String(form->levelUnit));
        for (const QString& command : form->afterLevel) Analyzer(command);
    }
    if (state_.UnitSubModel == kUniTUts3000) {
        Analyzer(QStringLiteral(":SOUR:POW ") + v);
        Analyzer(QStringLiteral(":OUTP ON"));
        Analyzer(QStringLiteral(":SWE:TIME 1"));
    }
    if (Family() == kFamilyVoskReceiver) {
        Receiver(QStringLiteral(":TG:POW ") + v);
        DelayMs(100, false);
        Receiver(QStringLiteral(":TG:ON"));
    }
}

// ---- External signal generator ------------------------------------------------------------------

void AnalyzerCommands::ResetGenerator() {
    if (state_.GeneratorFamily != kGeneratorSiglentSsg) return;
    Generator(QStringLiteral("*RST"));
    WaitMs(1000, false, flags_);
    Generator(QStringLiteral("*CLS"));
}

void AnalyzerCommands::SetGeneratorFrequency(const QString& f) {
    Last().center = f;
    if (state_.GeneratorFamily == kGeneratorSiglentSsg)
        Generator(QStringLiteral(":SOUR:FREQ ") + f + QStringLiteral(" Hz"));
}

void AnalyzerCommands::SetGeneratorLevel(const QString& v, int on) {
    if (state_.GeneratorFamily != kGeneratorSiglentSsg) return;
    Generator(QStringLiteral(":SOUR:POW ") + v);
    if (on == 1) Generator(QStringLiteral(":OUTP 1"));
}

void AnalyzerCommands::SetGeneratorOutputOn() {
    if (state_.GeneratorFamily == kGeneratorSiglentSsg) Generator(QStringLiteral(":OUTP 1"));
}

void AnalyzerCommands::SetGeneratorOutputOff() {
    if (state_.GeneratorFamily == kGeneratorSiglentSsg) Generator(QStringLiteral(":OUTP 0"));
}

void AnalyzerCommands::SetGeneratorAmOn() {
    if (state_.GeneratorFamily != kGeneratorSiglentSsg) return;
    for (const char* command :
         {":AM:FRE 1 kHz", ":AM:DEPT 0.8", ":AM:SOUR INT", ":AM:WAVE SINE", ":AM:STAT ON", ":MOD ON"})
        Generator(QLatin1String(command));
}

void AnalyzerCommands::SetGeneratorAmOff() {
    if (state_.GeneratorFamily != kGeneratorSiglentSsg) return;
    Generator(QStringLiteral(":AM:STAT OFF"));
    Generator(QStringLiteral(":MOD OFF"));
}

}  // namespace quorvel
