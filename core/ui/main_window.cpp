#include "core/ui/main_window.h"

namespace quorvel {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle("Quorvel");
    resize(1280, 800);
}

}  // namespace quorvel
