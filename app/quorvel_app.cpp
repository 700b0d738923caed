#include "app/quorvel_app.h"

#include <QAction>

#include <QApplication>
#include <QLabel>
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
#include "measurement/ui/measurement_chart_buttons.h"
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
    // "clear last" undoes the chart's fades.
    SetUnlessSet(app.measurement->fades, &app.results->chartFades);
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
// Report" reach it; the printer prints it with the chart, the settings and the peak tables.
std::unique_ptr<ReportPrinter> WireReportWindow(AppContext& app, MainWindow& main, ChartPanel& panel,
                                                ReportWindow& window, DateTimeTexts& clock) {
    if (!app.projects) return nullptr;
    window.SetPickLists(app.projects.get());
    SetUnlessSet(app.projects->reports, static_cast<ReportTemplates*>(&window));
    auto printer = std::make_unique<ReportPrinter>(
        ReportPrintContext{main, panel, app.chart, app.results->reportItems, app.measurement->peakResults,
                           *app.projects, app.core.settings, clock});
    return printer;
}

// The project grid's behaviour on the main window's grids, the File and Utilities entries of the
// projects and packages and "Edit Report".
ProjectGridBinding* WireProjects(AppContext& app, MainWindow& main, ProjectGridStrip& grid) {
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

// The main window's measurement controls drive the engine, which shows its states on them and
// beeps through them.
MeasurementWindow* WireMeasurementWindow(MeasurementContext& m, MainWindow& main, RunStrip& runStrip,
                                         ProjectGridStrip& grid, PeakListsPanel& peakLists,
                                         MeasurementChartButtons& buttons) {
    auto* window = new MeasurementWindow(main, runStrip, peakLists, grid, buttons, m);
    m.view.Set(window);
    m.beeper.Set(&window->Bell());
    return window;
}

// The peak lists on the main window: the lists, their pop-up menus, the peak buttons and boxes.
PeakListWindow* WirePeakListWindow(MeasurementContext& m, MainWindow& main, RunStrip& runStrip,
                                   PeakListsPanel& peakLists, MeasurementChartButtons& buttons) {
    auto* window = new PeakListWindow(main, runStrip, peakLists, buttons, m);
    m.peakView.Set(window);
    return window;
}

// The connection writes to the main window's status bar, and its GPS fixes to the RF coverage
// frame.
void WireConnectionWindow(InstrumentContext& in, ConnectionEvents& events, CoverageFixFrame& coverage) {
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

// The strips the subsystems build for the main window's areas, placed in the order the window
// lays them out; the frame and the Options window reach them through the CoreContext.
void PlaceStrips(AppContext& app, AppWindows& windows, CoverageFrameFactory& coverage) {
    MainWindow& main = *windows.mainWindow;
    windows.runStrip = std::make_unique<RunStrip>(app.core);
    main.PlaceArea(MainArea::RunStrip, windows.runStrip->Widget());
    SetUnlessSet(app.core.runStrip, static_cast<RunStripLink*>(windows.runStrip.get()));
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
    QObject::connect(windows.projectGridStrip.get(), &ProjectGridStrip::ResizeClicked, &main,
                     &MainWindow::RestoreRightPanelWidth);
    main.CoverageRows().Clear();
    FillCoverageGrid(main.CoverageRows(), app.core.state.Files);
    main.PlaceArea(MainArea::ViewGroup, windows.chartPanel->ViewGroup());
    main.PlaceArea(MainArea::MarkerTab, windows.chartPanel->MarkerTab());
    main.PlaceArea(MainArea::FaderTab, windows.measurementButtons->FaderTab());
    main.PlaceArea(MainArea::MathTab, windows.chartPanel->MathTab());
    main.PlaceArea(MainArea::LabelsTab, windows.chartPanel->LabelsTab());
    main.SetChart(windows.chartPanel->Chart());
    SetUnlessSet(app.core.chartPanel, static_cast<ChartPanelLink*>(windows.chartPanel.get()));
    windows.peakLists = std::make_unique<PeakListsPanel>(app.core.settings);
    for (QWidget* group : windows.peakLists->Widgets()) main.PlaceArea(MainArea::PeakLists, group);
    main.PlaceArea(MainArea::ProjectGridButtons, coverage.MakeReadLevelsButton(app.core.state.DeveloperMode));
    // The grid's pop-up file list over the client area.
    main.PlaceArea(MainArea::ProjectGridPopup, windows.projectGridStrip->FileList());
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

void MainWindowConnectionEvents::ZeroSpanOptionsChanged(ZeroSpanOptions options) {
    runStrip_.EnableZeroSpanOptions(options.firstEnabled, options.secondEnabled);
}

void MainWindowConnectionEvents::AnalyzerIdentified() {
    measurement_.run.UpdateEstimatedTime();
}

AppWindows::AppWindows(AppContext& app) : app_(app) {}

AppWindows::~AppWindows() {
    userOpLog_.reset();
    // Nothing below may call into the windows once they are gone: every slot the start-up pointed
    // at a window or an adapter of one was registered where it was set; the last set goes first.
    for (auto unset = unsets_.rbegin(); unset != unsets_.rend(); ++unset) (*unset)();
    // Set where the main window's areas and the project grid are placed.
    if (app_.projects) app_.projects->SetGrids(app_.projects->OwnGrid(), app_.projects->OwnCoverageGrid());
    // Windows inside the main window go with it; the rest after it.
    mainWindow.reset();
    owned_.clear();
}

template <class Interface, class Default>
void AppWindows::UnsetAtClose(Wired<Interface, Default>& slot) {
    unsets_.emplace_back([&slot] { slot.Set(nullptr); });
}

template <class Interface, class Default>
void AppWindows::UnsetAtCloseIfStill(Wired<Interface, Default>& slot, Interface* implementation) {
    unsets_.emplace_back([&slot, implementation] {
        if (&slot.Get() == implementation) slot.Set(nullptr);
    });
}

void AppWindows::AtClose(std::function<void()> unset) {
    unsets_.push_back(std::move(unset));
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

// What the makers of the windows work with: the contexts, the main window and its strips, and
// the windows made so far (AppWindows' members).
struct WindowBuild {
    AppContext& app;
    AppWindows& windows;
    MainWindow& main;
    RunStrip& runStrip;
    ChartPanel& chartPanel;
    MessagePanel& messages;
    ColoursWindow* colours = nullptr;

    // Keeps a window that is not a child of the main window; it goes after the main window.
    template <class Window>
    Window* Own(std::unique_ptr<Window> window) {
        Window* made = window.get();
        windows.owned_.push_back(std::move(window));
        return made;
    }

    static QWidget* Logger(WindowBuild& b);
    static QWidget* TableEditor(WindowBuild& b);
    static QWidget* Connection(WindowBuild& b);
    static QWidget* About(WindowBuild& b);
    static QWidget* Report(WindowBuild& b);
    static QWidget* Colours(WindowBuild& b);
    static QWidget* CsvExport(WindowBuild& b);
    static QWidget* TcpTest(WindowBuild& b);
    static QWidget* WhatsNew(WindowBuild& b);
    static QWidget* MailSetup(WindowBuild& b);
    static QWidget* Options(WindowBuild& b);
    static QWidget* Calc(WindowBuild& b);
    static QWidget* Tem(WindowBuild& b);
    static QWidget* Receiver(WindowBuild& b);
    static QWidget* ChartMeta(WindowBuild& b);
    static QWidget* Immunity(WindowBuild& b);
    static QWidget* ClickRate(WindowBuild& b);
    static QWidget* IsoChart(WindowBuild& b);
    static QWidget* Generator(WindowBuild& b);
    static QWidget* ReceiverScreen(WindowBuild& b);

    // After the last window is made.
    void ConnectWindowNotices();
};

QWidget* WindowBuild::Logger(WindowBuild& b) {
    auto* logger = b.Own(std::make_unique<LoggerWindow>(b.app.core, *b.windows.language));
    logger->SetWindows(&b.windows);
    return logger;
}

// The editor reaches the main window through its links.
QWidget* WindowBuild::TableEditor(WindowBuild& b) {
    AppContext& app = b.app;
    b.windows.tableEditor = b.Own(std::make_unique<TableEditorWindow>(
        TableEditorContext{*app.datafiles, app.chart, app.chartDisplay, app.core.settings}));
    b.windows.tableEditor->SetMainWindow(b.windows.editorLinks_.get());
    return b.windows.tableEditor;
}

// The connection window's creation makes the VBW group usable with "1:3" chosen.
QWidget* WindowBuild::Connection(WindowBuild& b) {
    b.windows.connectionWindow = b.Own(std::make_unique<ConnectionWindow>(b.app.instruments->connection));
    WireConnectionWindow(*b.app.instruments, *b.windows.connectionEvents_, b.app.applications->coverage);
    b.windows.AtClose([&c = b.app.instruments->connection] {
        c.SetEvents(nullptr);
        c.SetCoverageFrame(nullptr);
    });
    b.runStrip.EnableVbwChoice();
    return b.windows.connectionWindow;
}

// About writes status panel 6 before the main window is shown.
QWidget* WindowBuild::About(WindowBuild& b) {
    return b.Own(std::make_unique<AboutWindow>(b.app.core.state, *b.main.Controls().statusPanels[6],
                                               QStringLiteral(QV_UPDATE_HOST)));
}

QWidget* WindowBuild::Report(WindowBuild& b) {
    AppWindows& w = b.windows;
    w.reportWindow =
        b.Own(std::make_unique<ReportWindow>(b.app.results->reportItems, b.app.core.paths, w.reportClock_));
    w.reportPrinter = WireReportWindow(b.app, b.main, b.chartPanel, *w.reportWindow, w.reportClock_);
    w.UnsetAtCloseIfStill(b.app.projects->reports, static_cast<ReportTemplates*>(w.reportWindow));
    return w.reportWindow;
}

// The colours window applies the stored colours to the main window before it is shown.
QWidget* WindowBuild::Colours(WindowBuild& b) {
    b.windows.colourTargets_ = std::make_unique<MainWindowColourTargets>(b.main, b.app.core);
    b.colours = b.Own(std::make_unique<ColoursWindow>(b.app.core, b.app.chart, *b.windows.colourTargets_));
    return b.colours;
}

QWidget* WindowBuild::CsvExport(WindowBuild& b) {
    b.windows.csvExportWindow = b.Own(std::make_unique<CsvExportWindow>(*b.windows.resultExports));
    return b.windows.csvExportWindow;
}

QWidget* WindowBuild::TcpTest(WindowBuild& b) {
    return b.Own(std::make_unique<TcpTestWindow>());
}

QWidget* WindowBuild::WhatsNew(WindowBuild& b) {
    return b.Own(
        std::make_unique<WhatsNewWindow>(QStringLiteral(QV_TUTORIAL_URL), QStringLiteral(QV_FORUM_URL)));
}

QWidget* WindowBuild::MailSetup(WindowBuild& b) {
    return b.Own(
        std::make_unique<MailSetupWindow>(b.app.core, b.app.results->mailSetup, b.app.results->mail));
}

QWidget* WindowBuild::Options(WindowBuild& b) {
    AppContext& app = b.app;
    AppWindows& w = b.windows;
    w.optionsWindow =
        b.Own(std::make_unique<OptionsWindow>(OptionsWindowContext{app.core, b.main, app.chart}));
    w.optionsIoEvents_ =
        std::make_unique<OptionsWindowIoEvents>(*w.optionsWindow, app.applications->coverage);
    w.optionsCommandHost_ =
        std::make_unique<OptionsWindowCommandHost>(*w.optionsWindow, b.windows.projectGridStrip->Rows());
    WireOptionsWindow(app, *w.optionsWindow, *w.optionsIoEvents_, *w.optionsCommandHost_);
    w.UnsetAtClose(app.core.optionsWindow);
    w.AtClose([&in = *app.instruments] {
        in.io.SetEvents(nullptr);
        in.commands.SetHost(nullptr);
    });
    return w.optionsWindow;
}

QWidget* WindowBuild::Calc(WindowBuild& b) {
    return b.Own(std::make_unique<CalcWindow>());
}

// The EN 61000-4-20 window starts the main window's one-second tick.
QWidget* WindowBuild::Tem(WindowBuild& b) {
    AppWindows& w = b.windows;
    w.temWindow = b.Own(std::make_unique<TemWindow>(b.app.core, b.app.chart, b.app.measurement->peaks));
    w.temPackage_ = std::make_unique<TemPackageWindow>(*w.temWindow);
    b.app.projects->tem.Set(w.temPackage_.get());
    w.UnsetAtClose(b.app.projects->tem);
    b.main.EnableTimer1();
    return w.temWindow;
}

// The receiver's remote window writes panels 0 and 3 of the main window's status bar.
QWidget* WindowBuild::Receiver(WindowBuild& b) {
    auto statusPanel = [&main = b.main](int panel, const QString& text) {
        main.Controls().statusPanels[static_cast<size_t>(panel)]->setText(text);
    };
    return b.Own(std::make_unique<ReceiverWindow>(b.app.instruments->receiverLink, statusPanel));
}

// The chart meta data window's creation lets chart files be dropped on the main window.
QWidget* WindowBuild::ChartMeta(WindowBuild& b) {
    auto* window = b.Own(std::make_unique<ChartMetaWindow>(
        b.app.results->ChartMetaData, *b.windows.chartFiles, b.windows.projectGridStrip->Rows()));
    b.windows.chartFilesPanel->SetMetaDataWindow(window);
    b.main.setAcceptDrops(true);
    return window;
}

QWidget* WindowBuild::Immunity(WindowBuild& b) {
    AppWindows& w = b.windows;
    w.immunityWindow = CreateImmunityWindow(b.app, b.main, w.immunityLinks_);
    w.AtClose([&app = b.app] {
        if (!app.immunityMeasurements) return;
        app.immunityMeasurements->SetView(nullptr);
        app.immunityMeasurements->SetForwardPowerRun(nullptr);
    });
    w.UnsetAtCloseIfStill(b.app.projects->immunity, static_cast<ImmunityPackageControls*>(w.immunityWindow));
    return w.immunityWindow;
}

QWidget* WindowBuild::ClickRate(WindowBuild& b) {
    return CreateClickRateWindow(b.app, b.main, b.messages);
}

// The immunity window, made before, opens the chart.
QWidget* WindowBuild::IsoChart(WindowBuild& b) {
    AppWindows& w = b.windows;
    w.isoChartWindow = b.Own(std::make_unique<IsoChartWindow>(b.app.applications->isoChart, b.app.core));
    w.immunityWindow->SetIsoChartWindow(w.isoChartWindow);
    return w.isoChartWindow;
}

// The generator panel; the immunity window, made before, gets the generator link's boxes too.
QWidget* WindowBuild::Generator(WindowBuild& b) {
    AppContext& app = b.app;
    AppWindows& w = b.windows;
    w.generatorWindow = CreateGeneratorWindow(app, b.main);
    w.generatorPackage_ = std::make_unique<GeneratorPackageWindow>(app.applications->generatorPanel);
    app.projects->generator.Set(w.generatorPackage_.get());
    w.UnsetAtClose(app.projects->generator);
    w.UnsetAtClose(app.core.generatorPanel);
    if (app.core.generatorPanel.IsSet() &&
        &app.core.generatorPanel.Get() == static_cast<GeneratorPanelLink*>(w.generatorWindow)) {
        w.generatorLinks_ = std::make_unique<GeneratorLinkFanOut>(*w.generatorWindow, *w.immunityWindow);
        app.core.generatorPanel.Set(w.generatorLinks_.get());
    }
    return w.generatorWindow;
}

QWidget* WindowBuild::ReceiverScreen(WindowBuild& b) {
    return b.Own(std::make_unique<ReceiverScreenWindow>(b.app.instruments->receiverLink));
}

namespace {

struct WindowRow {
    const char* name;
    const char* caption;  // the caption of a window made as a PlaceholderWindow (no maker)
    QWidget* (*maker)(WindowBuild&);
};

// The windows after the main window, in creation order. Form26, Form28 and Form31 lie in the main
// window's client area, shown by its work mode.
constexpr WindowRow kWindowOrder[] = {
    {"Form2", "Logger", &WindowBuild::Logger},
    {"Form25", "Install", nullptr},
    {"Form3", "Edit Lim", &WindowBuild::TableEditor},
    {"Form4", "Connect VISA USB", &WindowBuild::Connection},
    {"Form6", "About", &WindowBuild::About},
    {"Form8", "Report", &WindowBuild::Report},
    {"Form9", "Set Colors", &WindowBuild::Colours},
    {"Form10", "Save as CSV File", &WindowBuild::CsvExport},
    {"Form11", "Connect TCP", &WindowBuild::TcpTest},
    {"Form12", "Whats New", &WindowBuild::WhatsNew},
    {"Form15", "Function Matrix", nullptr},
    {"Form17", "Setup mail", &WindowBuild::MailSetup},
    {"Form21", "Options", &WindowBuild::Options},
    {"CalcForm", "dB Calculator", &WindowBuild::Calc},
    {"Form22", "EN 61000-4-20 Mode", &WindowBuild::Tem},
    {"Form23", "Vosk", &WindowBuild::Receiver},
    {"Form24", "Chart Meta Data", &WindowBuild::ChartMeta},
    {"Form26", "CDN Calibration EN61000-4-6", &WindowBuild::Immunity},
    {"Form28", "ClickRate", &WindowBuild::ClickRate},
    {"Form30", "ISO 11452-4-Chart", &WindowBuild::IsoChart},
    {"Form31", "Signal Generator", &WindowBuild::Generator},
    {"Form32", "Form32", &WindowBuild::ReceiverScreen},
};

}  // namespace

// Every notice between the windows and every menu entry that opens one, connected once all the
// windows exist (no guard for a window not made yet) and before the immunity window finishes its
// creation: none of them is emitted while the windows are made (a box shown then leaves the
// hidden windows untouched). Qt drops each connection with the object at either end. What a
// window needs during its creation, or what a later window needs of an earlier one, is not a
// notice: it goes by constructor or setter in the maker (the colours window's targets, the
// generator link handed to the immunity window, the ISO 11452-4 chart the immunity window opens).
// The project grid's File and Utilities entries are connected with the grid's binding, before the
// windows.
void WindowBuild::ConnectWindowNotices() {
    AppWindows& w = windows;
    // The Device menu opens the connection window for its connection kind.
    for (const auto& [name, kind] : kDeviceEntries)
        if (QAction* entry = main.MenuAction(QString::fromLatin1(name)))
            QObject::connect(entry, &QAction::triggered, w.connectionWindow,
                             [c = w.connectionWindow, kind = kind] { c->OpenFor(kind); });
    // The Setup menu's six editor entries open the table editor for their kind.
    for (int kind = 1; kind <= 6; ++kind)
        if (QAction* entry = main.MenuAction(QString::fromLatin1(SetupEntryOfKind(kind))))
            QObject::connect(entry, &QAction::triggered, w.tableEditor,
                             [e = w.tableEditor, kind] { e->OpenEditor(kind); });
    // "Print Report".
    if (w.reportPrinter)
        if (QAction* entry = main.MenuAction(QStringLiteral("Chart2")))
            QObject::connect(entry, &QAction::triggered, w.reportWindow,
                             [p = w.reportPrinter.get()] { p->Chart2Click(); });
    // The colours window's label colours reach the chart's labels.
    QObject::connect(colours, &ColoursWindow::LabelColoursChanged, w.chartMarks,
                     &ChartMarksPanel::RecolourChartLabels);
    // The Options window's "Draw labels transparent" reaches the chart labels and its read-out box
    // the trace readers; the run modes Shift+Play changed, the run buttons and the folders the
    // chart files and the ISO 11452-4 chart remembered reach its boxes and label.
    OptionsWindow& options = *w.optionsWindow;
    QObject::connect(&options, &OptionsWindow::LabelsTransparentChanged, w.chartMarks,
                     &ChartMarksPanel::SetLabelsTransparent);
    QObject::connect(&options, &OptionsWindow::ShowReadoutValuesChanged, &options,
                     [&traces = app.measurement->traces](bool on) { traces.ShowReadoutValues = on; });
    QObject::connect(w.measurementWindow_, &MeasurementWindow::RunModesChanged, &options,
                     &OptionsWindow::ShowRunModeBoxes);
    QObject::connect(w.chartFilesPanel, &ChartFilesPanel::LastOutPathChanged, &options,
                     &OptionsWindow::ShowLastOutPath);
    QObject::connect(&runStrip, &RunStrip::RunButtonsChanged, &options, &OptionsWindow::FollowRunButtons);
    // Closing the EN 61000-4-20 window gives the main window's Play button back and takes the
    // chart's "EN 61000-4-20" annotation away.
    QObject::connect(w.temWindow, &TemWindow::Closed, &main.Frame(), &MainWindowFrame::En61000WindowClosed);
    QObject::connect(w.temWindow, &TemWindow::Closed, w.mainChart, &MainChart::HideEn61000Annotation);
    QObject::connect(w.isoChartWindow, &IsoChartWindow::LastOutPathChanged, &options,
                     &OptionsWindow::ShowLastOutPath);
    // The generator panel's "%" box follows the Options window's sweep percent.
    QObject::connect(&options, &OptionsWindow::SweepPercentChanged, w.generatorWindow,
                     &GeneratorWindow::ShowPercentBox);
}

std::unique_ptr<AppWindows> CreateAppWindows(AppContext& app, const QString& programFolder,
                                             const QStringList& arguments) {
    auto splash = std::make_unique<SplashWindow>();
    splash->ShowNow();
    // No display name: Qt would join " — Quorvel" to every title bar, behind captions that begin
    // with "Quorvel" already (and a project's caption ends in a blank).
    QApplication::setApplicationName(QStringLiteral("Quorvel"));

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
    windows->UnsetAtClose(app.core.language);
    windows->coverageFrames_ = std::make_unique<CoverageFrameFactory>(app.applications->coverage);
    windows->mainWindow = std::make_unique<MainWindow>(
        MainWindowContext{app.core, app.chart, messages, windows->coverageFrames_.get()});
    MainWindow& main = *windows->mainWindow;
    PlaceStrips(app, *windows, *windows->coverageFrames_);
    windows->UnsetAtCloseIfStill(app.core.runStrip, static_cast<RunStripLink*>(windows->runStrip.get()));
    windows->UnsetAtCloseIfStill(app.core.chartPanel,
                                 static_cast<ChartPanelLink*>(windows->chartPanel.get()));
    windows->UnsetAtCloseIfStill(app.core.projectGrid,
                                 static_cast<ProjectGridLink*>(windows->projectGridStrip.get()));
    RunStrip& runStrip = *windows->runStrip;
    ChartPanel& chartPanel = *windows->chartPanel;
    // The EN 61000-4-20 window starts Timer1, whose first tick finishes the start-up (the last
    // project, the main window shown). A box shown while the later windows are made runs an event
    // loop; that tick waits until every window exists.
    const QSignalBlocker firstTickWaits(main.Timer1());
    main.Frame().SetWindows(windows.get());
    windows->connectionEvents_ =
        std::make_unique<MainWindowConnectionEvents>(main, runStrip, *app.measurement);
    windows->measurementWindow_ =
        WireMeasurementWindow(*app.measurement, main, runStrip, *windows->projectGridStrip,
                              *windows->peakLists, *windows->measurementButtons);
    windows->UnsetAtClose(app.measurement->view);
    windows->UnsetAtClose(app.measurement->beeper);
    // The Mode entries follow whoever drives the signal source: the immunity window's runs and the
    // generator panel's actions, one rule for both (applications/source_work.h).
    windows->modeEntries_ = std::make_unique<MainWindowModeEntries>(main);
    app.applications->signalSource.Work().SetMenu(windows->modeEntries_.get());
    windows->AtClose([&work = app.applications->signalSource.Work()] { work.SetMenu(nullptr); });
    windows->projectGrid_ = WireProjects(app, main, *windows->projectGridStrip);
    // The user-operation log sees every click from now on; it writes only while the Options box
    // "Log user operation to messages" is ticked (off at every start).
    windows->userOpLog_ = std::make_unique<UserOpLogFilter>(messages, app.core.state.LogUserOperation);
    windows->userOpLog_->Install();
    windows->coverageTimer_ = std::make_unique<MainWindowCoverageTimer>(main.Timer3());
    windows->coverageCorrections_ = std::make_unique<TableCoverageCorrections>(app.datafiles->env);
    WireCoverageMode(app, main, *windows->coverageTimer_, *windows->coverageCorrections_);
    windows->AtClose([&mode = app.applications->coverage] {
        mode.SetTimer(nullptr);
        mode.SetCorrections(nullptr);
    });
    windows->editorLinks_ = std::make_unique<MainWindowEditorLinks>(main, chartPanel, app.chartDisplay);
    if (ChartWidget* chart = main.Chart()) chart->SetDisplayState(&app.chartDisplay);
    // The chart panel's behaviour; the peak lists and re-measurement draw their marks through it.
    windows->mainChart = new MainChart(MainChartContext{
        main, runStrip, chartPanel, *windows->measurementButtons, windows->projectGridStrip->Rows(), app.core,
        app.chart, app.chartDisplay, app.results->chartView, app.results->chartFades, app.results->chartMarks,
        *app.measurement, app.datafiles->editor});
    QObject::connect(&main, &MainWindow::ToolPageChanged, windows->mainChart, &MainChart::EndClickModes);
    QObject::connect(&main, &MainWindow::En61000Calculated, windows->mainChart,
                     &MainChart::ShowEn61000Annotation);
    SetUnlessSet(app.measurement->chartMarks, &windows->mainChart->Overlay());
    windows->mainChart->Overlay().SetPeakNumbers(&app.measurement->peakLists);
    windows->peakListWindow_ = WirePeakListWindow(*app.measurement, main, runStrip, *windows->peakLists,
                                                  *windows->measurementButtons);
    windows->UnsetAtClose(app.measurement->peakView);
    // Markers, delta markers, harmonics, labels and trace arithmetic on that chart; the colours and
    // Options windows restyle its labels.
    windows->chartMarks = new ChartMarksPanel(
        ChartMarksContext{main, runStrip, chartPanel, *windows->mainChart, app.core, app.chart,
                          app.results->chartMarks, app.measurement->tables, app.measurement->peakResults});
    windows->markerPeakDisplay_ = std::make_unique<PeakListMarkerDisplay>(*app.measurement);
    windows->chartMarks->SetPeakDisplay(windows->markerPeakDisplay_.get());
    windows->projectMarkers_ = std::make_unique<ChartProjectMarkers>(app.results->chartMarks);
    SetUnlessSet(app.projects->markers, windows->projectMarkers_.get());
    windows->UnsetAtClose(app.projects->markers);
    // The snap cursor ("Snap"), which the frame's arrow keys move in EMC mode.
    windows->snapCursor = new SnapCursorTool(main, runStrip, chartPanel, app.chart);
    SetUnlessSet(app.core.chartCursor, &windows->snapCursor->Cursor());
    windows->UnsetAtCloseIfStill(app.core.chartCursor,
                                 static_cast<ChartCursor*>(&windows->snapCursor->Cursor()));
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

    WindowBuild build{app, *windows, main, runStrip, chartPanel, messages};
    for (const WindowRow& row : kWindowOrder) {
        QWidget* window = row.maker ? row.maker(build)
                                    : build.Own(std::make_unique<PlaceholderWindow>(
                                          QString::fromLatin1(row.name), QString::fromLatin1(row.caption)));
        windows->others.push_back(window);
    }
    build.ConnectWindowNotices();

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
