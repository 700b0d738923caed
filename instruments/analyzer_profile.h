#pragma once

// One profile per analyzer family: what the program does differently for a family, in one place.
// A family's file under instruments/families/ fills its profile (AnalyzerProfile) with the rows
// that identify it and its models from the "*IDN?" reply (identity_rows.h), the command
// spellings, the hooks for the operations whose steps really differ, the segment sequences as step
// rows (sequence_steps.h) and what its models add (ModelTraits, model_traits.h); ProfileFor looks
// the profile up from the identified family. The command layer (AnalyzerCommands) reads the
// profile instead of testing the family, and code above instruments/ asks the profile or reads
// the model's traits the identification kept (InstrumentState::modelTraits); nothing outside
// instruments/ tests a family number or includes a file of instruments/families/.
//
// Adding a family (each step names the files it touches; a reviewer checks them in this order):
//   1. instruments/family_codes.h: a family number (the settings files store it: never renumber),
//      also in kFamilies.
//   2. instruments/families/<maker>.cpp (new), listed in instruments/CMakeLists.txt, with its
//      profile: its identity rows (the vendor words of the reply, with the sweep points, the
//      firmware default and the generator limits they give) and model rows where it tells models
//      apart; the spellings it has (a field left empty means the family gets nothing for that
//      operation), a hook where an operation's steps differ from every other family, its
//      sequences as rows with the choice among them, its model traits, what the identification
//      sets for all its analyzers (sweepDelayMs: every family states one, panelText,
//      zeroSpanOptions) and the RemeasureMethod of its two peak-menu entries.
//   3. instruments/families/family_profiles.cpp: the profile's function, its row in the one table
//      of families (FamilyProfiles, in the order of kFamilies: the build checks it) and its place
//      in the order of the identity rows (kIdentityRowOrder: where its words overlap another
//      family's, the later family wins). ProfileFor, ModelTraitsFor and the identification read
//      these lists, so there is nothing else to register.
//   4. tools/analyzer_sim/sim_profile.cpp: a dialect for the simulated analyzer with its identity
//      reply, replies and trace form.
//   5. Tests: tests/instruments/identification_results_test.cpp (a pinned row for each identity
//      and for each word of its rows: the test fails for a row no pinned reply applies, and for a
//      simulated identity that is not pinned) and
//      tests/instruments/analyzer_identification_test.cpp (the family of the simulated profile);
//      golden logs: a device row in tests/instruments/commands_fixture.h with its cases in
//      tests/instruments/commands_*_test.cpp (every operation the family answers), and its
//      sequences in tests/measurement/sequence_logs_test.cpp with
//      tests/fixtures/sequences/golden_logs.txt (the logs are written once with QV_WRITE_GOLDEN=1
//      and reviewed line by line); its methods in the table of tests/measurement/remeasure_test.cpp
//      (RemeasureMethodFor).
// A family unlike the others also touches:
//   - a reply form no reader knows: a TraceReaderKind (trace_readers.h) with its decoding
//     (trace_ascii.cpp or trace_block.cpp), named by the family's Read steps, and its byte
//     fixtures in tests/instruments/trace_readers_test.cpp; what the reader reads of the
//     identification goes into TraceReaderContext (trace_readers.h), filled by
//     TraceReaders::Context (trace_session.cpp);
//   - a step no sequence has yet: a Step kind named for what it asks (sequence_steps.h, with its
//     rows:: short form) and in measurement/sequence_runner.cpp a row of SegmentSequences::RunSetter's
//     table when it only sends a command or text, else its case in RunStep with its routine declared
//     in measurement/segment_sequences.h and written in measurement/sequence_blocks.cpp; a wait for
//     the sweep goes through PollOperationComplete (instruments/operation_complete.h), a VBW
//     through VbwFor;
//   - a re-measurement no routine takes: a RemeasureMethod (below) and its routine, declared in
//     measurement/remeasure.h and written in measurement/remeasure.cpp, in RemeasurePeak's table
//     (a drift method: a row of its drift table with the set-up, the reading at a scan frequency
//     and the restore);
//   - sub-models: a code in family_codes.h and the field of InstrumentState that holds it, named
//     by the profile's modelCode (the identification clears it before every reply and its rows
//     set it); the field of SequenceChoice (sequence_steps.h) and its copy in ChoiceFor
//     (analyzer_profile.cpp) where its sequences depend on it, and of TraceReaderContext (above)
//     where its readers do;
//   - facts of the instrument beyond its commands that code above instruments/ needs (the
//     receiver's filter tables): a header of instruments/ that says what they are
//     (receiver_facts.h), defined in the family's file.
// A new model or a relabel of a family: an identity or model row (or a refinement of one) in the
// family's file, in the place its words ask for (a later match overrides an earlier one), and its
// pinned reply in tests/instruments/identification_results_test.cpp. A firmware or model quirk: a
// model row, a model trait or a branch of the family's hook on the identification
// (InstrumentModel, the sub-model codes, FirmwareVersion), a sequence row of its own where the
// order of steps differs; the golden log of the operation or sequence with that model's device
// row proves it (add a row where none shows the quirk).

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "instruments/commands_words.h"
#include "instruments/family_codes.h"
#include "instruments/identity_rows.h"
#include "instruments/instrument_state.h"
#include "instruments/model_traits.h"
#include "instruments/sequence_steps.h"

namespace quorvel {

class CommandPort;

// A command and the pause after it, without dispatching events.
struct ScriptLine {
    const char* text;
    quint32 pauseMs = 0;
};
using CommandScript = std::vector<ScriptLine>;

// ---- Spellings: the words before a value and the unit after it ---------------------------------

struct FrequencyForm {
    const char* start;
    const char* startUnit;
    const char* stop;
    const char* stopUnit;
    const char* center;
    const char* centerUnit;
};

// The span; some analyzers have their own command for a zero span.
struct SpanForm {
    const char* words;
    const char* unit;
    const char* zeroSpan = nullptr;
};

// The scan range of the analyzers with a scan mode; each value is followed by "Hz".
struct ScanRangeForm {
    const char* start;
    const char* stop;
    const char* step;
};

// The video bandwidth and its automatic switch ("ON"/"OFF" follows the words).
struct VbwForm {
    const char* automatic;
    const char* value;
};

// SetAnalyzerRbwVbw: the video bandwidth for the 120 kHz filter, the unit after every video
// bandwidth, and whether the bandwidth goes automatic when the VBW box is off.
struct RbwVbwForm {
    const char* vbwAt120k = "1000000";
    const char* vbwUnit = "";
    bool autoWhenBoxOff = false;
};

// The attenuation: automatic, and the words before a value, in the plain and the EMI final-scan
// mode.
struct AttenuationForm {
    const char* automatic;
    const char* value;
    const char* emiAutomatic;
    const char* emiValue;
};

// The preamplifier words for the segment's word, for the main window's switch, and for the
// segment's word in the EMI final-scan mode (nullptr: as in the plain mode).
struct GainForm {
    const char* fromSegment;
    const char* fromSwitch;
    const char* emiFromSegment = nullptr;
};

struct ReferenceLevelForm {
    const char* words;
    const char* unit;
};

// SetAnalyzerSweepTimeText: automatic on, automatic off (nullptr: not sent), the words before the
// value and the unit after it. Without an automatic command the value words go out with the text
// as given, "AUTO" included.
struct SweepTimeTextForm {
    const char* automaticOn;
    const char* automaticOff;
    const char* value;
    const char* unit;
};

// The trace request: the format commands, the query, and whether QueryAnalyzerTrace sends the
// query on its own.
struct TraceRequestForm {
    QStringList format;
    QString query;
    bool queryInQueryTrace = true;
};

// SetAnalyzerMarker1: the commands, or the words before the frequency and the unit after it.
struct Marker1Form {
    QStringList commands;
    const char* atWords = nullptr;
    const char* atUnit = "";
};

// The power meter of the single readings (the UNI-T): the words before the RBW and before the dwell
// time, the commands that make meter 1 a quasi-peak display, and the query of its level.
struct MeterForm {
    const char* rbw;
    const char* dwell;
    QStringList quasiPeak;
    const char* levelQuery;
};

// The receiver's own commands over its link: its measurement modes by VOSK_MODE 1..4, the words
// before a point count, the sweep time set by hand, the control of a measurement (stop, the
// running and the error query), the fetch of a single reading, and the words of its filter (type,
// sweep time, quasi-peak rise and fall, meter time constants).
struct ReceiverForm {
    std::array<const char*, 4> modes;
    const char* points;
    const char* manualSweepTime;
    const char* stop;
    const char* runningQuery;
    const char* errorQuery;
    const char* fetch;
    const char* filterType;
    const char* filterSweepTime;
    const char* riseTime;
    const char* fallTime;
    const char* meterTime;
};

// The two zero-span options of the main window (developer mode only).
struct ZeroSpanOptions {
    bool firstEnabled = false;
    bool secondEnabled = false;
    bool operator==(const ZeroSpanOptions&) const = default;
};

// AnalyzerProfile::sweepDelayMs of a family whose model rows in the identification set the delay.
inline constexpr int kSweepDelayOfModelRows = -1;

// The re-measurement routines (measurement/remeasure.cpp) a family selects for the two entries of
// its peak menu, and the level readings of the immunity and CDN measurements. The numbers are the
// program's method numbers, kept as they always were.
enum RemeasureMethod : int {
    kRemeasureNone = 0,
    // The fixed-frequency mode's reading after the sweep time and the operation-complete poll
    // (the R&S FPC and FPH).
    kRemeasureFixedModeLevel = 3,
    kRemeasureZeroSpanMarker = 5,  // zero span at F: the marker's quasi-peak after the dwell
    // The drift scan around F with the reading of 5, of 3, of 8 and of 10 at every step.
    kRemeasureDriftMarker = 6,
    kRemeasureDriftFixedMode = 7,
    kRemeasureReceiverReading = 8,  // the receiver's single quasi-peak reading over its link
    kRemeasureDriftReceiver = 9,
    kRemeasureMeterLevel = 10,  // the power meter's quasi-peak (the UNI-T)
    kRemeasureDriftMeter = 11,
    // The immunity and CDN readings: the peak or the average level, polled in the spectrum mode
    // or read in zero span.
    kRemeasurePolledPeak = 30,
    kRemeasurePolledAverage = 31,
    kRemeasureZeroSpanPeak = 50,
    kRemeasureZeroSpanAverage = 51,
};

// Which segment loop measures a set: the family's sequences, or the scan mode's segment steps.
enum class SegmentLoopKind { None, Sequences, Scan };

// ---- The profile ---------------------------------------------------------------------------------

struct AnalyzerProfile {
    int family = kFamilyNone;
    // The commands go over the receiver's link, not the analyzer session.
    bool viaReceiverLink = false;

    // ---- Set-up
    void (*preset)(CommandPort&, const QString& mode) = nullptr;
    CommandScript presetScript;  // without a preset hook
    // InitAnalyzerMeasurement after the calibration switch, before the impedance.
    void (*initMeasurement)(CommandPort&, int kind) = nullptr;
    CommandScript measurementSetUp;  // without an initMeasurement hook
    CommandScript spectrumSetUp;     // InitAnalyzerSpectrum
    const char* unitDbm = nullptr;
    const char* unitDbuv = nullptr;
    const char* calibrationOff = nullptr;
    const char* impedance = nullptr;  // the words before the ohms
    QStringList scanMode;
    const char* fixedMode = nullptr;
    const char* asciiFormat = nullptr;
    const char* continuousOff = nullptr;
    const char* continuousOn = nullptr;
    QStringList singleSweep;
    const char* pauseSweep = nullptr;
    const char* blankTrace1 = nullptr;

    // ---- Identification (identity_rows.h: the rows and the order in which they are walked)
    // The vendor words of the "*IDN?" reply that name the family, and its models within it.
    std::span<const IdentityRow> identityRows;
    ModelRows modelRows;
    // The code the family's rows set (InstrumentModel, SiglentSubModel, ...; nullptr: none); every
    // identification clears it before it reads a reply.
    int InstrumentState::*modelCode = nullptr;
    // What it sets of every analyzer of the family once the reply named it: the extra wait after a
    // sweep (ModelSweepDelayMs); kSweepDelayOfModelRows where the family's model rows set it.
    // Every family sets one: none keeps the previous analyzer's.
    int sweepDelayMs = kDefaultModelSweepDelayMs;
    // The main status bar's analyzer text: these words, followed by the firmware field when
    // `panelWithFirmware` (nullptr: the family's model rows write it).
    const char* panelText = nullptr;
    bool panelWithFirmware = true;
    // The main window's zero-span options for the identified model (nullptr, or nothing returned:
    // left as they were).
    std::optional<ZeroSpanOptions> (*zeroSpanOptions)(const InstrumentState&) = nullptr;

    // ---- Frequency and bandwidth
    const FrequencyForm* frequency = nullptr;
    const SpanForm* span = nullptr;
    const ScanRangeForm* scanRange = nullptr;
    void (*rbw)(CommandPort&, const QString& b, bool emiMode) = nullptr;
    const RbwVbwForm* rbwVbw = nullptr;  // nullptr: SetAnalyzerRbwVbw does nothing
    const VbwForm* vbw = nullptr;

    // ---- Level
    const AttenuationForm* attenuation = nullptr;
    void (*attenuate)(CommandPort&, const QString& a, bool automatic) = nullptr;  // without a form
    const GainForm* gain = nullptr;
    // The segment's preamplifier word as given (the receiver's attenuator steps stand in for it).
    void (*preampFromSegment)(CommandPort&, const QString& asGiven) = nullptr;
    const char* referenceLevel = nullptr;
    const ReferenceLevelForm* referenceLevelDbm = nullptr;
    // The main window's reference level steps (a model row may give its own).
    const ReferenceLevelStepForm* referenceLevelStep = nullptr;

    // ---- Detector, sweep time, trace
    DetectorForms detectors;
    const char* realtimeDetectorSeparator = nullptr;  // between the trace number and the name
    // The sweep time (s as given, seconds its value; emiVariant: SetAnalyzerSweepTimeEmi).
    void (*sweepTime)(CommandPort&, const QString& s, double seconds, bool emiVariant,
                      bool emiMode) = nullptr;
    const SweepTimeTextForm* sweepTimeText = nullptr;
    void (*sweepTimeTextHook)(CommandPort&, const QString& t, bool automatic) = nullptr;  // wins
    // SetAnalyzerQpDwellTime; without it the text goes to SetAnalyzerSweepTimeText.
    void (*qpDwellTime)(CommandPort&, const QString& t, bool warn) = nullptr;
    const TraceRequestForm* traceRequest = nullptr;
    const char* scanTraceRequest = nullptr;

    // ---- Markers and readings
    const char* clearMarkers = nullptr;
    const Marker1Form* marker1 = nullptr;
    // The level reading (see AnalyzerCommands::ReadAnalyzerMarkerLevelAt); level is empty on entry.
    bool (*readLevel)(CommandPort&, qint64 f, bool placeMarker, QString& level) = nullptr;
    void (*querySweepTime)(CommandPort&, QString& reply) = nullptr;
    void (*meterLevel)(CommandPort&, int field, QString& level) = nullptr;
    const MeterForm* meter = nullptr;
    // The reading query of the fixed-frequency mode (re-measurement with the completion poll).
    const char* fixedModeReading = nullptr;
    // The dB the placed marker's reading needs to be dBuV (0: it is already, or it is passed on).
    double (*markerDbuvOffset)(const InstrumentState&) = nullptr;

    // ---- Tracking generator
    const TrackingGeneratorForm* trackingGenerator = nullptr;

    // ---- The receiver's own commands (the family whose commands go over the receiver's link)
    const ReceiverForm* receiver = nullptr;

    // ---- Segment sequences
    // The sequence for a segment; nullptr: the segment passes with its messages only.
    const SequencePlan* (*chooseSequence)(const SequenceChoice&) = nullptr;
    // The rows the scan-mode loop (RunSegmentLoopFpc) runs for each segment.
    const SequencePlan* scanSegment = nullptr;

    // Shown once per pass when the choice finds no sequence for the firmware.
    bool unknownFirmwareBox = false;

    // ---- What the program around the command layer asks
    // The family's loop; whether it reads the identified model is SegmentLoopFor's answer.
    SegmentLoopKind segmentLoop = SegmentLoopKind::None;
    // The "estimated Time" modes with and without "EMI(ZeroSpan)" (nullptr: no estimate), and the
    // factor of the "emi" estimate.
    const char* estimateZeroSpan = nullptr;
    const char* estimateSweep = nullptr;
    double emiEstimateFactor = 1.8;
    // The re-measurement routines of the two menu entries: at F, and with the drift scan.
    RemeasureMethod remeasureMethod = kRemeasureNone;
    RemeasureMethod remeasureDriftMethod = kRemeasureNone;
    // The zero-span readings place marker 1 at the frequency before their sweep, and wait this
    // long after the single sweep of the re-measurement.
    bool markerBeforeZeroSpanSweep = false;
    quint32 markerSweepWaitMs = 0;
    bool sweepTimeReplyInMs = false;  // the sweep-time query answers in ms
    // The immunity and CDN readings are polled in the spectrum mode (kRemeasurePolledPeak and
    // kRemeasurePolledAverage) rather than taken in zero span.
    bool polledLevelReading = false;
    // The RF coverage reading places marker 1 at the frequency before its sweep, and waits this
    // long after it.
    bool markerBeforeCoverageSweep = false;
    quint32 coverageSettleMs = 0;
    // Tracking generator steps (generator panel, immunity): span 0 before each frequency, the sweep
    // time after it, the continuous sweep before the level, and the settling around it.
    bool zeroSpanBeforeTrackingStep = false;
    const char* sweepTimeAfterTrackingStep = nullptr;
    bool continuousForTrackingGenerator = false;
    quint32 trackingGeneratorSettleMs = 0;
    // Pacing after every write, also the generator's (the analyzer loses commands that follow
    // each other too closely), and a reset before the identity query of a reconnection.
    quint32 writePacingMs = 0;
    bool resetBeforeIdentityQuery = false;

    // ---- Model traits
    // Adds what the identified model brings to `traits` (ModelTraitsFor).
    void (*addModelTraits)(const InstrumentState&, ModelTraits& traits) = nullptr;

    // The marker reading's offset to dBuV for this identification.
    double PlacedMarkerDbuvOffset(const InstrumentState& state) const {
        return markerDbuvOffset ? markerDbuvOffset(state) : 0;
    }
};

// The one list of the families with a profile, in family order (kFamilies; the order in which
// ModelTraitsFor asks them): a family number and the function that builds its profile
// (instruments/families/).
struct FamilyProfile {
    int family;
    const AnalyzerProfile& (*profile)();
};
std::span<const FamilyProfile> FamilyProfiles();
// The families whose identity rows the identification tests, in the order it tests them.
std::span<const int> IdentityRowOrder();

// The profile of a family; an empty profile for a family without one (none, or a number no
// identification sets).
const AnalyzerProfile& ProfileFor(int family);
const AnalyzerProfile& ProfileFor(const InstrumentState& state);
// What every family adds for this identification's family and codes, in family order. The
// identification (and the receiver's link, which sets the family) keeps it in
// InstrumentState::modelTraits; everyone else reads that.
ModelTraits ModelTraitsFor(const InstrumentState& state);

// The sequence for a segment (the family's choice), nullptr when there is none.
const SequencePlan* ChooseSequence(const SequenceChoice& choice);
SequenceChoice ChoiceFor(const InstrumentState& state, bool realTime, bool twoTraces);
// The loop that measures the identified analyzer at Play with these switches (Ena_RTSA,
// Ena_Trace2): the scan loop, the sequence loop, or None when no segment sequence reads it: an
// analyzer the program identifies but does not measure, which Play tells (line 415) and does not
// run. The one place that answers it, so that a family, model or firmware without a sequence is
// told whoever adds it. A family whose loop tells an unknown firmware itself (unknownFirmwareBox:
// box 12, once per pass) keeps its loop.
SegmentLoopKind SegmentLoopFor(const InstrumentState& state, bool realTime, bool twoTraces);

}  // namespace quorvel
