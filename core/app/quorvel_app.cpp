#include "core/app/quorvel_app.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "core/app_state.h"
#include "core/data_paths.h"
#include "core/message_panel.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_frame.h"
#include "core/ui/placeholder_window.h"
#include "core/ui/splash_window.h"
#include "instruments/ui/connection_window.h"
#include "platform/chart/chart_model.h"

namespace quorvel {

namespace {

struct WindowSpec {
    const char* name;
    const char* caption;
    bool insideMainWindow;  // placed in the main window's client area, shown by its work mode
};

// The windows after the main window, in creation order.
constexpr WindowSpec kWindowOrder[] = {
    {"Form2", "Logger", false},
    {"Form25", "Install", false},
    {"Form3", "Edit Lim", false},
    {"Form4", "Connect VISA USB", false},
    {"Form6", "About", false},
    {"Form8", "Report", false},
    {"Form9", "Set Colors", false},
    {"Form10", "Save as CSV File", false},
    {"Form11", "Connect TCP", false},
    {"Form12", "Whats New", false},
    {"Form15", "Function Matrix", false},
    {"Form17", "Setup mail", false},
    {"Form21", "Options", false},
    {"CalcForm", "dB Calculator", false},
    {"Form22", "EN 61000-4-20 Mode", false},
    {"Form23", "Receiver Remote", false},
    {"Form24", "Chart Meta Data", false},
    {"Form26", "CDN Calibration EN61000-4-6", true},
    {"Form28", "ClickRate", false},
    {"Form30", "ISO 11452-4-Chart", false},
    {"Form31", "Signal Generator", true},
    {"Form32", "Receiver Screen", false},
};

// What the creation of a window does for the rest of the start-up, until its own window arrives.
void RunCreationEffects(const QString& name, MainWindow& mainWindow) {
    if (name == QLatin1String("Form21")) {
        // Options: the real-time rows of the project grid follow Ena_RTSA, and a first start
        // writes a complete "quorvel.ini".
        const Settings& settings = AppSettings();
        const RealtimeRowIndex rt = mainWindow.RealtimeRows();
        mainWindow.ProjectRows().SetHidden(rt.set1Row, !settings.Ena_RTSA);
        mainWindow.ProjectRows().SetHidden(rt.set2Row, !settings.Ena_RTSA);
        WriteFreshUserSettings(settings, AppDataPaths().UserSettingsPath);
    } else if (name == QLatin1String("Form4")) {
        // The connection window: the VBW group is usable with "1:3" chosen.
        if (auto* vbw = mainWindow.findChild<QGroupBox*>(QStringLiteral("GroupBox9"))) {
            vbw->setEnabled(true);
            for (auto* choice : vbw->findChildren<QRadioButton*>()) choice->setEnabled(true);
        }
        if (auto* oneToThree = mainWindow.findChild<QRadioButton*>(QStringLiteral("RadioButton7")))
            oneToThree->setChecked(true);
    } else if (name == QLatin1String("Form22")) {
        // The EN 61000-4-20 window starts the main window's one-second tick.
        mainWindow.EnableTimer1();
    } else if (name == QLatin1String("Form24")) {
        // The chart meta data window lets chart files be dropped on the main window.
        mainWindow.setAcceptDrops(true);
    }
}

// The Device menu entries and the connection kind each opens the connection window for.
constexpr std::pair<const char*, int> kDeviceEntries[] = {
    {"Visa1", kAnalyzerUsb},     {"CP1", kAnalyzerLan},        {"GPS1", kGpsSerial},
    {"SASER1", kAnalyzerSerial}, {"RelaisSer1", kRelaySerial}, {"SGUSB1", kGeneratorUsb},
    {"SGTCP1", kGeneratorLan},
};

QLabel* StatusPanel(MainWindow& main, int i) {
    return main.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
}

// Connects the instrument objects to the main window: the Device menu, the status-bar texts the
// connection writes, the tick's connection check and the close.
void WireInstruments(AppInstruments& in, MainWindow& main, ConnectionWindow& connection) {
    for (const auto& [name, kind] : kDeviceEntries)
        if (QAction* entry = main.MenuAction(QString::fromLatin1(name)))
            QObject::connect(entry, &QAction::triggered, &connection,
                             [&connection, kind = kind] { connection.OpenFor(kind); });

    MainWindowFrame& frame = main.Frame();
    in.connection.onMainStatusChanged = [&main, &frame](const MainStatusTexts& texts) {
        const std::pair<int, const QString*> panels[] = {
            {0, &texts.panel0}, {3, &texts.panel3}, {4, &texts.panel4}, {8, &texts.panel8}};
        for (const auto& [i, text] : panels)
            if (QLabel* panel = StatusPanel(main, i)) panel->setText(*text);
        frame.ShowConnectionState();
    };

    InstrumentSessions& sessions = in.sessions;
    FrameHookFunctions& hooks = frame.Hooks();
    hooks.analyzerConnected = [&sessions] { return sessions.AnalyzerConnected; };
    hooks.generatorConnected = [&sessions] { return sessions.GeneratorConnected; };
    hooks.connectionValid = [&sessions] { return sessions.ConnectionValid; };
    // The tick counts the 15 seconds (EMC mode, option on, analyzer connected) and then asks.
    hooks.checkConnection = [&in] { in.connection.CheckConnection(); };
    hooks.analyzerSerialNumber = [&in] { return in.state.AnalyzerSerialNumber; };
    hooks.lastAnalyzerSettings = [&in] {
        const dsa_setting& l = in.commandMemory.LastAnalyzerSettings;
        return StatusSettingsFields{l.start, l.stop,  l.center, l.span, l.bw,
                                    l.Det,   l.sweep, l.preamp, l.att,  l.imp};
    };
    hooks.selectAnalyzerSpectrumMode = [&in] { in.commands.SelectAnalyzerSpectrumMode(); };

    // Closing the program closes the sessions and unloads the VISA library; the receiver process
    // and the exit stay the frame's own.
    frame.SetShutdownServices(&in.visaShutdown, nullptr, nullptr);
}

}  // namespace

AppInstruments::AppInstruments(Settings& settings, MessagePanel& messages, const QString& dataRoot,
                               bool developerMode)
    : sessions(AppVisaLibrary()),
      io(sessions, state, settings),
      commands(io, state, settings, commandMemory, switches, TheRunFlags(), receiverLink),
      connection(sessions, state, io, settings, messages, dataRoot),
      visaShutdown(sessions) {
    connection.SetDeveloperMode(developerMode);
}

AppWindows::AppWindows() = default;
AppWindows::~AppWindows() {
    // Windows inside the main window go with it; the rest after it.
    mainWindow.reset();
    owned_.clear();
}

QList<QWidget*> AppWindows::InOrder() const {
    QList<QWidget*> all{mainWindow.get()};
    for (QWidget* w : others) all << w;
    return all;
}

QWidget* AppWindows::Window(const QString& name) const {
    for (QWidget* w : InOrder())
        if (w != nullptr && w->objectName() == name) return w;
    return nullptr;
}

std::unique_ptr<AppWindows> CreateAppWindows(const QString& programFolder, const QStringList& arguments) {
    auto splash = std::make_unique<SplashWindow>();
    splash->ShowNow();
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvel"));

    auto windows = std::make_unique<AppWindows>();
    windows->chart = std::make_unique<ChartModel>();
    MainWindowContext context{TheAppState(),      AppSettings(), AppDataPaths(), *windows->chart,
                              MainMessagePanel(), programFolder, arguments};
    windows->mainWindow = std::make_unique<MainWindow>(context);
    MainWindow& main = *windows->mainWindow;
    // The main window's construction has found the data root and read the settings.
    windows->instruments = std::make_unique<AppInstruments>(
        AppSettings(), MainMessagePanel(), AppDataPaths().DataRoot, TheAppState().DeveloperMode);

    for (const WindowSpec& entry : kWindowOrder) {
        const QString name = QString::fromLatin1(entry.name);
        QWidget* window = nullptr;
        if (name == QLatin1String("Form4")) {
            auto owned = std::make_unique<ConnectionWindow>(windows->instruments->connection);
            windows->connectionWindow = owned.get();
            window = owned.get();
            windows->owned_.push_back(std::move(owned));
            WireInstruments(*windows->instruments, main, *windows->connectionWindow);
        } else if (entry.insideMainWindow) {
            window = new PlaceholderWindow(name, QString::fromLatin1(entry.caption), main.centralWidget());
            window->setGeometry(main.centralWidget()->rect());
            window->hide();
        } else {
            auto owned = std::make_unique<PlaceholderWindow>(name, QString::fromLatin1(entry.caption));
            window = owned.get();
            windows->owned_.push_back(std::move(owned));
        }
        windows->others.push_back(window);
        RunCreationEffects(name, main);
    }

    splash->hide();
    splash.reset();
    return windows;
}

}  // namespace quorvel
