// Writes an ISO 11452-4 chart table into <folder>/iso_chart.csv for Python's csv reader: the
// 100 mA target curve from 1 to 400 MHz and three measured points, one below the curve.

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

#include "applications/iso_chart.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/chart_series.h"

int main(int argc, char** argv) {
    using namespace quorvel;
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: iso_chart_sample FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) return 1;
    ChartModel chart;
    SetUpIsoChart(chart);
    if (!DrawIsoClTargetCurve(chart.Series(kIsoTargetSeries), QStringLiteral("1000000"),
                              QStringLiteral("400000000"), QStringLiteral("100")))
        return 1;
    ChartSeries& measured = chart.Series(kIsoMeasuredSeries);
    measured.AddXY(500000, 30.25);
    measured.AddXY(100000000, 99.5);
    measured.AddXY(300000000, 66.6);
    return WriteIsoChartCsv(folder + QStringLiteral("/iso_chart.csv"), chart.Series(kIsoTargetSeries),
                            measured, QLatin1Char('.'))
               ? 0
               : 1;
}
