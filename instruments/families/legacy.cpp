// The families' profiles while each moves into a file of its own (family_profiles.h).

#include <optional>

#include "core/decimal_separator.h"
#include "core/delimited_field.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/settings.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_io.h"
#include "instruments/analyzer_profile.h"
#include "instruments/command_port.h"
#include "instruments/families/family_profiles.h"
#include "instruments/families/family_texts.h"
#include "instruments/instrument_state.h"
#include "instruments/trace_readers.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

using namespace family;

// ==== Hameg =======================================================================================

namespace hameg {

// Keeps the profiles of three families, each in its own namespace with its hooks, its command
// forms and a Profile function. Each Profile builds one static AnalyzerProfile on its first call
// and returns the same reference afterwards. LegacyProfile maps a family number to one of the
// three and gives nullptr for any other. The first two families' hooks write through
// CommandPort::Analyzer; the receiver's write through Receiver, and its profile sets
// viaReceiverLink. This first SendRbw sends the bandwidth words it knows as coded ones ("9kHz" or
// "9000" gives ":BAND:RBW C9k") and any other text unchanged.
void SendRbw(CommandPort& c, const QString& b, bool) {
    if (b == QLatin1String("9000") || b == QLatin1String("9kHz"))
        c.Analyzer(QStringLiteral(":BAND:RBW C9k"));
    else if (b == QLatin1String("120000") || b == QLatin1String("120kHz"))
        c.Analyzer(QStringLiteral(":BAND:RBW C120k"));
    else if (b == QLatin1String("200"))
        c.Analyzer(QStringLiteral(":BAND:RBW C200"));
    else
        c.Analyzer(QStringLiteral(":BAND:RBW ") + b);
}

// Automatic sweep time goes off before the time is sent, so the value is kept; the other arguments
// are unused.
void SendSweepTime(CommandPort& c, const QString& s, double, bool, bool) {
    c.Analyzer(QStringLiteral(":SWE:TIME:AUTO OFF"));
    c.Analyzer(QStringLiteral(":SWE:TIME ") + s);
}

// Position and placement are ignored; a reply that is not a number leaves level untouched and
// returns false.
bool ReadLevel(CommandPort& c, qint64, bool, QString& level) {
    c.Analyzer(QStringLiteral(":MARK1:LEV?"));
    return Take(level, Reformat(c.Reading(QString())));
}

void QuerySweepTime(CommandPort& c, QString& reply) {
    c.Analyzer(QStringLiteral(":SWE:TIME?"));
    reply = c.Read(QString());
}

constexpr FrequencyForm kFrequency{":FREQ:STAR ", "", ":FREQ:STOP ", "", ":FREQ:CENT ", ""};
constexpr SpanForm kSpan{":FREQ:SPAN ", ""};
constexpr VbwForm kVbw{":BAND:VBW:AUTO ", ":BAND:VBW "};
constexpr GainForm kGain{":MEAS:PAMP ", ":MEAS:PAMP "};
constexpr SweepTimeTextForm kSweepTimeText{":SENS:SWE:TIME:AUTO ON", ":SWE:TIME:AUTO OFF", ":SWE:TIME ", ""};

// Set up once on the first call; this profile gives a name rather than identity rows.
const AnalyzerProfile& Profile() {
    static const TraceRequestForm kTraceRequest{{"TRAC:DATA:FORM BIN"}, ":TRAC:DATA?"};
    static const Marker1Form kMarker1{{":MARK1:STAT ON", ":MARK1:MAX:PEAK"}};
    static const AnalyzerProfile profile = [] {
        AnalyzerProfile p;
        p.family = kFamilyHameg;
        p.name = "Hameg HMS";
        p.presetScript = {{":SYST:PRES"}};
        p.measurementSetUp = {{"*CLS"}, {":AMPL:UNIT dBuV"}, {":SWE:TIME:AUTO OFF"}, {":INST:SEL REC"}};
        p.spectrumSetUp = {{"*CLS"}, {":AMPL:UNIT dBm"}, {":SWE:TIME:AUTO OFF"}};
        p.singleSweep = {QStringLiteral(":SWE:MODE SING")};
        p.frequency = &kFrequency;
        p.span = &kSpan;
        p.rbw = SendRbw;
        p.vbw = &kVbw;
        p.gain = &kGain;
        p.sweepTime = SendSweepTime;
        p.sweepTimeText = &kSweepTimeText;
        p.traceRequest = &kTraceRequest;
        p.clearMarkers = ":MARK1:STAT OFF";
        p.marker1 = &kMarker1;
        p.readLevel = ReadLevel;
        p.querySweepTime = QuerySweepTime;
        return p;
    }();
    return profile;
}

}  // namespace hameg

// ==== UNI-T =======================================================================================

namespace uni_t {

// Sends the default command twice, with a 2000 ms wait after each and a reset between them, then
// sets English as the display language; the text argument is unused.
void Preset(CommandPort& c, const QString&) {
    c.Analyzer(QStringLiteral(":SYST:DEF"));
    WaitMs(2000, true, c.Flags());
    c.Analyzer(QStringLiteral("*RST"));
    c.Analyzer(QStringLiteral(":SYST:DEF"));
    WaitMs(2000, true, c.Flags());
    c.Analyzer(QStringLiteral(":SYST:DISP:LANG ENGL"));
}

// Waits the mode-switch time before anything else. Kind 0 puts the analyzer in EMI mode and any
// other kind in SA mode, each switch made by SwitchModeUnless with that same wait.
void InitMeasurement(CommandPort& c, int kind) {
    DelayMs(kUniTModeSwitchWaitMs, true);
    if (kind == 0) {
        c.SwitchModeUnless(QStringLiteral("EMI"), kReplyTagUniT, 0, kUniTModeSwitchWaitMs);
        c.Analyzer(QStringLiteral(":DISPlay:MET1 OFF"));
        c.Analyzer(QStringLiteral(":DISPlay:MET2 OFF"));
        c.Analyzer(QStringLiteral(":DISPlay:MET3 OFF"));
        c.Analyzer(QStringLiteral(":UNIT:POW DBM"));
        c.Analyzer(QStringLiteral(":DISP:FSC:VIEW:WIND:TRACe:Y:PDIV 15"));
        // The reference level is written while the unit is still dBm and is the setting plus 20,
        // so RefLeveldBm -30 sends "-10"; the unit turns to dBuV only after it.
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

// The CISP standard is chosen for a word that IsEmiBandwidthWord accepts from its long set, and
// NONE for any other. In EMI mode, automatic scan bandwidth is turned off and the bandwidth goes
// to scan 1 one second after the standard; otherwise a plain bandwidth follows the standard at
// once.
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

// With emiVariant true the plain sweep time is sent; with false, scan 1 is fixed at 601 points
// before its time is sent. The double and the last flag are unused.
void SendSweepTime(CommandPort& c, const QString& s, double, bool emiVariant, bool) {
    if (emiVariant) {
        c.Analyzer(QStringLiteral(":SWE:TIME ") + s);
    } else {
        c.Analyzer(QStringLiteral(":SENS:FSC:SCAN1:POINT 601"));
        c.Analyzer(QStringLiteral(":SENS:FSC:SCAN1:TIME ") + s);
    }
}

// Without placeMarker, or for f below kPeakSearch, true comes back with level untouched. An f
// equal to kPeakSearch runs a peak search on marker 1, and any other f sends the placement word;
// the level is then asked for and read after a 500 ms wait.
bool ReadLevel(CommandPort& c, qint64 f, bool placeMarker, QString& level) {
    if (!placeMarker) return true;
    if (f < kPeakSearch) return true;
    c.Analyzer(QStringLiteral(":CALC:MARK1:TRAC 1"));
    // ":CALC:MARK1:2" is what this analyzer is sent to place the marker; it carries no frequency.
    c.Analyzer(f == kPeakSearch ? QStringLiteral(":CALC:MARK1:MAX") : QStringLiteral(":CALC:MARK1:2"));
    c.Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
    DelayMs(500, false);
    return Take(level, Reformat(c.ReadChecked()));
}

// The sweep time is not asked for; the reply is always empty.
void QuerySweepTime(CommandPort&, QString& reply) {
    reply.clear();
}

// Sets the decimal separator to a dot before the reply is read; the swap of the last character
// below happens only on a non-empty reply.
void MeterLevel(CommandPort& c, int field, QString& level) {
    SetDecimalSeparator(QLatin1Char('.'));
    QString reply = c.Read(QString());
    // The last character (the line end) becomes a field separator, so the last field counts too.
    if (!reply.isEmpty()) reply[reply.size() - 1] = QLatin1Char(',');
    // Fields 1 to 3 each take the first comma-separated field, and any other field keeps "0". The
    // text is then raised by kDbmToDbuv, and a non-number gives "0". For example, the reply
    // "-50.5\n" becomes "-50.5," and yields -50.5 plus kDbmToDbuv.
    QString text = QStringLiteral("0");
    if (field >= 1 && field <= 3) text = GetDelimitedField(reply, QLatin1Char(','), 0);
    level = Reformat(text, kDbmToDbuv).value_or(QStringLiteral("0"));
}

// Only the kUniTUts3000 submodel gains the SA spectrum mode, the span words and the tracking
// generator. The form is static, so every call hands out the same address.
void AddModelTraits(const InstrumentState& s, ModelTraits& traits) {
    // The models with a tracking generator; their rows have no family test.
    static const TrackingGeneratorForm kTrackingGenerator{
        {":OUTP ON"}, {":OUTP OFF"}, ":SOUR:POW ", "", {":OUTP ON", ":SWE:TIME 1"}};
    if (s.UnitSubModel != kUniTUts3000) return;
    traits.spectrumModes.push_back({"SA", kReplyTagUniT});
    traits.spanWords = ":FREQ:SPAN ";
    traits.trackingGenerator = &kTrackingGenerator;
}

// Command texts with a %1 place, named by rows of the columns below and by the EMI detector entry.
constexpr const char* kFinalScanTrace = ":SENS:FSC:DET:TRAC%1 ";
constexpr const char* kFinalDetector = ":SENS:FSC:FINAL:DET%1 ";
// Each column holds eleven detector words in the same row order; each column is the first member
// of one p.detectors entry.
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
// The seventh to tenth rows carry kFinalScanTrace as their third member.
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
// Here the last two rows carry kFinalDetector instead.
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

// Start and stop use the scan-1 words and the centre uses the sense-frequency word, each paired
// with "Hz".
constexpr FrequencyForm kFrequency{":SENS:FSC:SCAN1:STAR ", "Hz", ":SENS:FSC:SCAN1:STOP ", "Hz",
                                   ":SENS:FREQ:CENT ",      "Hz"};
constexpr RbwVbwForm kRbwVbw{};
constexpr VbwForm kVbw{":SENS:BAND:VID:AUTO ", ":SENS:BAND:VID "};
// Two pairs of words: the first pair for the analyzer's input attenuation, the second for scan 1.
constexpr AttenuationForm kAttenuation{":SENS:POW:RF:ATT:AUTO ON", ":SENS:POW:RF:ATT ",
                                       ":SENS:FSC:SCAN1:INP:ATT:AUTO ON", ":SENS:FSC:SCAN1:INP:ATT "};
constexpr GainForm kGain{":SENS:POW:GAIN:STAT ", ":SENS:POW:GAIN:STAT ", ":SENS:FSC:SCAN1:POW:GAIN:STAT "};
constexpr ReferenceLevelForm kReferenceLevelDbm{":DISP:WIND:TRAC:Y:RLEV ", ""};
constexpr SweepTimeTextForm kSweepTimeText{nullptr, nullptr, ":SWE:TIME ", ""};

const AnalyzerProfile& Profile() {
    // The EMI trace is only fetched as a whole request.
    static const TraceRequestForm kTraceRequest{{}, ":FETCh:EMI1?", false};
    static const AnalyzerProfile profile = [] {
        AnalyzerProfile p;
        p.family = kFamilyUniT;
        p.name = "UNI-T UTS";
        p.preset = Preset;
        p.initMeasurement = InitMeasurement;
        p.spectrumSetUp = {{"*CLS"}, {":UNIT:POW DBM"}, {":SENS:SWE:TIME:AUTO OFF"}};
        p.unitDbm = ":UNIT:POW DBM";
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
        // Each entry pairs a column with its command text; the EMI column uses kFinalScanTrace as
        // its command.
        p.detectors = {{&kMainDetectors, ":SENS:DET:TRAC1 "},
                       {&kTraceDetectors, ":SENS:DET:TRAC%1 "},
                       {&kEmiDetectors, kFinalScanTrace}};
        p.sweepTime = SendSweepTime;
        p.sweepTimeText = &kSweepTimeText;
        p.traceRequest = &kTraceRequest;
        p.readLevel = ReadLevel;
        p.querySweepTime = QuerySweepTime;
        p.meterLevel = MeterLevel;
        p.addModelTraits = AddModelTraits;
        return p;
    }();
    return profile;
}

}  // namespace uni_t

// ==== The maker's receiver, over its UDP link =====================================================

namespace vosk_receiver {

// VOSK_MODE 1 to 4 picks a mode word at index VOSK_MODE minus one, so 3 sends ":MODE:PAR", while 2
// and 4 both send FFT; other values send no mode. The point count from SweepPoints is sent in
// every case.
void Preset(CommandPort& c, const QString&) {
    static const char* const kModes[] = {":MODE:SWP", ":MODE:FFT", ":MODE:PAR", ":MODE:FFT"};
    const int voskMode = c.Setup().VOSK_MODE;
    if (voskMode >= 1 && voskMode <= 4) c.Receiver(QLatin1String(kModes[voskMode - 1]));
    c.Receiver(QStringLiteral(":SENS:PNTS ") + QString::number(c.State().SweepPoints));
}

// Appends Hz; the flag is unused.
void SendRbw(CommandPort& c, const QString& b, bool) {
    c.Receiver(QStringLiteral(":BAND:BWID ") + b + QStringLiteral("Hz"));
}

void Attenuate(CommandPort& c, const QString& a, bool) {
    c.Receiver(QStringLiteral(":POW:ATT ") + a + QStringLiteral("DB"));
}

// The receiver has no preamplifier; its input attenuator steps stand in for it.
void PreampFromSegment(CommandPort& c, const QString& asGiven) {
    // The word is upper-cased first, so "on2" matches. ON and ON1 give the same -10 dB step, and
    // any other word sends nothing.
    const QString step = asGiven.toUpper();
    if (step == QLatin1String("ON") || step == QLatin1String("ON1"))
        c.Receiver(QStringLiteral(":POW:ATT:-10DB "));
    else if (step == QLatin1String("ON2"))
        c.Receiver(QStringLiteral(":POW:ATT:-20DB "));
    else if (step == QLatin1String("ON3"))
        c.Receiver(QStringLiteral(":POW:ATT:-30DB "));
    else if (step == QLatin1String("OFF"))
        c.Receiver(QStringLiteral(":POW:ATT:0DB "));
}

// The time is sent with an s suffix, after automatic sweep time is turned off.
void SendSweepTime(CommandPort& c, const QString& s, double, bool, bool) {
    c.Receiver(QStringLiteral(":SWE:TIME:AUTO OFF"));
    c.Receiver(QStringLiteral(":SWE:TIME ") + s + QLatin1Char('s'));
}

void QuerySweepTime(CommandPort&, QString& reply) {
    reply.clear();
}

constexpr DetectorColumn kDetectors = {
    {{"NEG"}, {"POS"}, {"POS"}, {"RMS"}, {"POS"}, {"AVER"}, {"RMS"}, {"AVER"}, {"AVEMI"}, {"RMS"}, {"QUAS"}}};

constexpr FrequencyForm kFrequency{":FREQ:STAR ", "Hz", ":FREQ:STOP ", "Hz", ":FREQ:CENT ", "Hz"};
constexpr SpanForm kSpan{":SENS:FREQ:SPAN ", "Hz"};
constexpr RbwVbwForm kRbwVbw{"500000", "Hz", true};
constexpr VbwForm kVbw{":BAND:VID:AUTO ", ":BAND:VID "};
constexpr GainForm kGain{nullptr, ":POW:RF:GAIN "};
constexpr SweepTimeTextForm kSweepTimeText{":SWE:TIME:AUTO ON", ":SWE:TIME:AUTO OFF", ":SWE:TIME ", "s"};

// viaReceiverLink marks this profile for the receiver link; only the first detector entry is
// filled.
const AnalyzerProfile& Profile() {
    static const TrackingGeneratorForm kTrackingGenerator{{":TG:ON"}, {":TG:OFF"}, ":TG:POW ", "",
                                                          {":TG:ON"}, 100,         100};
    static const AnalyzerProfile profile = [] {
        AnalyzerProfile p;
        p.family = kFamilyVoskReceiver;
        p.name = "the maker's receiver";
        p.viaReceiverLink = true;
        p.preset = Preset;
        p.measurementSetUp = {{":UNIT:POW DBUV"}};
        p.unitDbm = ":UNIT:POW DBM";
        p.continuousOff = ":INIT:CONT 0";
        p.continuousOn = ":INIT:CONT 1";
        p.singleSweep = {QStringLiteral(":INIT:IMM")};
        p.frequency = &kFrequency;
        p.span = &kSpan;
        p.rbw = SendRbw;
        p.rbwVbw = &kRbwVbw;
        p.vbw = &kVbw;
        p.attenuate = Attenuate;
        p.gain = &kGain;
        p.preampFromSegment = PreampFromSegment;
        p.detectors = {{&kDetectors, ":SENS:DET:FUNC "}, {}, {}};
        p.sweepTime = SendSweepTime;
        p.sweepTimeText = &kSweepTimeText;
        p.querySweepTime = QuerySweepTime;
        p.trackingGenerator = &kTrackingGenerator;
        return p;
    }();
    return profile;
}

}  // namespace vosk_receiver

// ==== The families still here ======================================================================

const AnalyzerProfile* LegacyProfile(int family) {
    // Family numbers outside the three cases give nullptr, so a caller must check the result
    // before use.
    switch (family) {
        case kFamilyHameg:
            return &hameg::Profile();
        case kFamilyUniT:
            return &uni_t::Profile();
        case kFamilyVoskReceiver:
            return &vosk_receiver::Profile();
        default:
            return nullptr;
    }
}

}  // namespace quorvel
