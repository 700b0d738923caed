#include <QAction>
#include <QRadioButton>

#include <functional>

#include "app/window_build.h"
#include "applications/ui/coverage_frame.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "measurement/packages.h"
#include "measurement/ui/measurement_chart_buttons.h"
#include "measurement/ui/measurement_window.h"
#include "measurement/ui/peak_list_window.h"
#include "measurement/ui/peak_lists_panel.h"
#include "measurement/ui/project_grid_binding.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/ui/chart_widget.h"
#include "results/chart_files.h"
#include "results/marker_links.h"
#include "results/result_exports.h"
#include "results/ui/chart_files_panel.h"
#include "results/ui/chart_marks_panel.h"
#include "results/ui/chart_panel.h"
#include "results/ui/chart_pictures.h"
#include "results/ui/main_chart.h"
#include "results/ui/result_exports_panel.h"
#include "results/ui/snap_cursor_tool.h"

namespace quorvel {

namespace {

// The project grid's behaviour on the main window's grids, the File and Utilities entries of the
// projects and packages and "Edit Report".
ProjectGridBinding* BindProjectGrid(AppContext& app, MainWindow& main, ProjectGridStrip& grid) {
    Projects& projects = *app.projects;
    projects.SetGrids(grid.Rows(), main.CoverageRows());
    projects.UseFileDialogEditors(app.core.settings.Ena_FileDialog);
    ProjectGridBinding* binding = grid.Bind(projects, app.core, *app.instruments);
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"load1", [&projects] { projects.LoadForMode(); }},
        {"updateexisting1", [&projects] { projects.SaveForMode(); }},
        {"LoadGeneratorSettings1", [&projects] { projects.LoadPackage(PackageKind::Generator); }},
        {"SaveGenratorSettings1", [&projects] { projects.SavePackage(PackageKind::Generator); }},
        {"LoadEN61000Settings1", [&projects] { projects.LoadPackage(PackageKind::Tem); }},
        {"SaveEN61000Settings1", [&projects] { projects.SavePackage(PackageKind::Tem); }},
        {"EditReport1",
         [&projects, &app] {
             projects.reports->EditReport(MessageText(project_text::kEditReportCaption),
                                          app.core.paths.ReportFolder + QStringLiteral("*.rep"));
         }},
    };
    for (const auto& [name, handler] : entries)
        if (QAction* entry = main.MenuAction(QString::fromLatin1(name)))
            QObject::connect(entry, &QAction::triggered, binding, handler);
    // "Reload Project Files" is the chart files' (results/ui/chart_files_panel.h).
    return binding;
}

}  // namespace

void PlaceStrips(AppContext& app, AppWindows& windows, CoverageFrameFactory& coverage) {
    MainWindow& main = *windows.mainWindow;
    windows.runStrip = std::make_unique<RunStrip>(app.core);
    main.PlaceArea(MainArea::RunStrip, windows.runStrip->Widget());
    SetUnlessSet(app.core.runStrip, static_cast<RunStripLink*>(windows.runStrip.get()));
    windows.UnsetAtCloseIfStill(app.core.runStrip, static_cast<RunStripLink*>(windows.runStrip.get()));
    for (QWidget* list : windows.runStrip->SegmentLists()) main.PlaceArea(MainArea::SegmentLists, list);
    windows.measurementButtons = std::make_unique<MeasurementChartButtons>();
    windows.chartPanel =
        std::make_unique<ChartPanel>(app.core, app.chart, *windows.runStrip, *windows.measurementButtons);
    main.PlaceArea(MainArea::ChartPanel, windows.chartPanel->Widget());
    // The project grid, its rows' pick lists from the start-up's walk of the data folders; the
    // RF coverage grid's rows with them.
    windows.projectGridStrip = std::make_unique<ProjectGridStrip>(app.core.state.Files);
    main.PlaceArea(MainArea::ProjectGrid, windows.projectGridStrip->Grid());
    for (QWidget* button : windows.projectGridStrip->Buttons())
        main.PlaceArea(MainArea::ProjectGridButtons, button);
    SetUnlessSet(app.core.projectGrid, static_cast<ProjectGridLink*>(windows.projectGridStrip.get()));
    windows.UnsetAtCloseIfStill(app.core.projectGrid,
                                static_cast<ProjectGridLink*>(windows.projectGridStrip.get()));
    main.CoverageRows().Clear();
    FillCoverageGrid(main.CoverageRows(), app.core.state.Files);
    main.PlaceArea(MainArea::ViewGroup, windows.chartPanel->ViewGroup());
    main.PlaceArea(MainArea::MarkerTab, windows.chartPanel->MarkerTab());
    main.PlaceArea(MainArea::FaderTab, windows.measurementButtons->FaderTab());
    main.PlaceArea(MainArea::MathTab, windows.chartPanel->MathTab());
    main.PlaceArea(MainArea::LabelsTab, windows.chartPanel->LabelsTab());
    main.SetChart(windows.chartPanel->Chart());
    SetUnlessSet(app.core.chartPanel, static_cast<ChartPanelLink*>(windows.chartPanel.get()));
    windows.UnsetAtCloseIfStill(app.core.chartPanel, static_cast<ChartPanelLink*>(windows.chartPanel.get()));
    windows.peakLists = std::make_unique<PeakListsPanel>(app.core.settings);
    for (QWidget* group : windows.peakLists->Widgets()) main.PlaceArea(MainArea::PeakLists, group);
    main.PlaceArea(MainArea::ProjectGridButtons, coverage.MakeReadLevelsButton(app.core.state.DeveloperMode));
    // The grid's pop-up file list over the client area.
    main.PlaceArea(MainArea::ProjectGridPopup, windows.projectGridStrip->FileList());
}

// The binders, made in this order for two reasons. Each takes the ones made before it: the markers
// and the chart files work on the main chart, the exports on the chart files, the peak-list window
// and the markers. And where two bind one control, Qt runs their handlers in the order they
// connected: a switch of the run strip's set reaches the measurement window, the peak lists, the
// main chart, the markers and the snap cursor in this order.
void BindStrips(AppContext& app, AppWindows& windows, MessagePanel& messages) {
    MainWindow& main = *windows.mainWindow;
    RunStrip& runStrip = *windows.runStrip;
    ChartPanel& chartPanel = *windows.chartPanel;
    ProjectGridStrip& grid = *windows.projectGridStrip;
    MeasurementContext& m = *app.measurement;
    MeasurementChartButtons& buttons = *windows.measurementButtons;
    // The main window's measurement controls drive the engine, which shows its states on them and
    // beeps through them.
    windows.measurementWindow_ = new MeasurementWindow(main, runStrip, *windows.peakLists, grid, buttons, m);
    m.view.Set(windows.measurementWindow_);
    m.beeper.Set(&windows.measurementWindow_->Bell());
    windows.UnsetAtClose(m.view);
    windows.UnsetAtClose(m.beeper);
    windows.projectGrid_ = BindProjectGrid(app, main, grid);
    // The chart panel's behaviour; the peak lists and re-measurement draw their marks through it.
    windows.mainChart = new MainChart(MainChartContext{
        main, runStrip, chartPanel, buttons, grid.Rows(), app.core, app.chart, app.chartDisplay,
        app.results->chartView, app.results->chartFades, app.results->chartMarks, m, app.datafiles->editor});
    SetUnlessSet(m.chartMarks, &windows.mainChart->Overlay());
    windows.UnsetAtCloseIfStill(m.chartMarks, static_cast<ChartMarkDrawing*>(&windows.mainChart->Overlay()));
    windows.mainChart->Overlay().SetPeakNumbers(&m.peakLists);
    // The peak lists on the main window: the lists, their pop-up menus, the peak buttons and boxes.
    windows.peakListWindow_ = new PeakListWindow(main, runStrip, *windows.peakLists, buttons, m);
    m.peakView.Set(windows.peakListWindow_);
    windows.UnsetAtClose(m.peakView);
    // Markers, delta markers, harmonics, labels and trace arithmetic on that chart; the colours and
    // Options windows restyle its labels.
    windows.chartMarks =
        new ChartMarksPanel(ChartMarksContext{main, runStrip, chartPanel, *windows.mainChart, app.core,
                                              app.chart, app.results->chartMarks, m.tables, m.peakResults});
    windows.markerPeakDisplay_ = std::make_unique<PeakListMarkerDisplay>(m);
    windows.chartMarks->SetPeakDisplay(windows.markerPeakDisplay_.get());
    windows.projectMarkers_ = std::make_unique<ChartProjectMarkers>(app.results->chartMarks);
    SetUnlessSet(app.projects->markers, windows.projectMarkers_.get());
    windows.UnsetAtClose(app.projects->markers);
    // The snap cursor ("Snap"), which the frame's arrow keys move in EMC mode.
    windows.snapCursor = new SnapCursorTool(main, runStrip, chartPanel, app.chart);
    SetUnlessSet(app.core.chartCursor, &windows.snapCursor->Cursor());
    windows.UnsetAtCloseIfStill(app.core.chartCursor,
                                static_cast<ChartCursor*>(&windows.snapCursor->Cursor()));
    // Chart files, reference traces, zero compensation, math files, the file labels and the drop.
    windows.chartFiles = std::make_unique<ChartFiles>(
        ChartFilesContext{app.core, app.chart, app.results->chartMarks, app.results->chartView, m,
                          *app.projects, app.results->ChartMetaData});
    windows.chartFilesPanel =
        new ChartFilesPanel(main, runStrip, chartPanel, *windows.mainChart, *windows.chartFiles, grid);
    // CSV export and import, the text reports, the chart pictures and the clipboard.
    windows.resultExports = std::make_unique<ResultExports>(
        ResultExportsContext{app.core, app.chart, m.peakResults, messages, *windows.chartFilesPanel});
    if (ChartWidget* chart = main.Chart()) {
        windows.chartPictures = std::make_unique<ChartPictures>(*chart);
        windows.resultExports->SetPictureWriter(windows.chartPictures.get());
        windows.resultExportsPanel =
            new ResultExportsPanel(main, app.core, *windows.resultExports, *windows.chartPictures,
                                   *windows.chartFiles, grid, windows.peakListWindow_, windows.chartMarks);
    }
}

}  // namespace quorvel
