#pragma once

// What the main window's frame asks of the signal generator panel (Form31, applications/ui): the
// generator link's boxes, the cursor-key steps and its timer. Core declares it, the panel
// implements it, the composition root sets it on the CoreContext. The default has no panel.

#include "core/frame_keys.h"

namespace quorvel {

class GeneratorPanelLink {
  public:
    virtual ~GeneratorPanelLink() = default;
    // Connected: enable the "AM SG" and "Modulation=AM" boxes; not: untick and disable them.
    virtual void ApplyGeneratorLink(bool connected) = 0;
    // The panel's "step with cursor keys" box.
    virtual bool StepKeysTicked() = 0;
    // One of the level or frequency steps of FrameKeyAction.
    virtual void Step(FrameKeyAction action) = 0;
    // The close stops the panel's timer.
    virtual void StopTimer() = 0;
};

class NoGeneratorPanelLink : public GeneratorPanelLink {
  public:
    void ApplyGeneratorLink(bool) override {}
    bool StepKeysTicked() override { return false; }
    void Step(FrameKeyAction) override {}
    void StopTimer() override {}
};

}  // namespace quorvel
