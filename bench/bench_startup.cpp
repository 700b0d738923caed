// Start-up of the quorvel process, offscreen, with an empty data root (a fresh copy of the
// program in a temporary folder, so every run is a first start). The program reports on standard
// output when its windows are made and when its main window is shown, and then ends itself
// (QUORVEL_EXIT_AFTER_SHOW). The time of a run is process start to "shown"; the main window is
// shown on the first tick of the one-second timer, so that includes the wait for it.
// "work_ms" is process start to "created": the work before the first tick (loading, every window,
// the settings, the first "quorvel.ini"). "peak_mb" is the process's peak resident memory up to
// "shown" (VmHWM). "cpu_ms" is the processor time the process used from its start to "shown"
// (every thread's run time, read from /proc when the line arrives), which the wait for the tick
// does not blur.
//
// BM_StartWithProject starts on a data root whose remembered project draws six tables (two limits
// with their margins, cable, amplifier, antenna, LISN), each of two rows: argument 0 from 150 kHz
// to 30 MHz, 1 from 9 kHz to 1 GHz, 2 from 9 kHz to 50 GHz (12.5 million points a series at the
// 4 kHz steps).
//
// BM_StartWithManyFiles starts on a data root whose src/ holds N files in folders of 1000: one in
// a hundred a table of the remembered project's kinds, the rest CSV exports; the project names a
// limit, cable, amplifier, antenna and LISN file and a report. With QV_BENCH_BEFORE
// naming another quorvel build, that build starts in turns with this one on the same root and
// "before_cpu_ms" and "cpu_ratio" (this build's processor time over that one's) are printed too.
//
// BM_StartWithLargeFiles starts, in turns, on two data roots whose remembered project draws a
// limit: one with a limit table of 16 MB (about 430,000 rows) and a "quorvel.ini" of 1 MB (the
// largest settings file the program reads), one with a table of two rows and the same settings
// without the filler. "shown_ratio" and "cpu_ratio" are the large start's time to "shown" and
// processor time over the normal one's. Goal: at most 2. With QV_BENCH_BEFORE naming another
// quorvel build, that build's start on the large root is timed too ("before_shown_ms").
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

// The peak resident memory of a running process in MB, or -1 when it cannot be read.
double PeakMb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// The run time of every thread of a process, from /proc/<pid>/task/*/schedstat (ms).
double CpuMs(qint64 pid) {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    double ns = 0;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (stat.open(QIODevice::ReadOnly)) ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

void WriteFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
}

struct Run {
    bool ok = false;
    double createdMs = -1;
    double shownMs = -1;
    double cpuMs = 0;
    double peakMb = -1;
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
    // The time each report line arrives; the memory's high-water mark while waiting.
    QByteArray output;
    while (run.shownMs < 0 && timer.elapsed() < 120000) {
        const bool ready = process.waitForReadyRead(50);
        run.peakMb = std::max(run.peakMb, PeakMb(process.processId()));
        if (!ready) {
            if (process.state() == QProcess::NotRunning) break;
            continue;
        }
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

// Runs the copy of quorvel in `folder` to its first show, as often as the state asks.
void TimeStarts(benchmark::State& state, const QString& folder) {
    const QString program = folder + QStringLiteral("/quorvel");
    if (!QFile::copy(QuorvelPath(), program)) {
        state.SkipWithError("quorvel not built");
        return;
    }
    double workMs = 0;
    double cpuMs = 0;
    double peakMb = 0;
    for (auto _ : state) {
        QFile::remove(folder + QStringLiteral("/quorvel.ini"));  // every run a first start
        const Run run = RunOnce(program);
        if (!run.ok) {
            state.SkipWithError("quorvel did not show its window and end cleanly");
            return;
        }
        workMs += run.createdMs;
        cpuMs += run.cpuMs;
        peakMb = std::max(peakMb, run.peakMb);
        state.SetIterationTime(run.shownMs / 1000.0);
    }
    state.counters["work_ms"] = workMs / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
    state.counters["peak_mb"] = peakMb;
}

void BM_StartToMainWindowShown(benchmark::State& state) {
    QTemporaryDir folder;
    TimeStarts(state, folder.path());
}

BENCHMARK(BM_StartToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartWithProject(benchmark::State& state) {
    QTemporaryDir folder;
    const QString root = folder.path() + QStringLiteral("/");
    const char* from[] = {"150000", "9000", "9000"};
    const char* to[] = {"30000000", "1000000000", "50000000000"};
    const auto table = [&](const char* mode, const char* extra, const char* l1, const char* l2) {
        return QByteArray(
                   "[Application]\r\nSoftware=Halvek QN-X47-F28\r\n[General]\r\nLevel_Interplot_Mode=") +
               mode + "\r\n" + extra + "[Data]\r\nFreq1=" + from[state.range(0)] + "\r\nLev1=" + l1 +
               "\r\nFreq2=" + to[state.range(0)] + "\r\nLev2=" + l2 + "\r\n";
    };
    WriteFile(root + "src/a.lim", table("log", "", "60", "40"));
    WriteFile(root + "src/b.lim", table("lin", "", "50", "30"));
    WriteFile(root + "src/c.cac", table("lin", "", "1", "5"));
    WriteFile(root + "src/d.amp", table("log", "", "20", "30"));
    WriteFile(root + "src/e.ant", table("log", "", "10", "40"));
    WriteFile(root + "src/f.lsc", table("lin", "[I2E]\r\nLength=0\r\nDistance=0\r\n", "0", "1"));
    WriteFile(root + "src/p.prj",
              "[SetUp]\r\nGAP1=6\r\nGAP2=6\r\nLIM1=a.lim\r\nLIM2=b.lim\r\nCABLE=c.cac\r\nAMP=d.amp\r\n"
              "ANT=e.ant\r\nLISN=f.lsc\r\n");
    WriteFile(root + "emc_prj.ini", "[Files]\r\npackage=\r\nproj=p.prj\r\n");
    TimeStarts(state, folder.path());
}

BENCHMARK(BM_StartWithProject)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_StartWithManyFiles(benchmark::State& state) {
    QTemporaryDir folder;
    const QString root = folder.path() + QStringLiteral("/");
    const QString program = root + QStringLiteral("quorvel");
    const QString before = qEnvironmentVariable("QV_BENCH_BEFORE");
    if (!QFile::copy(QuorvelPath(), program) ||
        (!before.isEmpty() && !QFile::copy(before, root + QStringLiteral("quorvel-before")))) {
        state.SkipWithError("quorvel not built, or QV_BENCH_BEFORE names no program");
        return;
    }
    const char* kinds[] = {"lim", "cac", "amp", "ant", "lsc", "seg"};
    const QByteArray table =
        "[Application]\r\nSoftware=Halvek QN-X47-F28\r\n[General]\r\nLevel_Interplot_Mode=lin\r\n"
        "[I2E]\r\nLength=0\r\nDistance=0\r\n[Data]\r\nFreq1=150000\r\nLev1=40\r\nFreq2=30000000\r\nLev2="
        "30\r\n";
    for (qint64 i = 0; i < state.range(0); ++i) {
        const QString dir = root + QStringLiteral("src/f%1/").arg(i / 1000, 3, 10, QLatin1Char('0'));
        if (i % 1000 == 0) QDir().mkpath(dir);
        QFile file(i % 100 == 0 ? dir + QStringLiteral("t%1.%2").arg(i).arg(QLatin1String(kinds[i / 100 % 6]))
                                : dir + QStringLiteral("m%1.csv").arg(i));
        if (file.open(QIODevice::WriteOnly) && i % 100 == 0) file.write(table);
    }
    WriteFile(root + "rep/r.rep", "[Header]\r\n");
    WriteFile(root + "src/p.prj",
              "[SetUp]\r\nLIM1=t0.lim\r\nLIM2=t600.lim\r\nCABLE=t100.cac\r\nAMP=t200.amp\r\nANT=t300.ant\r\n"
              "LISN=t400.lsc\r\nREP=r.rep\r\n");
    WriteFile(root + "emc_prj.ini", "[Files]\r\npackage=\r\nproj=p.prj\r\n");

    double cpuMs = 0;
    double beforeMs = 0;
    for (auto _ : state) {
        double shownMs = 0;
        for (const QString& name : {QStringLiteral("quorvel"), QStringLiteral("quorvel-before")}) {
            if (name != QLatin1String("quorvel") && before.isEmpty()) continue;
            QFile::remove(root + QStringLiteral("quorvel.ini"));  // every run a first start
            const Run run = RunOnce(root + name);
            if (!run.ok) {
                state.SkipWithError("quorvel did not show its window and end cleanly");
                return;
            }
            (name == QLatin1String("quorvel") ? cpuMs : beforeMs) += run.cpuMs;
            if (name == QLatin1String("quorvel")) shownMs = run.shownMs;
        }
        state.SetIterationTime(shownMs / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpuMs / n;
    if (!before.isEmpty()) {
        state.counters["before_cpu_ms"] = beforeMs / n;
        state.counters["cpu_ratio"] = cpuMs / beforeMs;
    }
}

BENCHMARK(BM_StartWithManyFiles)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A data root whose remembered project draws one limit, with the settings given.
void WriteRootWithLimit(const QString& root, const QByteArray& table, const QByteArray& settings) {
    WriteFile(root + "src/a.lim", table);
    WriteFile(root + "src/p.prj", "[SetUp]\r\nGAP1=6\r\nLIM1=a.lim\r\n");
    WriteFile(root + "emc_prj.ini", "[Files]\r\npackage=\r\nproj=p.prj\r\n");
    WriteFile(root + "quorvel.ini", settings);
}

void BM_StartWithLargeFiles(benchmark::State& state) {
    QTemporaryDir large;
    QTemporaryDir normal;
    const QString before = qEnvironmentVariable("QV_BENCH_BEFORE");
    for (const QTemporaryDir* dir : {&large, &normal}) {
        if (!QFile::copy(QuorvelPath(), dir->path() + QStringLiteral("/quorvel")) ||
            (!before.isEmpty() && dir == &large &&
             !QFile::copy(before, dir->path() + QStringLiteral("/quorvel-before")))) {
            state.SkipWithError("quorvel not built, or QV_BENCH_BEFORE names no program");
            return;
        }
    }
    const QByteArray head =
        "[Application]\r\nSoftware=Halvek QN-X47-F28\r\n[General]\r\nLevel_Interplot_Mode=log\r\n[Data]\r\n";
    QByteArray table = head;
    for (int n = 1; table.size() < 16 * 1024 * 1024; ++n) {
        const QByteArray k = QByteArray::number(n);
        table += "Freq" + k + "=" + QByteArray::number(9000 + 2500LL * n) + "\r\nLev" + k + "=" +
                 QByteArray::number(40 + (n % 200) / 10.0, 'f', 1) + "\r\n";
    }
    const QByteArray settings = "[Ver]\r\nBuild=43550\r\n\r\n[Option]\r\nMaxPeaks=6\r\nLanguage=0\r\n";
    QByteArray filled = settings;
    for (int n = 1; filled.size() < 1024 * 1024 - 32; ++n)
        filled += "Unused" + QByteArray::number(n) + "=1\r\n";
    WriteRootWithLimit(large.path() + "/", table, filled);
    WriteRootWithLimit(normal.path() + "/", head + "Freq1=150000\r\nLev1=60\r\nFreq2=30000000\r\nLev2=40\r\n",
                       settings);
    double largeShown = 0, normalShown = 0, largeCpu = 0, normalCpu = 0, beforeShown = 0, peak = 0;
    for (auto _ : state) {
        const Run l = RunOnce(large.path() + QStringLiteral("/quorvel"));
        const Run n = RunOnce(normal.path() + QStringLiteral("/quorvel"));
        if (!l.ok || !n.ok) {
            state.SkipWithError("quorvel did not show its window and end cleanly");
            return;
        }
        if (!before.isEmpty())
            beforeShown += RunOnce(large.path() + QStringLiteral("/quorvel-before")).shownMs;
        largeShown += l.shownMs;
        normalShown += n.shownMs;
        largeCpu += l.cpuMs;
        normalCpu += n.cpuMs;
        peak = std::max(peak, l.peakMb);
        state.SetIterationTime(l.shownMs / 1000.0);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["normal_shown_ms"] = normalShown / iterations;
    state.counters["shown_ratio"] = largeShown / normalShown;
    state.counters["cpu_ratio"] = largeCpu / normalCpu;
    state.counters["peak_mb"] = peak;
    if (!before.isEmpty()) state.counters["before_shown_ms"] = beforeShown / iterations;
}

BENCHMARK(BM_StartWithLargeFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartupCpuAgainstMinimal(benchmark::State& state) {
    QTemporaryDir folder;
    const QString program = folder.path() + QStringLiteral("/quorvel");
    if (!QFile::copy(QuorvelPath(), program) || !QFileInfo::exists(MinimalPath())) {
        state.SkipWithError("quorvel or startup_minimal not built");
        return;
    }
    double quorvelMs = 0;
    double minimalMs = 0;
    for (auto _ : state) {
        QFile::remove(folder.path() + QStringLiteral("/quorvel.ini"));  // every run a first start
        const Run q = RunOnce(program);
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
