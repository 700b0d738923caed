#pragma once

// The analyzer command layer: one operation per analyzer function. Each tests the connected
// family (and where needed a model or sub-model) row by row, puts the value texts it is given
// unchanged after the command words, writes through WriteAnalyzer or, for the receiver
// (kFamilyVoskReceiver), WriteReceiver, and remembers the value in LastAnalyzerSettings. A family
// without a row gets nothing. No operation reports a status; the readers report a reply that is not
// a number. Families, models and sub-models: instruments/families.h. Where families differ only in
// the spelling of a command, a FamilyTable (commands_words.h) holds one row per spelling.
//
// Mode arguments: "emi" selects the EMI final-scan commands of the Rigol RSA and the UNI-T; any
// other text is the plain behaviour. Every wait goes through the Waits service.

#include <QString>

#include "core/run_flags.h"
#include "core/wired.h"
#include "instruments/analyzer_settings.h"
#include "instruments/receiver_writer.h"

namespace quorvel {

class InstrumentIo;
struct InstrumentState;
struct Settings;

// The main window's measurement switches the command layer reads.
struct MeasurementSwitches {
    bool PreampRadioOn = false;       // preamplifier radio "on" chosen
    bool PreampFollowSegment = true;  // preamplifier radio "seg" chosen (the start-up state)
    bool VbwAutoOverride = false;     // VBW radio "auto" chosen
};

// What the command layer asks of the program around it (the composition root implements it; the
// project grid and the Options window answer). The default has no project and no window.
class AnalyzerCommandHost {
  public:
    virtual ~AnalyzerCommandHost() = default;
    // The project grid's "Imp [OHM]" value, read by InitAnalyzerMeasurement's impedance step.
    virtual QString ProjectImpedance() = 0;
    // The set-up switched the second-trace option off (Ena_Trace2 is already cleared); the
    // Options window unticks its box.
    virtual void Trace2OptionCleared() = 0;
};

class NoAnalyzerCommandHost : public AnalyzerCommandHost {
  public:
    QString ProjectImpedance() override { return {}; }
    void Trace2OptionCleared() override {}
};

// Mode switches are followed by this dispatching wait (UNI-T: kUnitModeSwitchWaitMs).
inline constexpr quint32 kModeSwitchWaitMs = 8000;
inline constexpr quint32 kUnitModeSwitchWaitMs = 3000;

class AnalyzerCommands {
  public:
    AnalyzerCommands(InstrumentIo& io, InstrumentState& state, Settings& settings,
                     AnalyzerCommandMemory& memory, MeasurementSwitches& switches, RunFlags& flags,
                     ReceiverLink& receiver);

    // Not owned; nullptr puts the default back.
    void SetHost(AnalyzerCommandHost* host) { host_.Set(host); }

    dsa_setting& Last() { return memory_.LastAnalyzerSettings; }

    // ---- Set-up ---------------------------------------------------------------------------------
    void SelectAnalyzerSpectrumMode();
    // mode: "SA", "EMI", "RTSA" or empty.
    void PresetAnalyzer(const QString& mode);
    // kind 0: set-up for a segment sweep; 1: for single-frequency (zero span) measurements.
    void InitAnalyzerMeasurement(int kind);
    void InitAnalyzerSpectrum();
    void SetAnalyzerUnitDbm();
    void SetAnalyzerCalibrationOff();
    void SetAnalyzerImpedance(const QString& ohms);
    void SetAnalyzerScanMode();
    void SetAnalyzerFixedMode();
    void SetAnalyzerAsciiFormat();
    void SetAnalyzerContinuousOff();
    void SetAnalyzerContinuousOn();
    void StartAnalyzerSingleSweep();
    void PauseAnalyzerSweep();
    void BlankAnalyzerTrace1();
    void DisableUnitScanTables();
    void EnableUnitScanTable1();

    // ---- Frequency, bandwidth and level ----------------------------------------------------------
    void SetAnalyzerStartFrequency(const QString& f);
    void SetAnalyzerStopFrequency(const QString& f);
    void SetAnalyzerCenterFrequency(const QString& f);
    void SetAnalyzerSpan(const QString& s);
    void SetAnalyzerScanStart(const QString& f);
    void SetAnalyzerScanStop(const QString& f);
    void SetAnalyzerScanStep(const QString& f);
    void SetAnalyzerRbw(const QString& b);
    void SetAnalyzerRbwEmi(const QString& b, const QString& mode);
    void SetAnalyzerRbwVbw(const QString& b);
    void SetAnalyzerVbwAuto(const QString& state);
    void SetAnalyzerVbw(const QString& v);
    // "-1" or "AUTO" (any case) mean automatic.
    void SetAnalyzerAttenuation(const QString& a);
    void SetAnalyzerAttenuationEmi(const QString& a, const QString& mode);
    void SetAnalyzerPreamp(const QString& w);
    void SetAnalyzerPreampEmi(const QString& w, const QString& mode);
    void SwitchAnalyzerPreamp(const QString& w);
    void SetAnalyzerReferenceLevel(const QString& l);
    void SetAnalyzerReferenceLevelDbm(const QString& l);

    // ---- Detector, sweep, trace and marker -------------------------------------------------------
    // trace 0: the main detector; 1, 2: that trace's detector.
    void SetAnalyzerDetector(const QString& word, int trace, const QString& mode);
    void SetAnalyzerDetectorRealtime(const QString& traceChar, const QString& word);
    // false (nothing remembered, nothing sent) when s is not a number.
    [[nodiscard]] bool SetAnalyzerSweepTime(const QString& s);
    [[nodiscard]] bool SetAnalyzerSweepTimeEmi(const QString& s, const QString& mode);
    // Seconds or "AUTO"; "," is read as ".".
    void SetAnalyzerSweepTimeText(const QString& t);
    void SetAnalyzerQpDwellTime(const QString& t, bool warn);
    void RequestAnalyzerTrace();
    void SetAnalyzerTraceFormat();
    void QueryAnalyzerTrace();
    void RequestAnalyzerScanTrace();
    void ClearAnalyzerMarkers();
    void SetAnalyzerMarker1(const QString& f);
    // f in Hz, or -1 for a peak search. The level text (empty when the model gives none); false
    // when the reply had to be converted and was not a number (level then empty). The level is in
    // dBuV where PlacedMarkerDbuvOffset is not 0 (the analyzer's dBm reading plus that offset).
    [[nodiscard]] bool ReadAnalyzerMarkerLevelAt(qint64 f, QString& level);
    [[nodiscard]] bool ReadAnalyzerMarkerLevel(QString& level);
    void QueryAnalyzerSweepTime(QString& reply);
    // UNI-T: the meter reply the caller asked for, field 1..3, in dBuV, "0" when it holds no
    // number. Other families leave level alone.
    void ReadAnalyzerMeterLevel(int field, QString& level);

    // ---- Tracking generator and external generator ----------------------------------------------
    void SetTrackingGeneratorOn();
    void SetTrackingGeneratorOff();
    void SetTrackingGeneratorLevel(const QString& v);
    void ResetGenerator();
    void SetGeneratorFrequency(const QString& f);
    // on = 1 also switches the output on.
    void SetGeneratorLevel(const QString& v, int on);
    void SetGeneratorOutputOn();
    void SetGeneratorOutputOff();
    void SetGeneratorAmOn();
    void SetGeneratorAmOff();

  private:
    int Family() const;
    void Analyzer(const QString& command);
    void Receiver(const QString& command);
    void Generator(const QString& command);
    // To the receiver's link for the receiver family, else to the analyzer.
    void Send(const QString& command);
    QString Read(const QString& tag);
    // A marker or level reading: as Read, but empty when nothing was read.
    QString Reading(const QString& tag);
    // Sends ":INST:SEL?", waits queryWaitMs, reads with `tag` and, unless the reply is `wanted`,
    // sends ":INST:SEL " + wanted and waits switchWaitMs dispatching.
    void SwitchModeUnless(const QString& wanted, const QString& tag, quint32 queryWaitMs,
                          quint32 switchWaitMs = kModeSwitchWaitMs, int announceMessage = 0);
    void InitRigol(int kind);
    void InitSiglent(int kind);
    void InitUnit(int kind);
    void InitRohde(int kind);
    void SendRbw(const QString& b, bool emiMode);
    void SendAttenuation(const QString& a, bool emiMode);
    void SendPreamp(const QString& w, bool emiMode);
    bool SendSweepTime(const QString& s, bool emiVariant, bool emiMode);
    // Sends the Siglent detector query and tells whether the analyzer detects quasi-peak.
    bool SiglentDetectorIsQuasiPeak();
    bool ReadLevel(qint64 f, bool placeMarker, QString& level);

    InstrumentIo& io_;
    InstrumentState& state_;
    Settings& settings_;
    AnalyzerCommandMemory& memory_;
    MeasurementSwitches& switches_;
    RunFlags& flags_;
    ReceiverLink& receiver_;
    Wired<AnalyzerCommandHost, NoAnalyzerCommandHost> host_;
};

// The dB that ReadAnalyzerMarkerLevelAt adds to this analyzer's dBm reading, so that it delivers
// dBuV: 106.9897 on the Rigol RSA, the OWON families and SSA3000X firmware below 1.3.9.5, whose
// placed marker answers in dBm; 0 where the reading is passed on as the analyzer gives it. Callers
// that need dBm subtract it.
double PlacedMarkerDbuvOffset(const InstrumentState& state);

}  // namespace quorvel
