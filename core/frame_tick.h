#pragma once

// The main window's one-second tick as headless logic: it finishes the start-up on its first run
// (last project, language, showing the window) and then keeps the status bar, the clock and the
// remaining time up to date and runs the periodic connection check. It reaches the other
// subsystems through the CoreContext's interfaces and the window through FrameTickView;
// everything the tick shows comes back as texts.

#include <QString>
#include <QTime>

#include <array>

#include "core/instrument_link.h"

namespace quorvel {

class Dialogs;
struct CoreContext;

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
    int TemEvaluationSet = -1;
    // The data file of the project grid's selected row, as its "Edit" entry found it; the pop-up
    // file list opens it when no entry of the list is selected.
    QString SelectedGridFile;
};

// What the tick does to its own window (the main window's frame implements it).
class FrameTickView {
  public:
    virtual ~FrameTickView() = default;
    virtual void ShowOptionsWindow() = 0;
    virtual void ShowMainWindow() = 0;
    // Play enabled, Pause and Stop disabled.
    virtual void EnableStartupButtons() = 0;
    // The clock of status panel 9; tests put a fixed or virtual time here.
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
    FrameTick(CoreContext& ctx, FrameTickView& view, Dialogs& dialogs)
        : ctx_(ctx), view_(view), dialogs_(dialogs) {}

    // One run of the timer.
    FrameTickDisplay Tick();

  private:
    CoreContext& ctx_;
    FrameTickView& view_;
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
