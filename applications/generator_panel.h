#pragma once

// The signal generator panel (Form31) without its window: the box texts, colours and locks, the
// action buttons' states, the two message boxes, and the actions that drive the signal source
// (fixed frequencies, sweeps, the power pulse, manual stepping), the dBm read-out and the marks.
// The window shows this state through GeneratorPanelView and passes the user's edits and clicks
// in. Everything runs on the GUI thread; the sweep, the pulse and a manual step wait with event
// dispatch, so a stop click runs nested inside them. Each routine runs with the stop token of its
// button, which its waits see and report: a sweep's or a step's stop click, the start of another
// action (which owns the source from then on) and the program's close stop it, and after such a
// wait the routine sends no level. GeneratorRunning, which a start click inside that wait sets
// again, never revives it. A pulse's stop click ends its repetition only: the cycle in hand still
// ramps down.

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

#include "applications/click_rate_clock.h"
#include "applications/signal_source.h"
#include "core/waits.h"
#include "core/wired.h"

namespace quorvel {

struct CoreContext;

inline constexpr int kGeneratorButtons = 20;
inline constexpr int kPowerPulseButton = 19;
inline constexpr int kManualSteppingButton = 20;

// The text when markers.txt cannot be written ("Error: the file could not be opened:"); the file
// and the reason follow it.
inline constexpr int kMarksNotWrittenMessage = 377;

// What the window shows of the panel's state.
class GeneratorPanelView {
  public:
    virtual ~GeneratorPanelView() = default;
    virtual void BoxChanged(const QString& name) = 0;  // text, colour or lock
    virtual void ButtonsChanged() = 0;                 // glyphs and enabled states
    virtual void MessagesChanged() = 0;                // Memo1
    virtual void MarksChanged() = 0;                   // Memo2
    virtual void StepUnitChanged() = 0;                // Label3 and the "%" box
};

class NoGeneratorPanelView : public GeneratorPanelView {
  public:
    void BoxChanged(const QString&) override {}
    void ButtonsChanged() override {}
    void MessagesChanged() override {}
    void MarksChanged() override {}
    void StepUnitChanged() override {}
};

struct GeneratorBox {
    QString text;
    bool red = false;       // a value clamped or refused
    bool readOnly = false;  // locked while an action runs
};

// P = 10^(dBm / 10) mW as "... mW" (up to 1000 mW) or "... W".
QString DbmToPowerText(double dbm);
// The field strength in V/m in a TEM cell of septum height h (cm), without unit.
QString CellFieldText(double dbm, double septumCm);
QString Omrik0FieldText(double dbm);  // 2.8 cm
QString Omrik1FieldText(double dbm);  // 5 cm
QString Omrik2FieldText(double dbm);  // 10 cm
QString Omrik3FieldText(double dbm);  // 15 cm

// The pulse diagram: percent of the paint box to pixels (y counted from the bottom), and the same
// within the group (the paint box's left and top added).
int DiagramX(int percent, int width);
int DiagramY(int percent, int height);
int DiagramPanelX(int percent, int left, int width);
int DiagramPanelY(int percent, int top, int height);

class GeneratorPanel {
  public:
    GeneratorPanel(CoreContext& core, SignalSource& source);
    GeneratorPanel(const GeneratorPanel&) = delete;
    GeneratorPanel& operator=(const GeneratorPanel&) = delete;

    void SetView(GeneratorPanelView* view) { view_.Set(view); }
    ClickRateClock& Clock() { return clock_; }
    SignalSource& Source() { return source_; }

    // ---- state -------------------------------------------------------------------------------
    std::array<quint8, kGeneratorButtons + 1> GeneratorButtonState{};  // [1..20], 1 while active
    bool GeneratorRunning = false;
    QStringList HzStepTexts;       // the six step texts of the unit not shown
    QStringList PercentStepTexts;  // "10" each at creation

    // Boxes by objectName. SetText tells the view; EditText is the user's typing (the view has it).
    QString Text(const QString& name) const { return boxes_.value(name).text; }
    const GeneratorBox& Box(const QString& name) const;
    void SetText(const QString& name, const QString& text);
    void EditText(const QString& name, const QString& text);
    // The package's key/value access, by objectName; false for a name that is not a box.
    QString BoxText(const QString& objectName) const { return Text(objectName); }
    bool SetBoxText(const QString& objectName, const QString& text);

    bool ButtonEnabled(int n) const { return n >= 1 && n <= kGeneratorButtons && buttonEnabled_[n]; }
    bool PercentTicked() const { return percentTicked_; }
    bool PercentVisible() const { return percentVisible_; }
    QString StepLabel() const;  // Label3
    bool PulsePeriodic() const { return periodic_; }
    void SetPulsePeriodic(bool periodic) { periodic_ = periodic; }  // RadioButton14 / RadioButton13
    bool StepKeysTicked() const { return stepKeys_; }
    void SetStepKeysTicked(bool ticked) { stepKeys_ = ticked; }  // CheckBox2
    const QStringList& Messages() const { return memo1_; }       // Memo1
    const QStringList& Marks() const { return memo2_; }          // Memo2

    // ---- creation and boxes ------------------------------------------------------------------
    // Start values, idle buttons, "%" shown per SweepPercent.
    void FormCreate();
    void CheckBox1Click(bool ticked);   // "%"
    void ShowPercentBox(bool visible);  // the Options box
    void CheckBox3Click(bool ticked);   // "Modulation=AM"
    void clear2Click();                 // Memo1 "clear"
    void AddMessage(const QString& line);

    // ---- actions -----------------------------------------------------------------------------
    void GeneratorButtonClick(int n);
    void RunGeneratorAction(int n, bool on);
    void ToggleGeneratorButton(int n);
    void SetGeneratorButtonsEnabled(bool enabled);
    void RunFixedFrequency(int n);
    void RunFrequencySweep(int n);
    void SwitchSourceOff() { source_.SwitchSourceOff(); }
    // The panel's hold on the signal source (SourceWork; the Mode entries follow it): from an
    // action's start until every action button is idle again and no action's routine is on the
    // stack, so a stop click inside a sweep's or pulse's wait lets go only once it has wound down.
    // Manual stepping runs beside the actions: SourceWork counts it as driving the source (the
    // close asks that), not as a hold the Mode entries follow.
    void UpdateSourceHold();
    // The program closes: every routine's stop token is stopped, every active action ends as its
    // stop click ends it, manual stepping as its second click does, and the source goes off, also
    // for an action stopped before whose routine is still on the stack. That routine returns at
    // its wait.
    void EndWork();
    void RunPowerPulse();
    void RunPowerPulseCycle(int low, int high);

    // ---- manual stepping ---------------------------------------------------------------------
    void SpeedButton20Click();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void SpinButton2UpClick();
    void SpinButton2DownClick();
    // Enter in the frequency increment box; true when the key is swallowed.
    bool LabeledEdit19KeyPress(QChar key);

    // ---- read-out and marks ------------------------------------------------------------------
    void Timer1Timer();
    void Button1Click();  // "*" mark
    void Button2Click();  // "#" mark
    void Clear1Click();
    void s1Click();  // "Save to file"

  private:
    bool AnyLink() const;
    // An action button other than n (manual stepping aside) is active: it was started inside one
    // of n's waits after n's own stop click, and it drives the source now.
    bool OtherActionActive(int n) const;
    void EndAction(int n);
    bool HoldsSource() const;
    void SetRed(const QString& name, bool red);
    void SetReadOnly(const QString& name, bool readOnly);
    void ShowError(const QString& text);
    void PrepareSource();
    void WindDownSweep();
    void SendLevel(double level, bool first);
    bool ManualSend();
    bool ManualActive() const { return GeneratorButtonState[kManualSteppingButton] == 1; }
    void FrequencyStep(bool up);
    void LevelStep(bool up);
    void Mark(const char* tag);
    // The stop token of button n's routine (1 to 20).
    StopToken& RoutineStop(int n) { return routineStops_[static_cast<size_t>(n)]; }

    CoreContext& core_;
    SignalSource& source_;
    Wired<GeneratorPanelView, NoGeneratorPanelView> view_;
    int actionsRunning_ = 0;  // RunGeneratorAction(n, true) on the stack, nested ones counted
    ClickRateClock clock_;
    QHash<QString, GeneratorBox> boxes_;
    std::array<bool, kGeneratorButtons + 1> buttonEnabled_{};
    std::array<StopToken, kGeneratorButtons + 1> routineStops_{};
    bool percentTicked_ = false;
    bool percentVisible_ = false;
    bool periodic_ = false;
    bool stepKeys_ = false;
    QStringList memo1_;
    QStringList memo2_;
};

}  // namespace quorvel
