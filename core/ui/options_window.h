#pragma once

// The Options window (Form21): the user settings of "quorvel.ini" on eight tabs. Each control
// changes its setting in memory at once, and most change the main window at once (boxes shown or
// hidden, line widths, the file-name labels, the panels' shift, the style); "Apply" writes the
// whole file (SaveAllOptions), "Exit" and the close box hide the window and write nothing. Made
// once at start-up after the main window, whose settings it shows; its creation applies the
// stored style and writes a fresh "quorvel.ini" on a first start.
//
// What it asks of the layers above goes through the CoreContext's interfaces: the real-time and
// second-trace boxes and the Play hint through SegmentOperations (the run control's CycleRunMode
// shares those routines), the segment files and grid editors through ProjectFilesLink. What it
// only tells others (the labels' transparency, the generator's "%" box, the read-out lines) goes
// out as its signals, which the composition root connects. It answers OptionsWindowLink (the
// values a full save and the calculator take from it). docs/options-window.md.

#include <QWidget>

#include <array>

#include "core/options_window_link.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvel {

class ChartModel;
class MainWindow;
class PageControl;
class SpinEdit;
struct CoreContext;

// The error box of a style that cannot be applied: this text, a blank and the style's name.
inline constexpr int kStyleNotAppliedMessage = 381;

// What the window works on; all of it outlives the window.
struct OptionsWindowContext {
    CoreContext& core;
    MainWindow& mainWindow;
    ChartModel& chart;
};

class OptionsWindow : public QWidget, public OptionsWindowLink {
    Q_OBJECT
  public:
    // Builds the window and runs its creation (the stored values into the controls with their
    // effects, the style, the real-time rows, a first start's "quorvel.ini").
    explicit OptionsWindow(OptionsWindowContext context, QWidget* parent = nullptr);
    ~OptionsWindow() override;

    // OptionsWindowLink: the output-folder edit's text and the style list's index (-1: none).
    std::optional<OptionsWindowValues> WindowValues() override;
    // Shift+Play, Play or an analyzer set-up changed Ena_Trace2 or Ena_RTSA: the real-time and
    // second-trace boxes show the settings, without their handlers.
    void ShowRunModeBoxes();
    // A failed instrument write switched "Show visa errors" off or back on; the box follows
    // without its handler.
    void ShowErrorBoxFollows(bool on);
    // A save or load remembered its folder: the "last folder" label shows it.
    void ShowLastOutPath(const QString& folder);
    // Play, Pause or Stop became usable or unusable (the run strip's RunButtonsChanged): a run
    // starts or ends, and the run-mode switches follow it.
    void FollowRunButtons();

  signals:
    // The boxes whose effect lies in the windows above: "Enable sweep step size in %"
    // (SweepPercent, the generator panel's "%" box), "Draw labels transparent" (every chart
    // label) and "Show readout measurement values in messages box" (the trace readers). Emitted
    // whenever the box's handler runs; at creation nothing is connected yet, and the windows made
    // later read the settings themselves.
    void SweepPercentChanged(bool on);
    void LabelsTransparentChanged(bool on);
    void ShowReadoutValuesChanged(bool on);

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void BuildPathTab(QWidget* tab);
    void BuildMiscTab(QWidget* tab);
    void BuildRealTimeTab(QWidget* tab);
    void BuildStylesTab(QWidget* tab);
    void BuildLabelsTab(QWidget* tab);
    void BuildWorkAroundsTab(QWidget* tab);
    void BuildLanguageTab(QWidget* tab);
    void BuildVoskTab(QWidget* tab);
    QCheckBox* MakeBox(int number, const char* name, const QString& caption);
    void Create();
    void ShowStoredValues();

    // Handlers.
    void OnBoxToggled(int number, bool on);
    void OnRealTimeBox(bool on);
    void OnSecondTraceBox(bool on);
    void OnRealTimeType(const QString& type);
    void OnOutputFolderEdited(const QString& text);
    void OnSelectFolder();
    void OnDefaultFolder();
    void OnRememberPath(bool on);
    void OnHarmonicsChanged(int value);
    void OnShiftChanged(int value);
    void OnMarginWidthChanged(int value);
    void OnLimitWidthChanged(int value);
    void OnRawWidthChanged(int value);
    void OnCorWidthChanged(int value);
    void OnStyleChosen(int index);
    void OnLanguageButton(int column, const QString& code, int boxEntry);
    void OnReceiverMode(int mode);
    void OnMiscDefaults();
    void OnWorkAroundDefaults();
    void OnLineWidthDefaults();
    void OnReceiverDefaults();
    void OnApply();
    void OnExit();
    // Brings a typed harmonics value back inside 3..100 (and so stores it).
    void SettleHarmonics();
    // The run-mode switches are usable only while no run is active.
    void ShowRunGuard();
    void ShowStyleIndex(int index);

    OptionsWindowContext ctx_;
    bool created_ = false;  // the real-time box warns only after creation
    int styleIndex_ = -1;   // the style in effect, as the list shows it

    PageControl* pages_ = nullptr;  // PageControl1
    QWidget* realTimeTab_ = nullptr;
    QWidget* workAroundsTab_ = nullptr;
    QWidget* languageTab_ = nullptr;
    QWidget* voskTab_ = nullptr;
    std::array<QCheckBox*, 25> boxes_{};            // CheckBox1 .. CheckBox24 by number
    QLineEdit* outputFolder_ = nullptr;             // Edit1
    QLabel* lastFolder_ = nullptr;                  // Label3
    QRadioButton* rigolRsa_ = nullptr;              // RadioButton1
    QRadioButton* siglentSsaR_ = nullptr;           // RadioButton2
    std::array<QRadioButton*, 5> receiverModes_{};  // RadioButton3 .. RadioButton6 by mode 1 .. 4
    SpinEdit* harmonics_ = nullptr;                 // SpinEdit1
    SpinEdit* shift_ = nullptr;                     // SpinEdit2
    SpinEdit* marginWidth_ = nullptr;               // SpinEdit3
    SpinEdit* limitWidth_ = nullptr;                // SpinEdit4
    SpinEdit* rawWidth_ = nullptr;                  // SpinEdit5
    SpinEdit* corWidth_ = nullptr;                  // SpinEdit6
    QComboBox* styles_ = nullptr;                   // cbStyles
    QPushButton* miscDefaults_ = nullptr;           // Button6
    std::array<QPushButton*, 3> otherLanguages_{};  // Button8 "DE", Button9 "FR", Button10 "IT"
};

}  // namespace quorvel
