#pragma once

// The test applications' objects, created once by the composition root after the instrument layer
// and kept until the process ends: the click list made before any window is shown, and the
// click-rate mode that fills it; the signal source and the generator panel's state. The windows of
// applications/ui show them.

#include "applications/click_list.h"
#include "applications/click_rate_mode.h"
#include "applications/coverage_links.h"
#include "applications/coverage_mode.h"
#include "applications/generator_panel.h"
#include "applications/signal_source.h"

namespace quorvel {

struct CoreContext;
struct InstrumentContext;

struct ApplicationsContext {
    // `core` and `instruments` must outlive it.
    ApplicationsContext(CoreContext& core, InstrumentContext& instruments);
    ApplicationsContext(const ApplicationsContext&) = delete;
    ApplicationsContext& operator=(const ApplicationsContext&) = delete;

    TMyClickList ClickList;  // the recorded clicks
    ClickRateMode clickRate;
    // The RF coverage mode and its analyzer and GPS module.
    CoverageMode coverage;
    CommandsCoverageAnalyzer coverageAnalyzer;
    ConnectionCoverageGps coverageGps;
    SignalSource signalSource;  // shared by the generator panel and the immunity tests
    GeneratorPanel generatorPanel;
};

}  // namespace quorvel
