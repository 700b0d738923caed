/*
 * Waits::Wait is the single loop behind every delay: it reads the injected Clock, dispatches
 * through the EventPump when asked to, checks a stop condition and then idles for the rest of the
 * time. The public DelayMs and WaitMs overloads differ only in the stop predicate they pass and in
 * reporting to WaitStarted. AppWaits hands out the installed service or a lazily built production
 * one on SteadyClock and QtEventPump, and SetAppWaits swaps the service that the free routines
 * use.
 */
#include "core/waits.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace quorvel {

namespace {
// Longest stretch a pumping idle blocks before the wait loop looks at the clock again.
constexpr quint32 kPumpSliceMs = 10;

// nullptr selects the production service built inside AppWaits.
Waits* g_appWaits = nullptr;
}  // namespace

quint32 SteadyClock::TickMs() {
    using namespace std::chrono;
    // Truncating to 32 bits makes this counter wrap about every 49.7 days, like the platform tick
    // counter.
    return static_cast<quint32>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void QtEventPump::ProcessMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventPump::Idle(quint32 maxMs, bool dispatch) {
    if (maxMs == 0) return;
    QCoreApplication* app = QCoreApplication::instance();
    // With no application, off its thread, or when not dispatching, the pump can only sleep; a
    // dispatching sleep is capped at 10 ms so the wait loop still checks the clock and the stop
    // condition.
    if (!dispatch || !app || QThread::currentThread() != app->thread()) {
        QThread::msleep(dispatch ? std::min(maxMs, kPumpSliceMs) : maxMs);
        return;
    }
    // Block in the dispatcher until something happens; the timer bounds the block.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(static_cast<int>(std::min(maxMs, kPumpSliceMs)));
    // WaitForMoreEvents blocks until an event arrives; the wake timer's own expiry counts as one,
    // so the block lasts at most the slice.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Waits::DelayMs(quint32 ms, bool pump) {
    pump_.WaitStarted(ms, pump, false);
    Wait(ms, pump, [] { return false; });
}

void Waits::WaitMs(quint32 ms, bool pump, const RunFlags& flags) {
    pump_.WaitStarted(ms, pump, true);
    Wait(ms, pump, [&flags] { return flags.StopRequested; });
}

WaitEnd Waits::WaitMs(quint32 ms, bool pump, const StopToken& stop) {
    // Stopped before: no wait at all.
    if (stop.Stopped()) return WaitEnd::Stopped;
    pump_.WaitStarted(ms, pump, true);
    Wait(ms, pump, [&stop] { return stop.Stopped(); });
    // The token is read again after the wait, because a handler run during dispatch may have
    // stopped it.
    return stop.Stopped() ? WaitEnd::Stopped : WaitEnd::Elapsed;
}

WaitEnd Waits::ProcessMessages(const StopToken& stop) {
    if (!stop.Stopped()) pump_.ProcessMessages();
    return stop.Stopped() ? WaitEnd::Stopped : WaitEnd::Elapsed;
}

template <typename Stopped>
void Waits::Wait(quint32 ms, bool pump, Stopped stopped) {
    // The order of steps matters: dispatch first, then the stop check, then a fresh clock reading,
    // because handlers may use up time; idling only for the remainder keeps the wait from
    // overshooting (ms 100 with a 30 ms dispatch idles at most 70).
    const quint32 start = clock_.TickMs();
    for (;;) {
        // For example, start 0xFFFFFFF0 and a tick of 0x10 give an elapsed time of 0x20, which is
        // 32 ms.
        const quint32 elapsed = clock_.TickMs() - start;  // unsigned: survives the wrap
        if (elapsed >= ms) return;
        if (pump) pump_.ProcessMessages();
        if (stopped()) return;
        const quint32 nowElapsed = clock_.TickMs() - start;
        if (nowElapsed >= ms) return;
        pump_.Idle(ms - nowElapsed, pump);
    }
}

Waits& AppWaits() {
    // An installed service takes precedence; the static production objects are built only on the
    // first call that finds none installed.
    if (g_appWaits) return *g_appWaits;
    static SteadyClock clock;
    static QtEventPump pump;
    static Waits production(clock, pump);
    return production;
}

Waits* SetAppWaits(Waits* waits) {
    Waits* previous = g_appWaits;
    g_appWaits = waits;
    return previous;
}

}  // namespace quorvel
