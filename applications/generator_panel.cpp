/*
 * Runs the signal generator panel's actions: a fixed frequency, a frequency sweep or a power
 * pulse, sent to a separate generator or to an analyzer's tracking generator. It keeps its own
 * model of the edit boxes (text, red mark, read-only) in boxes_, and tells the view after each
 * change. A click goes through GeneratorButtonClick, then ToggleGeneratorButton, then
 * RunGeneratorAction, which prepares the source and runs the routine while a scoped counter holds
 * the source. Button states, per-button stop tokens and the running count together decide who
 * holds the source. A stop click, a newer action or EndWork stops a routine at its next wait.
 */
#include "applications/generator_panel.h"

#include <cmath>

#include "applications/generator_boxes.h"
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

// Indices into the message catalogue, passed to MessageText.
constexpr int kNoDeviceMessage = 9;
constexpr int kFixedInputError = 36;
constexpr int kSweepInputError = 37;
constexpr int kSweepStopNotAboveStart = 38;
constexpr int kSweepStopBelow1Hz = 39;
constexpr int kSweepStartBelow1Hz = 40;
constexpr int kSweepStepBelow1 = 41;
constexpr int kSweepDwellBelow1ms = 42;
constexpr int kMaxFreqReached = 316;
constexpr int kMinFreqReached = 317;

QString Name(const char* name) {
    return QString::fromLatin1(name);
}

QString Whole(qint64 value) {
    return QString::number(value);
}

double PowerMw(double dbm) {
    // dBm to milliwatts. Example: 0 dBm gives 1 mW, and 30 dBm gives 1000 mW.
    return std::pow(10.0, dbm / 10.0);
}

}  // namespace

// ---- read-out texts ---------------------------------------------------------------------------

QString DbmToPowerText(double dbm) {
    const double p = PowerMw(dbm);
    // Only above 1000 mW does the text switch to watts, so exactly 30 dBm still reads in mW, while
    // 33 dBm (1995 mW) reads 2.00 W.
    if (p > 1000.0) return FormatFixed(p / 1000.0, 2, 4) + QStringLiteral(" W");
    return FormatFixed(p, 8, 4) + QStringLiteral(" mW");
}

QString CellFieldText(double dbm, double septumCm) {
    // The voltage across 50 ohm divided by the septum height in metres.
    const double e = std::sqrt(PowerMw(dbm) / 1000.0 * 50.0) * 100.0 / septumCm;
    return FormatFixed(e, 2, 10);
}

QString Omrik0FieldText(double dbm) {
    return CellFieldText(dbm, 2.8);
}
QString Omrik1FieldText(double dbm) {
    return CellFieldText(dbm, 5.0);
}
QString Omrik2FieldText(double dbm) {
    return CellFieldText(dbm, 10.0);
}
QString Omrik3FieldText(double dbm) {
    return CellFieldText(dbm, 15.0);
}

int DiagramX(int percent, int width) {
    // The size is divided by 100 in whole numbers first. Example: a width of 250 gives 2 per
    // percent, so 50 % maps to 100.
    return percent * (width / 100);
}
int DiagramY(int percent, int height) {
    // Percent is counted from the bottom, so it is subtracted from the height to get a top-down
    // pixel row.
    return height - percent * (height / 100);
}
int DiagramPanelX(int percent, int left, int width) {
    return left + DiagramX(percent, width);
}
int DiagramPanelY(int percent, int top, int height) {
    return top + DiagramY(percent, height);
}

// ---- boxes ------------------------------------------------------------------------------------

GeneratorPanel::GeneratorPanel(CoreContext& core, SignalSource& source) : core_(core), source_(source) {
    FormCreate();
}

const GeneratorBox& GeneratorPanel::Box(const QString& name) const {
    // An unknown name gets a shared empty box instead of a new entry in boxes_.
    static const GeneratorBox kNone;
    auto it = boxes_.constFind(name);
    return it == boxes_.constEnd() ? kNone : *it;
}

void GeneratorPanel::SetText(const QString& name, const QString& text) {
    auto it = boxes_.find(name);
    if (it == boxes_.end()) return;
    it->text = text;
    // Every program-side text change notifies the view. EditText below stores without notifying.
    view_->BoxChanged(name);
}

void GeneratorPanel::EditText(const QString& name, const QString& text) {
    auto it = boxes_.find(name);
    if (it != boxes_.end()) it->text = text;
}

bool GeneratorPanel::SetBoxText(const QString& objectName, const QString& text) {
    // Names outside the table are refused, so a loaded package cannot add boxes.
    if (!boxes_.contains(objectName)) return false;
    SetText(objectName, text);
    return true;
}

void GeneratorPanel::SetRed(const QString& name, bool red) {
    auto it = boxes_.find(name);
    // Notifies only on an actual change, as SetReadOnly does too.
    if (it == boxes_.end() || it->red == red) return;
    it->red = red;
    view_->BoxChanged(name);
}

void GeneratorPanel::SetReadOnly(const QString& name, bool readOnly) {
    auto it = boxes_.find(name);
    if (it == boxes_.end() || it->readOnly == readOnly) return;
    it->readOnly = readOnly;
    view_->BoxChanged(name);
}

QString GeneratorPanel::StepLabel() const {
    return percentTicked_ ? QStringLiteral("StepSize[%]") : QStringLiteral("StepSize[Hz]");
}

void GeneratorPanel::FormCreate() {
    boxes_.clear();
    for (const GeneratorBoxRow& row : GeneratorBoxTable())
        boxes_.insert(Name(row.name), GeneratorBox{Name(row.startValue)});
    GeneratorButtonState.fill(0);
    buttonEnabled_.fill(true);
    GeneratorRunning = false;
    HzStepTexts.clear();
    // One percent step text per sweep row, starting at "10". The Hz texts stay empty until the
    // first switch to percent saves them.
    PercentStepTexts = QStringList(6, QStringLiteral("10"));
    percentTicked_ = false;
    percentVisible_ = core_.settings.SweepPercent;
    periodic_ = false;
    stepKeys_ = false;
    memo1_.clear();
    memo2_.clear();
}

void GeneratorPanel::CheckBox1Click(bool ticked) {
    if (ticked == percentTicked_) return;
    percentTicked_ = ticked;
    // Before the switch, the six step boxes are saved into the list of the mode being left, and
    // the list of the mode being entered is shown. A missing entry shows as an empty box.
    QStringList& save = ticked ? HzStepTexts : PercentStepTexts;
    const QStringList& show = ticked ? PercentStepTexts : HzStepTexts;
    save.clear();
    for (const SweepRow& row : SweepRows()) save << Text(Name(row.step));
    for (int i = 0; i < static_cast<int>(SweepRows().size()); ++i)
        SetText(Name(SweepRows()[static_cast<size_t>(i)].step), i < show.size() ? show[i] : QString());
    view_->StepUnitChanged();
}

void GeneratorPanel::ShowPercentBox(bool visible) {
    percentVisible_ = visible;
    view_->StepUnitChanged();
}

void GeneratorPanel::CheckBox3Click(bool ticked) {
    source_.GeneratorAmEnabled = ticked;
}

void GeneratorPanel::clear2Click() {
    memo1_.clear();
    view_->MessagesChanged();
}

void GeneratorPanel::AddMessage(const QString& line) {
    memo1_ << line;
    view_->MessagesChanged();
}

void GeneratorPanel::ShowError(const QString& text) {
    AppDialogs().MessageDlg(text, DialogKind::Error, buttons::kOk);
}

// ---- action buttons ---------------------------------------------------------------------------

bool GeneratorPanel::AnyLink() const {
    return source_.AnalyzerConnected() || source_.GeneratorConnected() || source_.ReceiverConnected();
}

void GeneratorPanel::GeneratorButtonClick(int n) {
    if (n < 1 || n > kPowerPulseButton) return;
    // No action starts while the immunity window drives the source (its waits let this click in).
    if (GeneratorButtonState[static_cast<size_t>(n)] == 0 &&
        source_.Work().HeldByOther(SourceUser::Generator))
        return;
    if (!AnyLink()) {
        ShowError(MessageText(kNoDeviceMessage));
        return;
    }
    ToggleGeneratorButton(n);
    // ToggleGeneratorButton has just flipped the state: 1 means started, 0 means stopped.
    const bool on = GeneratorButtonState[static_cast<size_t>(n)] == 1;
    GeneratorRunning = on;
    RunGeneratorAction(n, on);
}

void GeneratorPanel::RunGeneratorAction(int n, bool on) {
    if (!on) {
        SwitchSourceOff();
        return;
    }
    if (!AnyLink()) {
        ShowError(MessageText(kNoDeviceMessage));
        return;
    }
    // The hold lasts while this routine is on the stack, whatever its stop click does meanwhile.
    struct Running {
        GeneratorPanel& panel;
        explicit Running(GeneratorPanel& p) : panel(p) {
            ++panel.actionsRunning_;
            panel.UpdateSourceHold();
        }
        ~Running() {
            --panel.actionsRunning_;
            panel.UpdateSourceHold();
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(*this);
    // Runs before every routine, so AM and the analyzer mode are set afresh for each start.
    PrepareSource();
    if (n >= 1 && n <= 12) {
        // A fixed frequency returns with the source still sending. A later stop click turns it
        // off.
        RunFixedFrequency(n);
    } else if (n >= 13 && n <= 18) {
        RunFrequencySweep(n);
        // A finished or stopped sweep turns the source off unless a newer action has taken it
        // over.
        if (!OtherActionActive(n)) SwitchSourceOff();
    } else if (n == kPowerPulseButton) {
        RunPowerPulse();
    }
}

void GeneratorPanel::PrepareSource() {
    AnalyzerCommands& c = source_.Commands();
    source_.CopyLimits();
    // A generator is reset and gets the AM state from CheckBox3. An analyzer goes to spectrum mode
    // with zero span.
    if (source_.UsesGenerator()) {
        c.ResetGenerator();
        if (source_.GeneratorAmEnabled)
            c.SetGeneratorAmOn();
        else
            c.SetGeneratorAmOff();
    } else {
        c.SelectAnalyzerSpectrumMode();
        c.InitAnalyzerSpectrum();
        c.SetAnalyzerSpan(QStringLiteral("0"));
    }
}

void GeneratorPanel::ToggleGeneratorButton(int n) {
    if (n < 1 || n > kGeneratorButtons) return;
    quint8& state = GeneratorButtonState[static_cast<size_t>(n)];
    const bool activate = state == 0;
    state = activate ? 1 : 0;
    if (activate) {
        // The new routine starts with a fresh stop token, while the tokens of all other action
        // buttons are stopped.
        RoutineStop(n).Clear();
        // A routine of another action still on the stack (stopped, winding down in a wait) no
        // longer owns the source: this action does.
        if (n <= kPowerPulseButton)
            for (int k = 1; k <= kPowerPulseButton; ++k)
                if (k != n) RoutineStop(k).Stop();
    } else if (n != kPowerPulseButton) {
        // A sweep or a manual step stops at its wait; a pulse's stop click ends its repetition only.
        RoutineStop(n).Stop();
    }
    // Starting disables every action button, then re-enables only this one so it can be clicked
    // again to stop. Stopping enables all of them again.
    SetGeneratorButtonsEnabled(!activate);
    if (activate) buttonEnabled_[static_cast<size_t>(n)] = true;
    // The Fixed, Sweep and Pulse boxes are locked while an action runs. Manual, read-out and
    // marker boxes stay editable.
    for (const GeneratorBoxRow& row : GeneratorBoxTable()) {
        if (row.group == GeneratorBoxGroup::Fixed || row.group == GeneratorBoxGroup::Sweep ||
            row.group == GeneratorBoxGroup::Pulse)
            SetReadOnly(Name(row.name), activate);
    }
    view_->ButtonsChanged();
    // Called after the state change, so the hold reflects the new button states.
    UpdateSourceHold();
}

void GeneratorPanel::SetGeneratorButtonsEnabled(bool enabled) {
    for (int n = 1; n <= kPowerPulseButton; ++n) buttonEnabled_[static_cast<size_t>(n)] = enabled;
    view_->ButtonsChanged();
}

bool GeneratorPanel::HoldsSource() const {
    if (actionsRunning_ > 0) return true;
    // Only buttons 1 up to the pulse button count as holding; the manual state is reported
    // separately through ManualActive.
    for (int k = 1; k <= kPowerPulseButton; ++k)
        if (GeneratorButtonState[static_cast<size_t>(k)] == 1) return true;
    return false;
}

void GeneratorPanel::UpdateSourceHold() {
    source_.Work().Hold(SourceUser::Generator, HoldsSource());
    source_.Work().Hold(SourceUser::Stepping, ManualActive());
}

void GeneratorPanel::EndWork() {
    // An action whose button a stop click has already returned to idle may still be on the stack
    // and sending levels (a periodic pulse ramps down to its end): it stops at its wait, and the
    // source goes off for it too.
    if (!HoldsSource() && !ManualActive()) return;
    // Stops every routine first, then returns each non-idle button to idle, which also unlocks the
    // boxes.
    for (StopToken& stop : routineStops_) stop.Stop();
    for (int n = 1; n <= kGeneratorButtons; ++n)
        if (GeneratorButtonState[static_cast<size_t>(n)] != 0) ToggleGeneratorButton(n);
    GeneratorRunning = false;
    SwitchSourceOff();
}

bool GeneratorPanel::OtherActionActive(int n) const {
    for (int k = 1; k <= kPowerPulseButton; ++k)
        if (k != n && GeneratorButtonState[static_cast<size_t>(k)] == 1) return true;
    return false;
}

void GeneratorPanel::EndAction(int n) {
    // A button its stop click has already returned to idle stays idle; the flag and the Mode
    // entries may belong to an action started since.
    if (n < 1 || n > kGeneratorButtons || GeneratorButtonState[static_cast<size_t>(n)] == 0) return;
    ToggleGeneratorButton(n);
    GeneratorRunning = false;
}

// ---- fixed frequency --------------------------------------------------------------------------

void GeneratorPanel::RunFixedFrequency(int n) {
    // Buttons 1 to 12 map to rows 0 to 11.
    const FixedFrequencyRow& row = FixedFrequencyRows()[static_cast<size_t>(n - 1)];
    const SourceLimitsRec& limits = source_.SourceLimits;
    const std::optional<int> amplitude = ParsePlainInt(Text(Name(row.amplitude)));
    // Red marks from earlier runs on every fixed row are cleared before this row is checked.
    for (const FixedFrequencyRow& other : FixedFrequencyRows()) SetRed(Name(other.amplitude), false);
    if (!amplitude) {
        ShowError(MessageText(kFixedInputError));
        EndAction(n);
        return;
    }
    int level = *amplitude;
    if (level < source_.MinLevel() || level > source_.MaxLevel()) {
        // An amplitude out of range is clamped to the nearer limit, marked red and written back,
        // and the action continues.
        level = level < source_.MinLevel() ? source_.MinLevel() : source_.MaxLevel();
        SetRed(Name(row.amplitude), true);
        SetText(Name(row.amplitude), Whole(level));
    }
    const QString hz = FreqTextToIntHz(Text(Name(row.frequency)));
    // "?" is what FreqTextToIntHz returns for unreadable text.
    if (hz == QLatin1String("?")) {
        ShowError(MessageText(kFixedInputError));
        EndAction(n);
        return;
    }
    SetText(Name(row.frequency), InsertThousandDots(hz));
    const qint64 f = hz.toLongLong();
    // Below the lowest frequency the action is refused and ended. Above the highest it only adds a
    // message and still sends.
    if (f < limits.MinFreqHz) {
        ShowError(MessageText(kFixedInputError) + QStringLiteral(" <<"));
        AddMessage(MessageText(kMinFreqReached));
        EndAction(n);
        return;
    }
    if (f > limits.MaxFreqHz) AddMessage(MessageText(kMaxFreqReached));

    AnalyzerCommands& c = source_.Commands();
    const AnalyzerProfile& profile = source_.Profile();
    // The same order is used for every tracking step: zero span first if the profile asks, then
    // centre frequency and level, then the profile's sweep time.
    if (profile.zeroSpanBeforeTrackingStep) c.SetAnalyzerSpan(QStringLiteral("0"));
    if (source_.UsesGenerator()) {
        c.SetGeneratorFrequency(hz);
        c.SetGeneratorLevel(Whole(level), 1);
    } else {
        c.SetAnalyzerCenterFrequency(hz);
        c.SetTrackingGeneratorLevel(Whole(level));
        if (const char* sweep = profile.sweepTimeAfterTrackingStep)
            (void)c.SetAnalyzerSweepTime(QLatin1String(sweep));
    }
    // The markers show what was actually sent: the clamped level and the frequency with dots.
    SetText(Name(kMarkerFreqBox), InsertThousandDots(hz));
    SetText(Name(kMarkerLevelBox), Whole(level));
}

// ---- sweep ------------------------------------------------------------------------------------

void GeneratorPanel::RunFrequencySweep(int n) {
    // Buttons 13 to 18 map to rows 0 to 5. Dots are removed from step and dwell before the plain
    // integer reads.
    const SweepRow& row = SweepRows()[static_cast<size_t>(n - 13)];
    const SourceLimitsRec& limits = source_.SourceLimits;
    const QString startHz = FreqTextToIntHz(Text(Name(row.start)));
    const QString stopHz = FreqTextToIntHz(Text(Name(row.stop)));
    const std::optional<qint64> stepValue = ParsePlainInt64(RemoveDots(Text(Name(row.step))));
    const std::optional<int> dwellValue = ParsePlainInt(RemoveDots(Text(Name(row.dwell))));
    const std::optional<int> amplitude = ParsePlainInt(Text(Name(row.amplitude)));
    if (startHz == QLatin1String("?") || stopHz == QLatin1String("?") || !stepValue || !dwellValue ||
        !amplitude) {
        ShowError(MessageText(kSweepInputError));
        EndAction(n);
        return;
    }
    qint64 start = startHz.toLongLong();
    qint64 stop = stopHz.toLongLong();
    const qint64 step = *stepValue;
    const int dwell = *dwellValue;
    int level = *amplitude;
    SetText(Name(row.start), InsertThousandDots(startHz));
    SetText(Name(row.stop), InsertThousandDots(stopHz));
    // The step is written back with dots in both Hz and percent mode.
    SetText(Name(row.step), InsertThousandDots(Whole(step)));
    for (const SweepRow& other : SweepRows()) {
        SetRed(Name(other.start), false);
        SetRed(Name(other.stop), false);
        SetRed(Name(other.amplitude), false);
    }
    // Only a message is shown; short dwells still run.
    if (dwell < 1000)
        AddMessage(QStringLiteral("Warning: dwelltime ") + Whole(dwell) +
                   QStringLiteral(" maybe to slow for DSA"));

    auto clampTo = [this](const char* box, qint64& value, qint64 limit) {
        value = limit;
        SetRed(Name(box), true);
        SetText(Name(box), Whole(limit));
    };
    // The checks run in order, so a start clamped to the maximum can then pull stop along. A stop
    // below start is set to the maximum frequency.
    if (start < limits.MinFreqHz) clampTo(row.start, start, limits.MinFreqHz);
    if (start > limits.MaxFreqHz) clampTo(row.start, start, limits.MaxFreqHz);
    if (stop < start) clampTo(row.stop, stop, limits.MaxFreqHz);
    if (stop > limits.MaxFreqHz) clampTo(row.stop, stop, limits.MaxFreqHz);
    if (level < source_.MinLevel() || level > source_.MaxLevel()) {
        level = level < source_.MinLevel() ? source_.MinLevel() : source_.MaxLevel();
        SetRed(Name(row.amplitude), true);
        SetText(Name(row.amplitude), Whole(level));
    }

    int refusal = 0;
    // Refusals are checked after clamping, and only the first failing rule is reported.
    if (stop <= start)
        refusal = kSweepStopNotAboveStart;
    else if (stop < 1)
        refusal = kSweepStopBelow1Hz;
    else if (start < 1)
        refusal = kSweepStartBelow1Hz;
    else if (step < 1)
        refusal = kSweepStepBelow1;
    else if (dwell < 1)
        refusal = kSweepDwellBelow1ms;
    if (refusal != 0) {
        ShowError(MessageText(refusal));
        EndAction(n);
        return;
    }

    AnalyzerCommands& c = source_.Commands();
    const AnalyzerProfile& profile = source_.Profile();
    const quint32 settleMs = profile.trackingGeneratorSettleMs;
    bool first = true;
    for (qint64 f = start; f <= stop;) {
        SetText(Name(kMarkerLevelBox), Whole(level));
        if (source_.UsesGenerator()) {
            // The level is sent only on the first step; later steps change only the frequency. The
            // marker level is refreshed every step.
            if (first) c.SetGeneratorLevel(Whole(level), 1);
            c.SetGeneratorFrequency(Whole(f));
        } else {
            if (first) c.SetTrackingGeneratorLevel(Whole(level));
            // With a settle time, the analyzer waits both before and after retuning, without
            // responding to stop.
            if (settleMs > 0) DelayMs(settleMs, false);
            if (profile.zeroSpanBeforeTrackingStep) c.SetAnalyzerSpan(QStringLiteral("0"));
            c.SetAnalyzerCenterFrequency(Whole(f));
            if (const char* sweep = profile.sweepTimeAfterTrackingStep)
                (void)c.SetAnalyzerSweepTime(QLatin1String(sweep));
            if (settleMs > 0) DelayMs(settleMs, false);
        }
        first = false;
        SetText(Name(kMarkerFreqBox), InsertThousandDots(Whole(f)));
        // The "%" box is read at every step; 64-bit so that large increments cannot wrap.
        if (percentTicked_)
            f += RoundHalfAway64(static_cast<double>(f) / 100.0 * static_cast<double>(step));
        else
            f += step;
        // This button's stop click, another action's start or the close stops the sweep in its
        // dwell; an action started inside the wait owns the source, which the wind-down then
        // leaves alone.
        if (WaitMs(static_cast<quint32>(dwell), true, RoutineStop(n)) == WaitEnd::Stopped) {
            // A stopped sweep winds down itself and returns without EndAction, because the stop
            // click or the newer action has already reset this button.
            if (!OtherActionActive(n)) WindDownSweep();
            return;
        }
    }
    // Reached only when f passes stop. RunGeneratorAction then turns the source off unless another
    // action is active.
    EndAction(n);
}

void GeneratorPanel::WindDownSweep() {
    AnalyzerCommands& c = source_.Commands();
    if (source_.UsesGenerator()) {
        // The generator is set to its minimum level and then its output is switched off.
        c.SetGeneratorLevel(Whole(source_.MinLevel()), 0);
        c.SetGeneratorOutputOff();
        return;
    }
    // The tracking generator steps down to -20, waits the settle time, sends the model's last
    // level if it has one, then switches off.
    c.SetTrackingGeneratorLevel(QStringLiteral("-20"));
    if (const quint32 settleMs = source_.Profile().trackingGeneratorSettleMs) DelayMs(settleMs, false);
    if (const char* level = source_.Traits().trackingGeneratorLastLevel)
        c.SetTrackingGeneratorLevel(QLatin1String(level));
    c.SetTrackingGeneratorOff();
}

}  // namespace quorvel
