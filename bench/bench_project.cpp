// What loading a project costs against a large data root: 5,000 data files in 50 folders, each
// name of the project looked up by a search of the whole tree, every item applied.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/virtual_clock.h"
#include "datafiles/data_file_env.h"
#include "datafiles/editor_state.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/projects.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace {

using namespace quorvel;

// Times project loads against data roots written into a temporary folder, with the message
// catalogue built, message boxes scripted and waits virtual. BM_LoadProjectFile writes 5,000 data
// files in 50 folders plus a project in f49 named by emc_prj.ini, then loads it once per
// iteration. BM_LoadProjectWithZigzagTables writes six tables whose rows swing between a low and a
// high frequency, loads them through a project, and reports the resident memory gained and the
// points drawn. Each iteration sets AutoLoadActive before LoadProjectFile and clears the message
// panel after it.
QCoreApplication& App() {
    return quorvel::BenchApp<QCoreApplication>("bench_project");
}

// Creates the folder part of the path first, e.g. "src/f3/" for "src/f3/file7.lim"; a file that
// cannot be opened is left unwritten without notice.
void WriteFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
}

void BM_LoadProjectFile(benchmark::State& state) {
    App();
    BuildMessageCatalogue();
    QTemporaryDir root;
    const QString base = root.path() + "/";
    CoreContext core;
    core.paths = BuildDataPaths(base, base);
    const QByteArray table = "[Data]\r\nFreq1=150.000\r\nLev1=60\r\nFreq2=30.000.000\r\nLev2=50\r\n";
    const QByteArray seg =
        "[Data]\r\nFRQa__1=150000\r\nFRQb__1=30000000\r\nBW____1=9000\r\nSweep_1=100\r\nAtt___1=10\r\n"
        "PreAmp1=off\r\nDetector1=POS\r\n";
    // n % 10 picks the extension, so each folder holds ten files of each kind and the same names
    // (file0.lim, file7.rep, …) appear in all 50 folders.
    const char* extensions[] = {"lim", "cac", "amp", "ant", "lsc", "seg", "seg_rt", "rep", "txt", "dat"};
    for (int folder = 0; folder < 50; ++folder)
        for (int n = 0; n < 100; ++n) {
            const char* ext = extensions[n % 10];
            // startsWith("seg") gives both seg and seg_rt files the segment text; every other kind
            // gets the table text.
            WriteFile(base + QString("src/f%1/file%2.%3").arg(folder).arg(n).arg(ext),
                      QByteArray(ext).startsWith("seg") ? seg : table);
        }
    // The report the project names also exists as rep/file7.rep, outside src.
    WriteFile(base + "rep/file7.rep", "[General]\r\n");
    WriteFile(base + "src/f49/p.prj",
              "[SetUp]\r\nStart_Hz=150000\r\nStop_Hz=30000000\r\nHigh_Pegel=100\r\nLow_Pegel=0\r\nGAP1=6\r\n"
              "LIM1=file0.lim\r\nLIM2=file0.lim\r\nCABLE=file1.cac\r\nAMP=file2.amp\r\nANT=file3.ant\r\n"
              "LISN=file4.lsc\r\nSEG1=file5.seg\r\nSEG2=file15.seg\r\nREP=file7.rep\r\n");
    WriteFile(base + "emc_prj.ini", "[Files]\r\npackage=f49\\\r\nproj=p.prj\r\n");

    // These objects are built in this order because each later one takes earlier ones by
    // reference, and all must outlive projects.
    VirtualWaits time;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope(dialogs);
    InstrumentContext in(core, MainMessagePanel());
    ChartModel chart;
    EditorState editor;
    MeasurementContext m(core, in, chart, editor);
    ChartDisplayState display;
    DataFileEnv env(TheMessageCatalogue());
    env.SetFolders(core.paths);
    Projects projects(m, display, env);
    for (auto _ : state) {
        // Set again before every load so each load sees it set, whatever the previous load did
        // with it.
        core.frame.AutoLoadActive = true;
        projects.LoadProjectFile();
        // Emptied each iteration so messages from earlier loads do not pile up in the panel.
        MainMessagePanel().ClearMessages();
    }
}
BENCHMARK(BM_LoadProjectFile)->Unit(benchmark::kMillisecond);

// The resident memory of this process now, in MB (VmRSS).
double ResidentMb() {
    // Returns -1 when the status file cannot be read or has no VmRSS line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// The project load of a start whose six tables (two limits with their margins, cable, amplifier,
// antenna, LISN) have their rows out of frequency order: argument 0 a zigzag 9 kHz, 25 GHz, 9 kHz,
// 25 GHz; 1 10,000 rows going between 9 kHz and 1 GHz. Each table's refused pair shows its box
// (answered at once here). "series_mb" is the resident memory the drawn series hold.
void BM_LoadProjectWithZigzagTables(benchmark::State& state) {
    App();
    BuildMessageCatalogue();
    QTemporaryDir root;
    const QString base = root.path() + "/";
    CoreContext core;
    core.paths = BuildDataPaths(base, base);
    // Argument 0 gives 4 rows (9 kHz, 25 GHz, 9 kHz, 25 GHz); argument 1 gives 10,000 rows
    // alternating 9 kHz and 1 GHz.
    const int rows = state.range(0) == 0 ? 4 : 10000;
    const QByteArray high = state.range(0) == 0 ? "25000000000" : "1000000000";
    const auto table = [&](const char* mode, const char* extra, const char* l1, const char* l2) {
        QByteArray text =
            QByteArray("[General]\r\nLevel_Interplot_Mode=") + mode + "\r\n" + extra + "[Data]\r\n";
        for (int i = 0; i < rows; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            // Rows are numbered from 1: even i gets 9000 with l1, odd i the high frequency with
            // l2, e.g. Freq1=9000, Lev1=60, Freq2=25000000000, Lev2=40 for a.lim.
            text += "Freq" + n + "=" + (i % 2 == 0 ? QByteArray("9000") : high) + "\r\nLev" + n + "=" +
                    (i % 2 == 0 ? l1 : l2) + "\r\n";
        }
        return text;
    };
    WriteFile(base + "src/a.lim", table("log", "", "60", "40"));
    WriteFile(base + "src/b.lim", table("lin", "", "50", "30"));
    WriteFile(base + "src/c.cac", table("lin", "", "1", "5"));
    WriteFile(base + "src/d.amp", table("log", "", "20", "30"));
    WriteFile(base + "src/e.ant", table("log", "", "10", "40"));
    // The LISN table alone carries an extra [I2E] section ahead of its [Data].
    WriteFile(base + "src/f.lsc", table("lin", "[I2E]\r\nLength=0\r\nDistance=0\r\n", "0", "1"));
    WriteFile(base + "src/p.prj",
              "[SetUp]\r\nGAP1=6\r\nGAP2=6\r\nLIM1=a.lim\r\nLIM2=b.lim\r\nCABLE=c.cac\r\nAMP=d.amp\r\n"
              "ANT=e.ant\r\nLISN=f.lsc\r\n");
    // An empty package, so p.prj is looked for beside the tables in src.
    WriteFile(base + "emc_prj.ini", "[Files]\r\npackage=\r\nproj=p.prj\r\n");

    VirtualWaits time;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope(dialogs);
    InstrumentContext in(core, MainMessagePanel());
    ChartModel chart;
    EditorState editor;
    MeasurementContext m(core, in, chart, editor);
    ChartDisplayState display;
    DataFileEnv env(TheMessageCatalogue());
    env.SetFolders(core.paths);
    Projects projects(m, display, env);
    // The baseline is taken once; held is measured after each load with timing paused, so the
    // reported figure is from the last iteration.
    const double before = ResidentMb();
    double held = 0;
    for (auto _ : state) {
        core.frame.AutoLoadActive = true;
        projects.LoadProjectFile();
        state.PauseTiming();
        held = ResidentMb() - before;
        MainMessagePanel().ClearMessages();
        // Dropped between iterations so the records of answered boxes do not accumulate.
        dialogs.ClearRecords();
        state.ResumeTiming();
    }
    state.counters["series_mb"] = held;
    // The points the eight table series hold after the last load.
    std::int64_t points = 0;
    for (const int role : {ChartRole::Lim1, ChartRole::Margin1, ChartRole::Lim2, ChartRole::Margin2,
                           ChartRole::Cable, ChartRole::Amp, ChartRole::Ant, ChartRole::Lisn})
        points += chart.Series(role).Count();
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_LoadProjectWithZigzagTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
