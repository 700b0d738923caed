#include "core/settings.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/commands_words.h"
#include "instruments/instrument_state.h"

namespace quorvel {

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
    switch (Family()) {
        case 1:
            Analyzer((emiMode ? QStringLiteral(":SENS:FSCan:SCAN1:POW:GAIN ")
                              : QStringLiteral(":SENS:POW:GAIN ")) +
                     w);
            break;
        case 2:
            Analyzer(QStringLiteral(":SENS:POW:GAIN ") + w);
            break;
        case 3:
            Analyzer(QStringLiteral(":MEAS:PAMP ") + w);
            break;
        case 4:
        case 5:
            Analyzer(QStringLiteral(":INP:GAIN:STAT ") + w);
            break;
        case 6:
        case 7:
            Analyzer(QStringLiteral(":POW:RF:GAIN:AUTO ") + w);
            break;
        case 9:
            Analyzer((emiMode ? QStringLiteral(":SENS:FSC:SCAN1:POW:GAIN:STAT ")
                              : QStringLiteral(":SENS:POW:GAIN:STAT ")) +
                     w);
            break;
        case 20: {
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
            break;
        }
    }
}

void AnalyzerCommands::SwitchAnalyzerPreamp(const QString& w) {
    Last().preamp = w;
    switch (Family()) {
        case 1:
        case 2:
            Analyzer(QStringLiteral(":SENS:POW:GAIN ") + w);
            break;
        case 3:
            Analyzer(QStringLiteral(":MEAS:PAMP ") + w);
            break;
        case 4:
        case 5:
            Analyzer(QStringLiteral(":INP:GAIN:STAT ") + w);
            break;
        case 6:
        case 7:
            Analyzer(QStringLiteral(":POW:GAIN ") + w);
            break;
        case 9:
            Analyzer(QStringLiteral(":SENS:POW:GAIN:STAT ") + w);
            break;
        case 20:
            Receiver(QStringLiteral(":POW:RF:GAIN ") + w);
            break;
    }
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
