// The yardstick of bench_startup: the least a Qt Widgets program with a chart does before its main
// window is shown. A main window with one QCustomPlot (a graph of 1000 points, labelled axes),
// reporting on standard output as quorvel does with QUORVEL_EXIT_AFTER_SHOW: "created" once the
// window is made, "shown" right after its show, then the end of the event loop.

#include <qcustomplot.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("minimal"));
    auto* plot = new QCustomPlot(&window);
    window.setCentralWidget(plot);
    QVector<double> xs(1000), ys(1000);
    for (int i = 0; i < 1000; ++i) {
        xs[i] = i;
        ys[i] = std::sin(i * 0.01);
    }
    plot->addGraph()->setData(xs, ys);
    plot->xAxis->setLabel(QStringLiteral("kHz"));
    plot->yAxis->setLabel(QStringLiteral("dBuV"));
    plot->rescaleAxes();
    window.resize(1300, 800);
    std::fputs("created\n", stdout);
    std::fflush(stdout);
    QTimer::singleShot(0, &window, [&window] {
        window.show();
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
