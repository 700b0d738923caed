#include "core/settings.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/commands_words.h"
#include "instruments/families.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

// The preamplifier command words per family, shared by the segment's word and the main window's
// switch; the OWON takes its automatic gain word only from a segment.
struct GainForm {
    const char* fromSegment;
    const char* fromSwitch;
};

const char* GainWords(int family, bool fromSegment) {
    static const FamilyTable<GainForm> kForms = {
        {{kFamilyRigol, kFamilySiglent}, {":SENS:POW:GAIN ", ":SENS:POW:GAIN "}},
        {{kFamilyHameg}, {":MEAS:PAMP ", ":MEAS:PAMP "}},
        {{kFamilyRsFpc, kFamilyRsFph}, {":INP:GAIN:STAT ", ":INP:GAIN:STAT "}},
        {{kFamilyOwonXsa, kFamilyOwonHsa}, {":POW:RF:GAIN:AUTO ", ":POW:GAIN "}},
        {{kFamilyUniT}, {":SENS:POW:GAIN:STAT ", ":SENS:POW:GAIN:STAT "}},
    };
    const GainForm* form = kForms.Find(family);
    if (!form) return nullptr;
    return fromSegment ? form->fromSegment : form->fromSwitch;
}

// The attenuation commands of the families that differ only in spelling: automatic, and the words
// before a value, in the plain and the EMI final-scan mode.
struct AttenuationForm {
    const char* automatic;
    const char* value;
    const char* emiAutomatic;
    const char* emiValue;
};

const AttenuationForm* AttenuationFormOf(int family) {
    static const FamilyTable<AttenuationForm> kForms = {
        {{kFamilyRigol},
         {":SENS:POW:RF:ATT:AUTO ON", ":SENS:POW:RF:ATT ", ":SENS:FSCan:SCAN1:INP:ATT:AUTO ON",
          ":SENS:FSCan:SCAN1:INP:ATT "}},
        {{kFamilyUniT},
         {":SENS:POW:RF:ATT:AUTO ON", ":SENS:POW:RF:ATT ", ":SENS:FSC:SCAN1:INP:ATT:AUTO ON",
          ":SENS:FSC:SCAN1:INP:ATT "}},
        {{kFamilySiglent},
         {":SENS:POW:RF:ATT:AUTO ON", ":SENS:POW:RF:ATT ", ":SENS:POW:RF:ATT:AUTO ON", ":SENS:POW:RF:ATT "}},
        {{kFamilyRsFpc, kFamilyRsFph}, {":INP:ATT:AUTO ON", ":INP:ATT ", ":INP:ATT:AUTO ON", ":INP:ATT "}},
    };
    return kForms.Find(family);
}

}  // namespace

// ---- Attenuation --------------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerAttenuation(const QString& a) {
    Last().att = a;
    SendAttenuation(a, false);
}

void AnalyzerCommands::SetAnalyzerAttenuationEmi(const QString& a, const QString& mode) {
    Last().att = a;
    SendAttenuation(a, mode == QLatin1String("emi"));
}

void AnalyzerCommands::SendAttenuation(const QString& a, bool emiMode) {
    const QString upper = a.toUpper();
    const bool automatic = upper == QLatin1String("-1") || upper == QLatin1String("AUTO");
    if (const auto* form = AttenuationFormOf(Family())) {
        const char* autoCommand = emiMode ? form->emiAutomatic : form->automatic;
        const char* valueWords = emiMode ? form->emiValue : form->value;
        Analyzer(automatic ? QString(QLatin1String(autoCommand)) : QLatin1String(valueWords) + a);
        return;
    }
    switch (Family()) {
        case kFamilyOwonXsa:
        case kFamilyOwonHsa:
            if (automatic) {
                Analyzer(QStringLiteral(":POW:ATT:AUTO ON"));
            } else {
                Analyzer(QStringLiteral(":DISP:WIN:TRAC:Y:RLEV 87"));
                Analyzer(QStringLiteral(":POW:ATT ") + a);
            }
            break;
        case kFamilyVoskReceiver:
            Receiver(QStringLiteral(":POW:ATT ") + a + QStringLiteral("DB"));
            break;
    }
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
    QString w = NormalisePreampWord(word);
    // The main window's radios override the segment's word unless "seg" is chosen; they are read
    // at every call, so a change during a run takes effect at the next segment.
    if (!switches_.PreampFollowSegment) {
        w = switches_.PreampRadioOn ? QStringLiteral("ON") : QStringLiteral("OFF");
        asGiven = switches_.PreampRadioOn ? QStringLiteral("ON1") : QStringLiteral("OFF");
    }
    Last().preamp = Family() == kFamilyVoskReceiver ? asGiven : w;
    if (Family() == kFamilyVoskReceiver) {
        // The receiver has no preamplifier; its input attenuator steps stand in for it.
        const QString step = asGiven.toUpper();
        if (step == QLatin1String("ON") || step == QLatin1String("ON1"))
            Receiver(QStringLiteral(":POW:ATT:-10DB "));
        else if (step == QLatin1String("ON2"))
            Receiver(QStringLiteral(":POW:ATT:-20DB "));
        else if (step == QLatin1String("ON3"))
            Receiver(QStringLiteral(":POW:ATT:-30DB "));
        else if (step == QLatin1String("OFF"))
            Receiver(QStringLiteral(":POW:ATT:0DB "));
        return;
    }
    if (emiMode && Family() == kFamilyRigol) {
        Analyzer(QStringLiteral(":SENS:FSCan:SCAN1:POW:GAIN ") + w);
        return;
    }
    if (emiMode && Family() == kFamilyUniT) {
        Analyzer(QStringLiteral(":SENS:FSC:SCAN1:POW:GAIN:STAT ") + w);
        return;
    }
    if (const char* words = GainWords(Family(), true)) Analyzer(QLatin1String(words) + w);
}

void AnalyzerCommands::SwitchAnalyzerPreamp(const QString& w) {
    Last().preamp = w;
    if (Family() == kFamilyVoskReceiver)
        Receiver(QStringLiteral(":POW:RF:GAIN ") + w);
    else if (const char* words = GainWords(Family(), false))
        Analyzer(QLatin1String(words) + w);
}

// ---- Reference level ----------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerReferenceLevel(const QString& l) {
    if (Family() == kFamilyRigol) Analyzer(QStringLiteral(":DISPlay:WINDow:TRACe:Y:RLEVel ") + l);
}

void AnalyzerCommands::SetAnalyzerReferenceLevelDbm(const QString& l) {
    // The words before the level and the unit after it.
    static const FamilyTable<std::pair<const char*, const char*>> kForms = {
        {{kFamilyRigol}, {":DISPlay:WINDow:TRACe:Y:RLEVel ", ""}},
        {{kFamilySiglent}, {":DISP:WIND:TRAC:Y:RLEV ", " DBM"}},
        {{kFamilyRsFpc, kFamilyRsFph, kFamilyUniT}, {":DISP:WIND:TRAC:Y:RLEV ", ""}},
    };
    if (const auto* form = kForms.Find(Family()))
        Analyzer(QLatin1String(form->first) + l + QLatin1String(form->second));
}

}  // namespace quorvel
