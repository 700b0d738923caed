#pragma once

// The GPS fix query's view of the RF coverage frame (instruments' CoverageFixFrame on Frame141).

#include "instruments/coverage_fix_frame.h"

namespace quorvel {

class CoverageFrame;

class CoverageFrameFixLink : public CoverageFixFrame {
  public:
    explicit CoverageFrameFixLink(CoverageFrame& frame) : frame_(frame) {}

    bool SimulateMoving() override;
    bool BeepOn() override;
    bool SkipNonMoving() override;
    void SetFixField(FixField field, const QString& text) override;
    void SetFixStatus(const QString& text, bool fix) override;
    void AddMapPoint(double longitude, double latitude) override;
    // The desktop's bell: a tone of a given pitch and length is not portable.
    void Beep(int frequencyHz, int durationMs) override;

  private:
    CoverageFrame& frame_;
};

}  // namespace quorvel
