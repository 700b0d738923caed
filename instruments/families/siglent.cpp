// The Siglent analyzers and the models sold under other labels: identity and model rows, commands,
// sequences by sub-model and firmware, model traits.

#include <cmath>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/settings.h"
#include "core/utils_numbers.h"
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

// Siglent analyzers with a quasi-peak detector take a dwell time per point: the sweep time spread
// over 751 points in whole ms, sent in ms on the SSA3000X and in us on the later sub-models. Made
// in double and bounded as a wait is (ClampedWaitMs): a sweep text of 1e17 or 1e300 s gives the
// longest dwell, a negative one 0, never a number that wrapped.
quint32 QpDwell(double seconds, int subModel) {
    // The rounding happens before the scaling to microseconds. For example, 2.5 s gives 2500 / 751
    // = 3.33, which rounds to 3 ms; sub-model codes from kSiglentSva to kSiglentSsa5000 then send
    // 3000, and the rest send 3. A 0.3 s sweep rounds to 0.
    const double ms = std::round(seconds * 1000 / 751);
    return ClampedWaitMs(subModel >= kSiglentSva && subModel <= kSiglentSsa5000 ? ms * 1000 : ms);
}

// The unit after the dwell time of a sweep-time setting, by SiglentSubModel.
const char* QpDwellUnit(int subModel) {
    // This unit is appended straight after the number from QpDwell. The SSA3000X gets "3 ms", the
    // SSA-R and SSA5000 get "3000ms", and every other sub-model gets the bare number.
    switch (subModel) {
        case kSiglentSsa:
            return " ms";
        case kSiglentSsaR:
        case kSiglentSsa5000:
            return "ms";
        default:
            return "";
    }
}

// Sends the detector query and tells whether the analyzer detects quasi-peak.
bool DetectorIsQuasiPeak(CommandPort& c) {
    // Each call costs one query and one read. The read must follow the query at once, or the reply
    // would be taken by the next read.
    c.Analyzer(QStringLiteral(":SENSe:DETector:TRACe1:FUNCtion?"));
    return c.Read().Text().contains(QLatin1String("QUAS"));
}

// The preset type is read before it is changed so that it can be put back. The factory default
// type is forced only around :SYST:PRESet. Afterwards the state's point count follows the setup:
// 801 with real-time enabled, otherwise the [SSA] Samples value. Only the SSA5000 also has that
// count sent to it.
void Preset(CommandPort& c, const QString&) {
    InstrumentState& s = c.State();
    const Settings& st = c.Setup();
    AnalyzerCommandMemory& memory = c.Memory();
    c.Analyzer(QStringLiteral(":SYST:PRES:TYPE?"));
    // A type never read is none: nothing is put back after the preset.
    memory.SavedPresetType = c.Read().Text();
    // Setting DFT right before the preset makes the preset land in the default state whatever type
    // the user had chosen.
    c.Analyzer(QStringLiteral(":SYST:PRES:TYPE DFT"));
    c.Analyzer(QStringLiteral(":SYST:PRESet"));
    if (!memory.SavedPresetType.isEmpty())
        c.Analyzer(QStringLiteral(":SYST:PRES:TYPE ") + memory.SavedPresetType);
    // This records the count in the state for later trace reading. For example, with Ena_RTSA off
    // and SSA_Samples of 751, SweepPoints becomes 751.
    s.SweepPoints = st.Ena_RTSA ? 801 : st.SSA_Samples;
    if (s.SiglentSubModel == kSiglentSsa5000)
        c.Analyzer(QStringLiteral(":SENS:SWE:POIN ") + QString::number(st.SSA_Samples));
}

// Kind 0 is the full start. It clears the status, switches the mode and sets the reference level:
// RTSA when real-time is enabled, otherwise SA on swept-mode models or GPSA on the SSA5000. Kind 1
// only switches back to the swept mode. Any other kind skips both branches. Every kind then gets
// the common tail of dBuV units, a linear X axis, calibration off, swept mode and trace 2 blanked.
void InitMeasurement(CommandPort& c, int kind) {
    const int sub = c.State().SiglentSubModel;
    const Settings& st = c.Setup();
    const bool swept = IsSiglentSweptModeModel(sub);
    if (kind == 0) {
        c.Analyzer(QStringLiteral("*CLS"));
        if (swept)
            c.SwitchModeUnless(st.Ena_RTSA ? QStringLiteral("RTSA") : QStringLiteral("SA"), QString(), 0);
        if (sub == kSiglentSsa5000)
            c.SwitchModeUnless(st.Ena_RTSA ? QStringLiteral("RTSA") : QStringLiteral("GPSA"), QString(), 0);
        // The reference level goes out in dBm, before the unit switch to dBuV further down.
        c.Analyzer(QStringLiteral(":DISP:WIND:TRAC:Y:RLEV ") + LevelText(st.RefLeveldBm) +
                   QStringLiteral(" DBM"));
    } else if (kind == 1) {
        if (swept) c.SwitchModeUnless(QStringLiteral("SA"), QString(), 0);
        if (sub == kSiglentSsa5000) c.SwitchModeUnless(QStringLiteral("GPSA"), QString(), 0);
    }
    c.Analyzer(QStringLiteral(":UNIT:POW DBUV"));
    c.Analyzer(QStringLiteral(":DISP:WIND:TRAC:X:SPAC LIN"));
    c.Analyzer(QStringLiteral(":SENS:CAL:STAT OFF"));
    c.Analyzer(QStringLiteral(":SENS:SWE:MODE SWE"));
    c.Analyzer(QStringLiteral(":TRAC2:MODE BLAN"));
}

// Nothing is sent for a sub-model that IsSiglentModel rejects. The filter type is sent before the
// bandwidth. The SSA3000X matches the bandwidth text against the short set of EMI words, and every
// other sub-model against the long set. A bandwidth named by an EMI word selects the EMI filter;
// anything else selects Gaussian.
void SendRbw(CommandPort& c, const QString& b, bool) {
    const int sub = c.State().SiglentSubModel;
    if (!IsSiglentModel(sub)) return;
    const bool emi = IsEmiBandwidthWord(b, sub == kSiglentSsa ? EmiWordSet::Short : EmiWordSet::Long);
    c.Analyzer(emi ? QStringLiteral(":SENSe:FILTer:TYPE EMI") : QStringLiteral(":SENSe:FILTer:TYPE GAUSS"));
    c.Analyzer(QStringLiteral(":SENS:BWID:RES ") + b);
}

void SendSweepTime(CommandPort& c, const QString& s, double seconds, bool, bool) {
    // Under quasi-peak the analyzer's own sweep time stays automatic, and the requested time is
    // turned into a per-point dwell instead. Without quasi-peak the given text is sent as a fixed
    // time in seconds.
    if (DetectorIsQuasiPeak(c)) {
        c.Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
        const int sub = c.State().SiglentSubModel;
        if (IsSiglentModel(sub))
            c.Analyzer(QStringLiteral(":QPD:DWEL:TIME ") + QString::number(QpDwell(seconds, sub)) +
                       QLatin1String(QpDwellUnit(sub)));
        // After the dwell is set, a one-second pause comes before the read-back.
        DelayMs(1000, false);
        c.Analyzer(QStringLiteral(":QPD:DWEL:TIME?"));
        (void)c.Read();  // read back only to keep the reply queue empty
        // The leading '~' marks the recorded sweep text, since the real sweep time now follows
        // from the dwell rather than from the request.
        c.Last().sweep = QLatin1Char('~') + c.Last().sweep;
    } else {
        c.Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO OFF"));
        // The text is sent as given, with an "s" appended; for example "0.5" goes out as
        // ":SENS:SWE:TIME 0.5s".
        c.Analyzer(QStringLiteral(":SENS:SWE:TIME ") + s + QLatin1Char('s'));
    }
}

// An automatic request only turns auto on and never asks for the detector. Otherwise this follows
// SendSweepTime but takes the time as text. Here only the SSA3000X gets a unit after the dwell,
// "ms" without a space.
void SweepTimeText(CommandPort& c, const QString& t, bool automatic) {
    if (automatic) {
        c.Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
    } else if (DetectorIsQuasiPeak(c)) {
        c.Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
        const int sub = c.State().SiglentSubModel;
        // Text that does not parse with a dot decimal counts as 1 s. That gives round(1000 / 751)
        // = 1 ms, or 1000 on the later sub-models.
        const double seconds = ParseFormatReal(t, QLatin1Char('.')).value_or(1.0);
        if (IsSiglentModel(sub))
            c.Analyzer(QStringLiteral(":QPD:DWEL:TIME ") + QString::number(QpDwell(seconds, sub)) +
                       (sub == kSiglentSsa ? QStringLiteral("ms") : QString()));
    } else {
        c.Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO OFF"));
        c.Analyzer(QStringLiteral(":SENS:SWE:TIME ") + t + QLatin1Char('s'));
    }
}

// Commas become dots first, so "0,2" is sent as "0.2 s". "auto" in any case only turns auto on.
// Any other text is sent as a fixed sweep time with " s", whichever detector is set.
void QpDwellTime(CommandPort& c, const QString& text, bool warn) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.toUpper() == QLatin1String("AUTO")) {
        c.Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
        return;
    }
    // The detector query is sent even when warn is false, because it is evaluated first; only the
    // red message depends on warn.
    if (!DetectorIsQuasiPeak(c) && warn) AddMessage(kMessageRed, MessageText(78));
    c.Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO OFF"));
    c.Analyzer(QStringLiteral(":SENS:SWE:TIME ") + t + QStringLiteral(" s"));
}

// If the version text fails to parse, the bound is 0, and the SSA3000X then gets no offset.
double MarkerDbuvOffset(const InstrumentState& s) {
    // Older SSA3000X firmware answers in dBm.
    return s.SiglentSubModel == kSiglentSsa &&
                   s.FirmwareVersion < VersionToInt(QStringLiteral("1.3.9.5")).value_or(0)
               ? kDbmToDbuv
               : 0;
}

// kPeakSearch turns on a max-mode peak search with continuous peak tracking. Any f of zero or more
// turns tracking off and puts marker 1 at f Hz. Any other negative f leaves the marker where it
// is. In every case marker 1's level is then asked for.
bool ReadLevel(CommandPort& c, qint64 f, bool placeMarker, QString& level) {
    if (placeMarker) {
        if (f == kPeakSearch) {
            c.Analyzer(QStringLiteral(":CALC:MARK:PEAK:SEAR:MODE MAX"));
            c.Analyzer(QStringLiteral(":CALC:MARK1:CPE ON"));
        } else if (f >= 0) {
            c.Analyzer(QStringLiteral(":CALC:MARK1:CPE OFF"));
            c.Analyzer(QStringLiteral(":CALC:MARK1:X ") + QString::number(f));
        }
    }
    c.Analyzer(QStringLiteral(":CALC:MARK1:Y?"));
    if (!IsSiglentModel(c.State().SiglentSubModel)) return true;
    // The dBm-to-dBuV offset is added only when this call placed the marker; a plain level read
    // keeps the reply as it is.
    return Take(level, Reformat(Reading(c.Read()), placeMarker ? MarkerDbuvOffset(c.State()) : 0));
}

// The reply is taken as raw text, with no parsing or unit handling.
void QuerySweepTime(CommandPort& c, QString& reply) {
    c.Analyzer(QStringLiteral(":SENS:SWE:TIME?"));
    reply = c.Read().Text();
}

// ---- Identification -------------------------------------------------------------------------------

constexpr qint64 kHz = 1000;
// These are plain Hz multipliers for the limits below; for example, 3200 * kMHz is 3 200 000 000
// Hz.
constexpr qint64 kMHz = 1000000;
constexpr qint64 kGHz = 1000000000;

// Siglent and the makers that sell its analyzers under their own labels.
constexpr IdentityRow kIdentityRows[] = {{.words = {"Siglent|Vendor|SPA|Precision|LeCroy"},
                                          .firmwareDefault = kSiglentFirmwareDefault,
                                          .points = 751}};

// Tested on the model field in this order (a later match overrides: an SSA3032X Plus is an "SSA"
// first). The SSA3000X rows (down to "932") read a four-field firmware and take [SSA] Samples
// points; the later sub-models read five fields and keep the vendor row's 751.
// clang-format off
constexpr auto k4 = FirmwareReading::Version;
constexpr auto k5 = FirmwareReading::Version5;
constexpr auto kFw = PanelTail::Firmware;
// A row with this pointer takes its point count from the SSA_Samples setting rather than from the
// identity row.
constexpr int Settings::*kSsaPoints = &Settings::SSA_Samples;

// Each refinement matches the digits in the model field and narrows only the highest frequency of
// the row it belongs to. For example, an SSA3075X ends at 7500 MHz instead of the row's 3200 MHz.
constexpr Refinement kSsaRanges[] = {
    {.anyOf = "3021", .limits = {.maxFreqHz = 2100 * kMHz}},
    {.anyOf = "3032", .limits = {.maxFreqHz = 3200 * kMHz}},
    {.anyOf = "3075", .limits = {.maxFreqHz = 7500 * kMHz}},
};
// This warning applies only to the two exact firmware strings listed, and marks them as not
// supported.
constexpr RowWarning kSsaFirmware{.firmwareIs = {"2.1.1.1", "2.1.1.2"}, .firmwareNotSupported = true};
// In the "1075" entry the first field is the minimum level in dBm, so that model also drops to -40
// dBm.
constexpr Refinement kSvaRanges[] = {
    {.anyOf = "1015", .limits = {.maxFreqHz = 1500 * kMHz}},
    {.anyOf = "1032", .limits = {.maxFreqHz = 3200 * kMHz}},
    {.anyOf = "1075", .limits = {-40, 0, {}, 7500 * kMHz}},
};
// Any SVA firmware below 2.2.1.2.5 raises this box.
constexpr RowWarning kSvaFirmware{
    .firmwareBelow = "2.2.1.2.5",
    .box = "Warning: SVA firmware release is not supported to work with Quorvel. Quorvel is based on V2.2.1.2.5 "};
constexpr Refinement kShaRanges[] = {
    {.anyOf = "851", .limits = {.maxFreqHz = 3600 * kMHz}},
    {.anyOf = "852", .limits = {.maxFreqHz = 7500 * kMHz}},
    {.anyOf = "862", .limits = {.maxFreqHz = 7500 * kMHz}},
};
// Every SSA Plus refinement also sets the third field to 100 kHz, in place of the row's 9 kHz.
constexpr Refinement kSsaPlusRanges[] = {
    {.anyOf = "3015", .limits = {{}, {}, 100 * kHz, 1500 * kMHz}},
    {.anyOf = "3021", .limits = {{}, {}, 100 * kHz, 2100 * kMHz}},
    {.anyOf = "3032", .limits = {{}, {}, 100 * kHz, 3200 * kMHz}},
    {.anyOf = "3075", .limits = {-40, 0, 100 * kHz, 7500 * kMHz}},
};
// SSA-R refinements set the level, the third field and the top frequency together; for example,
// "3050" gives -40 dBm, 100 kHz and 5 GHz.
constexpr Refinement kSsaRRanges[] = {
    {.anyOf = "3032", .limits = {-40, 0, 100 * kHz, 3200 * kMHz}},
    {.anyOf = "3050", .limits = {-40, 0, 100 * kHz, 5 * kGHz}},
    {.anyOf = "3075", .limits = {-40, 0, 100 * kHz, 7500 * kMHz}},
};

// The code field chooses the commands and sequences. The SHA rows reuse the SVA code, the ESA rows
// the SSA Plus code and the RESA rows the SSA-R code. SSA3000X-based, SVA and SHA rows wait 8000
// ms per sweep, and the later sub-models wait 2000 ms. Only the SSA-R, SSA5000 and RESA rows are
// real-time.
constexpr ModelRow kModelRows[] = {
    // The SSA3000X and the instruments sold under other labels on its base.
    {.words = {"SSA"}, .code = kSiglentSsa, .sweepDelayMs = 8000, .firmware = k4, .panel = "SIG SSA ", .panelTail = kFw,
     .limits = {-20, 0, 9 * kHz, 3200 * kMHz}, .pointsSetting = kSsaPoints, .refinements = kSsaRanges, .warning = &kSsaFirmware},
    {.words = {"2682"}, .code = kSiglentSsa, .sweepDelayMs = 8000, .firmware = k4, .panel = "BK 2682 ", .panelTail = kFw,
     .limits = {-20, 0, 9 * kHz, 3200 * kMHz}, .pointsSetting = kSsaPoints},
    {.words = {"2683"}, .code = kSiglentSsa, .sweepDelayMs = 8000, .firmware = k4, .panel = "BK 2683 ", .panelTail = kFw,
     .limits = {-20, 0, 9 * kHz, 3200 * kMHz}, .pointsSetting = kSsaPoints},
    {.words = {"T3SA3100"}, .code = kSiglentSsa, .sweepDelayMs = 8000, .firmware = k4, .panel = "T3SA3100 ", .panelTail = kFw,
     .limits = {-20, 0, 9 * kHz, 2100 * kMHz}, .pointsSetting = kSsaPoints},
    {.words = {"T3SA3200"}, .code = kSiglentSsa, .sweepDelayMs = 8000, .firmware = k4, .panel = "T3SA3200 ", .panelTail = kFw,
     .limits = {-20, 0, 9 * kHz, 3200 * kMHz}, .pointsSetting = kSsaPoints},
    {.words = {"921"}, .code = kSiglentSsa, .sweepDelayMs = 8000, .firmware = k4, .panel = "SPA921 ", .panelTail = kFw,
     .limits = {-20, 0, 9 * kHz, 2100 * kMHz}, .pointsSetting = kSsaPoints},
    {.words = {"932"}, .code = kSiglentSsa, .sweepDelayMs = 8000, .firmware = k4, .panel = "SPA932 ", .panelTail = kFw,
     .limits = {-20, 0, 9 * kHz, 3200 * kMHz}, .pointsSetting = kSsaPoints},
    {.words = {"SVA"}, .code = kSiglentSva, .sweepDelayMs = 8000, .firmware = k5, .panel = "SIG SVA-", .panelTail = kFw,
     .limits = {-20, 0, 100 * kHz, 3200 * kMHz}, .refinements = kSvaRanges, .warning = &kSvaFirmware},
    {.words = {"SHA"}, .code = kSiglentSva, .sweepDelayMs = 8000, .firmware = k5, .panel = "SIG SHA-", .panelTail = kFw,
     .limits = {-20, 0, 100 * kHz, 3200 * kMHz}, .refinements = kShaRanges},
    {.words = {"SSA", "Plus"}, .code = kSiglentSsaPlus, .sweepDelayMs = 2000, .firmware = k5, .panel = "SIG SSAP-", .panelTail = kFw,
     .limits = {-20, 0, 9 * kHz, 3200 * kMHz}, .refinements = kSsaPlusRanges},
    {.words = {"SSA", "-R"}, .code = kSiglentSsaR, .sweepDelayMs = 2000, .firmware = k5, .panel = "SIG SSAR-", .panelTail = kFw,
     .limits = {-20, 0, 9 * kHz, 3200 * kMHz}, .realTime = true, .refinements = kSsaRRanges},
    {.words = {"SSA5083"}, .code = kSiglentSsa5000, .sweepDelayMs = 2000, .firmware = k5, .panel = "SIG SSA5K-", .panelTail = kFw,
     .limits = {-40, 0, 100 * kHz, 1 * kGHz}, .realTime = true},
    {.words = {"SSA5085"}, .code = kSiglentSsa5000, .sweepDelayMs = 2000, .firmware = k5, .panel = "SIG SSA5K-", .panelTail = kFw,
     .limits = {-40, 0, 100 * kHz, 1 * kGHz}, .realTime = true},
    // Only the generator's minimum level: the rest stays as the previous analyzer left it.
    {.words = {"ESA3G"}, .code = kSiglentSsaPlus, .sweepDelayMs = 2000, .firmware = k5, .panel = "SIG ESA3G-", .panelTail = kFw,
     .limits = {.minLevelDbm = -20}},
    {.words = {"ESA5G"}, .code = kSiglentSsaPlus, .sweepDelayMs = 2000, .firmware = k5, .panel = "SIG ESA5G-", .panelTail = kFw,
     .limits = {.minLevelDbm = -20}},
    {.words = {"ESA7G"}, .code = kSiglentSsaPlus, .sweepDelayMs = 2000, .firmware = k5, .panel = "SIG ESA7G-", .panelTail = kFw,
     .limits = {.minLevelDbm = -20}},
    // A RESA also holds an ESA's words; these rows come later.
    {.words = {"RESA3G"}, .code = kSiglentSsaR, .sweepDelayMs = 2000, .firmware = k5, .panel = "SIG RESA3G-", .panelTail = kFw,
     .limits = {.minLevelDbm = -40}, .realTime = true},
    {.words = {"RESA5G"}, .code = kSiglentSsaR, .sweepDelayMs = 2000, .firmware = k5, .panel = "SIG RESA5G-", .panelTail = kFw,
     .limits = {.minLevelDbm = -40}, .realTime = true},
    {.words = {"RESA7G"}, .code = kSiglentSsaR, .sweepDelayMs = 2000, .firmware = k5, .panel = "SIG RESA7G-", .panelTail = kFw,
     .limits = {.minLevelDbm = -40}, .realTime = true},
};
// clang-format on

// ---- Model traits ---------------------------------------------------------------------------------

void AddModelTraits(const InstrumentState& s, ModelTraits& traits) {
    // The sub-models with a mode menu; these rows have no family test.
    if (IsSiglentSweptModeModel(s.SiglentSubModel)) traits.spectrumModes.push_back({"SA", QLatin1String("")});
    // The SSA5000 offers GPSA as its spectrum mode, which matches the mode InitMeasurement
    // switches it to.
    if (s.SiglentSubModel == kSiglentSsa5000) traits.spectrumModes.push_back({"GPSA", QLatin1String("")});
    // Only the SSA-R sub-model gets a fixed immunity attenuation, "30".
    if (s.SiglentSubModel == kSiglentSsaR) traits.immunityAttenuation = "30";
    // The SSA3000X's options.
    if (s.InstrumentFamily == kFamilySiglent && s.SiglentSubModel == kSiglentSsa) {
        // The first option query has its reply split at newlines, and the second at commas.
        traits.optionQueries.push_back({"SYST:OPT?", '\n', false, true});
        traits.optionQueries.push_back({":SYSTem:CONFigure:SYSTem?", ',', true});
    }
}

// The same cell for trace 0 and traces 1, 2.
constexpr const char* kVolt = ":SENS:AVER:TYPE VOLT";
constexpr const char* kPow = ":SENS:AVER:TYPE POW";
// The position of each entry is fixed by DetectorColumn. Several positions share AVER and differ
// only in the averaging type, voltage or power, that is sent with it.
constexpr DetectorColumn kDetectors = {{{"NEG"},
                                        {"NORMAL"},
                                        {"POS"},
                                        {"AVER", kVolt},
                                        {"SAMP"},
                                        {"AVER", kVolt},
                                        {"AVER", kPow},
                                        {"AVER", kVolt},
                                        {"AVER", kVolt},
                                        {"AVER", kPow},
                                        {"QUAS"}}};

// Start, stop and center each get a command prefix followed by the " Hz" suffix.
constexpr FrequencyForm kFrequency{":SENS:FREQ:STAR ", " Hz", ":SENS:FREQ:STOP ", " Hz",
                                   ":SENS:FREQ:CENT ", " Hz"};
// The third text is the command for zero span.
constexpr SpanForm kSpan{":SENS:FREQ:SPAN ", " Hz", ":FREQ:SPAN:ZERO"};
constexpr RbwVbwForm kRbwVbw{"1000000", "", true};
constexpr VbwForm kVbw{":SENS:BWID:VID:AUTO ", ":SENS:BWID:VID "};
// The two pairs are identical, so both uses send the same automatic and fixed attenuation
// commands.
constexpr AttenuationForm kAttenuation{":SENS:POW:RF:ATT:AUTO ON", ":SENS:POW:RF:ATT ",
                                       ":SENS:POW:RF:ATT:AUTO ON", ":SENS:POW:RF:ATT "};
constexpr GainForm kGain{":SENS:POW:GAIN ", ":SENS:POW:GAIN "};
constexpr ReferenceLevelForm kReferenceLevelDbm{":DISP:WIND:TRAC:Y:RLEV ", " DBM"};

// ---- Segment sequences: twelve orderings of the same steps ---------------------------------------

using namespace rows;
using K = TraceReaderKind;

// These single-write steps are shared by several plans below.
const SequenceStep kDbuvUnit = Write(":UNIT:POW DBUV");
const SequenceStep kSweepMode = Write(":SWEep:MODE SWEep");
const SequenceStep kSweepNormal = Write(":SWEep:SPE NORM");

// The two-trace steps: the detectors of both traces (trace 2 blank without a second trace) and
// the start of both.
const std::vector<SequenceStep> kTwoTraceDetectors = {
    Detector(1),
    Write(":TRAC1:MODE VIEW"),
    OtherSetDetector(2, "notemi", kPlanTwoTraces),
    Write(":TRAC2:MODE VIEW", kPlanTwoTraces),
    Write(":TRAC2:MODE BLAN", kPlanOneTrace),
};
// Both traces are switched to write before the single :INIT:IMM, so one sweep fills both. Without
// a second trace, only trace 1 is switched.
const std::vector<SequenceStep> kTwoTraceStart = {
    Write(":TRAC1:MODE WRIT"),
    Write(":TRAC2:MODE WRIT", kPlanTwoTraces),
    Write(":INIT:IMM"),
};

// This plan serves SSA3000X firmware up to 1.2.9.3. RBW and stop frequency are sent twice, and two
// single sweeps run with a 2 s delay between them. The sweep time is read back before the trace is
// read as dBm.
const SequencePlan kSsaEarly{
    "MeasureSegmentSsaEarly",
    {StartFrequency, StopFrequency, Rbw, DecimalDot, Attenuation, Preamp, Detector(), ContinuousOff,
     SweepTime(kSweepSsaMultiplied), SingleSweep, Rbw, StopFrequency, Delay(2000), SingleSweep,
     SweepTimeReadBack(":SENS:SWE:TIME?"), PauseSweep, RequestTrace, Read(K::SiglentSsaDbm, 1)}};

const SequencePlan kSsaPolled{"MeasureSegmentSsaPolled", {BlankTrace1,   StartFrequency,
                                                          Pause,         StopFrequency,
                                                          Pause,         Rbw,
                                                          Pause,         DecimalDot,
                                                          Attenuation,   Pause,
                                                          Preamp,        Pause,
                                                          Detector(),    Pause,
                                                          ContinuousOff, SweepTime(),
                                                          Pause,         RbwVbw,
                                                          Pause,         StopFrequency,
                                                          Pause,         SingleSweep,
                                                          Pause,         EsrPoll,
                                                          RequestTrace,  Read(K::SiglentSsaDbm, 1)}};

// This plan matches kSsaPolled, but switches the unit to dBuV and sends the sweep time twice. The
// trace reader is chosen by whether the RBW is an EMI bandwidth.
const SequencePlan kSsaDbuv{"MeasureSegmentSsaDbuv",
                            {BlankTrace1,
                             StartFrequency,
                             Pause,
                             StopFrequency,
                             Pause,
                             Rbw,
                             Pause,
                             DecimalDot,
                             Attenuation,
                             Pause,
                             kDbuvUnit,
                             Preamp,
                             Pause,
                             Detector(),
                             Pause,
                             ContinuousOff,
                             SweepTime(),
                             Pause,
                             RbwVbw,
                             Pause,
                             SweepTime(),
                             Pause,
                             StopFrequency,
                             Pause,
                             SingleSweep,
                             Pause,
                             EsrPoll,
                             RequestTrace,
                             ReadDbuvForEmiBandwidth(1)}};

// This is the two-trace form of kSsaDbuv. Both traces are blanked first, kTwoTraceDetectors
// replaces Detector(), kTwoTraceStart replaces the single sweep, and both traces are read.
const SequencePlan kSsaDbuvTwoTraces{
    "MeasureSegmentSsaDbuvTwoTraces",
    Join({{Write(":TRAC1:MODE BLAN"), Write(":TRAC2:MODE BLAN"), StartFrequency, Pause, StopFrequency, Pause,
           Rbw, Pause, DecimalDot, Attenuation, Pause, kDbuvUnit, Preamp, Pause},
          kTwoTraceDetectors,
          {ContinuousOff, SweepTime(), Pause, RbwVbw, Pause, SweepTime(), Pause, StopFrequency, Pause},
          kTwoTraceStart,
          {EsrPoll, ReadTracesDbuvForEmiBandwidth(":TRAC:DATA? 1", ":TRAC:DATA? 2", 1)}})};

const SequencePlan kSsaTimeout{"MeasureSegmentSsaTimeout",
                               {BlankTrace1,
                                StartFrequency,
                                Pause,
                                StopFrequency,
                                Pause,
                                Rbw,
                                Pause,
                                DecimalDot,
                                Attenuation,
                                Pause,
                                kDbuvUnit,
                                Preamp,
                                Pause,
                                Detector(),
                                Pause,
                                ContinuousOff,
                                Write(":SENS:SWE:MODE SWE"),
                                SweepTime(),
                                Pause,
                                RbwVbw,
                                Pause,
                                SweepTime(),
                                Pause,
                                StopFrequency,
                                Pause,
                                SingleSweep,
                                Pause,
                                EsrPollTimed,
                                RequestTrace,
                                Read(K::SiglentSsaDbuv)}};

// Unlike kSsaTimeout, this two-trace form polls with the plain EsrPoll, and it sends the sweep
// time three times around the swept-mode write.
const SequencePlan kSsaTimeoutTwoTraces{
    "MeasureSegmentSsaTimeoutTwoTraces",
    Join({{Write(":TRAC1:MODE BLAN"), Write(":TRAC2:MODE BLAN"), StartFrequency, Pause, StopFrequency, Pause,
           Rbw, Pause, DecimalDot, Attenuation, Pause, kDbuvUnit, Preamp, Pause},
          kTwoTraceDetectors,
          {ContinuousOff, SweepTime(), Pause, Write(":SENS:SWE:MODE SWE"), SweepTime(), Pause, RbwVbw, Pause,
           SweepTime(), Pause, StopFrequency, Pause},
          kTwoTraceStart,
          {EsrPoll, ReadTraces(":TRAC:DATA? 1", ":TRAC:DATA? 2", K::SiglentSsaDbuv)}})};

// Here *OPC is written before the ESR poll so that the status register reports the end of the
// sweep; the trace is read as dBm.
const SequencePlan kSiglentPolled{"MeasureSegmentSiglentPolled",
                                  {StartFrequency, StopFrequency, Rbw, DecimalDot, Attenuation, Preamp,
                                   Detector(), ContinuousOff, SweepTime(), kSweepMode, Rbw, VbwRule,
                                   SingleSweep, Write("*OPC"), EsrPoll, RequestTrace, Read(K::SiglentDbm)}};

// This plan differs from kSiglentPolled only in sending swept mode before the sweep time instead
// of after it.
const SequencePlan kSiglentPolledPlus{
    "MeasureSegmentSiglentPolledPlus",
    {StartFrequency, StopFrequency, Rbw, DecimalDot, Attenuation, Preamp, Detector(), ContinuousOff,
     kSweepMode, SweepTime(), Rbw, VbwRule, SingleSweep, Write("*OPC"), EsrPoll, RequestTrace,
     Read(K::SiglentDbm)}};

// Both swept plans below share these steps and differ only in the reader. Continuous sweeping is
// turned off just before the single sweep, and the trace is requested after
// OperationCompleteOrScaledWait.
std::vector<SequenceStep> SweptRows(K reader) {
    return {StartFrequency, StopFrequency, Rbw,
            DecimalDot,     Attenuation,   Preamp,
            Detector(),     kSweepMode,    SweepTime(),
            kSweepNormal,   Rbw,           VbwRule,
            ContinuousOff,  SingleSweep,   OperationCompleteOrScaledWait,
            RequestTrace,   Read(reader)};
}
const SequencePlan kSiglentNormal{"MeasureSegmentSiglentNormal", SweptRows(K::SiglentDbm)};
const SequencePlan kSiglent{"MeasureSegmentSiglent", SweptRows(K::SiglentDbuv)};

// This is the two-trace form of kSiglent, read with the dBuV reader from both trace queries.
const SequencePlan kSiglentTwoTraces{
    "MeasureSegmentSiglentTwoTraces",
    Join({{StartFrequency, StopFrequency, Rbw, DecimalDot, Attenuation, Preamp},
          kTwoTraceDetectors,
          {kSweepMode, SweepTime(), kSweepNormal, Rbw, VbwRule, ContinuousOff},
          kTwoTraceStart,
          {OperationCompleteOrScaledWait, ReadTraces(":TRAC:DATA? 1", ":TRAC:DATA? 2", K::SiglentDbuv)}})};

// The real-time window: filter type, acquisition time, RBW.
const std::vector<SequenceStep> kRealtimeWindow = {
    RealtimeWindow(":SENS:FILT:TYPE "), RealtimeAcquisition(":SENS:ACQ:TIME "), WriteBandwidth(":BWID:RES ")};

// This plan runs one real-time acquisition, waits for it and reads trace 1 unless the run was
// stopped. It then sets the analyzer back to continuous.
const SequencePlan kSiglentRealtime{
    "MeasureSegmentSiglentRealtime",
    Join({{StartFrequency, StopFrequency, RealtimeStart("")},
          kRealtimeWindow,
          {DecimalDot, Preamp, Attenuation, RealtimeDetector, ContinuousOff, SingleSweep, RealtimeWait,
           RealtimeRead(":TRAC1:DATA? TRACE1", K::SiglentRealtime, kUnlessStopped), ContinuousOn}})};

// Switched back to continuous at once; the trace is read from the running analyzer.
const SequencePlan kSiglentRealtimeContinuous{
    "MeasureSegmentSiglentRealtimeContinuous",
    Join({{StartFrequency, StopFrequency, RealtimeStart("")},
          kRealtimeWindow,
          {DecimalDot, Preamp, Attenuation, RealtimeDetector, ContinuousOff, SingleSweep, ContinuousOn,
           RealtimeWait, Wait(2000),
           RealtimeRead(":TRAC1:DATA? TRACE1", K::SiglentRealtime, kUnlessStopped)}})};

// A version text that fails to parse gives 0.
qint64 Version4(const char* text) {
    return VersionToInt(QString::fromLatin1(text)).value_or(0);
}
qint64 Version5(const char* text) {
    return VersionToInt5(QString::fromLatin1(text)).value_or(0);
}

const SequencePlan* ChooseSequence(const SequenceChoice& c) {
    const qint64 fw = c.firmware;
    const bool two = c.twoTraces;
    // This is the default swept plan for the later sub-models; the two-trace flag alone picks
    // between the two.
    const SequencePlan* swept = two ? &kSiglentTwoTraces : &kSiglent;
    switch (c.siglentSub) {
        case kSiglentSsa:
            if (fw <= Version4("1.2.9.3")) return &kSsaEarly;
            if (fw <= Version4("1.2.9.4")) return &kSsaPolled;
            if (fw >= Version4("1.3.9.5") && fw < Version4("2.1.1.1"))
                return two ? &kSsaDbuvTwoTraces : &kSsaDbuv;
            if (fw >= Version4("2.1.1.1")) return two ? &kSsaTimeoutTwoTraces : &kSsaTimeout;
            break;
        case kSiglentSva:
            if (fw >= Version5("2.2.1.2.1") && fw < Version5("2.2.1.2.5")) return &kSiglentPolled;
            if (fw >= Version5("2.2.1.2.5") && fw < Version5("2.2.1.2.7")) return &kSiglentNormal;
            if (fw >= Version5("2.2.1.2.7")) return swept;
            break;
        case kSiglentSsaPlus:
            if (fw >= Version5("2.2.1.2.3") && fw < Version5("2.2.1.2.5")) return &kSiglentPolledPlus;
            if (fw >= Version5("2.2.1.2.5") && fw < Version5("2.2.1.2.7")) return &kSiglentNormal;
            if (fw >= Version5("2.2.1.2.7")) return swept;
            break;
        case kSiglentSsaR:
            if (fw < Version5("3.2.2.3.2")) break;
            if (!c.realTime) return swept;
            // A real-time SSA-R before 3.2.2.6.0R7 uses the plan that reads before returning to
            // continuous; later firmware reads from the running analyzer.
            return fw < Version5("3.2.2.6.0R7") ? &kSiglentRealtime : &kSiglentRealtimeContinuous;
        case kSiglentSsa5000:
            return c.realTime ? &kSiglentRealtime : swept;
        default:
            break;
    }
    // Firmware no row names: the segment passes with its messages only.
    return nullptr;
}

constexpr ReferenceLevelStepForm kReferenceLevelStep{"DISP:WIND:TRAC:Y:RLEV", " DBM"};

// Every sub-model has the first zero-span option only; nothing without one.
std::optional<ZeroSpanOptions> ZeroSpanOptionsFor(const InstrumentState& state) {
    // Only kSiglentNone gives no answer; every other sub-model gets the first option and not the
    // second.
    if (state.SiglentSubModel == kSiglentNone) return std::nullopt;
    return ZeroSpanOptions{true, false};
}

// The forms and the profile are function-local statics, built once on the first call. The profile
// keeps pointers to these forms and to the file's constants, and those stay valid for the
// program's life.
const AnalyzerProfile& Build() {
    static const TraceRequestForm kTraceRequest{{":TRAC1:MODE VIEW"}, ":TRACe:DATA? 1"};
    static const Marker1Form kMarker1{{":CALC:MARK1:STAT ON", ":CALC:MARK1:MODE POS", ":CALC:MARK1:TRAC 1"}};
    static const TrackingGeneratorForm kTrackingGenerator{
        {":OUTP 1"}, {":OUTP 0"}, ":SOUR:POW:LEV:IMM:AMPL ", "", {":OUTP 1"}};
    static const AnalyzerProfile profile = [] {
        AnalyzerProfile p;
        p.family = kFamilySiglent;
        p.identityRows = kIdentityRows;
        // The model rows are matched on the model field and must match; the code of the matching
        // row is written to SiglentSubModel.
        p.modelRows = {.rows = kModelRows, .onModelField = true, .required = true};
        p.modelCode = &InstrumentState::SiglentSubModel;
        p.sweepDelayMs = kSweepDelayOfModelRows;
        p.zeroSpanOptions = ZeroSpanOptionsFor;
        p.preset = Preset;
        p.initMeasurement = InitMeasurement;
        p.spectrumSetUp = {{"*CLS"}, {":UNIT:POW DBM"}, {":SENS:CAL:STAT OFF"}, {":SENSe:MODE SWEep"}};
        p.unitDbm = ":UNIT:POW DBM";
        p.unitDbuv = ":UNIT:POW DBUV";
        p.calibrationOff = ":SENS:CAL:STAT OFF";
        p.impedance = ":CORR:IMP OHM";
        p.continuousOff = ":INIT:CONT 0";
        p.continuousOn = ":INIT:CONT 1";
        p.singleSweep = {QStringLiteral(":TRAC1:MODE WRIT"), QStringLiteral(":INIT:IMM")};
        p.blankTrace1 = ":TRAC1:MODE BLAN";
        p.frequency = &kFrequency;
        p.span = &kSpan;
        p.rbw = SendRbw;
        p.rbwVbw = &kRbwVbw;
        p.vbw = &kVbw;
        p.attenuation = &kAttenuation;
        p.gain = &kGain;
        p.referenceLevelDbm = &kReferenceLevelDbm;
        // Trace 1 has its own prefix, and other traces fill %1 with their number; both use the
        // same detector column. The third slot is left empty.
        p.detectors = {{&kDetectors, ":SENS:DET:TRAC1 ", true}, {&kDetectors, ":SENS:DET:TRAC%1 ", true}, {}};
        p.realtimeDetectorSeparator = ":FUNC ";
        p.sweepTime = SendSweepTime;
        p.sweepTimeTextHook = SweepTimeText;
        p.qpDwellTime = QpDwellTime;
        p.traceRequest = &kTraceRequest;
        p.clearMarkers = ":CALC:MARK1:STAT OFF";
        p.marker1 = &kMarker1;
        p.readLevel = ReadLevel;
        p.querySweepTime = QuerySweepTime;
        p.markerDbuvOffset = MarkerDbuvOffset;
        p.trackingGenerator = &kTrackingGenerator;
        p.referenceLevelStep = &kReferenceLevelStep;
        p.chooseSequence = ChooseSequence;
        p.unknownFirmwareBox = true;
        p.segmentLoop = SegmentLoopKind::Sequences;
        p.estimateZeroSpan = "emi";
        p.estimateSweep = "sweep";
        p.emiEstimateFactor = 1.1;
        p.remeasureMethod = kRemeasureZeroSpanMarker;
        p.remeasureDriftMethod = kRemeasureDriftMarker;
        p.markerBeforeZeroSpanSweep = true;
        p.markerSweepWaitMs = 10000;
        p.markerBeforeCoverageSweep = true;
        p.coverageSettleMs = 500;
        p.addModelTraits = AddModelTraits;
        return p;
    }();
    return profile;
}

}  // namespace

// Every caller gets the same profile object built by Build.
const AnalyzerProfile& SiglentProfile() {
    return Build();
}

}  // namespace quorvel
