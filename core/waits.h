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

class Waits {
  public:
    Waits(Clock& clock, EventPump& pump) : clock_(clock), pump_(pump) {}

    // Returns after ms milliseconds; with pump, pending events are dispatched during the wait
    // (event handlers may run inside it). ms = 0 returns at once without dispatching anything.
    void DelayMs(quint32 ms, bool pump);
    // As DelayMs, but returns as soon as flags.StopRequested is seen set (checked after every
    // dispatch pass).
    void WaitMs(quint32 ms, bool pump, const RunFlags& flags);
    quint32 TickMs() { return clock_.TickMs(); }
    void ProcessMessages() { pump_.ProcessMessages(); }

  private:
    void Wait(quint32 ms, bool pump, const RunFlags* flags);

    Clock& clock_;
    EventPump& pump_;
};

// The process-wide service used by the free routines (DelayMs, WaitMs, ...). By default the
// production clock and pump; SetAppWaits installs another one (tests) and returns the one it
// replaces, nullptr meaning the production service.
Waits& AppWaits();
Waits* SetAppWaits(Waits* waits);

}  // namespace quorvel
