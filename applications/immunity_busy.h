#pragma once

// One run at a time in the immunity window. The calibration run, the forward-power run and every
// test hold the window busy while their routine is on the stack, and a constant-frequency test
// that leaves the source on holds it until Stop. Their waits let events run, so without it a
// click inside them would start a second run (a sweep inside a calibration, a calibration inside
// a sweep's dwell or under a held test's source), reload the tables they are filling, or change
// what they read at every step. Busy is taken with a Guard, which gives it back on every way out;
// while it is held, the window refuses what would start or feed a run, and the window holds the
// signal source (SourceWork), which the Mode menu follows (docs/immunity.md).

#include "applications/source_work.h"
#include "core/wired.h"

namespace quorvel {

enum class ImmunityWork { None, Calibration, ForwardPower, Test };

// The window locks and unlocks its controls.
class ImmunityBusyView {
  public:
    virtual ~ImmunityBusyView() = default;
    virtual void BusyChanged(ImmunityWork work) = 0;
};

class NoImmunityBusyView : public ImmunityBusyView {
  public:
    void BusyChanged(ImmunityWork) override {}
};

class ImmunityBusy {
  public:
    ImmunityBusy() = default;
    ImmunityBusy(const ImmunityBusy&) = delete;
    ImmunityBusy& operator=(const ImmunityBusy&) = delete;

    bool Busy() const { return work_ != ImmunityWork::None; }
    ImmunityWork Work() const { return work_; }
    // A run may start: the window is not busy and the generator panel does not hold the source.
    bool CanStart() const { return !Busy() && !GeneratorHoldsSource(); }
    bool GeneratorHoldsSource() const { return sourceWork_->HeldByOther(SourceUser::Immunity); }
    // Not owned; nullptr puts the default back.
    void SetView(ImmunityBusyView* view) { view_.Set(view); }
    // The program's SourceWork (the signal source's); until set, one of the window's own.
    void SetSourceWork(SourceWork* work) { sourceWork_ = work != nullptr ? work : &ownSourceWork_; }

    // A test whose routine returns with the source on (a constant-frequency test) keeps the window
    // busy with it until ReleaseSource (Stop). Only while a Test is held.
    void KeepSource() {
        if (work_ == ImmunityWork::Test) sourceKept_ = true;
    }
    void ReleaseSource() {
        if (!sourceKept_) return;
        sourceKept_ = false;
        if (!guarded_) Set(ImmunityWork::None);
    }
    bool SourceKept() const { return sourceKept_; }
    // A run's routine is on the stack (it holds a Guard).
    bool RoutineOnStack() const { return guarded_; }

    // Takes the busy state for `work` when a run may start (CanStart); Held() tells whether it did.
    // A guard that did not take it gives nothing back.
    class Guard {
      public:
        Guard(ImmunityBusy& busy, ImmunityWork work) : busy_(busy.CanStart() ? &busy : nullptr) {
            if (busy_ == nullptr) return;
            busy_->guarded_ = true;
            busy_->Set(work);
        }
        ~Guard() {
            if (busy_ == nullptr) return;
            busy_->guarded_ = false;
            if (!busy_->sourceKept_) busy_->Set(ImmunityWork::None);
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        bool Held() const { return busy_ != nullptr; }

      private:
        ImmunityBusy* busy_;
    };

  private:
    void Set(ImmunityWork work) {
        work_ = work;
        sourceWork_->Hold(SourceUser::Immunity, work != ImmunityWork::None);
        view_->BusyChanged(work);
    }

    ImmunityWork work_ = ImmunityWork::None;
    bool guarded_ = false;     // a run's routine is on the stack
    bool sourceKept_ = false;  // a constant-frequency test holds the source after its routine
    Wired<ImmunityBusyView, NoImmunityBusyView> view_;
    SourceWork ownSourceWork_;
    SourceWork* sourceWork_ = &ownSourceWork_;
};

}  // namespace quorvel
