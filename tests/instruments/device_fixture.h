#pragma once

// The connection logic against simulated devices: the simulated VISA library with a GPS module or
// relay box behind an ASRL resource, a coverage frame and coverage timer that record what they are
// told, and virtual time that notes what the device had seen when each wait began.

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/virtual_clock.h"
#include "gps_module.h"
#include "instruments/connection_controller.h"
#include "relay_box.h"
#include "sim_visa_fixture.h"

namespace quorvel {

// The fields, points and beeps of the RF coverage frame.
struct RecordingCoverageFrame : CoverageFixFrame {
    bool SimulateMoving() override { return simulateMoving; }
    bool BeepOn() override { return beep; }
    bool SkipNonMoving() override { return skipNonMoving; }
    void SetFixField(FixField field, const QString& text) override { fields[field] = text; }
    void SetFixStatus(const QString& text, bool fix) override {
        status = text;
        statusGreen = fix;
    }
    void AddMapPoint(double longitude, double latitude) override { points.emplace_back(longitude, latitude); }
    void Beep(int hz, int ms) override { beeps.emplace_back(hz, ms); }
    QString Field(FixField field) const {
        const auto found = fields.find(field);
        return found == fields.end() ? QStringLiteral("<unset>") : found->second;
    }

    bool simulateMoving = false;
    bool beep = false;
    bool skipNonMoving = false;
    std::map<FixField, QString> fields;
    QString status;
    bool statusGreen = false;
    std::vector<std::pair<double, double>> points;
    std::vector<std::pair<int, int>> beeps;
};

// The coverage timer, as far as the GPS code stops it.
struct RecordingIoEvents : NoInstrumentIoEvents {
    void StopCoverageTimer() override { ++timerStops; }
    int timerStops = 0;
};

// Notes, at the start of each wait, how many session events the device had seen.
class EventNotingPump : public RecordingPump {
  public:
    explicit EventNotingPump(VirtualClock& clock) : RecordingPump(clock) {}
    void WaitStarted(quint32 ms, bool pump, bool stoppable) override {
        RecordingPump::WaitStarted(ms, pump, stoppable);
        eventsAtWait.push_back(device ? device->SessionEvents().size() : 0);
    }
    SerialPeer* device = nullptr;
    std::vector<size_t> eventsAtWait;
};

class SimDeviceTest : public SimVisaTest {
  protected:
    void SetUp() override {
        SimVisaTest::SetUp();
        ASSERT_TRUE(dataRoot.isValid());
        setSerialPeer_ =
            reinterpret_cast<QvsimSetSerialPeerFn>(dlsym(visa.VisaLibraryHandle, "qvsim_set_serial_peer"));
        serialPeer_ = reinterpret_cast<QvsimSerialPeerFn>(dlsym(visa.VisaLibraryHandle, "qvsim_serial_peer"));
        ASSERT_TRUE(setSerialPeer_ && serialPeer_);
        previousWaits_ = SetAppWaits(&waits);
        controller.localAddress = [] { return QStringLiteral("10.1.2.3"); };
        controller.SetCoverageFrame(&frame);
        io.SetEvents(&ioEvents);
    }
    void TearDown() override {
        SetAppWaits(previousWaits_);
        SimVisaTest::TearDown();
    }

    // Puts a device ("gps:navk1", "relay:relay-9600") behind a serial resource.
    SerialPeer& Device(const char* resource, const char* device, unsigned long baud = 0) {
        EXPECT_EQ(setSerialPeer_(resource, device, baud), 0) << device;
        auto* peer = static_cast<SerialPeer*>(serialPeer_(resource));
        pump.device = peer;
        return *peer;
    }
    GpsModule& Gps(const char* resource, const char* device = "gps:navk1", unsigned long baud = 0) {
        return static_cast<GpsModule&>(Device(resource, device, baud));
    }
    RelayBox& Relay(const char* resource, const char* device = "relay:relay-9600") {
        return static_cast<RelayBox&>(Device(resource, device));
    }

    // Sets the window up for a serial kind with the given port entry chosen.
    void ChooseSerialKind(int kind, const char* portEntry) {
        controller.ChooseKind(kind);
        controller.MutablePanel().portItems = QStringList{QString::fromLatin1(portEntry)};
        controller.MutablePanel().serialIndexes.Com = 0;
    }

    // The bytes the program wrote, one entry a write.
    static std::vector<std::string> Writes(const SerialPeer& peer) {
        std::vector<std::string> writes;
        for (const auto& event : peer.SessionEvents())
            if (event.rfind("write ", 0) == 0) writes.push_back(event.substr(6));
        return writes;
    }

    QTemporaryDir dataRoot;
    VirtualClock clock;
    EventNotingPump pump{clock};
    Waits waits{clock, pump};
    RecordingCoverageFrame frame;
    RecordingIoEvents ioEvents;
    ConnectionController controller{sessions, state, io, settings, MainMessagePanel(), dataRoot.path()};

  private:
    QvsimSetSerialPeerFn setSerialPeer_ = nullptr;
    QvsimSerialPeerFn serialPeer_ = nullptr;
    Waits* previousWaits_ = nullptr;
};

}  // namespace quorvel
