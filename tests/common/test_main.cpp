// Test entry point shared by every test executable: an offscreen QApplication so that widget
// tests can run headless, and the numeric C locale that the program itself pins at start-up.
// ctest runs each executable with its cases shuffled; after a failure the seed is printed with
// the command that repeats the same order.
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt wants a private runtime folder; CI runs without a login session.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::string dir = "/tmp/qv-test-runtime-" + std::to_string(getuid());
        mkdir(dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int result = RUN_ALL_TESTS();
    if (result != 0 && GTEST_FLAG_GET(shuffle)) {
        const int seed = testing::UnitTest::GetInstance()->random_seed();
        std::printf(
            "Cases ran shuffled with seed %d; the same order again: %s --gtest_shuffle "
            "--gtest_random_seed=%d\n",
            seed, argv[0], seed);
    }
    return result;
}
