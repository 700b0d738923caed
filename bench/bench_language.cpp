// ApplyLanguage of the shipped table to every window of the program (offscreen, a fresh start in a
// temporary folder), alternating German and English so that every application changes the texts.
// Also the reading of the table alone.

#include <benchmark/benchmark.h>

#include <QApplication>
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

}  // namespace
