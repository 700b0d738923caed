// The Rohde & Schwarz FPC and FPH: identity rows, commands and the segment steps of their scan mode.

#include "core/message_catalogue.h"
#include "core/settings.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/command_port.h"
#include "instruments/families/family_texts.h"
#include "instruments/families/shared_rows.h"
#include "instruments/instrument_state.h"
#include "instruments/trace_readers.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

using namespace family;

// Describes the Rohde & Schwarz FPC and FPH analyzers as two AnalyzerProfiles that start from one
// copy of Common() and then set their own family, identity rows, panel text, set-up script, RBW
// and level readers, scan segment plan and traits. Each profile is filled once in a function-local
// static and returned by RsFpcProfile or RsFphProfile. The callbacks share the CommandPort's
// InstrumentState, from which InitMeasurement reads the family to lengthen its waits on the FPH.
void InitMeasurement(CommandPort& c, int) {
    const bool fph = c.State().InstrumentFamily == kFamilyRsFph;
    c.Analyzer(QStringLiteral("*CLS"));
    // Both models wait 1 s after the status clear; the switch to REC then gets 3 s on the FPH and
    // 1 s on the FPC.
    DelayMs(1000, false);
    c.Analyzer(QStringLiteral(":INST:SEL REC"));
    DelayMs(fph ? 3000 : 1000, false);
    c.Analyzer(QStringLiteral(":INST:SEL?"));
    // A reply other than exactly REC shows an error box, and the set-up carries on after it.
    if (c.Read().Text() != QLatin1String("REC"))
        AppDialogs().MessageDlg(MessageText(313), DialogKind::Error, buttons::kOk);
    // The reference level goes out before the unit is turned to dBuV; the FPH waits 1 s more in
    // between.
    c.Analyzer(QStringLiteral("DISP:WIND:TRAC:Y:RLEV ") + LevelText(c.Setup().RefLeveldBm));
    if (fph) DelayMs(1000, false);
    c.Analyzer(QStringLiteral(":UNIT:POW DBUV"));
}

// A bandwidth word from the given EMI set goes to the CISPR RBW command, anything else to the
// ordinary one, with auto switched off first in either case. The FPC judges words with the long
// set and the FPH with the short one; neither uses its bool argument.
void SendRbw(CommandPort& c, const QString& b, EmiWordSet emiWords) {
    if (IsEmiBandwidthWord(b, emiWords)) {
        c.Analyzer(QStringLiteral(":SENS:BAND:CISP:AUTO OFF"));
        c.Analyzer(QStringLiteral(":SENS:BAND:RES:CISP ") + b);
    } else {
        c.Analyzer(QStringLiteral(":SENS:BAND:RES:AUTO OFF"));
        c.Analyzer(QStringLiteral(":SENS:BAND:RES ") + b);
    }
}

void FpcRbw(CommandPort& c, const QString& b, bool) {
    SendRbw(c, b, EmiWordSet::Long);
}

void FphRbw(CommandPort& c, const QString& b, bool) {
    SendRbw(c, b, EmiWordSet::Short);
}

// For example, seconds 0.002 sends 0.005 unless emiVariant is set, while seconds 0.01 sends the
// text s unchanged. The last flag is ignored.
void SendSweepTime(CommandPort& c, const QString& s, double seconds, bool emiVariant, bool) {
    // The R&S analyzers refuse sweep times below 5 ms; the EMI variant passes the value on.
    c.Analyzer(QStringLiteral(":SENS:SWE:TIME ") +
               (!emiVariant && seconds < 0.005 ? QStringLiteral("0.005") : s));
}

// f is only compared with kPeakSearch and no marker position is sent here: after a peak search no
// new sweep is started, and placing waits 200 ms before the Y query and 800 ms after it. Without
// placing, the sweep runs with *WAI and the query follows at once.
bool FpcReadLevel(CommandPort& c, qint64 f, bool placeMarker, QString& level) {
    if (placeMarker) {
        if (f != kPeakSearch) c.Analyzer(QStringLiteral(":INIT;*WAI"));
        DelayMs(200, false);
        c.Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
        DelayMs(800, false);
    } else {
        c.Analyzer(QStringLiteral(":INIT;*WAI"));
        c.Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
    }
    // A failed reading leaves level empty and returns false.
    const std::optional<QString> reading = Reading(c.Read());
    level = reading.value_or(QString());
    return reading.has_value();
}

// The FPH reads the trace data query instead of a marker, whatever f and placeMarker are.
bool FphReadLevel(CommandPort& c, qint64, bool, QString& level) {
    c.Analyzer(QStringLiteral(":INIT;*WAI"));
    c.Analyzer(QStringLiteral(":TRACE:DATA?"));
    const std::optional<QString> reading = Reading(c.Read());
    level = reading.value_or(QString());
    return reading.has_value();
}

void QuerySweepTime(CommandPort& c, QString& reply) {
    c.Analyzer(QStringLiteral(":SENS:SWE:TIME?"));
    // The reply is read without a tag.
    reply = c.Read().Text();
}

// The same cell for trace 0 and traces 1, 2.
constexpr DetectorColumn kDetectors = {
    {{"NEG"}, {"POS"}, {"POS"}, {"RMS"}, {"SAMP"}, {"AVER"}, {"RMS"}, {"AVER"}, {"AVER"}, {"RMS"}, {"QPE"}}};

// Start and stop append Hz directly to the number; the center suffix has a space before Hz.
constexpr FrequencyForm kFrequency{":SENS:FREQ:STAR ", "Hz", ":SENS:FREQ:STOP ", "Hz",
                                   ":SENS:FREQ:CENT ", " Hz"};
constexpr SpanForm kSpan{":SENS:FREQ:SPAN ", ""};
// The scan mode's range is sent as start, stop and step.
constexpr ScanRangeForm kScanRange{":SENS:SCAN:STAR ", ":SENS:SCAN:STOP ", ":SENS:SCAN:STEP "};
constexpr RbwVbwForm kRbwVbw{};
constexpr VbwForm kVbw{":BAND:VID:AUTO ", ":SENS:BAND:VID "};
// Normal and EMI attenuation use the same two commands.
constexpr AttenuationForm kAttenuation{":INP:ATT:AUTO ON", ":INP:ATT ", ":INP:ATT:AUTO ON", ":INP:ATT "};
constexpr GainForm kGain{":INP:GAIN:STAT ", ":INP:GAIN:STAT "};
constexpr ReferenceLevelForm kReferenceLevelDbm{":DISP:WIND:TRAC:Y:RLEV ", ""};
constexpr SweepTimeTextForm kSweepTimeText{":SENS:SWE:TIME:AUTO ON", ":SENS:SWE:TIME:AUTO OFF",
                                           ":SENS:SWE:TIME ", ""};

// ---- Identification -------------------------------------------------------------------------------

constexpr qint64 kHz = 1000;
constexpr qint64 kGHz = 1000000000;

// Firmware 1.40 of the FPC does not work with the program; the box names the model.
// clang-format off
constexpr RowWarning kFpc1000Firmware{.replyHolds = "1.40", .box =
    "Warning: FPC1000 firmware release 1.40 is not supported to work with Quorvel. Quorvel is based on V1.30 "};
constexpr RowWarning kFpc1500Firmware{.replyHolds = "1.40", .box =
    "Warning: FPC1500 firmware release 1.40 is not supported to work with Quorvel. Quorvel is based on V1.30 "};
// Both FPC models take the [FPC1000] Samples count.
constexpr IdentityRow kFpcIdentityRows[] = {
    {.words = {"FPC1000"}, .firmwareDefault = kSiglentFirmwareDefault, .pointsSetting = &Settings::FPC1000_Samples,
     .limits = {-30, 0, 5 * kHz, 3 * kGHz}, .warning = &kFpc1000Firmware},
    {.words = {"FPC1500"}, .firmwareDefault = kSiglentFirmwareDefault, .pointsSetting = &Settings::FPC1000_Samples,
     .limits = {-30, 0, 5 * kHz, 3 * kGHz}, .warning = &kFpc1500Firmware},
};
// The FPH row reads its points from [FPH] Samples and starts its generator range at -40, against
// -30 on the FPC.
constexpr IdentityRow kFphIdentityRows[] = {
    {.words = {"FPH"}, .firmwareDefault = kSiglentFirmwareDefault, .pointsSetting = &Settings::FPH_Samples,
     .limits = {-40, 0, 5 * kHz, 3 * kGHz}},
};
// clang-format on

// ---- The scan mode's segment steps -------------------------------------------------------------

using namespace rows;
using K = TraceReaderKind;

// The FPC: the segment's detector on trace 1 and, with the second-trace option, the other set's on
// trace 2; each trace read after its query.
const SequencePlan kFpcScanSegment{
    "RunSegmentLoopFpc",
    {DecimalDot, ContinuousOff, SweepTime(kSweepPerScanPoint), Attenuation, Preamp, Detector(1),
     OtherSetDetector(2, "notemi", kPlanTwoTraces), Write("DISP:TRAC2 ON", kPlanTwoTraces),
     Write("DISP:TRAC2 OFF", kPlanOneTrace), Rbw, ScanVbw, ScanStart, ScanStop, ScanStep, ScanStop,
     Write("*ESE 1"), SingleSweep, ScanOperationComplete,
     ReadScanTraces(" trace1:data?", " trace2:data?", K::Fpc, 1000)},
    SecondTraceRule::WithTrace2Option};

// The FPH: its main detector, set before and after the scan range, and one trace.
const SequencePlan kFphScanSegment{
    "RunSegmentLoopFpc",
    {DecimalDot, ContinuousOff, SweepTime(kSweepPerScanPoint), Attenuation, Preamp, Detector(), Rbw, ScanVbw,
     ScanStart, ScanStop, ScanStep, ScanStop, Detector(), Write("*ESE 1"), SingleSweep, ScanOperationComplete,
     UnlessStopped(RequestScanTrace), UnlessStopped(Read(K::Fpc))}};

// "Get Info": the options, one per line.
void AddOptionQuery(ModelTraits& traits) {
    traits.optionQueries.push_back({"*OPT?", '\n', false});
}

// Each trait function adds the option query only when the state's family is its own.
void FpcModelTraits(const InstrumentState& s, ModelTraits& traits) {
    if (s.InstrumentFamily == kFamilyRsFpc) AddOptionQuery(traits);
}

void FphModelTraits(const InstrumentState& s, ModelTraits& traits) {
    if (s.InstrumentFamily == kFamilyRsFph) AddOptionQuery(traits);
}

// What both have.
AnalyzerProfile Common() {
    static const TraceRequestForm kTraceRequest{{":FORM:DATA REAL,32"}, ":TRAC:DATA? TRACE1"};
    static const Marker1Form kMarker1{{}, ":CALC:MARK1:X ", " Hz"};
    // p is returned by value, so each builder overrides its own copy.
    AnalyzerProfile p;
    // Every model gets a fixed 8 s sweep delay, with no per-row value.
    p.sweepDelayMs = 8000;
    p.zeroSpanOptions = ZeroSpanOptionsOff;
    p.presetScript = {{":SYST:PRES"}};
    p.initMeasurement = InitMeasurement;
    p.unitDbm = ":UNIT:POW DBM";
    p.unitDbuv = ":UNIT:POW DBUV";
    p.impedance = ":INP:IMP ";
    // Scan mode also sets the polygon trace style.
    p.scanMode = {QStringLiteral(":SENS:FREQ:MODE SCAN"), QStringLiteral(":DISP:TRAC:STYL POLY")};
    p.fixedMode = ":SENS:FREQ:MODE FIX";
    p.asciiFormat = ":FORM:DATA ASC";
    p.fixedModeReading = ":TRACE:DATA?";
    p.continuousOff = ":INIT:CONT 0";
    p.continuousOn = ":INIT:CONT 1";
    p.singleSweep = {QStringLiteral(":INIT:IMM")};
    p.frequency = &kFrequency;
    p.span = &kSpan;
    p.scanRange = &kScanRange;
    p.rbwVbw = &kRbwVbw;
    p.vbw = &kVbw;
    p.attenuation = &kAttenuation;
    p.gain = &kGain;
    p.referenceLevelDbm = &kReferenceLevelDbm;
    // Main and trace detectors use the same column, the trace command with a %1 placeholder; the
    // EMI slot stays empty unless a builder fills it, as BuildFpc does.
    p.detectors = {{&kDetectors, ":SENS:DET:FUNC "}, {&kDetectors, ":SENS:DET%1:FUNC "}, {}};
    p.sweepTime = SendSweepTime;
    p.sweepTimeText = &kSweepTimeText;
    p.traceRequest = &kTraceRequest;
    p.scanTraceRequest = ":TRAC:DATA?";
    p.clearMarkers = ":CALC:MARK1:AOFF";
    p.marker1 = &kMarker1;
    p.querySweepTime = QuerySweepTime;
    p.segmentLoop = SegmentLoopKind::Scan;
    p.estimateZeroSpan = "emi_fix";
    p.estimateSweep = "emi_scan";
    p.remeasureMethod = kRemeasureFixedModeLevel;
    p.remeasureDriftMethod = kRemeasureDriftFixedMode;
    p.polledLevelReading = true;
    return p;
}

constexpr ReferenceLevelStepForm kFpcReferenceLevelStep{"DISP:WIND:TRAC:Y:RLEV"};

// The profile is filled once, on the first call.
const AnalyzerProfile& BuildFpc() {
    static const TrackingGeneratorForm kTrackingGenerator{{":SOUR:TG:FREQ:AUTO ON", ":SOUR:TG ON"},
                                                          {":SOUR:TG OFF"},
                                                          ":SOUR:TG:POW ",
                                                          "DBM",
                                                          {":SOUR:TG:FREQ:AUTO ON", ":SOUR:TG ON"}};
    static const AnalyzerProfile profile = [] {
        AnalyzerProfile p = Common();
        p.family = kFamilyRsFpc;
        p.identityRows = kFpcIdentityRows;
        p.panelText = "RS FPC ";
        p.spectrumSetUp = {
            {"*CLS", 800}, {":UNIT:POW DBM"}, {":SWE:TIME:AUTO OFF"}, {":INST:SEL SAN"}, {":INST:SEL SPEC"}};
        p.rbw = FpcRbw;
        // Traces 1 and 2 have their detector in the EMI final-scan mode too.
        p.detectors.emiTrace = p.detectors.trace;
        p.readLevel = FpcReadLevel;
        p.trackingGenerator = &kTrackingGenerator;
        p.scanSegment = &kFpcScanSegment;
        p.addModelTraits = FpcModelTraits;
        p.referenceLevelStep = &kFpcReferenceLevelStep;
        // Only the FPC has a tracking generator and its 400 ms settle; the FPH sets neither.
        p.trackingGeneratorSettleMs = 400;
        return p;
    }();
    return profile;
}

const AnalyzerProfile& BuildFph() {
    static const AnalyzerProfile profile = [] {
        AnalyzerProfile p = Common();
        p.family = kFamilyRsFph;
        p.identityRows = kFphIdentityRows;
        p.panelText = "RS FPH ";
        // The FPH selects SPECTRUM where the FPC selects SAN and then SPEC.
        p.spectrumSetUp = {{"*CLS"}, {":UNIT:POW DBM"}, {":SWE:TIME:AUTO OFF"}, {":INST:SEL SPECTRUM"}};
        p.rbw = FphRbw;
        p.readLevel = FphReadLevel;
        p.scanSegment = &kFphScanSegment;
        p.addModelTraits = FphModelTraits;
        return p;
    }();
    return profile;
}

}  // namespace

// Each call returns the same FPC profile.
const AnalyzerProfile& RsFpcProfile() {
    return BuildFpc();
}

const AnalyzerProfile& RsFphProfile() {
    return BuildFph();
}

}  // namespace quorvel
