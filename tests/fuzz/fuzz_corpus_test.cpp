// Replays every fuzz target's corpus (tests/fuzz/corpus/<target>/) through the target's own
// function: the inputs that once broke a parser, and the seeds, must pass in every normal build.
// The libFuzzer programs (scripts/fuzz.sh) search for new ones.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#define QV_FUZZ_TARGET(name) extern "C" int QvFuzzTarget_##name(const uint8_t* data, size_t size);
#include "fuzz_target_list.h"
#undef QV_FUZZ_TARGET

namespace {

struct FuzzTarget {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};

const FuzzTarget kTargets[] = {
#define QV_FUZZ_TARGET(name) {#name, QvFuzzTarget_##name},
#include "fuzz_target_list.h"
#undef QV_FUZZ_TARGET
};

class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCorpus, EveryInputPasses) {
    const FuzzTarget& target = GetParam();
    const QString folder = QStringLiteral(QV_SOURCE_DIR "/tests/fuzz/corpus/") + QLatin1String(target.name);
    QStringList files;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) files << it.next();
    files.sort();
    ASSERT_FALSE(files.isEmpty()) << "no corpus in " << folder.toStdString();

    EXPECT_EQ(target.run(nullptr, 0), 0);
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        // Named before it runs: a crash ends the process before any report.
        std::printf("%s\n", qPrintable(QDir(folder).relativeFilePath(path)));
        std::fflush(stdout);
        EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0)
            << path.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
