#pragma once

// What an identified model adds to its family's profile (instruments/analyzer_profile.h): the
// family files add their rows (AnalyzerProfile::addModelTraits), ModelTraitsFor collects them, and
// the identification keeps the result in InstrumentState::modelTraits for everyone who asks.

#include <QLatin1String>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace quorvel {

// A tracking generator: switching it on and off, and setting its level (the words before the
// level, the unit after it, then the commands that follow), with the pauses some need.
struct TrackingGeneratorForm {
    QStringList on;
    QStringList off;
    const char* level;
    const char* levelUnit = "";
    QStringList afterLevel;
    quint32 pauseBeforeOffMs = 0;
    quint32 pauseAfterLevelMs = 0;
};

// A query of the connection window's "Get Info" after the identity, and how its reply goes into
// the memo: whole after "Option: ", or split at `separator` into lines (allButLast: only with more
// than two parts, the last one dropped and "|" read as a blank).
struct OptionQuery {
    const char* query;
    char separator = '\n';
    bool allButLast = false;
    bool whole = false;
};

// A mode switch of SelectAnalyzerSpectrumMode: the wanted mode and the reply tag of its query.
struct ModeSwitch {
    const char* wanted;
    QLatin1String tag;
};

// The reference level's 5 dB steps of the main window: the level read back with the header's query
// (header + "?") and set in dBm (header + " " + level + unit) between the two unit commands.
struct ReferenceLevelStepForm {
    const char* header;
    const char* unit = "";
    // Where the header depends on the analyzer's mode: the query of the mode, and the headers of
    // the modes "EMI" and "SA" or "RTSA" (no step in any other mode).
    const char* modeQuery = nullptr;
    const char* emiHeader = nullptr;
    const char* sweptHeader = nullptr;
};

// What the identified model adds to its family's profile.
struct ModelTraits {
    // Rows that test a model or sub-model code alone, without the family: the identification clears
    // every code when it runs, but the receiver's link sets the family and keeps the codes of the
    // analyzer identified before it, so these rows still apply then.
    std::vector<ModeSwitch> spectrumModes;                     // SelectAnalyzerSpectrumMode, in this order
    const char* spanWords = nullptr;                           // SetAnalyzerSpan after the family's command
    const TrackingGeneratorForm* trackingGenerator = nullptr;  // before the family's commands
    quint32 setUpSettleMs = 0;                                 // after the run's InitAnalyzerMeasurement
    const char* trackingGeneratorLastLevel = nullptr;          // the generator panel's level before "off"
    bool continuousCoverageReading = false;    // RF coverage: continuous sweep, marker placed anew
    const char* immunityAttenuation = "Auto";  // the immunity reading's attenuation
    // Facts of a model within its family.
    bool referenceLevelFromHigh = false;  // re-measurement sets the reference level to "High[dBuV]"
    quint32 zeroSpanPacingMs = 0;         // between the settings of the zero-span reading
    const ReferenceLevelStepForm* referenceLevelStep = nullptr;
    std::vector<OptionQuery> optionQueries;  // "Get Info"
};

}  // namespace quorvel
