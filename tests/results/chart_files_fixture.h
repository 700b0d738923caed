/*
 * Fixture that wires the chart file code to a test-only world: a temporary folder as the data
 * root, a cleared message panel, a fixed decimal point, project and coverage grids filled from the
 * default file state, and a ChartFiles object whose context refers to the fixture's own chart,
 * label marks, meta data and in-memory view. Tests change those members directly, call the save or
 * load methods on files, and then read the same members or the written bytes back. GoldenState
 * puts the members into the state that the hand-made golden files hold. FixtureBytes, WriteFile,
 * ReadFile, Fill and Points move bytes and series points between files and models for comparison.
 */
#pragma once

// The chart files on their own contexts: the measurement engine without an instrument, the
// project code on a temporary data root, the label slots, the meta data and an in-memory window.
// The golden state is the one the hand-made files under tests/fixtures/charts hold.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/virtual_clock.h"
#include "datafiles/data_file_env.h"
#include "datafiles/editor_state.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/project_grid_rows.h"
#include "measurement/project_state.h"
#include "measurement/projects.h"
#include "panel_texts.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"
#include "results/chart_files.h"
#include "results/chart_overlay.h"
#include "results/chart_view.h"

namespace quorvel {

// The file is read from the source tree through QV_SOURCE_DIR. A failed open is only a non-fatal
// expectation that names the file, so the test goes on with empty bytes and fails later at its
// comparison.
inline QByteArray FixtureBytes(const QString& name) {
    QFile file(QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/charts/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The grid rows a chart file stores (tags -12 .. -24), in tag order.
inline const int kStoredRows[] = {ProjectRow::Limit1,      ProjectRow::Limit2,  ProjectRow::Cable,
                                  ProjectRow::Lisn,        ProjectRow::Amp,     ProjectRow::Ant,
                                  ProjectRow::Margin1,     ProjectRow::Margin2, ProjectRow::Seg1Sweep,
                                  ProjectRow::Seg2Sweep,   ProjectRow::Memo,    ProjectRow::Seg1RealTime,
                                  ProjectRow::Seg2RealTime};

class ChartFilesFixture : public ::testing::Test {
  protected:
    // The temporary root is checked first because every path below is derived from it. A rebuilt
    // catalogue and an emptied message panel let tests count exactly the lines a load or save
    // adds.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        BuildMessageCatalogue();
        MainMessagePanel().ClearMessages();
        // A fixed '.' keeps number texts, such as the meta frequencies, independent of any
        // separator left behind by an earlier test.
        SetDecimalSeparator(QLatin1Char('.'));
        const QString base = root.path() + "/";
        core.paths = BuildDataPaths(base, base);
        QDir(base).mkpath("out");
        QDir(base).mkpath("src");
        core.settings.TextSize1 = 8;
        env.ProgramFolder = base;
        // Projects is handed the grids before they are filled from core.state.Files, so it works
        // on the same grid objects that the tests read.
        projects = std::make_unique<Projects>(m, display, env);
        projects->SetGrids(grid, coverage);
        FillProjectGrid(grid, core.state.Files);
        FillCoverageGrid(coverage, core.state.Files);
        // ChartFiles is built last because its context holds references to core, chart, marks,
        // chartView, m, *projects and meta, which must all exist by then. The view receives the
        // caption and the trace labels that a load writes.
        files = std::make_unique<ChartFiles>(
            ChartFilesContext{core, chart, marks, chartView, m, *projects, meta}, &view);
    }

    QString Path(const QString& name) const { return root.path() + "/" + name; }
    // The file is truncated, so loops that rewrite one name (bad.drw, m.drw) never leave the tail
    // of a longer earlier file behind. The full path is returned for handing to a loader.
    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return Path(name);
    }
    // An unopenable file gives empty bytes, so a save that produced nothing compares unequal to a
    // golden file instead of stopping the test.
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The series is cleared first, so it holds exactly the given points, each added through AddXY
    // as a user of the series would add it.
    static void Fill(ChartSeries& series, const std::vector<std::pair<double, double>>& points) {
        series.Clear();
        for (const auto& [x, y] : points) series.AddXY(x, y);
    }
    // The points are read back by index, that is, in the order the series keeps them after adding.
    static std::vector<std::pair<double, double>> Points(const ChartSeries& series) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < series.Count(); ++i) points.emplace_back(series.XValue(i), series.YValue(i));
        return points;
    }

    // The state of the golden files (both modes: mode 1 leaves the traces out).
    void GoldenState() {
        chart.BottomAxis().SetMinMax(150, 30000);
        chart.LeftAxis().SetMinMax(0, 100);
        ChartLabelSlot& label = marks.ChartLabelSlots[1];
        label.inUse = true;
        label.text = "Hi";
        label.X = 1000;
        label.Y = 50;
        label.Float = 0;
        label.fontSize = 10;
        view.caption = "Quorvel";
        // Every stored row is blanked before Limit1 and Margin1 are set, so values left by
        // FillProjectGrid cannot reach the saved file.
        for (int row : kStoredRows) grid.SetValue(row, "");
        grid.SetValue(ProjectRow::Limit1, "a.lim");
        grid.SetValue(ProjectRow::Margin1, "6");
        // Only the raw texts of set 1 are set. A load rebuilds the display lines, frequencies and
        // levels from them.
        m.peakResults.Set(1).qpTexts = QStringList{"3;9000;1234.50;1234.60;38.10;"};
        m.peakResults.Set(1).peakTexts = QStringList{"3;1234.50;41.20;-6.80;56.00;0.00;POS;"};
        Fill(chart.Series(ChartRole::Set1), {{150, 40.5}, {151, 41.25}});
        Fill(chart.Series(ChartRole::Lim1), {{150, 56}, {30000, 46}});
        view.labels = {"Chart:", "Trace1: r.drw", "Trace2:", "Trace3:"};
        // This trace is written only in mode 2; mode 1 files leave it out.
        Fill(chart.Series(ChartRole::Trace1Set1), {{150, 30}});
    }

    // Lines the message panel holds, as text.
    static QStringList Messages() { return MainPanelTexts(); }

    // Members are constructed in declaration order, and in, m and dialogsScope take earlier
    // members in their initialisers, so moving a member above what it refers to would hand it an
    // unconstructed object.
    QTemporaryDir root;
    VirtualWaits time;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    CoreContext core;
    InstrumentContext in{core, MainMessagePanel()};
    ChartModel chart;
    EditorState editor;
    MeasurementContext m{core, in, chart, editor};
    ChartDisplayState display;
    DataFileEnv env{TheMessageCatalogue()};
    ValueListModel grid;
    ValueListModel coverage;
    // projects and files are built in SetUp rather than here, after the root check and the grid
    // setup they depend on.
    std::unique_ptr<Projects> projects;
    ChartMarks marks;
    ChartViewState chartView;
    my_chart_meta meta;
    MemoryChartFilesView view;
    std::unique_ptr<ChartFiles> files;
};

}  // namespace quorvel
