// The Hameg HMS analyzers: identified and given their commands; no segment sequence reads them.

#include "instruments/analyzer_profile.h"
#include "instruments/command_port.h"
#include "instruments/families/family_texts.h"

namespace quorvel {

namespace {

using namespace family;

// Builds one static AnalyzerProfile for this family on the first call of HamegProfile, and every
// later call returns the same reference. Its fields point at the command forms and the four hooks
// here, which write through CommandPort::Analyzer and read replies back. No chooseSequence is set,
// so the profile names no segment sequence. Its single identity row matches on one word and gives
// 501 points. SendRbw turns the bandwidth words it knows into the analyzer's coded ones ("120kHz"
// or "120000" gives ":BAND:RBW C120k") and sends any other text unchanged.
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

// Automatic sweep time is switched off first so that the time sent next is kept; the double and
// both flags are unused.
void SendSweepTime(CommandPort& c, const QString& s, double, bool, bool) {
    c.Analyzer(QStringLiteral(":SWE:TIME:AUTO OFF"));
    c.Analyzer(QStringLiteral(":SWE:TIME ") + s);
}

// Marker 1's level is read whatever position or placement is asked for; no reply, or a reply that
// is not a number, returns false and leaves level as it was.
bool ReadLevel(CommandPort& c, qint64, bool, QString& level) {
    c.Analyzer(QStringLiteral(":MARK1:LEV?"));
    return Take(level, Reformat(Reading(c.Read())));
}

void QuerySweepTime(CommandPort& c, QString& reply) {
    c.Analyzer(QStringLiteral(":SWE:TIME?"));
    reply = c.Read().Text();
}

// Identified by its name alone: the reply's fields are not split.
constexpr IdentityRow kIdentityRows[] = {{.words = {"Hameg"}, .points = 501}};

constexpr FrequencyForm kFrequency{":FREQ:STAR ", "", ":FREQ:STOP ", "", ":FREQ:CENT ", ""};
constexpr SpanForm kSpan{":FREQ:SPAN ", ""};
constexpr VbwForm kVbw{":BAND:VBW:AUTO ", ":BAND:VBW "};
constexpr GainForm kGain{":MEAS:PAMP ", ":MEAS:PAMP "};
constexpr SweepTimeTextForm kSweepTimeText{":SENS:SWE:TIME:AUTO ON", ":SWE:TIME:AUTO OFF", ":SWE:TIME ", ""};

const AnalyzerProfile& Build() {
    static const TraceRequestForm kTraceRequest{{"TRAC:DATA:FORM BIN"}, ":TRAC:DATA?"};
    static const Marker1Form kMarker1{{":MARK1:STAT ON", ":MARK1:MAX:PEAK"}};
    static const AnalyzerProfile profile = [] {
        AnalyzerProfile p;
        p.family = kFamilyHameg;
        p.identityRows = kIdentityRows;
        p.sweepDelayMs = 8000;
        p.panelText = "Hameg HMS ";
        p.panelWithFirmware = false;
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

}  // namespace

const AnalyzerProfile& HamegProfile() {
    return Build();
}

}  // namespace quorvel
