#pragma once

// The program's headless contexts for the fuzz targets that read files into the chart and the
// project grid: the measurement engine without an instrument, the project code and the chart
// files on the work folder as data root, virtual time. Made once per process, as in the program,
// where one file is read after another into the same contexts: making them costs some 20 ms (the
// segment tables), which would leave the fuzzer a few dozen inputs a second. Each input gets its
// own scripted boxes and message lines (Input).

#include <QDir>

#include <memory>

#include "core/core_context.h"
#include "core/data_paths.h"
#include "core/virtual_clock.h"
#include "datafiles/data_file_env.h"
#include "datafiles/editor_state.h"
#include "fuzz_support.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/project_grid_rows.h"
#include "measurement/projects.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/value_list_model.h"
#include "results/chart_files.h"
#include "results/chart_overlay.h"
#include "results/chart_view.h"

namespace quorvel::fuzz {

struct World {
    World() {
        const QString base = fuzz::WorkFolder() + QStringLiteral("/");
        core.paths = BuildDataPaths(base, base);
        core.paths.OutPath = base + QStringLiteral("out");
        QDir(base).mkpath(QStringLiteral("out"));
        QDir(base).mkpath(QStringLiteral("src"));
        QDir(base).mkpath(QStringLiteral("rep"));
        core.settings.TextSize1 = 8;
        env.SetFolders(core.paths);
        projects = std::make_unique<Projects>(m, display, env);
        projects->SetGrids(grid, coverage);
        FillProjectGrid(grid, core.state.Files);
        FillCoverageGrid(coverage, core.state.Files);
        files = std::make_unique<ChartFiles>(
            ChartFilesContext{core, chart, marks, chartView, m, *projects, meta}, &view);
    }

    // The one world of this process.
    static World& Instance() {
        static World* world = new World;
        return *world;
    }

    VirtualWaits time;
    CoreContext core;
    InstrumentContext in{core, MainMessagePanel()};
    ChartModel chart;
    EditorState editor;
    MeasurementContext m{core, in, chart, editor};
    ChartDisplayState display;
    DataFileEnv env{TheMessageCatalogue()};
    ValueListModel grid;
    ValueListModel coverage;
    std::unique_ptr<Projects> projects;
    ChartMarks marks;
    ChartViewState chartView;
    my_chart_meta meta;
    MemoryChartFilesView view;
    std::unique_ptr<ChartFiles> files;
};

// What one input starts with: no boxes answered yet, no lines, no waits recorded.
struct Input {
    explicit Input(World& world) : w(world) {
        ResetMessages();
        w.time.pump.ClearLog();
    }
    World& w;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
};

}  // namespace quorvel::fuzz
