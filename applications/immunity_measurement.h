#pragma once

// The immunity tests' single-point measurement over the command layer: apply a level to the
// source, read the analyzer at the frequency in zero span (the re-measurement's methods 50/51, or
// 30/31 on the R&S FPC and FPH), and propose the level that meets the target, clamped to the
// source's range. The source is the signal generator while one is connected, else the analyzer's
// tracking generator, decided at every call.

#include <QString>
#include <QtGlobal>

#include "applications/immunity_calibration.h"
#include "core/wired.h"

namespace quorvel {

class AnalyzerCommands;
class Dialogs;
class Remeasurement;
class SignalSource;
struct InstrumentState;

namespace immunity_text {
// "Error: the analyzer reading is no number, point failed:" and the reading and frequency.
inline constexpr int kReadingNotNumber = 396;
}  // namespace immunity_text

// What the measurement shows on the immunity window: the source label Label1 and Memo1.
class ImmunityPointView {
  public:
    virtual ~ImmunityPointView() = default;
    virtual void SetSourceLabel(const QString& text) = 0;
    virtual void AddPointMessage(const QString& line) = 0;
};

class NoImmunityPointView : public ImmunityPointView {
  public:
    void SetSourceLabel(const QString&) override {}
    void AddPointMessage(const QString&) override {}
};

// The forward-power run belongs to the immunity test runs; they implement it.
class ForwardPowerRun {
  public:
    virtual ~ForwardPowerRun() = default;
    virtual void MeasureForwardPower() = 0;
};

class NoForwardPowerRun : public ForwardPowerRun {
  public:
    void MeasureForwardPower() override {}
};

struct ImmunityPointLinks {
    SignalSource& source;  // GeneratorConnected, SourceLimits, GeneratorAmEnabled
    AnalyzerCommands& commands;
    const InstrumentState& state;  // family, model, Siglent sub-model
    Remeasurement& remeasure;
    Dialogs& dialogs;
};

class CommandImmunityMeasurements : public ImmunityMeasurements {
  public:
    explicit CommandImmunityMeasurements(ImmunityPointLinks links) : links_(links) {}

    // Not owned; nullptr puts the default back.
    void SetView(ImmunityPointView* view) { view_.Set(view); }
    void SetForwardPowerRun(ForwardPowerRun* run) { forwardPower_.Set(run); }

    // The measurement lets events run just before it applies its level, so a stop can land there
    // (a click made while the set-up blocked the window): it meets `stop` then, and at the call.
    frepow MeasureImmunityPoint(int variant, qint64 frequencyHz, int callKind, double target, double level,
                                const StopToken& stop) override;
    void MeasureForwardPower() override { forwardPower_->MeasureForwardPower(); }

  private:
    void SwitchSourceOff(bool generator, int minLevel);
    void SetUpAnalyzer(double target, int minLevel);
    void SetUpGenerator(int minLevel);

    ImmunityPointLinks links_;
    Wired<ImmunityPointView, NoImmunityPointView> view_;
    Wired<ForwardPowerRun, NoForwardPowerRun> forwardPower_;
};

}  // namespace quorvel
