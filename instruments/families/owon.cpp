// The OWON XSA (NSA) and HSA analyzers and their labels: identity rows, commands and sequences.

#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/command_port.h"
#include "instruments/families/family_texts.h"
#include "instruments/families/shared_rows.h"
#include "instruments/instrument_state.h"
#include "instruments/trace_readers.h"

namespace quorvel {

namespace {

using namespace family;

// Describes two analyzer families that share one set of commands. Common fills an AnalyzerProfile
// with the forms, hooks and timing both use. BuildXsa and BuildHsa each copy it once into a static
// profile and add the family number, identity rows, panel text and sequence chooser. The hooks
// write through CommandPort::Analyzer. SendRbw first turns the EMC bandwidth state on for a word
// that IsEmiBandwidthWord accepts from its short set and off for any other, then sends the
// bandwidth. The chooser maps the identified submodel to kOwon, kOwonPoints or nullptr.
void SendRbw(CommandPort& c, const QString& b, bool) {
    c.Analyzer(IsEmiBandwidthWord(b, EmiWordSet::Short) ? QStringLiteral(":SENS:BAND:EMC:STATE 1")
                                                        : QStringLiteral(":SENS:BAND:EMC:STATE 0"));
    c.Analyzer(QStringLiteral(":BAND:BWID ") + b);
}

// Automatic attenuation sends only its own word; a fixed value first sets the reference level to
// 87, then sends the attenuation.
void Attenuate(CommandPort& c, const QString& a, bool automatic) {
    if (automatic) {
        c.Analyzer(QStringLiteral(":POW:ATT:AUTO ON"));
    } else {
        c.Analyzer(QStringLiteral(":DISP:WIN:TRAC:Y:RLEV 87"));
        c.Analyzer(QStringLiteral(":POW:ATT ") + a);
    }
}

void SendSweepTime(CommandPort& c, const QString& s, double, bool, bool) {
    c.Analyzer(QStringLiteral(":SWE:TIME ") + s + QLatin1Char('s'));
}

double MarkerDbuvOffset(const InstrumentState&) {
    return kDbmToDbuv;
}

// With placeMarker set on the kFamilyOwonHsa family, nothing is read and true comes back with
// level unchanged. Otherwise marker 1's level is read after a 500 ms wait and is raised by
// kDbmToDbuv only when placeMarker is set. No reply, or a non-number, gives false.
bool ReadLevel(CommandPort& c, qint64, bool placeMarker, QString& level) {
    if (placeMarker && c.State().InstrumentFamily == kFamilyOwonHsa) return true;
    c.Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
    DelayMs(500, false);
    return Take(level, Reformat(CheckedReading(c.ReadChecked()), placeMarker ? kDbmToDbuv : 0));
}

// The reply's text is kept with its line ends removed and is not converted; the profile marks it
// as milliseconds through sweepTimeReplyInMs.
void QuerySweepTime(CommandPort& c, QString& reply) {
    c.Analyzer(QStringLiteral(":SWE:TIME?"));
    DelayMs(500, false);
    reply = c.ReadChecked().TextWithoutLineEnds();
}

constexpr DetectorColumn kDetectors = {
    {{"NEG"}, {"NORM"}, {"POS"}, {"RMS"}, {"SAMP"}, {"VAV"}, {"RMS"}, {"VAV"}, {"VAV"}, {"RMS"}, {"QPE"}}};

constexpr FrequencyForm kFrequency{":FREQ:STAR ", "", ":FREQ:STOP ", "", ":FREQ:CENT ", ""};
constexpr SpanForm kSpan{":FREQ:SPAN ", ""};
constexpr RbwVbwForm kRbwVbw{"500000", "", true};
constexpr VbwForm kVbw{":BAND:VID:AUTO ", ":BAND:VID "};
// The automatic gain word comes only from a segment.
constexpr GainForm kGain{":POW:RF:GAIN:AUTO ", ":POW:GAIN "};
constexpr SweepTimeTextForm kSweepTimeText{":SWE:TIME:AUTO ON", nullptr, ":SWE:TIME ", "s"};

// ---- Identification -------------------------------------------------------------------------------

// The XSA and NSA, and the labels sold on them; the 800 series has 375 points.
// clang-format off
constexpr Refinement kXsaSubModels[] = {
    {.anyOf = "XSA1|NSA1", .code = kOwonXsa1000},
    {.anyOf = "XSA8|NSA8", .code = kOwonXsa800, .points = 375},
};
// The first row matches either model word and sets kOwonNone, which a refinement replaces when the
// reply also holds a series word. The other rows match the listed MP words and set the code
// directly, the 800 series with 375 points.
constexpr IdentityRow kXsaIdentityRows[] = {
    {.words = {"XSA|NSA"}, .firmwareDefault = kRigolFirmwareDefault, .code = kOwonNone, .refinements = kXsaSubModels},
    {.words = {"MP700022|MP700023|MP700777"}, .firmwareDefault = kRigolFirmwareDefault, .code = kOwonXsa1000},
    {.words = {"MP700852|MP700853"}, .firmwareDefault = kRigolFirmwareDefault, .points = 375, .code = kOwonXsa800},
};
constexpr IdentityRow kHsaIdentityRows[] = {
    {.words = {"HSA|MP700506|MP700507"}, .firmwareDefault = kRigolFirmwareDefault},
};
// clang-format on

// ---- Segment sequences --------------------------------------------------------------------------

using namespace rows;
using K = TraceReaderKind;

// Here the sweep time comes from kSweepPerPoints, while kOwonPoints sends a plain SweepTime(),
// waits a second and reads the point count back. Both plans request the trace only after the
// single sweep and FixedWait, then wait 1000 ms before reading it with their own reader kind.
const SequencePlan kOwon{
    "MeasureSegmentOwon",
    {DecimalDot, Write(":DISP:WIN:TRAC:Y:GAU ON"), StartFrequency, StopFrequency, RbwVbw, Attenuation, Preamp,
     Detector(), Write(":SWE:TIME:AUTO OFF"), SweepTime(kSweepPerPoints), SingleSweep, FixedWait,
     RequestTrace, Delay(1000), Read(K::Owon)}};

// The 375-point models: the point count is read back and kept in SweepPoints.
const SequencePlan kOwonPoints{
    "MeasureSegmentOwonPoints",
    {DecimalDot, Write(":DISP:WIN:TRAC:Y:GAU ON"), StartFrequency, StopFrequency, RbwVbw, Attenuation, Preamp,
     Detector(), Write(":SWE:TIME:AUTO OFF"), SweepTime(), Delay(1000), SingleSweep, FixedWait,
     ReadPointCount(":SWE:POIN?\n", 375), RequestTrace, Delay(1000), Read(K::OwonPoints)}};

// A model code that neither a refinement nor a row set, such as kOwonNone, gives nullptr, so that
// model runs no sequence.
const SequencePlan* ChooseXsaSequence(const SequenceChoice& c) {
    if (c.owonSub == kOwonXsa1000) return &kOwon;
    if (c.owonSub == kOwonXsa800) return &kOwonPoints;
    return nullptr;
}

const SequencePlan* ChooseHsaSequence(const SequenceChoice&) {
    return &kOwon;
}

// Returns by value so each Build function can add its own fields; the static forms inside are
// shared by both profiles.
AnalyzerProfile Common() {
    static const TraceRequestForm kTraceRequest{{}, ":TRAC:DATA? TRACE1"};
    static const Marker1Form kMarker1{{":CALC:MARK1:MODE NORM"}};
    static const TrackingGeneratorForm kTrackingGenerator{
        {":OUTP:TRAC ON"}, {":OUTP:TRAC OFF"}, ":SOUR:POW:TRAC ", "", {":OUTP:TRAC ON"}};
    AnalyzerProfile p;
    p.presetScript = {{":SYST:PRES:TYPE FACT", 3000}, {"*RST", 3000}, {":OUTP:GEN TG"}};
    p.measurementSetUp = {{":UNIT:POW DBUV"},
                          {":DISP:WIN:TRAC:X:SCAL:SPAC LIN"},
                          {":DISP:WIN:TRAC:Y:GAU ON"},
                          {":SWE:TIME:AUTO OFF"}};
    // The scale command ends in a semicolon.
    p.spectrumSetUp = {{":UNIT:POW DBM"}, {":DISP:WIN:TRAC:X:SCAL:SPAC LIN;"}, {":SWE:TIME:AUTO OFF"}};
    p.unitDbm = ":UNIT:POW DBM";
    p.unitDbuv = ":UNIT:POW DBUV";
    p.continuousOff = ":INIT:CONT 0";
    p.singleSweep = {QStringLiteral(":INIT:CONT 0")};
    p.frequency = &kFrequency;
    p.span = &kSpan;
    p.rbw = SendRbw;
    p.rbwVbw = &kRbwVbw;
    p.vbw = &kVbw;
    p.attenuate = Attenuate;
    p.gain = &kGain;
    p.detectors = {{&kDetectors, ":DET "}, {}, {}};
    p.sweepTime = SendSweepTime;
    p.sweepTimeText = &kSweepTimeText;
    p.traceRequest = &kTraceRequest;
    p.clearMarkers = ":CALC:MARK:AOFF";
    p.marker1 = &kMarker1;
    p.readLevel = ReadLevel;
    p.querySweepTime = QuerySweepTime;
    p.markerDbuvOffset = MarkerDbuvOffset;
    p.trackingGenerator = &kTrackingGenerator;
    p.segmentLoop = SegmentLoopKind::Sequences;
    p.estimateZeroSpan = "emi_fix";
    p.estimateSweep = "emi_scan";
    p.remeasureMethod = kRemeasureZeroSpanMarker;
    p.remeasureDriftMethod = kRemeasureDriftMarker;
    p.sweepTimeReplyInMs = true;
    p.zeroSpanBeforeTrackingStep = true;
    // An OWON loses commands that follow each other too closely, and answers the identity query
    // reliably only after a reset.
    p.writePacingMs = 500;
    p.sweepDelayMs = 8000;
    p.zeroSpanOptions = ZeroSpanOptionsOff;
    p.resetBeforeIdentityQuery = true;
    return p;
}

// Built once on the first call from Common; only this profile sets modelCode, pointing it at
// InstrumentState::OwonSubModel.
const AnalyzerProfile& BuildXsa() {
    static const AnalyzerProfile profile = [] {
        AnalyzerProfile p = Common();
        p.family = kFamilyOwonXsa;
        p.identityRows = kXsaIdentityRows;
        p.modelCode = &InstrumentState::OwonSubModel;
        p.panelText = "OWON XSA-";
        p.chooseSequence = ChooseXsaSequence;
        return p;
    }();
    return profile;
}

// This profile leaves modelCode unset and always chooses kOwon.
const AnalyzerProfile& BuildHsa() {
    static const AnalyzerProfile profile = [] {
        AnalyzerProfile p = Common();
        p.family = kFamilyOwonHsa;
        p.identityRows = kHsaIdentityRows;
        p.panelText = "OWON HSA-";
        p.chooseSequence = ChooseHsaSequence;
        return p;
    }();
    return profile;
}

}  // namespace

const AnalyzerProfile& OwonXsaProfile() {
    return BuildXsa();
}

const AnalyzerProfile& OwonHsaProfile() {
    return BuildHsa();
}

}  // namespace quorvel
