#pragma once

// The immunity tests (Run, Pause, Stop, Change Direction of the immunity window): the four
// single-frequency tests, the four sweeps and the forward-power run of the ISO 11452-4
// substitution method. Everything runs inside the Run handler on the GUI thread; the waits pump
// events, so the other three buttons are handled while a test waits and only set flags. A test
// runs with its stop token ImmunityStopRequested, the forward-power run with the calibration's
// CalibrationAbortRequested: every wait that lets events in (the dwell, the pause, the settling,
// the measurement's own dispatch) sees it and reports it, and the routine sends no level after a
// wait that reported a stop. The window shows what the tests write through ImmunityRunHost.

#include <QString>

#include <functional>

#include "applications/immunity_calibration.h"
#include "applications/immunity_measurement.h"
#include "applications/immunity_tables.h"
#include "instruments/analyzer_profile.h"

namespace quorvel {

class ChartModel;
class Dialogs;
class SignalSource;

// Catalogue numbers of the tests' own texts (core/message_texts.cpp).
namespace immunity_run_text {
// "Error: Level [mA] is no number:" and the row's text.
inline constexpr int kLevelNotNumber = 395;
// "Error: the test did not start, a row is no whole number:" and the row's key and text.
inline constexpr int kRowNotWhole = 399;
// "Warning: no device connected, the source was not switched off".
inline constexpr int kStoppedWithoutLink = 408;
}  // namespace immunity_run_text

// The source commands of the tests. TG commands go to the analyzer, SG commands to the external
// generator; numbers are sent with "." whatever the program's decimal separator.
class ImmunityRunCommands {
  public:
    virtual ~ImmunityRunCommands() = default;
    // The connected analyzer's profile (its tracking generator's quirks).
    virtual const AnalyzerProfile& Profile() const = 0;
    virtual bool GeneratorAmEnabled() const = 0;
    virtual void SetAnalyzerSpan(const QString& span) = 0;
    virtual void SetAnalyzerCenterFrequency(const QString& hz) = 0;
    virtual void SetAnalyzerContinuousOn() = 0;
    virtual void SetTrackingGeneratorLevel(const QString& dbm) = 0;
    virtual void SetTrackingGeneratorOn() = 0;
    virtual void SetTrackingGeneratorOff() = 0;
    virtual void SetGeneratorFrequency(const QString& hz) = 0;
    virtual void SetGeneratorLevel(const QString& dbm, bool outputOn) = 0;
    virtual void SetGeneratorOutputOn() = 0;
    virtual void SetGeneratorOutputOff() = 0;
    virtual void SetGeneratorAmOn() = 0;
    virtual void SetGeneratorAmOff() = 0;
};

// The commands over the generator panel's signal source and the analyzer command layer.
class SignalSourceRunCommands : public ImmunityRunCommands {
  public:
    explicit SignalSourceRunCommands(SignalSource& source) : source_(source) {}
    const AnalyzerProfile& Profile() const override;
    bool GeneratorAmEnabled() const override;
    void SetAnalyzerSpan(const QString& span) override;
    void SetAnalyzerCenterFrequency(const QString& hz) override;
    void SetAnalyzerContinuousOn() override;
    void SetTrackingGeneratorLevel(const QString& dbm) override;
    void SetTrackingGeneratorOn() override;
    void SetTrackingGeneratorOff() override;
    void SetGeneratorFrequency(const QString& hz) override;
    void SetGeneratorLevel(const QString& dbm, bool outputOn) override;
    void SetGeneratorOutputOn() override;
    void SetGeneratorOutputOff() override;
    void SetGeneratorAmOn() override;
    void SetGeneratorAmOff() override;

  private:
    SignalSource& source_;
};

// Run, Pause, Stop, Change Direction enabled.
struct ImmunityButtonStates {
    bool run = true;
    bool pause = false;
    bool stop = false;
    bool changeDirection = false;
    bool operator==(const ImmunityButtonStates&) const = default;
};

// What the tests read from and show on the immunity window.
class ImmunityRunHost {
  public:
    virtual ~ImmunityRunHost() = default;
    virtual void AddMemoLine(const QString& line) = 0;
    virtual void SetLabel1(const QString& text) = 0;
    virtual void SetLabel2(const QString& text) = 0;
    virtual void SetRunButtons(const ImmunityButtonStates& states) = 0;
    // Change Direction's picture: 8 upward, 7 downward.
    virtual void SetDirectionImage(int image) = 0;
    virtual void SetProgressRange(int minimum, int maximum) = 0;
    virtual void SetProgressPosition(int position) = 0;
    // The value of a row of ValueListEditor2 (immunity_row numbers).
    virtual QString TestValue(int row) const = 0;
    virtual int Page() const = 0;    // PageControl1's tab
    virtual int SmItem() const = 0;  // ComboBox1's item
    virtual bool TgOnDuringPause() const = 0;
    virtual bool CurrentMonitoring() const = 0;
    virtual void SetSaveEnabled(bool enabled) = 0;  // "Save Calibration File"
    // The folder of the *.icl files, with a trailing "/".
    virtual QString CalibrationFolder() const = 0;
    // The ISO chart's target profile from the rows.
    virtual void DrawIsoTargetCurve() = 0;
};

struct ImmunityRunLinks {
    ImmunityTables& tables;
    ImmunitySource& source;
    ImmunityRunCommands& commands;
    ImmunityMeasurements& measurements;
    ImmunityRunHost& host;
    Dialogs& dialogs;
    const ChartModel& mainChart;  // Series70, the current probe
    ChartModel& isoChart;         // Series2 gets the measured currents
    // "Abort Calibration": the calibration's CalibrationAbortRequested, also the forward-power run's.
    StopToken& calibrationAbort;
    ImmunityBusy& busy;  // the window's one run at a time, shared with the calibration
};

// The three calibration look-ups share one procedure.
enum class CalibrationValue { Level, ForwardPower, BridgeCoupling };

class ImmunityRun : public ForwardPowerRun {
  public:
    explicit ImmunityRun(ImmunityRunLinks links);

    // The four buttons. Run starts a test only while a run may start (ImmunityBusy::CanStart);
    // while a test is paused it resumes it. Pause, Stop and Change Direction act on the tests
    // only: never inside a calibration or the forward-power run, nor while the generator panel
    // drives the source. Stop ends a constant-frequency test that holds the source.
    void BitBtn1Click();  // Run
    void BitBtn2Click();  // Pause
    void BitBtn3Click();  // Stop
    void BitBtn4Click();  // Change Direction
    // The program closes while the window holds the source: a test ends as Stop ends it, and one
    // stopped before whose routine is still on the stack has its source switched off again; a
    // calibration or the forward-power run is aborted as "Abort Calibration" asks, and its source
    // goes off now rather than at the run's next check. A routine still on the stack winds down
    // after its wait.
    void EndWork();

    void ResetImmunityButtons();
    // The "Calibration" row's file into CalibrationTable; "none" empties the table, a missing file
    // leaves it as it was.
    void ReloadSelectedCalibration();

    QString InterpolateCalibrationLevel(const QString& frequency);
    QString InterpolateForwardPower(const QString& frequency);
    QString InterpolateBridgeCoupling(const QString& frequency);
    QString Interpolate(CalibrationValue value, const QString& frequency);

    // The single-frequency tests.
    void StartCalibratedLevelPoint(bool currentMonitoring);
    void StartCurrentProfilePoint();
    // Both: the constant frequency at its calibrated level, or that level on the current profile.
    void StartConstantPoint(bool currentMonitoring, bool profiled);
    void RunRegulatedCurrentPoint();
    void RunRegulatedForwardPowerPoint();
    // The sweeps.
    void RunCalibratedLevelSweep(bool currentMonitoring);
    void RunCurrentProfileSweep();
    void RunRegulatedCurrentSweep();
    void RunRegulatedForwardPowerSweep();
    // The forward-power run over the calibration's points into ForwardPowerTable; nothing while the
    // window is busy. "Abort Calibration" ends it at its next wait, before the next level.
    void MeasureForwardPower() override;
    // A stopped test's routine is still on the stack, winding down at its wait (up to a reading's
    // few seconds): Run starts nothing then, and the window shows it disabled.
    bool TestUnwinding() const;

    // The time of day as the message lines show it; the platform's long time by default.
    void SetTimeOfDaySource(std::function<QString()> now);

    // Stop's request (or the close's): the running test's stop token. Cleared by Run and by
    // ResetImmunityButtons.
    StopToken ImmunityStopRequested;
    bool ImmunityPaused = false;
    bool SweepUpward = true;
    bool AppliedSweepDirection = true;

  private:
    enum class Sweep { CalibratedLevel, CurrentProfile, RegulatedCurrent, RegulatedForwardPower };
    struct Regulation {
        double firstTolerance;
        double laterTolerance;
        int correctionVariant;
    };
    struct SweepState;

    bool Connected() const;
    // Pause, Stop and Change Direction act on a test (the work is a test, or none).
    bool ActsOnTest() const;
    // Pause and Change Direction act now: on a test, with a link.
    bool RunButtonsAct() const;
    bool UsesGenerator() const;
    void SetButtons(bool run, bool pause, bool stop, bool change);
    // The calibration file into CalibrationTable; one that is there but not read is named in the memo.
    void LoadCalibration(const QString& path);
    void SourceOff();
    void SourceOn();
    // Stop's switch-off: the source when it can still be reached, else the memo says it was not
    // switched off.
    void StopSource();
    void DispatchTest();
    void RunSweep(Sweep sweep, bool currentMonitoring);
    // One step; false ends the sweep: `endSteps` tells whether with the end steps.
    bool SweepStep(Sweep sweep, bool monitoring, SweepState& s, bool& endSteps);
    void SweepEndSteps(Sweep sweep, const SweepState& s);

    // The rules every test shares.
    void FirstMeasurementSetUp(double& level);
    // Regulates the level at f towards the target; false when a stop was seen.
    bool RegulateLevel(qint64 f, double target, double& level, const Regulation& rule, frepow& result);
    void DwellWait(int dwellMs, bool withLine);
    void EndOfRegulatedTest(double level, const QString& labelPrefix);
    QString ProfiledLevel(const QString& calibratedLevel, qint64 f) const;
    double ProbeLevel(qint64 f) const;
    // "Level [mA]" read; false (box shown, buttons and Mode entries reset) when it is no number.
    bool ReadLevelMa(double& levelMa);
    // A set-up row that is no whole number ends the test before it starts: a line, idle buttons.
    void RefuseRow(int row);
    // A set-up row of list 2 read by `parse`; nothing, and the test refused, when it gives nothing.
    template <typename Parse>
    auto WholeRow(int row, Parse parse) -> decltype(parse(QString()));
    void ApplyCalibratedLevel(qint64 f, const QString& level, bool first, bool outputOn);
    QString ActualValueText(const QString& mark, qint64 f) const;
    QString TimeOfDay() const;

    ImmunityRunLinks links_;
    std::function<QString()> timeOfDay_;
    int callKind_ = 0;  // of MeasureImmunityPoint: 0 for the test's first measurement
};

// The ISO 11452-4 target at the analyzer for a current: 20 lg(I mA) + 60 + Z - 10 lg 50 - 90 dBm.
double CurrentTargetDbm(double currentMa, double probeDb);
// The current (mA) and its 50-ohm power (dBm) from a reading in dBm.
struct CurrentFromReading {
    double currentMa;
    double powerDbm;
};
CurrentFromReading CurrentFromReadingDbm(double readingDbm, double probeDb);
// The next sweep frequency: upward f + step % of f, downward f / (1 + step %), both rounded half
// away from zero; upward never beyond stop.
qint64 NextSweepFrequency(qint64 f, int stepPercent, bool upward, qint64 stop);
// A dwell row's whole seconds in ms (saturating).
int DwellMs(int seconds);
// The number of 200 ms dwell steps of a dwell (the dwell rounded down to a multiple of 200 ms).
int DwellSteps(int dwellMs);
// ProgressBar1 holds ints: Hz while the stop frequency fits, else kHz.
int ProgressValue(qint64 hz, qint64 stopHz);

}  // namespace quorvel
