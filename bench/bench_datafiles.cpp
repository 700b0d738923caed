// Data-file reading cost: a 100,000-point cable table read into a table (the largest tables come
// from CSV imports of network-analyzer sweeps), and the measurement reader's rules on a file of
// 1000 segments (the most a segment table holds). Table plotting: a 9 kHz to 1 GHz table drawn in
// 4 kHz steps (about 250,000 points; a limit with its margin twice that), a table whose rows go back
// and forth over that range, a 9 kHz to 6 GHz table with one pair of rows swapped, and the CSV
// import of 100,000 lines with its one event dispatch a line.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "datafiles/csv_import.h"
#include "datafiles/data_file_env.h"
#include "datafiles/segment_rules.h"
#include "datafiles/table_document.h"
#include "datafiles/table_files.h"
#include "datafiles/table_plotting.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/ini/ini_file.h"

namespace {

using namespace quorvel;

QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return path;
}

void BM_LoadLargeTableFile(benchmark::State& state) {
    constexpr int kPoints = 100000;
    QByteArray bytes =
        "[Application]\r\nSoftware=Halvek QN-X47-F28\r\n\r\n[General]\r\nName=big.cac\r\n"
        "Level_Interplot_Mode=lin\r\n\r\n[Data]\r\n";
    for (int n = 1; n <= kPoints; ++n) {
        bytes += "Freq" + QByteArray::number(n) + "=" + QByteArray::number(9000 + 30 * n) + "\r\n";
        bytes += "Lev" + QByteArray::number(n) + "=" + QByteArray::number(0.5 + n * 1e-5, 'f', 5) + "\r\n";
    }
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "big.cac", bytes);
    MessageCatalogue catalogue;
    MessagePanel panel;
    ScriptedDialogs boxes;
    DataFileEnv env(catalogue);
    env.Messages = &panel;
    env.Prompts = &boxes;
    for (auto _ : state) {
        TableDocument table;
        const bool read = LoadCableFile(table, env, path, QLatin1Char('n'));
        if (!read || table.RowCount() != kPoints + 1) state.SkipWithError("table not read");
        benchmark::DoNotOptimize(table.StringGrid1);
        panel.ClearMessages();
    }
    state.counters["points"] = kPoints;
}
BENCHMARK(BM_LoadLargeTableFile)->Unit(benchmark::kMillisecond);

void BM_SegmentRules(benchmark::State& state) {
    constexpr int kSegments = 1000;
    QByteArray bytes = "[General]\r\nName=many.seg\r\n\r\n[Data]\r\n";
    for (int n = 1; n <= kSegments; ++n) {
        const QByteArray k = QByteArray::number(n);
        const QByteArray start = QByteArray::number(150000LL + 1000000LL * (n - 1));
        const QByteArray stop = QByteArray::number(150000LL + 1000000LL * n);
        bytes += "FRQa__" + k + "=" + start + "\r\nFRQb__" + k + "=" + stop + "\r\nBW____" + k + "=9000\r\n";
        bytes += "Sweep_" + k + "=100\r\nAtt___" + k + "=auto\r\nPreAmp" + k + "=off\r\nDetector" + k +
                 "=posPeak\r\n";
        bytes += "RT__BW" + k + "=RBW2\r\nRT_AQT" + k + "=32\r\nRT_WIN" + k + "=hann\r\nSCPI_A_" + k +
                 "=/$FF/$01/$01/d10\r\nSCPI_B_" + k + "=/$FF/$01/$00/d10\r\n";
    }
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "many.seg", bytes);
    MessageCatalogue catalogue;
    for (auto _ : state) {
        const SegmentFileReading r = ReadSegmentFile(path, catalogue);
        if (!r.Accepted() || r.Segments.size() != kSegments) state.SkipWithError("segments not accepted");
        benchmark::DoNotOptimize(r.TotalSweepMs);
    }
    state.counters["segments"] = kSegments;
}
BENCHMARK(BM_SegmentRules)->Unit(benchmark::kMillisecond);

// A cable-like table from 9 kHz to 1 GHz, sloped throughout.
TableDocument WideTable() {
    TableDocument table;
    const char* rows[][2] = {{"9000", "0.1"}, {"150000", "0.3"}, {"30000000", "1.1"}, {"1000000000", "4.75"}};
    table.SetRowCount(5);
    for (int r = 1; r <= 4; ++r) {
        table.SetCell(1, r, QString::fromLatin1(rows[r - 1][0]));
        table.SetCell(2, r, QString::fromLatin1(rows[r - 1][1]));
    }
    return table;
}

void BM_PlotGridTable(benchmark::State& state) {
    const TableDocument table = WideTable();
    ChartModel chart;
    ScriptedDialogs boxes;
    TablePlotEnv env;
    env.Chart = &chart;
    env.Boxes = &boxes;
    ChartSeries& series = chart.Series(ChartRole::Edit);
    for (auto _ : state) {
        PlotGridTable(table, env, series, QColor(Qt::red), 1);
        benchmark::DoNotOptimize(series.Count());
    }
    if (series.Count() < 240000) state.SkipWithError("too few points");
    state.counters["points"] = series.Count();
}
BENCHMARK(BM_PlotGridTable)->Unit(benchmark::kMillisecond);

void BM_PlotLimitWithMargin(benchmark::State& state) {
    const TableDocument table = WideTable();
    ChartModel chart;
    ScriptedDialogs boxes;
    TablePlotEnv env;
    env.Boxes = &boxes;
    ChartSeries& limit = chart.Series(ChartRole::Lim1);
    ChartSeries& margin = chart.Series(ChartRole::Margin1);
    for (auto _ : state) {
        PlotLimitWithMargin(table, env, limit, margin, QColor(Qt::red), QColor(Qt::red), 0, 6.0);
        benchmark::DoNotOptimize(margin.Count());
    }
    if (margin.Count() != limit.Count() || limit.Count() < 240000) state.SkipWithError("lines not drawn");
    state.counters["points"] = limit.Count() + margin.Count();
}
BENCHMARK(BM_PlotLimitWithMargin)->Unit(benchmark::kMillisecond);

// Draws the table into the series once an iteration, as the project loader does; the box of a
// refused pair is answered at once.
void PlotEachIteration(benchmark::State& state, const TableDocument& table, ChartSeries& series) {
    ScriptedDialogs boxes;
    TablePlotEnv env;
    env.Boxes = &boxes;
    for (auto _ : state) {
        PlotGridTable(table, env, series, QColor(Qt::red), 0);
        benchmark::DoNotOptimize(series.Count());
        boxes.ClearRecords();
    }
}

// A table whose rows go between 9 kHz and 1 GHz (10 rows): its rising pairs lie over each other,
// so the series holds the points one by one, sorted. The first pair is in order, the four after
// it go back: 999,992 points from row 3 on, within the bound; with the closing point 1,249,991.
void BM_PlotZigzagTable(benchmark::State& state) {
    TableDocument table;
    table.SetRowCount(11);
    for (int r = 1; r <= 10; ++r) {
        table.SetCell(1, r, r % 2 == 1 ? QStringLiteral("9000") : QStringLiteral("1000000000"));
        table.SetCell(2, r, r % 2 == 1 ? QStringLiteral("0.1") : QStringLiteral("4.75"));
    }
    ChartModel chart;
    ChartSeries& series = chart.Series(ChartRole::Cable);
    PlotEachIteration(state, table, series);
    if (series.Count() != 1'249'991 || series.Table() != nullptr)
        state.SkipWithError("not the points expected");
    state.counters["points"] = series.Count();
}
BENCHMARK(BM_PlotZigzagTable)->Unit(benchmark::kMillisecond);

// A 9 kHz to 6 GHz table, a row every 100 MHz, with the rows from the argument's on swapped with
// the next: 2 (100 and 200 MHz, near the start) or 31 (3.0 and 3.1 GHz). "runs" is 1 when the
// series keeps them as runs, "points" what it holds (1,524,999 when drawn whole).
void BM_PlotTableWithOneSwappedPair(benchmark::State& state) {
    const auto swapped = static_cast<int>(state.range(0));
    TableDocument table;
    table.SetRowCount(62);
    for (int r = 1; r <= 61; ++r) {
        const int n = r == swapped ? r + 1 : r == swapped + 1 ? r - 1 : r;
        table.SetCell(1, r, QString::number(n == 1 ? 9000LL : (n - 1) * 100'000'000LL));
        table.SetCell(2, r, QString::number(n));
    }
    ChartModel chart;
    ChartSeries& series = chart.Series(ChartRole::Cable);
    PlotEachIteration(state, table, series);
    state.counters["points"] = static_cast<double>(series.Count());
    state.counters["runs"] = series.Table() != nullptr ? 1 : 0;
}
BENCHMARK(BM_PlotTableWithOneSwappedPair)->Arg(2)->Arg(31)->Unit(benchmark::kMillisecond);

void BM_CsvImport(benchmark::State& state) {
    constexpr int kLines = 100000;
    // The import dispatches the window messages once a line: an application makes that real.
    int argc = 1;
    char name[] = "bench_datafiles";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QByteArray bytes = "\"freq[Hz]\";\"value[dB]\"\r\n";
    for (int n = 1; n <= kLines; ++n)
        bytes +=
            "\"" + QByteArray::number(9000 + 10000 * n) + "\";\"" + QByteArray::number(n % 97) + ",5\"\r\n";
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "sweep.csv", bytes);
    MessageCatalogue catalogue;
    MessagePanel panel;
    ScriptedDialogs boxes;
    DataFileEnv env(catalogue);
    env.Messages = &panel;
    env.Prompts = &boxes;
    for (auto _ : state) {
        TableDocument table;
        if (ImportCsvTable(table, env, path) != kLines) state.SkipWithError("lines not imported");
        benchmark::DoNotOptimize(table.StringGrid1);
        panel.ClearMessages();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond);

}  // namespace
