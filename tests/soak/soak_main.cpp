// quorvel_soak [PASSES | SECONDSs] [--segments N] [--keep-messages] [--no-chart-file] [--no-csv]
//
// Runs the soak (soak_run.h) for a number of passes (default 20) or, with an "s" after the
// number, until that many seconds of wall time have passed (the pass under way ends first).
// Prints one line per pass: its resident memory at start and end, what it measured and kept,
// and any problem; then the growth from the end of the warm-up passes to the last pass's end.
// Exit status: 0 when every pass was good, 1 when a pass had a problem, 2 when the start failed.

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "soak_run.h"

using namespace quorvel;

namespace {

constexpr int kWarmUpPasses = 3;

void Usage() {
    std::fprintf(stderr,
                 "usage: quorvel_soak [PASSES | SECONDSs] [--segments N] [--keep-messages] [--no-chart-file] "
                 "[--no-csv]\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::string dir = "/tmp/qv-test-runtime-" + std::to_string(getuid());
        mkdir(dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    int passes = 20;
    long seconds = 0;
    SoakOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--segments" && i + 1 < argc) {
            options.segments = std::atoi(argv[++i]);
        } else if (arg == "--no-chart-file") {
            options.chartFile = false;
        } else if (arg == "--no-csv") {
            options.csvExport = false;
        } else if (arg == "--keep-messages") {
            options.clearMessages = false;
        } else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
            passes = std::atoi(arg.c_str());
        } else if (arg.size() > 1 && arg.back() == 's' &&
                   arg.find_first_not_of("0123456789") == arg.size() - 1) {
            seconds = std::atol(arg.c_str());
            passes = 0;
        } else {
            Usage();
            return 2;
        }
    }
    if (options.segments < 1 || (passes < 1 && seconds < 1)) {
        Usage();
        return 2;
    }

    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    SoakRun soak(options);
    if (!soak.Start()) {
        for (const QString& p : soak.Problems()) std::fprintf(stderr, "soak: %s\n", qPrintable(p));
        return 2;
    }
    std::printf(
        "soak: %d segments over LAN (VXI-11), %s, messages %s\n", options.segments,
        seconds ? (std::to_string(seconds) + " s").c_str() : (std::to_string(passes) + " passes").c_str(),
        options.clearMessages ? "cleared each pass" : "kept");
    std::printf("%5s %10s %10s %8s %8s %8s %6s %6s %10s %6s %6s  %s\n", "pass", "rss_start", "rss_end",
                "delta", "heap_end", "raw", "peaks", "qp", "drw_bytes", "csv", "lines", "result");
    std::fflush(stdout);

    QElapsedTimer wall;
    wall.start();
    int bad = 0;
    long warmEndKb = 0;
    long minAfterWarm = 0, maxAfterWarm = 0;
    long lastEndKb = 0;
    int pass = 0;
    while (seconds ? wall.elapsed() < seconds * 1000 : pass < passes) {
        ++pass;
        const SoakPass r = soak.RunPass(pass);
        const QString result =
            r.problems.isEmpty() ? QStringLiteral("ok") : r.problems.join(QStringLiteral("; "));
        std::printf("%5d %10ld %10ld %+8ld %8ld %8d %6d %6d %10lld %6d %6d  %s\n", r.pass, r.rssStartKb,
                    r.rssEndKb, r.rssEndKb - r.rssStartKb, r.heapEndKb, r.rawPoints, r.peaks, r.remeasured,
                    static_cast<long long>(r.chartFileBytes), r.csvLines, r.messageLines, qPrintable(result));
        std::fflush(stdout);
        if (!r.problems.isEmpty()) ++bad;
        if (pass == kWarmUpPasses) warmEndKb = r.rssEndKb;
        if (pass > kWarmUpPasses) {
            minAfterWarm = minAfterWarm ? std::min(minAfterWarm, r.rssEndKb) : r.rssEndKb;
            maxAfterWarm = std::max(maxAfterWarm, r.rssEndKb);
        }
        lastEndKb = r.rssEndKb;
    }
    const double secs = wall.elapsed() / 1000.0;
    std::printf("soak: %d passes in %.0f s, %d with problems\n", pass, secs, bad);
    if (pass > kWarmUpPasses) {
        const int after = pass - kWarmUpPasses;
        std::printf(
            "soak: resident at the end of pass %d (warm-up) %ld kB, after it %ld..%ld kB, last %ld kB: "
            "%+ld kB in %d passes (%+.1f kB a pass)\n",
            kWarmUpPasses, warmEndKb, minAfterWarm, maxAfterWarm, lastEndKb, lastEndKb - warmEndKb, after,
            double(lastEndKb - warmEndKb) / after);
    }
    return bad ? 1 : 0;
}
