#pragma once

// The state of core that the program keeps from start to end, and the calls core makes to the
// layers above it. The composition root (app/) owns the one instance, inside its AppContext, and
// hands it by reference to whoever needs it; tests build their own. GUI thread only.
//
// The upward calls are Wired slots: each holds the implementation the root set, or the
// interface's do-nothing default. A new interface core declares gets its slot here. What a window
// of core only tells the windows above (the Options and colours windows' switches) goes out as
// its Qt signals, which the root connects (docs/conventions.md).

#include "core/app_state.h"
#include "core/calculator_launcher.h"
#include "core/chart_cursor.h"
#include "core/chart_panel_link.h"
#include "core/data_file_listing.h"
#include "core/data_paths.h"
#include "core/frame_tick.h"
#include "core/generator_panel_link.h"
#include "core/instrument_link.h"
#include "core/language_engine.h"
#include "core/options_window_link.h"
#include "core/project_files_link.h"
#include "core/project_grid_link.h"
#include "core/project_loads.h"
#include "core/project_row_keys.h"
#include "core/run_flags.h"
#include "core/run_strip_link.h"
#include "core/segment_operations.h"
#include "core/settings.h"
#include "core/shutdown.h"
#include "core/started_process.h"
#include "core/wired.h"

namespace quorvel {

struct CoreContext {
    CoreContext() = default;
    CoreContext(const CoreContext&) = delete;
    CoreContext& operator=(const CoreContext&) = delete;

    // ---- State ---------------------------------------------------------------------------------
    Settings settings;  // the two settings files' values (core/settings.h)
    DataPaths paths;    // data root and folder layout, set once by the root before any window
    // The files below the data folders for the pick lists and the name look-ups, walked once a
    // start and once a load (core/data_file_listing.h).
    DataFileListing files{&paths};
    AppState state;     // what start-up sets: edition, platform checks, pick lists, work mode, ...
    FrameState frame;   // the main window frame's state (core/frame_tick.h)
    RunFlags runFlags;  // Stop, Pause, repeat, both sets, max hold
    // The keys grid rows are looked up by, as the last applied language left them.
    ProjectRowKeys rowKeys;
    // The receiver application this program started; the receiver link adopts it, the close
    // ends it.
    StartedReceiverProcess receiverProcess;

    // ---- Process services the root sets ----------------------------------------------------------
    Wired<ProcessLauncher, NoProcessLauncher> launcher;  // core/ui's DesktopLauncher
    Wired<ProcessExit, ImmediateProcessExit> exit;       // tests set one that records the call

    // ---- Calls to the layers above (interface: implementer) ----------------------------------------
    // The running work the close asks and ends (RunningWork, core/shutdown.h): applications/
    // SourceWorkClose (who drives the signal source) and ClickRateMode (its loop), added by the root.
    RunningWorkList work;
    Wired<InstrumentLink, NoInstrumentLink> instruments;             // instruments/ InstrumentFrameLink
    Wired<VisaShutdown, NoVisaShutdown> visaShutdown;                // instruments/ SessionsVisaShutdown
    Wired<ProjectLoads, NoProjectLoads> projects;                    // measurement/ Projects
    Wired<LanguageEngine, NoLanguageEngine> language;                // core/ui WindowLanguageEngine
    Wired<GeneratorPanelLink, NoGeneratorPanelLink> generatorPanel;  // applications/ui GeneratorWindow
    Wired<ChartCursor, NoChartCursor> chartCursor;                   // results/ SnapCursor
    Wired<OptionsWindowLink, NoOptionsWindowLink> optionsWindow;     // core/ui OptionsWindow
    Wired<SegmentOperations, NoSegmentOperations> segments;          // measurement/ SegmentOperationsImpl
    Wired<RunStripLink, NoRunStripLink> runStrip;                    // measurement/ui RunStrip
    Wired<ChartPanelLink, NoChartPanelLink> chartPanel;              // results/ui ChartPanel
    Wired<ProjectGridLink, NoProjectGridLink> projectGrid;           // measurement/ui ProjectGridStrip
    // What the Options window asks of the project code.
    Wired<ProjectFilesLink, NoProjectFilesLink> projectFiles;  // measurement/ Projects
};

}  // namespace quorvel
