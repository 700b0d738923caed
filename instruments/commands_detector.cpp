#include <QHash>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/settings.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/commands_words.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

// Siglent analyzers with a quasi-peak detector take a dwell time per point: the sweep time spread
// over 751 points in ms, in us on sub-models 2 to 5.
qint64 QpDwell(double seconds, int subModel) {
    const qint64 dwell = RoundHalfAway64(seconds * 1000 / 751);
    return subModel >= 2 && subModel <= 5 ? dwell * 1000 : dwell;
}

}  // namespace

// ---- Detector -----------------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerDetector(const QString& word, int trace, const QString& mode) {
    Last().Det = word;
    DetectorWord detector;
    if (!ParseDetectorWord(word, detector)) return;
    const QStringList commands =
        DetectorCommands({Family(), state_.InstrumentModel}, detector, trace, mode == QLatin1String("emi"));
    for (const QString& command : commands) Family() == 20 ? Receiver(command) : Analyzer(command);
}

void AnalyzerCommands::SetAnalyzerDetectorRealtime(const QString& traceChar, const QString& word) {
    Last().Det = word;
    DetectorWord detector;
    if (traceChar == QLatin1String("0") || !ParseDetectorWord(word, detector)) return;
    const QString name = RealtimeDetectorName(detector);
    if (Family() == 1) Analyzer(QStringLiteral(":SENS:DET:TRAC") + traceChar + QLatin1Char(' ') + name);
    if (Family() == 2)
        Analyzer(QStringLiteral(":SENS:DET:TRAC") + traceChar + QStringLiteral(":FUNC ") + name);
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
        case 1:
            Analyzer((emiMode ? QStringLiteral(":SENS:FSC:SCAN1:TIME ") : QStringLiteral(":SENS:SWE:TIME ")) +
                     s);
            break;
        case 2: {
            if (SiglentDetectorIsQuasiPeak()) {
                Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
                const int sub = state_.SiglentSubModel;
                static const char* const kUnit[] = {nullptr, " ms", "", "", "ms", "ms"};
                if (sub >= 1 && sub <= 5)
                    Analyzer(QStringLiteral(":QPD:DWEL:TIME ") + QString::number(QpDwell(*seconds, sub)) +
                             QLatin1String(kUnit[sub]));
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
        case 3:
            Analyzer(QStringLiteral(":SWE:TIME:AUTO OFF"));
            Analyzer(QStringLiteral(":SWE:TIME ") + s);
            break;
        case 4:
        case 5:
            // The R&S analyzers refuse sweep times below 5 ms; the EMI variant passes the value on.
            Analyzer(QStringLiteral(":SENS:SWE:TIME ") +
                     (!emiVariant && *seconds < 0.005 ? QStringLiteral("0.005") : s));
            break;
        case 6:
        case 7:
            Analyzer(QStringLiteral(":SWE:TIME ") + s + QLatin1Char('s'));
            break;
        case 9:
            if (emiVariant) {
                Analyzer(QStringLiteral(":SWE:TIME ") + s);
            } else {
                Analyzer(QStringLiteral(":SENS:FSC:SCAN1:POINT 601"));
                Analyzer(QStringLiteral(":SENS:FSC:SCAN1:TIME ") + s);
            }
            break;
        case 20:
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
    switch (Family()) {
        case 1:
        case 4:
        case 5:
            if (automatic) {
                Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
            } else {
                Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO OFF"));
                Analyzer(QStringLiteral(":SENS:SWE:TIME ") + t);
            }
            break;
        case 2:
            if (automatic) {
                Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
            } else if (SiglentDetectorIsQuasiPeak()) {
                Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
                const int sub = state_.SiglentSubModel;
                const double seconds = ParseFormatReal(t, QLatin1Char('.')).value_or(1.0);
                if (sub >= 1 && sub <= 5)
                    Analyzer(QStringLiteral(":QPD:DWEL:TIME ") + QString::number(QpDwell(seconds, sub)) +
                             (sub == 1 ? QStringLiteral("ms") : QString()));
            } else {
                Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO OFF"));
                Analyzer(QStringLiteral(":SENS:SWE:TIME ") + t + QLatin1Char('s'));
            }
            break;
        case 3:
            if (automatic) {
                Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO ON"));
            } else {
                Analyzer(QStringLiteral(":SWE:TIME:AUTO OFF"));
                Analyzer(QStringLiteral(":SWE:TIME ") + t);
            }
            break;
        case 6:
        case 7:
            Analyzer(automatic ? QStringLiteral(":SWE:TIME:AUTO ON")
                               : QStringLiteral(":SWE:TIME ") + t + QLatin1Char('s'));
            break;
        case 9:
            Analyzer(QStringLiteral(":SWE:TIME ") + t);
            break;
        case 20:
            if (automatic) {
                Receiver(QStringLiteral(":SWE:TIME:AUTO ON"));
            } else {
                Receiver(QStringLiteral(":SWE:TIME:AUTO OFF"));
                Receiver(QStringLiteral(":SWE:TIME ") + t + QLatin1Char('s'));
            }
            break;
    }
}

void AnalyzerCommands::SetAnalyzerQpDwellTime(const QString& text, bool warn) {
    if (Family() != 2) {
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
    static const QHash<int, TraceRequestForm> kForms = {
        {1, {{":FORM:BORD NORM", ":FORM:TRACE:DATA REAL,32"}, ":TRAC:DATA? TRACE1"}},
        {2, {{":TRAC1:MODE VIEW"}, ":TRACe:DATA? 1"}},
        {3, {{"TRAC:DATA:FORM BIN"}, ":TRAC:DATA?"}},
        {4, {{":FORM:DATA REAL,32"}, ":TRAC:DATA? TRACE1"}},
        {5, {{":FORM:DATA REAL,32"}, ":TRAC:DATA? TRACE1"}},
        {6, {{}, ":TRAC:DATA? TRACE1"}},
        {7, {{}, ":TRAC:DATA? TRACE1"}},
        // The UNI-T EMI trace is only fetched as a whole request.
        {9, {{}, ":FETCh:EMI1?", false}},
    };
    const auto found = kForms.constFind(family);
    return found == kForms.cend() ? nullptr : &found.value();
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
    if (FamilyIn(Family(), {4, 5})) Analyzer(QStringLiteral(":TRAC:DATA?"));
}

}  // namespace quorvel
