#pragma once

// The work on the signal source as the program's close sees it (core's RunningWork of kind
// Source): the immunity window's calibrations, forward-power run and tests, the generator panel's
// actions and manual stepping. Whether it runs is the signal source's one answer to who drives the
// source (SourceWork::Driven). Ended, each ends as its own Stop ends it (its stop token stopped,
// so a routine still on the stack meets the stop at its next wait), the source goes off, and the
// command layer keeps every source off from then on (docs/immunity.md, "Closing during work").

#include "core/shutdown.h"

namespace quorvel {

class GeneratorPanel;
class ImmunityRun;
class SignalSource;

class SourceWorkClose : public RunningWork {
  public:
    SourceWorkClose(SignalSource& source, GeneratorPanel& generator, ImmunityRun& immunity)
        : source_(source), generator_(generator), immunity_(immunity) {}

    WorkKind Kind() const override { return WorkKind::Source; }
    bool Running() const override;
    void End() override;

  private:
    SignalSource& source_;
    GeneratorPanel& generator_;
    ImmunityRun& immunity_;
};

}  // namespace quorvel
