#pragma once

#include <QtGlobal>

#include "core/run_flags.h"

namespace quorvel {

// Every wait and every "dispatch pending messages" of the program goes through the Waits service;
// nothing else calls processEvents or sleeps. The clock and the event pump are injected so that
// tests run on virtual time (core/virtual_clock.h).

// A millisecond tick counter that wraps at 2^32 like the platform's tick counter; waits compare
// ticks with unsigned 32-bit differences, so a wrap during a wait does no harm.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual quint32 TickMs() = 0;
};

// Dispatches events and gives the processor away between them.
class EventPump {
  public:
    virtual ~EventPump() = default;
    // Dispatch the events pending now, without waiting for more.
    virtual void ProcessMessages() = 0;
    // Give the processor away for at most maxMs. With dispatch, come back early once an event
    // arrived and was dispatched, so that a Stop click ends a wait promptly.
    virtual void Idle(quint32 maxMs, bool dispatch) = 0;
    // Told at the start of every DelayMs and WaitMs (recording pumps log it).
    virtual void WaitStarted(quint32 ms, bool pump, bool stoppable) {
        Q_UNUSED(ms);
        Q_UNUSED(pump);
        Q_UNUSED(stoppable);
    }
};

// Production clock: the monotonic clock in milliseconds, truncated to 32 bits.
class SteadyClock : public Clock {
  public:
    quint32 TickMs() override;
};

// Production pump over the Qt event loop. Pumping idles block in the event dispatcher until an
// event or a short timer arrives; idles without dispatch sleep. No busy spinning.
class QtEventPump : public EventPump {
  public:
    void ProcessMessages() override;
    void Idle(quint32 maxMs, bool dispatch) override;
};

// Whether a routine that runs inside a handler (a test, a calibration, a generator action, a
// handler's loop) was asked to stop: by its own stop button or by the program's close. The routine
// hands it to its waits (WaitMs, ProcessMessages), which see it and say so: after every wait that
// lets events in, the routine meets the stop before it could send anything again. GUI thread only.
class StopToken {
  public:
    bool Stopped() const { return stopped_; }
    void Stop() { stopped_ = true; }
    // A new run of the routine.
    void Clear() { stopped_ = false; }

  private:
    bool stopped_ = false;
};

// How a wait with a stop token ended. The caller must look: once it says Stopped, the routine
// sends its source nothing more but its off.
enum class [[nodiscard]] WaitEnd{Elapsed, Stopped};

class Waits {
  public:
    Waits(Clock& clock, EventPump& pump) : clock_(clock), pump_(pump) {}

    // Returns after ms milliseconds; with pump, pending events are dispatched during the wait
    // (event handlers may run inside it). ms = 0 returns at once without dispatching anything.
    void DelayMs(quint32 ms, bool pump);
    // As DelayMs, but returns as soon as flags.StopRequested is seen set (checked after every
    // dispatch pass).
    void WaitMs(quint32 ms, bool pump, const RunFlags& flags);
    // The wait of a routine that runs with a stop token: returns as soon as the token is seen
    // stopped (before the wait, and after every dispatch pass) and says so. A token stopped
    // before the wait ends it at once: nothing is dispatched, and no wait begins.
    WaitEnd WaitMs(quint32 ms, bool pump, const StopToken& stop);
    quint32 TickMs() { return clock_.TickMs(); }
    void ProcessMessages() { pump_.ProcessMessages(); }
    // One dispatch pass of such a routine; Stopped when the token is stopped after it (a token
    // stopped before dispatches nothing).
    WaitEnd ProcessMessages(const StopToken& stop);

  private:
    // Waits until ms have passed, or until `stopped` says so after a dispatch pass.
    template <typename Stopped>
    void Wait(quint32 ms, bool pump, Stopped stopped);

    Clock& clock_;
    EventPump& pump_;
};

// The process-wide service used by the free routines (DelayMs, WaitMs, ...). By default the
// production clock and pump; SetAppWaits installs another one (tests) and returns the one it
// replaces, nullptr meaning the production service.
Waits& AppWaits();
Waits* SetAppWaits(Waits* waits);

}  // namespace quorvel
