#pragma once

// What the main window's frame and the Options window (core/ui) ask of the run strip above the
// chart, which the measurement layer builds (measurement/ui/run_strip.h): Play, Pause and Stop,
// the remaining time, and the run groups and boxes the Options window shows and hides.

#include <QString>

namespace quorvel {

class RunStripLink {
  public:
    virtual ~RunStripLink() = default;
    virtual bool PlayEnabled() = 0;
    // The EN 61000-4-20 window takes Play away while it is open.
    virtual void SetPlayEnabled(bool enabled) = 0;
    // Play usable, Pause and Stop not: the buttons after the start-up.
    virtual void EnableStartupButtons() = 0;
    // Label5, the remaining time the one-second tick counts down.
    virtual void SetTimeLeftText(const QString& text) = 0;
    // The Options window's boxes: the "Tracking Gen" group, "Run both sets", and the "M" and "S"
    // boxes together.
    virtual void SetTrackingGroupVisible(bool visible) = 0;
    virtual void SetRunBothSetsVisible(bool visible) = 0;
    virtual void SetMaxHoldBoxesVisible(bool visible) = 0;
};

class NoRunStripLink : public RunStripLink {
  public:
    bool PlayEnabled() override { return true; }
    void SetPlayEnabled(bool) override {}
    void EnableStartupButtons() override {}
    void SetTimeLeftText(const QString&) override {}
    void SetTrackingGroupVisible(bool) override {}
    void SetRunBothSetsVisible(bool) override {}
    void SetMaxHoldBoxesVisible(bool) override {}
};

}  // namespace quorvel
