#pragma once

// One run at a time in the immunity window. The calibration run, the forward-power run and every
// test hold the window busy while their routine is on the stack. Their waits let events run, so
// without it a click inside them would start a second run (a sweep inside a calibration, a
// calibration inside a sweep's dwell), reload the tables they are filling, or change what they
// read at every step. Busy is taken with a Guard, which gives it back on every way out; while it
// is held, the window refuses what would start or feed a run (docs/immunity.md).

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
    // Not owned; nullptr puts the default back.
    void SetView(ImmunityBusyView* view) { view_.Set(view); }

    // Takes the busy state for `work` when it is free; Held() tells whether it did. A guard that
    // did not take it gives nothing back.
    class Guard {
      public:
        Guard(ImmunityBusy& busy, ImmunityWork work) : busy_(busy.Busy() ? nullptr : &busy) {
            if (busy_ != nullptr) busy_->Set(work);
        }
        ~Guard() {
            if (busy_ != nullptr) busy_->Set(ImmunityWork::None);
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
        view_->BusyChanged(work);
    }

    ImmunityWork work_ = ImmunityWork::None;
    Wired<ImmunityBusyView, NoImmunityBusyView> view_;
};

}  // namespace quorvel
