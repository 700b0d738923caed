// The generator panel's power pulse, manual stepping, dBm read-out and marks.
#include <QSaveFile>

#include "applications/generator_boxes.h"
#include "applications/generator_panel.h"
#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/number_format.h"
#include "core/utils_freq.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/commands_analyzer.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

// Indices into the message catalogue, turned into text by MessageText; kGeneratorMode is the
// AppMode value under which Timer1Timer updates the read-out.
constexpr int kNoDeviceMessage = 9;
constexpr int kRampSetupError = 43;
constexpr int kManualFreqError = 46;
constexpr int kSaveFileTitle = 275;
constexpr int kGeneratorMode = 3;

// Fixed texts that go straight into Memo1 through AddMessage rather than through the catalogue.
const QString kFreqStepWarning = QStringLiteral("Warning: manual stepping freq value error");
const QString kAmpStepWarning = QStringLiteral("Warning: manual stepping amp value error");
const QString kDbmRangeWarning = QStringLiteral("Warning: dBm value out of range");

QString Name(const char* name) {
    return QString::fromLatin1(name);
}

// Generator levels go out with two decimals and '.' as the separator, e.g. for the ramp steps and
// for manual stepping.
QString GeneratorLevelText(double level) {
    return FormatFixed(level, 2, 10, QLatin1Char('.'));
}

// The tracking generator only gets a whole number, rounded by RoundHalfAway.
QString TrackingLevelText(double level) {
    return QString::number(RoundHalfAway(level));
}

}  // namespace

// ---- power pulse ------------------------------------------------------------------------------

void GeneratorPanel::RunPowerPulse() {
    // Every box is parsed before anything is checked, so one error message covers all of them; a
    // box that does not parse gives an empty optional.
    auto number = [this](const char* box) { return ParsePlainInt(Text(Name(box))); };
    const std::optional<int> t0 = number(pulse::kT0), t1 = number(pulse::kT1), t2 = number(pulse::kT2),
                             t3 = number(pulse::kT3), t4 = number(pulse::kT4);
    const std::optional<int> stepUp = number(pulse::kStepUp), stepDown = number(pulse::kStepDown);
    // FreqTextToIntHz gives "?" for text it cannot read; a readable frequency is written back with
    // thousand dots before any range check.
    const QString hz = FreqTextToIntHz(Text(Name(pulse::kFreq)));
    const std::optional<int> low = number(pulse::kLow), high = number(pulse::kHigh);
    // The level boxes lose an earlier red mark first; when a box does not parse, no box turns red
    // and only the message shows.
    SetRed(Name(pulse::kLow), false);
    SetRed(Name(pulse::kHigh), false);
    // Any unreadable box ends the pulse button's action at once, before a single command reaches
    // the source.
    if (!t0 || !t1 || !t2 || !t3 || !t4 || !stepUp || !stepDown || hz == QLatin1String("?") || !low ||
        !high) {
        ShowError(MessageText(kRampSetupError));
        EndAction(kPowerPulseButton);
        return;
    }
    SetText(Name(pulse::kFreq), InsertThousandDots(hz));

    // The nine boxes that can be refused, each with its test.
    auto outsideLevels = [this](int v) { return v < source_.MinLevel() || v > source_.MaxLevel(); };
    auto outsideSteps = [this](int v) { return v < source_.MinRampSteps || v > source_.MaxRampSteps; };
    // Each pair is a box name and whether it is refused; the same list later clears the red marks.
    const std::array<std::pair<const char*, bool>, 9> checks = {{
        {pulse::kT0, *t0 < 0},
        {pulse::kT1, *t1 < 0},
        {pulse::kT2, *t2 < 0},
        {pulse::kT3, *t3 < 0},
        {pulse::kT4, *t4 < 0},
        {pulse::kStepUp, outsideSteps(*stepUp)},
        {pulse::kStepDown, outsideSteps(*stepDown)},
        {pulse::kLow, *low >= *high || outsideLevels(*low)},
        {pulse::kHigh, outsideLevels(*high)},
    }};
    // Every refused box turns red, not only the first one found.
    bool refused = false;
    for (const auto& [box, bad] : checks) {
        if (bad) SetRed(Name(box), true);
        refused = refused || bad;
    }
    // The red marks last only while the error shows: after ShowError and EndAction all nine boxes
    // are cleared again.
    if (refused) {
        ShowError(MessageText(kRampSetupError));
        EndAction(kPowerPulseButton);
        for (const auto& check : checks) SetRed(Name(check.first), false);
        return;
    }

    AnalyzerCommands& c = source_.Commands();
    const AnalyzerProfile& profile = source_.Profile();
    // Source setup happens once per pulse, not per cycle: zero span first if the profile asks,
    // then the frequency, on the generator or as the analyzer's centre.
    if (profile.zeroSpanBeforeTrackingStep) c.SetAnalyzerSpan(QStringLiteral("0"));
    if (source_.UsesGenerator())
        c.SetGeneratorFrequency(hz);
    else
        c.SetAnalyzerCenterFrequency(hz);
    // The result of setting the sweep time is discarded.
    if (const char* sweep = profile.sweepTimeAfterTrackingStep)
        (void)c.SetAnalyzerSweepTime(QLatin1String(sweep));

    // Only this button's stop click ends the pulse (GeneratorRunning may belong to a later action).
    const auto active = [this] { return GeneratorButtonState[kPowerPulseButton] == 1; };
    // A periodic pulse repeats whole cycles until its button is no longer active; a one-shot pulse
    // runs a single cycle.
    if (periodic_) {
        do {
            RunPowerPulseCycle(*low, *high);
            // With a ramp-down time of 0 no wait dispatches events: take the stop click in here.
            if (active() && ProcessMessages(RoutineStop(kPowerPulseButton)) == WaitEnd::Stopped) break;
        } while (active());
    } else {
        RunPowerPulseCycle(*low, *high);
    }
    // Still active means the pulse ended by itself (one-shot, or the token stopped by another
    // action or the close), so the routine ends its own action.
    if (active()) EndAction(kPowerPulseButton);
    // An action started after the stop click drives the source now.
    if (OtherActionActive(kPowerPulseButton)) return;
    // Only when no later action owns the source does the pulse clear GeneratorRunning and switch
    // the source off.
    GeneratorRunning = false;
    SwitchSourceOff();
}

// One cycle: low level, hold t0, ramp up over t1 in stepUp steps, hold t2, ramp down over t3 in
// stepDown steps, hold t4. With low -20, high 0, stepUp 4 and t1 1000, each step waits 250 ms and
// sends -15, -10, -5, 0.
void GeneratorPanel::RunPowerPulseCycle(int low, int high) {
    // The times and step counts were checked at the start; the boxes are locked while it runs.
    const int t0 = ParsePlainInt(Text(Name(pulse::kT0))).value_or(0);
    const int t1 = ParsePlainInt(Text(Name(pulse::kT1))).value_or(0);
    const int t2 = ParsePlainInt(Text(Name(pulse::kT2))).value_or(0);
    const int t3 = ParsePlainInt(Text(Name(pulse::kT3))).value_or(0);
    const int t4 = ParsePlainInt(Text(Name(pulse::kT4))).value_or(0);
    // Step counts are at least 1, so the divisions by stepUp and stepDown below never divide by
    // zero.
    const int stepUp = std::max(1, ParsePlainInt(Text(Name(pulse::kStepUp))).value_or(1));
    const int stepDown = std::max(1, ParsePlainInt(Text(Name(pulse::kStepDown))).value_or(1));
    AnalyzerCommands& c = source_.Commands();
    const bool generator = source_.UsesGenerator();
    // Ramp levels go out with flag 0 and, on the generator, two decimals; the first level below
    // uses flag 1 and a rounded whole number.
    auto send = [&](double level) {
        if (generator)
            c.SetGeneratorLevel(GeneratorLevelText(level), 0);
        else
            c.SetTrackingGeneratorLevel(TrackingLevelText(level));
    };

    // The pulse's stop token: another action started in a ramp down's wait (it drives the source
    // now) or the program's close. Every wait meets it before the next level.
    const StopToken& stop = RoutineStop(kPowerPulseButton);
    const auto wait = [&stop](double ms, bool pump) {
        // Wait times are rounded to whole milliseconds: t1 1000 over 3 steps waits 333 ms each, so
        // the ramp takes 999 ms.
        return WaitMs(static_cast<quint32>(RoundHalfAway(ms)), pump, stop) == WaitEnd::Stopped;
    };
    // A token already stopped, e.g. by the close during an earlier cycle's hold, means not even
    // the low level is sent.
    if (stop.Stopped()) return;
    double level = low;
    if (generator)
        c.SetGeneratorLevel(QString::number(RoundHalfAway(level)), 1);
    else
        c.SetTrackingGeneratorLevel(TrackingLevelText(level));
    if (wait(t0, false)) return;
    // Because low is below high, the ramp rises from low and, after stepUp steps, reaches high;
    // the ramp down then returns to low.
    const double span = std::abs(static_cast<double>(low) - static_cast<double>(high));
    const double up = span / stepUp;
    // Each step waits before it sends, so the last up-step level arrives only after the whole t1.
    for (int i = 0; i < stepUp; ++i) {
        if (wait(static_cast<double>(t1) / stepUp, false)) return;
        level += up;
        send(level);
    }
    if (wait(t2, false)) return;
    const double down = span / stepDown;
    for (int i = 0; i < stepDown; ++i) {
        // Only the ramp down lets the window react (a stop click of a periodic pulse lands here and
        // ends the repetition; this cycle still ramps down).
        if (wait(static_cast<double>(t3) / stepDown, true)) return;
        // A stop inside the wait returns before this level, so no level follows another action's
        // start or the close.
        level -= down;
        send(level);
    }
    (void)wait(t4, false);
}

// ---- manual stepping --------------------------------------------------------------------------

void GeneratorPanel::SpeedButton20Click() {
    // No stepping starts while the immunity window drives the source (its waits let this click
    // in); a stepping that runs may still be stopped.
    if (!ManualActive() && source_.Work().HeldByOther(SourceUser::Generator)) return;
    // The frequency is checked and clamped even for the stopping click; the level is only needed
    // when starting.
    const SourceLimitsRec& limits = source_.SourceLimits;
    const QString hz = FreqTextToIntHz(Text(Name(manual::kFreq)));
    if (hz == QLatin1String("?")) {
        ShowError(MessageText(kManualFreqError));
        return;
    }
    SetText(Name(manual::kFreq), InsertThousandDots(hz));
    const qint64 f = hz.toLongLong();
    // Clamping compares the parsed value and writes the limit back without thousand dots.
    if (f < limits.MinFreqHz) SetText(Name(manual::kFreq), QString::number(limits.MinFreqHz));
    if (f > limits.MaxFreqHz) SetText(Name(manual::kFreq), QString::number(limits.MaxFreqHz));
    // Without a generator or an analyzer no button state changes.
    if (!source_.GeneratorConnected() && !source_.AnalyzerConnected()) {
        ShowError(MessageText(kNoDeviceMessage));
        return;
    }
    // Taken before the toggle: the toggle flips the stepping button, so afterwards ManualActive
    // would tell the opposite.
    const bool starting = !ManualActive();
    const std::optional<double> level = ParseFormatReal(Text(Name(manual::kAmp)));
    // Starting with no level to send would switch the source on at an unknown level.
    if (starting && !level) {
        AddMessage(kAmpStepWarning);
        return;
    }
    // When stopping, the level box is not looked at, so an unreadable level never blocks switching
    // off.
    ToggleGeneratorButton(kManualSteppingButton);
    AnalyzerCommands& c = source_.Commands();
    const QString freq = RemoveDots(Text(Name(manual::kFreq)));
    // The second click only switches the output off; nothing else is sent.
    if (!starting) {
        if (source_.UsesGenerator())
            c.SetGeneratorOutputOff();
        else
            c.SetTrackingGeneratorOff();
        return;
    }
    // The source limits are copied before the device is set up; the step routines clamp against
    // SourceLimits.
    source_.CopyLimits();
    // The generator is reset and AM set as the panel's option says before the frequency and the
    // first level (flag 1) are sent.
    if (source_.UsesGenerator()) {
        c.ResetGenerator();
        if (source_.GeneratorAmEnabled)
            c.SetGeneratorAmOn();
        else
            c.SetGeneratorAmOff();
        c.SetGeneratorFrequency(freq);
        c.SetGeneratorLevel(GeneratorLevelText(*level), 1);
    } else {
        // The analyzer is preset and set to zero span before the tracking level and the centre
        // frequency.
        c.PresetAnalyzer(QString());
        c.InitAnalyzerSpectrum();
        c.SetAnalyzerSpan(QStringLiteral("0"));
        c.SetTrackingGeneratorLevel(TrackingLevelText(*level));
        c.SetAnalyzerCenterFrequency(freq);
        if (const char* sweep = source_.Profile().sweepTimeAfterTrackingStep)
            (void)c.SetAnalyzerSweepTime(QLatin1String(sweep));
    }
}

// False only when the level box does not parse; the frequency text is sent as it stands, dots
// removed.
bool GeneratorPanel::ManualSend() {
    const std::optional<double> level = ParseFormatReal(Text(Name(manual::kAmp)));
    if (!level) return false;
    const QString freq = RemoveDots(Text(Name(manual::kFreq)));
    AnalyzerCommands& c = source_.Commands();
    if (source_.UsesGenerator()) {
        c.SetGeneratorFrequency(freq);
        c.SetGeneratorLevel(GeneratorLevelText(*level), 0);
    } else {
        c.SetAnalyzerCenterFrequency(freq);
        c.SetTrackingGeneratorLevel(TrackingLevelText(*level));
    }
    return true;
}

// Up and down parse differently: up goes through FreqTextToIntHz and rewrites the increment box
// with dots, down reads the digits left after removing dots.
void GeneratorPanel::FrequencyStep(bool up) {
    const SourceLimitsRec& limits = source_.SourceLimits;
    std::optional<qint64> f;
    std::optional<qint64> inc;
    if (up) {
        const QString fText = FreqTextToIntHz(Text(Name(manual::kFreq)));
        const QString incText = FreqTextToIntHz(Text(Name(manual::kFreqInc)));
        if (fText != QLatin1String("?")) f = fText.toLongLong();
        if (incText != QLatin1String("?")) {
            inc = incText.toLongLong();
            SetText(Name(manual::kFreqInc), InsertThousandDots(incText));
        }
    } else {
        f = ParsePlainInt64(RemoveDots(Text(Name(manual::kFreq))));
        inc = ParsePlainInt64(RemoveDots(Text(Name(manual::kFreqInc))));
    }
    if (!f || !inc) {
        AddMessage(kFreqStepWarning);
        return;
    }
    qint64 value = *f;
    if (up) {
        // An increment of zero or less leaves the frequency unchanged apart from the clamp:
        // 1.000.000 plus 250.000 gives 1.250.000 unless that exceeds MaxFreqHz.
        if (*inc > 0) value += *inc;
        value = std::min(value, limits.MaxFreqHz);
    } else {
        if (*inc > 0) value -= *inc;
        value = std::max(value, limits.MinFreqHz);
    }
    const QString text = InsertThousandDots(QString::number(value));
    SetText(Name(manual::kFreq), text);
    // The marker box mirrors the new frequency so a following mark records it.
    SetText(Name(kMarkerFreqBox), text);
    // While stepping is off, only the boxes change and nothing is sent.
    if (!ManualActive()) return;
    // Stopped inside the wait: the stop has switched the source off, and the step's level would
    // switch it on again.
    if (WaitMs(100, true, RoutineStop(kManualSteppingButton)) == WaitEnd::Stopped) return;
    if (!ManualSend()) AddMessage(kFreqStepWarning);
}

void GeneratorPanel::LevelStep(bool up) {
    const SourceLimitsRec& limits = source_.SourceLimits;
    const std::optional<double> level = ParseFormatReal(Text(Name(manual::kAmp)));
    const std::optional<double> inc = ParseFormatReal(Text(Name(manual::kAmpInc)));
    if (!level || !inc) {
        AddMessage(kAmpStepWarning);
        return;
    }
    // The increment box is rewritten with two decimals, e.g. "0.5" becomes "0.50".
    SetText(Name(manual::kAmpInc), FormatFixed(*inc, 2));
    double value = *level;
    // -10.00 stepped down by 0.50 gives -10.50; std::clamp needs MinLevelDbm not above
    // MaxLevelDbm.
    if (*inc > 0) value += up ? *inc : -*inc;
    value = std::clamp(value, limits.MinLevelDbm, limits.MaxLevelDbm);
    const QString text = FormatFixed(value, 2);
    SetText(Name(manual::kAmp), text);
    // Like the frequency, the new level also goes to the marker box for the marks.
    SetText(Name(kMarkerLevelBox), text);
    if (!ManualActive()) return;
    // Stopped inside the wait, as above.
    if (WaitMs(100, true, RoutineStop(kManualSteppingButton)) == WaitEnd::Stopped) return;
    if (!ManualSend()) AddMessage(kAmpStepWarning);
}

void GeneratorPanel::SpinButton1UpClick() {
    FrequencyStep(true);
}
void GeneratorPanel::SpinButton1DownClick() {
    FrequencyStep(false);
}
void GeneratorPanel::SpinButton2UpClick() {
    LevelStep(true);
}
void GeneratorPanel::SpinButton2DownClick() {
    LevelStep(false);
}

// Only Enter is handled; it is swallowed even when the increment does not parse, and then the box
// stays as typed.
bool GeneratorPanel::LabeledEdit19KeyPress(QChar key) {
    if (key != QLatin1Char('\r')) return false;
    if (const std::optional<int> value = ParsePlainInt(RemoveDots(Text(Name(manual::kFreqInc)))))
        SetText(Name(manual::kFreqInc), InsertThousandDots(QString::number(*value)));
    return true;
}

// ---- read-out ---------------------------------------------------------------------------------

void GeneratorPanel::Timer1Timer() {
    // The read-out runs only while the program is in the generator mode.
    if (core_.state.AppMode != kGeneratorMode) return;
    const QString text = Text(Name(kReadoutDbmBox));
    // A lone sign is taken as typing in progress and left alone, without a warning.
    if (text == QLatin1String("+") || text == QLatin1String("-")) return;
    const std::optional<double> dbm = ParsePlainReal(text);
    // Values from -100 up to but excluding 101 are shown: 100.9 is converted, 101 clears every
    // read-out box, with a warning only if text was there.
    if (!dbm || *dbm < -100.0 || *dbm >= 101.0) {
        if (!text.isEmpty()) AddMessage(kDbmRangeWarning);
        SetText(Name(kReadoutDbmBox), QString());
        SetText(Name(kReadoutPowerBox), QString());
        for (const char* cell : kReadoutCellBoxes) SetText(Name(cell), QString());
        return;
    }
    SetText(Name(kReadoutPowerBox), DbmToPowerText(*dbm));
    const QString unit = QStringLiteral(" V/m");
    SetText(Name(kReadoutCellBoxes[0]), Omrik0FieldText(*dbm) + unit);
    SetText(Name(kReadoutCellBoxes[1]), Omrik1FieldText(*dbm) + unit);
    SetText(Name(kReadoutCellBoxes[2]), Omrik2FieldText(*dbm) + unit);
    SetText(Name(kReadoutCellBoxes[3]), Omrik3FieldText(*dbm) + unit);
}

// ---- marks ------------------------------------------------------------------------------------

void GeneratorPanel::Mark(const char* tag) {
    // Each mark line is the clock's time, the tag, the marker frequency with "Hz  " and the marker
    // level with "dBm".
    const QString time = clock_.Now().time().toString(clock_.TimeFormat());
    memo2_ << time + QLatin1String(tag) + Text(Name(kMarkerFreqBox)) + QStringLiteral("Hz  ") +
                  Text(Name(kMarkerLevelBox)) + QStringLiteral("dBm");
    view_->MarksChanged();
}

void GeneratorPanel::Button1Click() {
    Mark(":* ");
}
void GeneratorPanel::Button2Click() {
    Mark(":# ");
}
void GeneratorPanel::Clear1Click() {
    memo2_.clear();
    view_->MarksChanged();
}

// The marks are saved as text with a report header; a cancelled dialog writes nothing.
void GeneratorPanel::s1Click() {
    FileDialogRequest request;
    request.title = MessageText(kSaveFileTitle);
    request.folder = core_.paths.OutPath;
    request.filter = QStringLiteral("txt|*.txt");
    request.defaultExtension = QStringLiteral("txt");
    request.fileName = QStringLiteral("markers");
    request.overwritePrompt = true;
    const std::optional<QString> path = AppDialogs().SaveFileName(request);
    if (!path) return;
    // A header line and a blank line, then one mark per line, each line ended by CR LF.
    QByteArray bytes =
        "Quorvel Pre-Compliance Immunity Report " + clock_.DateTimeText(clock_.Now()).toUtf8() + "\r\n\r\n";
    for (const QString& line : memo2_) bytes += line.toUtf8() + "\r\n";
    // Written whole or not at all; the marks stay in the box either way.
    QSaveFile file(*path);
    // QSaveFile replaces the target only on commit, so a failed open, short write or flush leaves
    // any earlier file as it was; the error names the path and Qt's reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        AppDialogs().MessageDlg(MessageText(kMarksNotWrittenMessage) + QLatin1Char(' ') + *path +
                                    QStringLiteral(": ") + file.errorString(),
                                DialogKind::Error, buttons::kOk);
    }
}

}  // namespace quorvel
