#pragma once

// The analyzer command layer: one operation per analyzer function. Each reads the connected
// family's profile (analyzer_profile.h: its spellings, or its hook where the steps differ), puts
// the value texts it is given unchanged after the command words, writes to the analyzer or, for a
// family whose profile says so (the receiver), to the receiver's link, and remembers the value in
// LastAnalyzerSettings. A family whose profile has nothing for an operation gets nothing. No
// operation reports a status; the readers report a reply that is not a number.
//
// Mode arguments: "emi" selects the EMI final-scan commands of the Rigol RSA and the UNI-T; any
// other text is the plain behaviour. Every wait goes through the Waits service.

#include <QString>

#include "core/run_flags.h"
#include "core/wired.h"
#include "instruments/analyzer_settings.h"
#include "instruments/command_port.h"
#include "instruments/receiver_writer.h"

namespace quorvel {

class InstrumentIo;
struct InstrumentState;
struct Settings;

struct AnalyzerProfile;

class AnalyzerCommands {
  public:
    AnalyzerCommands(InstrumentIo& io, InstrumentState& state, Settings& settings,
                     AnalyzerCommandMemory& memory, MeasurementSwitches& switches, RunFlags& flags,
                     ReceiverLink& receiver);

    // Not owned; nullptr puts the default back.
    void SetHost(AnalyzerCommandHost* host) { host_.Set(host); }

    dsa_setting& Last() { return port_.Last(); }

    // ---- Set-up ---------------------------------------------------------------------------------
    void SelectAnalyzerSpectrumMode();
    // mode: "SA", "EMI", "RTSA" or empty.
    void PresetAnalyzer(const QString& mode);
    // kind 0: set-up for a segment sweep; 1: for single-frequency (zero span) measurements.
    void InitAnalyzerMeasurement(int kind);
    void InitAnalyzerSpectrum();
    // "Unit" is the power unit: dBm, dBuV.
    void SetAnalyzerUnitDbm();
    void SetAnalyzerUnitDbuv();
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
    // "Unit" is UNI-T: its EMI scan tables.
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
    // The main window's reference level step (the model's or the family's ReferenceLevelStepForm;
    // a family without one gets nothing): in dBm, the level the analyzer reports plus stepDb is set
    // and read back, and RefLeveldBm keeps it rounded. False when a query got no reply; a level
    // never read is none, so nothing is set then and RefLeveldBm keeps its value.
    [[nodiscard]] bool StepAnalyzerReferenceLevel(double stepDb);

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
    // f in Hz, or -1 for a peak search. The level text (empty when the model gives none). False,
    // with the level empty, when the reading was asked for and no reply came (a time-out, a
    // failed read), and when the reply had to be converted and was not a number; true otherwise,
    // also for a model whose reply is not read (its level is empty). A reply taken as it came may be
    // no number: the caller reads it. The level is in dBuV where PlacedMarkerDbuvOffset is not 0
    // (the analyzer's dBm reading plus that offset).
    [[nodiscard]] bool ReadAnalyzerMarkerLevelAt(qint64 f, QString& level);
    [[nodiscard]] bool ReadAnalyzerMarkerLevel(QString& level);
    void QueryAnalyzerSweepTime(QString& reply);
    // UNI-T: the meter reply the caller asked for, field 1..3, in dBuV, "0" when it holds no
    // number, empty when none came. Other families leave level alone.
    void ReadAnalyzerMeterLevel(int field, QString& level);
    // The power meter of the single readings (the profile's MeterForm; others get nothing): the
    // RBW, meter 1 as a quasi-peak display with its dwell time, and the query of its level.
    void SetAnalyzerMeterRbw(const QString& b);
    void SetAnalyzerMeterQuasiPeak(const QString& dwell);
    void QueryAnalyzerMeterLevel();
    // The fixed-frequency mode's reading (the profile's query), trimmed; empty when the family has
    // no such query or no reply came.
    void ReadAnalyzerFixedLevel(QString& level);

    // ---- The receiver's own commands ---------------------------------------------------------------
    // Over the receiver's link whatever family is identified, in the receiver profile's words
    // (ReceiverForm).
    // voskMode 1..4 (VOSK_MODE); another number sends nothing.
    void SetReceiverMode(int voskMode);
    void SetReceiverPoints(int count);
    void SetReceiverSweepTimeManual();
    void StopReceiverMeasurement();
    // The queries of a measurement's run ("YES" while it runs) and error ("YES": measure again),
    // and the fetch of a single reading; the replies come over the link.
    void AskReceiverRunning();
    void AskReceiverError();
    void FetchReceiverReading();
    // The filter: type, sweep time, quasi-peak rise and fall and meter time constants, each
    // followed by waitMs without dispatching (Stop ends the wait early).
    void SetReceiverFilter(const QString& type, const QString& sweepTime, const QString& rise,
                           const QString& fall, const QString& meter, quint32 waitMs);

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
    // The program closes with the source switched off: from here on no command drives a source
    // again. The on-switches and the levels (a level switches some tracking generators on) of the
    // tracking generator and the signal generator are dropped; the off-switches still go. Work
    // still on the stack winds down without driving the amplifier once more.
    void KeepSourcesOff() { sourcesKeptOff_ = true; }

  private:
    const AnalyzerProfile& Profile() const;
    void Analyzer(const QString& command) { port_.Analyzer(command); }
    void Generator(const QString& command);
    void Send(const QString& command) { port_.Send(command); }
    void SendRbw(const QString& b, bool emiMode);
    void SendAttenuation(const QString& a, bool emiMode);
    void SendPreamp(const QString& w, bool emiMode);
    bool SendSweepTime(const QString& s, bool emiVariant, bool emiMode);
    bool ReadLevel(qint64 f, bool placeMarker, QString& level);
    void SendReceiver(const char* words, const QString& value = {});

    // Declared before the port, which holds a reference to it.
    Wired<AnalyzerCommandHost, NoAnalyzerCommandHost> host_;
    // The references the command layer works with (the same the hooks reach).
    CommandPort port_;
    bool sourcesKeptOff_ = false;
};

}  // namespace quorvel
