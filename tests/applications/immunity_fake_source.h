#pragma once

// A signal source for immunity tests without instruments: connected or not, tracking generator or
// signal generator, limits -40 to 0 dBm, counting the limit copies.

#include "applications/immunity_calibration.h"

namespace quorvel {

class FakeSource : public ImmunitySource {
  public:
    bool AnalyzerOrReceiverConnected() const override { return connected; }
    bool GeneratorConnected() const override { return generator; }
    void CopyLimits() override { ++copies; }
    int MinLevel() const override { return -40; }
    int MaxLevel() const override { return 0; }
    bool connected = true;
    bool generator = false;
    int copies = 0;
};

}  // namespace quorvel
