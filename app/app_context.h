#pragma once

// The application context: every piece of state the program keeps from start to end, and the
// services the composition root installs, in one object that the root owns (main() for the
// program, a test fixture for the tests) and hands down by reference. Nothing else in the
// program is process-wide except the four services that are so by design, each swappable in
// tests: Waits (core/waits.h), Dialogs (platform/dialogs/dialogs.h), the message panel with its
// catalogue texts (core/message_panel.h, core/message_catalogue.h) and the decimal separator
// (core/decimal_separator.h).
//
// Each layer keeps its part in a context of its own, so that lower layers never see higher ones:
// CoreContext (core/core_context.h: settings, data paths, start-up state, frame state, run flags,
// and core's upward interfaces), InstrumentContext (instruments/instrument_context.h: VISA
// binding, sessions, instrument state, command layer, connection), the chart model with its
// display state, DatafilesContext (datafiles/datafiles_context.h: the table editor's table and
// state, the data files' environment), MeasurementContext (measurement/measurement_context.h:
// segment tables, run control, segment loops, measurement controls), ResultsContext
// (results/results_context.h: the mail), ApplicationsContext
// (applications/applications_context.h: the click list, the click-rate mode). Upward interfaces
// are set where their layer keeps them (Wired slots on its context, or a setter on its object),
// and the windows' signals connected, all in app/ (docs/conventions.md names the file of each).

#include <memory>

#include "applications/applications_context.h"
#include "applications/immunity_measurement.h"
#include "core/core_context.h"
#include "core/ui/desktop_launcher.h"
#include "datafiles/datafiles_context.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/projects.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "results/results_context.h"

namespace quorvel {

struct AppContext {
    AppContext();
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    CoreContext core;
    ChartModel chart;  // the series store the measurement writes and the chart shows
    // What the chart shows beside the store: the level unit display and the extra limit captions.
    ChartDisplayState chartDisplay;
    // Made by CreateAppWindows once the data root is set: the connection logic keeps that root.
    std::unique_ptr<InstrumentContext> instruments;
    // The data-file layer: the table editor's table and state (which Play checks), the readers'
    // environment. Made by CreateAppWindows once the data root is set.
    std::unique_ptr<DatafilesContext> datafiles;
    // Made right after the data-file layer; it works on the instruments, the chart and the editor.
    std::unique_ptr<MeasurementContext> measurement;
    // The EMC project (grid behaviour, project files, last-project memory) and the packages of
    // the other work modes; made right after the measurement engine.
    std::unique_ptr<Projects> projects;
    // The results layer: the mail window's settings and the mail. Made by CreateAppWindows once
    // the data root is set.
    std::unique_ptr<ResultsContext> results;
    // Made right after the instrument objects, before any window: the click list and the modes.
    std::unique_ptr<ApplicationsContext> applications;
    // The immunity tests' single-point measurement over the command layer and the re-measurement;
    // made with the layers, it is what the immunity window's measurements slot holds.
    std::unique_ptr<CommandImmunityMeasurements> immunityMeasurements;

    // The production services the root sets on the contexts.
    DesktopLauncher launcher;
};

}  // namespace quorvel
