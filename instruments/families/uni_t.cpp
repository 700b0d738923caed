// The UNI-T UTS analyzers: identity and model rows, commands, their EMI final-scan sequences, model
// traits.

#include "core/decimal_separator.h"
#include "core/delimited_field.h"
#include "core/settings.h"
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

// Builds the analyzer profile for the UNI-T UTS family and wires this file's free functions into
// it. The identity and model rows find the family and set the sub-model code. AddModelTraits and
// ChooseSequence then read that code: only UTS3000 gets the extra traits, and either known
// sub-model gets one of two EMI final-scan sequence plans. Build fills one AnalyzerProfile on its
// first call and returns it from then on. Preset itself sends :SYST:DEF, waits 2 s, resets with
// *RST, sends :SYST:DEF again with a second 2 s wait, then sets the display language.
void Preset(CommandPort& c, const QString&) {
    c.Analyzer(QStringLiteral(":SYST:DEF"));
    WaitMs(2000, true, c.Flags());
    c.Analyzer(QStringLiteral("*RST"));
    c.Analyzer(QStringLiteral(":SYST:DEF"));
    WaitMs(2000, true, c.Flags());
    c.Analyzer(QStringLiteral(":SYST:DISP:LANG ENGL"));
}

// Waits kUniTModeSwitchWaitMs before any mode switch. Kind 0 selects EMI mode and its display
// setup; any other kind selects SA mode and only sets the unit and manual sweep time. In the EMI
// branch the reference level is sent while the unit is still dBm, and the unit is switched to dBuV
// only afterwards. The level sent is RefLeveldBm + 20, so a setting of -30 dBm goes out as
// LevelText(-10).
void InitMeasurement(CommandPort& c, int kind) {
    DelayMs(kUniTModeSwitchWaitMs, true);
    if (kind == 0) {
        c.SwitchModeUnless(QStringLiteral("EMI"), kReplyTagUniT, 0, kUniTModeSwitchWaitMs);
        c.Analyzer(QStringLiteral(":DISPlay:MET1 OFF"));
        c.Analyzer(QStringLiteral(":DISPlay:MET2 OFF"));
        c.Analyzer(QStringLiteral(":DISPlay:MET3 OFF"));
        c.Analyzer(QStringLiteral(":UNIT:POW DBM"));
        c.Analyzer(QStringLiteral(":DISP:FSC:VIEW:WIND:TRACe:Y:PDIV 15"));
        c.Analyzer(QStringLiteral("DISP:FSC:VIEW:WIND:TRAC:Y:RLEV ") + LevelText(c.Setup().RefLeveldBm + 20));
        c.Analyzer(QStringLiteral(":DISP:VIEW:WIND:TRAC:X:SPAC LIN"));
        c.Analyzer(QStringLiteral(":UNIT:POW DBUV"));
        c.Analyzer(QStringLiteral(":SWE:TIME:AUTO OFF"));
    } else {
        c.SwitchModeUnless(QStringLiteral("SA"), kReplyTagUniT, 0, kUniTModeSwitchWaitMs);
        c.Analyzer(QStringLiteral(":UNIT:POW DBM"));
        c.Analyzer(QStringLiteral(":SWE:TIME:AUTO OFF"));
    }
}

// The standard is CISP when the bandwidth text is one of the long EMI bandwidth words, and NONE
// otherwise. In EMI mode, automatic bandwidth on scan table 1 is turned off first. Then the
// standard goes out, followed by a 1000 ms pause, before the bandwidth is sent. Outside EMI mode,
// the standard and :BAND go out back to back.
void SendRbw(CommandPort& c, const QString& b, bool emiMode) {
    const QString standard = IsEmiBandwidthWord(b, EmiWordSet::Long) ? QStringLiteral(":EMC:STAN CISP")
                                                                     : QStringLiteral(":EMC:STAN NONE");
    if (emiMode) {
        c.Analyzer(QStringLiteral(":SENSE:FSC:SCAN1:BAND:AUTO 0"));
        c.Analyzer(standard);
        DelayMs(1000, false);
        c.Analyzer(QStringLiteral(":SENSE:FSC:SCAN1:BAND ") + b);
    } else {
        c.Analyzer(standard);
        c.Analyzer(QStringLiteral(":BAND ") + b);
    }
}

// With emiVariant set, only the plain :SWE:TIME is sent. Otherwise scan table 1 is set to 601
// points and then given the time. The numeric time and the last flag are ignored.
void SendSweepTime(CommandPort& c, const QString& s, double, bool emiVariant, bool) {
    if (emiVariant) {
        c.Analyzer(QStringLiteral(":SWE:TIME ") + s);
    } else {
        c.Analyzer(QStringLiteral(":SENS:FSC:SCAN1:POINT 601"));
        c.Analyzer(QStringLiteral(":SENS:FSC:SCAN1:TIME ") + s);
    }
}

// Returns true without touching the analyzer, leaving level unchanged, when no marker is wanted or
// f is below kPeakSearch. Otherwise the marker is put on trace 1, moved to the peak when f is
// exactly kPeakSearch, and queried for its level. After a 500 ms pause the checked reply is
// reformatted, and the result of Take is returned.
bool ReadLevel(CommandPort& c, qint64 f, bool placeMarker, QString& level) {
    if (!placeMarker) return true;
    if (f < kPeakSearch) return true;
    c.Analyzer(QStringLiteral(":CALC:MARK1:TRAC 1"));
    // ":CALC:MARK1:2" is what this analyzer is sent to place the marker; it carries no frequency.
    c.Analyzer(f == kPeakSearch ? QStringLiteral(":CALC:MARK1:MAX") : QStringLiteral(":CALC:MARK1:2"));
    c.Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
    DelayMs(500, false);
    return Take(level, Reformat(CheckedReading(c.ReadChecked())));
}

// The sweep time is never queried on this family; the reply always comes back empty.
void QuerySweepTime(CommandPort&, QString& reply) {
    reply.clear();
}

// Forces a dot decimal separator before the reply is parsed. A missing reply clears level; it does
// not yield "0".
void MeterLevel(CommandPort& c, int field, QString& level) {
    SetDecimalSeparator(QLatin1Char('.'));
    const InstrumentReply meter = c.Read();
    // A reading that never came is no level (the "0" below is the meter's own "no number").
    if (!meter.Received()) {
        level.clear();
        return;
    }
    QString reply = meter.Text();
    // The last character (the line end) becomes a field separator, so the last field counts too.
    if (!reply.isEmpty()) reply[reply.size() - 1] = QLatin1Char(',');
    QString text = QStringLiteral("0");
    // Whichever of fields 1 to 3 is asked for, field 0 of the comma-split reply is used. Any other
    // field number leaves "0". For example, "-42.5\n" becomes "-42.5," and gives "-42.5".
    if (field >= 1 && field <= 3) text = GetDelimitedField(reply, QLatin1Char(','), 0);
    // The text is converted from dBm to dBuV; when Reformat gives no value, the level is "0".
    level = Reformat(text, kDbmToDbuv).value_or(QStringLiteral("0"));
}

// ---- Identification -------------------------------------------------------------------------------

constexpr IdentityRow kIdentityRows[] = {{.words = {"UNI-T"}, .firmwareDefault = kRigolFirmwareDefault}};

// Tested on the whole reply in this order (a later match overrides); a UNI-T that none names stays
// identified, without a sub-model.
constexpr ModelRow kModelRows[] = {
    {.words = {"UTS3036"}, .code = kUniTUts3000, .panel = "UTS3036 ", .panelTail = PanelTail::Firmware},
    {.words = {"UTS3021"}, .code = kUniTUts3000, .panel = "UTS3021 ", .panelTail = PanelTail::Firmware},
    {.words = {"UTS1032"}, .code = kUniTUts1000, .panel = "UTS1032 ", .panelTail = PanelTail::Firmware},
    {.words = {"UTS1015"}, .code = kUniTUts1000, .panel = "UTS1015 ", .panelTail = PanelTail::Firmware},
};

// ---- Model traits ---------------------------------------------------------------------------------

void AddModelTraits(const InstrumentState& s, ModelTraits& traits) {
    // The models with a tracking generator; their rows have no family test.
    static const TrackingGeneratorForm kTrackingGenerator{
        {":OUTP ON"}, {":OUTP OFF"}, ":SOUR:POW ", "", {":OUTP ON", ":SWE:TIME 1"}};
    // UTS1000 and unidentified units add nothing. UTS3000 gains the SA spectrum mode, the span
    // command and the tracking generator.
    if (s.UnitSubModel != kUniTUts3000) return;
    traits.spectrumModes.push_back({"SA", kReplyTagUniT});
    traits.spanWords = ":FREQ:SPAN ";
    traits.trackingGenerator = &kTrackingGenerator;
}

// %1 is replaced with a trace number; this is also the EMI detector column's command prefix in
// Build.
constexpr const char* kFinalScanTrace = ":SENS:FSC:DET:TRAC%1 ";
// %1 is replaced with the final-scan detector number, for the EMI rows that carry it.
constexpr const char* kFinalDetector = ":SENS:FSC:FINAL:DET%1 ";
// Eleven detector words in detector-index order, sent to trace 1 through the main column in Build.
constexpr DetectorColumn kMainDetectors = {{{"NEG"},
                                            {"NORM"},
                                            {"POS"},
                                            {"AVER"},
                                            {"POS"},
                                            {"AVER"},
                                            {"AVER"},
                                            {"AVER"},
                                            {"AVER"},
                                            {"AVER"},
                                            {"POS"}}};
// Same eleven positions as kMainDetectors. Rows 7 to 10 also carry kFinalScanTrace as their third
// member.
constexpr DetectorColumn kTraceDetectors = {{{"NEG"},
                                             {"NORM"},
                                             {"POS"},
                                             {"AVER"},
                                             {"SAMP"},
                                             {"AVER"},
                                             {"AVER", nullptr, kFinalScanTrace},
                                             {"AVER", nullptr, kFinalScanTrace},
                                             {"AVER", nullptr, kFinalScanTrace},
                                             {"AVER", nullptr, kFinalScanTrace},
                                             {"QPE"}}};
// The EMI column: the last two rows carry kFinalDetector instead of kFinalScanTrace.
constexpr DetectorColumn kEmiDetectors = {{{"NEG"},
                                           {"POS"},
                                           {"POS"},
                                           {"AVER"},
                                           {"POS"},
                                           {"AVER"},
                                           {"AVER"},
                                           {"AVER"},
                                           {"CAV"},
                                           {"AVER", nullptr, kFinalDetector},
                                           {"QPE", nullptr, kFinalDetector}}};

// Start and stop go to scan table 1; only the center uses the swept-frequency command.
constexpr FrequencyForm kFrequency{":SENS:FSC:SCAN1:STAR ", "Hz", ":SENS:FSC:SCAN1:STOP ", "Hz",
                                   ":SENS:FREQ:CENT ",      "Hz"};
constexpr RbwVbwForm kRbwVbw{};
constexpr VbwForm kVbw{":SENS:BAND:VID:AUTO ", ":SENS:BAND:VID "};
constexpr AttenuationForm kAttenuation{":SENS:POW:RF:ATT:AUTO ON", ":SENS:POW:RF:ATT ",
                                       ":SENS:FSC:SCAN1:INP:ATT:AUTO ON", ":SENS:FSC:SCAN1:INP:ATT "};
// Three gain commands: the two swept forms are identical, and the last addresses scan table 1.
constexpr GainForm kGain{":SENS:POW:GAIN:STAT ", ":SENS:POW:GAIN:STAT ", ":SENS:FSC:SCAN1:POW:GAIN:STAT "};
constexpr ReferenceLevelForm kReferenceLevelDbm{":DISP:WIND:TRAC:Y:RLEV ", ""};
// No automatic sweep-time on or off text; only :SWE:TIME with an empty suffix.
constexpr SweepTimeTextForm kSweepTimeText{nullptr, nullptr, ":SWE:TIME ", ""};

// ---- Segment sequences: the EMI final scan ---------------------------------------------------------

using namespace rows;
using K = TraceReaderKind;

// The settings up to the detectors, in the EMI final-scan mode.
const std::vector<SequenceStep> kScanSettings = {
    DecimalDot,    ContinuousOff, DisableScanTables,          StartFrequency,
    StopFrequency, RbwEmi,        SweepTime(kSweepPerPoints), AttenuationEmi,
    PreampEmi};
// The sweep on scan table 1.
const std::vector<SequenceStep> kScanSweep = {EnableScanTable1, SweepTime(kSweepPerPoints), SingleSweep,
                                              FixedWait, RequestTrace};

// One trace: scan settings, the EMI detector on trace 1, the sweep, then one read with the UniT
// trace reader.
const SequencePlan kUniT{"MeasureSegmentUnit",
                         Join({kScanSettings, {Detector(1, "emi")}, kScanSweep, {Read(K::UniT)}})};

// The request is a query of trace 1 itself; each reading asks again.
const SequencePlan kUniTTwoTraces{
    "MeasureSegmentUnitTwoTraces",
    Join({kScanSettings,
          {Write(":TRAC1:DISP:STAT ON"), Write(":TRAC2:DISP:STAT OFF"), Write(":TRAC2:DISP:STAT OFF")},
          EmiTraceDisplayRows(),
          kScanSweep,
          {DropTraceReply(K::UniTEmi), ReadTraces(":FETC:EMI1?", ":FETC:EMI2?", K::UniTEmi)}})};

// Any sub-model other than UTS1000 or UTS3000, including an unidentified UNI-T, gets no sequence
// (null). Otherwise twoTraces picks between the two plans.
const SequencePlan* ChooseSequence(const SequenceChoice& c) {
    if (c.uniTSub != kUniTUts1000 && c.uniTSub != kUniTUts3000) return nullptr;
    return c.twoTraces ? &kUniTTwoTraces : &kUniT;
}

// The function-local statics are initialised once, on the first call; later calls return the same
// profile.
const AnalyzerProfile& Build() {
    // The meter's quasi-peak display is switched on with a full stop after "ON".
    static const MeterForm kMeter{":BAND ",
                                  ":MET:DET:DWEL ",
                                  {QStringLiteral(":MET1:DET QPEak"), QStringLiteral(":DISPlay:MET1 ON.")},
                                  ":CALC:MET:POW?"};
    // The EMI trace is only fetched as a whole request.
    static const TraceRequestForm kTraceRequest{{}, ":FETCh:EMI1?", false};
    static const AnalyzerProfile profile = [] {
        AnalyzerProfile p;
        p.family = kFamilyUniT;
        p.identityRows = kIdentityRows;
        p.modelRows = {.rows = kModelRows};
        p.modelCode = &InstrumentState::UnitSubModel;
        // A sweep delay of 4000 ms for this family.
        p.sweepDelayMs = 4000;
        p.preset = Preset;
        p.initMeasurement = InitMeasurement;
        p.spectrumSetUp = {{"*CLS"}, {":UNIT:POW DBM"}, {":SENS:SWE:TIME:AUTO OFF"}};
        p.unitDbm = ":UNIT:POW DBM";
        p.unitDbuv = ":UNIT:POW DBUV";
        p.impedance = ":INP:IMP ";
        p.continuousOff = ":INIT:CONT 0";
        p.continuousOn = ":INIT:CONT 1";
        p.singleSweep = {QStringLiteral(":INIT:IMM")};
        p.frequency = &kFrequency;
        p.rbw = SendRbw;
        p.rbwVbw = &kRbwVbw;
        p.vbw = &kVbw;
        p.attenuation = &kAttenuation;
        p.gain = &kGain;
        p.referenceLevelDbm = &kReferenceLevelDbm;
        // Three detector columns, each paired with its command prefix: main words on trace 1,
        // trace words on the numbered trace, and EMI words with the final-scan trace prefix.
        p.detectors = {{&kMainDetectors, ":SENS:DET:TRAC1 "},
                       {&kTraceDetectors, ":SENS:DET:TRAC%1 "},
                       {&kEmiDetectors, kFinalScanTrace}};
        p.sweepTime = SendSweepTime;
        p.sweepTimeText = &kSweepTimeText;
        p.traceRequest = &kTraceRequest;
        p.readLevel = ReadLevel;
        p.querySweepTime = QuerySweepTime;
        p.meterLevel = MeterLevel;
        p.meter = &kMeter;
        p.chooseSequence = ChooseSequence;
        p.segmentLoop = SegmentLoopKind::Sequences;
        // Re-measurement and drift re-measurement both go through the meter level, that is,
        // MeterLevel with kMeter.
        p.remeasureMethod = kRemeasureMeterLevel;
        p.remeasureDriftMethod = kRemeasureDriftMeter;
        p.continuousForTrackingGenerator = true;
        p.addModelTraits = AddModelTraits;
        return p;
    }();
    return profile;
}

}  // namespace

// Returns the single profile Build creates on first use.
const AnalyzerProfile& UniTProfile() {
    return Build();
}

}  // namespace quorvel
