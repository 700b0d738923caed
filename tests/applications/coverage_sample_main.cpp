// Writes a coverage log and a KML file into <folder>/out for the foreign readers (Python's csv and
// xml.etree, GDAL's ogrinfo): 4 logged ticks with tracks A and C on and B off, over two runs.

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/virtual_clock.h"
#include "coverage_fakes.h"

int main(int argc, char** argv) {
    using namespace quorvel;
    QCoreApplication app(argc, argv);
    // Exactly one argument, the output folder, is required; anything else exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: coverage_sample_files FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The folder is emptied first so the files in out come from this run only; a failed mkpath
    // exits with 1.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder + QStringLiteral("/out"))) return 1;
    BuildMessageCatalogue();
    VirtualWaits waits;
    CoreContext core;
    // Both data paths point to the same absolute folder.
    core.paths = BuildDataPaths(QDir(folder).absolutePath(), QDir(folder).absolutePath());
    CoverageMode mode(core);
    FakeCoverageAnalyzer analyzer;
    FakeCoverageGps gps;
    FakeCoverageTimer timer;
    FixedDateTime clock;
    mode.SetAnalyzer(&analyzer);
    mode.SetGps(&gps);
    mode.SetTimer(&timer);
    mode.SetDateTimeTexts(&clock);
    gps.frame = &mode;
    const char* rows[][2] = {
        {"Freq A[Hz]", "140000000"}, {"Freq B[Hz]", "off"},     {"Freq C[Hz]", "148000000"},
        {"High[dBm]", "-10"},        {"Low[dBm]", "-110"},      {"Cable Cor", "none"},
        {"Amp Cor", "none"},         {"Ant Cor", "none"},       {"Detector", "POS"},
        {"Sweep [ms]", "auto"},      {"RBW [Hz]", "9000"},      {"DriftSpan n*RBW [Hz]", "20000"},
        {"PreAmp", "off"},           {"Attenuator [dB]", "10"},
    };
    for (const auto& row : rows)
        mode.Rows().AppendRow(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]));
    // The altitudes mix comma decimals with whole numbers.
    gps.fixes = {{"48.1173000000", "11.5166666667", "30,5"},
                 {"48.1174000000", "11.5167666667", "31"},
                 {"-33.4500000000", "-70.6600000000", "12,25"},
                 {"-33.4501000000", "-70.6601000000", "12"}};
    analyzer.readings = {"-85.37", "-105.67", "-86.1", "-104", "-60.004", "-3.5", "-0.05", "-110"};
    mode.Frame141Button18Click();
    // Each run is a Button14 click, two Timer3 ticks and a Button15 click, which gives the four
    // logged ticks over two runs.
    mode.Frame141Button14Click();
    mode.Timer3Timer();
    mode.Timer3Timer();
    mode.Frame141Button15Click();
    mode.Frame141Button14Click();
    mode.Timer3Timer();
    mode.Timer3Timer();
    // The clock moves on 60 seconds before the second run's last click, so that click carries a
    // later time than the rest.
    clock.now = clock.now.addSecs(60);
    mode.Frame141Button15Click();
    // The mode's most recent KML text goes to standard output.
    std::printf("%s\n", qPrintable(mode.Boxes().recentKml));
    return 0;
}
