// The look-ups of a start-up on a data-file folder of N files (folders of 1000: one file in a
// hundred a table of a project's kinds, the rest CSV exports), side by side in one run:
// BM_LookUpsWalkingEach makes each look-up walk the tree (ListFilesRecursive, as every look-up
// did), BM_LookUpsFromOneListing makes them from one held DataFileListing. The look-ups: the
// eight pick lists, the immunity window's three lists and two per file row of a project of six
// rows and a report. BM_OneWalk is a single walk of each kind.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/data_file_listing.h"
#include "core/data_paths.h"
#include "core/utils_os.h"

namespace {

using quorvel::DataFileListing;
using quorvel::DataPaths;

// The data root, made once for the process.
const QString& Root() {
    static QTemporaryDir folder;
    static const QString root = [] {
        const QString r = folder.path() + QStringLiteral("/");
        const char* kinds[] = {"lim", "cac", "amp", "ant", "lsc", "seg"};
        for (int i = 0; i < 100000; ++i) {
            const QString dir = r + QStringLiteral("src/f%1/").arg(i / 1000, 3, 10, QLatin1Char('0'));
            if (i % 1000 == 0) QDir().mkpath(dir);
            QFile file(i % 100 == 0
                           ? dir + QStringLiteral("t%1.%2").arg(i).arg(QLatin1String(kinds[i / 100 % 6]))
                           : dir + QStringLiteral("m%1.csv").arg(i));
            file.open(QIODevice::WriteOnly);
        }
        QDir().mkpath(r + QStringLiteral("rep"));
        return r;
    }();
    return root;
}

// Every look-up of a start-up, through `list`.
template <class List>
size_t StartUpLookUps(const QString& root, List&& list) {
    const QString src = root + QStringLiteral("src/");
    const QString rep = root + QStringLiteral("rep/");
    QStringList found;
    for (const char* mask : {"*.lim", "*.cac", "*.amp", "*.lsc", "*.seg", "*.seg_rt*", "*.ant"})
        list(src, src + QLatin1String(mask), found);
    list(rep, rep + QStringLiteral("*.rep"), found);
    list(src, src + QStringLiteral("*.amp"), found);
    list(src + QStringLiteral("immunity/"), src + QStringLiteral("immunity/*.icl"), found);
    list(src, src + QStringLiteral("*.lsc"), found);
    for (const char* name : {"t0.lim", "t600.lim", "t100.cac", "t200.amp", "t300.ant", "t400.lsc"})
        for (int twice = 0; twice < 2; ++twice) list(src, src + QLatin1String(name), found);
    list(rep, rep + QStringLiteral("r.rep"), found);
    return static_cast<size_t>(found.size());
}

void BM_LookUpsWalkingEach(benchmark::State& state) {
    const QString root = Root();
    for (auto _ : state)
        benchmark::DoNotOptimize(StartUpLookUps(root, [](const QString& r, const QString& p, QStringList& l) {
            quorvel::ListFilesRecursive(r, p, l);
        }));
}

void BM_LookUpsFromOneListing(benchmark::State& state) {
    const QString root = Root();
    DataPaths paths;
    paths.DataRoot = root;
    for (auto _ : state) {
        DataFileListing files(&paths);
        files.Hold();
        benchmark::DoNotOptimize(StartUpLookUps(
            root,
            [&files](const QString& r, const QString& p, QStringList& l) { files.ListFiles(r, p, l); }));
        files.Release();
        state.counters["walks"] = files.Walks();
    }
}

void BM_OneWalk(benchmark::State& state) {
    const QString src = Root() + QStringLiteral("src/");
    DataPaths paths;
    paths.DataRoot = Root();
    for (auto _ : state) {
        QStringList found;
        if (state.range(0) == 0) {
            quorvel::ListFilesRecursive(src, src + QStringLiteral("*.lim"), found);
        } else {
            DataFileListing files(&paths);
            files.ListFiles(src, src + QStringLiteral("*.lim"), found);
        }
        benchmark::DoNotOptimize(found.size());
    }
}

BENCHMARK(BM_LookUpsWalkingEach)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LookUpsFromOneListing)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OneWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
