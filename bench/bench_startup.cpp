// Start-up of the quorvel process, offscreen, with an empty data root (a fresh copy of the
// program in a temporary folder, so every run is a first start). The program reports on standard
// output when its windows are made and when its main window is shown, and then ends itself
// (QUORVEL_EXIT_AFTER_SHOW). The time of a run is process start to "shown"; the main window is
// shown on the first tick of the one-second timer, so that includes the wait for it.
// "work_ms" is process start to "created": the work before the first tick (loading, every window,
// the settings, the first "quorvel.ini"). "peak_mb" is the process's peak resident memory up to
// "shown" (VmHWM).
//
// BM_StartWithProject starts on a data root whose remembered project draws six tables (two limits
// with their margins, cable, amplifier, antenna, LISN), each of two rows: argument 0 from 150 kHz
// to 30 MHz, 1 from 9 kHz to 1 GHz, 2 from 9 kHz to 50 GHz (12.5 million points a series at the
// 4 kHz steps).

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

// The peak resident memory of a running process in MB, or -1 when it cannot be read.
double PeakMb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

void WriteFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
}

// Runs the copy of quorvel in `folder` to its first show, as often as the state asks.
void TimeStarts(benchmark::State& state, const QString& folder) {
    const QString program = folder + QStringLiteral("/quorvel");
    if (!QFile::copy(QuorvelPath(), program)) {
        state.SkipWithError("quorvel not built");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVEL_EXIT_AFTER_SHOW"), QStringLiteral("1"));
    double workMs = 0;
    double peakMb = 0;
    for (auto _ : state) {
        QFile::remove(folder + QStringLiteral("/quorvel.ini"));  // every run a first start
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProgram(program);
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start();
        // The time each report line arrives; the memory's high-water mark while waiting.
        double createdMs = -1;
        double shownMs = -1;
        double runPeak = -1;
        QByteArray output;
        while (shownMs < 0 && timer.elapsed() < 120000) {
            const bool ready = process.waitForReadyRead(50);
            runPeak = std::max(runPeak, PeakMb(process.processId()));
            if (!ready) {
                if (process.state() == QProcess::NotRunning) break;
                continue;
            }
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
        peakMb = std::max(peakMb, runPeak);
        state.SetIterationTime(shownMs / 1000.0);
    }
    state.counters["work_ms"] = workMs / static_cast<double>(state.iterations());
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

}  // namespace
