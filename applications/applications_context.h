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
#include "applications/immunity_calibration.h"
#include "applications/immunity_tables.h"
#include "applications/signal_source.h"
#include "core/wired.h"
#include "platform/chart/chart_model.h"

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
    // The immunity window's tables and ranges, the ISO 11452-4 chart's store (Form30), and the
    // single-point measurement of the immunity tests (none until the test runs are wired).
    ImmunityTables immunity;
    ChartModel isoChart;
    Wired<ImmunityMeasurements, NoImmunityMeasurements> immunityMeasurements;
    SignalSourceImmunity immunitySource;
};

}  // namespace quorvel
