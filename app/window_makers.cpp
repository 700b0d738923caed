#include <QLabel>

#include "app/window_build.h"
#include "applications/coverage_links.h"
#include "applications/ui/calc_window.h"
#include "applications/ui/click_rate_window.h"
#include "applications/ui/generator_window.h"
#include "applications/ui/immunity_window.h"
#include "applications/ui/iso_chart_window.h"
#include "applications/ui/tem_window.h"
#include "core/message_panel.h"
#include "core/ui/about_window.h"
#include "core/ui/colours_window.h"
#include "core/ui/logger_window.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_colour_targets.h"
#include "core/ui/options_window.h"
#include "core/ui/tcp_test_window.h"
#include "core/ui/whats_new_window.h"
#include "datafiles/ui/table_editor_window.h"
#include "instruments/ui/connection_window.h"
#include "instruments/ui/receiver_screen_window.h"
#include "instruments/ui/receiver_window.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "qv_web_links.h"
#include "results/chart_files.h"
#include "results/result_exports.h"
#include "results/ui/chart_files_panel.h"
#include "results/ui/chart_meta_window.h"
#include "results/ui/csv_export_window.h"
#include "results/ui/mail_setup_window.h"
#include "results/ui/report_printer.h"
#include "results/ui/report_window.h"

namespace quorvel {

namespace {

// The report window (Form8) holds the report header: the project grid's "Report" row and "Edit
// Report" reach it; the printer prints it with the chart, the settings and the peak tables.
std::unique_ptr<ReportPrinter> WireReportWindow(AppContext& app, MainWindow& main, ChartPanel& panel,
                                                ReportWindow& window, DateTimeTexts& clock) {
    if (!app.projects) return nullptr;
    window.SetPickLists(app.projects.get());
    SetUnlessSet(app.projects->reports, static_cast<ReportTemplates*>(&window));
    auto printer = std::make_unique<ReportPrinter>(
        ReportPrintContext{main, panel, app.chart, app.results->reportItems, app.measurement->peakResults,
                           *app.projects, app.core.settings, clock, app.core.paths});
    return printer;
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

QWidget* WindowBuild::Logger(WindowBuild& b) {
    auto* logger = b.Own(std::make_unique<LoggerWindow>(b.app.core, *b.windows.language));
    logger->SetWindows(&b.windows);
    return logger;
}

// The editor opens beside the main window.
QWidget* WindowBuild::TableEditor(WindowBuild& b) {
    AppContext& app = b.app;
    b.windows.tableEditor = b.Own(std::make_unique<TableEditorWindow>(
        TableEditorContext{*app.datafiles, app.chart, app.chartDisplay, app.core.settings}));
    b.windows.tableEditor->SetPlacement(&b.main);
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

QWidget* WindowBuild::Receiver(WindowBuild& b) {
    b.windows.receiverWindow = b.Own(std::make_unique<ReceiverWindow>(b.app.instruments->receiverLink));
    return b.windows.receiverWindow;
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
    // The close ends the work on the signal source: the immunity window's and the generator panel's.
    ApplicationsContext& a = *b.app.applications;
    w.sourceWorkClose_ =
        std::make_unique<SourceWorkClose>(a.signalSource, a.generatorPanel, w.immunityWindow->Run());
    b.app.core.work.Add(w.sourceWorkClose_.get());
    w.AtClose([&work = b.app.core.work, entry = w.sourceWorkClose_.get()] { work.Remove(entry); });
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

}  // namespace quorvel
