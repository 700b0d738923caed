// Start-up of the quorvel process, offscreen, with an empty data root (a fresh copy of the
// program in a temporary folder, so every run is a first start). The program reports on standard
// output when its windows are made and when its main window is shown, and then ends itself
// (QUORVEL_EXIT_AFTER_SHOW). The time of a run is process start to "shown"; the main window is
// shown on the first tick of the one-second timer, so that includes the wait for it.
// "work_ms" is process start to "created": the work before the first tick (loading, every window,
// the settings, the first "quorvel.ini").
// "cpu_ms" is the processor time the process used from its start to "shown" (every thread's run
// time, read from /proc when the line arrives), which the wait for the tick does not blur.
//
// BM_StartupCpuAgainstMinimal runs quorvel and startup_minimal (a Qt Widgets program with one
// QCustomPlot, built beside this benchmark) in turns and compares their processor time to
// "shown": "cpu_ratio" is quorvel's over the minimal program's. Goal: at most 2.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr double kGoalCpuRatio = 2.0;

QString SelfFolder() {
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

QString QuorvelPath() {
    return SelfFolder() + QStringLiteral("/../bin/quorvel");
}

QString MinimalPath() {
    return SelfFolder() + QStringLiteral("/startup_minimal");
}

// The run time of every thread of a process, from /proc/<pid>/task/*/schedstat (nanoseconds).
double CpuMs(qint64 pid) {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    double ns = 0;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (stat.open(QIODevice::ReadOnly)) ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

struct Run {
    bool ok = false;
    double createdMs = -1;
    double shownMs = -1;
    double cpuMs = 0;
};

// Starts the program and follows its report lines until "shown".
Run RunOnce(const QString& program) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVEL_EXIT_AFTER_SHOW"), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(program);
    process.setStandardErrorFile(QProcess::nullDevice());
    Run run;
    QElapsedTimer timer;
    timer.start();
    process.start();
    QByteArray output;
    while (run.shownMs < 0 && process.waitForReadyRead(30000)) {
        output += process.readAllStandardOutput();
        const double now = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (run.createdMs < 0 && output.contains("created\n")) run.createdMs = now;
        if (output.contains("shown\n")) {
            run.cpuMs = CpuMs(process.processId());
            run.shownMs = now;
        }
    }
    run.ok =
        run.createdMs >= 0 && run.shownMs >= 0 && process.waitForFinished(30000) && process.exitCode() == 0;
    if (!run.ok) {
        process.kill();
        process.waitForFinished();
    }
    return run;
}

// A fresh copy of quorvel in a temporary folder, so that every run is a first start.
struct QuorvelCopy {
    QTemporaryDir folder;
    QString program = folder.path() + QStringLiteral("/quorvel");
    bool ok = QFile::copy(QuorvelPath(), program);
    void FirstStart() { QFile::remove(folder.path() + QStringLiteral("/quorvel.ini")); }
};

void BM_StartToMainWindowShown(benchmark::State& state) {
    QuorvelCopy copy;
    if (!copy.ok) {
        state.SkipWithError("quorvel not built");
        return;
    }
    double workMs = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        copy.FirstStart();
        const Run run = RunOnce(copy.program);
        if (!run.ok) {
            state.SkipWithError("quorvel did not show its window and end cleanly");
            return;
        }
        workMs += run.createdMs;
        cpuMs += run.cpuMs;
        state.SetIterationTime(run.shownMs / 1000.0);
    }
    state.counters["work_ms"] = workMs / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
}

BENCHMARK(BM_StartToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupCpuAgainstMinimal(benchmark::State& state) {
    QuorvelCopy copy;
    if (!copy.ok || !QFileInfo::exists(MinimalPath())) {
        state.SkipWithError("quorvel or startup_minimal not built");
        return;
    }
    double quorvelMs = 0;
    double minimalMs = 0;
    for (auto _ : state) {
        copy.FirstStart();
        const Run q = RunOnce(copy.program);
        const Run m = RunOnce(MinimalPath());
        if (!q.ok || !m.ok) {
            state.SkipWithError("a program did not show its window and end cleanly");
            return;
        }
        quorvelMs += q.cpuMs;
        minimalMs += m.cpuMs;
        state.SetIterationTime(q.cpuMs / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["quorvel_cpu_ms"] = quorvelMs / n;
    state.counters["minimal_cpu_ms"] = minimalMs / n;
    state.counters["cpu_ratio"] = quorvelMs / minimalMs;
    state.counters["ratio_per_goal"] = quorvelMs / minimalMs / kGoalCpuRatio;
}

BENCHMARK(BM_StartupCpuAgainstMinimal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
