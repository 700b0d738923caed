#include "core/app/quorvel_app.h"

#include <QApplication>

#include "core/app_state.h"
#include "core/data_paths.h"
#include "core/message_panel.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/ui/main_window.h"
#include "core/ui/placeholder_window.h"
#include "core/ui/splash_window.h"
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
    } else if (name == QLatin1String("Form22")) {
        // The EN 61000-4-20 window starts the main window's one-second tick.
        mainWindow.EnableTimer1();
    } else if (name == QLatin1String("Form24")) {
        // The chart meta data window lets chart files be dropped on the main window.
        mainWindow.setAcceptDrops(true);
    }
}

}  // namespace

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

    for (const WindowSpec& spec : kWindowOrder) {
        const QString name = QString::fromLatin1(spec.name);
        QWidget* window = nullptr;
        if (spec.insideMainWindow) {
            window = new PlaceholderWindow(name, QString::fromLatin1(spec.caption), main.centralWidget());
            window->setGeometry(main.centralWidget()->rect());
            window->hide();
        } else {
            auto owned = std::make_unique<PlaceholderWindow>(name, QString::fromLatin1(spec.caption));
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
