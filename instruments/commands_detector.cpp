/*
 * Translates detector, sweep-time and trace-request settings into instrument commands in the words
 * of the current analyzer profile. Most setters first record the value in Last(). They then look
 * up the matching form or hook in Profile(). A null form or hook means the profile has no such
 * command, and the call sends nothing. Trace requests share one TraceRequestForm:
 * RequestAnalyzerTrace sends its format commands and then its query, and SetAnalyzerTraceFormat
 * and QueryAnalyzerTrace each send one of those two halves.
 */
#include "core/number_format.h"
#include "core/settings.h"
#include "instruments/analyzer_profile.h"
#include "instruments/commands_analyzer.h"
#include "instruments/commands_words.h"
#include "instruments/instrument_state.h"

namespace quorvel {

// ---- Detector -----------------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerDetector(const QString& word, int trace, const QString& mode) {
    // The word is recorded before it is parsed, so a word ParseDetectorWord rejects still shows in
    // Last() while nothing is sent.
    Last().Det = word;
    DetectorWord detector;
    if (!ParseDetectorWord(word, detector)) return;
    // The commands depend on the family and model in the port's state, the parsed detector, the
    // trace number and whether the mode is exactly "emi"; they are sent in the order returned.
    const QStringList commands =
        DetectorCommands({port_.State().InstrumentFamily, port_.State().InstrumentModel}, detector, trace,
                         mode == QLatin1String("emi"));
    for (const QString& command : commands) Send(command);
}

void AnalyzerCommands::SetAnalyzerDetectorRealtime(const QString& traceChar, const QString& word) {
    Last().Det = word;
    DetectorWord detector;
    // Trace "0" is skipped here even when the word parses.
    if (traceChar == QLatin1String("0") || !ParseDetectorWord(word, detector)) return;
    // A profile without realtimeDetectorSeparator has no realtime detector command; for trace "2"
    // the command starts ":SENS:DET:TRAC2", then the separator and the detector's realtime name.
    if (const char* separator = Profile().realtimeDetectorSeparator)
        Analyzer(QStringLiteral(":SENS:DET:TRAC") + traceChar + QLatin1String(separator) +
                 RealtimeDetectorName(detector));
}

// ---- Sweep time ---------------------------------------------------------------------------------

bool AnalyzerCommands::SetAnalyzerSweepTime(const QString& s) {
    return SendSweepTime(s, false, false);
}

bool AnalyzerCommands::SetAnalyzerSweepTimeEmi(const QString& s, const QString& mode) {
    return SendSweepTime(s, true, mode == QLatin1String("emi"));
}

// Shared by both sweep-time setters: emiVariant marks a call from the EMI entry, and emiMode
// whether its mode argument was "emi".
bool AnalyzerCommands::SendSweepTime(const QString& s, bool emiVariant, bool emiMode) {
    const auto seconds = ParseFormatReal(s);
    // Text that ParseFormatReal cannot read returns false and leaves Last().sweep unchanged.
    if (!seconds) return false;
    Last().sweep = FormatFixed(*seconds, 2);
    // The hook gets both the original text and the parsed seconds; without a hook the call still
    // returns true.
    if (const auto sweepTime = Profile().sweepTime) sweepTime(port_, s, *seconds, emiVariant, emiMode);
    return true;
}

void AnalyzerCommands::SetAnalyzerSweepTimeText(const QString& text) {
    QString t = text;
    // Commas become dots, so "0,5" is handed on as "0.5"; "auto" in any letter case counts as
    // automatic.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const bool automatic = t.toUpper() == QLatin1String("AUTO");
    const AnalyzerProfile& p = Profile();
    // A hook replaces the form completely.
    if (p.sweepTimeTextHook) {
        p.sweepTimeTextHook(port_, t, automatic);
        return;
    }
    const SweepTimeTextForm* form = p.sweepTimeText;
    if (!form) return;
    // Automatic with no automaticOn command falls through and sends "AUTO" as a value.
    if (automatic && form->automaticOn) {
        Send(QLatin1String(form->automaticOn));
        return;
    }
    // The value command is the form's words, the text and the unit joined with no added separator.
    if (form->automaticOff) Send(QLatin1String(form->automaticOff));
    Send(QLatin1String(form->value) + t + QLatin1String(form->unit));
}

void AnalyzerCommands::SetAnalyzerQpDwellTime(const QString& text, bool warn) {
    // Without a qpDwellTime hook, the quasi-peak dwell is set as sweep-time text.
    if (const auto qpDwellTime = Profile().qpDwellTime) {
        qpDwellTime(port_, text, warn);
        return;
    }
    SetAnalyzerSweepTimeText(text);
}

// ---- Trace requests -----------------------------------------------------------------------------

void AnalyzerCommands::RequestAnalyzerTrace() {
    if (const TraceRequestForm* form = Profile().traceRequest) {
        // Format commands always go before the query.
        for (const QString& command : form->format) Analyzer(command);
        Analyzer(form->query);
    }
}

void AnalyzerCommands::SetAnalyzerTraceFormat() {
    if (const TraceRequestForm* form = Profile().traceRequest) {
        for (const QString& command : form->format) Analyzer(command);
    }
}

void AnalyzerCommands::QueryAnalyzerTrace() {
    // The query goes out here only when the form asks for it in this call.
    if (const TraceRequestForm* form = Profile().traceRequest; form && form->queryInQueryTrace)
        Analyzer(form->query);
}

void AnalyzerCommands::RequestAnalyzerScanTrace() {
    if (const char* query = Profile().scanTraceRequest) Analyzer(QLatin1String(query));
}

}  // namespace quorvel
