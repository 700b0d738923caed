// The snap cursor inside the started program, offscreen: "Snap" makes and removes it, the arrow
// keys move it in EMC mode over the active set's trace, a set switch takes it to the other trace.

#include <gtest/gtest.h>

#include <cmath>

#include <qcustomplot.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "app_fixture.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "platform/chart/ui/chart_widget.h"
#include "results/ui/snap_cursor_tool.h"

using namespace quorvel;

namespace {

class SnapCursorApp : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeShownApp(app_, windows_, folder_, {1000, 500});
        // Both sets measured over 100 .. 1000 kHz on a linear axis, a point every 50 kHz, Set2's
        // 25 kHz higher.
        Main().findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->click();  // "log" off
        app_->chart.BottomAxis().SetMinMax(100, 1000);
        app_->chart.LeftAxis().SetMinMax(0, 100);
        for (int x = 100; x <= 1000; x += 50) {
            app_->chart.Series(ChartRole::Set1)
                .AddXY(x, 45 + 8 * std::sin(x / 90.0), app_->chart.Colours().Set1);
            if (x < 1000)
                app_->chart.Series(ChartRole::Set2)
                    .AddXY(x + 25, 30 + 6 * std::cos(x / 70.0), app_->chart.Colours().Set2);
        }
        Chart().Refresh();
        // The layout settles (the chart takes the size the window gives it) before a test counts
        // the chart's redraws.
        QApplication::sendPostedEvents();
    }

    MainWindow& Main() { return *windows_->mainWindow; }
    ChartWidget& Chart() { return *Main().Chart(); }
    QCPItemStraightLine* Line() { return windows_->snapCursor->Line(); }
    QCheckBox* Snap() { return Main().findChild<QCheckBox*>(QStringLiteral("CheckBox53")); }
    void Press(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&Main(), &event);
    }
    double LineX() {
        EXPECT_NE(Line(), nullptr);
        return Line() ? Line()->point1->coords().x() : -1;
    }
    int SnapItemsOnTheChart() {
        int n = 0;
        for (int i = 0; i < Chart().itemCount(); ++i)
            if (Chart().item(i)->objectName() == QLatin1String("SnapCursor")) ++n;
        return n;
    }

    QTemporaryDir folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<AppWindows> windows_;
};

TEST_F(SnapCursorApp, TickMakesAThickVerticalLineOnTheNearestPointUntickRemovesIt) {
    ASSERT_FALSE(app_->chart.BottomAxis().Logarithmic());
    EXPECT_EQ(Line(), nullptr);
    Snap()->click();
    ASSERT_NE(Line(), nullptr);
    EXPECT_EQ(Line()->layer(), Chart().LiveLayer());
    EXPECT_EQ(Line()->pen().width(), 3);
    EXPECT_TRUE(Line()->visible());
    EXPECT_DOUBLE_EQ(LineX(), 550);  // the Set1 point in the middle of 100 .. 1000 kHz
    EXPECT_DOUBLE_EQ(Line()->point2->coords().x(), 550);
    EXPECT_EQ(SnapItemsOnTheChart(), 1);
    if (const QByteArray path = qgetenv("QV_SNAP_CURSOR_PICTURE"); !path.isEmpty())
        Main().grab().save(QString::fromLocal8Bit(path));
    Snap()->click();
    EXPECT_EQ(Line(), nullptr);
    EXPECT_EQ(SnapItemsOnTheChart(), 0);
    // Without it the keys make nothing.
    Press(Qt::Key_Right);
    EXPECT_EQ(SnapItemsOnTheChart(), 0);
}

TEST_F(SnapCursorApp, ArrowKeysInEmcModeMoveItPointByPointWithoutDrawingTheTraces) {
    Snap()->click();
    int replots = 0;
    QObject::connect(&Chart(), &QCustomPlot::afterReplot, &Chart(), [&replots] { ++replots; });
    Press(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(LineX(), 600);
    Press(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(LineX(), 650);
    Press(Qt::Key_Left);
    EXPECT_DOUBLE_EQ(LineX(), 600);
    Press(Qt::Key_Up);  // not a snap cursor key
    EXPECT_DOUBLE_EQ(LineX(), 600);
    QApplication::sendPostedEvents();
    EXPECT_EQ(replots, 0);
    // In another work mode the keys leave it.
    Main().MenuAction(QStringLiteral("Power1"))->trigger();
    Press(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(LineX(), 600);
    Main().MenuAction(QStringLiteral("EMC1"))->trigger();
    Press(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(LineX(), 650);
}

TEST_F(SnapCursorApp, ASetSwitchTakesItOntoTheOtherSetsTrace) {
    Snap()->click();
    Press(Qt::Key_Right);
    ASSERT_DOUBLE_EQ(LineX(), 600);
    Main().findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->click();
    EXPECT_DOUBLE_EQ(LineX(), 575);  // 575 and 625 lie equally near: the left one
    Press(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(LineX(), 625);
    Press(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(LineX(), 675);
    Main().findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->click();
    EXPECT_DOUBLE_EQ(LineX(), 650);
    // A new cursor snaps to the set chosen now.
    Main().findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->click();
    Snap()->click();
    Snap()->click();
    EXPECT_DOUBLE_EQ(LineX(), 525);
}

}  // namespace
