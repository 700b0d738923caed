#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/ui/monitor.h"

namespace quorvel {
namespace {

TEST(Monitor, PicksTheLastMonitorHoldingTheWholeWindow) {
    const QList<QRect> monitors{{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}, {1920, 0, 2560, 1440}};
    const struct {
        QRect window;
        int index;
        double scale;
    } cases[] = {
        {{100, 100, 800, 600}, 0, 1.0},
        {{2000, 100, 800, 600}, 2, 2560.0 / 1920.0},  // mirrored monitors: the last one
        {{1500, 100, 800, 600}, 0, 1.0},              // spans two: none holds it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormMonitorIndex(c.window, monitors), c.index);
        EXPECT_DOUBLE_EQ(MonitorScaleFactor(c.window, monitors), c.scale);
    }
    EXPECT_DOUBLE_EQ(MonitorScaleFactor(QRect(0, 0, 10, 10), {}), 1.0);
}

// The screens Qt reports: the offscreen platform of the tests has one, 800 x 800 at the origin.
TEST(Monitor, WorksOnRealWindows) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    ASSERT_EQ(QGuiApplication::screens().front()->geometry(), QRect(0, 0, 800, 800));
    const QRect windows[] = {
        {10, 10, 200, 100},    // on the screen
        {700, 700, 200, 200},  // partly off it: no screen holds it, the first one counts
    };
    for (const QRect& geometry : windows) {
        QWidget window;
        window.setGeometry(geometry);
        EXPECT_EQ(FormMonitorIndex(&window), 0);
        EXPECT_DOUBLE_EQ(MonitorScaleFactor(&window), 800.0 / 1920.0);
    }
    EXPECT_EQ(FormMonitorIndex(nullptr), 0);
    EXPECT_DOUBLE_EQ(MonitorScaleFactor(nullptr), 1.0);
}

}  // namespace
}  // namespace quorvel
