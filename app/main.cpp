#include <QApplication>
#include <QFile>
#include <clocale>
#include <cstdio>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "core/data_paths.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/ui/qt_dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Text on the wire and in files never depends on the user's locale.
    std::setlocale(LC_NUMERIC, "C");

    quorvel::QtDialogs dialogs;
    quorvel::SetAppDialogs(&dialogs);

    // The program's state for the whole run; the windows go before it (and before the start-up
    // benchmark's report).
    quorvel::AppContext context;
    QFile report;
    auto windows = quorvel::CreateAppWindows(context, quorvel::ApplicationFolder(), app.arguments().mid(1));
    // Developers reach a mode the menu does not offer (docs/click-rate.md).
    quorvel::ApplyStartMode(*windows, qEnvironmentVariable(quorvel::kStartModeVariable));

    // For the start-up benchmark: report on standard output and end once the window is shown.
    if (qEnvironmentVariableIsSet("QUORVEL_EXIT_AFTER_SHOW") &&
        report.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered))
        quorvel::EndAfterFirstShown(*windows, report);
    const int result = app.exec();
    windows.reset();
    quorvel::SetAppDialogs(nullptr);
    return result;
}
