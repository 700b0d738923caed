// What reading an INI file costs, in time and in memory, against the size of the file: a table of
// 16 MB (about 430,000 rows, a limit line measured in 2.5 kHz steps) parsed alone, with its pairs
// listed, and read by the limit reader into a table as the start-up does (the table's grid holds
// three strings a row), and a settings file of 1 MB (the largest the program reads; real ones
// hold a few kilobytes). "peak_mb" is the resident memory the step added
// at its highest (the kernel's high-water mark, reset before the step), "file_mb" the file's size.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "datafiles/data_file_env.h"
#include "datafiles/limit_files.h"
#include "datafiles/table_document.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"

namespace {

using namespace quorvel;

// A line of /proc/self/status in MB ("VmRSS:", "VmHWM:").
double StatusMb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// The resident memory now, with the high-water mark reset to it.
double ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    return StatusMb("VmRSS:");
}

QByteArray TableBytes(qint64 size) {
    QByteArray bytes =
        "[Application]\r\nSoftware=Halvek "
        "QN-X47-F28\r\nVersion=Release\r\n\r\n[General]\r\nName=Class_B.lim\r\n"
        "Level_Interplot_Mode=log\r\nUnits=dBuV\r\n\r\n[Data]\r\n";
    bytes.reserve(size + 64);
    for (int n = 1; bytes.size() < size; ++n) {
        const QByteArray k = QByteArray::number(n);
        bytes += "Freq" + k + "=" + QByteArray::number(9000 + 2500LL * n) + "\r\nLev" + k + "=" +
                 QByteArray::number(40 + (n % 200) / 10.0, 'f', 1) + "\r\n";
    }
    return bytes;
}

// "quorvel.ini" as the program writes it, grown to `size` by more of its kind.
QByteArray SettingsBytes(qint64 size) {
    QByteArray bytes = "[Ver]\r\nBuild=43550\r\n\r\n[Option]\r\n";
    for (int n = 1; bytes.size() < size - 64; ++n) bytes += "Key" + QByteArray::number(n) + "=1\r\n";
    bytes += "\r\n[Path]\r\nPath_Out=/home/user/quorvel/out\r\n";
    return bytes;
}

QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return path;
}

void Report(benchmark::State& state, double peakMb, qint64 fileBytes) {
    state.counters["peak_mb"] = peakMb;
    state.counters["file_mb"] = static_cast<double>(fileBytes) / (1024 * 1024);
}

// The file parsed and one key of its [Data] looked up: what holding the file costs.
void BM_ParseTableFile(benchmark::State& state) {
    const QByteArray bytes = TableBytes(state.range(0) << 20);
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "Class_B.lim", bytes);
    double peak = 0;
    for (auto _ : state) {
        const double base = ResetPeak();
        const IniFile ini(path);
        if (ini.ReadString(QStringLiteral("Data"), QStringLiteral("Freq1000"), QString()).isEmpty())
            state.SkipWithError("table not read");
        peak = std::max(peak, StatusMb("VmHWM:") - base);
    }
    Report(state, peak, bytes.size());
}
BENCHMARK(BM_ParseTableFile)->Arg(16)->Unit(benchmark::kMillisecond);

// The same, then every pair of [Data] listed as strings.
void BM_ListTableValues(benchmark::State& state) {
    const QByteArray bytes = TableBytes(state.range(0) << 20);
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "Class_B.lim", bytes);
    double peak = 0;
    for (auto _ : state) {
        const double base = ResetPeak();
        const IniFile ini(path);
        const auto values = ini.ReadSectionValues(QStringLiteral("Data"));
        if (values.size() < 1000) state.SkipWithError("table not read");
        benchmark::DoNotOptimize(values.data());
        peak = std::max(peak, StatusMb("VmHWM:") - base);
    }
    Report(state, peak, bytes.size());
}
BENCHMARK(BM_ListTableValues)->Arg(16)->Unit(benchmark::kMillisecond);

// The limit reader into a table, as a project load or the editor's load reads the file.
void BM_LoadTableFile(benchmark::State& state) {
    const QByteArray bytes = TableBytes(state.range(0) << 20);
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "Class_B.lim", bytes);
    MessageCatalogue catalogue;
    MessagePanel panel;
    ScriptedDialogs boxes;
    DataFileEnv env(catalogue);
    env.Messages = &panel;
    env.Prompts = &boxes;
    ChartModel chart;
    ChartDisplayState display;
    double peak = 0;
    for (auto _ : state) {
        const double base = ResetPeak();
        {
            TableDocument table;
            if (!LoadLimFile(table, env, chart, display, 1, path, QLatin1Char('n')) ||
                table.RowCount() < 1000)
                state.SkipWithError("table not read");
            benchmark::DoNotOptimize(table.StringGrid1);
            peak = std::max(peak, StatusMb("VmHWM:") - base);
        }
        panel.ClearMessages();
    }
    Report(state, peak, bytes.size());
}
BENCHMARK(BM_LoadTableFile)->Arg(16)->Unit(benchmark::kMillisecond);

// A settings file of 1 MB parsed and its keys read as the start-up reads them: some hundred
// keys, most of them missing.
void BM_ParseSettingsFile(benchmark::State& state) {
    const QByteArray bytes = SettingsBytes(state.range(0) << 10);
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "quorvel.ini", bytes);
    double peak = 0;
    for (auto _ : state) {
        const double base = ResetPeak();
        const IniFile ini(path);
        int found = 0;
        for (int n = 0; n < 200; ++n)
            found += ini.ValueExists(QStringLiteral("Option"), QStringLiteral("Key%1").arg(n * 97));
        if (ini.ReadString(QStringLiteral("Path"), QStringLiteral("Path_Out"), QString()).isEmpty())
            state.SkipWithError("settings not read");
        benchmark::DoNotOptimize(found);
        peak = std::max(peak, StatusMb("VmHWM:") - base);
    }
    Report(state, peak, bytes.size());
}
BENCHMARK(BM_ParseSettingsFile)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
