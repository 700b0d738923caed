// Test entry point shared by every test executable: an offscreen QApplication so that widget
// tests can run headless, and the numeric C locale that the program itself pins at start-up.
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt wants a private runtime folder; CI runs without a login session.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        char dir[] = "/tmp/qv-test-runtime-XXXXXX";
        if (mkdtemp(dir)) setenv("XDG_RUNTIME_DIR", dir, 1);
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
