#include "app/quorvel_app.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTimer>
#include <functional>

#include "app/main_window_editor_links.h"
#include "app/window_build.h"
#include "applications/coverage_links.h"
#include "applications/ui/coverage_frame.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/startup.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_colour_targets.h"
#include "core/ui/placeholder_window.h"
#include "core/ui/splash_window.h"
#include "core/ui/user_op_log_filter.h"
#include "measurement/ui/measurement_chart_buttons.h"
#include "measurement/ui/peak_lists_panel.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/dialogs.h"
#include "results/chart_files.h"
#include "results/result_exports.h"
#include "results/ui/chart_panel.h"
#include "results/ui/chart_pictures.h"
#include "results/ui/report_printer.h"

namespace quorvel {

namespace {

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
    // A *.cov package's red lines show in the coverage frame's memo2 as well.
    SetUnlessSet(app.projects->coverageLines, static_cast<PackageLines*>(&app.applications->coverage));
    // The immunity tests measure over the command layer and the re-measurement (the calibration
    // run included); the window made later takes what the slot holds.
    ApplicationsContext& a = *app.applications;
    app.immunityMeasurements = std::make_unique<CommandImmunityMeasurements>(ImmunityPointLinks{
        a.signalSource, in.commands, in.state, app.measurement->peakLists.Remeasure(), AppDialogs()});
    SetUnlessSet(a.immunityMeasurements, app.immunityMeasurements.get());
    // The close ends the click-rate run's loop.
    core.work.Add(&a.clickRate);
}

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

void ApplyStartMode(AppWindows& windows, const QString& mode) {
    bool ok = false;
    const int value = mode.trimmed().toInt(&ok);
    if (ok && AppModeRowFor(value) != nullptr) windows.mainWindow->Frame().SwitchMode(value);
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
    // The EN 61000-4-20 window starts Timer1, whose first tick finishes the start-up (the last
    // project, the main window shown). A box shown while the later windows are made runs an event
    // loop; that tick waits until every window exists.
    const QSignalBlocker firstTickWaits(main.Timer1());
    main.Frame().SetWindows(windows.get());
    windows->connectionEvents_ =
        std::make_unique<MainWindowConnectionEvents>(main, *windows->runStrip, *app.measurement);
    // The Mode entries follow whoever drives the signal source: the immunity window's runs and the
    // generator panel's actions, one rule for both (applications/source_work.h).
    windows->modeEntries_ = std::make_unique<MainWindowModeEntries>(main);
    app.applications->signalSource.Work().SetMenu(windows->modeEntries_.get());
    windows->AtClose([&work = app.applications->signalSource.Work()] { work.SetMenu(nullptr); });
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
    if (ChartWidget* chart = main.Chart()) chart->SetDisplayState(&app.chartDisplay);
    BindStrips(app, *windows, messages);

    WindowBuild build{app, *windows, main, *windows->runStrip, *windows->chartPanel, messages};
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
