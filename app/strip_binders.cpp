#include <QAction>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include "app/window_build.h"
#include "applications/ui/coverage_frame.h"
#include "core/message_catalogue.h"
#include "core/ui/main_window.h"
#include "measurement/packages.h"
#include "measurement/ui/measurement_window.h"
#include "measurement/ui/peak_list_window.h"
#include "measurement/ui/peak_lists_panel.h"
#include "measurement/ui/project_grid_binding.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "results/ui/chart_panel.h"

namespace quorvel {

ProjectGridBinding* WireProjects(AppContext& app, MainWindow& main, ProjectGridStrip& grid) {
    Projects& projects = *app.projects;
    projects.SetGrids(grid.Rows(), main.CoverageRows());
    projects.UseFileDialogEditors(app.core.settings.Ena_FileDialog);
    auto* binding = new ProjectGridBinding(*grid.Controls().valueListEditor1, *grid.Controls().popupFileList,
                                           projects, app.core, *app.instruments);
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

// The main window's measurement controls drive the engine, which shows its states on them and
// beeps through them.
MeasurementWindow* WireMeasurementWindow(MeasurementContext& m, MainWindow& main, RunStrip& runStrip,
                                         ProjectGridStrip& grid, PeakListsPanel& peakLists,
                                         ChartPanel& chartPanel) {
    auto* window = new MeasurementWindow(main, runStrip, peakLists, grid, m);
    const ChartPanelControls& c = chartPanel.Controls();
    window->BindChartButtons(*c.clearZero, *c.fade, *c.clearFade, *c.clearLastFade);
    m.view.Set(window);
    m.beeper.Set(&window->Bell());
    return window;
}

// The peak lists on the main window: the lists, their pop-up menus, the peak buttons and boxes.
PeakListWindow* WirePeakListWindow(MeasurementContext& m, MainWindow& main, RunStrip& runStrip,
                                   PeakListsPanel& peakLists, ChartPanel& chartPanel) {
    auto* window = new PeakListWindow(main, runStrip, peakLists, m);
    const ChartPanelControls& c = chartPanel.Controls();
    window->BindChartButtons(*c.displayPeaks, *c.clearPeaks, *c.maxFilter);
    m.peakView.Set(window);
    return window;
}

void PlaceStrips(AppContext& app, AppWindows& windows, CoverageFrameFactory& coverage) {
    MainWindow& main = *windows.mainWindow;
    windows.runStrip = std::make_unique<RunStrip>(app.core);
    main.PlaceArea(MainArea::RunStrip, windows.runStrip->Widget());
    SetUnlessSet(app.core.runStrip, static_cast<RunStripLink*>(windows.runStrip.get()));
    for (QWidget* list : windows.runStrip->SegmentLists()) main.PlaceArea(MainArea::SegmentLists, list);
    windows.chartPanel =
        std::make_unique<ChartPanel>(app.core, app.chart, *windows.runStrip->Controls().set2Radio);
    main.PlaceArea(MainArea::ChartPanel, windows.chartPanel->Widget());
    // The project grid, its rows' pick lists from the start-up's walk of the data folders; the
    // RF coverage grid's rows with them.
    windows.projectGridStrip = std::make_unique<ProjectGridStrip>(app.core.state.Files);
    main.PlaceArea(MainArea::ProjectGrid, windows.projectGridStrip->Grid());
    for (QWidget* button : windows.projectGridStrip->Buttons())
        main.PlaceArea(MainArea::ProjectGridButtons, button);
    SetUnlessSet(app.core.projectGrid, static_cast<ProjectGridLink*>(windows.projectGridStrip.get()));
    QObject::connect(windows.projectGridStrip->Controls().resize, &QPushButton::clicked, &main,
                     &MainWindow::RestoreRightPanelWidth);
    main.CoverageRows().Clear();
    FillCoverageGrid(main.CoverageRows(), app.core.state.Files);
    main.PlaceArea(MainArea::ViewGroup, windows.chartPanel->ViewGroup());
    main.PlaceArea(MainArea::MarkerTab, windows.chartPanel->MarkerTab());
    main.PlaceArea(MainArea::FaderTab, windows.chartPanel->FaderTab());
    main.PlaceArea(MainArea::MathTab, windows.chartPanel->MathTab());
    main.PlaceArea(MainArea::LabelsTab, windows.chartPanel->LabelsTab());
    main.SetChart(windows.chartPanel->Controls().chart1);
    SetUnlessSet(app.core.chartPanel, static_cast<ChartPanelLink*>(windows.chartPanel.get()));
    windows.peakLists = std::make_unique<PeakListsPanel>(app.core.settings);
    for (QWidget* group : windows.peakLists->Widgets()) main.PlaceArea(MainArea::PeakLists, group);
    main.PlaceArea(MainArea::ProjectGridButtons, coverage.MakeReadLevelsButton(app.core.state.DeveloperMode));
    // The grid's pop-up file list over the client area.
    main.PlaceArea(MainArea::ProjectGridPopup, windows.projectGridStrip->FileList());
}

}  // namespace quorvel
