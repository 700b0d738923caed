// Data-file reading cost: a 100,000-point cable table read into a table (the largest tables come
// from CSV imports of network-analyzer sweeps), and the measurement reader's rules on a file of
// 1000 segments (the most a segment table holds).
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "datafiles/data_file_env.h"
#include "datafiles/segment_rules.h"
#include "datafiles/table_document.h"
#include "datafiles/table_files.h"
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

}  // namespace
