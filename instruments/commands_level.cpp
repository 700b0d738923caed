#include "core/settings.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/commands_words.h"
#include "instruments/instrument_state.h"

namespace quorvel {

namespace {

// The preamplifier command words per family, shared by the segment's word and the main window's
// switch; the OWON takes its automatic gain word only from a segment.
const char* GainWords(int family, bool fromSegment) {
    switch (family) {
        case 1:
        case 2:
            return ":SENS:POW:GAIN ";
        case 3:
            return ":MEAS:PAMP ";
        case 4:
        case 5:
            return ":INP:GAIN:STAT ";
        case 6:
        case 7:
            return fromSegment ? ":POW:RF:GAIN:AUTO " : ":POW:GAIN ";
        case 9:
            return ":SENS:POW:GAIN:STAT ";
    }
    return nullptr;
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
    const auto send = [&](const char* autoCommand, const char* valueWords) {
        Analyzer(automatic ? QString(QLatin1String(autoCommand)) : QLatin1String(valueWords) + a);
    };
    switch (Family()) {
        case 1:
            if (emiMode)
                send(":SENS:FSCan:SCAN1:INP:ATT:AUTO ON", ":SENS:FSCan:SCAN1:INP:ATT ");
            else
                send(":SENS:POW:RF:ATT:AUTO ON", ":SENS:POW:RF:ATT ");
            break;
        case 9:
            if (emiMode)
                send(":SENS:FSC:SCAN1:INP:ATT:AUTO ON", ":SENS:FSC:SCAN1:INP:ATT ");
            else
                send(":SENS:POW:RF:ATT:AUTO ON", ":SENS:POW:RF:ATT ");
            break;
        case 2:
            send(":SENS:POW:RF:ATT:AUTO ON", ":SENS:POW:RF:ATT ");
            break;
        case 4:
        case 5:
            send(":INP:ATT:AUTO ON", ":INP:ATT ");
            break;
        case 6:
        case 7:
            if (automatic) {
                Analyzer(QStringLiteral(":POW:ATT:AUTO ON"));
            } else {
                Analyzer(QStringLiteral(":DISP:WIN:TRAC:Y:RLEV 87"));
                Analyzer(QStringLiteral(":POW:ATT ") + a);
            }
            break;
        case 20:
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
    Last().preamp = Family() == 20 ? asGiven : w;
    if (Family() == 20) {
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
    if (emiMode && Family() == 1) {
        Analyzer(QStringLiteral(":SENS:FSCan:SCAN1:POW:GAIN ") + w);
        return;
    }
    if (emiMode && Family() == 9) {
        Analyzer(QStringLiteral(":SENS:FSC:SCAN1:POW:GAIN:STAT ") + w);
        return;
    }
    if (const char* words = GainWords(Family(), true)) Analyzer(QLatin1String(words) + w);
}

void AnalyzerCommands::SwitchAnalyzerPreamp(const QString& w) {
    Last().preamp = w;
    if (Family() == 20)
        Receiver(QStringLiteral(":POW:RF:GAIN ") + w);
    else if (const char* words = GainWords(Family(), false))
        Analyzer(QLatin1String(words) + w);
}

// ---- Reference level ----------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerReferenceLevel(const QString& l) {
    if (Family() == 1) Analyzer(QStringLiteral(":DISPlay:WINDow:TRACe:Y:RLEVel ") + l);
}

void AnalyzerCommands::SetAnalyzerReferenceLevelDbm(const QString& l) {
    switch (Family()) {
        case 1:
            Analyzer(QStringLiteral(":DISPlay:WINDow:TRACe:Y:RLEVel ") + l);
            break;
        case 2:
            Analyzer(QStringLiteral(":DISP:WIND:TRAC:Y:RLEV ") + l + QStringLiteral(" DBM"));
            break;
        case 4:
        case 5:
        case 9:
            Analyzer(QStringLiteral(":DISP:WIND:TRAC:Y:RLEV ") + l);
            break;
    }
}

}  // namespace quorvel
