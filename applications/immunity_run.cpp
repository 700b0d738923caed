/*
 * Runs the immunity window's tests: the Run, Pause, Stop and Direction buttons, the
 * constant-frequency and swept tests of the four calculator pages, and the forward-power run that
 * fills ForwardPowerTable from the calibration table. Calibrated-level and profile tests send a
 * level interpolated from the calibration table without feedback. Regulated tests call
 * MeasureImmunityPoint repeatedly through RegulateLevel until the reading lies near its target.
 * The button handlers only set ImmunityPaused, ImmunityStopRequested and the direction flags, and
 * the running loops read them between waits that let events run. ImmunityBusy guards keep one work
 * on the source at a time; callKind_ is 0 at dispatch and 1 after the first measurement, so only
 * the first reading sets up the analyzer.
 */
#include "applications/immunity_run.h"

#include <QColor>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>

#include "applications/click_rate_clock.h"
#include "applications/immunity_files.h"
#include "applications/immunity_rules.h"
#include "applications/iso_chart.h"
#include "applications/signal_source.h"
#include "core/message_catalogue.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/commands_analyzer.h"
#include "measurement/series_value.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace r = immunity_row;

namespace {

// The dwell is waited in 200 ms slices, each able to end at a Stop; any rest below one slice is
// not waited.
constexpr int kDwellSliceMs = 200;
constexpr int kPauseSliceMs = 100;  // the pause waits in pumping slices, never spinning
constexpr int kSpanSettleMs = 50;
// Settling time after each forward-power level, cut short by Abort Calibration.
constexpr int kForwardPowerSettleMs = 200;
// Corrections after the first reading, so a regulated point takes at most eleven measurements.
constexpr int kMaxCorrections = 10;
// Image indices handed to SetDirectionImage for the upward and the downward sweep.
constexpr int kImageUpward = 8;
constexpr int kImageDownward = 7;

// kError is the text Interpolate returns for no value; callers compare results against it rather
// than parse them.
const QString kNone = QStringLiteral("none");
const QString kError = QStringLiteral("Error");

// Numbers on the wire always carry ".".
QString Wire(const QString& number) {
    QString text = number;
    // "-12,5" becomes "-12.5"; a text with no comma passes unchanged.
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString Fixed2(double v) {
    return FormatFixed(v, 2);
}

// A number text as the tests read their own texts back; NaN when it is none.
double NumberOf(const QString& text) {
    double v = 0;
    // A NaN result lets callers test with isnan, and it carries through any arithmetic done on it.
    return TryStrToFloatDotComma(text, v) ? v : std::numeric_limits<double>::quiet_NaN();
}

QString Dots(qint64 f) {
    return InsertThousandDots(QString::number(f));
}

double Log10(double x) {
    return std::log10(x);
}

}  // namespace

// ---- Commands over the signal source ------------------------------------------------------------

const AnalyzerProfile& SignalSourceRunCommands::Profile() const {
    return source_.Profile();
}
bool SignalSourceRunCommands::GeneratorAmEnabled() const {
    return source_.GeneratorAmEnabled;
}
void SignalSourceRunCommands::SetAnalyzerSpan(const QString& span) {
    // Every forwarding command passes its numeric text through Wire, so a decimal comma typed in a
    // row reaches the instrument as '.'.
    source_.Commands().SetAnalyzerSpan(Wire(span));
}
void SignalSourceRunCommands::SetAnalyzerCenterFrequency(const QString& hz) {
    source_.Commands().SetAnalyzerCenterFrequency(Wire(hz));
}
void SignalSourceRunCommands::SetAnalyzerContinuousOn() {
    source_.Commands().SetAnalyzerContinuousOn();
}
void SignalSourceRunCommands::SetTrackingGeneratorLevel(const QString& dbm) {
    source_.Commands().SetTrackingGeneratorLevel(Wire(dbm));
}
void SignalSourceRunCommands::SetTrackingGeneratorOn() {
    source_.Commands().SetTrackingGeneratorOn();
}
void SignalSourceRunCommands::SetTrackingGeneratorOff() {
    source_.Commands().SetTrackingGeneratorOff();
}
void SignalSourceRunCommands::SetGeneratorFrequency(const QString& hz) {
    source_.Commands().SetGeneratorFrequency(Wire(hz));
}
void SignalSourceRunCommands::SetGeneratorLevel(const QString& dbm, bool outputOn) {
    source_.Commands().SetGeneratorLevel(Wire(dbm), outputOn ? 1 : 0);
}
void SignalSourceRunCommands::SetGeneratorOutputOn() {
    source_.Commands().SetGeneratorOutputOn();
}
void SignalSourceRunCommands::SetGeneratorOutputOff() {
    source_.Commands().SetGeneratorOutputOff();
}
void SignalSourceRunCommands::SetGeneratorAmOn() {
    source_.Commands().SetGeneratorAmOn();
}
void SignalSourceRunCommands::SetGeneratorAmOff() {
    source_.Commands().SetGeneratorAmOff();
}

// ---- Free rules ---------------------------------------------------------------------------------

double CurrentTargetDbm(double currentMa, double probeDb) {
    // mA to dBuA is 20 log10 + 60, the probe's dB gives dBuV, and subtracting 10 log10(50) + 90
    // gives dBm. Example: 60 mA with a 0 dB probe gives 35.56 + 60 = 95.56 dBuA, and 95.56 - 16.99
    // - 90 = -11.43 dBm.
    return 20 * Log10(currentMa) + 60 + probeDb - 10 * Log10(50) - 90;
}

CurrentFromReading CurrentFromReadingDbm(double readingDbm, double probeDb) {
    // The inverse of CurrentTargetDbm for the current. A reading of -11.43 dBm with a 0 dB probe
    // gives 95.56 dBuV, 95.56 dBuA and 10^(35.56 / 20) = 60 mA.
    const double u = 10 * Log10(50) + readingDbm + 90;  // dBuV
    const double iDb = u - probeDb;                     // dBuA
    return {std::pow(10.0, (iDb - 60) / 20), 10 * Log10(50) + iDb - 90};
}

qint64 NextSweepFrequency(qint64 f, int stepPercent, bool upward, qint64 stop) {
    const double step = stepPercent / 100.0;
    // Upward adds step percent of f; downward divides by 1 + step, so one step down undoes one
    // step up. 1000000 Hz at 10 % goes up to 1100000 or down to 909091. Only the upper end is
    // clamped to stop; a step below start ends the sweep in its loop.
    qint64 next = upward ? f + RoundHalfAway64(step * static_cast<double>(f))
                         : RoundHalfAway64(static_cast<double>(f) / (step + 1));
    if (next > stop) next = stop;
    return next;
}

int DwellMs(int seconds) {
    // Seconds become milliseconds in 64 bits and are clamped to the int range, so a huge dwell
    // cannot overflow; 3 gives 3000.
    return static_cast<int>(std::clamp<qint64>(qint64{seconds} * 1000, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

int DwellSteps(int dwellMs) {
    // Whole slices only: 1100 ms gives 5 slices, that is 1000 ms, and a negative dwell waits
    // nothing.
    return dwellMs < 0 ? 0 : dwellMs / kDwellSliceMs;
}

int ProgressValue(qint64 hz, qint64 stopHz) {
    // When the stop exceeds the int range (about 2.15 GHz), every position is given in kHz, so
    // range and positions share one unit: a 7.5 GHz stop becomes 7500000.
    const qint64 scaled = stopHz > std::numeric_limits<int>::max() ? hz / 1000 : hz;
    return static_cast<int>(
        std::clamp<qint64>(scaled, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// ---- The run ------------------------------------------------------------------------------------

ImmunityRun::ImmunityRun(ImmunityRunLinks links) : links_(links) {
    SetTimeOfDaySource(nullptr);
}

void ImmunityRun::SetTimeOfDaySource(std::function<QString()> now) {
    // Any given function replaces the clock used for the memo's time stamps; a null one restores
    // the local time in the system's long time format.
    if (now) {
        timeOfDay_ = std::move(now);
        return;
    }
    timeOfDay_ = [] { return QTime::currentTime().toString(SystemLongTimeFormat()); };
}

QString ImmunityRun::TimeOfDay() const {
    return timeOfDay_();
}

bool ImmunityRun::Connected() const {
    return links_.source.AnalyzerOrReceiverConnected();
}

bool ImmunityRun::UsesGenerator() const {
    return links_.source.GeneratorConnected();
}

void ImmunityRun::SetButtons(bool run, bool pause, bool stop, bool change) {
    links_.host.SetRunButtons({run, pause, stop, change});
}

void ImmunityRun::SourceOff() {
    // Whichever source is connected now gets the off, so a generator linked since the test began
    // takes it instead of the tracking generator.
    if (UsesGenerator())
        links_.commands.SetGeneratorOutputOff();
    else
        links_.commands.SetTrackingGeneratorOff();
}

void ImmunityRun::StopSource() {
    // With no analyzer, receiver or generator linked, nothing is sent and the memo says so.
    if (Connected() || UsesGenerator())
        SourceOff();
    else
        links_.host.AddMemoLine(MessageText(immunity_run_text::kStoppedWithoutLink));
}

void ImmunityRun::SourceOn() {
    if (UsesGenerator())
        links_.commands.SetGeneratorOutputOn();
    else
        links_.commands.SetTrackingGeneratorOn();
}

void ImmunityRun::ResetImmunityButtons() {
    // Back to idle: only Run enabled, no pause or stop pending, sweeping upward.
    SetButtons(true, false, false, false);
    ImmunityPaused = false;
    ImmunityStopRequested.Clear();
    SweepUpward = true;
    links_.host.SetDirectionImage(kImageUpward);
}

void ImmunityRun::ReloadSelectedCalibration() {
    const QString cell = links_.host.TestValue(r::kCalibration);
    // A "none" cell empties the table; a name that resolves to no file leaves the table as it was.
    if (cell == kNone) links_.tables.CalibrationTable.SetCount(0);
    if (const auto path = ResolveImmunityFile({links_.host.CalibrationFolder()}, cell))
        LoadCalibration(*path);
}

void ImmunityRun::LoadCalibration(const QString& path) {
    // A file there but not read leaves no calibration: the memo names it, as the main window's
    // messages do.
    if (const TableRead read = LoadCalibrationFile(links_.tables.CalibrationTable, path);
        !read.notRead.isEmpty())
        links_.host.AddMemoLine(read.notRead);
}

// ---- Buttons ------------------------------------------------------------------------------------

void ImmunityRun::BitBtn1Click() {
    // Run needs a link even to resume a paused sweep.
    if (!Connected()) {
        links_.dialogs.MessageDlg(MessageText(9), DialogKind::Error, buttons::kOk);
        return;
    }
    // Run during a pause only resumes: the sweep still running sees ImmunityPaused false and
    // switches the source on again, and no new guard is taken.
    if (ImmunityPaused) {
        ImmunityPaused = false;
        SetButtons(false, true, true, false);
        return;
    }
    // One run at a time: no test starts inside a calibration, the forward-power run or another
    // test (a stopped test still unwinding included: the window shows Run disabled then), nor
    // while the generator panel drives the source. The guard holds the window (and the Mode entries) until
    // the test routine returns, or, for a constant-frequency test that leaves the source on, until Stop.
    const ImmunityBusy::Guard busy(links_.busy, ImmunityWork::Test);
    // Another work holds the window, so Run does nothing.
    if (!busy.Held()) return;
    links_.host.SetLabel1(QString());
    links_.host.AddMemoLine(MessageText(314));
    // The flags are reset before dispatch, so a Stop, pause or direction left from the last test
    // cannot act on the new one.
    ImmunityStopRequested.Clear();
    ImmunityPaused = false;
    SweepUpward = true;
    AppliedSweepDirection = true;
    SetButtons(false, true, true, false);

    // The CDN page loads its calibration file afresh; without one the test does not start.
    if (links_.host.Page() == kPageCdn) {
        const auto path =
            ResolveImmunityFile({links_.host.CalibrationFolder()}, links_.host.TestValue(r::kCalibration));
        if (!path) {
            links_.dialogs.MessageDlg(MessageText(224), DialogKind::Error, buttons::kOk);
            return;
        }
        LoadCalibration(*path);
    }
    DispatchTest();
}

void ImmunityRun::DispatchTest() {
    const QString mode = links_.host.TestValue(r::kMode);
    // Mode must be exactly "sweep" or "constant"; any other text starts nothing.
    const bool sweep = mode == QLatin1String("sweep");
    if (!sweep && mode != QLatin1String("constant")) return;
    // The first measurement of the new test sets up the analyzer.
    callKind_ = 0;
    switch (links_.host.Page()) {
        case kPageCdn:
            sweep ? RunCalibratedLevelSweep(false) : StartCalibratedLevelPoint(false);
            break;
        case kPageBci:
            sweep ? RunCalibratedLevelSweep(links_.host.CurrentMonitoring())
                  : StartCalibratedLevelPoint(links_.host.CurrentMonitoring());
            break;
        case kPageIsoSm:
            // SM item 0 sends the profiled calibration levels. Any other item regulates forward
            // power after reloading the calibration table, whose mark column holds the
            // forward-power values.
            if (links_.host.SmItem() == 0) {
                sweep ? RunCurrentProfileSweep() : StartCurrentProfilePoint();
            } else {
                ReloadSelectedCalibration();
                sweep ? RunRegulatedForwardPowerSweep() : RunRegulatedForwardPowerPoint();
            }
            break;
        case kPageIsoCl:
            if (sweep) {
                // Only the swept ISO CL test draws the target curve.
                links_.host.DrawIsoTargetCurve();
                RunRegulatedCurrentSweep();
            } else {
                RunRegulatedCurrentPoint();
            }
            break;
        default:
            break;
    }
}

bool ImmunityRun::ActsOnTest() const {
    // A calibration or the forward-power run owns the source now, or the generator panel does: Stop
    // would switch it off under their regulation, which then drives the level to its maximum.
    const ImmunityWork work = links_.busy.Work();
    if (work == ImmunityWork::Calibration || work == ImmunityWork::ForwardPower) return false;
    return !links_.busy.GeneratorHoldsSource();
}

bool ImmunityRun::RunButtonsAct() const {
    return Connected() && ActsOnTest();
}

void ImmunityRun::BitBtn2Click() {
    // Pause acts only with a link and only on a test.
    if (!RunButtonsAct()) return;
    SetButtons(true, false, true, true);
    // Making AppliedSweepDirection differ from SweepUpward marks the pause. The sweep's pause loop
    // then goes back to the last frequency done, which is measured again after the resume.
    AppliedSweepDirection = !SweepUpward;
    ImmunityPaused = true;
}

void ImmunityRun::BitBtn3Click() {
    // Stop ends a test with the link gone too: a constant-frequency test would otherwise hold the
    // window and the Mode entries until the user connects again. What can no longer be reached is
    // not switched off, and the memo says so.
    if (!ActsOnTest()) return;
    links_.host.AddMemoLine(MessageText(243));
    // The stop token is set before the source goes off, so a loop waking from its wait ends
    // instead of sending the next level.
    ImmunityStopRequested.Stop();
    ImmunityPaused = false;
    StopSource();
    SetButtons(true, false, false, false);
    // A constant-frequency test that held the source ends here.
    links_.busy.ReleaseSource();
}

void ImmunityRun::EndWork() {
    // Ends whatever work holds the source, as on closing the window.
    switch (links_.busy.Work()) {
        case ImmunityWork::None:
            return;
        case ImmunityWork::Test:
            // A test stopped before still has its routine on the stack: the close switches the
            // source off all the same.
            if (!ImmunityStopRequested.Stopped())
                BitBtn3Click();
            else
                StopSource();
            return;
        case ImmunityWork::Calibration:
        case ImmunityWork::ForwardPower:
            // The memo line is written only for the first abort.
            if (!links_.calibrationAbort.Stopped()) links_.host.AddMemoLine(MessageText(225));
            links_.calibrationAbort.Stop();
            StopSource();
            return;
    }
}

bool ImmunityRun::TestUnwinding() const {
    // True only while a stopped test's routine is still returning.
    return links_.busy.Work() == ImmunityWork::Test && links_.busy.RoutineOnStack() &&
           ImmunityStopRequested.Stopped();
}

void ImmunityRun::BitBtn4Click() {
    if (!RunButtonsAct()) return;
    // AppliedSweepDirection takes the old direction, so the two differ. During a pause the sweep
    // then goes back to the last frequency; a running sweep simply steps the new way at its next
    // step.
    AppliedSweepDirection = SweepUpward;
    SweepUpward = !SweepUpward;
    links_.host.SetDirectionImage(SweepUpward ? kImageUpward : kImageDownward);
    links_.host.AddMemoLine(MessageText(SweepUpward ? 244 : 245));
}

// ---- Calibration look-ups -----------------------------------------------------------------------

QString ImmunityRun::InterpolateCalibrationLevel(const QString& frequency) {
    return Interpolate(CalibrationValue::Level, frequency);
}
QString ImmunityRun::InterpolateForwardPower(const QString& frequency) {
    return Interpolate(CalibrationValue::ForwardPower, frequency);
}
QString ImmunityRun::InterpolateBridgeCoupling(const QString& frequency) {
    return Interpolate(CalibrationValue::BridgeCoupling, frequency);
}

QString ImmunityRun::Interpolate(CalibrationValue value, const QString& frequency) {
    // Bridge coupling comes from the VSWR bridge table. Calibration level and forward power share
    // the calibration table: the level in p, forward power in mark.
    const FrepowTable& table = value == CalibrationValue::BridgeCoupling ? links_.tables.VswrBridgeTable
                                                                         : links_.tables.CalibrationTable;
    const int n = table.Count();
    // Points are numbered from 1 to Count.
    if (n == 0) return kError;
    const std::optional<qint64> f = ParsePlainInt64(frequency);
    if (!f) {
        links_.host.AddMemoLine(MessageText(229) + QStringLiteral(": ") + frequency);
        // A frequency that is no number has no level; "+1" would be sent as +1 dBm.
        return kError;
    }
    // A point frequency that cannot be read counts as 0 Hz.
    auto pointF = [&](int k) { return ParsePlainInt64(table[k].f.trimmed()).value_or(0); };
    auto pointY = [&](int k) {
        return NumberOf(value == CalibrationValue::ForwardPower ? table[k].mark : table[k].p);
    };
    const QString outOfRange = MessageText(230) + QStringLiteral(": ") + frequency + QStringLiteral("Hz");
    // A frequency outside the table is noted in the memo but still looked up; below the first
    // point no segment is found and Error follows.
    if (*f < pointF(1)) links_.host.AddMemoLine(outOfRange);
    if (*f > pointF(n)) links_.host.AddMemoLine(outOfRange);

    int found = 0;
    // Finds the segment with f_k <= f < f_k+1. A frequency equal to the last point matches none
    // and is handled below.
    for (int k = 1; k < n; ++k) {
        if (pointF(k) <= *f && *f < pointF(k + 1)) {
            found = k;
            break;
        }
    }
    // The forward-power check looks at the segment's lower point, or at the last point when no
    // segment was found.
    if (value == CalibrationValue::ForwardPower && std::isnan(pointY(found != 0 ? found : n))) {
        links_.dialogs.MessageDlg(MessageText(353), DialogKind::Error, buttons::kOk);
        return kError;
    }
    const bool generator = UsesGenerator();
    // Forward power and generator levels keep two decimals, the last point in general format.
    // Tracking-generator levels are rounded to whole dB, half away from zero, so -7.5 gives -8.
    auto format = [&](double y, bool lastPoint) {
        if (std::isnan(y)) return kError;
        if (value == CalibrationValue::ForwardPower || generator)
            return lastPoint ? FormatGeneral(y) : Fixed2(y);
        return QString::number(RoundHalfAway(y));
    };
    QString result = kError;
    if (found != 0) {
        const double x0 = static_cast<double>(pointF(found));
        const double x1 = static_cast<double>(pointF(found + 1));
        // Example: points 1000000 Hz at -10 and 2000000 Hz at -6. 1500000 Hz gives -8, sent as
        // "-8.00" to a generator or "-8" to the tracking generator.
        const double y =
            immunity::InterpolateLinear(static_cast<double>(*f), pointY(found + 1), pointY(found), x1, x0);
        result = format(y, false);
    }
    // Exactly at the last point its own value is taken; above it the result stays Error.
    if (*f == pointF(n)) result = format(pointY(n), true);
    return result;
}

// ---- Shared rules -------------------------------------------------------------------------------

QString ImmunityRun::ProfiledLevel(const QString& calibratedLevel, qint64 f) const {
    const double p = NumberOf(calibratedLevel);
    // The same conversion as RampTargetDbm, from a text and to two decimals: -2.6 dBm below 1 MHz
    // becomes about -12.14 dBm.
    const double iCal = std::sqrt(std::pow(10.0, p / 10) / 50 * 0.001) * 1000;
    const double i = IsoCurrentProfile(iCal, f);
    return Fixed2(20 * Log10(i) + 10 * Log10(50) - 30);
}

double ImmunityRun::ProbeLevel(qint64 f) const {
    const ChartSeries& probe = links_.mainChart.Series(static_cast<int>(ChartRole::CurrentProbe));
    // The probe series is looked up in kHz: 1500499 Hz reads the value at 1500 kHz.
    return SeriesValueAt(probe, RoundHalfAway64(static_cast<double>(f) / 1000));
}

QString ImmunityRun::ActualValueText(const QString& mark, qint64 f) const {
    const CurrentFromReading c = CurrentFromReadingDbm(NumberOf(mark), ProbeLevel(f));
    return QStringLiteral(" actual value ") + Fixed2(c.currentMa) + QStringLiteral("mA ") +
           Fixed2(c.powerDbm) + QStringLiteral("dBm");
}

void ImmunityRun::FirstMeasurementSetUp(double& level) {
    // Before the first regulated reading: zero span, a short settle, the source's limits copied,
    // and the level set to the minimum, so regulation climbs from the bottom.
    links_.commands.SetAnalyzerSpan(QStringLiteral("0"));
    DelayMs(kSpanSettleMs, false);
    links_.source.CopyLimits();
    level = links_.source.MinLevel();
}

bool ImmunityRun::RegulateLevel(qint64 f, double target, double& level, const Regulation& rule,
                                frepow& result) {
    auto showLevel = [&] {
        links_.host.SetLabel1(QStringLiteral("TG ") + Fixed2(level) + QStringLiteral("dBm"));
    };
    auto measure = [&](int variant) {
        // Every reading after the first is made with callKind 1, which skips the analyzer set-up.
        result = links_.measurements.MeasureImmunityPoint(variant, f, callKind_, target, level,
                                                          ImmunityStopRequested);
        callKind_ = 1;
    };
    auto deviation = [&] {
        // With a generator the fractional deviation dvf is judged. The tracking generator only
        // moves in whole dB, so its rounded dv is judged against 1 dB.
        return UsesGenerator() ? std::fabs(static_cast<double>(result.dvf)) : std::abs(result.dv);
    };
    showLevel();
    measure(0);
    double d = deviation();
    // Example with {0.3, 0.5, 0}: a generator reading 0.4 dB off is corrected, and later readings
    // are accepted within 0.5 dB. A tracking generator stops once it is 1 dB off or better.
    double tolerance = UsesGenerator() ? rule.firstTolerance : 1.0;
    // A Stop taken in during a reading has switched the source off: no correction may follow it,
    // since the correction sends its level and switches the output on again.
    for (int corrections = 0;
         corrections < kMaxCorrections && tolerance < d && !ImmunityStopRequested.Stopped(); ++corrections) {
        const double next = NumberOf(result.p);
        // A proposal that cannot be read keeps the previous level.
        if (!std::isnan(next)) level = next;
        showLevel();
        measure(rule.correctionVariant);
        d = deviation();
        tolerance = UsesGenerator() ? rule.laterTolerance : 1.0;
    }
    // level holds the last level sent; the sweep takes its next start from result.p.
    return !ImmunityStopRequested.Stopped();
}

void ImmunityRun::DwellWait(int dwellMs, bool withLine) {
    // The line gives the dwell in seconds with two decimals.
    if (withLine)
        links_.host.AddMemoLine(MessageText(315) + QLatin1Char(' ') + Fixed2(dwellMs / 1000.0) +
                                QLatin1Char('s'));
    for (int k = 0; k < DwellSteps(dwellMs); ++k)
        if (WaitMs(kDwellSliceMs, true, ImmunityStopRequested) == WaitEnd::Stopped) return;
}

void ImmunityRun::EndOfRegulatedTest(double level, const QString& labelPrefix) {
    // Source off, the end line, the last level with "TG: off" on the label, and the buttons back
    // to idle.
    SourceOff();
    links_.host.AddMemoLine(MessageText(241));
    links_.host.SetLabel1(labelPrefix + Fixed2(level) + QStringLiteral("dBm") + QStringLiteral(" TG: off"));
    ResetImmunityButtons();
}

void ImmunityRun::RefuseRow(int row) {
    // The rows read here belong to list 2. The memo names the row's key and its text, and the
    // window goes back to idle.
    const ImmunityRowRule* rule = FindImmunityRowRule(2, row);
    links_.host.AddMemoLine(MessageText(immunity_run_text::kRowNotWhole) + QLatin1Char(' ') +
                            QString::fromLatin1(rule != nullptr ? rule->key : "") + QStringLiteral(": ") +
                            links_.host.TestValue(row));
    ResetImmunityButtons();
}

template <typename Parse>
auto ImmunityRun::WholeRow(int row, Parse parse) -> decltype(parse(QString())) {
    // parse returns an optional; an empty one refuses the row, and the caller stops there.
    auto value = parse(links_.host.TestValue(row));
    if (!value) RefuseRow(row);
    return value;
}

bool ImmunityRun::ReadLevelMa(double& levelMa) {
    const QString text = links_.host.TestValue(r::kLevelMa);
    // Takes the text as a number if it can; otherwise a box appears and the buttons go back to
    // idle.
    if (TryStrToFloatDotComma(text, levelMa)) return true;
    // The test cannot start; the window goes back to idle instead of staying half-running.
    links_.dialogs.MessageDlg(MessageText(immunity_run_text::kLevelNotNumber) + QLatin1Char(' ') + text,
                              DialogKind::Error, buttons::kOk);
    ResetImmunityButtons();
    return false;
}

void ImmunityRun::ApplyCalibratedLevel(qint64 f, const QString& level, bool first, bool outputOn) {
    ImmunityRunCommands& c = links_.commands;
    // The tracking generator follows the analyzer's centre frequency; zero span is set on the
    // first point only.
    if (!UsesGenerator()) {
        if (first) {
            c.SetAnalyzerSpan(QStringLiteral("0"));
            DelayMs(kSpanSettleMs, false);
        }
        c.SetAnalyzerCenterFrequency(QString::number(f));
        // Profiles flagged for it need continuous sweep for the tracking generator to follow.
        if (c.Profile().continuousForTrackingGenerator) c.SetAnalyzerContinuousOn();
        c.SetTrackingGeneratorLevel(level);
    } else {
        // AM is set on the first point only; outputOn decides whether the level command also
        // switches the output on.
        if (first) c.GeneratorAmEnabled() ? c.SetGeneratorAmOn() : c.SetGeneratorAmOff();
        c.SetGeneratorFrequency(QString::number(f));
        c.SetGeneratorLevel(level, outputOn);
    }
}

// ---- Single-frequency tests ---------------------------------------------------------------------

void ImmunityRun::StartCalibratedLevelPoint(bool currentMonitoring) {
    StartConstantPoint(currentMonitoring, false);
}

void ImmunityRun::StartCurrentProfilePoint() {
    StartConstantPoint(false, true);
}

void ImmunityRun::StartConstantPoint(bool currentMonitoring, bool profiled) {
    // Only Stop stays enabled while the point is set.
    SetButtons(false, false, true, false);
    // With an empty table the memo says so, and Pause, Stop and Change are enabled.
    if (links_.tables.CalibrationTable.Count() == 0) {
        links_.host.AddMemoLine(MessageText(224));
        SetButtons(false, true, true, true);
        return;
    }
    const QString fText = links_.host.TestValue(r::kConstant);
    const QString calibrated = InterpolateCalibrationLevel(fText);
    // With no level the memo says so and the source goes off; the buttons are left as set above.
    if (calibrated == kError) {
        links_.host.AddMemoLine(MessageText(231));
        SourceOff();
        return;
    }
    // Interpolate has already refused a text that is no number, so the 0 fallback is not reached
    // here.
    const qint64 f = ParsePlainInt64(fText).value_or(0);
    const QString level = profiled ? ProfiledLevel(calibrated, f) : calibrated;
    ImmunityRunCommands& c = links_.commands;
    if (!UsesGenerator()) {
        c.SetAnalyzerSpan(QStringLiteral("0"));
        c.SetAnalyzerCenterFrequency(fText);
        c.SetTrackingGeneratorLevel(level);
    } else {
        c.GeneratorAmEnabled() ? c.SetGeneratorAmOn() : c.SetGeneratorAmOff();
        c.SetGeneratorFrequency(fText);
        c.SetGeneratorLevel(level, true);
    }
    QString actual;
    if (currentMonitoring) {
        // With current monitoring, the point is measured once with its own level as target and
        // kind 0, so the analyzer is set up for this reading.
        const double l = NumberOf(level);
        const frepow point = links_.measurements.MeasureImmunityPoint(0, f, 0, l, l, ImmunityStopRequested);
        callKind_ = 1;
        // Stopped inside the measurement: Stop has switched the source off and reset the buttons.
        if (ImmunityStopRequested.Stopped()) return;
        actual = ActualValueText(point.mark, f);
    }
    links_.host.AddMemoLine(MessageText(232) + QLatin1Char(' ') + InsertThousandDots(fText) +
                            QStringLiteral("Hz ") + level + QStringLiteral("dBm") + actual);
    links_.host.SetLabel2(QStringLiteral("Freq: ") + InsertThousandDots(fText) + QStringLiteral("Hz ") +
                          level + QStringLiteral("dBm"));
    SetButtons(false, false, true, false);
    // The source stays on after the routine: the test holds the window until Stop.
    links_.busy.KeepSource();
}

namespace {
// e comes from MeasureImmunityPoint: 0 in range, -1 proposal at the minimum, 1 at the maximum or
// failed.
QString PointVerdict(int e) {
    return e == 0 ? QStringLiteral("ok") : e == -1 ? QStringLiteral("lo") : QStringLiteral("hi");
}
QString SweepVerdict(int e) {
    // In the sweeps, e = -1 reads "too high" (the reading exceeds the target even at the minimum),
    // and e = 1 reads "too low".
    return e == 0 ? QStringLiteral("ok") : e == -1 ? QStringLiteral("too high") : QStringLiteral("too low");
}
}  // namespace

void ImmunityRun::RunRegulatedCurrentPoint() {
    // The rows are read in order, and the first one that cannot be read ends the test with its
    // memo line.
    const std::optional<qint64> f = WholeRow(r::kConstant, ParsePlainInt64);
    if (!f) return;
    const std::optional<int> dwellS = WholeRow(r::kDwell, ParsePlainInt);
    if (!dwellS) return;
    double levelMa = 0;
    if (!ReadLevelMa(levelMa)) return;
    double level = 0;
    FirstMeasurementSetUp(level);
    // The target current follows the ISO profile at f and is turned into dBm through the probe
    // factor.
    const double targetMa = IsoCurrentProfile(levelMa, *f);
    const double target = CurrentTargetDbm(targetMa, ProbeLevel(*f));
    frepow result;
    // A Stop during regulation returns here; Stop has already switched the source off and reset
    // the buttons.
    if (!RegulateLevel(*f, target, level, {0.3, 0.5, 0}, result)) return;
    const double reading = NumberOf(result.mark);
    const CurrentFromReading actual = CurrentFromReadingDbm(reading, ProbeLevel(*f));
    links_.host.AddMemoLine(Dots(*f) + QStringLiteral("Hz ") + QStringLiteral("[Target Value ") +
                            Fixed2(targetMa) + QStringLiteral("mA ") + QStringLiteral("Actual Value ") +
                            Fixed2(actual.currentMa) + QStringLiteral("mA]") +
                            QStringLiteral(" [Target Value ") + Fixed2(target) + QStringLiteral("dBm ") +
                            QStringLiteral("Actual Value ") + Fixed2(reading) + QStringLiteral("dBm]") +
                            QLatin1Char(' ') + PointVerdict(result.e));
    // The dwell follows the log line, then the source goes off.
    DwellWait(DwellMs(*dwellS), true);
    EndOfRegulatedTest(level, QStringLiteral("TG: "));
}

void ImmunityRun::RunRegulatedForwardPowerPoint() {
    const std::optional<qint64> f = WholeRow(r::kConstant, ParsePlainInt64);
    if (!f) return;
    const std::optional<int> dwellS = WholeRow(r::kDwell, ParsePlainInt);
    if (!dwellS) return;
    double level = 0;
    // Set-up runs before the forward power is looked up, so a missing value ends the test after
    // zero span, with no level sent to the source yet.
    FirstMeasurementSetUp(level);
    const QString forward = InterpolateForwardPower(QString::number(*f));
    if (forward == kError) {
        links_.dialogs.MessageDlg(MessageText(350), DialogKind::Error, buttons::kOk);
        return;
    }
    const QString couplingText = InterpolateBridgeCoupling(QString::number(*f));
    // Without a bridge table the coupling is 0 dB. The target adds the coupling, and the reported
    // actual value subtracts it again.
    const double coupling = couplingText == kError ? 0.0 : NumberOf(couplingText);
    const double target = NumberOf(forward) + coupling;
    frepow result;
    // Corrections here use variant 1, the averaging read.
    if (!RegulateLevel(*f, target, level, {0.3, 0.5, 1}, result)) return;
    links_.host.AddMemoLine(Dots(*f) + QStringLiteral("Hz ") + QStringLiteral(" [Target Value ") +
                            Fixed2(NumberOf(forward)) + QStringLiteral("dBm ") +
                            QStringLiteral("Actual Value ") + Fixed2(NumberOf(result.mark) - coupling) +
                            QStringLiteral("dBm]") + QLatin1Char(' ') + PointVerdict(result.e));
    DwellWait(DwellMs(*dwellS), true);
    EndOfRegulatedTest(level, QStringLiteral("TG: "));
}

// ---- Sweeps -------------------------------------------------------------------------------------

struct ImmunityRun::SweepState {
    qint64 start = 0;
    qint64 stop = 0;
    int step = 0;
    int dwellMs = 0;
    qint64 f = 0;
    // The frequency of the last step done; a pause or a direction change goes back to it.
    qint64 fLast = 0;
    QString level;         // the level text of the calibrated-level and profile sweeps
    double regulated = 0;  // L of the regulated sweeps
    double levelMa = 0;    // "Level [mA]" of the closed-loop sweep
    // True until the first step, which sets span or AM and switches the output on.
    bool first = true;
};

void ImmunityRun::RunCalibratedLevelSweep(bool currentMonitoring) {
    RunSweep(Sweep::CalibratedLevel, currentMonitoring);
}
void ImmunityRun::RunCurrentProfileSweep() {
    RunSweep(Sweep::CurrentProfile, false);
}
void ImmunityRun::RunRegulatedCurrentSweep() {
    RunSweep(Sweep::RegulatedCurrent, false);
}
void ImmunityRun::RunRegulatedForwardPowerSweep() {
    RunSweep(Sweep::RegulatedForwardPower, false);
}

namespace {
// A step below 1 % never leaves its frequency: it counts as no usable step.
std::optional<int> ReadStep(const QString& text) {
    const std::optional<int> step = ParsePlainInt(text);
    if (step && *step < 1) return std::nullopt;
    return step;
}
}  // namespace

void ImmunityRun::RunSweep(Sweep sweep, bool monitoring) {
    const bool regulated = sweep == Sweep::RegulatedCurrent || sweep == Sweep::RegulatedForwardPower;
    // Only the open-loop sweeps need the calibration table up front; the regulated forward-power
    // sweep looks its values up at each step.
    if (!regulated && links_.tables.CalibrationTable.Count() == 0) {
        links_.host.AddMemoLine(MessageText(242));
        return;
    }
    // A regulated sweep starts with an empty measured curve.
    if (regulated) links_.isoChart.Series(kIsoMeasuredSeries).Clear();
    SweepState s;
    // Rows are read in order, and the first one that cannot be read refuses the sweep.
    const std::optional<qint64> start = WholeRow(r::kStartSweep, ParsePlainInt64);
    if (!start) return;
    const std::optional<qint64> stop = WholeRow(r::kStopSweep, ParsePlainInt64);
    if (!stop) return;
    const std::optional<int> step = WholeRow(r::kStepSweep, ReadStep);
    if (!step) return;
    const std::optional<int> dwell = WholeRow(r::kDwell, ParsePlainInt);
    if (!dwell) return;
    if (sweep == Sweep::RegulatedCurrent && !ReadLevelMa(s.levelMa)) return;
    s.start = *start;
    s.stop = *stop;
    s.step = *step;
    s.dwellMs = DwellMs(*dwell);
    s.f = s.fLast = s.start;
    // The bar spans start to stop in the unit ProgressValue picks for the stop.
    links_.host.SetProgressRange(ProgressValue(s.start, s.stop), ProgressValue(s.stop, s.stop));
    links_.host.SetProgressPosition(ProgressValue(s.start, s.stop));
    // The forward-power sweep never goes back after a pause or a direction change.
    const bool repeatsAfterPause = sweep != Sweep::RegulatedForwardPower;
    auto applyDirection = [&] {
        if (repeatsAfterPause && SweepUpward != AppliedSweepDirection) {
            AppliedSweepDirection = SweepUpward;
            s.f = s.fLast;
        }
    };

    for (;;) {
        // The loop ends once f leaves [start, stop] or a Stop is pending; a start above stop runs
        // no step and goes straight to the end steps.
        if (s.f > s.stop || s.f < s.start || ImmunityStopRequested.Stopped()) break;
        if (ImmunityPaused) {
            // A pause switches the source off unless the window keeps it on; the label shows the
            // frequency and level where the sweep stands.
            const bool keepOn = links_.host.TgOnDuringPause();
            if (!keepOn) SourceOff();
            links_.host.AddMemoLine(MessageText(keepOn ? 234 : 233));
            const QString tail = keepOn ? QStringLiteral(" TG: on") : QStringLiteral(" TG: off");
            if (regulated)
                links_.host.SetLabel1(QStringLiteral("Freq: ") + Dots(s.f) + QStringLiteral("Hz ") +
                                      Fixed2(s.regulated) + QStringLiteral("dBm") + tail);
            else
                links_.host.SetLabel2(QStringLiteral("Freq: ") + Dots(s.fLast) + QStringLiteral("Hz ") +
                                      s.level + QStringLiteral("dBm") + tail);
            applyDirection();
            // The pause waits in slices. A Stop there returns at once, since Stop has already
            // switched the source off and reset the buttons.
            while (ImmunityPaused) {
                if (WaitMs(kPauseSliceMs, true, ImmunityStopRequested) == WaitEnd::Stopped) return;
                applyDirection();
            }
            if (ImmunityStopRequested.Stopped()) return;
            // After a pause the source is switched on again, whether or not it was switched off.
            SourceOn();
        }
        // Step and dwell are read again before every step, so edits made while sweeping take
        // effect; an edit that cannot be read keeps the previous value.
        if (const auto again = ReadStep(links_.host.TestValue(r::kStepSweep))) s.step = *again;
        if (const auto again = ParsePlainInt(links_.host.TestValue(r::kDwell))) s.dwellMs = DwellMs(*again);

        bool endSteps = true;
        // A failed step ends the sweep; endSteps tells whether the source still has to go off here
        // or a Stop has already done it.
        if (!SweepStep(sweep, monitoring, s, endSteps)) {
            if (endSteps) SweepEndSteps(sweep, s);
            return;
        }
        if (ImmunityStopRequested.Stopped()) break;
        // Reaching stop ends the sweep after its step. NextSweepFrequency clamps to stop, so an
        // upward sweep always ends on it: 1000000 to 1150000 at 10 % runs 1000000, 1100000,
        // 1150000.
        if (s.f == s.stop) break;
        s.fLast = s.f;
        s.f = NextSweepFrequency(s.f, s.step, SweepUpward, s.stop);
        links_.host.SetProgressPosition(ProgressValue(s.f, s.stop));
    }
    SweepEndSteps(sweep, s);
}

bool ImmunityRun::SweepStep(Sweep sweep, bool monitoring, SweepState& s, bool& endSteps) {
    const QString fText = QString::number(s.f);
    if (sweep == Sweep::CalibratedLevel || sweep == Sweep::CurrentProfile) {
        // Open loop: the level comes from the calibration table and is profiled on the
        // current-profile sweep.
        QString level = InterpolateCalibrationLevel(fText);
        if (level == kError) {
            links_.host.AddMemoLine(MessageText(231));
            SourceOff();
            endSteps = true;
            return false;
        }
        if (sweep == Sweep::CurrentProfile) level = ProfiledLevel(level, s.f);
        s.level = level;
        // Only the first step sets span or AM and switches the output on.
        ApplyCalibratedLevel(s.f, level, s.first, s.first);
        QString actual;
        if (monitoring) {
            const double l = NumberOf(level);
            const frepow point =
                links_.measurements.MeasureImmunityPoint(0, s.f, callKind_, l, l, ImmunityStopRequested);
            callKind_ = 1;
            // Stopped before the measurement's level: Stop has switched the source off and reset
            // the buttons, and the step has no reading to write.
            if (ImmunityStopRequested.Stopped() && !PointMeasured(point)) {
                endSteps = false;
                return false;
            }
            actual = ActualValueText(point.mark, s.f);
        }
        // Measured or not, the first-step set-up is done by now.
        s.first = false;
        links_.host.AddMemoLine(TimeOfDay() + QLatin1Char(' ') + MessageText(240) + QLatin1Char(' ') +
                                Dots(s.f) + QStringLiteral("Hz ") + level + QStringLiteral("dBm") + actual);
        links_.host.SetLabel2(QStringLiteral("Freq: ") + Dots(s.f) + QStringLiteral("Hz ") + level +
                              QStringLiteral("dBm"));
        DwellWait(s.dwellMs, false);
        return true;
    }

    // The first regulated step starts from the minimum level after its set-up.
    if (s.first) FirstMeasurementSetUp(s.regulated);
    s.first = false;
    double target = 0;
    double targetMa = 0;
    double coupling = 0;
    QString forward;
    if (sweep == Sweep::RegulatedCurrent) {
        double levelMa = 0;
        // Level mA is read again at each step; an edit that cannot be read keeps the previous
        // value.
        if (TryStrToFloatDotComma(links_.host.TestValue(r::kLevelMa), levelMa)) s.levelMa = levelMa;
        targetMa = IsoCurrentProfile(s.levelMa, s.f);
        target = CurrentTargetDbm(targetMa, ProbeLevel(s.f));
    } else {
        forward = InterpolateForwardPower(fText);
        if (forward == kError) {
            links_.dialogs.MessageDlg(MessageText(350), DialogKind::Error, buttons::kOk);
            // The source must not keep driving the amplifier after the box: the end steps.
            endSteps = true;
            return false;
        }
        const QString couplingText = InterpolateBridgeCoupling(fText);
        coupling = couplingText == kError ? 0.0 : NumberOf(couplingText);
        target = NumberOf(forward) + coupling;
    }
    frepow result;
    // The first reading is accepted within 0.5 dB and corrections within 0.3 dB with a generator;
    // the tracking generator always uses 1 dB.
    if (!RegulateLevel(s.f, target, s.regulated, {0.5, 0.3, 0}, result)) {
        endSteps = false;
        return false;
    }
    // A signal generator starts the next step 1 dB lower, so it approaches from below.
    const double next = NumberOf(result.p);
    // Example: a generator proposal of -12.40 starts the next step at -13.40, while the tracking
    // generator starts at the proposal itself.
    if (!std::isnan(next)) s.regulated = next - (UsesGenerator() ? 1.0 : 0.0);
    const QString verdict = SweepVerdict(result.e);
    const double reading = NumberOf(result.mark);
    if (sweep == Sweep::RegulatedCurrent) {
        const CurrentFromReading actual = CurrentFromReadingDbm(reading, ProbeLevel(s.f));
        // A reading that is no number has no current to plot.
        if (std::isfinite(actual.currentMa))
            links_.isoChart.Series(kIsoMeasuredSeries)
                .AddXY(static_cast<double>(s.f), actual.currentMa, QColor(0, 128, 0));
        links_.host.AddMemoLine(Dots(s.f) + QStringLiteral("Hz ") + QStringLiteral("[Target Value ") +
                                Fixed2(targetMa) + QStringLiteral("mA ") + QStringLiteral("Actual Value ") +
                                Fixed2(actual.currentMa) + QStringLiteral("mA]") +
                                QStringLiteral(" [Target Value ") + Fixed2(target) + QStringLiteral("dBm ") +
                                QStringLiteral("Actual Value ") + Fixed2(reading) + QStringLiteral("dBm]") +
                                QLatin1Char(' ') + verdict);
    } else {
        links_.host.AddMemoLine(Dots(s.f) + QStringLiteral("Hz ") + QStringLiteral(" [Target Value ") +
                                Fixed2(NumberOf(forward)) + QStringLiteral("dBm ") +
                                QStringLiteral("Actual Value ") + Fixed2(reading - coupling) +
                                QStringLiteral("dBm]") + QLatin1Char(' ') + verdict);
    }
    // The dwell line follows the log line.
    DwellWait(s.dwellMs, true);
    return true;
}

void ImmunityRun::SweepEndSteps(Sweep sweep, const SweepState& s) {
    // Source off, the end line, and the buttons back to idle. The open-loop sweeps show their
    // frequency and level text, the regulated ones the regulated level.
    SourceOff();
    links_.host.AddMemoLine(MessageText(241));
    if (sweep == Sweep::CalibratedLevel || sweep == Sweep::CurrentProfile)
        links_.host.SetLabel2(QStringLiteral("Freq: ") + Dots(s.f) + QStringLiteral("Hz ") + s.level +
                              QStringLiteral("dBm") + QStringLiteral(" TG: off"));
    else
        links_.host.SetLabel1(QStringLiteral("TG ") + Fixed2(s.regulated) + QStringLiteral("dBm") +
                              QStringLiteral(" TG: off"));
    ResetImmunityButtons();
}

// ---- Forward-power run --------------------------------------------------------------------------

void ImmunityRun::MeasureForwardPower() {
    // Starts only when no other work holds the window and a link exists.
    if (!links_.busy.CanStart()) return;
    if (!Connected()) {
        links_.dialogs.MessageDlg(MessageText(9), DialogKind::Error, buttons::kOk);
        return;
    }
    const ImmunityBusy::Guard busy(links_.busy, ImmunityWork::ForwardPower);
    StopToken& abort = links_.calibrationAbort;
    // The abort token is cleared for this run; Abort Calibration and closing the window set it.
    abort.Clear();
    links_.host.AddMemoLine(MessageText(250));
    // Save stays disabled until the run ends.
    links_.host.SetSaveEnabled(false);
    FrepowTable& forward = links_.tables.ForwardPowerTable;
    // The table is emptied first, so a run with no calibration points leaves it empty.
    forward.SetCount(0);
    const FrepowTable& calibration = links_.tables.CalibrationTable;
    const int n = calibration.Count();
    if (n == 0) {
        links_.host.AddMemoLine(MessageText(242));
        return;
    }
    QString level;
    qint64 f = 0;
    // One forward-power point per calibration point, at the calibration's own frequency and level
    // text.
    for (int i = 1; i <= n && !abort.Stopped(); ++i) {
        level = calibration[i].p;
        f = ParsePlainInt64(calibration[i].f.trimmed()).value_or(0);
        // The first point sets span or AM and switches the output on; later points only change
        // frequency and level.
        ApplyCalibratedLevel(f, level, i == 1, i == 1);
        // "Abort Calibration" in the settling or before the measurement's level ends the run before
        // the next level; a point measured to its end is written, and the loop ends at its head.
        // The off below is the next thing the source gets.
        if (WaitMs(kForwardPowerSettleMs, true, abort) == WaitEnd::Stopped) break;
        const double l = NumberOf(level);
        // Kind 0 on the first point sets up the analyzer for the run.
        const frepow point = links_.measurements.MeasureImmunityPoint(0, f, i == 1 ? 0 : 1, l, l, abort);
        // Stopped before its level: nothing measured, nothing written.
        if (abort.Stopped() && !PointMeasured(point)) break;
        double w = NumberOf(point.mark);
        const QString coupling = InterpolateBridgeCoupling(QString::number(f));
        // Without a bridge table the reading is stored as it is; otherwise the coupling at f is
        // subtracted.
        if (coupling != kError) w -= NumberOf(coupling);
        forward[i].f = QString::number(f);
        forward[i].p = level;
        forward[i].mark = Fixed2(w);
        // The count grows with every point written, so an aborted run keeps the points measured
        // before the abort.
        forward.SetCount(i);
        links_.host.AddMemoLine(TimeOfDay() + QLatin1Char(' ') + MessageText(240) + QLatin1Char(' ') +
                                Dots(f) + QStringLiteral("Hz ") + level + QStringLiteral("dBm") +
                                QStringLiteral(" FWD ") + Fixed2(w) + QStringLiteral("dBm"));
    }
    // The source goes off after an abort too, and the label shows the last point tried.
    SourceOff();
    links_.host.SetSaveEnabled(true);
    links_.host.AddMemoLine(MessageText(252));
    links_.host.AddMemoLine(MessageText(241));
    links_.host.SetLabel2(QStringLiteral("Freq: ") + Dots(f) + QStringLiteral("Hz ") + level +
                          QStringLiteral("dBm") + QStringLiteral(" TG: off"));
    ResetImmunityButtons();
}

}  // namespace quorvel
