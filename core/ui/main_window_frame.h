#pragma once

// The main window's frame behaviour, attached to a MainWindow: the one-second tick, the work
// modes, the window openers, the calculator start, the keys, the small controls of the frame
// and the close. The rules live in the headless core (frame_tick, app_mode, shutdown, ...); this
// object applies them to the widgets. Parts owned by later subsystems come in through the hook
// functions, which do nothing until the composition root fills them.

#include <QObject>

#include <functional>

#include "core/app_mode.h"
#include "core/frame_keys.h"
#include "core/frame_tick.h"
#include "core/shutdown.h"
#include "core/started_process.h"

class QCloseEvent;
class QLabel;

namespace quorvel {

class MainWindow;

// What other subsystems add to the frame; empty functions are skipped.
struct FrameHookFunctions {
    std::function<bool()> generatorConnected;
    std::function<void(bool)> applyGeneratorLink;
    std::function<void()> loadLastProject;
    std::function<void(bool)> copySegments;
    std::function<void(int)> applyLanguage;
    std::function<bool()> analyzerConnected;
    std::function<void()> checkConnection;
    std::function<StatusSettingsFields()> lastAnalyzerSettings;
    std::function<QString()> analyzerSerialNumber;
    std::function<int()> connectionValid;  // -1 before the first check, then 1 or 0
    std::function<void()> selectAnalyzerSpectrumMode;
    std::function<bool()> generatorStepKeysTicked;  // the generator panel's "step with cursor keys"
    std::function<void(FrameKeyAction)> keyAction;  // snap cursor and generator steps
};

class MainWindowFrame : public QObject, private FrameTickHooks, private ModeView, private ShutdownHost {
    Q_OBJECT
  public:
    MainWindowFrame(MainWindow& window, const QString& programFolder);
    ~MainWindowFrame() override;

    FrameHookFunctions& Hooks() { return hooks_; }
    FrameState& Frame() { return frame_; }
    ShutdownSequence& Shutdown() { return *shutdown_; }

    // The instrument layer and the process services of the close; nullptr keeps the built-in one
    // (no sessions, no receiver, immediate exit). Not owned.
    void SetShutdownServices(VisaShutdown* visa, ReceiverProcessControl* receiver, ProcessExit* exit);

    void OnTick();
    // Repaints status panel 1 from the connection check's result.
    void ShowConnectionState();
    void SwitchMode(int mode);
    void StartCalculator();
    // The main window's close handler.
    void OnClose(QCloseEvent* event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // FrameTickHooks
    void ShowOptionsWindow() override;
    bool GeneratorConnected() override;
    void ApplyGeneratorLink(bool connected) override;
    void LoadLastProject() override;
    void CopySegments(bool realTime) override;
    void ApplyLanguage(int column) override;
    void ShowMainWindow() override;
    void EnableStartupButtons() override;
    bool AnalyzerConnected() override;
    void CheckConnection() override;
    StatusSettingsFields LastAnalyzerSettings() override;
    QString AnalyzerSerialNumber() override;
    // ModeView
    void SetMenuEntryChecked(const QString& name, bool checked) override;
    void SetMenuEntryEnabled(const QString& name, bool enabled) override;
    void SetMenuEntryCaption(const QString& name, const QString& caption) override;
    void SetWindowCaption(const QString& caption) override;
    void SetModeWindowVisible(ModeWindow window, bool visible) override;
    void SelectAnalyzerSpectrumMode() override;
    // ShutdownHost
    void StopAcceptingDrops() override;
    bool PlayButtonEnabled() override;
    int TemConversionState() override;
    void HideWindows() override;
    void StopTimers() override;
    void StopTick() override;
    void RestartTick() override;
    void CloseMainWindow() override;
    void RetryCloseLater() override;

    void ShowConnectionPanel(QLabel& panel);
    void ConnectMenus();
    void ConnectControls();
    void OpenWindow(const char* name, bool modal);
    void OpenEn61000Window();
    void OnLanguageChosen(int index);

    MainWindow& window_;
    QString programFolder_;
    FrameState& frame_;
    FrameHookFunctions hooks_;
    FrameTick tick_;

    class NoVisa : public VisaShutdown {
      public:
        void ClearAnalyzerConnected() override {}
        std::optional<qint32> CloseAnalyzerSession() override { return std::nullopt; }
        std::optional<qint32> CloseSerialSession() override { return std::nullopt; }
        std::optional<qint32> CloseResourceManager() override { return std::nullopt; }
        bool UnloadVisaLibrary() override { return false; }
    };
    NoVisa noVisa_;
    StartedReceiverProcess ownReceiver_;
    ImmediateProcessExit immediateExit_;
    VisaShutdown* visa_ = &noVisa_;
    ReceiverProcessControl* receiver_ = &ownReceiver_;
    ProcessExit* exit_ = &immediateExit_;
    std::unique_ptr<ShutdownSequence> shutdown_;
    void RebuildShutdown();
};

}  // namespace quorvel
