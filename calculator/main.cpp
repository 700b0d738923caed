// Tilmora: the antenna and RF calculator. Its only argument is the name of a visual style.
#include <QApplication>
#include <clocale>

#include "calculator/ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tilmora"));
    std::setlocale(LC_NUMERIC, "C");
    tilmora::MainWindow window(QApplication::arguments().mid(1));
    window.show();
    return QApplication::exec();
}
