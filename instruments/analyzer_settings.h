#pragma once

// The last value each analyzer operation was given, for the status bar. Every operation writes
// its field before it sends anything, also when the connected family gets no command.

#include <QString>

namespace quorvel {

// Ten texts, in this order.
struct dsa_setting {
    QString start;   // Hz, with a dot every three digits (scan start: unchanged)
    QString stop;    // Hz, as start
    QString center;  // Hz (also the external generator's frequency)
    QString span;    // Hz
    QString bw;      // resolution bandwidth text
    QString Det;     // detector word
    QString sweep;   // seconds, two decimals; "~" in front when sent as a quasi-peak dwell time
    QString preamp;  // preamplifier word
    QString att;     // attenuation text
    QString imp;     // input impedance in ohm

    bool operator==(const dsa_setting&) const = default;
};

// What the command layer keeps between operations. Play and the re-measurement empty
// LastAnalyzerSettings; the main window's tick shows it.
struct AnalyzerCommandMemory {
    dsa_setting LastAnalyzerSettings;
    QString SavedPresetType;  // the Siglent preset type read back during PresetAnalyzer
};

}  // namespace quorvel
