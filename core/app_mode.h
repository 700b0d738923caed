#pragma once

// The five work modes of the main window as a table: what each Mode entry relabels, enables,
// shows and hides. SwitchAppMode applies a row through a view, so the rule is tested without
// windows.

#include <QString>

#include <optional>
#include <vector>

namespace quorvel {

struct AppState;
struct FrameState;
class InstrumentLink;

// The windows that lie over the main window's own controls, one per mode except EMC.
enum class ModeWindow { CoverageFrame, GeneratorPanel, ImmunityWindow, ClickRateWindow };
inline constexpr ModeWindow kModeWindows[] = {ModeWindow::CoverageFrame, ModeWindow::GeneratorPanel,
                                              ModeWindow::ImmunityWindow, ModeWindow::ClickRateWindow};

// objectName of the mode window: "Frame141", "Form31", "Form26", "Form28".
QString ModeWindowName(ModeWindow window);

struct AppModeRow {
    int mode;               // AppMode
    const char* entryName;  // objectName of the Mode menu entry
    const char* loadCaption;
    const char* saveCaption;
    bool utilitiesEnabled;
    std::optional<ModeWindow> shown;  // none: the main window's own controls
    std::vector<ModeWindow> hidden;   // the others stay as they are
    bool selectsSpectrumMode;         // the analyzer is switched to its spectrum mode
};

// Modes 1 to 5 in order.
const std::vector<AppModeRow>& AppModeTable();
// nullptr for a value outside 1..5.
const AppModeRow* AppModeRowFor(int mode);

// Names of the menu entries the mode switch touches.
inline constexpr const char* kLoadEntryName = "load1";
inline constexpr const char* kSaveEntryName = "updateexisting1";
inline constexpr const char* kUtilitiesEntryName = "Utilities1";

// What the mode switch does to the windows.
class ModeView {
  public:
    virtual ~ModeView() = default;
    virtual void SetMenuEntryChecked(const QString& name, bool checked) = 0;
    virtual void SetMenuEntryEnabled(const QString& name, bool enabled) = 0;
    virtual void SetMenuEntryCaption(const QString& name, const QString& caption) = 0;
    virtual void SetWindowCaption(const QString& caption) = 0;
    virtual void SetModeWindowVisible(ModeWindow window, bool visible) = 0;
    // A disabled window takes no key: the Tab key passes it by, and Space or a shortcut never
    // reaches one of its buttons.
    virtual void SetModeWindowEnabled(ModeWindow window, bool enabled) = 0;
    // The main window's own controls (everything in its client area but the mode windows), which
    // every mode window covers whole; disabled, they take no key either.
    virtual void SetOwnControlsEnabled(bool enabled) = 0;
};

// A Mode entry's click: sets AppMode, checks its entry and unchecks the other four, enables and
// relabels File > Load and Save, enables or disables "Utilities", sets the mode's caption, shows
// its window, hides the listed ones, then (modes 3 to 5) selects the analyzer's spectrum mode.
// Only the mode's own window takes keys: a window the row leaves shown lies under the row's window
// and is disabled until its own mode shows it again, and the main window's own controls are
// enabled in EMC mode only.
// False (nothing changed) for a mode outside 1..5.
bool SwitchAppMode(int mode, AppState& state, const FrameState& frame, ModeView& view,
                   InstrumentLink& instruments);

}  // namespace quorvel
