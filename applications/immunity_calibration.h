#pragma once

// The immunity calibration run ("Calibrate", "Abort Calibration"): at every frequency of a
// percent-step list the source level is regulated until the analyzer sees the calibration level
// (or, for the ramped ISO 11452-4 methods, the profiled target), and the level is kept per point
// in CalibrationTable. It runs on the GUI thread and lets events run between points and in the
// measurement, where the abort button stops its token CalibrationAbortRequested; the waits see the
// token, so after an abort the run sends no level, only its off.

#include <QString>

#include "applications/immunity_busy.h"
#include "applications/immunity_tables.h"
#include "core/waits.h"

namespace quorvel {

class Dialogs;

// The single-point measurement and the forward-power run of the immunity tests.
class ImmunityMeasurements {
  public:
    virtual ~ImmunityMeasurements() = default;
    // Call kind 0 sets the analyzer and the source up and measures, 1 measures, -1 switches the
    // source off and measures nothing. The record's p is the level corrected by the deviation and
    // clamped to SourceLimits (e -1 / 1 at the minimum / maximum), dv and dvf the deviation.
    // `stop` is the stop token of the routine that measures (a test's Stop, "Abort Calibration",
    // the close): once it is stopped, at the call or in the measurement's own event dispatch, no
    // level is applied and nothing is measured (e 1, p the minimum, no mark); the off of call kind
    // -1 always goes.
    virtual frepow MeasureImmunityPoint(int variant, qint64 frequencyHz, int callKind, double target,
                                        double level, const StopToken& stop) = 0;
    // The ISO 11452-4 substitution method's forward-power run over the loaded calibration.
    virtual void MeasureForwardPower() = 0;
};

// A point of MeasureImmunityPoint holds a reading (its mark): one stopped before its level, or
// taken without a link, has none.
inline bool PointMeasured(const frepow& point) {
    return !point.mark.isEmpty();
}

// Until the test runs are wired: nothing is measured, so every point reads as an error at the
// source's minimum (a calibration never looks good without a measurement).
class NoImmunityMeasurements : public ImmunityMeasurements {
  public:
    frepow MeasureImmunityPoint(int variant, qint64 frequencyHz, int callKind, double target, double level,
                                const StopToken& stop) override;
    void MeasureForwardPower() override {}
    int minLevel = -20;
};

// The signal source as the run needs it.
class ImmunitySource {
  public:
    virtual ~ImmunitySource() = default;
    virtual bool AnalyzerOrReceiverConnected() const = 0;
    virtual bool GeneratorConnected() const = 0;
    // SourceLimits from the tracking generator's or the signal generator's limits, ramp 3 to 30.
    virtual void CopyLimits() = 0;
    virtual int MinLevel() const = 0;
    virtual int MaxLevel() const = 0;
};

class SignalSource;

// The generator panel's signal source as the immunity window's source.
class SignalSourceImmunity : public ImmunitySource {
  public:
    explicit SignalSourceImmunity(SignalSource& source) : source_(source) {}
    bool AnalyzerOrReceiverConnected() const override;
    bool GeneratorConnected() const override;
    void CopyLimits() override;
    int MinLevel() const override;
    int MaxLevel() const override;

  private:
    SignalSource& source_;
};

// What the run shows on the immunity window.
class ImmunityCalibrationHost {
  public:
    virtual ~ImmunityCalibrationHost() = default;
    virtual void AddMemoLine(const QString& line) = 0;
    virtual int MemoLineCount() const = 0;
    virtual void RemoveMemoLine(int index) = 0;
    virtual void ClearMemo() = 0;
    virtual void SetSaveEnabled(bool enabled) = 0;  // "Save Calibration File"
    virtual void SetCaption(const QString& caption) = 0;
};

// The rows the run reads at its start. The level text is also the table's (and the file's) Level,
// whatever the row shows by the time a point ends.
struct CalibrationInputs {
    QString step;   // "Freq Step[%]"
    QString level;  // "Calibration Level [dBm]"
    QString start;  // "Freq Start[Hz]"
    QString stop;   // "Freq Stop[Hz]"
};

inline const QString kCalibrationCaption = QStringLiteral("CDN Calibration EN61000-4-6");

class ImmunityCalibration {
  public:
    // `busy` is the window's one run at a time, shared with its tests and forward-power run.
    ImmunityCalibration(FrepowTable& table, ImmunitySource& source, ImmunityMeasurements& measurements,
                        ImmunityCalibrationHost& host, Dialogs& dialogs, ImmunityBusy& busy)
        : table_(table),
          source_(source),
          measurements_(measurements),
          host_(host),
          dialogs_(dialogs),
          busy_(busy) {}

    // "ramp=on" profiles the target over frequency (ISO 11452-4); anything else keeps the level.
    // Nothing starts while the window is busy (another calibration, a test, the forward-power run,
    // a constant-frequency test holding the source) or the generator panel holds the source. The
    // run holds the window busy from its start to its end, however it ends; the Mode entries
    // follow that (ImmunityBusy).
    void RunCalibration(const QString& ramp, const CalibrationInputs& inputs);
    // "Abort Calibration": the run ends at its next wait or check, sending no level before its
    // off; the Mode entries stay as they are.
    void Abort();
    // The stop token of the calibration and of the forward-power run ("Abort Calibration", the
    // close); cleared at the start of each.
    StopToken CalibrationAbortRequested;

  private:
    // Ends a run that has measured: the source goes off.
    void SourceOff();

    FrepowTable& table_;
    ImmunitySource& source_;
    ImmunityMeasurements& measurements_;
    ImmunityCalibrationHost& host_;
    Dialogs& dialogs_;
    ImmunityBusy& busy_;
};

}  // namespace quorvel
