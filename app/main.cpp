#include <QApplication>
#include <QTimer>
#include <clocale>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/data_paths.h"
#include "core/ui/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/ui/qt_dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Text on the wire and in files never depends on the user's locale.
    std::setlocale(LC_NUMERIC, "C");

    quorvel::QtDialogs dialogs;
    quorvel::SetAppDialogs(&dialogs);

    // The program's state for the whole run; the windows go before it.
    quorvel::AppContext context;
    auto windows = quorvel::CreateAppWindows(context, quorvel::ApplicationFolder(), app.arguments().mid(1));
    // Developers reach a mode the menu does not offer (docs/click-rate.md).
    quorvel::ApplyStartMode(*windows, qEnvironmentVariable(quorvel::kStartModeVariable));

    // For the start-up benchmark: end as soon as the main window has been shown.
    if (qEnvironmentVariableIsSet("QUORVEL_EXIT_AFTER_SHOW")) {
        QObject::connect(windows->mainWindow.get(), &quorvel::MainWindow::FirstShown, &app,
                         [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    }
    const int result = app.exec();
    windows.reset();
    quorvel::SetAppDialogs(nullptr);
    return result;
}
