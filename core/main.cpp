#include <QApplication>
#include <clocale>

#include "core/ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Text on the wire and in files never depends on the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Quorvel");

    quorvel::MainWindow mainWindow;
    mainWindow.show();
    return app.exec();
}
