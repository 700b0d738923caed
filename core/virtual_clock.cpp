/*
 * Time moves only when a wait idles: Idle advances the VirtualClock, and ProcessMessages runs the
 * scripted events that are due by then. WaitStarted appends each wait to a log that tests read
 * back. VirtualWaits builds a clock, a pump and a Waits service in member order, since each one
 * refers to the one before it, and keeps that service installed as AppWaits for as long as it
 * lives.
 */
#include "core/virtual_clock.h"

#include <QCoreApplication>
#include <algorithm>

namespace quorvel {

void RecordingPump::At(quint32 tickMs, std::function<void()> action) {
    events_.push_back(Event{tickMs, nextOrder_++, std::move(action)});
}

void RecordingPump::ProcessMessages() {
    ++dispatchPasses_;
    if (dispatchQtEvents_ && QCoreApplication::instance()) QCoreApplication::processEvents();
    // The search restarts after every action, because an action may script new events with At or
    // After, and those may already be due.
    for (;;) {
        // The most overdue event first, equal times in the order they were scripted.
        auto due = events_.end();
        for (auto it = events_.begin(); it != events_.end(); ++it) {
            if (Until(*it) > 0) continue;
            if (due == events_.end() || Until(*it) < Until(*due) ||
                (Until(*it) == Until(*due) && it->order < due->order)) {
                due = it;
            }
        }
        if (due == events_.end()) return;
        auto action = std::move(due->action);
        events_.erase(due);  // before running it: the action may wait and pump again
        if (action) action();
    }
}

void RecordingPump::Idle(quint32 maxMs, bool dispatch) {
    // While dispatching, time advances only up to the nearest scripted event (an overdue one gives
    // 0), so the wait loop's next pass runs it. With maxMs 1000 and an event 300 ms away, the
    // clock moves 300. A plain wait skips the events and moves the whole amount.
    quint32 step = maxMs;
    if (dispatch) {
        for (const Event& e : events_) {
            const qint32 until = Until(e);
            step = std::min(step, static_cast<quint32>(std::max(until, 0)));
        }
    }
    clock_.Advance(step);
}

void RecordingPump::WaitStarted(quint32 ms, bool pump, bool stoppable) {
    log_.push_back(WaitRecord{ms, pump, stoppable, clock_.TickMs()});
}

VirtualWaits::VirtualWaits(quint32 startMs) : clock(startMs), pump(clock), waits(clock, pump) {
    previous_ = SetAppWaits(&waits);
}

VirtualWaits::~VirtualWaits() {
    // A nullptr here puts the production service back.
    SetAppWaits(previous_);
}

}  // namespace quorvel
