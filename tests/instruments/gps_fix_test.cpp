// RD RMC: one fix from the simulated module into the coverage frame.

#include <random>

#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "device_fixture.h"

namespace quorvel {
namespace {

// Every test here starts connected on this resource, reached through the entry "COM2
// (/dev/ttyUSB1)".
constexpr const char* kGpsPort = "ASRL2::INSTR";

class GpsFixTest : public SimDeviceTest {
  protected:
    // The connect's own message lines are cleared, so the checksum test counts from "before". The
    // separator starts at '.' so that the last check in FixesFillTheCoverageFrame shows RD RMC
    // changing it.
    void SetUp() override {
        SimDeviceTest::SetUp();
        module_ = &Gps(kGpsPort);
        ChooseSerialKind(kGpsSerial, "COM2 (/dev/ttyUSB1)");
        controller.ConnectGps();
        ASSERT_TRUE(sessions.GpsConnected);
        MainMessagePanel().ClearMessages();
        SetDecimalSeparator(QLatin1Char('.'));
    }
    GpsModule& Module() { return *module_; }
    // The module's next answer, a sentence with its correct checksum and CR LF.
    void Answer(const std::string& body) { Module().QueueRmcReply(NmeaSentence(body)); }

  private:
    // This points into the fixture's simulated devices and is set in SetUp, before any test body
    // runs.
    GpsModule* module_ = nullptr;
};

// One case queues either body, framed with a checksum, or raw, sent exactly as written. With
// neither set, it reads the module's own track. point says whether the fix adds a point to the
// frame.
struct FixCase {
    const char* name;
    const char* body;  // nullptr: the module's own track (its first fix is the example fix)
    const char* raw;   // or exactly these bytes
    bool skipNonMoving;
    const char* status;
    bool green;
    const char* latDec;
    const char* lonDec;
    const char* speed;
    const char* ns;
    const char* ew;
    bool point;
};

// Worked values: 4807.0380 is 48 + 7.038/60 = 48.1173, and 01131.0000 is 11 + 31/60 =
// 11.5166666667, both negative for S or W. A speed of 022.4 knots times 1.852 is 41.4848 km/h and
// 000.5 is 0.926, both shown with ",".
const FixCase kFixCases[] = {
    {"example fix", nullptr, nullptr, false, "fix", true, "48.1173000000", "11.5166666667", "41,4848", "N",
     "E", true},
    {"status V still plots its position", "GPRMC,123520,V,4807.0380,S,01131.0000,W,000.5,084.4,230394,,,N",
     nullptr, false, "nofix", false, "-48.1173000000", "-11.5166666667", "0,926", "S", "W", true},
    {"standing still with skip non moving",
     "GPRMC,123521,A,4807.0380,N,01131.0000,E,000.0,000.0,230394,003.1,W,A", nullptr, true, "fix", true,
     "48.1173000000", "11.5166666667", "0", "N", "E", false},
    {"standing still without skip non moving",
     "GPRMC,123521,A,4807.0380,N,01131.0000,E,000.0,000.0,230394,003.1,W,A", nullptr, false, "fix", true,
     "48.1173000000", "11.5166666667", "0", "N", "E", true},
    {"ten fields, no checksum, date last", nullptr,
     "$GPRMC,123519,A,4807.0380,N,01131.0000,E,022.4,084.4,230394\r\n", false, "fix", true, "48.1173000000",
     "11.5166666667", "41,4848", "N", "E", true},
};

TEST_F(GpsFixTest, FixesFillTheCoverageFrame) {
    for (const FixCase& c : kFixCases) {
        SCOPED_TRACE(c.name);
        // The frame is reset for each case, so the point count starts from zero.
        frame = RecordingCoverageFrame{};
        frame.skipNonMoving = c.skipNonMoving;
        if (c.body) Answer(c.body);
        if (c.raw) Module().QueueRmcReply(c.raw);
        controller.ReadGpsFix();

        EXPECT_EQ(frame.status, c.status);
        EXPECT_EQ(frame.statusGreen, c.green);
        EXPECT_EQ(frame.Field(FixField::LatDec), c.latDec);
        EXPECT_EQ(frame.Field(FixField::LonDec), c.lonDec);
        EXPECT_EQ(frame.Field(FixField::SpeedKmh), c.speed);
        EXPECT_EQ(frame.Field(FixField::NS), c.ns);
        EXPECT_EQ(frame.Field(FixField::EW), c.ew);
        EXPECT_EQ(frame.Field(FixField::Date), "230394");
        EXPECT_EQ(frame.points.size(), c.point ? 1u : 0u);
        EXPECT_EQ(ioEvents.timerStops, 0);
        EXPECT_TRUE(dialogs.Texts().isEmpty());
    }
    // The query went out framed, after a discard of what the module sent before.
    const auto events = Module().SessionEvents();
    ASSERT_GE(events.size(), 2u);
    // Each query is preceded by a flush, and the query goes out as "$GPGPQ,RMC*21" with no CR LF.
    EXPECT_EQ(events[events.size() - 2], "flush");
    EXPECT_EQ(events.back(), "write $GPGPQ,RMC*21");
    // RD RMC leaves "," as the program's decimal separator.
    EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
}

// 11 + 31/60 and 48.1173 come from the track's first fix, 123519. The beep pair (2000, 300)
// appears only once frame.beep is set.
TEST_F(GpsFixTest, TheExampleFixIsPlottedAtItsPosition) {
    controller.ReadGpsFix();
    ASSERT_EQ(frame.points.size(), 1u);
    EXPECT_NEAR(frame.points[0].first, 11.0 + 31.0 / 60.0, 1e-12);
    EXPECT_NEAR(frame.points[0].second, 48.1173, 1e-12);
    EXPECT_EQ(frame.Field(FixField::Utc), "123519");
    EXPECT_TRUE(frame.beeps.empty());

    frame.beep = true;
    controller.ReadGpsFix();
    EXPECT_EQ(frame.beeps, (std::vector<std::pair<int, int>>{{2000, 300}}));
    // The track goes on: the next fix is a second later, a little further east.
    EXPECT_EQ(frame.Field(FixField::Utc), "123520");
    EXPECT_GT(frame.points[1].first, frame.points[0].first);
}

struct FailureCase {
    const char* name;
    const char* reply;  // nullptr: the read fails
    QString message;
};

// Each bad reply raises one box and stops the timer once more, so the stop count grows by one per
// case. Nothing is written to the frame. The faults are cleared after each case, so the next case
// reads normally.
TEST_F(GpsFixTest, BadRepliesStopTheCoverageRunWithTheirMessage) {
    const FailureCase cases[] = {
        {"nine fields", "GPRMC,123519,A,4807.0380,N,01131.0000,E,022.4,084.4", MessageText(305)},
        {"another talker", "GNRMC,123519,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W,A",
         MessageText(304) + " $GNRMC"},
        {"read failure", nullptr, MessageText(303)},
    };
    int stops = 0;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame = RecordingCoverageFrame{};
        dialogs.ClearRecords();
        if (c.reply)
            Answer(c.reply);
        else
            Module().SetFaults({.readFailure = true});
        controller.ReadGpsFix();
        EXPECT_EQ(dialogs.Texts(), QStringList{c.message});
        EXPECT_EQ(ioEvents.timerStops, ++stops);
        EXPECT_TRUE(frame.fields.empty());
        EXPECT_TRUE(frame.points.empty());
        Module().SetFaults({});
    }
}

// A reply with a wrong checksum clears the position and speed but keeps the last UTC, and adds no
// point. Both bad replies are reported as one black line ending in the count " 2", which is not
// counted as an error.
TEST_F(GpsFixTest, WrongChecksumsAreIgnoredAndCountedInOneLine) {
    MainMessagePanel().AddMessage(kMessageBlue, QStringLiteral("before"));
    controller.ReadGpsFix();  // a good fix first
    ASSERT_EQ(frame.points.size(), 1u);
    const QString utc = frame.Field(FixField::Utc);

    for (int i = 0; i < 2; ++i)
        Module().QueueRmcReply(
            "$GPRMC,123520,A,4807.0390,N,01131.0100,E,022.4,084.4,230394,003.1,W,A*00\r\n");
    controller.ReadGpsFix();
    controller.ReadGpsFix();

    EXPECT_EQ(ioEvents.timerStops, 0);
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    EXPECT_EQ(frame.points.size(), 1u);
    for (FixField field : {FixField::LatDec, FixField::LonDec, FixField::SpeedKmh})
        EXPECT_EQ(frame.Field(field), QString());
    EXPECT_EQ(frame.Field(FixField::Utc), utc);
    ASSERT_EQ(MainMessagePanel().MessageCount(), 2);
    EXPECT_EQ(MainMessagePanel().Line(1).text, MessageText(kGpsChecksumIgnoredMessage) + " 2");
    EXPECT_EQ(MainMessagePanel().Line(1).colour, kMessageBlack);
    EXPECT_EQ(MainMessagePanel().MessageErrorCount(), 0);

    // A good fix after them is taken again.
    controller.ReadGpsFix();
    EXPECT_EQ(frame.points.size(), 2u);
}

// An empty position still updates UTC and status, but clears position, speed and hemisphere and
// plots nothing. A position field that does not parse does the same while status stays "fix".
TEST_F(GpsFixTest, AnEmptyPositionClearsTheLastFixAndAddsNoPoint) {
    controller.ReadGpsFix();
    ASSERT_EQ(frame.Field(FixField::LatDec), "48.1173000000");
    Answer("GPRMC,123600,V,,,,,,,230394,,,N");
    controller.ReadGpsFix();
    EXPECT_EQ(frame.Field(FixField::LatDec), QString());
    EXPECT_EQ(frame.Field(FixField::LonDec), QString());
    EXPECT_EQ(frame.Field(FixField::SpeedKmh), QString());
    EXPECT_EQ(frame.Field(FixField::Utc), "123600");
    EXPECT_EQ(frame.status, "nofix");
    EXPECT_FALSE(frame.statusGreen);
    EXPECT_EQ(frame.Field(FixField::NS), QString());
    EXPECT_EQ(frame.points.size(), 1u);
    EXPECT_EQ(ioEvents.timerStops, 0);
    EXPECT_TRUE(dialogs.Texts().isEmpty());

    // The same for a position field that does not read as degrees and minutes.
    Answer("GPRMC,123601,A,48x7.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W,A");
    controller.ReadGpsFix();
    EXPECT_EQ(frame.Field(FixField::LatDec), QString());
    EXPECT_EQ(frame.points.size(), 1u);
    EXPECT_EQ(frame.status, "fix");
}

// A second generator with the same seed predicts the controller's draws, in order: longitude step,
// latitude step, speed. Each step is divided by 99999, so a step of 500 would add about
// 0.0050000500 degrees. The speed is in knots, times 1.852, written with ",".
TEST_F(GpsFixTest, SimulateMovingAddsRandomOffsetsAndSpeed) {
    std::mt19937 rng(17);
    controller.random = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::mt19937 check(17);
    const int lonStep = static_cast<int>(check() % 1000u);
    const int latStep = static_cast<int>(check() % 1000u);
    const int speed = static_cast<int>(check() % 100u);

    frame.simulateMoving = true;
    controller.ReadGpsFix();
    ASSERT_EQ(frame.points.size(), 1u);
    const double lon = 11.0 + 31.0 / 60.0 + lonStep / 99999.0;
    const double lat = 48.1173 + latStep / 99999.0;
    EXPECT_NEAR(frame.points[0].first, lon, 1e-12);
    EXPECT_NEAR(frame.points[0].second, lat, 1e-12);
    EXPECT_EQ(frame.Field(FixField::LonDec), QString::number(lon, 'f', 10));
    EXPECT_EQ(frame.Field(FixField::LatDec), QString::number(lat, 'f', 10));
    EXPECT_EQ(frame.Field(FixField::SpeedKmh), QString::number(speed * 1.852, 'g', 15).replace('.', ','));
}

// Clearing the flag alone is enough for ReadGpsFix to send nothing and fill nothing.
TEST_F(GpsFixTest, NothingHappensWhileTheGpsIsNotConnected) {
    sessions.GpsConnected = false;
    const size_t events = Module().SessionEvents().size();
    controller.ReadGpsFix();
    EXPECT_EQ(Module().SessionEvents().size(), events);
    EXPECT_TRUE(frame.fields.empty());
}

}  // namespace
}  // namespace quorvel
