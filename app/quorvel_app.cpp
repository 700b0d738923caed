#include "app/quorvel_app.h"

#include <QAction>
#include <QPushButton>

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <functional>

#include "app/main_window_editor_links.h"
#include "applications/coverage_links.h"
#include "applications/ui/calc_window.h"
#include "applications/ui/click_rate_window.h"
#include "applications/ui/coverage_frame.h"
#include "applications/ui/generator_window.h"
#include "applications/ui/immunity_window.h"
#include "applications/ui/iso_chart_window.h"
#include "applications/ui/tem_window.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/startup.h"
#include "core/ui/about_window.h"
#include "core/ui/colours_window.h"
#include "core/ui/logger_window.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_colour_targets.h"
#include "core/ui/options_window.h"
#include "core/ui/placeholder_window.h"
#include "core/ui/splash_window.h"
#include "core/ui/tcp_test_window.h"
#include "core/ui/user_op_log_filter.h"
#include "core/ui/whats_new_window.h"
#include "datafiles/ui/table_editor_window.h"
#include "instruments/ui/connection_window.h"
#include "instruments/ui/receiver_screen_window.h"
#include "instruments/ui/receiver_window.h"
#include "measurement/packages.h"
#include "measurement/ui/measurement_window.h"
#include "measurement/ui/peak_list_window.h"
#include "measurement/ui/peak_lists_panel.h"
#include "measurement/ui/project_grid_binding.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/dialogs.h"
#include "qv_web_links.h"
#include "results/chart_files.h"
#include "results/result_exports.h"
#include "results/ui/chart_files_panel.h"
#include "results/ui/chart_marks_panel.h"
#include "results/ui/chart_meta_window.h"
#include "results/ui/chart_panel.h"
#include "results/ui/chart_pictures.h"
#include "results/ui/csv_export_window.h"
#include "results/ui/mail_setup_window.h"
#include "results/ui/main_chart.h"
#include "results/ui/report_printer.h"
#include "results/ui/report_window.h"
#include "results/ui/result_exports_panel.h"
#include "results/ui/snap_cursor_tool.h"

namespace quorvel {

namespace {

struct WindowSpec {
    const char* name;
    const char* caption;  // the caption of a window made as a PlaceholderWindow
};

// The windows after the main window, in creation order. Form26, Form28 and Form31 lie in the main
// window's client area, shown by its work mode.
constexpr WindowSpec kWindowOrder[] = {
    {"Form2", "Logger"},
    {"Form25", "Install"},
    {"Form3", "Edit Lim"},
    {"Form4", "Connect VISA USB"},
    {"Form6", "About"},
    {"Form8", "Report"},
    {"Form9", "Set Colors"},
    {"Form10", "Save as CSV File"},
    {"Form11", "Connect TCP"},
    {"Form12", "Whats New"},
    {"Form15", "Function Matrix"},
    {"Form17", "Setup mail"},
    {"Form21", "Options"},
    {"CalcForm", "dB Calculator"},
    {"Form22", "EN 61000-4-20 Mode"},
    {"Form23", "Vosk"},
    {"Form24", "Chart Meta Data"},
    {"Form26", "CDN Calibration EN61000-4-6"},
    {"Form28", "ClickRate"},
    {"Form30", "ISO 11452-4-Chart"},
    {"Form31", "Signal Generator"},
    {"Form32", "Form32"},
};

// What the creation of a window does to the main window.
void RunCreationEffects(const QString& name, MainWindow& mainWindow, RunStrip& runStrip) {
    if (name == QLatin1String("Form4")) {
        // The connection window: the VBW group is usable with "1:3" chosen.
        runStrip.EnableVbwChoice();
    } else if (name == QLatin1String("Form22")) {
        // The EN 61000-4-20 window starts the main window's one-second tick.
        mainWindow.EnableTimer1();
    } else if (name == QLatin1String("Form24")) {
        // The chart meta data window lets chart files be dropped on the main window.
        mainWindow.setAcceptDrops(true);
    }
}

// The plain windows of the start-up order, made in their place; nullptr for the others. About
// writes status panel 6 and the colours window applies the stored colours, both before the main
// window is shown; the colours window's label colours reach the chart's labels.
std::unique_ptr<QWidget> MakeWindow(const QString& name, AppContext& app, MainWindow& main,
                                    ChartMarksPanel& chartMarks,
                                    std::unique_ptr<MainWindowColourTargets>& colourTargets) {
    if (name == QLatin1String("Form6"))
        return std::make_unique<AboutWindow>(app.core.state, *main.Controls().statusPanels[6],
                                             QStringLiteral(QV_UPDATE_HOST));
    if (name == QLatin1String("Form9")) {
        colourTargets = std::make_unique<MainWindowColourTargets>(main, app.core);
        auto colours = std::make_unique<ColoursWindow>(app.core, app.chart, *colourTargets);
        QObject::connect(colours.get(), &ColoursWindow::LabelColoursChanged, &chartMarks,
                         &ChartMarksPanel::RecolourChartLabels);
        return colours;
    }
    if (name == QLatin1String("Form12"))
        return std::make_unique<WhatsNewWindow>(QStringLiteral(QV_TUTORIAL_URL),
                                                QStringLiteral(QV_FORUM_URL));
    return nullptr;
}

// The Device menu entries and the connection kind each opens the connection window for.
constexpr std::pair<const char*, int> kDeviceEntries[] = {
    {"Visa1", kAnalyzerUsb},     {"CP1", kAnalyzerLan},        {"GPS1", kGpsSerial},
    {"SASER1", kAnalyzerSerial}, {"RelaisSer1", kRelaySerial}, {"SGUSB1", kGeneratorUsb},
    {"SGTCP1", kGeneratorLan},
};

// Sets a slot to the root's implementation unless the caller (a test) put a stand-in there before
// the start-up; the program itself sets nothing before it.
template <class Slot, class Implementation>
void SetUnlessSet(Slot& slot, Implementation* implementation) {
    if (!slot.IsSet()) slot.Set(implementation);
}

// The interfaces between the layers that exist before any window: what core asks of the
// instrument layer, and the production services.
void WireLayers(AppContext& app) {
    CoreContext& core = app.core;
    InstrumentContext& in = *app.instruments;
    SetUnlessSet(core.instruments, &in.frameLink);
    SetUnlessSet(core.visaShutdown, &in.visaShutdown);
    SetUnlessSet(core.launcher, &app.launcher);
    // A closing program lets a mail under way end first: it wraps whatever exit was there.
    core.exit.Set(&app.results->exitAfterMail);
    SetUnlessSet(core.segments, &app.measurement->segmentOps);
    // The run's mail notices go out through the mail window's settings and alert boxes.
    SetUnlessSet(app.measurement->mail, &app.results->mail);
    // Receiver segments go over the receiver link.
    SetUnlessSet(app.measurement->receiver, &app.measurement->voskSegments);
    // "clear last" undoes the chart's fades.
    SetUnlessSet(app.measurement->fades, &app.results->chartFades);
    // Evaluation, peak lists and re-measurement; the receiver's single readings over its link.
    SetUnlessSet(app.measurement->peaks, &app.measurement->peakLists);
    SetUnlessSet(app.measurement->remeasureReceiver, &app.measurement->voskRemeasure);
    // The first tick's loads and the Options window's calls reach the project code; files saved
    // in the table editor can be picked in the project grid once it closes.
    SetUnlessSet(core.projects, app.projects.get());
    SetUnlessSet(core.projectFiles, app.projects.get());
    SetUnlessSet(app.datafiles->projectPickLists, app.projects.get());
    // "Clr Zero" rebuilds the caption with the project's stamp.
    app.measurement->controls.SetProjectState(&app.projects->state);
    // The project's coverage items fill the store the RF coverage frame's Chart3 draws.
    app.projects->SetCoverageChart(app.applications->coverage.LevelChart());
    // The immunity tests measure over the command layer and the re-measurement (the calibration
    // run included); the window made later takes what the slot holds.
    ApplicationsContext& a = *app.applications;
    app.immunityMeasurements = std::make_unique<CommandImmunityMeasurements>(ImmunityPointLinks{
        a.signalSource, in.commands, in.state, app.measurement->peakLists.Remeasure(), AppDialogs()});
    SetUnlessSet(a.immunityMeasurements, app.immunityMeasurements.get());
}

// The report window (Form8) holds the report header: the project grid's "Report" row and "Edit
// Report" reach it; "Print Report" prints it with the chart, the settings and the peak tables.
std::unique_ptr<ReportPrinter> WireReportWindow(AppContext& app, MainWindow& main, ChartPanel& panel,
                                                ReportWindow& window, DateTimeTexts& clock) {
    if (!app.projects) return nullptr;
    window.SetPickLists(app.projects.get());
    SetUnlessSet(app.projects->reports, static_cast<ReportTemplates*>(&window));
    auto printer = std::make_unique<ReportPrinter>(
        ReportPrintContext{main, panel, app.chart, app.results->reportItems, app.measurement->peakResults,
                           *app.projects, app.core.settings, clock});
    if (QAction* entry = main.MenuAction(QStringLiteral("Chart2")))
        QObject::connect(entry, &QAction::triggered, &window, [p = printer.get()] { p->Chart2Click(); });
    return printer;
}

// The project grid's behaviour on the main window's grids, the File and Utilities entries of the
// projects and packages and "Edit Report".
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

// The Device menu opens the connection window; the connection writes to the main window's status
// bar, and its GPS fixes to the RF coverage frame.
void WireConnectionWindow(InstrumentContext& in, MainWindow& main, ConnectionWindow& connection,
                          ConnectionEvents& events, CoverageFixFrame& coverage) {
    for (const auto& [name, kind] : kDeviceEntries)
        if (QAction* entry = main.MenuAction(QString::fromLatin1(name)))
            QObject::connect(entry, &QAction::triggered, &connection,
                             [&connection, kind = kind] { connection.OpenFor(kind); });
    in.connection.SetEvents(&events);
    in.connection.SetCoverageFrame(&coverage);
}

// The Options window answers what core asks of it (the values of a full save) and follows the
// instrument writers' "Show visa errors" and the set-up's second trace.
void WireOptionsWindow(AppContext& app, OptionsWindow& options, OptionsWindowIoEvents& events,
                       OptionsWindowCommandHost& commandHost) {
    app.core.optionsWindow.Set(&options);
    app.instruments->io.SetEvents(&events);
    app.instruments->commands.SetHost(&commandHost);
}

// What the Options window and the windows around it only tell each other: its "Draw labels
// transparent" reaches the chart labels and its read-out box the trace readers; the run modes
// Shift+Play changed and the folders the chart files remembered reach its boxes and label. Qt
// drops each connection with the window at either end.
void ConnectOptionsWindow(OptionsWindow& options, MeasurementContext& m, MeasurementWindow& measurement,
                          RunStrip& runStrip, ChartMarksPanel& marks, ChartFilesPanel& files) {
    QObject::connect(&options, &OptionsWindow::LabelsTransparentChanged, &marks,
                     &ChartMarksPanel::SetLabelsTransparent);
    QObject::connect(&options, &OptionsWindow::ShowReadoutValuesChanged, &options,
                     [&traces = m.traces](bool on) { traces.ShowReadoutValues = on; });
    QObject::connect(&measurement, &MeasurementWindow::RunModesChanged, &options,
                     &OptionsWindow::ShowRunModeBoxes);
    QObject::connect(&files, &ChartFilesPanel::LastOutPathChanged, &options, &OptionsWindow::ShowLastOutPath);
    QObject::connect(&runStrip, &RunStrip::RunButtonsChanged, &options, &OptionsWindow::FollowRunButtons);
}

// The strips the subsystems build for the main window's areas, placed in the order the window
// lays them out; the frame and the Options window reach them through the CoreContext.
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
    // The grid's pop-up file list above all the right-hand panel holds.
    main.PlaceArea(MainArea::ProjectGridPopup, windows.projectGridStrip->FileList());
}

// Closing the EN 61000-4-20 window gives the main window's Play button back and takes the chart's
// "EN 61000-4-20" annotation away.
void WireEn61000Window(TemWindow& window, MainWindow& main, MainChart& chart) {
    QObject::connect(&window, &TemWindow::Closed, &main.Frame(), &MainWindowFrame::En61000WindowClosed);
    QObject::connect(&window, &TemWindow::Closed, &chart, &MainChart::HideEn61000Annotation);
}

// The Setup menu's six editor entries open the table editor for their kind; the editor reaches
// the main window through its links.
void WireTableEditor(MainWindow& main, TableEditorWindow& editor, MainWindowEditorLinks& links) {
    editor.SetMainWindow(&links);
    for (int kind = 1; kind <= 6; ++kind)
        if (QAction* entry = main.MenuAction(QString::fromLatin1(SetupEntryOfKind(kind))))
            QObject::connect(entry, &QAction::triggered, &editor,
                             [&editor, kind] { editor.OpenEditor(kind); });
}

// The click-rate window inside the main window; its message box is target 28 of AddMessageTo.
QWidget* CreateClickRateWindow(AppContext& app, MainWindow& main, MessagePanel& messages) {
    auto* window =
        new ClickRateWindow(app.applications->clickRate, main.Controls().logo, main.centralWidget());
    window->setGeometry(main.centralWidget()->rect());
    window->hide();
    messages.SetClickRatePanel(&window->Messages());
    return window;
}

// The generator panel inside the main window: the frame's arrow keys, AM box and timer go
// through it.
GeneratorWindow* CreateGeneratorWindow(AppContext& app, MainWindow& main) {
    auto* window =
        new GeneratorWindow(app.applications->generatorPanel, main.Controls().logo, main.centralWidget());
    window->setGeometry(main.centralWidget()->rect());
    window->hide();
    SetUnlessSet(app.core.generatorPanel, window);
    return window;
}

// The immunity window inside the main window: the *.imm package's window, the ISO 11452-4 chart
// it opens and the silent package load of its creation.
ImmunityWindow* CreateImmunityWindow(AppContext& app, MainWindow& main,
                                     std::unique_ptr<MainWindowImmunityLinks>& links) {
    ApplicationsContext& a = *app.applications;
    auto* window = new ImmunityWindow(
        ImmunityWindowContext{app.core, app.chart, a.immunity, a.signalSource, a.immunitySource,
                              *a.immunityMeasurements, a.isoChart, app.datafiles->env},
        main.Controls().logo, main.centralWidget());
    window->setGeometry(main.centralWidget()->rect());
    window->hide();
    links = std::make_unique<MainWindowImmunityLinks>(main, app);
    window->SetLinks(links.get());
    if (app.immunityMeasurements) {
        app.immunityMeasurements->SetView(window);
        app.immunityMeasurements->SetForwardPowerRun(&window->Run());
    }
    if (app.projects) SetUnlessSet(app.projects->immunity, static_cast<ImmunityPackageControls*>(window));
    return window;
}

}  // namespace

void MainWindowImmunityLinks::LoadImmunityPackageSilently() {
    if (!app_.projects) return;
    CoreContext& core = app_.core;
    const int mode = core.state.AppMode;
    const bool autoLoad = core.frame.AutoLoadActive;
    core.state.AppMode = 4;
    core.frame.AutoLoadActive = true;
    app_.projects->LoadPackage(PackageKind::Immunity);
    core.frame.AutoLoadActive = autoLoad;
    core.state.AppMode = mode;
}

QString MainWindowImmunityLinks::StatusPanel6Text() {
    return main_.Controls().statusPanels[6]->text();
}

void GeneratorLinkFanOut::ApplyGeneratorLink(bool connected) {
    panel_.ApplyGeneratorLink(connected);
    immunity_.ApplyGeneratorLink(connected);
}

void MainWindowModeEntries::SetModeEntriesEnabled(bool entries, bool generatorEntry) {
    for (const char* name : {"EMC1", "Power1", "Immunity1", "ClickRateCISPR141"})
        if (QAction* entry = main_.MenuAction(QString::fromLatin1(name))) entry->setEnabled(entries);
    if (QAction* entry = main_.MenuAction(QStringLiteral("G1"))) entry->setEnabled(generatorEntry);
}

void ApplyStartMode(AppWindows& windows, const QString& mode) {
    bool ok = false;
    const int value = mode.trimmed().toInt(&ok);
    if (ok && AppModeRowFor(value) != nullptr) windows.mainWindow->Frame().SwitchMode(value);
}

void OptionsWindowIoEvents::ShowErrorBoxChanged(bool on) {
    options_.ShowErrorBoxFollows(on);
}

void OptionsWindowIoEvents::StopCoverageTimer() {
    coverage_.StopTimer();
}

void MainWindowCoverageTimer::Start(int intervalMs) {
    timer_.setInterval(intervalMs);
    timer_.start();
}

void MainWindowCoverageTimer::Stop() {
    timer_.stop();
}

namespace {

// The RF coverage mode ticks with the main window's Timer3, loads its correction tables into a
// table of their own and answers the GPS fix query as the coverage frame.
void WireCoverageMode(AppContext& app, MainWindow& main, MainWindowCoverageTimer& timer,
                      TableCoverageCorrections& corrections) {
    CoverageMode& mode = app.applications->coverage;
    mode.SetTimer(&timer);
    mode.SetCorrections(&corrections);
    QObject::connect(&main.Timer3(), &QTimer::timeout, &main, [&mode] { mode.Timer3Timer(); });
    // The colours window's "Chart BG" and "Chart Grid" reach the two coverage charts too. Queued:
    // the store tells once per round of changes, and the round's last colour is the one to copy.
    const auto followWallAndGrid = [&app, &mode] {
        for (ChartModel* chart : {&mode.LevelChart(), &mode.MapChart()}) {
            chart->SetBackColour(app.chart.BackColour());
            chart->SetGridColour(app.chart.GridColour());
        }
    };
    followWallAndGrid();
    QObject::connect(&app.chart, &ChartModel::Changed, &main, followWallAndGrid, Qt::QueuedConnection);
}

}  // namespace

void OptionsWindowCommandHost::Trace2OptionCleared() {
    options_.ShowRunModeBoxes();
}

QString OptionsWindowCommandHost::ProjectImpedance() {
    return projectGrid_.Value(ProjectRow::Impedance);
}

void MainWindowConnectionEvents::MainStatusChanged(const MainStatusTexts& texts) {
    const MainWindowControls& c = main_.Controls();
    const std::pair<int, const QString*> panels[] = {
        {0, &texts.panel0}, {3, &texts.panel3}, {4, &texts.panel4}, {8, &texts.panel8}};
    for (const auto& [i, text] : panels) c.statusPanels[static_cast<size_t>(i)]->setText(*text);
    main_.Frame().ShowConnectionState();
}

void MainWindowConnectionEvents::AnalyzerIdentified() {
    measurement_.run.UpdateEstimatedTime();
}

AppWindows::AppWindows(AppContext& app) : app_(app) {}

AppWindows::~AppWindows() {
    userOpLog_.reset();
    // Nothing below may call into the windows once they are gone.
    if (app_.instruments) {
        app_.instruments->connection.SetEvents(nullptr);
        app_.instruments->connection.SetCoverageFrame(nullptr);
        if (app_.applications) {
            app_.applications->coverage.SetTimer(nullptr);
            app_.applications->coverage.SetCorrections(nullptr);
        }
        app_.instruments->io.SetEvents(nullptr);
        app_.instruments->commands.SetHost(nullptr);
    }
    if (app_.projects) {
        app_.projects->SetGrids(app_.projects->OwnGrid(), app_.projects->OwnCoverageGrid());
        app_.projects->generator.Set(nullptr);
        app_.projects->tem.Set(nullptr);
        app_.projects->markers.Set(nullptr);
        if (reportWindow && &app_.projects->reports.Get() == static_cast<ReportTemplates*>(reportWindow))
            app_.projects->reports.Set(nullptr);
    }
    if (app_.measurement) {
        app_.measurement->view.Set(nullptr);
        app_.measurement->beeper.Set(nullptr);
        app_.measurement->peakView.Set(nullptr);
    }
    app_.core.language.Set(nullptr);
    app_.core.optionsWindow.Set(nullptr);
    app_.core.generatorPanel.Set(nullptr);
    if (runStrip && &app_.core.runStrip.Get() == static_cast<RunStripLink*>(runStrip.get()))
        app_.core.runStrip.Set(nullptr);
    if (chartPanel && &app_.core.chartPanel.Get() == static_cast<ChartPanelLink*>(chartPanel.get()))
        app_.core.chartPanel.Set(nullptr);
    if (projectGridStrip &&
        &app_.core.projectGrid.Get() == static_cast<ProjectGridLink*>(projectGridStrip.get()))
        app_.core.projectGrid.Set(nullptr);
    if (snapCursor && &app_.core.chartCursor.Get() == static_cast<ChartCursor*>(&snapCursor->Cursor()))
        app_.core.chartCursor.Set(nullptr);
    if (app_.applications) app_.applications->signalSource.Work().SetMenu(nullptr);
    if (app_.immunityMeasurements) {
        app_.immunityMeasurements->SetView(nullptr);
        app_.immunityMeasurements->SetForwardPowerRun(nullptr);
    }
    if (app_.projects && immunityWindow &&
        &app_.projects->immunity.Get() == static_cast<ImmunityPackageControls*>(immunityWindow))
        app_.projects->immunity.Set(nullptr);
    // Windows inside the main window go with it; the rest after it.
    mainWindow.reset();
    owned_.clear();
}

QList<QWidget*> AppWindows::InOrder() const {
    QList<QWidget*> all{mainWindow.get()};
    for (QWidget* w : others) all << w;
    return all;
}

QWidget* AppWindows::Window(const QString& name) {
    for (QWidget* w : InOrder())
        if (w != nullptr && w->objectName() == name) return w;
    return nullptr;
}

std::unique_ptr<AppWindows> CreateAppWindows(AppContext& app, const QString& programFolder,
                                             const QStringList& arguments) {
    auto splash = std::make_unique<SplashWindow>();
    splash->ShowNow();
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvel"));

    // The main window's construction begins with its headless steps; the data root is set here,
    // once, and everyone reads it from the context.
    MessagePanel& messages = MainMessagePanel();
    PrepareStartup(app.core, programFolder, arguments, messages);
    // The pick lists, the windows' lists and the first tick's loads share one walk of each data
    // folder (core/data_file_listing.h).
    app.core.files.Hold();
    // The instrument objects; the VISA library is loaded only at the first connection or search.
    app.instruments = std::make_unique<InstrumentContext>(app.core, messages);
    app.datafiles = std::make_unique<DatafilesContext>(app.core, TheMessageCatalogue());
    app.results = std::make_unique<ResultsContext>(app.core);
    app.measurement =
        std::make_unique<MeasurementContext>(app.core, *app.instruments, app.chart, app.datafiles->editor);
    // The click list and the modes of the test applications, before any window is shown.
    app.applications = std::make_unique<ApplicationsContext>(app.core, *app.instruments);
    app.projects = std::make_unique<Projects>(*app.measurement, app.chartDisplay, app.datafiles->env);
    WireLayers(app);

    auto windows = std::make_unique<AppWindows>(app);
    // The language engine walks the windows in creation order; the frame's tick and language box
    // and the Logger's buttons reach it through the CoreContext.
    windows->language = std::make_unique<WindowLanguageEngine>(app.core);
    windows->language->SetWindows(windows.get());
    app.core.language.Set(windows->language.get());
    windows->coverageFrames_ = std::make_unique<CoverageFrameFactory>(app.applications->coverage);
    windows->mainWindow = std::make_unique<MainWindow>(
        MainWindowContext{app.core, app.chart, messages, windows->coverageFrames_.get()});
    MainWindow& main = *windows->mainWindow;
    PlaceStrips(app, *windows, *windows->coverageFrames_);
    RunStrip& runStrip = *windows->runStrip;
    ChartPanel& chartPanel = *windows->chartPanel;
    // The EN 61000-4-20 window starts Timer1, whose first tick finishes the start-up (the last
    // project, the main window shown). A box shown while the later windows are made runs an event
    // loop; that tick waits until every window exists.
    const QSignalBlocker firstTickWaits(main.Timer1());
    main.Frame().SetWindows(windows.get());
    windows->connectionEvents_ = std::make_unique<MainWindowConnectionEvents>(main, *app.measurement);
    windows->measurementWindow_ = WireMeasurementWindow(
        *app.measurement, main, runStrip, *windows->projectGridStrip, *windows->peakLists, chartPanel);
    // The Mode entries follow whoever drives the signal source: the immunity window's runs and the
    // generator panel's actions, one rule for both (applications/source_work.h).
    windows->modeEntries_ = std::make_unique<MainWindowModeEntries>(main);
    app.applications->signalSource.Work().SetMenu(windows->modeEntries_.get());
    windows->projectGrid_ = WireProjects(app, main, *windows->projectGridStrip);
    // The user-operation log sees every click from now on; it writes only while the Options box
    // "Log user operation to messages" is ticked (off at every start).
    windows->userOpLog_ = std::make_unique<UserOpLogFilter>(messages, app.core.state.LogUserOperation);
    windows->userOpLog_->Install();
    windows->coverageTimer_ = std::make_unique<MainWindowCoverageTimer>(main.Timer3());
    windows->coverageCorrections_ = std::make_unique<TableCoverageCorrections>(app.datafiles->env);
    WireCoverageMode(app, main, *windows->coverageTimer_, *windows->coverageCorrections_);
    windows->editorLinks_ = std::make_unique<MainWindowEditorLinks>(main, chartPanel, app.chartDisplay);
    if (ChartWidget* chart = main.Chart()) chart->SetDisplayState(&app.chartDisplay);
    // The chart panel's behaviour; the peak lists and re-measurement draw their marks through it.
    windows->mainChart = new MainChart(
        MainChartContext{main, runStrip, chartPanel, windows->projectGridStrip->Rows(), app.core, app.chart,
                         app.chartDisplay, app.results->chartView, app.results->chartFades,
                         app.results->chartMarks, *app.measurement, app.datafiles->editor});
    QObject::connect(&main, &MainWindow::ToolPageChanged, windows->mainChart, &MainChart::EndClickModes);
    QObject::connect(&main, &MainWindow::En61000Calculated, windows->mainChart,
                     &MainChart::ShowEn61000Annotation);
    SetUnlessSet(app.measurement->chartMarks, &windows->mainChart->Overlay());
    windows->mainChart->Overlay().SetPeakNumbers(&app.measurement->peakLists);
    windows->peakListWindow_ =
        WirePeakListWindow(*app.measurement, main, runStrip, *windows->peakLists, chartPanel);
    // Markers, delta markers, harmonics, labels and trace arithmetic on that chart; the colours and
    // Options windows restyle its labels.
    windows->chartMarks = new ChartMarksPanel(
        ChartMarksContext{main, runStrip, chartPanel, *windows->mainChart, app.core, app.chart,
                          app.results->chartMarks, app.measurement->tables, app.measurement->peakResults});
    windows->markerPeakDisplay_ = std::make_unique<PeakListMarkerDisplay>(*app.measurement);
    windows->chartMarks->SetPeakDisplay(windows->markerPeakDisplay_.get());
    windows->projectMarkers_ = std::make_unique<ChartProjectMarkers>(app.results->chartMarks);
    SetUnlessSet(app.projects->markers, windows->projectMarkers_.get());
    // The snap cursor ("Snap"), which the frame's arrow keys move in EMC mode.
    windows->snapCursor = new SnapCursorTool(main, runStrip, chartPanel, app.chart);
    SetUnlessSet(app.core.chartCursor, &windows->snapCursor->Cursor());
    // Chart files, reference traces, zero compensation, math files, the file labels and the drop.
    windows->chartFiles = std::make_unique<ChartFiles>(
        ChartFilesContext{app.core, app.chart, app.results->chartMarks, app.results->chartView,
                          *app.measurement, *app.projects, app.results->ChartMetaData});
    windows->chartFilesPanel = new ChartFilesPanel(main, runStrip, chartPanel, *windows->mainChart,
                                                   *windows->chartFiles, *windows->projectGridStrip);
    // CSV export and import, the text reports, the chart pictures and the clipboard.
    windows->resultExports = std::make_unique<ResultExports>(ResultExportsContext{
        app.core, app.chart, app.measurement->peakResults, messages, *windows->chartFilesPanel});
    if (ChartWidget* chart = main.Chart()) {
        windows->chartPictures = std::make_unique<ChartPictures>(*chart);
        windows->resultExports->SetPictureWriter(windows->chartPictures.get());
        windows->resultExportsPanel = new ResultExportsPanel(
            main, app.core, *windows->resultExports, *windows->chartPictures, *windows->chartFiles,
            *windows->projectGridStrip, windows->peakListWindow_, windows->chartMarks);
    }

    for (const WindowSpec& entry : kWindowOrder) {
        const QString name = QString::fromLatin1(entry.name);
        QWidget* window = nullptr;
        if (name == QLatin1String("Form4")) {
            auto owned = std::make_unique<ConnectionWindow>(app.instruments->connection);
            windows->connectionWindow = owned.get();
            window = owned.get();
            windows->owned_.push_back(std::move(owned));
            WireConnectionWindow(*app.instruments, main, *windows->connectionWindow,
                                 *windows->connectionEvents_, app.applications->coverage);
        } else if (name == QLatin1String("Form3")) {
            auto owned = std::make_unique<TableEditorWindow>(
                TableEditorContext{*app.datafiles, app.chart, app.chartDisplay, app.core.settings});
            windows->tableEditor = owned.get();
            window = owned.get();
            windows->owned_.push_back(std::move(owned));
            WireTableEditor(main, *windows->tableEditor, *windows->editorLinks_);
        } else if (name == QLatin1String("Form2")) {
            auto logger = std::make_unique<LoggerWindow>(app.core, *windows->language);
            logger->SetWindows(windows.get());
            window = logger.get();
            windows->owned_.push_back(std::move(logger));
        } else if (name == QLatin1String("Form17")) {
            window = windows->owned_
                         .emplace_back(std::make_unique<MailSetupWindow>(app.core, app.results->mailSetup,
                                                                         app.results->mail))
                         .get();
        } else if (name == QLatin1String("Form21")) {
            auto owned = std::make_unique<OptionsWindow>(OptionsWindowContext{app.core, main, app.chart});
            windows->optionsWindow = owned.get();
            window = owned.get();
            windows->owned_.push_back(std::move(owned));
            windows->optionsIoEvents_ =
                std::make_unique<OptionsWindowIoEvents>(*windows->optionsWindow, app.applications->coverage);
            windows->optionsCommandHost_ = std::make_unique<OptionsWindowCommandHost>(
                *windows->optionsWindow, windows->projectGridStrip->Rows());
            WireOptionsWindow(app, *windows->optionsWindow, *windows->optionsIoEvents_,
                              *windows->optionsCommandHost_);
            ConnectOptionsWindow(*windows->optionsWindow, *app.measurement, *windows->measurementWindow_,
                                 runStrip, *windows->chartMarks, *windows->chartFilesPanel);
        } else if (name == QLatin1String("Form23")) {
            // The receiver's remote window writes panels 0 and 3 of the main window's status bar.
            auto statusPanel = [&main](int panel, const QString& text) {
                main.Controls().statusPanels[static_cast<size_t>(panel)]->setText(text);
            };
            window = windows->owned_
                         .emplace_back(
                             std::make_unique<ReceiverWindow>(app.instruments->receiverLink, statusPanel))
                         .get();
        } else if (name == QLatin1String("Form32")) {
            window = windows->owned_
                         .emplace_back(std::make_unique<ReceiverScreenWindow>(app.instruments->receiverLink))
                         .get();
        } else if (name == QLatin1String("Form22")) {
            auto owned = std::make_unique<TemWindow>(app.core, app.chart, app.measurement->peaks);
            windows->temWindow = owned.get();
            window = owned.get();
            windows->owned_.push_back(std::move(owned));
            WireEn61000Window(*windows->temWindow, main, *windows->mainChart);
            windows->temPackage_ = std::make_unique<TemPackageWindow>(*windows->temWindow);
            app.projects->tem.Set(windows->temPackage_.get());
        } else if (name == QLatin1String("Form24")) {
            auto owned = std::make_unique<ChartMetaWindow>(app.results->ChartMetaData, *windows->chartFiles,
                                                           windows->projectGridStrip->Rows());
            windows->chartFilesPanel->SetMetaDataWindow(owned.get());
            window = owned.get();
            windows->owned_.push_back(std::move(owned));
        } else if (name == QLatin1String("Form8")) {
            auto owned = std::make_unique<ReportWindow>(app.results->reportItems, app.core.paths,
                                                        windows->reportClock_);
            windows->reportWindow = owned.get();
            window = owned.get();
            windows->owned_.push_back(std::move(owned));
            windows->reportPrinter =
                WireReportWindow(app, main, chartPanel, *windows->reportWindow, windows->reportClock_);
        } else if (name == QLatin1String("Form10")) {
            auto owned = std::make_unique<CsvExportWindow>(*windows->resultExports);
            windows->csvExportWindow = owned.get();
            window = owned.get();
            windows->owned_.push_back(std::move(owned));
        } else if (name == QLatin1String("CalcForm")) {
            window = windows->owned_.emplace_back(std::make_unique<CalcWindow>()).get();
        } else if (name == QLatin1String("Form11")) {
            window = windows->owned_.emplace_back(std::make_unique<TcpTestWindow>()).get();
        } else if (name == QLatin1String("Form28")) {
            window = CreateClickRateWindow(app, main, messages);
        } else if (name == QLatin1String("Form31")) {
            windows->generatorWindow = CreateGeneratorWindow(app, main);
            windows->generatorPackage_ =
                std::make_unique<GeneratorPackageWindow>(app.applications->generatorPanel);
            app.projects->generator.Set(windows->generatorPackage_.get());
            window = windows->generatorWindow;
            if (windows->optionsWindow)
                QObject::connect(windows->optionsWindow, &OptionsWindow::SweepPercentChanged,
                                 windows->generatorWindow, &GeneratorWindow::ShowPercentBox);
            if (windows->immunityWindow && app.core.generatorPanel.IsSet() &&
                &app.core.generatorPanel.Get() ==
                    static_cast<GeneratorPanelLink*>(windows->generatorWindow)) {
                windows->generatorLinks_ = std::make_unique<GeneratorLinkFanOut>(*windows->generatorWindow,
                                                                                 *windows->immunityWindow);
                app.core.generatorPanel.Set(windows->generatorLinks_.get());
            }
        } else if (name == QLatin1String("Form26")) {
            windows->immunityWindow = CreateImmunityWindow(app, main, windows->immunityLinks_);
            window = windows->immunityWindow;
        } else if (name == QLatin1String("Form30")) {
            auto owned = std::make_unique<IsoChartWindow>(app.applications->isoChart, app.core);
            if (windows->optionsWindow)
                QObject::connect(owned.get(), &IsoChartWindow::LastOutPathChanged, windows->optionsWindow,
                                 &OptionsWindow::ShowLastOutPath);
            windows->isoChartWindow = owned.get();
            window = owned.get();
            windows->owned_.push_back(std::move(owned));
            if (windows->immunityWindow) windows->immunityWindow->SetIsoChartWindow(windows->isoChartWindow);
        } else if (auto made = MakeWindow(name, app, main, *windows->chartMarks, windows->colourTargets_)) {
            window = made.get();
            windows->owned_.push_back(std::move(made));
        } else {
            auto owned = std::make_unique<PlaceholderWindow>(name, QString::fromLatin1(entry.caption));
            window = owned.get();
            windows->owned_.push_back(std::move(owned));
        }
        windows->others.push_back(window);
        RunCreationEffects(name, main, runStrip);
    }

    // The immunity window's creation ends with the last package and the data its rows name.
    if (windows->immunityWindow) windows->immunityWindow->FinishCreation();
    // What the start-up listed serves the first tick's loads.
    app.core.files.Suspend();

    splash->hide();
    splash.reset();
    return windows;
}

void EndAfterFirstShown(AppWindows& windows, QIODevice& report) {
    report.write("created\n");
    MainWindow* main = windows.mainWindow.get();
    QObject::connect(main, &MainWindow::FirstShown, main, [&report] {
        report.write("shown\n");
        // exit, not quit: quit closes every window first, and the main window's close asks.
        QCoreApplication::exit(0);
    });
}

}  // namespace quorvel
