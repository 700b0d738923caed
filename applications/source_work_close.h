#pragma once

// The program's close while work drives the signal source (core's SourceWorkLink): the immunity
// window's calibrations, forward-power run and tests, the generator panel's actions and manual
// stepping. Each ends as its own Stop ends it, the source goes off, and the command layer keeps
// every source off from then on, so that a routine still on the stack (its waits let the close
// in) winds down without driving the amplifier again (docs/immunity.md, "Closing during work").

#include "core/shutdown.h"

namespace quorvel {

class GeneratorPanel;
class ImmunityRun;
class SignalSource;

class SourceWorkClose : public SourceWorkLink {
  public:
    SourceWorkClose(SignalSource& source, GeneratorPanel& generator, ImmunityRun& immunity)
        : source_(source), generator_(generator), immunity_(immunity) {}

    bool SourceHeld() override;
    void EndSourceWork() override;

  private:
    SignalSource& source_;
    GeneratorPanel& generator_;
    ImmunityRun& immunity_;
};

}  // namespace quorvel
