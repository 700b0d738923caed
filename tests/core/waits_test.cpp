#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include "core/utils_waits.h"
#include "core/virtual_clock.h"
#include "core/waits.h"

namespace quorvel {
namespace {

TEST(Waits, VirtualDelayReturnsAtOnceAndIsRecorded) {
    VirtualWaits vw(1000);
    DelayMs(8000, true);
    DelayMs(250, false);
    EXPECT_EQ(vw.clock.TickMs(), 9250u);
    const std::vector<WaitRecord> expected{{8000, true, false, 1000}, {250, false, false, 9000}};
    EXPECT_EQ(vw.pump.Log(), expected);
}

TEST(Waits, WaitMsEndsWhenAScriptedStopArrives) {
    VirtualWaits vw;
    RunFlags flags;
    vw.pump.At(2500, [&] { flags.StopRequested = true; });
    WaitMs(5000, true, flags);
    EXPECT_EQ(vw.clock.TickMs(), 2500u);
    EXPECT_TRUE(flags.StopRequested);
    const std::vector<WaitRecord> expected{{5000, true, true, 0}};
    EXPECT_EQ(vw.pump.Log(), expected);
}

TEST(Waits, EventsAreDispatchedOnlyByPumpingWaits) {
    VirtualWaits vw;
    RunFlags flags;
    vw.pump.At(2500, [&] { flags.StopRequested = true; });
    WaitMs(5000, false, flags);  // a plain wait: the click waits in the queue
    EXPECT_EQ(vw.clock.TickMs(), 5000u);
    EXPECT_FALSE(flags.StopRequested);
    EXPECT_EQ(vw.pump.PendingEvents(), 1u);
    ProcessMessages();
    EXPECT_TRUE(flags.StopRequested);
}

TEST(Waits, WaitMsReturnsAtOnceWhenStopIsAlreadySet) {
    VirtualWaits vw;
    RunFlags flags;
    flags.StopRequested = true;
    WaitMs(5000, true, flags);
    WaitMs(5000, false, flags);
    EXPECT_EQ(vw.clock.TickMs(), 0u);
    flags.StopRequested = false;
    DelayMs(100, true);  // DelayMs does not look at the flags
    EXPECT_EQ(vw.clock.TickMs(), 100u);
}

// A routine's wait with its stop token: a stop that arrives in the wait ends it there and is
// reported; a wait the stop does not reach runs its length and says so.
TEST(Waits, ATokenWaitEndsAtTheStopAndReportsIt) {
    VirtualWaits vw;
    StopToken stop;
    vw.pump.At(2500, [&] { stop.Stop(); });
    EXPECT_EQ(WaitMs(2000, true, stop), WaitEnd::Elapsed);
    EXPECT_EQ(vw.clock.TickMs(), 2000u);
    EXPECT_EQ(WaitMs(5000, true, stop), WaitEnd::Stopped);
    EXPECT_EQ(vw.clock.TickMs(), 2500u);
    const std::vector<WaitRecord> expected{{2000, true, true, 0}, {5000, true, true, 2000}};
    EXPECT_EQ(vw.pump.Log(), expected);
}

// A plain wait lets no stop in: it runs its length, and the click waits in the queue.
TEST(Waits, ATokenWaitWithoutDispatchRunsItsLength) {
    VirtualWaits vw;
    StopToken stop;
    vw.pump.At(100, [&] { stop.Stop(); });
    EXPECT_EQ(WaitMs(400, false, stop), WaitEnd::Elapsed);
    EXPECT_EQ(vw.clock.TickMs(), 400u);
    EXPECT_EQ(vw.pump.PendingEvents(), 1u);
    EXPECT_EQ(ProcessMessages(stop), WaitEnd::Stopped);
    EXPECT_EQ(vw.pump.PendingEvents(), 0u);
}

// A routine stopped before its wait does not wait, and lets no other click in: it meets the stop
// at once. Clear (a new run) makes its waits run again.
TEST(Waits, AStoppedTokenEndsTheWaitAtOnceWithoutDispatching) {
    VirtualWaits vw;
    StopToken stop;
    stop.Stop();
    bool fired = false;
    vw.pump.At(0, [&] { fired = true; });
    EXPECT_EQ(WaitMs(5000, true, stop), WaitEnd::Stopped);
    EXPECT_EQ(ProcessMessages(stop), WaitEnd::Stopped);
    EXPECT_EQ(vw.clock.TickMs(), 0u);
    EXPECT_FALSE(fired);
    EXPECT_EQ(vw.pump.DispatchPasses(), 0);
    EXPECT_TRUE(vw.pump.Log().empty());
    stop.Clear();
    EXPECT_EQ(ProcessMessages(stop), WaitEnd::Elapsed);
    EXPECT_TRUE(fired);
    EXPECT_EQ(WaitMs(100, true, stop), WaitEnd::Elapsed);
    EXPECT_EQ(vw.clock.TickMs(), 100u);
}

// A stop taken in by a dispatch pass is reported by that pass; another routine's token, or the run
// flags, are not this routine's stop.
TEST(Waits, ADispatchPassReportsTheStopItTookIn) {
    VirtualWaits vw;
    StopToken stop;
    StopToken other;
    RunFlags flags;
    vw.pump.At(0, [&] {
        other.Stop();
        flags.StopRequested = true;
    });
    EXPECT_EQ(ProcessMessages(stop), WaitEnd::Elapsed);
    EXPECT_EQ(WaitMs(300, true, stop), WaitEnd::Elapsed);
    EXPECT_EQ(vw.clock.TickMs(), 300u);
    vw.pump.At(300, [&] { stop.Stop(); });
    EXPECT_EQ(ProcessMessages(stop), WaitEnd::Stopped);
}

TEST(Waits, ZeroDelayDispatchesNothing) {
    VirtualWaits vw;
    bool fired = false;
    vw.pump.At(0, [&] { fired = true; });
    DelayMs(0, true);
    EXPECT_FALSE(fired);
    EXPECT_EQ(vw.pump.DispatchPasses(), 0);
    DelayMs(1, true);
    EXPECT_TRUE(fired);
}

TEST(Waits, WaitsAcrossTheTickCounterWrap) {
    VirtualWaits vw(0xFFFFFF00u);
    bool fired = false;
    vw.pump.At(0xFFFFFF00u + 500u, [&] { fired = true; });  // 244 after the wrap
    DelayMs(1000, true);
    EXPECT_TRUE(fired);
    EXPECT_EQ(vw.clock.TickMs(), 0xFFFFFF00u + 1000u);
    EXPECT_EQ(TickCountMs(), 744u);
}

TEST(Waits, EventsMayWaitInsideAWait) {
    VirtualWaits vw;
    std::vector<quint32> firedAt;
    vw.pump.At(1000, [&] {
        firedAt.push_back(vw.clock.TickMs());
        DelayMs(3000, true);  // a nested run inside the outer wait
    });
    vw.pump.At(2000, [&] { firedAt.push_back(vw.clock.TickMs()); });
    DelayMs(5000, true);
    EXPECT_EQ(firedAt, (std::vector<quint32>{1000, 2000}));
    EXPECT_EQ(vw.clock.TickMs(), 5000u);
    ASSERT_EQ(vw.pump.Log().size(), 2u);
    EXPECT_EQ(vw.pump.Log()[1], (WaitRecord{3000, true, false, 1000}));
}

TEST(Waits, VirtualWaitsRestoresTheProcessWideService) {
    Waits* before = &AppWaits();
    {
        VirtualWaits vw;
        EXPECT_EQ(&AppWaits(), &vw.waits);
        {
            VirtualWaits inner;
            EXPECT_EQ(&AppWaits(), &inner.waits);
        }
        EXPECT_EQ(&AppWaits(), &vw.waits);
    }
    EXPECT_EQ(&AppWaits(), before);
}

TEST(Waits, RecordingPumpCanDispatchQueuedQtEvents) {
    VirtualWaits vw;
    vw.pump.SetDispatchQtEvents(true);
    bool delivered = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { delivered = true; }, Qt::QueuedConnection);
    DelayMs(10, true);
    EXPECT_TRUE(delivered);
}

TEST(Waits, ProductionZeroDelayLeavesPostedEventsQueued) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    bool delivered = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { delivered = true; }, Qt::QueuedConnection);
    AppWaits().DelayMs(0, true);
    EXPECT_FALSE(delivered);
    AppWaits().ProcessMessages();
    EXPECT_TRUE(delivered);
}

}  // namespace
}  // namespace quorvel
