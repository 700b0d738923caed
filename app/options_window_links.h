#pragma once

// The Options window's side of what the instrument layer asks of it, as the composition root
// sets it: the instrument writers' events and the analyzer command layer's host.

#include <QString>

#include "applications/coverage_mode.h"
#include "instruments/analyzer_io.h"
#include "instruments/command_port.h"

namespace quorvel {

class OptionsWindow;
class ValueListModel;

// The instrument writers' events: the Options window's "Show visa errors" follows a failed write;
// a GPS failure stops the coverage tick.
class OptionsWindowIoEvents : public InstrumentIoEvents {
  public:
    OptionsWindowIoEvents(OptionsWindow& options, CoverageMode& coverage)
        : options_(options), coverage_(coverage) {}
    void ShowErrorBoxChanged(bool on) override;
    void StopCoverageTimer() override;

  private:
    OptionsWindow& options_;
    CoverageMode& coverage_;
};

// What the analyzer command layer asks of the windows: the Options window's second-trace box
// follows a set-up that switched the option off; the impedance is the project grid's
// "Impedance" row.
class OptionsWindowCommandHost : public NoAnalyzerCommandHost {
  public:
    OptionsWindowCommandHost(OptionsWindow& options, ValueListModel& projectGrid)
        : options_(options), projectGrid_(projectGrid) {}
    void Trace2OptionCleared() override;
    QString ProjectImpedance() override;

  private:
    OptionsWindow& options_;
    ValueListModel& projectGrid_;
};

}  // namespace quorvel
