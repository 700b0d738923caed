#pragma once

// Core's TraceReadout over one TraceReaders: the Options box switches the readers' read-out
// lines in the message panel. The composition root makes it beside the readers it sets up.

#include "core/trace_readout.h"
#include "instruments/trace_session.h"

namespace quorvel {

class TraceReadoutLink : public TraceReadout {
  public:
    explicit TraceReadoutLink(TraceReaders& readers) : readers_(readers) {}
    void SetShowReadoutValues(bool on) override { readers_.ShowReadoutValues = on; }

  private:
    TraceReaders& readers_;
};

}  // namespace quorvel
