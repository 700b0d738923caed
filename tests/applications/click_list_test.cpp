// The click list: its operations, and a list that cannot grow stopping the run.
#include <gtest/gtest.h>

#include "applications/click_rate_clock.h"
#include "click_fixture.h"
#include "core/message_catalogue.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

clicks FrameOf(double value) {
    clicks c;
    c.fill(value);
    c[1000] = value + 0.5;
    return c;
}

TEST(ClickList, KeepsWholeFramesInOrder) {
    TMyClickList list;
    EXPECT_EQ(list.Count(), 0);
    for (double v : {1.0, 2.0, 3.0}) EXPECT_TRUE(list.Add(FrameOf(v)));
    ASSERT_EQ(list.Count(), 3);
    clicks c{};
    EXPECT_EQ(list.GetValue(1, c), 1);
    EXPECT_EQ(c, FrameOf(2.0));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetValue(0, c), -1);
}

TEST(ClickList, GetValueOutOfRangeGivesMinusOneAndLeavesTheTargetAlone) {
    TMyClickList list;
    list.Add(FrameOf(1.0));
    list.Add(FrameOf(2.0));
    for (int index : {-1, 2, 1000}) {
        clicks c = FrameOf(9.0);
        EXPECT_EQ(list.GetValue(index, c), -1) << index;
        EXPECT_EQ(c, FrameOf(9.0)) << index;
    }
}

TEST(ClickList, DeleteMovesTheLaterOnesUpAndIgnoresIndexesOutOfRange) {
    TMyClickList list;
    for (double v : {1.0, 2.0, 3.0}) list.Add(FrameOf(v));
    for (int index : {-1, 3, 99}) list.Delete(index);
    EXPECT_EQ(list.Count(), 3);
    list.Delete(0);
    ASSERT_EQ(list.Count(), 2);
    clicks c{};
    list.GetValue(0, c);
    EXPECT_EQ(c, FrameOf(2.0));
    list.GetValue(1, c);
    EXPECT_EQ(c, FrameOf(3.0));
}

class ClickListFull : public ClickModeFixture {};

TEST_F(ClickListFull, ListThatCannotGrowGivesMessage64StopsAndKeepsItsClicks) {
    StartAt(601, 400, 66);
    clickList.failAfter = 1;
    waits.clock.Advance(7000);
    std::vector<float> frame(601, 40.0f);
    Raise(frame, 100, 5, 70.0f);
    Raise(frame, 400, 5, 70.0f);
    Feed(frame, 1);

    EXPECT_EQ(clickList.Count(), 1) << "the first click is kept, the list stays as it was";
    EXPECT_TRUE(mode.ClickRateStop.Stopped());
    EXPECT_EQ(view.stopTime, "13.12.2026 05:10:07");
    ASSERT_EQ(clickRatePanel.MessageCount(), 1);
    EXPECT_EQ(clickRatePanel.Line(0).text, MessageText(64));
    EXPECT_EQ(clickRatePanel.Line(0).colour, kMessageRed);
    // The frame in hand is finished: the second click is still counted and logged.
    EXPECT_EQ(mode.ClickRateState.k10cnt, 2);
    EXPECT_EQ(view.lines.size(), 2);
}

// The list's times are local times in the locale's long format without its zone field, also
// where that field stands in brackets ("H:mm:ss (t)" in Spain and Iran, "APh:mm:ss [t]" in Hong
// Kong) or after a comma ("HH:mm:ss, t" in Belarus).
TEST(ClickRateClock, TimesLeaveOutTheZoneOfTheLocaleFormat) {
    const struct {
        QLocale locale;
        const char* format;
        const char* time;
    } cases[] = {
        {QLocale(QLocale::Spanish, QLocale::Spain), "H:mm:ss", "5:10:44"},
        {QLocale(QLocale::Catalan, QLocale::Spain), "H:mm:ss", "5:10:44"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "h:mm:ss AP", "5:10:44 AM"},
        {QLocale(QLocale::German, QLocale::Germany), "HH:mm:ss", "05:10:44"},
        {QLocale(QLocale::Chinese, QLocale::China), "HH:mm:ss", "05:10:44"},
        // "Bh:mm:ss [t]": the day period Qt cannot write becomes AM/PM.
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "APh:mm:ss", "AM5:10:44"},
        {QLocale(QLocale::Chinese, QLocale::HongKong), "APh:mm:ss", "AM5:10:44"},
        {QLocale(QLocale::Cantonese, QLocale::HongKong), "APh:mm:ss", "AM5:10:44"},
        {QLocale(QLocale::Belarusian, QLocale::Belarus), "HH:mm:ss", "05:10:44"},
        {QLocale(QLocale::Albanian, QLocale::Albania), "h:mm:ss AP", "5:10:44 AM"},
    };
    for (const auto& c : cases) {
        ClickRateClock clock;
        clock.SetFormats(QStringLiteral("dd.MM.yyyy"), SystemLongTimeFormat(c.locale));
        EXPECT_EQ(clock.TimeFormat(), QString::fromLatin1(c.format)) << c.locale.name().toStdString();
        EXPECT_EQ(clock.DateTimeText(QDateTime(QDate(2026, 12, 13), QTime(5, 10, 44))),
                  QStringLiteral("13.12.2026 ") + QString::fromLatin1(c.time))
            << c.locale.name().toStdString();
    }
}

}  // namespace
}  // namespace quorvel
