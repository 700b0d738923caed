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

TEST(Monitor, WorksOnRealWindows) {
    QWidget window;
    window.setGeometry(10, 10, 200, 100);
    EXPECT_GE(FormMonitorIndex(&window), 0);
    EXPECT_GT(MonitorScaleFactor(&window), 0.0);
    EXPECT_DOUBLE_EQ(MonitorScaleFactor(nullptr), 1.0);
}

}  // namespace
}  // namespace quorvel
