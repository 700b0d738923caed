#pragma once

// The main window's one-second tick as headless logic: it finishes the start-up on its first run
// (last project, language, showing the window) and then keeps the status bar, the clock and the
// remaining time up to date and runs the periodic connection check. The window (or a test)
// supplies the hooks; everything the tick shows comes back as texts.

#include <QString>
#include <QTime>

#include <array>

#include "core/app_state.h"
#include "core/run_flags.h"
#include "core/settings.h"

namespace quorvel {

class Dialogs;

// The last settings sent to the analyzer, as the status bar shows them (the instrument layer's
// texts, copied by the hook).
struct StatusSettingsFields {
    QString start, stop, center, span, bw, Det, sweep, preamp, att, imp;
};

// State of the main window frame, shared with the loaders and the run control.
struct FrameState {
    // Caption per work mode (index AppMode - 1); project and package loads replace their entry.
    std::array<QString, 5> ModeCaptionTexts{QStringLiteral("Quorvel Emc"), QStringLiteral("Quorvel Coverage"),
                                            QStringLiteral("Quorvel Generator"),
                                            QStringLiteral("Quorvel Immunity"),
                                            QStringLiteral("Quorvel Clickrate")};
    bool StyleChanged = false;        // the Options window's style list asks to be shown again
    bool MissingFilePending = false;  // the project loader found a named file nowhere
    QString MissingFileName;
    int ConnectionCheckCounter = 0;  // kept modulo 15
    bool GeneratorLinkSeen = true;   // GeneratorConnected as the previous tick saw it
    bool AutoLoadActive = false;     // set around the start-up loads
    int RemainingSeconds = 0;        // remaining time of the running measurement
    // -1 while the EN 61000-4-20 window is closed; 0 open, 1 or 2 after its calculations.
    int TemConversionState = -1;
};

// The program's one frame state and run-control flags. GUI thread only.
FrameState& TheFrameState();
RunFlags& TheRunFlags();

// What the tick needs from the windows and the other subsystems. Defaults do nothing, so a
// window can override only what already exists.
class FrameTickHooks {
  public:
    virtual ~FrameTickHooks() = default;
    virtual void ShowOptionsWindow() {}
    virtual bool GeneratorConnected() { return false; }
    // Connected: enable the "AM SG" and "Modulation=AM" boxes; not: untick and disable them.
    virtual void ApplyGeneratorLink(bool connected) { Q_UNUSED(connected); }
    // The remembered packages, then the last project, without dialogs.
    virtual void LoadLastProject() {}
    // Working segment tables from the real-time (true) or the sweep tables.
    virtual void CopySegments(bool realTime) { Q_UNUSED(realTime); }
    virtual void ApplyLanguage(int column) { Q_UNUSED(column); }
    virtual void ShowMainWindow() {}
    // Play enabled, Pause and Stop disabled.
    virtual void EnableStartupButtons() {}
    virtual bool AnalyzerConnected() { return false; }
    virtual void CheckConnection() {}
    virtual StatusSettingsFields LastAnalyzerSettings() { return {}; }
    virtual QString AnalyzerSerialNumber() { return {}; }
    virtual QTime CurrentTime() { return QTime::currentTime(); }
};

// The texts of one tick: status panels 5, 8 and 9 and the "time left" label.
struct FrameTickDisplay {
    QString settingsPanel;  // panel 5
    QString serialPanel;    // panel 8
    QString clockPanel;     // panel 9
    QString timeLeft;       // Label5
};

inline constexpr int kConnectionCheckPeriod = 15;

class FrameTick {
  public:
    FrameTick(AppState& state, const Settings& settings, const RunFlags& flags, FrameState& frame,
              FrameTickHooks& hooks, Dialogs& dialogs)
        : state_(state),
          settings_(settings),
          flags_(flags),
          frame_(frame),
          hooks_(hooks),
          dialogs_(dialogs) {}

    // One run of the timer.
    FrameTickDisplay Tick();

  private:
    AppState& state_;
    const Settings& settings_;
    const RunFlags& flags_;
    FrameState& frame_;
    FrameTickHooks& hooks_;
    Dialogs& dialogs_;
};

// Column of the translation table for a stored language at start; 0 when nothing is applied
// ("EN" is built in, anything unknown is ignored).
int StartupLanguageColumn(const QString& language);

// Panel 5: the non-empty fields with their prefixes and units, in the fixed order.
QString SettingsPanelText(const StatusSettingsFields& fields);

// Panel 9: "hh:mm:ss " (24-hour, a blank at the end).
QString ClockPanelText(const QTime& time);

// "hh:mm:ss" with the total hours, so that 25 hours read "25:00:00". Negative counts read as 0.
QString RemainingTimeText(int seconds);

}  // namespace quorvel
