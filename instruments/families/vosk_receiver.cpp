// The maker's receiver, over its UDP link: its commands, its segment, its filter tables and the
// rest of what the program knows of it (receiver_facts.h).

#include "instruments/receiver_facts.h"

#include "core/number_format.h"
#include "core/settings.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/command_port.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

// Describes the receiver reached over its UDP link: its profile, its filter tables and the helpers
// that receiver_facts.h declares. kReceiver holds the receiver's command words, including the four
// mode commands that Preset indexes by VOSK_MODE. The small handlers add units such as Hz, DB and
// s to the values they are given. The only sequence plan hands the whole segment to the
// receiver-link segment step. VoskFilterRow, VoskDetectorWord, ReplyProgressPercent and
// VoskEstimateSeconds are used outside the profile to pick filter rows, detector words, progress
// and pass-time estimates.
constexpr ReceiverForm kReceiver{{":MODE:SWP", ":MODE:FFT", ":MODE:PAR", ":MODE:FFT"},
                                 ":SENS:PNTS ",
                                 ":SWE:TIME:AUTO OFF",
                                 ":SYS:MSTOP",
                                 ":STAT:MRUN?",
                                 ":STAT:MERR?",
                                 ":INIT:DATA",
                                 ":SYS:FLT ",
                                 ":SWE:TIME ",
                                 ":EMI:TAUR ",
                                 ":EMI:TAUF ",
                                 ":EMI:TAUM "};

// A mode from 1 to 4 selects modes[mode - 1], so 3 sends ":MODE:PAR". Any other mode sends no mode
// command. The point count is sent in every case, so 1001 gives ":SENS:PNTS 1001".
void Preset(CommandPort& c, const QString&) {
    const int voskMode = c.Setup().VOSK_MODE;
    if (voskMode >= 1 && voskMode <= 4) c.Receiver(QLatin1String(kReceiver.modes[voskMode - 1]));
    c.Receiver(QLatin1String(kReceiver.points) + QString::number(c.State().SweepPoints));
}

// Hz is appended to the value; "9000" is sent as ":BAND:BWID 9000Hz".
void SendRbw(CommandPort& c, const QString& b, bool) {
    c.Receiver(QStringLiteral(":BAND:BWID ") + b + QStringLiteral("Hz"));
}

// DB is appended to the value; "10" is sent as ":POW:ATT 10DB".
void Attenuate(CommandPort& c, const QString& a, bool) {
    c.Receiver(QStringLiteral(":POW:ATT ") + a + QStringLiteral("DB"));
}

// The receiver has no preamplifier; its input attenuator steps stand in for it.
void PreampFromSegment(CommandPort& c, const QString& asGiven) {
    // The comparison ignores case, so "on" and "ON1" both give -10 dB. Any text not listed, such
    // as "ON4" or an empty one, sends nothing.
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

// Automatic sweep time is turned off before the time is sent; "0.05" becomes ":SWE:TIME 0.05s".
void SendSweepTime(CommandPort& c, const QString& s, double, bool, bool) {
    c.Receiver(QStringLiteral(":SWE:TIME:AUTO OFF"));
    c.Receiver(QStringLiteral(":SWE:TIME ") + s + QLatin1Char('s'));
}

// The sweep time is never queried; the reply is always empty.
void QuerySweepTime(CommandPort&, QString& reply) {
    reply.clear();
}

// The single detector column: eleven words, sent with ":SENS:DET:FUNC ".
constexpr DetectorColumn kDetectors = {
    {{"NEG"}, {"POS"}, {"POS"}, {"RMS"}, {"POS"}, {"AVER"}, {"RMS"}, {"AVER"}, {"AVEMI"}, {"RMS"}, {"QUAS"}}};

constexpr FrequencyForm kFrequency{":FREQ:STAR ", "Hz", ":FREQ:STOP ", "Hz", ":FREQ:CENT ", "Hz"};
constexpr SpanForm kSpan{":SENS:FREQ:SPAN ", "Hz"};
constexpr RbwVbwForm kRbwVbw{"500000", "Hz", true};
constexpr VbwForm kVbw{":BAND:VID:AUTO ", ":BAND:VID "};
constexpr GainForm kGain{nullptr, ":POW:RF:GAIN "};
constexpr SweepTimeTextForm kSweepTimeText{":SWE:TIME:AUTO ON", ":SWE:TIME:AUTO OFF", ":SWE:TIME ", "s"};

// Its segment is measured over the link by the receiver segment (measurement/receiver_segment.h).
const SequencePlan kSegment{"VoskMeasureSegment", {rows::SegmentOverReceiverLink}};

// Every choice gets the same link plan, whatever the SequenceChoice holds.
const SequencePlan* ChooseSequence(const SequenceChoice&) {
    return &kSegment;
}

const AnalyzerProfile& Build() {
    static const TrackingGeneratorForm kTrackingGenerator{{":TG:ON"}, {":TG:OFF"}, ":TG:POW ", "",
                                                          {":TG:ON"}, 100,         100};
    static const AnalyzerProfile profile = [] {
        AnalyzerProfile p;
        p.family = kFamilyVoskReceiver;
        // Marks this family as driven over the receiver link.
        p.viaReceiverLink = true;
        p.preset = Preset;
        p.measurementSetUp = {{":UNIT:POW DBUV"}};
        p.unitDbm = ":UNIT:POW DBM";
        p.unitDbuv = ":UNIT:POW DBUV";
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
        // Only the main detector column is filled; the trace and EMI columns are left empty.
        p.detectors = {{&kDetectors, ":SENS:DET:FUNC "}, {}, {}};
        p.sweepTime = SendSweepTime;
        p.sweepTimeText = &kSweepTimeText;
        p.querySweepTime = QuerySweepTime;
        p.trackingGenerator = &kTrackingGenerator;
        p.chooseSequence = ChooseSequence;
        p.segmentLoop = SegmentLoopKind::Sequences;
        p.remeasureMethod = kRemeasureReceiverReading;
        p.remeasureDriftMethod = kRemeasureDriftReceiver;
        p.receiver = &kReceiver;
        return p;
    }();
    return profile;
}

}  // namespace

// clang-format off
const std::array<VoskFilter, 10> VoskFilterTable6dB{{
    {"6dB", "0.5",  "376",  "0.16", "0.045", "0.5"},
    {"6dB", "0.05", "38",   "0.16", "0.045", "0.5"},
    {"6dB", "0.05", "38",   "0.16", "0.045", "0.5"},
    {"6dB", "0.05", "38",   "0.16", "0.045", "0.5"},
    {"6dB", "0.05", "38",   "0.16", "0.045", "0.5"},
    {"6dB", "0.05", "38",   "0.16", "0.045", "0.5"},
    {"6dB", "2.5",  "2253", "0.16", "0.045", "0.5"},
    {"6dB", "0.8",  "751",  "0.16", "0.001", "0.16"},
    {"6dB", "0.5",  "376",  "0.1",  "0.001", "0.55"},
    {"6dB", "0.5",  "376",  "0.1",  "0.001", "0.55"},
}};
// Row n from VoskFilterRow is read at index n - 1. Rows 2 to 6 hold identical values in both
// tables.
const std::array<VoskFilter, 10> VoskFilterTable3dB{{
    {"3dB", "0.5",  "376",  "0.16", "0.045", "0.5"},
    {"3dB", "0.05", "38",   "0.16", "0.045", "0.5"},
    {"3dB", "0.05", "38",   "0.16", "0.045", "0.5"},
    {"3dB", "0.05", "38",   "0.16", "0.045", "0.5"},
    {"3dB", "0.05", "38",   "0.16", "0.045", "0.5"},
    {"3dB", "0.05", "38",   "0.16", "0.045", "0.5"},
    {"3dB", "2.5",  "2253", "0.16", "0.045", "0.5"},
    {"3dB", "0.8",  "751",  "0.16", "0.001", "0.16"},
    {"3dB", "0.5",  "376",  "0.1",  "0.001", "0.55"},
    {"3dB", "0.5",  "376",  "0.1",  "0.001", "0.55"},
}};
// clang-format on

int VoskFilterRow(const QString& rbw) {
    double value = 0;
    // Text that does not parse as a number gives row 1.
    if (!TryStrToFloatDotComma(rbw, value)) return 1;
    // The value is rounded before matching, so "9000.4" gives row 8. 200 maps to row 7, and values
    // not listed, such as 50, fall back to row 1.
    switch (RoundHalfAway(value)) {
        case 10:
            return 1;
        case 100:
            return 2;
        case 1000:
            return 3;
        case 10000:
            return 4;
        case 100000:
            return 5;
        case 200:
            return 7;
        case 9000:
            return 8;
        case 120000:
            return 9;
        case 1000000:
            return 10;
        default:
            return 1;
    }
}

// Outside the compliance mode every word, including "POS", is returned as given.
QString VoskDetectorWord(const QString& det, bool compliance) {
    if (compliance) {
        if (det == QLatin1String("POS")) return QStringLiteral("QPEAK");
        if (det == QLatin1String("VAV")) return QStringLiteral("CAV");
    }
    return det;
}

// A progress reply's digits are its percent, so "4.5" reads as 45.
int ReplyProgressPercent(const QString& reply) {
    return DigitsValue(reply);
}

// Modes 2 and 4 take 11 s per count, so 5 gives 55. Mode 3 takes 70 s per count for QPEAK and 60 s
// otherwise.
int VoskEstimateSeconds(int voskMode, int count, qint64 totalSweepMs, const QString& setDetector) {
    switch (voskMode) {
        case 2:
        case 4:
            return count * 11;
        case 3:
            return count * (setDetector == QLatin1String("QPEAK") ? 70 : 60);
        default: {
            // Other modes scale the total sweep time by f. Below 11 counts f is 1.5, and from 11
            // it follows the line to 4.35 at 23. With 23 counts and 2000 ms, 2 × 4.35 = 8.7 rounds
            // to 9 s.
            const double f = InterpolateLinear(count, 4.35, 23, 1.5, 11);
            return RoundHalfAway(static_cast<double>(totalSweepMs) / 1000.0 * f);
        }
    }
}

// Returns the single profile Build creates on first use.
const AnalyzerProfile& VoskReceiverProfile() {
    return Build();
}

}  // namespace quorvel
