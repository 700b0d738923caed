// Start-up of the quorvel process, offscreen, with an empty data root (a fresh copy of the
// program in a temporary folder, so every run is a first start). The program reports on standard
// output when its windows are made and when its main window is shown, and then ends itself
// (QUORVEL_EXIT_AFTER_SHOW). The time of a run is process start to "shown"; the main window is
// shown on the first tick of the one-second timer, so that includes the wait for it.
// "work_ms" is process start to "created": the work before the first tick (loading, every window,
// the settings, the first "quorvel.ini").

#include <benchmark/benchmark.h>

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
    double workMs = 0;
    for (auto _ : state) {
        QFile::remove(folder.path() + QStringLiteral("/quorvel.ini"));  // every run a first start
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProgram(program);
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start();
        // The time each report line arrives.
        double createdMs = -1;
        double shownMs = -1;
        QByteArray output;
        while (shownMs < 0 && process.waitForReadyRead(30000)) {
            output += process.readAllStandardOutput();
            const double now = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            if (createdMs < 0 && output.contains("created\n")) createdMs = now;
            if (output.contains("shown\n")) shownMs = now;
        }
        if (createdMs < 0 || shownMs < 0 || !process.waitForFinished(30000) || process.exitCode() != 0) {
            process.kill();
            process.waitForFinished();
            state.SkipWithError("quorvel did not show its window and end cleanly");
            return;
        }
        workMs += createdMs;
        state.SetIterationTime(shownMs / 1000.0);
    }
    state.counters["work_ms"] = workMs / static_cast<double>(state.iterations());
}

BENCHMARK(BM_StartToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
