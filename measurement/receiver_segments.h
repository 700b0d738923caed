#pragma once

// The receiver segment (family 20, the maker's receiver over its UDP link) as the segment loop
// calls it. The receiver segments (instruments' receiver link with measurement's receiver
// sequence) implement it; the composition root sets it on the MeasurementContext. With the
// default a receiver segment measures nothing and counts as done, and the receiver reports itself
// ready.

namespace quorvel {

struct SegmentRunContext;

class ReceiverSegments {
  public:
    virtual ~ReceiverSegments() = default;
    // Measures segment ctx.n of the loop's table. False means "measure this segment once more"
    // (the loop does, once).
    virtual bool VoskMeasureSegment(SegmentRunContext& ctx) = 0;
    // The receiver's state for the readiness poll before a pass (receiver edition only): 1 still
    // running, 0 ready, -1 no answer.
    virtual int VoskIsRunning() = 0;
};

class NoReceiverSegments : public ReceiverSegments {
  public:
    bool VoskMeasureSegment(SegmentRunContext&) override { return true; }
    int VoskIsRunning() override { return 0; }
};

}  // namespace quorvel
