#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/settings.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/commands_words.h"
#include "instruments/families.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

// Siglent analyzers with a quasi-peak detector take a dwell time per point: the sweep time spread
// over 751 points in ms on the SSA3000X, in us on the later sub-models.
qint64 QpDwell(double seconds, int subModel) {
    const qint64 dwell = RoundHalfAway64(seconds * 1000 / 751);
    return subModel >= kSiglentSva && subModel <= kSiglentSsa5000 ? dwell * 1000 : dwell;
}

// The unit after the dwell time of a sweep-time setting, by SiglentSubModel.
const char* QpDwellUnit(int subModel) {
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

// The sweep-time commands of the families whose texts differ only in spelling: automatic on,
// automatic off (nullptr: not sent), the words before the value and the unit after it. Without an
// automatic command the value words go out with the text as given, "AUTO" included.
struct SweepTimeTextForm {
    const char* automaticOn;
    const char* automaticOff;
    const char* value;
    const char* unit;
};

const SweepTimeTextForm* SweepTimeTextFormOf(int family) {
    static const FamilyTable<SweepTimeTextForm> kForms = {
        {{kFamilyRigol, kFamilyRsFpc, kFamilyRsFph},
         {":SENS:SWE:TIME:AUTO ON", ":SENS:SWE:TIME:AUTO OFF", ":SENS:SWE:TIME ", ""}},
        {{kFamilyHameg}, {":SENS:SWE:TIME:AUTO ON", ":SWE:TIME:AUTO OFF", ":SWE:TIME ", ""}},
        {{kFamilyOwonXsa, kFamilyOwonHsa}, {":SWE:TIME:AUTO ON", nullptr, ":SWE:TIME ", "s"}},
        {{kFamilyUniT}, {nullptr, nullptr, ":SWE:TIME ", ""}},
        {{kFamilyVoskReceiver}, {":SWE:TIME:AUTO ON", ":SWE:TIME:AUTO OFF", ":SWE:TIME ", "s"}},
    };
    return kForms.Find(family);
}

}  // namespace

// ---- Detector -----------------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerDetector(const QString& word, int trace, const QString& mode) {
    Last().Det = word;
    DetectorWord detector;
    if (!ParseDetectorWord(word, detector)) return;
    const QStringList commands =
        DetectorCommands({Family(), state_.InstrumentModel}, detector, trace, mode == QLatin1String("emi"));
    for (const QString& command : commands) Send(command);
}

void AnalyzerCommands::SetAnalyzerDetectorRealtime(const QString& traceChar, const QString& word) {
    Last().Det = word;
    DetectorWord detector;
    if (traceChar == QLatin1String("0") || !ParseDetectorWord(word, detector)) return;
    // What comes between the trace number and the detector name.
    static const FamilyTable<const char*> kSeparators = {
        {{kFamilyRigol}, " "},
        {{kFamilySiglent}, ":FUNC "},
    };
    if (const auto* separator = kSeparators.Find(Family()))
        Analyzer(QStringLiteral(":SENS:DET:TRAC") + traceChar + QLatin1String(*separator) +
                 RealtimeDetectorName(detector));
}

// ---- Sweep time ---------------------------------------------------------------------------------

bool AnalyzerCommands::SiglentDetectorIsQuasiPeak() {
    Analyzer(QStringLiteral(":SENSe:DETector:TRACe1:FUNCtion?"));
    return Read(QString()).contains(QLatin1String("QUAS"));
}

bool AnalyzerCommands::SetAnalyzerSweepTime(const QString& s) {
    return SendSweepTime(s, false, false);
}

bool AnalyzerCommands::SetAnalyzerSweepTimeEmi(const QString& s, const QString& mode) {
    return SendSweepTime(s, true, mode == QLatin1String("emi"));
}

bool AnalyzerCommands::SendSweepTime(const QString& s, bool emiVariant, bool emiMode) {
    const auto seconds = ParseFormatReal(s);
    if (!seconds) return false;
    Last().sweep = FormatFixed(*seconds, 2);
    switch (Family()) {
        case kFamilyRigol:
            Analyzer((emiMode ? QStringLiteral(":SENS:FSC:SCAN1:TIME ") : QStringLiteral(":SENS:SWE:TIME ")) +
                     s);
            break;
        case kFamilySiglent: {
            if (SiglentDetectorIsQuasiPeak()) {
                Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
                const int sub = state_.SiglentSubModel;
                if (IsSiglentModel(sub))
                    Analyzer(QStringLiteral(":QPD:DWEL:TIME ") + QString::number(QpDwell(*seconds, sub)) +
                             QLatin1String(QpDwellUnit(sub)));
                DelayMs(1000, false);
                Analyzer(QStringLiteral(":QPD:DWEL:TIME?"));
                Read(QString());  // read back only to keep the reply queue empty
                Last().sweep = QLatin1Char('~') + Last().sweep;
            } else {
                Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO OFF"));
                Analyzer(QStringLiteral(":SENS:SWE:TIME ") + s + QLatin1Char('s'));
            }
            break;
        }
        case kFamilyHameg:
            Analyzer(QStringLiteral(":SWE:TIME:AUTO OFF"));
            Analyzer(QStringLiteral(":SWE:TIME ") + s);
            break;
        case kFamilyRsFpc:
        case kFamilyRsFph:
            // The R&S analyzers refuse sweep times below 5 ms; the EMI variant passes the value on.
            Analyzer(QStringLiteral(":SENS:SWE:TIME ") +
                     (!emiVariant && *seconds < 0.005 ? QStringLiteral("0.005") : s));
            break;
        case kFamilyOwonXsa:
        case kFamilyOwonHsa:
            Analyzer(QStringLiteral(":SWE:TIME ") + s + QLatin1Char('s'));
            break;
        case kFamilyUniT:
            if (emiVariant) {
                Analyzer(QStringLiteral(":SWE:TIME ") + s);
            } else {
                Analyzer(QStringLiteral(":SENS:FSC:SCAN1:POINT 601"));
                Analyzer(QStringLiteral(":SENS:FSC:SCAN1:TIME ") + s);
            }
            break;
        case kFamilyVoskReceiver:
            Receiver(QStringLiteral(":SWE:TIME:AUTO OFF"));
            Receiver(QStringLiteral(":SWE:TIME ") + s + QLatin1Char('s'));
            break;
    }
    return true;
}

void AnalyzerCommands::SetAnalyzerSweepTimeText(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const bool automatic = t.toUpper() == QLatin1String("AUTO");
    if (Family() == kFamilySiglent) {
        if (automatic) {
            Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
        } else if (SiglentDetectorIsQuasiPeak()) {
            Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
            const int sub = state_.SiglentSubModel;
            const double seconds = ParseFormatReal(t, QLatin1Char('.')).value_or(1.0);
            if (IsSiglentModel(sub))
                Analyzer(QStringLiteral(":QPD:DWEL:TIME ") + QString::number(QpDwell(seconds, sub)) +
                         (sub == kSiglentSsa ? QStringLiteral("ms") : QString()));
        } else {
            Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO OFF"));
            Analyzer(QStringLiteral(":SENS:SWE:TIME ") + t + QLatin1Char('s'));
        }
        return;
    }
    const SweepTimeTextForm* form = SweepTimeTextFormOf(Family());
    if (!form) return;
    if (automatic && form->automaticOn) {
        Send(QLatin1String(form->automaticOn));
        return;
    }
    if (form->automaticOff) Send(QLatin1String(form->automaticOff));
    Send(QLatin1String(form->value) + t + QLatin1String(form->unit));
}

void AnalyzerCommands::SetAnalyzerQpDwellTime(const QString& text, bool warn) {
    if (Family() != kFamilySiglent) {
        SetAnalyzerSweepTimeText(text);
        return;
    }
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.toUpper() == QLatin1String("AUTO")) {
        Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
        return;
    }
    if (!SiglentDetectorIsQuasiPeak() && warn) AddMessage(kMessageRed, MessageText(78));
    Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO OFF"));
    Analyzer(QStringLiteral(":SENS:SWE:TIME ") + t + QStringLiteral(" s"));
}

// ---- Trace requests -----------------------------------------------------------------------------

namespace {

struct TraceRequestForm {
    QStringList format;
    QString query;
    bool queryInQueryTrace = true;
};

const TraceRequestForm* TraceRequestFormOf(int family) {
    static const FamilyTable<TraceRequestForm> kForms = {
        {{kFamilyRigol}, {{":FORM:BORD NORM", ":FORM:TRACE:DATA REAL,32"}, ":TRAC:DATA? TRACE1"}},
        {{kFamilySiglent}, {{":TRAC1:MODE VIEW"}, ":TRACe:DATA? 1"}},
        {{kFamilyHameg}, {{"TRAC:DATA:FORM BIN"}, ":TRAC:DATA?"}},
        {{kFamilyRsFpc, kFamilyRsFph}, {{":FORM:DATA REAL,32"}, ":TRAC:DATA? TRACE1"}},
        {{kFamilyOwonXsa, kFamilyOwonHsa}, {{}, ":TRAC:DATA? TRACE1"}},
        // The UNI-T EMI trace is only fetched as a whole request.
        {{kFamilyUniT}, {{}, ":FETCh:EMI1?", false}},
    };
    return kForms.Find(family);
}

}  // namespace

void AnalyzerCommands::RequestAnalyzerTrace() {
    if (const auto* form = TraceRequestFormOf(Family())) {
        for (const QString& command : form->format) Analyzer(command);
        Analyzer(form->query);
    }
}

void AnalyzerCommands::SetAnalyzerTraceFormat() {
    if (const auto* form = TraceRequestFormOf(Family())) {
        for (const QString& command : form->format) Analyzer(command);
    }
}

void AnalyzerCommands::QueryAnalyzerTrace() {
    if (const auto* form = TraceRequestFormOf(Family()); form && form->queryInQueryTrace)
        Analyzer(form->query);
}

void AnalyzerCommands::RequestAnalyzerScanTrace() {
    if (IsRsFamily(Family())) Analyzer(QStringLiteral(":TRAC:DATA?"));
}

}  // namespace quorvel
