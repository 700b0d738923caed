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
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

// The RSA's mode reply is read whole, terminator included; the comparison ignores the line end so
// an analyzer already in the wanted mode is not switched again (and kept waiting 8 s).
QString WithoutLineEnd(QString text) {
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    return text;
}

// The program's float-to-text conversion of an Integer setting.
QString LevelText(int dbm) {
    return FormatGeneral(dbm);
}

}  // namespace

AnalyzerCommands::AnalyzerCommands(InstrumentIo& io, InstrumentState& state, Settings& settings,
                                   AnalyzerCommandMemory& memory, MeasurementSwitches& switches,
                                   RunFlags& flags, ReceiverLink& receiver)
    : io_(io),
      state_(state),
      settings_(settings),
      memory_(memory),
      switches_(switches),
      flags_(flags),
      receiver_(receiver) {}

int AnalyzerCommands::Family() const {
    return state_.InstrumentFamily;
}

void AnalyzerCommands::Analyzer(const QString& command) {
    io_.WriteAnalyzer(command);
}

void AnalyzerCommands::Receiver(const QString& command) {
    receiver_.WriteReceiver(command);
}

void AnalyzerCommands::Generator(const QString& command) {
    io_.WriteGenerator(command);
}

void AnalyzerCommands::Send(const QString& command) {
    Family() == kFamilyVoskReceiver ? Receiver(command) : Analyzer(command);
}

QString AnalyzerCommands::Read(const QString& tag) {
    return io_.ReadAnalyzerReply(tag);
}

void AnalyzerCommands::SwitchModeUnless(const QString& wanted, const QString& tag, quint32 queryWaitMs,
                                        quint32 switchWaitMs, int announceMessage) {
    Analyzer(QStringLiteral(":INST:SEL?"));
    if (queryWaitMs > 0) DelayMs(queryWaitMs, false);
    if (WithoutLineEnd(Read(tag)) == wanted) return;
    Analyzer(QStringLiteral(":INST:SEL ") + wanted);
    if (announceMessage != 0) AddMessage(kMessageBlack, MessageText(announceMessage));
    DelayMs(switchWaitMs, true);
}

// ---- Mode and preset ----------------------------------------------------------------------------

void AnalyzerCommands::SelectAnalyzerSpectrumMode() {
    if (!io_.Sessions().AnalyzerConnected) return;
    // Rows without a family test, each on its own.
    if (state_.InstrumentModel == kModelRsa) SwitchModeUnless(QStringLiteral("SA"), kReplyTagWhole, 1000);
    const int sub = state_.SiglentSubModel;
    if (IsSiglentSweptModeModel(sub)) SwitchModeUnless(QStringLiteral("SA"), QString(), 1000);
    if (sub == kSiglentSsa5000) SwitchModeUnless(QStringLiteral("GPSA"), QString(), 1000);
    if (state_.UnitSubModel == kUniTUts3000) SwitchModeUnless(QStringLiteral("SA"), kReplyTagUniT, 1000);
}

void AnalyzerCommands::PresetAnalyzer(const QString& mode) {
    switch (Family()) {
        case kFamilyRigol:
            Analyzer(QStringLiteral(":SYST:PRES:TYPE FACT"));
            DelayMs(2000, false);
            Analyzer(QStringLiteral(":SYSTem:PRESet"));
            DelayMs(2000, false);
            if (state_.InstrumentModel == kModelRsa) {
                SwitchModeUnless(mode, kReplyTagWhole, 2000, kModeSwitchWaitMs, 76);
                if (!state_.RigolModelText.contains(QLatin1Char('N'))) Analyzer(QStringLiteral(":CONF:SAN"));
                if (!settings_.Ena_RTSA) {
                    Analyzer(QStringLiteral(":SENS:SWE:POIN ") + QString::number(settings_.RSA5000_Samples));
                    state_.SweepPoints = settings_.RSA5000_Samples;
                } else {
                    state_.SweepPoints = 801;
                }
            }
            break;
        case kFamilySiglent:
            Analyzer(QStringLiteral(":SYST:PRES:TYPE?"));
            memory_.SavedPresetType = Read(QString());
            Analyzer(QStringLiteral(":SYST:PRES:TYPE DFT"));
            Analyzer(QStringLiteral(":SYST:PRESet"));
            if (!memory_.SavedPresetType.isEmpty())
                Analyzer(QStringLiteral(":SYST:PRES:TYPE ") + memory_.SavedPresetType);
            state_.SweepPoints = settings_.Ena_RTSA ? 801 : settings_.SSA_Samples;
            if (state_.SiglentSubModel == kSiglentSsa5000)
                Analyzer(QStringLiteral(":SENS:SWE:POIN ") + QString::number(settings_.SSA_Samples));
            break;
        case kFamilyHameg:
        case kFamilyRsFpc:
        case kFamilyRsFph:
            Analyzer(QStringLiteral(":SYST:PRES"));
            break;
        case kFamilyOwonXsa:
        case kFamilyOwonHsa:
            Analyzer(QStringLiteral(":SYST:PRES:TYPE FACT"));
            DelayMs(3000, false);
            Analyzer(QStringLiteral("*RST"));
            DelayMs(3000, false);
            Analyzer(QStringLiteral(":OUTP:GEN TG"));
            break;
        case kFamilyUniT:
            Analyzer(QStringLiteral(":SYST:DEF"));
            WaitMs(2000, true, flags_);
            Analyzer(QStringLiteral("*RST"));
            Analyzer(QStringLiteral(":SYST:DEF"));
            WaitMs(2000, true, flags_);
            Analyzer(QStringLiteral(":SYST:DISP:LANG ENGL"));
            break;
        case kFamilyVoskReceiver: {
            static const char* const kModes[] = {":MODE:SWP", ":MODE:FFT", ":MODE:PAR", ":MODE:FFT"};
            const int voskMode = settings_.VOSK_MODE;
            if (voskMode >= 1 && voskMode <= 4) Receiver(QLatin1String(kModes[voskMode - 1]));
            Receiver(QStringLiteral(":SENS:PNTS ") + QString::number(state_.SweepPoints));
            break;
        }
    }
}

// ---- Measurement set-up -------------------------------------------------------------------------

void AnalyzerCommands::InitRigol(int kind) {
    const bool dsa1030 = state_.InstrumentModel == kModelDsa1030;
    const bool rsa = state_.InstrumentModel == kModelRsa;
    Analyzer(QStringLiteral("*CLS"));
    if (dsa1030) DelayMs(1000, false);
    if (rsa && kind == 0) {
        bool realtime = settings_.Ena_RTSA;
        if (realtime && settings_.Ena_Trace2) {
            AddMessage(kMessageBlue, MessageText(77));
            settings_.Ena_Trace2 = false;
            host_->Trace2OptionCleared();
        }
        if (realtime) {
            SwitchModeUnless(QStringLiteral("RTSA"), kReplyTagWhole, 0);
            Analyzer(settings_.RTSA_Density ? QStringLiteral(":CONF:DENS") : QStringLiteral(":CONF:NORM"));
        } else if (settings_.Ena_Trace2) {
            SwitchModeUnless(QStringLiteral("EMI"), kReplyTagWhole, 0);
            Analyzer(QStringLiteral(":SYSTem:SCPI:DISPlay ON"));
            Analyzer(QStringLiteral(":DISP:FSC:VIEW:MET OFF"));
            for (int table = 1; table <= 10; ++table)
                Analyzer(QStringLiteral(":SENS:FSCan:SCAN%1:STAT OFF").arg(table));
        } else {
            SwitchModeUnless(QStringLiteral("SA"), kReplyTagWhole, 0);
        }
    } else if (rsa) {
        SwitchModeUnless(QStringLiteral("SA"), kReplyTagWhole, 0);
    }
    if (rsa) {
        Analyzer(QStringLiteral(":UNIT:POW DBM"));
        Analyzer(QStringLiteral("DISP:WIND:TRAC:Y:RLEV ") + LevelText(settings_.RefLeveldBm));
        Analyzer(QStringLiteral(":UNIT:POW DBUV"));
    }
    // The DSA1030 needs 500 ms after each of these four steps, the skipped one included.
    const auto pause = [dsa1030] {
        if (dsa1030) DelayMs(500, false);
    };
    Analyzer(QStringLiteral(":UNIT:POW DBUV"));
    pause();
    if (kind == 0) Analyzer(QStringLiteral(":DISP:WIN:TRAC:X:SCAL:SPAC LIN"));
    pause();
    Analyzer(QStringLiteral(":CAL:AUTO OFF"));
    pause();
    Analyzer(QStringLiteral(":SENS:SWE:TIME:AUTO OFF"));
    pause();
}

void AnalyzerCommands::InitSiglent(int kind) {
    const int sub = state_.SiglentSubModel;
    const bool swept = IsSiglentSweptModeModel(sub);
    if (kind == 0) {
        Analyzer(QStringLiteral("*CLS"));
        if (swept)
            SwitchModeUnless(settings_.Ena_RTSA ? QStringLiteral("RTSA") : QStringLiteral("SA"), QString(),
                             0);
        if (sub == kSiglentSsa5000)
            SwitchModeUnless(settings_.Ena_RTSA ? QStringLiteral("RTSA") : QStringLiteral("GPSA"), QString(),
                             0);
        Analyzer(QStringLiteral(":DISP:WIND:TRAC:Y:RLEV ") + LevelText(settings_.RefLeveldBm) +
                 QStringLiteral(" DBM"));
    } else if (kind == 1) {
        if (swept) SwitchModeUnless(QStringLiteral("SA"), QString(), 0);
        if (sub == kSiglentSsa5000) SwitchModeUnless(QStringLiteral("GPSA"), QString(), 0);
    }
    Analyzer(QStringLiteral(":UNIT:POW DBUV"));
    Analyzer(QStringLiteral(":DISP:WIND:TRAC:X:SPAC LIN"));
    Analyzer(QStringLiteral(":SENS:CAL:STAT OFF"));
    Analyzer(QStringLiteral(":SENS:SWE:MODE SWE"));
    Analyzer(QStringLiteral(":TRAC2:MODE BLAN"));
}

void AnalyzerCommands::InitRohde(int /*kind*/) {
    const bool fph = Family() == kFamilyRsFph;
    Analyzer(QStringLiteral("*CLS"));
    DelayMs(1000, false);
    Analyzer(QStringLiteral(":INST:SEL REC"));
    DelayMs(fph ? 3000 : 1000, false);
    Analyzer(QStringLiteral(":INST:SEL?"));
    if (Read(QString()) != QLatin1String("REC"))
        AppDialogs().MessageDlg(MessageText(313), DialogKind::Error, buttons::kOk);
    Analyzer(QStringLiteral("DISP:WIND:TRAC:Y:RLEV ") + LevelText(settings_.RefLeveldBm));
    if (fph) DelayMs(1000, false);
    Analyzer(QStringLiteral(":UNIT:POW DBUV"));
}

void AnalyzerCommands::InitUniT(int kind) {
    DelayMs(kUniTModeSwitchWaitMs, true);
    if (kind == 0) {
        SwitchModeUnless(QStringLiteral("EMI"), kReplyTagUniT, 0, kUniTModeSwitchWaitMs);
        Analyzer(QStringLiteral(":DISPlay:MET1 OFF"));
        Analyzer(QStringLiteral(":DISPlay:MET2 OFF"));
        Analyzer(QStringLiteral(":DISPlay:MET3 OFF"));
        Analyzer(QStringLiteral(":UNIT:POW DBM"));
        Analyzer(QStringLiteral(":DISP:FSC:VIEW:WIND:TRACe:Y:PDIV 15"));
        Analyzer(QStringLiteral("DISP:FSC:VIEW:WIND:TRAC:Y:RLEV ") + LevelText(settings_.RefLeveldBm + 20));
        Analyzer(QStringLiteral(":DISP:VIEW:WIND:TRAC:X:SPAC LIN"));
        Analyzer(QStringLiteral(":UNIT:POW DBUV"));
        Analyzer(QStringLiteral(":SWE:TIME:AUTO OFF"));
    } else {
        SwitchModeUnless(QStringLiteral("SA"), kReplyTagUniT, 0, kUniTModeSwitchWaitMs);
        Analyzer(QStringLiteral(":UNIT:POW DBM"));
        Analyzer(QStringLiteral(":SWE:TIME:AUTO OFF"));
    }
}

void AnalyzerCommands::InitAnalyzerMeasurement(int kind) {
    SetAnalyzerCalibrationOff();
    // The families whose set-up is a plain list of commands.
    static const FamilyTable<QStringList> kPlainSetUp = {
        {{kFamilyHameg}, {"*CLS", ":AMPL:UNIT dBuV", ":SWE:TIME:AUTO OFF", ":INST:SEL REC"}},
        {{kFamilyOwonXsa, kFamilyOwonHsa},
         {":UNIT:POW DBUV", ":DISP:WIN:TRAC:X:SCAL:SPAC LIN", ":DISP:WIN:TRAC:Y:GAU ON",
          ":SWE:TIME:AUTO OFF"}},
        {{kFamilyVoskReceiver}, {":UNIT:POW DBUV"}},
    };
    switch (Family()) {
        case kFamilyRigol:
            InitRigol(kind);
            break;
        case kFamilySiglent:
            InitSiglent(kind);
            break;
        case kFamilyRsFpc:
        case kFamilyRsFph:
            InitRohde(kind);
            break;
        case kFamilyUniT:
            InitUniT(kind);
            break;
        default:
            if (const auto* commands = kPlainSetUp.Find(Family())) {
                for (const QString& command : *commands) Send(command);
            }
            break;
    }
    const QString impedance = host_->ProjectImpedance();
    if (impedance == QLatin1String("50") || impedance == QLatin1String("75")) SetAnalyzerImpedance(impedance);
}

void AnalyzerCommands::InitAnalyzerSpectrum() {
    // The Rigol and OWON scale commands end in a semicolon.
    static const FamilyTable<QStringList> kRows = {
        {{kFamilyRigol},
         {"*CLS", ":UNIT:POW DBM", ":DISP:WIN:TRAC:X:SCAL:SPAC LIN;", ":CAL:AUTO OFF",
          ":SENS:SWE:TIME:AUTO OFF"}},
        {{kFamilySiglent}, {"*CLS", ":UNIT:POW DBM", ":SENS:CAL:STAT OFF", ":SENSe:MODE SWEep"}},
        {{kFamilyHameg}, {"*CLS", ":AMPL:UNIT dBm", ":SWE:TIME:AUTO OFF"}},
        {{kFamilyRsFph}, {"*CLS", ":UNIT:POW DBM", ":SWE:TIME:AUTO OFF", ":INST:SEL SPECTRUM"}},
        {{kFamilyOwonXsa, kFamilyOwonHsa},
         {":UNIT:POW DBM", ":DISP:WIN:TRAC:X:SCAL:SPAC LIN;", ":SWE:TIME:AUTO OFF"}},
        {{kFamilyUniT}, {"*CLS", ":UNIT:POW DBM", ":SENS:SWE:TIME:AUTO OFF"}},
    };
    if (Family() == kFamilyRsFpc) {
        Analyzer(QStringLiteral("*CLS"));
        DelayMs(800, false);
        for (const char* command : {":UNIT:POW DBM", ":SWE:TIME:AUTO OFF", ":INST:SEL SAN", ":INST:SEL SPEC"})
            Analyzer(QLatin1String(command));
        return;
    }
    if (const auto* commands = kRows.Find(Family())) {
        for (const QString& command : *commands) Analyzer(command);
    }
}

// ---- Single commands ----------------------------------------------------------------------------

void AnalyzerCommands::SetAnalyzerUnitDbm() {
    if (FamilyIn(Family(), {kFamilyRigol, kFamilySiglent, kFamilyRsFpc, kFamilyRsFph, kFamilyOwonXsa,
                            kFamilyOwonHsa, kFamilyUniT, kFamilyVoskReceiver}))
        Send(QStringLiteral(":UNIT:POW DBM"));
}

void AnalyzerCommands::SetAnalyzerCalibrationOff() {
    static const FamilyTable<const char*> kCommands = {
        {{kFamilyRigol}, ":CAL:AUTO OFF"},
        {{kFamilySiglent}, ":SENS:CAL:STAT OFF"},
    };
    if (const auto* command = kCommands.Find(Family())) Analyzer(QLatin1String(*command));
}

void AnalyzerCommands::SetAnalyzerImpedance(const QString& ohms) {
    static const FamilyTable<const char*> kWords = {
        {{kFamilyRigol, kFamilyRsFpc, kFamilyRsFph, kFamilyUniT}, ":INP:IMP "},
        {{kFamilySiglent}, ":CORR:IMP OHM"},
    };
    Last().imp = ohms;
    if (const auto* words = kWords.Find(Family())) Analyzer(QLatin1String(*words) + ohms);
}

void AnalyzerCommands::SetAnalyzerScanMode() {
    if (!IsRsFamily(Family())) return;
    Analyzer(QStringLiteral(":SENS:FREQ:MODE SCAN"));
    Analyzer(QStringLiteral(":DISP:TRAC:STYL POLY"));
}

void AnalyzerCommands::SetAnalyzerFixedMode() {
    if (IsRsFamily(Family())) Analyzer(QStringLiteral(":SENS:FREQ:MODE FIX"));
}

void AnalyzerCommands::SetAnalyzerAsciiFormat() {
    if (IsRsFamily(Family())) Analyzer(QStringLiteral(":FORM:DATA ASC"));
}

void AnalyzerCommands::SetAnalyzerContinuousOff() {
    if (FamilyIn(Family(), {kFamilyRigol, kFamilySiglent, kFamilyRsFpc, kFamilyRsFph, kFamilyOwonXsa,
                            kFamilyOwonHsa, kFamilyUniT, kFamilyVoskReceiver}))
        Send(QStringLiteral(":INIT:CONT 0"));
}

void AnalyzerCommands::SetAnalyzerContinuousOn() {
    if (FamilyIn(Family(), {kFamilyRigol, kFamilySiglent, kFamilyRsFpc, kFamilyRsFph, kFamilyUniT,
                            kFamilyVoskReceiver}))
        Send(QStringLiteral(":INIT:CONT 1"));
}

void AnalyzerCommands::StartAnalyzerSingleSweep() {
    static const FamilyTable<QStringList> kCommands = {
        {{kFamilyRigol, kFamilyRsFpc, kFamilyRsFph, kFamilyUniT, kFamilyVoskReceiver}, {":INIT:IMM"}},
        {{kFamilySiglent}, {":TRAC1:MODE WRIT", ":INIT:IMM"}},
        {{kFamilyHameg}, {":SWE:MODE SING"}},
        {{kFamilyOwonXsa, kFamilyOwonHsa}, {":INIT:CONT 0"}},
    };
    if (const auto* commands = kCommands.Find(Family())) {
        for (const QString& command : *commands) Send(command);
    }
}

void AnalyzerCommands::PauseAnalyzerSweep() {
    if (Family() == kFamilyRigol) Analyzer(QStringLiteral(":INIT:PAU"));
}

void AnalyzerCommands::BlankAnalyzerTrace1() {
    if (Family() == kFamilySiglent) Analyzer(QStringLiteral(":TRAC1:MODE BLAN"));
}

void AnalyzerCommands::DisableUnitScanTables() {
    for (int table = 1; table <= 10; ++table) Analyzer(QStringLiteral(":SENS:FSC:SCAN%1:STAT 0").arg(table));
}

void AnalyzerCommands::EnableUnitScanTable1() {
    Analyzer(QStringLiteral(":SENS:FSC:SCAN1:STAT 1"));
    for (int table = 2; table <= 10; ++table) Analyzer(QStringLiteral(":SENS:FSC:SCAN%1:STAT 0").arg(table));
}

}  // namespace quorvel
