#include "core/shutdown.h"

#include <algorithm>
#include <cstdlib>

#include "core/core_context.h"
#include "core/event_log.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/waits.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

void ImmediateProcessExit::ExitNow(int code) {
    std::_Exit(code);
}

void ShutdownSequence::Log(const QString& text) {
    if (!ctx_.settings.EventLog) return;
    // A log that cannot be written never stops the close: the questions and the steps matter more.
    EventLogFile(ctx_.paths.OutPath, s_.logTime ? s_.logTime : LongTimeNow, &ctx_.files).Add(text);
}

bool ShutdownSequence::MeasurementInProgress() {
    // A paused run has Play enabled (it resumes) but is still on the stack.
    if (ctx_.runFlags.RunActive) return true;
    return !s_.host.PlayButtonEnabled() && s_.host.TemEvaluationSet() == -1;
}

void RunningWorkList::Add(RunningWork* work) {
    if (work != nullptr && std::find(work_.begin(), work_.end(), work) == work_.end()) work_.push_back(work);
}

void RunningWorkList::Remove(RunningWork* work) {
    work_.erase(std::remove(work_.begin(), work_.end(), work), work_.end());
}

bool RunningWorkList::DrivesSource() const {
    return std::any_of(work_.begin(), work_.end(),
                       [](const RunningWork* w) { return w->Kind() == WorkKind::Source && w->Running(); });
}

bool RunningWorkList::AnyRunning() const {
    return std::any_of(work_.begin(), work_.end(), [](const RunningWork* w) { return w->Running(); });
}

void RunningWorkList::EndAll() {
    // An entry's end may change the list's answers but not the list: a copy all the same.
    const std::vector<RunningWork*> work = work_;
    for (const WorkKind kind : {WorkKind::Source, WorkKind::Loop})
        for (RunningWork* w : work)
            if (w->Kind() == kind && w->Running()) w->End();
}

bool ShutdownSequence::WorkInProgress() {
    return MeasurementInProgress() || ctx_.work.DrivesSource();
}

bool ShutdownSequence::MustWaitFor() {
    return WorkInProgress() || ctx_.work.AnyRunning();
}

ShutdownSequence::CloseAction ShutdownSequence::Decline() {
    // File > Exit stopped the tick; the window stays open, so the tick must run again.
    if (fromFileExit_) s_.host.RestartTick();
    return CloseAction::None;
}

void ShutdownSequence::FileExit() {
    s_.host.StopTick();
    CloseAttempts_ = 0;
    fromFileExit_ = true;
    s_.host.CloseMainWindow();
    fromFileExit_ = false;
}

ShutdownSequence::CloseAction ShutdownSequence::OnClose() {
    if (waitingForRun_) {
        // Confirmed already; the steps start once the measurement and the work on the source have
        // returned.
        if (MustWaitFor()) {
            s_.host.RetryCloseLater();
            return CloseAction::None;
        }
        waitingForRun_ = false;
        return RunSteps();
    }

    s_.host.StopAcceptingDrops();
    if (ctx_.settings.EventLog) {
        EventLogFile(ctx_.paths.OutPath, s_.logTime ? s_.logTime : LongTimeNow, &ctx_.files).Start();
        Log(QStringLiteral("start shut down"));
    }
    if (CloseAttempts_ == 0)
        s_.messages.AddMessage(kMessageBlack, QStringLiteral("info: try to close session"));
    else
        s_.messages.AddMessage(kMessageBlack, QStringLiteral("info: try to close Session again") +
                                                  QString::number(CloseAttempts_));
    Log(QStringLiteral("closing active=") + QString::number(CloseAttempts_));

    // Work that holds the signal source is asked about as a running measurement is.
    if (WorkInProgress() && s_.dialogs.MessageDlg(MessageText(44), DialogKind::Confirmation,
                                                  buttons::kYesNo) != DialogButton::Yes) {
        Log(QStringLiteral("busy closing aborted"));
        return Decline();
    }
    if (ctx_.settings.ConfirmClose &&
        s_.dialogs.MessageDlg(MessageText(1), DialogKind::Confirmation, buttons::kYesNo) != DialogButton::Yes)
        return Decline();

    // The source feeds an amplifier and a coupling network: it goes off before anything else, so
    // that it is off when the process ends at once, and stays off while a run is waited for. Every
    // loop the program runs ends with the close too.
    ctx_.work.EndAll();

    // Without the immediate exit the windows and the stack of a run, of the work on the source or
    // of a handler's loop live on: they must stop and return before their sessions are closed
    // under them.
    if (!ctx_.settings.HaltApp && MustWaitFor()) {
        ctx_.runFlags.StopRequested = true;
        waitingForRun_ = true;
        s_.host.RetryCloseLater();
        return CloseAction::None;
    }
    return RunSteps();
}

ShutdownSequence::CloseAction ShutdownSequence::RunSteps() {
    ctx_.visaShutdown->ClearAnalyzerConnected();
    Log(QStringLiteral("step 2"));

    ++CloseAttempts_;
    if (CloseAttempts_ >= 2) return CloseAction::Close;

    Log(QStringLiteral("step 3"));
    s_.messages.AddMessage(kMessageBlack, QStringLiteral("info: closing session"));
    s_.host.HideWindows();

    if (s_.receiver.StartedAndRunning()) s_.receiver.EndStarted();

    ctx_.state.Files = FilePickLists{};
    Log(QStringLiteral("step 4"));
    for (QStringList& list : ctx_.state.CoverageLists) list.clear();
    Log(QStringLiteral("step 5"));
    Log(QStringLiteral("step 6"));

    s_.host.StopTimers();
    Log(QStringLiteral("step 7"));
    Log(QStringLiteral("step 8"));

    // Blocking pauses: nothing may be dispatched while the sessions go down.
    s_.waits.DelayMs(2000, false);
    Log(QStringLiteral("step 9"));
    Log(QStringLiteral("step 10"));

    const auto reportClose = [this](std::optional<qint32> status, const char* which) {
        if (status && *status != 0)
            s_.dialogs.ShowMessage(QStringLiteral("Error: Visa Close ") + QString::fromLatin1(which) +
                                   QLatin1Char(' ') + QString::number(*status));
    };
    reportClose(ctx_.visaShutdown->CloseAnalyzerSession(), "DSA");
    reportClose(ctx_.visaShutdown->CloseSerialSession(), "SER");
    Log(QStringLiteral("step 11"));
    s_.waits.DelayMs(100, false);
    reportClose(ctx_.visaShutdown->CloseResourceManager(), "SESN");
    Log(QStringLiteral("step 12"));

    if (ctx_.visaShutdown->UnloadVisaLibrary()) s_.messages.AddMessage(kMessageBlack, MessageText(168));
    Log(QStringLiteral("step 13"));

    s_.messages.AddMessage(kMessageBlack,
                           MessageText(169) + QLatin1Char(' ') + QString::number(CloseAttempts_));

    if (ctx_.settings.HaltApp) {
        ctx_.exit->ExitNow(0);
        return CloseAction::Close;  // reached only with a test's exit service
    }
    Log(QStringLiteral("step 14"));
    return CloseAction::Close;
}

}  // namespace quorvel
