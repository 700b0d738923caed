#pragma once

// Closing the main window: the confirmations, then the shut-down steps (hide the windows, end the
// receiver application this program started, stop the timers, close the VISA sessions, unload
// the VISA library, end the process). The window comes in through ShutdownHost; the instrument
// layer (VisaShutdown), the running work (RunningWorkList: the work on the signal source and the
// handlers' loops) and the process exit are read from the CoreContext at the moment they are
// needed, so the sequence is tested with fakes.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quorvel {

struct CoreContext;
class Dialogs;
class MessagePanel;
class Waits;

// The main window's side of the close.
class ShutdownHost {
  public:
    virtual ~ShutdownHost() = default;
    virtual void StopAcceptingDrops() = 0;
    virtual bool PlayButtonEnabled() = 0;
    // -1 while the EN 61000-4-20 window is closed (it holds Play disabled while open).
    virtual int TemEvaluationSet() = 0;
    // Hides the main window, the connection window, the table editor and every other window.
    virtual void HideWindows() = 0;
    // Timer1, the generator panel's timer and Timer3 (Timer2 never runs in this program).
    virtual void StopTimers() = 0;
    // Timer1 alone (File > Exit stops it; a declined Exit starts it again).
    virtual void StopTick() = 0;
    virtual void RestartTick() = 0;
    // Asks the main window to close (its close handler calls OnClose).
    virtual void CloseMainWindow() = 0;
    // A close waits for the running measurement to return: ask to close again a little later,
    // from the event loop.
    virtual void RetryCloseLater() = 0;
};

// The instrument layer's side: sessions and the VISA library.
class VisaShutdown {
  public:
    virtual ~VisaShutdown() = default;
    virtual void ClearAnalyzerConnected() = 0;
    // Close the session when it is open: its VISA status; nothing when it was not open.
    virtual std::optional<qint32> CloseAnalyzerSession() = 0;
    virtual std::optional<qint32> CloseSerialSession() = 0;
    virtual std::optional<qint32> CloseResourceManager() = 0;
    // True when the library was loaded and is now unloaded.
    virtual bool UnloadVisaLibrary() = 0;
};

// No instrument layer: nothing to close.
class NoVisaShutdown : public VisaShutdown {
  public:
    void ClearAnalyzerConnected() override {}
    std::optional<qint32> CloseAnalyzerSession() override { return std::nullopt; }
    std::optional<qint32> CloseSerialSession() override { return std::nullopt; }
    std::optional<qint32> CloseResourceManager() override { return std::nullopt; }
    bool UnloadVisaLibrary() override { return false; }
};

// What a piece of running work is to the close.
enum class WorkKind {
    // It drives the signal source, which feeds an amplifier and a coupling network: the close asks
    // as for a running measurement and ends it, the source off, before anything else.
    Source,
    // A loop inside a handler that drives no source (the click-rate run): the close ends it as its
    // Stop does, without asking. Left alone it would run on unseen after the windows are gone, and
    // the process would never end.
    Loop,
};

// Work that runs inside a button's handler and lets events in through its waits, or that holds a
// source between handlers: the immunity window's calibrations and tests, the generator panel's
// actions and manual stepping, the click-rate loop. Its routines run with a StopToken
// (core/waits.h) that their waits see, so a routine ended while it waits meets the stop there. The
// layers above implement it; the root puts each into CoreContext::work.
class RunningWork {
  public:
    virtual ~RunningWork() = default;
    virtual WorkKind Kind() const = 0;
    // It holds its source, or a routine of it is on the stack.
    virtual bool Running() const = 0;
    // Ends it as its own Stop does: its stop tokens stopped, its source switched off now. A
    // routine still on the stack returns after its wait without driving anything again.
    virtual void End() = 0;
};

// The program's running work: the one list the close asks (entries not owned, asked in the order
// they were added).
class RunningWorkList {
  public:
    RunningWorkList() = default;
    RunningWorkList(const RunningWorkList&) = delete;
    RunningWorkList& operator=(const RunningWorkList&) = delete;

    // A work added twice is kept once.
    void Add(RunningWork* work);
    void Remove(RunningWork* work);
    // Who drives the source: some work of kind Source runs (it holds the source, or its routine is
    // on the stack).
    bool DrivesSource() const;
    // Some work runs, of either kind.
    bool AnyRunning() const;
    // Ends every work that runs, what drives the source first.
    void EndAll();

  private:
    std::vector<RunningWork*> work_;
};

// The receiver application, when this program started it.
class ReceiverProcessControl {
  public:
    virtual ~ReceiverProcessControl() = default;
    // True when this program started it and that process still runs.
    virtual bool StartedAndRunning() = 0;
    // Ends the process this program started (never another process of the same name) and
    // forgets it.
    virtual void EndStarted() = 0;
};

// Ends the process at once with the exit code: no window destroyed, nothing written.
class ProcessExit {
  public:
    virtual ~ProcessExit() = default;
    virtual void ExitNow(int code) = 0;
};

// Production exit: std::_Exit.
class ImmediateProcessExit : public ProcessExit {
  public:
    void ExitNow(int code) override;
};

struct ShutdownServices {
    Dialogs& dialogs;
    MessagePanel& messages;
    Waits& waits;
    ShutdownHost& host;
    ReceiverProcessControl& receiver;  // the program's: CoreContext::receiverProcess
    std::function<QString()> logTime;  // empty: the system's long time format
};

class ShutdownSequence {
  public:
    enum class CloseAction { Close, None };

    // Settings, start-up state, run flags and paths, the VISA shut-down and the exit: the context's.
    ShutdownSequence(CoreContext& ctx, ShutdownServices services) : ctx_(ctx), s_(std::move(services)) {}

    // The main window's close handler. None: the window stays open.
    CloseAction OnClose();
    // File > Exit: stops the tick, resets the count and closes the main window.
    void FileExit();

    int CloseAttempts() const { return CloseAttempts_; }
    // A confirmed close waits for the running measurement (or the running work) to return.
    bool WaitingForRun() const { return waitingForRun_; }

  private:
    bool MeasurementInProgress();
    // A measurement, or work that drives the signal source: the close asks as for a measurement.
    bool WorkInProgress();
    // Work the close must wait for without the immediate exit: the above, or a handler's loop.
    bool MustWaitFor();
    CloseAction Decline();
    CloseAction RunSteps();
    void Log(const QString& text);

    CoreContext& ctx_;
    ShutdownServices s_;
    int CloseAttempts_ = 0;
    bool fromFileExit_ = false;
    bool waitingForRun_ = false;
};

}  // namespace quorvel
