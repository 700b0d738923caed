#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/settings.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/commands_words.h"
#include "instruments/families.h"
#include "instruments/instrument_state.h"

#include <cmath>

namespace quorvel {

namespace {

// One frequency command per family: the words before the value and the unit after it.
struct FrequencyForm {
    const char* start;
    const char* startUnit;
    const char* stop;
    const char* stopUnit;
    const char* center;
    const char* centerUnit;
};

const FrequencyForm* FrequencyFormOf(int family) {
    static const FamilyTable<FrequencyForm> kForms = {
        {{kFamilyRigol}, {":SENS:FREQ:STAR ", "", ":SENS:FREQ:STOP ", "", ":SENS:FREQ:CENT ", ""}},
        {{kFamilySiglent}, {":SENS:FREQ:STAR ", " Hz", ":SENS:FREQ:STOP ", " Hz", ":SENS:FREQ:CENT ", " Hz"}},
        {{kFamilyHameg, kFamilyOwonXsa, kFamilyOwonHsa},
         {":FREQ:STAR ", "", ":FREQ:STOP ", "", ":FREQ:CENT ", ""}},
        {{kFamilyRsFpc, kFamilyRsFph},
         {":SENS:FREQ:STAR ", "Hz", ":SENS:FREQ:STOP ", "Hz", ":SENS:FREQ:CENT ", " Hz"}},
        {{kFamilyUniT},
         {":SENS:FSC:SCAN1:STAR ", "Hz", ":SENS:FSC:SCAN1:STOP ", "Hz", ":SENS:FREQ:CENT ", "Hz"}},
        {{kFamilyVoskReceiver}, {":FREQ:STAR ", "Hz", ":FREQ:STOP ", "Hz", ":FREQ:CENT ", "Hz"}},
    };
    return kForms.Find(family);
}

QString Join(const char* words, const QString& value, const char* unit) {
    return QLatin1String(words) + value + QLatin1String(unit);
}

// The video bandwidth / auto commands per family.
struct VbwForm {
    const char* automatic;
    const char* value;
};

const VbwForm* VbwFormOf(int family) {
    static const FamilyTable<VbwForm> kForms = {
        {{kFamilyRigol, kFamilyUniT}, {":SENS:BAND:VID:AUTO ", ":SENS:BAND:VID "}},
        {{kFamilySiglent}, {":SENS:BWID:VID:AUTO ", ":SENS:BWID:VID "}},
        {{kFamilyHameg}, {":BAND:VBW:AUTO ", ":BAND:VBW "}},
        {{kFamilyRsFpc, kFamilyRsFph}, {":BAND:VID:AUTO ", ":SENS:BAND:VID "}},
        {{kFamilyOwonXsa, kFamilyOwonHsa, kFamilyVoskReceiver}, {":BAND:VID:AUTO ", ":BAND:VID "}},
    };
    return kForms.Find(family);
}

// The span command per family: the words before the value and the unit after it; the Siglent has
// its own command for a zero span.
struct SpanForm {
    const char* words;
    const char* unit;
    const char* zeroSpan = nullptr;
};

const SpanForm* SpanFormOf(int family) {
    static const FamilyTable<SpanForm> kForms = {
        {{kFamilyRigol, kFamilyRsFpc, kFamilyRsFph}, {":SENS:FREQ:SPAN ", ""}},
        {{kFamilySiglent}, {":SENS:FREQ:SPAN ", " Hz", ":FREQ:SPAN:ZERO"}},
        {{kFamilyHameg, kFamilyOwonXsa, kFamilyOwonHsa}, {":FREQ:SPAN ", ""}},
        {{kFamilyVoskReceiver}, {":SENS:FREQ:SPAN ", "Hz"}},
    };
    return kForms.Find(family);
}

}  // namespace

// ---- Frequencies --------------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerStartFrequency(const QString& f) {
    Last().start = InsertThousandDots(f);
    if (const auto* form = FrequencyFormOf(Family())) Send(Join(form->start, f, form->startUnit));
}

void AnalyzerCommands::SetAnalyzerStopFrequency(const QString& f) {
    Last().stop = InsertThousandDots(f);
    if (const auto* form = FrequencyFormOf(Family())) Send(Join(form->stop, f, form->stopUnit));
}

void AnalyzerCommands::SetAnalyzerCenterFrequency(const QString& f) {
    Last().center = f;
    if (const auto* form = FrequencyFormOf(Family())) Send(Join(form->center, f, form->centerUnit));
}

void AnalyzerCommands::SetAnalyzerSpan(const QString& s) {
    Last().span = s;
    if (const auto* form = SpanFormOf(Family())) {
        Send(form->zeroSpan && s == QLatin1String("0") ? QString(QLatin1String(form->zeroSpan))
                                                       : Join(form->words, s, form->unit));
    }
    // The UNI-T model with a tracking generator, without a family test.
    if (state_.UnitSubModel == kUniTUts3000) Analyzer(QStringLiteral(":FREQ:SPAN ") + s);
}

void AnalyzerCommands::SetAnalyzerScanStart(const QString& f) {
    Last().start = f;
    if (IsRsFamily(Family())) Analyzer(QStringLiteral(":SENS:SCAN:STAR ") + f + QStringLiteral("Hz"));
}

void AnalyzerCommands::SetAnalyzerScanStop(const QString& f) {
    Last().stop = f;
    if (IsRsFamily(Family())) Analyzer(QStringLiteral(":SENS:SCAN:STOP ") + f + QStringLiteral("Hz"));
}

void AnalyzerCommands::SetAnalyzerScanStep(const QString& f) {
    if (IsRsFamily(Family())) Analyzer(QStringLiteral(":SENS:SCAN:STEP ") + f + QStringLiteral("Hz"));
}

// ---- Resolution bandwidth -----------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerRbw(const QString& b) {
    Last().bw = b;
    SendRbw(b, false);
}

void AnalyzerCommands::SetAnalyzerRbwEmi(const QString& b, const QString& mode) {
    Last().bw = b;
    SendRbw(b, mode == QLatin1String("emi"));
}

void AnalyzerCommands::SendRbw(const QString& b, bool emiMode) {
    const auto isEmi = [&b](EmiWordSet set) { return IsEmiBandwidthWord(b, set); };
    switch (Family()) {
        case kFamilyRigol:
            if (state_.InstrumentModel == kModelRsa) {
                const bool emi = isEmi(EmiWordSet::Long);
                Analyzer(emi ? QStringLiteral(":SENS:BAND:EMIF:STAT ON")
                             : QStringLiteral(":SENS:BAND:EMIF:STAT OFF"));
                Analyzer((emiMode ? QStringLiteral(":SENS:FSCan:SCAN1:BAND:RES ")
                                  : QStringLiteral(":SENS:BAND:RES ")) +
                         b);
            } else {
                // The DSA's filter switch is only sent when the analyzer reports the other state.
                Analyzer(QStringLiteral(":SENS:BAND:EMIF:STAT?"));
                if (state_.InstrumentModel == kModelDsa1030) DelayMs(500, false);
                const QString reply = Read(QString());
                if (reply.isEmpty()) return;
                const bool emi = isEmi(EmiWordSet::Short);
                if (emi && reply.startsWith(QLatin1Char('0')))
                    Analyzer(QStringLiteral(":SENS:BAND:EMIF:STAT ON"));
                if (!emi && reply.startsWith(QLatin1Char('1')))
                    Analyzer(QStringLiteral(":SENS:BAND:EMIF:STAT OFF"));
                Analyzer(QStringLiteral(":SENS:BAND:RES ") + b);
            }
            break;
        case kFamilySiglent: {
            const int sub = state_.SiglentSubModel;
            if (!IsSiglentModel(sub)) break;
            const bool emi = isEmi(sub == kSiglentSsa ? EmiWordSet::Short : EmiWordSet::Long);
            Analyzer(emi ? QStringLiteral(":SENSe:FILTer:TYPE EMI")
                         : QStringLiteral(":SENSe:FILTer:TYPE GAUSS"));
            Analyzer(QStringLiteral(":SENS:BWID:RES ") + b);
            break;
        }
        case kFamilyHameg:
            if (b == QLatin1String("9000") || b == QLatin1String("9kHz"))
                Analyzer(QStringLiteral(":BAND:RBW C9k"));
            else if (b == QLatin1String("120000") || b == QLatin1String("120kHz"))
                Analyzer(QStringLiteral(":BAND:RBW C120k"));
            else if (b == QLatin1String("200"))
                Analyzer(QStringLiteral(":BAND:RBW C200"));
            else
                Analyzer(QStringLiteral(":BAND:RBW ") + b);
            break;
        case kFamilyRsFpc:
        case kFamilyRsFph:
            if (isEmi(Family() == kFamilyRsFpc ? EmiWordSet::Long : EmiWordSet::Short)) {
                Analyzer(QStringLiteral(":SENS:BAND:CISP:AUTO OFF"));
                Analyzer(QStringLiteral(":SENS:BAND:RES:CISP ") + b);
            } else {
                Analyzer(QStringLiteral(":SENS:BAND:RES:AUTO OFF"));
                Analyzer(QStringLiteral(":SENS:BAND:RES ") + b);
            }
            break;
        case kFamilyOwonXsa:
        case kFamilyOwonHsa:
            Analyzer(isEmi(EmiWordSet::Short) ? QStringLiteral(":SENS:BAND:EMC:STATE 1")
                                              : QStringLiteral(":SENS:BAND:EMC:STATE 0"));
            Analyzer(QStringLiteral(":BAND:BWID ") + b);
            break;
        case kFamilyUniT: {
            const QString standard =
                isEmi(EmiWordSet::Long) ? QStringLiteral(":EMC:STAN CISP") : QStringLiteral(":EMC:STAN NONE");
            if (emiMode) {
                Analyzer(QStringLiteral(":SENSE:FSC:SCAN1:BAND:AUTO 0"));
                Analyzer(standard);
                DelayMs(1000, false);
                Analyzer(QStringLiteral(":SENSE:FSC:SCAN1:BAND ") + b);
            } else {
                Analyzer(standard);
                Analyzer(QStringLiteral(":BAND ") + b);
            }
            break;
        }
        case kFamilyVoskReceiver:
            Receiver(QStringLiteral(":BAND:BWID ") + b + QStringLiteral("Hz"));
            break;
    }
}

// ---- Video bandwidth ----------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerRbwVbw(const QString& b) {
    const int family = Family();
    if (!FamilyIn(family, {kFamilyRigol, kFamilySiglent, kFamilyRsFpc, kFamilyRsFph, kFamilyOwonXsa,
                           kFamilyOwonHsa, kFamilyUniT, kFamilyVoskReceiver}))
        return;
    SetAnalyzerRbw(b);
    if (settings_.VBWBox && !switches_.VbwAutoOverride) {
        double parsed = 0;
        if (!TryStrToFloatDotComma(b, parsed)) {
            AddMessage(kMessageRed, MessageText(79) + QLatin1Char(' ') + b);
            return;
        }
        SetAnalyzerVbwAuto(QStringLiteral("OFF"));
        // Halves go to the even neighbour here (the default rounding mode).
        const double rounded = std::nearbyint(parsed);
        QString vbw;
        if (rounded == 200) {
            vbw = QStringLiteral("1000");
        } else if (rounded == 9000) {
            vbw = QStringLiteral("30000");
        } else if (rounded == 120000) {
            vbw = FamilyIn(family, {kFamilyOwonXsa, kFamilyOwonHsa, kFamilyVoskReceiver})
                      ? QStringLiteral("500000")
                      : QStringLiteral("1000000");
        } else if (rounded == 1000000) {
            vbw = QStringLiteral("3000000");
        } else {
            // Three times the value in the program's number format; a text only the other decimal
            // mark reads is taken as the number test read it.
            const auto value = ParseFormatReal(b);
            vbw = FormatGeneral(3 * (value ? *value : parsed));
        }
        if (family == kFamilyVoskReceiver) vbw += QStringLiteral("Hz");
        SetAnalyzerVbw(vbw);
    } else if (FamilyIn(family, {kFamilySiglent, kFamilyOwonXsa, kFamilyOwonHsa, kFamilyVoskReceiver})) {
        SetAnalyzerVbwAuto(QStringLiteral("ON"));
    }
}

void AnalyzerCommands::SetAnalyzerVbwAuto(const QString& state) {
    if (const auto* form = VbwFormOf(Family())) Send(QLatin1String(form->automatic) + state);
}

void AnalyzerCommands::SetAnalyzerVbw(const QString& v) {
    if (const auto* form = VbwFormOf(Family())) Send(QLatin1String(form->value) + v);
}

}  // namespace quorvel
