/*
 * Tests ShutdownSequence, the program's close path, against fakes that append each action to one
 * shared Trace, so each test checks what was done and in what order. Fixture wires a CoreContext
 * with fake dialogs, host window, VISA sessions, receiver process, two running-work entries and
 * process exit, plus virtual waits and a fixed clock text. OnClose is the entry point: from the
 * play button, the TEM set, ConfirmClose, HaltApp and the running work it asks up to two
 * questions, then either ends the work, runs the steps and exits, or sets StopRequested and asks
 * the host to retry later. RunningWorkList, EventLogFile and the long-time format helpers are
 * tested too.
 */
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include "core/core_context.h"
#include "core/event_log.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/shutdown.h"
#include "core/virtual_clock.h"
#include "platform/dialogs/dialogs.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// One trace of everything the sequence does to its services, in order.
struct Trace {
    QStringList lines;
    // Returns itself so calls can be chained.
    Trace& operator<<(const QString& line) {
        lines << line;
        return *this;
    }
};

class FakeDialogs : public Dialogs {
  public:
    explicit FakeDialogs(Trace& t) : t_(t) {}
    // Records the question and pops the next scripted answer from the front; with none left it
    // answers Ok.
    DialogButton Ask(const MessageBoxRequest& r) override {
        t_ << QStringLiteral("box ") + r.text;
        return answers.isEmpty() ? DialogButton::Ok : answers.takeFirst();
    }
    // Every input query behaves as cancelled.
    std::optional<QString> InputQuery(const InputBoxRequest&) override { return std::nullopt; }
    QList<DialogButton> answers;

  private:
    Trace& t_;
};

class FakeHost : public ShutdownHost {
  public:
    explicit FakeHost(Trace& t) : t_(t) {}
    void StopAcceptingDrops() override { t_ << "drops off"; }
    // playEnabled true means no measurement is running; Running() clears it.
    bool PlayButtonEnabled() override { return playEnabled; }
    // -1 means no TEM set; the decision table's row with 0 gets only the close question even with
    // play disabled.
    int TemEvaluationSet() override { return tem; }
    void HideWindows() override { t_ << "hide windows"; }
    void StopTimers() override { t_ << "stop timers"; }
    void StopTick() override { t_ << "stop tick"; }
    void RestartTick() override { t_ << "restart tick"; }
    // Re-enters OnClose as a real window close would and keeps its result, which FileExit tests
    // read.
    void CloseMainWindow() override {
        t_ << "close window";
        if (sequence) lastAction = sequence->OnClose();
    }
    void RetryCloseLater() override { t_ << "retry later"; }

    bool playEnabled = true;
    int tem = -1;
    ShutdownSequence* sequence = nullptr;
    ShutdownSequence::CloseAction lastAction = ShutdownSequence::CloseAction::None;

  private:
    Trace& t_;
};

class FakeVisa : public VisaShutdown {
  public:
    explicit FakeVisa(Trace& t) : t_(t) {}
    void ClearAnalyzerConnected() override { t_ << "analyzer disconnected"; }
    std::optional<qint32> CloseAnalyzerSession() override { return Close("DSA", analyzer); }
    std::optional<qint32> CloseSerialSession() override { return Close("SER", serial); }
    std::optional<qint32> CloseResourceManager() override { return Close("SESN", manager); }
    // Returns false without a trace line when the library is not loaded.
    bool UnloadVisaLibrary() override {
        if (!loaded) return false;
        t_ << "unload visa";
        loaded = false;
        return true;
    }
    // nothing: the session is not open
    std::optional<qint32> analyzer = 0, serial, manager = 0;
    // Cleared after the first unload, so a second unload returns false.
    bool loaded = true;

  private:
    // Returns the status stored for the session, records a line only if it was open, and resets
    // it, so a second close finds nothing open.
    std::optional<qint32> Close(const char* which, std::optional<qint32>& session) {
        const auto status = session;
        if (status) t_ << QStringLiteral("close ") + QString::fromLatin1(which);
        session.reset();
        return status;
    }
    Trace& t_;
};

class FakeReceiver : public ReceiverProcessControl {
  public:
    explicit FakeReceiver(Trace& t) : t_(t) {}
    // true means this program started the receiver; EndStarted clears it.
    bool StartedAndRunning() override { return started; }
    void EndStarted() override {
        t_ << "end receiver";
        started = false;
    }
    bool started = false;

  private:
    Trace& t_;
};

// Running work: held (a source may be on) and, apart from that, a routine still on the stack;
// ending it gives the hold back, the routine returns later.
class FakeWork : public RunningWork {
  public:
    FakeWork(Trace& t, WorkKind kind) : t_(t), kind_(kind) {}
    WorkKind Kind() const override { return kind_; }
    // Running stays true while held or on the stack; End clears only held, so a routine on the
    // stack keeps the work running until the test clears onStack.
    bool Running() const override { return held || onStack; }
    void End() override {
        t_ << (kind_ == WorkKind::Source ? "end source work" : "end loop");
        held = false;
    }
    bool held = false;
    bool onStack = false;

  private:
    Trace& t_;
    WorkKind kind_;
};

class FakeExit : public ProcessExit {
  public:
    explicit FakeExit(Trace& t) : t_(t) {}
    // Records the code instead of ending the test process.
    void ExitNow(int code) override { t_ << QStringLiteral("exit %1").arg(code); }

  private:
    Trace& t_;
};

// Members are initialised in declaration order: the trace and ctx come before everything that
// refers to them, and the sequence is built last from services already made.
struct Fixture {
    Trace trace;
    VirtualWaits vw;
    CoreContext ctx;
    // References into ctx, so tests change the context the sequence reads.
    Settings& settings = ctx.settings;
    AppState& state = ctx.state;
    RunFlags& flags = ctx.runFlags;
    DataPaths& paths = ctx.paths;
    MessagePanel messages;
    FakeDialogs dialogs{trace};
    FakeHost host{trace};
    FakeVisa visa{trace};
    FakeReceiver receiver{trace};
    // The loop first in the list: the close ends what drives the source first all the same.
    FakeWork loop{trace, WorkKind::Loop};
    FakeWork sourceWork{trace, WorkKind::Source};
    FakeExit exit{trace};
    QTemporaryDir dir;
    // The clock returns a fixed text, so event log lines can be compared exactly.
    ShutdownSequence sequence{ctx, ShutdownServices{dialogs, messages, vw.waits, host, receiver,
                                                    [] { return QStringLiteral("10:11:12"); }}};

    Fixture() {
        ctx.visaShutdown.Set(&visa);
        ctx.exit.Set(&exit);
        // The loop is added before the source work; the traces show the source work ended first
        // all the same.
        ctx.work.Add(&loop);
        ctx.work.Add(&sourceWork);
        // By default the close asks, exits at once and writes no event log.
        settings.ConfirmClose = true;
        settings.HaltApp = true;
        settings.EventLog = false;
        paths.OutPath = dir.path() + "/out";
        // The out folder exists so an event log can be written there.
        QDir().mkpath(paths.OutPath);
        // Lets the fake host re-enter OnClose from CloseMainWindow.
        host.sequence = &sequence;
    }
    // Play disabled and no TEM set: the state read as a measurement in progress.
    void Running() {
        host.playEnabled = false;
        host.tem = -1;
    }
    // Only the questions, in the order asked.
    QStringList Boxes() const { return trace.lines.filter(QRegularExpression("^box ")); }
    // "hide windows" is the first step of the sequence proper, so it shows the steps ran.
    bool StepsRan() const { return trace.lines.contains("hide windows"); }
    QStringList LogLines() const {
        QFile file(paths.OutPath + "/log_event.txt");
        // A marker that cannot match any real log content.
        if (!file.open(QIODevice::ReadOnly)) return {"<no file>"};
        // Dropping empty parts ignores the final newline.
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

const QString kAskRun = QStringLiteral("box A measurement is in progress, do you want to close Quorvel ?");
const QString kAskClose = QStringLiteral("box Close Quorvel ?");

// For each state and answer list: the action returned, the questions asked, whether the steps ran
// (the analyzer session is closed among them), whether the process exited, and whether a stop was
// requested with a retry later.
TEST(Shutdown, DecisionTable) {
    using B = DialogButton;
    using A = ShutdownSequence::CloseAction;
    const struct {
        const char* name;
        bool playEnabled;
        int tem;
        bool confirmClose, haltApp;
        QList<B> answers;
        QStringList asked;
        A action;
        bool steps, exited, stopRequested;
    } cases[] = {
        {"idle, yes", true, -1, true, true, {B::Yes}, {kAskClose}, A::Close, true, true, false},
        {"idle, no", true, -1, true, true, {B::No}, {kAskClose}, A::None, false, false, false},
        {"idle, no question", true, -1, false, true, {}, {}, A::Close, true, true, false},
        {"idle, no halt", true, -1, true, false, {B::Yes}, {kAskClose}, A::Close, true, false, false},
        {"run, yes yes",
         false,
         -1,
         true,
         true,
         {B::Yes, B::Yes},
         {kAskRun, kAskClose},
         A::Close,
         true,
         true,
         false},
        {"run, no", false, -1, true, true, {B::No}, {kAskRun}, A::None, false, false, false},
        {"run, yes no",
         false,
         -1,
         true,
         true,
         {B::Yes, B::No},
         {kAskRun, kAskClose},
         A::None,
         false,
         false,
         false},
        {"run, yes, no confirm", false, -1, false, true, {B::Yes}, {kAskRun}, A::Close, true, true, false},
        {"EN 61000-4-20 window open",
         false,
         0,
         true,
         true,
         {B::Yes},
         {kAskClose},
         A::Close,
         true,
         true,
         false},
        // Without the immediate exit the run is stopped first and the steps wait for it.
        {"run, no halt",
         false,
         -1,
         true,
         false,
         {B::Yes, B::Yes},
         {kAskRun, kAskClose},
         A::None,
         false,
         false,
         true},
    };
    // A fresh fixture per row, so no trace, answers or sequence state carry over.
    for (const auto& c : cases) {
        Fixture f;
        f.host.playEnabled = c.playEnabled;
        f.host.tem = c.tem;
        f.settings.ConfirmClose = c.confirmClose;
        f.settings.HaltApp = c.haltApp;
        f.dialogs.answers = c.answers;
        // "idle, no halt" returns Close and runs the steps but never calls exit.
        EXPECT_EQ(f.sequence.OnClose(), c.action) << c.name;
        EXPECT_EQ(f.Boxes(), c.asked) << c.name;
        EXPECT_EQ(f.StepsRan(), c.steps) << c.name;
        EXPECT_EQ(f.trace.lines.contains("close DSA"), c.steps) << c.name;
        EXPECT_EQ(f.trace.lines.contains("exit 0"), c.exited) << c.name;
        EXPECT_EQ(f.flags.StopRequested, c.stopRequested) << c.name;
        // "retry later" appears exactly when a stop was requested, since the steps then wait for
        // the run.
        EXPECT_EQ(f.trace.lines.contains("retry later"), c.stopRequested) << c.name;
    }
}

// Work that holds the signal source is asked about as a running measurement; once the close is
// confirmed the source goes off before every step (the analyzer's link is cleared right after).
TEST(Shutdown, WorkOnTheSourceIsAskedAboutAndEndedFirst) {
    using B = DialogButton;
    using A = ShutdownSequence::CloseAction;
    // The trace up to the point where the steps start once both questions are answered Yes.
    const QStringList ended{"drops off", kAskRun, kAskClose, "end source work", "analyzer disconnected"};
    const struct {
        const char* name;
        bool held, onStack, confirmClose, haltApp;
        QList<B> answers;
        QStringList traceStart;
        A action;
        bool steps, waits;
    } cases[] = {
        {"held, yes yes", true, false, true, true, {B::Yes, B::Yes}, ended, A::Close, true, false},
        {"held, no", true, false, true, true, {B::No}, {"drops off", kAskRun}, A::None, false, false},
        {"held, yes no",
         true,
         false,
         true,
         true,
         {B::Yes, B::No},
         {"drops off", kAskRun, kAskClose},
         A::None,
         false,
         false},
        {"held, no confirmation",
         true,
         false,
         false,
         true,
         {B::Yes},
         {"drops off", kAskRun, "end source work", "analyzer disconnected"},
         A::Close,
         true,
         false},
        // Without the immediate exit: held work ends and the steps follow at once; a routine on the
        // stack is waited for, with the source already off.
        {"held, no halt", true, false, true, false, {B::Yes, B::Yes}, ended, A::Close, true, false},
        {"on the stack, no halt",
         true,
         true,
         true,
         false,
         {B::Yes, B::Yes},
         {"drops off", kAskRun, kAskClose, "end source work", "retry later"},
         A::None,
         false,
         true},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.sourceWork.held = c.held;
        f.sourceWork.onStack = c.onStack;
        f.settings.ConfirmClose = c.confirmClose;
        f.settings.HaltApp = c.haltApp;
        f.dialogs.answers = c.answers;
        EXPECT_EQ(f.sequence.OnClose(), c.action) << c.name;
        // Only the start of the trace is compared; the steps after it are covered elsewhere.
        EXPECT_EQ(f.trace.lines.mid(0, c.traceStart.size()), c.traceStart) << c.name;
        EXPECT_EQ(f.StepsRan(), c.steps) << c.name;
        EXPECT_EQ(f.sequence.WaitingForRun(), c.waits) << c.name;
        // Waiting for the run and the stop request always go together here.
        EXPECT_EQ(f.flags.StopRequested, c.waits) << c.name;
    }

    // The routine on the stack returns: the retry runs the steps without asking or ending again.
    Fixture f;
    // Held and on the stack: End gives the hold back, but the routine keeps running.
    f.sourceWork.held = f.sourceWork.onStack = true;
    f.settings.HaltApp = false;
    f.dialogs.answers = {B::Yes, B::Yes};
    // The first close ends the held work and, without halt, waits for the routine.
    ASSERT_EQ(f.sequence.OnClose(), A::None);
    f.trace.lines.clear();
    // A retry while the routine is still on the stack only asks for another retry.
    EXPECT_EQ(f.sequence.OnClose(), A::None);
    EXPECT_EQ(f.trace.lines, QStringList{"retry later"});
    f.sourceWork.onStack = false;
    f.trace.lines.clear();
    // Once the routine has returned, the retry runs the steps with no question and without ending
    // the work again.
    EXPECT_EQ(f.sequence.OnClose(), A::Close);
    EXPECT_TRUE(f.Boxes().isEmpty());
    EXPECT_FALSE(f.trace.lines.contains("end source work"));
    EXPECT_TRUE(f.trace.lines.contains("close SESN"));
}

// A handler's loop (the click-rate run) drives no source: the close does not ask about it, ends it
// as its Stop does (after the work on the source, whatever the list's order) and, without the
// immediate exit, waits for it to return before the steps.
TEST(Shutdown, AHandlersLoopIsEndedUnaskedAndWaitedFor) {
    using B = DialogButton;
    using A = ShutdownSequence::CloseAction;
    const struct {
        const char* name;
        bool sourceHeld, haltApp;
        QList<B> answers;
        QStringList traceStart;
        A action;
        bool waits;
    } cases[] = {
        {"loop, halt",
         false,
         true,
         {B::Yes},
         {"drops off", kAskClose, "end loop", "analyzer disconnected"},
         A::Close,
         false},
        {"loop, no halt",
         false,
         false,
         {B::Yes},
         {"drops off", kAskClose, "end loop", "retry later"},
         A::None,
         true},
        {"loop and source work",
         true,
         true,
         {B::Yes, B::Yes},
         {"drops off", kAskRun, kAskClose, "end source work", "end loop", "analyzer disconnected"},
         A::Close,
         false},
    };
    for (const auto& c : cases) {
        Fixture f;
        // In every row a loop routine is on the stack; it never counts as driving the source, so
        // no run question is asked for it alone.
        f.loop.onStack = true;
        f.sourceWork.held = c.sourceHeld;
        f.settings.HaltApp = c.haltApp;
        f.dialogs.answers = c.answers;
        EXPECT_EQ(f.sequence.OnClose(), c.action) << c.name;
        EXPECT_EQ(f.trace.lines.mid(0, c.traceStart.size()), c.traceStart) << c.name;
        // Without halt the loop is waited for as a run is.
        EXPECT_EQ(f.sequence.WaitingForRun(), c.waits) << c.name;
    }

    // The loop returns: the retry runs the steps without asking or ending again.
    Fixture f;
    f.loop.onStack = true;
    f.settings.HaltApp = false;
    f.dialogs.answers = {B::Yes};
    ASSERT_EQ(f.sequence.OnClose(), A::None);
    f.loop.onStack = false;
    f.trace.lines.clear();
    // After the loop returns, the retry closes with no question and without ending the loop again.
    EXPECT_EQ(f.sequence.OnClose(), A::Close);
    EXPECT_TRUE(f.Boxes().isEmpty());
    EXPECT_FALSE(f.trace.lines.contains("end loop"));
    EXPECT_TRUE(f.trace.lines.contains("close SESN"));
}

// The one list of running work: who drives the source is the work of that kind that runs; an
// entry is kept once and leaves when removed.
TEST(Shutdown, TheRunningWorkListAnswersWhoDrivesTheSource) {
    Trace trace;
    FakeWork source{trace, WorkKind::Source};
    FakeWork loop{trace, WorkKind::Loop};
    RunningWorkList list;
    // The loop is added first and the source work is added twice.
    list.Add(&loop);
    list.Add(&source);
    list.Add(&source);
    // Neither entry runs yet.
    EXPECT_FALSE(list.AnyRunning());
    loop.onStack = true;
    EXPECT_TRUE(list.AnyRunning());
    // A running loop does not drive the source.
    EXPECT_FALSE(list.DrivesSource());
    source.held = true;
    EXPECT_TRUE(list.DrivesSource());
    list.EndAll();
    // EndAll ends the source work before the loop despite the adding order, and the twice-added
    // entry ends only once.
    EXPECT_EQ(trace.lines, (QStringList{"end source work", "end loop"}));
    EXPECT_FALSE(list.DrivesSource());
    source.held = true;
    list.Remove(&source);
    // A removed entry no longer counts even while it holds the source.
    EXPECT_FALSE(list.DrivesSource());
    trace.lines.clear();
    list.EndAll();
    EXPECT_EQ(trace.lines, QStringList{"end loop"});
}

TEST(Shutdown, StepsInOrder) {
    Fixture f;
    // The receiver was started by this program and the serial session is open, so both are closed
    // among the steps.
    f.receiver.started = true;
    f.visa.serial = 0;
    f.state.Files.LimFileList << "a.lim";
    f.state.CoverageLists[2] << "x";
    f.dialogs.answers = {DialogButton::Yes};
    EXPECT_EQ(f.sequence.OnClose(), ShutdownSequence::CloseAction::Close);
    EXPECT_EQ(f.trace.lines,
              (QStringList{"drops off", kAskClose, "analyzer disconnected", "hide windows", "end receiver",
                           "stop timers", "close DSA", "close SER", "close SESN", "unload visa", "exit 0"}));
    // The limit file list is reset to the single entry "none" and coverage list 2 is emptied.
    EXPECT_EQ(f.state.Files.LimFileList, QStringList{"none"});
    EXPECT_TRUE(f.state.CoverageLists[2].isEmpty());
    // Blocking pauses: 2 s after the timers, 100 ms before the resource manager.
    const std::vector<WaitRecord> waits{{2000, false, false, 0}, {100, false, false, 2000}};
    // The waits run on the virtual pump, so they take no real time and are logged in order.
    EXPECT_EQ(f.vw.pump.Log(), waits);

    QStringList lines;
    for (const MessageLine& line : f.messages.Lines()) {
        EXPECT_EQ(line.colour, kMessageBlack);
        lines << line.text;
    }
    // All panel lines are black and come in this order, ending with catalogue message 169 followed
    // by " 1".
    EXPECT_EQ(lines, (QStringList{"info: try to close session", "info: closing session", MessageText(168),
                                  MessageText(169) + " 1"}));
}

TEST(Shutdown, VisaCloseErrorsAreShownOneByOneAndSkippedSessionsAreSilent) {
    Fixture f;
    f.settings.ConfirmClose = false;
    f.visa.analyzer = -1073807343;
    // An unopened serial session produces neither a close nor a box.
    f.visa.serial.reset();  // never opened
    f.visa.manager = -1073807346;
    f.visa.loaded = false;
    // Each nonzero close status is shown in its own box with the session's name; with the library
    // not loaded, catalogue message 168 never appears, while the 169 line still ends the panel.
    f.sequence.OnClose();
    EXPECT_EQ(f.Boxes(), (QStringList{"box Error: Visa Close DSA -1073807343",
                                      "box Error: Visa Close SESN -1073807346"}));
    EXPECT_FALSE(f.trace.lines.contains("close SER"));
    EXPECT_EQ(f.messages.Lines().last().text, MessageText(169) + " 1");
    for (const MessageLine& line : f.messages.Lines()) EXPECT_NE(line.text, MessageText(168));
}

// A receiver this program did not start is not ended.
TEST(Shutdown, ReceiverStartedElsewhereIsLeftAlone) {
    Fixture f;
    f.settings.ConfirmClose = false;
    f.receiver.started = false;
    f.sequence.OnClose();
    EXPECT_FALSE(f.trace.lines.contains("end receiver"));
}

TEST(Shutdown, EventLogGolden) {
    for (const bool halt : {true, false}) {
        Fixture f;
        f.settings.EventLog = true;
        f.settings.HaltApp = halt;
        f.dialogs.answers = {DialogButton::Yes};
        QFile stale(f.paths.OutPath + "/log_event.txt");
        // An older log is placed first; the expected lines start with the title, so the close
        // starts a new file.
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("an older run\n");
        stale.close();
        f.sequence.OnClose();
        QStringList expected{"Log Quorvel", "10:11:12 :start shut down", "10:11:12 :closing active=0"};
        // Steps 2 to 13 are logged with the immediate exit; without it step 14 is logged as well.
        for (int step = 2; step <= 13; ++step) expected << QStringLiteral("10:11:12 :step %1").arg(step);
        if (!halt) expected << "10:11:12 :step 14";
        EXPECT_EQ(f.LogLines(), expected) << halt;
    }
}

TEST(Shutdown, DeclinedRunQuestionIsLogged) {
    Fixture f;
    f.settings.EventLog = true;
    f.Running();
    f.dialogs.answers = {DialogButton::No};
    f.sequence.OnClose();
    // A declined run question ends the log with "busy closing aborted" after the opening lines.
    EXPECT_EQ(f.LogLines(), (QStringList{"Log Quorvel", "10:11:12 :start shut down",
                                         "10:11:12 :closing active=0", "10:11:12 :busy closing aborted"}));
}

TEST(Shutdown, UnwritableEventLogStillAsksAndRunsEveryStep) {
    Fixture f;
    f.settings.EventLog = true;
    // A folder that does not exist makes the log unwritable.
    f.paths.OutPath = f.dir.path() + "/no/such/folder";
    f.Running();
    f.dialogs.answers = {DialogButton::Yes, DialogButton::Yes};
    EXPECT_EQ(f.sequence.OnClose(), ShutdownSequence::CloseAction::Close);
    EXPECT_EQ(f.Boxes(), (QStringList{kAskRun, kAskClose}));
    EXPECT_TRUE(f.trace.lines.contains("close SESN"));
    EXPECT_TRUE(f.trace.lines.contains("exit 0"));
    // The questions and all steps still happen, and no log file is created.
    EXPECT_FALSE(QFile::exists(f.paths.OutPath + "/log_event.txt"));
}

TEST(Shutdown, CloseDuringARunWithoutHaltWaitsForTheRunToReturn) {
    Fixture f;
    f.settings.HaltApp = false;
    f.Running();
    f.dialogs.answers = {DialogButton::Yes, DialogButton::Yes};
    // Without halt the confirmed close requests a stop and waits for the run.
    EXPECT_EQ(f.sequence.OnClose(), ShutdownSequence::CloseAction::None);
    EXPECT_TRUE(f.flags.StopRequested);
    EXPECT_TRUE(f.sequence.WaitingForRun());

    // The retry comes while the run is still unwinding: nothing asked, nothing closed.
    f.trace.lines.clear();
    EXPECT_EQ(f.sequence.OnClose(), ShutdownSequence::CloseAction::None);
    EXPECT_EQ(f.trace.lines, QStringList{"retry later"});

    // The run has returned: the steps run without asking again.
    f.trace.lines.clear();
    // Play enabled again marks the run as returned.
    f.host.playEnabled = true;
    EXPECT_EQ(f.sequence.OnClose(), ShutdownSequence::CloseAction::Close);
    EXPECT_TRUE(f.Boxes().isEmpty());
    EXPECT_TRUE(f.StepsRan());
    EXPECT_TRUE(f.trace.lines.contains("close SESN"));
    EXPECT_FALSE(f.sequence.WaitingForRun());
}

TEST(Shutdown, SecondCloseWithoutHaltAsksAgainButSkipsTheSteps) {
    Fixture f;
    f.settings.HaltApp = false;
    f.dialogs.answers = {DialogButton::Yes, DialogButton::Yes};
    // The first close runs the steps but does not exit, since halt is off.
    f.sequence.OnClose();
    f.trace.lines.clear();
    EXPECT_EQ(f.sequence.OnClose(), ShutdownSequence::CloseAction::Close);
    // The second close asks the close question again, skips the steps and counts two attempts; its
    // last panel line is the "again" info text.
    EXPECT_EQ(f.Boxes(), QStringList{kAskClose});
    EXPECT_FALSE(f.StepsRan());
    EXPECT_EQ(f.sequence.CloseAttempts(), 2);
    EXPECT_EQ(f.messages.Lines()[f.messages.MessageCount() - 1].text,
              QStringLiteral("info: try to close Session again1"));
}

TEST(Shutdown, DeclinedFileExitRestartsTheTick) {
    Fixture f;
    f.dialogs.answers = {DialogButton::No};
    // FileExit stops the tick and closes the window, which re-enters OnClose through the fake
    // host; when declined, the tick is restarted.
    f.sequence.FileExit();
    EXPECT_EQ(f.host.lastAction, ShutdownSequence::CloseAction::None);
    EXPECT_EQ(f.trace.lines,
              (QStringList{"stop tick", "close window", "drops off", kAskClose, "restart tick"}));

    // A close by the window's own button does not touch the tick when declined.
    f.trace.lines.clear();
    f.dialogs.answers = {DialogButton::No};
    f.sequence.OnClose();
    // A declined close from the window's own button leaves the tick alone.
    EXPECT_FALSE(f.trace.lines.contains("restart tick"));

    // Accepted: the tick stays stopped and the steps run.
    f.trace.lines.clear();
    f.dialogs.answers = {DialogButton::Yes};
    f.sequence.FileExit();
    EXPECT_EQ(f.host.lastAction, ShutdownSequence::CloseAction::Close);
    EXPECT_FALSE(f.trace.lines.contains("restart tick"));
    EXPECT_TRUE(f.StepsRan());
}

TEST(EventLog, AddCreatesTheFileWithItsTitle) {
    QTemporaryDir dir;
    EventLogFile log(dir.path(), [] { return QStringLiteral("T"); });
    // The log file is log_event.txt in the given folder.
    EXPECT_EQ(log.Path(), dir.path() + "/log_event.txt");
    EXPECT_TRUE(log.Add("a"));
    EXPECT_TRUE(log.Add("b"));
    QFile file(log.Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first Add creates the file with the title line, and each entry is written as "time
    // :text" on its own line.
    EXPECT_EQ(file.readAll(), QByteArray("Log Quorvel\nT :a\nT :b\n"));
    EventLogFile missing(dir.path() + "/gone", [] { return QStringLiteral("T"); });
    // In a folder that does not exist both Start and Add fail.
    EXPECT_FALSE(missing.Start());
    EXPECT_FALSE(missing.Add("a"));
}

// The log's time is the locale's long time without the zone name Qt's long format adds.
TEST(EventLog, LongTimeWithoutZoneName) {
    const struct {
        const char* format;
        const char* expected;
    } formats[] = {
        {"h:mm:ss AP t", "h:mm:ss AP"},    {"HH:mm:ss t", "HH:mm:ss"},         {"t HH:mm:ss", "HH:mm:ss"},
        {"H:mm:ss (t)", "H:mm:ss"},        {"H:mm:ss 'ч'. t", "H:mm:ss 'ч'."}, {"HH:mm:ss tttt", "HH:mm:ss"},
        {"'t' HH:mm", "'t' HH:mm"},                                         // quoted text is no zone
        {"HH:mm:ss", "HH:mm:ss"},          {"APh:mm:ss [t]", "APh:mm:ss"},  // Hong Kong
        {"HH:mm:ss, t", "HH:mm:ss"},                                        // Belarus
        {"h:mm:ss AP, t", "h:mm:ss AP"},                                    // Albania
        {"'kl'. HH:mm, t", "'kl'. HH:mm"},
    };
    // Unquoted zone letters are removed together with the separator or brackets around them; a
    // quoted t is text and stays.
    for (const auto& f : formats)
        EXPECT_EQ(WithoutZoneName(QString::fromUtf8(f.format)), QString::fromUtf8(f.expected)) << f.format;

    // 13:05:09 is written in each locale's long time format with the zone name removed.
    const QTime time(13, 5, 9);
    const struct {
        QLocale locale;
        const char* expected;
    } locales[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "1:05:09 PM"},
        {QLocale(QLocale::German, QLocale::Germany), "13:05:09"},
        {QLocale(QLocale::Chinese, QLocale::China), "13:05:09"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "13時05分09秒"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "下午1:05:09"},  // "Bh:mm:ss [t]"
    };
    for (const auto& l : locales)
        EXPECT_EQ(LongTimeText(l.locale, time), QString::fromUtf8(l.expected))
            << l.locale.name().toStdString();
}

}  // namespace
}  // namespace quorvel
