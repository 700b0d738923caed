// ApplyLanguage of the shipped table to every window of the program (offscreen, a fresh start in a
// temporary folder), alternating German and English so that every application changes the texts.
// Also the reading of the table alone, and of the shipped rows repeated (a table merged into itself
// again and again), read and applied.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "bench/bench_app.h"
#include "core/language_table.h"
#include "core/message_catalogue.h"

namespace {

QApplication& App() {
    return quorvel::BenchApp<QApplication>("bench_language");
}

void BM_ApplyLanguageToAllWindows(benchmark::State& state) {
    App();
    QTemporaryDir folder;
    quorvel::AppContext app;
    auto windows = quorvel::CreateAppWindows(app, folder.path() + QStringLiteral("/"), {});
    int column = quorvel::kColumnDE;
    for (auto _ : state) {
        app.core.language->ApplyLanguage(column);
        column = column == quorvel::kColumnDE ? quorvel::kColumnEN : quorvel::kColumnDE;
    }
    windows.reset();
    quorvel::BuildMessageCatalogue();
}
BENCHMARK(BM_ApplyLanguageToAllWindows)->Unit(benchmark::kMillisecond);

void BM_ReadShippedTable(benchmark::State& state) {
    const QByteArray bytes = quorvel::BuiltInLanguageTable();
    for (auto _ : state) {
        quorvel::LanguageTable table;
        benchmark::DoNotOptimize(table.Load(bytes));
    }
}
BENCHMARK(BM_ReadShippedTable)->Unit(benchmark::kMillisecond);

// The shipped table's rows repeated (a table merged into itself again and again): its load and its
// application to every window, as the start applies it. "mb" is the table's size.
QByteArray RepeatedTable(int repeats) {
    const QByteArray shipped = quorvel::BuiltInLanguageTable();
    const qsizetype rowsStart = shipped.indexOf('\n') + 1;
    QByteArray bytes = shipped;
    bytes.reserve(shipped.size() + (shipped.size() - rowsStart) * (repeats - 1));
    for (int i = 1; i < repeats; ++i)
        bytes.append(shipped.constData() + rowsStart, shipped.size() - rowsStart);
    return bytes;
}

void BM_LoadRepeatedTable(benchmark::State& state) {
    const QByteArray bytes = RepeatedTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        quorvel::LanguageTable table;
        benchmark::DoNotOptimize(table.Load(bytes));
    }
    state.counters["mb"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_LoadRepeatedTable)->Arg(1)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ApplyRepeatedTable(benchmark::State& state) {
    App();
    QTemporaryDir folder;
    const QByteArray bytes = RepeatedTable(static_cast<int>(state.range(0)));
    QFile file(folder.filePath(QStringLiteral("app_string.csv")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        state.SkipWithError("not written");
    file.close();
    quorvel::AppContext app;
    auto windows = quorvel::CreateAppWindows(app, folder.path() + QStringLiteral("/"), {});
    int column = quorvel::kColumnDE;
    for (auto _ : state) {
        app.core.language->ApplyLanguage(column);
        column = column == quorvel::kColumnDE ? quorvel::kColumnEN : quorvel::kColumnDE;
    }
    windows.reset();
    quorvel::BuildMessageCatalogue();
    state.counters["mb"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ApplyRepeatedTable)->Arg(1)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
