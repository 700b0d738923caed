#pragma once

#include <functional>
#include <vector>

#include "core/waits.h"

namespace quorvel {

// Virtual time for tests: waits finish at once, every wait is recorded, and scripted events
// (a Stop click at t = 2500 ms) are dispatched by the first pumping pass at or after their time.

class VirtualClock : public Clock {
  public:
    explicit VirtualClock(quint32 startMs = 0) : now_(startMs) {}
    quint32 TickMs() override { return now_; }
    void Advance(quint32 ms) { now_ += ms; }  // wraps like the real counter

  private:
    quint32 now_;
};

struct WaitRecord {
    quint32 ms = 0;
    bool pump = false;
    bool stoppable = false;  // WaitMs rather than DelayMs
    quint32 startTick = 0;   // virtual time when the wait began
    bool operator==(const WaitRecord&) const = default;
};

// Event pump on a VirtualClock. Idle advances virtual time: to the next scripted event when
// dispatching, else by the whole amount. Scripted events behave like window messages: they run
// only inside ProcessMessages (a pumping wait or an explicit pass), never during a plain wait.
class RecordingPump : public EventPump {
  public:
    explicit RecordingPump(VirtualClock& clock) : clock_(clock) {}

    // Runs `action` in the first dispatch pass at or after virtual time tickMs.
    void At(quint32 tickMs, std::function<void()> action);
    // The same, relative to the current virtual time.
    void After(quint32 ms, std::function<void()> action) { At(clock_.TickMs() + ms, std::move(action)); }
    // Also dispatch Qt's pending events in each pass (queued signals, posted events).
    void SetDispatchQtEvents(bool on) { dispatchQtEvents_ = on; }

    const std::vector<WaitRecord>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    int DispatchPasses() const { return dispatchPasses_; }
    size_t PendingEvents() const { return events_.size(); }

    void ProcessMessages() override;
    void Idle(quint32 maxMs, bool dispatch) override;
    void WaitStarted(quint32 ms, bool pump, bool stoppable) override;

  private:
    struct Event {
        quint32 tick;
        quint64 order;
        std::function<void()> action;
    };
    // Signed distance from now to the event; wrap-safe for distances below 2^31 ms.
    qint32 Until(const Event& e) const { return static_cast<qint32>(e.tick - clock_.TickMs()); }

    VirtualClock& clock_;
    std::vector<Event> events_;
    std::vector<WaitRecord> log_;
    quint64 nextOrder_ = 0;
    int dispatchPasses_ = 0;
    bool dispatchQtEvents_ = false;
};

// A virtual clock, its recording pump and a Waits service on them, installed as the process-wide
// service (AppWaits) for the lifetime of this object.
class VirtualWaits {
  public:
    explicit VirtualWaits(quint32 startMs = 0);
    ~VirtualWaits();
    VirtualWaits(const VirtualWaits&) = delete;
    VirtualWaits& operator=(const VirtualWaits&) = delete;

    VirtualClock clock;
    RecordingPump pump;
    Waits waits;

  private:
    Waits* previous_;
};

}  // namespace quorvel
