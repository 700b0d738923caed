// The Rigol DSA and RSA analyzers: identity and model rows, commands, sequences, model traits.

#include <optional>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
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

// Describes the Rigol DSA and RSA analyzers to the measurement engine as one AnalyzerProfile,
// filled once inside Build and returned by RigolProfile. Fixed command strings and forms sit
// beside callbacks that branch on InstrumentState::InstrumentModel, so the model code must already
// be set from the identity and model rows before Preset, InitMeasurement, SendRbw or ReadLevel
// run. Those callbacks share the InstrumentState and Settings reached through the CommandPort, and
// InitMeasurement may clear the Trace2 setting and tell the host. IsDsaWithPlainReply groups the
// DSA700, DSA815, DSA832 and DSA875 codes, whose marker replies ReadLevel takes without
// reformatting. ChooseSequence maps the model and the real-time and two-trace choices to one of
// five segment plans, each a list of steps sent in order.
bool IsDsaWithPlainReply(int model) {
    return model == kModelDsa700 || model == kModelDsa815 || model == kModelDsa832 || model == kModelDsa875;
}

void Preset(CommandPort& c, const QString& mode) {
    InstrumentState& s = c.State();
    const Settings& st = c.Setup();
    // The preset type is set to factory before the preset itself, and each command is followed by
    // a fixed 2 s wait; every DSA model stops after these two steps.
    c.Analyzer(QStringLiteral(":SYST:PRES:TYPE FACT"));
    DelayMs(2000, false);
    c.Analyzer(QStringLiteral(":SYSTem:PRESet"));
    DelayMs(2000, false);
    if (s.InstrumentModel != kModelRsa) return;
    c.SwitchModeUnless(mode, kReplyTagWhole, 2000, kModeSwitchWaitMs, 76);
    // Only RSA models whose RigolModelText holds an 'N' skip :CONF:SAN; a model text of "3030N"
    // would skip it, "3030E" would not.
    if (!s.RigolModelText.contains(QLatin1Char('N'))) c.Analyzer(QStringLiteral(":CONF:SAN"));
    // SweepPoints is updated either way: swept mode sends the [RSA5000] Samples setting and
    // records that value, while real time sends no point command and records a fixed 801.
    if (!st.Ena_RTSA) {
        c.Analyzer(QStringLiteral(":SENS:SWE:POIN ") + QString::number(st.RSA5000_Samples));
        s.SweepPoints = st.RSA5000_Samples;
    } else {
        s.SweepPoints = 801;
    }
}

void InitMeasurement(CommandPort& c, int kind) {
    const InstrumentState& s = c.State();
    Settings& st = c.Setup();
    const bool dsa1030 = s.InstrumentModel == kModelDsa1030;
    const bool rsa = s.InstrumentModel == kModelRsa;
    c.Analyzer(QStringLiteral("*CLS"));
    // Only the DSA1030 waits, 1 s, after the status clear.
    if (dsa1030) DelayMs(1000, false);
    // Kind 0 is the only kind that lets the RSA leave SA mode and the only one that sets the X
    // axis linear below; any other kind keeps the RSA in SA.
    if (rsa && kind == 0) {
        const bool realtime = st.Ena_RTSA;
        // Real time and the second trace are not combined: with both set, Ena_Trace2 is cleared in
        // the shared Settings, message 77 is shown in blue and the host is told, and the real-time
        // branch below then runs.
        if (realtime && st.Ena_Trace2) {
            AddMessage(kMessageBlue, MessageText(77));
            st.Ena_Trace2 = false;
            c.Host().Trace2OptionCleared();
        }
        if (realtime) {
            c.SwitchModeUnless(QStringLiteral("RTSA"), kReplyTagWhole, 0);
            // RTSA_Density chooses the density configuration over the normal one.
            c.Analyzer(st.RTSA_Density ? QStringLiteral(":CONF:DENS") : QStringLiteral(":CONF:NORM"));
        } else if (st.Ena_Trace2) {
            // With the second trace and no real time the RSA runs in EMI mode: SCPI display on,
            // meter view off, and final-scan tables 1 to 10 switched off one by one.
            c.SwitchModeUnless(QStringLiteral("EMI"), kReplyTagWhole, 0);
            c.Analyzer(QStringLiteral(":SYSTem:SCPI:DISPlay ON"));
            c.Analyzer(QStringLiteral(":DISP:FSC:VIEW:MET OFF"));
            for (int table = 1; table <= 10; ++table)
                c.Analyzer(QStringLiteral(":SENS:FSCan:SCAN%1:STAT OFF").arg(table));
        } else {
            c.SwitchModeUnless(QStringLiteral("SA"), kReplyTagWhole, 0);
        }
    } else if (rsa) {
        c.SwitchModeUnless(QStringLiteral("SA"), kReplyTagWhole, 0);
    }
    // The RSA gets its reference level while the power unit is dBm, so RefLeveldBm goes out in the
    // unit it is stored in, and only then is the unit turned to dBuV.
    if (rsa) {
        c.Analyzer(QStringLiteral(":UNIT:POW DBM"));
        c.Analyzer(QStringLiteral("DISP:WIND:TRAC:Y:RLEV ") + LevelText(st.RefLeveldBm));
        c.Analyzer(QStringLiteral(":UNIT:POW DBUV"));
    }
    // The DSA1030 needs 500 ms after each of these four steps, the skipped one included.
    const auto pause = [dsa1030] {
        if (dsa1030) DelayMs(500, false);
    };
    // Every model ends in dBuV; on the RSA this repeats the unit command sent just above.
    c.Analyzer(QStringLiteral(":UNIT:POW DBUV"));
    pause();
    if (kind == 0) c.Analyzer(QStringLiteral(":DISP:WIN:TRAC:X:SCAL:SPAC LIN"));
    pause();
    c.Analyzer(QStringLiteral(":CAL:AUTO OFF"));
    pause();
    c.Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO OFF"));
    pause();
}

void SendRbw(CommandPort& c, const QString& b, bool emiMode) {
    const int model = c.State().InstrumentModel;
    // The RSA sets its EMI filter state on every call, judging the word with the long set, and
    // sends the RBW to the final-scan table 1 command when emiMode is set, or to the ordinary RBW
    // command otherwise.
    if (model == kModelRsa) {
        const bool emi = IsEmiBandwidthWord(b, EmiWordSet::Long);
        c.Analyzer(emi ? QStringLiteral(":SENS:BAND:EMIF:STAT ON")
                       : QStringLiteral(":SENS:BAND:EMIF:STAT OFF"));
        c.Analyzer(
            (emiMode ? QStringLiteral(":SENS:FSCan:SCAN1:BAND:RES ") : QStringLiteral(":SENS:BAND:RES ")) +
            b);
        return;
    }
    // The DSA's filter switch is only sent when the analyzer reports the other state, or when it
    // reports nothing at all: a state never read is no state, and the wanted one is set.
    c.Analyzer(QStringLiteral(":SENS:BAND:EMIF:STAT?"));
    // The DSA1030 gets 500 ms between the state query and its read.
    if (model == kModelDsa1030) DelayMs(500, false);
    const InstrumentReply reply = c.Read();
    const QString state = reply.Text();
    // A reply that was received but is empty ends the call here, so neither the filter state nor
    // the RBW is sent.
    if (reply.Received() && state.isEmpty()) return;
    const bool emi = IsEmiBandwidthWord(b, EmiWordSet::Short);
    // Trace: an EMI word with a reply of "0", or with no reply, sends ON; with "1" nothing is
    // sent. A non-EMI word sends OFF only on "1" or on no reply. The DSA side judges words with
    // the short set.
    if (emi && (!reply.Received() || state.startsWith(QLatin1Char('0'))))
        c.Analyzer(QStringLiteral(":SENS:BAND:EMIF:STAT ON"));
    if (!emi && (!reply.Received() || state.startsWith(QLatin1Char('1'))))
        c.Analyzer(QStringLiteral(":SENS:BAND:EMIF:STAT OFF"));
    c.Analyzer(QStringLiteral(":SENS:BAND:RES ") + b);
}

// Only the text s and emiMode are used: emiMode picks the final-scan table 1 time command over the
// sweep-time command; the seconds value and the other flag are ignored.
void SendSweepTime(CommandPort& c, const QString& s, double, bool, bool emiMode) {
    c.Analyzer((emiMode ? QStringLiteral(":SENS:FSC:SCAN1:TIME ") : QStringLiteral(":SENS:SWE:TIME ")) + s);
}

// Only the RSA has a marker offset, kDbmToDbuv; ReadLevel passes it to Reformat only when it
// placed the marker itself, and every DSA gets 0.
double MarkerDbuvOffset(const InstrumentState& s) {
    return s.InstrumentModel == kModelRsa ? kDbmToDbuv : 0;
}

bool ReadLevel(CommandPort& c, qint64 f, bool placeMarker, QString& level) {
    const int model = c.State().InstrumentModel;
    // Placing the marker turns it on first; then kPeakSearch runs a maximum search, whose command
    // differs between RSA and DSA, any f of 0 or above moves the marker to that frequency, and any
    // other negative f leaves it where it is.
    if (placeMarker) {
        c.Analyzer(QStringLiteral(":CALCulate:MARK1:STAT ON"));
        if (f == kPeakSearch)
            c.Analyzer(model == kModelRsa ? QStringLiteral(":CALC:MARK1:MAX")
                                          : QStringLiteral(":CALC:MARK1:MAX:MAX"));
        else if (f >= 0)
            c.Analyzer(QStringLiteral(":CALCulate:MARK1:X ") + QString::number(f));
    }
    c.Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
    // How the Y reply is taken depends on the model: the four plain-reply DSA models take the
    // reading as it is, the DSA1030 reformats it, and the RSA waits 100 ms, reads with
    // kReplyTagWhole and reformats with the offset.
    if (IsDsaWithPlainReply(model)) {
        const std::optional<QString> reading = Reading(c.Read());
        // A failed reading leaves level empty and returns false.
        level = reading.value_or(QString());
        return reading.has_value();
    } else if (model == kModelDsa1030) {
        return Take(level, Reformat(Reading(c.Read())));
    } else if (model == kModelRsa) {
        DelayMs(100, false);
        return Take(level, Reformat(Reading(c.Read(), kReplyTagWhole),
                                    placeMarker ? MarkerDbuvOffset(c.State()) : 0));
    }
    // Any other model code returns true without reading the reply, and level keeps the value it
    // had.
    return true;
}

void QuerySweepTime(CommandPort& c, QString& reply) {
    c.Analyzer(QStringLiteral(":SENS:SWE:TIME?"));
    // Only the RSA reply is read with kReplyTagWhole; the DSA reply is taken with an empty tag.
    reply = c.Read().Text(c.State().InstrumentModel == kModelRsa ? QString(kReplyTagWhole) : QString());
}

// ---- Identification -------------------------------------------------------------------------------

constexpr qint64 kHz = 1000;
constexpr qint64 kMHz = 1000000;
constexpr qint64 kGHz = 1000000000;

// A single identity row recognises the family; kModelRows then picks the model.
constexpr IdentityRow kIdentityRows[] = {{.words = {"Rigol"}, .firmwareDefault = kRigolFirmwareDefault}};

// Tested on the whole reply, once the serial-number field has 8 characters, in this order (a later
// match overrides: the DSA1030A is also a DSA1030). Every row: the generator up to 0 dBm, from 9 kHz.
// The DSA815/832/875 panels show the DSA firmware number, and above the row's number that firmware
// sends big-endian blocks. Every RSA: real time, [RSA5000] Samples points, its firmware's digits as
// RigolFirmwareNumber (shown); the RSA3030 and RSA3045 without a letter read in dBm up to 300.
// clang-format off
constexpr auto kDsaNumber = PanelTail::DsaNumber;
constexpr auto kNumber = PanelTail::FirmwareNumber;
constexpr auto kDigits = FirmwareReading::Digits;
// Each limits entry holds the generator level range and then the frequency range; the DSA815 row,
// for example, spans -20 to 0 dBm and 9 kHz to 1500 MHz. All RSA rows share the code kModelRsa, so
// the callbacks above cannot tell RSA models apart by code. The DSA1030 and DSA1030A share one
// code too and differ in sweep delay, 8000 against 10000 ms, and in panel text.
constexpr ModelRow kModelRows[] = {
    {.words = {"DSA815"}, .code = kModelDsa815, .sweepDelayMs = 3000, .panel = "DSA815-", .panelTail = kDsaNumber,
     .limits = {-20, 0, 9 * kHz, 1500 * kMHz}, .bigEndianAbove = 118},
    {.words = {"DSA832"}, .code = kModelDsa832, .sweepDelayMs = 3000, .panel = "DSA832-", .panelTail = kDsaNumber,
     .limits = {-20, 0, 9 * kHz, 3200 * kMHz}, .bigEndianAbove = 105},
    {.words = {"DSA875"}, .code = kModelDsa875, .sweepDelayMs = 3000, .panel = "DSA875-", .panelTail = kDsaNumber,
     .limits = {-20, 0, 9 * kHz, 7500 * kMHz}, .bigEndianAbove = 105},
    {.words = {"DSA1030"}, .code = kModelDsa1030, .sweepDelayMs = 8000, .panel = "Rigol DSA1030",
     .limits = {-20, 0, 9 * kHz, 3 * kGHz}},
    {.words = {"DSA1030A"}, .code = kModelDsa1030, .sweepDelayMs = 10000, .panel = "Rigol DSA1030A",
     .limits = {-20, 0, 9 * kHz, 3 * kGHz}},
    {.words = {"DSA705"}, .code = kModelDsa700, .sweepDelayMs = 3000, .panel = "Rigol DSA705",
     .limits = {-20, 0, 9 * kHz, 500 * kMHz}},
    // The DSA710's generator really is limited to 10 MHz here.
    {.words = {"DSA710"}, .code = kModelDsa700, .sweepDelayMs = 3000, .panel = "Rigol DSA710",
     .limits = {-20, 0, 9 * kHz, 10 * kMHz}},
    {.words = {"RSA3015E"}, .code = kModelRsa, .sweepDelayMs = 3000, .firmware = kDigits, .panel = "RSA3015E ", .panelTail = kNumber,
     .limits = {-40, 0, 9 * kHz, 1500 * kMHz}, .pointsSetting = &Settings::RSA5000_Samples, .realTime = true, .modelText = "3015E"},
    {.words = {"RSA3015N"}, .code = kModelRsa, .sweepDelayMs = 3000, .firmware = kDigits, .panel = "RSA3015N ", .panelTail = kNumber,
     .limits = {-40, 0, 9 * kHz, 1500 * kMHz}, .pointsSetting = &Settings::RSA5000_Samples, .realTime = true, .modelText = "3015N"},
    {.words = {"RSA3030", nullptr, "RSA3030E|RSA3030N"}, .code = kModelRsa, .sweepDelayMs = 3000, .firmware = kDigits, .panel = "RSA3030 ", .panelTail = kNumber,
     .limits = {-40, 0, 9 * kHz, 3 * kGHz}, .pointsSetting = &Settings::RSA5000_Samples, .realTime = true, .modelText = "3030", .dbmUpToFirmwareNumber = 300},
    {.words = {"RSA3030E"}, .code = kModelRsa, .sweepDelayMs = 3000, .firmware = kDigits, .panel = "RSA3030E ", .panelTail = kNumber,
     .limits = {-40, 0, 9 * kHz, 3 * kGHz}, .pointsSetting = &Settings::RSA5000_Samples, .realTime = true, .modelText = "3030E"},
    {.words = {"RSA3030N"}, .code = kModelRsa, .sweepDelayMs = 3000, .firmware = kDigits, .panel = "RSA3030N ", .panelTail = kNumber,
     .limits = {-40, 0, 9 * kHz, 3 * kGHz}, .pointsSetting = &Settings::RSA5000_Samples, .realTime = true, .modelText = "3030N"},
    // No row for the RSA3045E: it is not supported.
    {.words = {"RSA3045", nullptr, "RSA3045E|RSA3045N"}, .code = kModelRsa, .sweepDelayMs = 3000, .firmware = kDigits, .panel = "RSA3045 ", .panelTail = kNumber,
     .limits = {-40, 0, 9 * kHz, 4500 * kMHz}, .pointsSetting = &Settings::RSA5000_Samples, .realTime = true, .modelText = "3045", .dbmUpToFirmwareNumber = 300},
    {.words = {"RSA3045N"}, .code = kModelRsa, .sweepDelayMs = 3000, .firmware = kDigits, .panel = "RSA3045N ", .panelTail = kNumber,
     .limits = {-40, 0, 9 * kHz, 4500 * kMHz}, .pointsSetting = &Settings::RSA5000_Samples, .realTime = true, .modelText = "3045N"},
    {.words = {"RSA5032"}, .code = kModelRsa, .sweepDelayMs = 3000, .firmware = kDigits, .panel = "RSA5032 ", .panelTail = kNumber,
     .limits = {-40, 0, 9 * kHz, 3200 * kMHz}, .pointsSetting = &Settings::RSA5000_Samples, .realTime = true, .modelText = "5032"},
    {.words = {"RSA5065"}, .code = kModelRsa, .sweepDelayMs = 3000, .firmware = kDigits, .panel = "RSA5065 ", .panelTail = kNumber,
     .limits = {-40, 0, 9 * kHz, 6500 * kMHz}, .pointsSetting = &Settings::RSA5000_Samples, .realTime = true, .modelText = "5065"},
};
// clang-format on

// ---- Model traits ---------------------------------------------------------------------------------

constexpr ReferenceLevelStepForm kDsaReferenceLevelStep{"DISP:WIN:TRAC:Y:RLEV"};
// The RSA form adds an :INST:SEL? mode query and names two level commands, one under the
// final-scan view and one for the ordinary window; the DSA form holds the ordinary command alone.
constexpr ReferenceLevelStepForm kRsaReferenceLevelStep{
    "", "", ":INST:SEL?", "DISP:FSC:VIEW:WIND:TRAC:Y:RLEV", "DISP:WIND:TRAC:Y:RLEV"};

void AddModelTraits(const InstrumentState& s, ModelTraits& traits) {
    // The RSA's and the DSA1030's rows have no family test.
    if (s.InstrumentModel == kModelRsa) {
        traits.spectrumModes.push_back({"SA", kReplyTagWhole});
        traits.trackingGeneratorLastLevel = "-40";
        traits.continuousCoverageReading = true;
    }
    // The DSA1030 gets its 1 s set-up settle, and the RSA its traits above, whatever the family.
    if (s.InstrumentModel == kModelDsa1030) traits.setUpSettleMs = 1000;
    // Everything below needs the Rigol family as well as the model.
    if (s.InstrumentFamily != kFamilyRigol) return;
    traits.optionQueries.push_back({"SYST:OPT?", '\n', true});
    if (s.InstrumentModel == kModelRsa) {
        traits.referenceLevelFromHigh = true;
        // Its level command depends on its instrument mode.
        traits.referenceLevelStep = &kRsaReferenceLevelStep;
    }
    // Only the DSA832 gets 200 ms pacing in zero span.
    if (s.InstrumentModel == kModelDsa832) traits.zeroSpanPacingMs = 200;
}

// The three detector columns have eleven cells each, in the same order, so one detector index
// picks matching cells. In the main column the four VAV cells differ only in the averaging-type
// command sent before them on the RSA: LOG, RMS, SCAL and LOG again.
constexpr DetectorColumn kMainDetectors = {{{"NEG"},
                                            {"NORM"},
                                            {"POS"},
                                            {"RMS"},
                                            {"SAMP"},
                                            {"VAV", ":SENS:AVERage:TYPE LOG"},
                                            {"VAV", ":SENS:AVERage:TYPE RMS"},
                                            {"VAV", ":SENS:AVERage:TYPE SCAL"},
                                            {"VAV", ":SENS:AVERage:TYPE LOG"},
                                            {"RMS"},
                                            {"QPE"}}};
// The %1 placeholder gives one command per trace; the same text is the EMI column's command prefix
// in the detector set-up below.
constexpr const char* kFinalScanTrace = ":SENS:FSC:DET:TRAC%1 ";
// The last three AVER cells and the second RMS cell carry kFinalScanTrace as an extra command
// text.
constexpr DetectorColumn kTraceDetectors = {{{"NEG"},
                                             {"NORM"},
                                             {"POS"},
                                             {"RMS"},
                                             {"SAMP"},
                                             {"AVER"},
                                             {"AVER", nullptr, kFinalScanTrace},
                                             {"AVER", nullptr, kFinalScanTrace},
                                             {"AVER", nullptr, kFinalScanTrace},
                                             {"RMS", nullptr, kFinalScanTrace},
                                             {"QPE"}}};
constexpr DetectorColumn kEmiDetectors = {
    {{"NEG"}, {"POS"}, {"POS"}, {"RAV"}, {"AVER"}, {"AVER"}, {"AVER"}, {"AVER"}, {"CAV"}, {"RAV"}, {"QPE"}}};

// Rigol commands take the frequency number with no unit suffix; every suffix here is empty.
constexpr FrequencyForm kFrequency{":SENS:FREQ:STAR ", "", ":SENS:FREQ:STOP ", "", ":SENS:FREQ:CENT ", ""};
constexpr SpanForm kSpan{":SENS:FREQ:SPAN ", ""};
constexpr RbwVbwForm kRbwVbw{};
constexpr VbwForm kVbw{":SENS:BAND:VID:AUTO ", ":SENS:BAND:VID "};
constexpr AttenuationForm kAttenuation{":SENS:POW:RF:ATT:AUTO ON", ":SENS:POW:RF:ATT ",
                                       ":SENS:FSCan:SCAN1:INP:ATT:AUTO ON", ":SENS:FSCan:SCAN1:INP:ATT "};
constexpr GainForm kGain{":SENS:POW:GAIN ", ":SENS:POW:GAIN ", ":SENS:FSCan:SCAN1:POW:GAIN "};
constexpr ReferenceLevelForm kReferenceLevelDbm{":DISPlay:WINDow:TRACe:Y:RLEVel ", ""};
constexpr SweepTimeTextForm kSweepTimeText{":SENS:SWE:TIME:AUTO ON", ":SENS:SWE:TIME:AUTO OFF",
                                           ":SENS:SWE:TIME ", ""};

// ---- Segment sequences --------------------------------------------------------------------------

using namespace rows;
using K = TraceReaderKind;

// DSA705/710, DSA815, DSA832, DSA875: the common shape, the sweep paused after the wait.
const SequencePlan kDsa{
    "MeasureSegmentRigolDsa",
    {DecimalDot, StartFrequency, StopFrequency, RbwVbw, Attenuation, Preamp, Detector(), ContinuousOff,
     SweepTime(kSweepPerPoints), SingleSweep, FixedWait, PauseSweep, RequestTrace, Read(K::Rigol)}};

// The DSA1030 loses settings that follow each other too quickly; its sweep is started twice.
const SequencePlan kDsa1030{"MeasureSegmentRigolDsa1030",
                            {DecimalDot,
                             Delay(500),
                             StartFrequency,
                             Delay(500),
                             StopFrequency,
                             Delay(500),
                             RbwVbw,
                             Delay(500),
                             Attenuation,
                             Preamp,
                             Detector(),
                             ContinuousOff,
                             SweepTime(kSweepPerPoints),
                             SingleSweep,
                             Delay(500),
                             SingleSweep,
                             FixedWait,
                             PauseSweep,
                             RequestTrace,
                             Read(K::Rigol)}};

// RSA swept; left in continuous sweep at the end, also after Stop, so the screen goes on showing
// the input.
const SequencePlan kRsa{"MeasureSegmentRigolRsa",
                        {DecimalDot, StartFrequency, StopFrequency, Rbw, VbwThreeTimesRbw, Preamp,
                         Attenuation, Detector(), RbwSkipping120kHz, ContinuousOff, SweepTime(), SingleSweep,
                         SweepWaitPolledBeyond6s, PauseSweep, RequestTrace, Read(K::Rigol), ContinuousOn}};

// RSA EMI final scan with the two-trace plan.
const SequencePlan kRsaEmi{
    "MeasureSegmentRigolRsaEmi",
    Join({{DecimalDot, WriteSweepPoints(":SENSe:FSCan:SCAN1:POINT "), WriteStart(":SENSe:FSCan:SCAN1:STAR "),
           WriteStop(":SENSe:FSCan:SCAN1:STOP "), RbwEmi, VbwThreeTimesRbw, PreampEmi, AttenuationEmi,
           WriteReferenceLevelEmi("DISP:FSC:VIEW:WIND:TRAC:Y:RLEV "), Write(":TRAC1:DISP:STAT ON"),
           Write(":TRAC2:DISP:STAT OFF"), Write(":TRAC2:DISP:STAT OFF")},
          EmiTraceDisplayRows(),
          {RbwSkipping120kHz, SweepTimeEmi, Delay(100), Write(":SENS:FSC:SEQ SCAN"),
           Write(":SENSe:FSCan:SCAN1:STAT ON"), Write(":INIT2:CONT 0"), Write("*CLS"), Write("*ESE 1"),
           Write(":INIT2:IMM;*OPC"), Delay(5000), FinalScanPoll,
           ReadTraces(":TRAC:DATA? TRACE1", ":TRAC:DATA? TRACE2", K::RigolEmi)}})};

// RSA real time.
const SequencePlan kRsaRealtime{
    "MeasureSegmentRigolRsaRealtime",
    {DecimalDot, StartFrequency, StopFrequency, RealtimeStart("5000"), RealtimeWindow(":SENSe:BAND:SHAP "),
     RealtimeAcquisition(":SENSe:ACQ:TIME "), RealtimeBandSelect(":BAND:SEL "), Preamp, Attenuation,
     RealtimeDetector, ContinuousOff, SingleSweep, RealtimeWait, PauseSweep,
     RealtimeRead(":TRAC:DATA? TRACE1", K::RigolRealtime), ContinuousOn}};

// Real time is checked before two traces, so with both set the real-time plan wins; the two-trace
// plan is the EMI final scan. Any code not listed gets nullptr.
const SequencePlan* ChooseSequence(const SequenceChoice& c) {
    switch (c.model) {
        case kModelDsa700:
        case kModelDsa815:
        case kModelDsa832:
        case kModelDsa875:
            return &kDsa;
        case kModelDsa1030:
            return &kDsa1030;
        case kModelRsa:
            if (c.realTime) return &kRsaRealtime;
            return c.twoTraces ? &kRsaEmi : &kRsa;
        default:
            return nullptr;
    }
}

// The DSA has both zero-span options, the RSA neither; nothing without a model.
std::optional<ZeroSpanOptions> ZeroSpanOptionsFor(const InstrumentState& state) {
    if (state.InstrumentModel == kModelRsa) return ZeroSpanOptions{false, false};
    if (state.InstrumentModel != kModelNone) return ZeroSpanOptions{true, true};
    return std::nullopt;
}

// The forms and the profile are function-local statics, so the lambda fills the profile once, on
// the first call, and every later call returns that same object.
const AnalyzerProfile& Build() {
    // Before the TRACE1 query the trace form sets normal byte order and 32-bit real data.
    static const TraceRequestForm kTraceRequest{{":FORM:BORD NORM", ":FORM:TRACE:DATA REAL,32"},
                                                ":TRAC:DATA? TRACE1"};
    static const Marker1Form kMarker1{{":CALC:MARK1:STAT OFF", ":CALC:MARK1:STAT ON"}};
    static const TrackingGeneratorForm kTrackingGenerator{
        {":OUTP 1"}, {":OUTP 0"}, ":SOUR:POW:LEV:IMM:AMPL ", "", {":OUTP 1"}};
    static const AnalyzerProfile profile = [] {
        AnalyzerProfile p;
        p.family = kFamilyRigol;
        p.identityRows = kIdentityRows;
        // A serial-number field needs 8 characters before the model rows are tried.
        p.modelRows = {.rows = kModelRows, .minSerialLength = 8, .panelBefore = "---", .required = true};
        p.modelCode = &InstrumentState::InstrumentModel;
        p.sweepDelayMs = kSweepDelayOfModelRows;
        p.zeroSpanOptions = ZeroSpanOptionsFor;
        p.preset = Preset;
        p.initMeasurement = InitMeasurement;
        // The scale command ends in a semicolon.
        p.spectrumSetUp = {{"*CLS"},
                           {":UNIT:POW DBM"},
                           {":DISP:WIN:TRAC:X:SCAL:SPAC LIN;"},
                           {":CAL:AUTO OFF"},
                           {":SENS:SWE:TIME:AUTO OFF"}};
        p.unitDbm = ":UNIT:POW DBM";
        p.unitDbuv = ":UNIT:POW DBUV";
        p.calibrationOff = ":CAL:AUTO OFF";
        p.impedance = ":INP:IMP ";
        p.continuousOff = ":INIT:CONT 0";
        p.continuousOn = ":INIT:CONT 1";
        p.singleSweep = {QStringLiteral(":INIT:IMM")};
        p.pauseSweep = ":INIT:PAU";
        p.frequency = &kFrequency;
        p.span = &kSpan;
        p.rbw = SendRbw;
        p.rbwVbw = &kRbwVbw;
        p.vbw = &kVbw;
        p.attenuation = &kAttenuation;
        p.gain = &kGain;
        p.referenceLevel = ":DISPlay:WINDow:TRACe:Y:RLEVel ";
        p.referenceLevelDbm = &kReferenceLevelDbm;
        // The commands before a main detector name go to the RSA only.
        p.detectors = {{&kMainDetectors, ":SENS:DET:FUNC ", true, kModelRsa},
                       {&kTraceDetectors, ":SENS:DET:TRAC%1 "},
                       {&kEmiDetectors, kFinalScanTrace}};
        p.realtimeDetectorSeparator = " ";
        p.sweepTime = SendSweepTime;
        p.sweepTimeText = &kSweepTimeText;
        p.traceRequest = &kTraceRequest;
        p.clearMarkers = ":CALC:MARK1:STAT OFF";
        p.marker1 = &kMarker1;
        p.readLevel = ReadLevel;
        p.querySweepTime = QuerySweepTime;
        p.markerDbuvOffset = MarkerDbuvOffset;
        p.trackingGenerator = &kTrackingGenerator;
        // The DSA step form is the default here; AddModelTraits puts the RSA form into the traits
        // for an RSA of the Rigol family.
        p.referenceLevelStep = &kDsaReferenceLevelStep;
        p.chooseSequence = ChooseSequence;
        p.segmentLoop = SegmentLoopKind::Sequences;
        p.estimateZeroSpan = "emi";
        p.estimateSweep = "sweep";
        p.emiEstimateFactor = 2.72;
        p.remeasureMethod = kRemeasureZeroSpanMarker;
        p.remeasureDriftMethod = kRemeasureDriftMarker;
        p.markerBeforeCoverageSweep = true;
        p.sweepTimeAfterTrackingStep = "100";
        p.addModelTraits = AddModelTraits;
        return p;
    }();
    return profile;
}

}  // namespace

// Every call returns the one profile built by Build.
const AnalyzerProfile& RigolProfile() {
    return Build();
}

}  // namespace quorvel
