/*
 * Sends attenuation, preamplifier and reference-level settings in the words of the current
 * profile. The attenuation and preamp setters each have a plain entry and an EMI entry, and both
 * feed one sender that uses EMI words only when the mode is exactly "emi".
 * StepAnalyzerReferenceLevel works in a fixed order: it switches the unit to dBm, may ask the
 * instrument's mode to choose a header, and reads the current level. It then writes the level plus
 * the step and stores the rounded value in the setup. Finally it reads the level back and restores
 * dBuV.
 */
#include "core/number_format.h"
#include "core/settings.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/commands_analyzer.h"
#include "instruments/commands_words.h"
#include "instruments/instrument_state.h"

namespace quorvel {

// ---- Attenuation --------------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerAttenuation(const QString& a) {
    // The text is stored as given, "AUTO" included.
    Last().att = a;
    SendAttenuation(a, false);
}

void AnalyzerCommands::SetAnalyzerAttenuationEmi(const QString& a, const QString& mode) {
    Last().att = a;
    SendAttenuation(a, mode == QLatin1String("emi"));
}

void AnalyzerCommands::SendAttenuation(const QString& a, bool emiMode) {
    const QString upper = a.toUpper();
    // "-1" or "auto" in any letter case selects automatic attenuation.
    const bool automatic = upper == QLatin1String("-1") || upper == QLatin1String("AUTO");
    const AnalyzerProfile& p = Profile();
    // A form takes precedence over the attenuate hook; with a form, the value text is appended to
    // its words unchanged.
    if (const AttenuationForm* form = p.attenuation) {
        const char* autoCommand = emiMode ? form->emiAutomatic : form->automatic;
        const char* valueWords = emiMode ? form->emiValue : form->value;
        Analyzer(automatic ? QString(QLatin1String(autoCommand)) : QLatin1String(valueWords) + a);
        return;
    }
    // With neither a form nor a hook, nothing is sent.
    if (p.attenuate) p.attenuate(port_, a, automatic);
}

// ---- Preamplifier -------------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerPreamp(const QString& w) {
    SendPreamp(w, false);
}

void AnalyzerCommands::SetAnalyzerPreampEmi(const QString& w, const QString& mode) {
    SendPreamp(w, mode == QLatin1String("emi"));
}

void AnalyzerCommands::SendPreamp(const QString& word, bool emiMode) {
    QString asGiven = word;
    // asGiven keeps the caller's word for the profile hook, and w holds the normalised word for
    // the gain form.
    QString w = NormalisePreampWord(word);
    // The main window's radios override the segment's word unless "seg" is chosen; they are read
    // at every call, so a change during a run takes effect at the next segment.
    if (!port_.Switches().PreampFollowSegment) {
        // Radio on gives "ON" for the form path and "ON1" for the hook path; radio off gives "OFF"
        // for both.
        w = port_.Switches().PreampRadioOn ? QStringLiteral("ON") : QStringLiteral("OFF");
        asGiven = port_.Switches().PreampRadioOn ? QStringLiteral("ON1") : QStringLiteral("OFF");
    }
    const AnalyzerProfile& p = Profile();
    // The hook path stores asGiven in Last(), and the form path stores the normalised word.
    if (p.preampFromSegment) {
        Last().preamp = asGiven;
        p.preampFromSegment(port_, asGiven);
        return;
    }
    Last().preamp = w;
    const GainForm* gain = p.gain;
    if (!gain) return;
    // EMI words are used only in EMI mode and only when the form has them; with no words Last() is
    // updated but nothing is sent.
    const char* words = emiMode && gain->emiFromSegment ? gain->emiFromSegment : gain->fromSegment;
    if (words) Analyzer(QLatin1String(words) + w);
}

void AnalyzerCommands::SwitchAnalyzerPreamp(const QString& w) {
    Last().preamp = w;
    // The word is sent without normalising, through Send, and only when the form has fromSwitch
    // words.
    if (const GainForm* gain = Profile().gain; gain && gain->fromSwitch)
        Send(QLatin1String(gain->fromSwitch) + w);
}

// ---- Reference level ----------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerReferenceLevel(const QString& l) {
    if (const char* words = Profile().referenceLevel) Analyzer(QLatin1String(words) + l);
}

void AnalyzerCommands::SetAnalyzerReferenceLevelDbm(const QString& l) {
    if (const ReferenceLevelForm* form = Profile().referenceLevelDbm)
        Analyzer(QLatin1String(form->words) + l + QLatin1String(form->unit));
}

namespace {

// The reply as a number ("." or "," decimal mark); nothing when no reply came or it is no number.
std::optional<double> LevelNumber(const InstrumentReply& reply) {
    double v = 0;
    // The text is trimmed first, so a reply " -10,5" gives -10.5.
    if (!reply.Received() || !TryStrToFloatDotComma(reply.Text().trimmed(), v)) return std::nullopt;
    return v;
}

}  // namespace

bool AnalyzerCommands::StepAnalyzerReferenceLevel(double stepDb) {
    // The model's form takes priority over the profile's; with neither there is nothing to step
    // and the call reports success.
    const ReferenceLevelStepForm* form = port_.State().modelTraits.referenceLevelStep;
    if (!form) form = Profile().referenceLevelStep;
    if (!form) return true;
    bool replied = true;
    // From here every path ends at SetAnalyzerUnitDbuv, so the unit is restored even when no level
    // was read.
    SetAnalyzerUnitDbm();
    QString header = QLatin1String(form->header);
    // The mode reply picks the header: "EMI" gives emiHeader, "SA" or "RTSA" gives sweptHeader,
    // and any other reply keeps the default header.
    if (form->modeQuery) {
        Analyzer(QLatin1String(form->modeQuery));
        const InstrumentReply reply = port_.Read();
        replied = replied && reply.Received();
        const QString mode = reply.Text().trimmed().toUpper();
        if (mode == QLatin1String("EMI"))
            header = QLatin1String(form->emiHeader);
        else if (mode == QLatin1String("SA") || mode == QLatin1String("RTSA"))
            header = QLatin1String(form->sweptHeader);
    }
    // An empty header skips the step entirely.
    if (!header.isEmpty()) {
        const QString query = header + QLatin1Char('?');
        Analyzer(query);
        const InstrumentReply level = port_.Read();
        replied = replied && level.Received();
        // A level never read is none: stepping from it would set `stepDb` dBm.
        if (const std::optional<double> v = LevelNumber(level)) {
            // Reading -20 with a step of 10 writes -10, formatted with a dot decimal mark and
            // followed by the form's unit.
            const double wanted = *v + stepDb;
            Analyzer(header + QLatin1Char(' ') + FormatGeneral(wanted, 15, QLatin1Char('.')) +
                     QLatin1String(form->unit));
            // The wanted value is stored first, so RefLeveldBm changes even if the read-back
            // fails; a numeric read-back then replaces it.
            port_.Setup().RefLeveldBm = RoundHalfAway(wanted);
            Analyzer(query);
            const InstrumentReply now = port_.Read();
            replied = replied && now.Received();
            if (const std::optional<double> n = LevelNumber(now))
                port_.Setup().RefLeveldBm = RoundHalfAway(*n);
        }
    }
    SetAnalyzerUnitDbuv();
    // False if any read in the sequence got no reply; a reply that is not a number still counts as
    // received.
    return replied;
}

}  // namespace quorvel
