#pragma once

// The Options box "Show readout measurement values in messages box" (not stored) as the trace
// readers of the instrument layer follow it. Core declares it; instruments/trace_readout_link.h
// implements it over the TraceReaders the run control reads with, and the composition root sets
// it on the CoreContext. The default reaches no reader.

namespace quorvel {

class TraceReadout {
  public:
    virtual ~TraceReadout() = default;
    virtual void SetShowReadoutValues(bool on) = 0;
};

class NoTraceReadout : public TraceReadout {
  public:
    void SetShowReadoutValues(bool) override {}
};

}  // namespace quorvel
