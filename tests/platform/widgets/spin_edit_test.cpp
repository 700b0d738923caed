// The spin edit of the settings windows: bounds for the arrows and for values the program sets,
// typed values kept until the box is left.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>

#include "platform/widgets/ui/spin_edit.h"

namespace quorvel {
namespace {

TEST(SpinEdit, SetValuesAndArrowsStayInsideTheBounds) {
    SpinEdit spin;
    spin.SetBounds(3, 100);
    struct Case {
        int set;
        int shown;
    };
    for (const Case c : {Case{50, 50}, Case{150, 100}, Case{2, 3}, Case{-7, 3}}) {
        spin.SetValue(c.set);
        EXPECT_EQ(spin.Value(), c.shown) << c.set;
    }
    spin.SetValue(99);
    spin.stepBy(5);
    EXPECT_EQ(spin.Value(), 100);
    spin.stepBy(-200);
    EXPECT_EQ(spin.Value(), 3);
}

TEST(SpinEdit, ATypedValueOutsideTheBoundsStaysUntilTheBoxIsLeft) {
    SpinEdit spin;
    spin.SetBounds(3, 100);
    spin.SetValue(7);
    QList<int> changes;
    QObject::connect(&spin, &SpinEdit::valueChanged, [&changes](int v) { changes << v; });
    spin.setValue(150);  // as typed
    EXPECT_EQ(spin.Value(), 150);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&spin, &out);
    EXPECT_EQ(spin.Value(), 100);
    EXPECT_EQ(changes, (QList<int>{150, 100}));
}

TEST(SpinEdit, IncrementZeroStopsTheArrowsAndNoBoundsTakeEveryValue) {
    SpinEdit spin;
    spin.SetValue(-40);
    EXPECT_EQ(spin.Value(), -40);  // no bounds
    spin.stepBy(1);
    EXPECT_EQ(spin.Value(), -39);
    spin.SetIncrement(0);
    spin.stepUp();
    spin.stepBy(-3);
    EXPECT_EQ(spin.Value(), -39);

    spin.SetBounds(1, 1);  // one value left
    spin.SetValue(3);
    EXPECT_EQ(spin.Value(), 1);
    spin.ClearBounds();
    spin.SetValue(3);
    EXPECT_EQ(spin.Value(), 3);
}

}  // namespace
}  // namespace quorvel
