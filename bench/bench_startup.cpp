// Time from starting the quorvel process to its main window being shown, offscreen, with an
// empty data root (a fresh copy of the program in a temporary folder). The program ends itself
// right after showing the window (QUORVEL_EXIT_AFTER_SHOW), so one iteration is one whole start.
// The window is shown on the first tick of the one-second timer, so the figure includes that
// second; "work_ms" reports what remains without it.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString QuorvelPath() {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(self).absolutePath() + QStringLiteral("/../bin/quorvel");
}

void BM_StartToMainWindowShown(benchmark::State& state) {
    QTemporaryDir folder;
    const QString program = folder.path() + QStringLiteral("/quorvel");
    if (!QFile::copy(QuorvelPath(), program)) {
        state.SkipWithError("quorvel not built");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVEL_EXIT_AFTER_SHOW"), QStringLiteral("1"));
    double totalMs = 0;
    for (auto _ : state) {
        QFile::remove(folder.path() + QStringLiteral("/quorvel.ini"));  // every run a first start
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProgram(program);
        QElapsedTimer timer;
        timer.start();
        process.start();
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("quorvel did not finish cleanly");
            return;
        }
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        totalMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["work_ms"] = totalMs / static_cast<double>(state.iterations()) - 1000.0;
}

BENCHMARK(BM_StartToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
