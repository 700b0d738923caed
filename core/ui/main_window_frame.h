#pragma once

// The main window's frame behaviour, attached to a MainWindow: the one-second tick, the work
// modes, the window openers, the calculator start, the keys, the small controls of the frame
// and the close. The rules live in the headless core (frame_tick, app_mode, shutdown, ...); this
// object applies them to the widgets. The layers above come in through the CoreContext's
// interfaces (core/core_context.h), the other windows through FrameWindows.

#include <QObject>

#include <memory>

#include "core/app_mode.h"
#include "core/frame_keys.h"
#include "core/frame_tick.h"
#include "core/shutdown.h"
#include "core/wired.h"

class QCloseEvent;
class QLabel;
class QWidget;

namespace quorvel {

class MainWindow;
struct CoreContext;

// The program's other windows as the frame opens, shows and hides them, by their objectName
// ("Form21", "CalcForm", ...). The composition root, which makes them, implements it and sets it
// on the frame; the default knows no window.
class FrameWindows {
  public:
    virtual ~FrameWindows() = default;
    // nullptr when there is no such window.
    virtual QWidget* Window(const QString& name) = 0;
};

class NoFrameWindows : public FrameWindows {
  public:
    QWidget* Window(const QString&) override { return nullptr; }
};

class MainWindowFrame : public QObject, private FrameTickView, private ModeView, private ShutdownHost {
    Q_OBJECT
  public:
    MainWindowFrame(MainWindow& window, CoreContext& ctx);
    ~MainWindowFrame() override;

    // Not owned; nullptr puts the default back.
    void SetWindows(FrameWindows* windows) { windows_.Set(windows); }
    ShutdownSequence& Shutdown() { return shutdown_; }

    void OnTick();
    // Repaints status panel 1 from the connection check's result.
    void ShowConnectionState();
    void SwitchMode(int mode);
    void StartCalculator();
    // The main window's close handler.
    void OnClose(QCloseEvent* event);
    // The EN 61000-4-20 window was closed: the state goes back to -1 and Play is usable again.
    void En61000WindowClosed();
    // "Calculate" on the EN 61000-4-20 page: the window opens, Play is not usable while it is open.
    void OpenEn61000Window();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // FrameTickView
    void ShowOptionsWindow() override;
    void ShowMainWindow() override;
    void EnableStartupButtons() override;
    // ModeView
    void SetMenuEntryChecked(const QString& name, bool checked) override;
    void SetMenuEntryEnabled(const QString& name, bool enabled) override;
    void SetMenuEntryCaption(const QString& name, const QString& caption) override;
    void SetWindowCaption(const QString& caption) override;
    void SetModeWindowVisible(ModeWindow window, bool visible) override;
    void SetModeWindowEnabled(ModeWindow window, bool enabled) override;
    void SetOwnControlsEnabled(bool enabled) override;
    // ShutdownHost
    void StopAcceptingDrops() override;
    bool PlayButtonEnabled() override;
    int TemEvaluationSet() override;
    void HideWindows() override;
    void StopTimers() override;
    void StopTick() override;
    void RestartTick() override;
    void CloseMainWindow() override;
    void RetryCloseLater() override;

    // The mode window: the coverage frame is the main window's own, the others the root's.
    QWidget* ModeWindowWidget(ModeWindow which);
    void ShowConnectionPanel(QLabel& panel);
    void ConnectMenus();
    void ConnectControls();
    void OpenWindow(const char* name, bool modal);
    void OnLanguageChosen(int index);

    MainWindow& window_;
    CoreContext& ctx_;
    Wired<FrameWindows, NoFrameWindows> windows_;
    FrameTick tick_;
    ShutdownSequence shutdown_;
};

}  // namespace quorvel
