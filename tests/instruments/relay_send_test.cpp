// SEND of the relay kind against a relay box on a pseudo-terminal, through our own VISA library.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "core/message_panel.h"
#include "core/settings.h"
#include "core/virtual_clock.h"
#include "instruments/connection_controller.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace quorvel {
namespace {

// What the relay box has received: the bytes pending now, and at least `expected` of them (the
// pseudo-terminal hands written bytes over asynchronously, so those are awaited, never longer
// than it takes them to arrive).
QByteArray Drain(int fd, int expected = 0) {
    QByteArray bytes;
    char buffer[256];
    // Reads until the non-blocking descriptor has nothing pending, and only then waits if fewer
    // than `expected` bytes came; a poll that fails or finds nothing within 5000 ms ends the loop
    // with what was read so far.
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<qsizetype>(n));
            continue;
        }
        // With the default `expected` of 0 this returns at once with whatever was pending.
        if (bytes.size() >= expected) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) break;
    }
    return bytes;
}

// Notes what the peer had received when each pause began.
class PeerPump : public RecordingPump {
  public:
    PeerPump(VirtualClock& clock, int fd) : RecordingPump(clock), fd_(fd) {}
    void WaitStarted(quint32 ms, bool pump, bool stoppable) override {
        RecordingPump::WaitStarted(ms, pump, stoppable);
        // Each pause takes the next count from the front of `expectedBeforePause`; once that list
        // is empty, pauses wait for nothing and record only what is already there.
        const int expected = expectedBeforePause.empty() ? 0 : expectedBeforePause.front();
        if (!expectedBeforePause.empty()) expectedBeforePause.erase(expectedBeforePause.begin());
        // One entry is pushed per logged wait, which keeps `receivedBeforePause` aligned by index
        // with the base class's log for Pauses().
        receivedBeforePause.push_back(Drain(fd_, expected));
    }
    std::vector<int> expectedBeforePause;
    std::vector<QByteArray> receivedBeforePause;

  private:
    int fd_;
};

class RelaySendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The master end is non-blocking, which Drain relies on to stop reading once nothing is
        // pending.
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(master_, 0);
        // Granting and unlocking make the slave end openable; its path becomes the serial resource
        // the session opens.
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        const QString slave = QString::fromLocal8Bit(ptsname(master_));
        // The library path is put in the environment before loading, so the program's own VISA
        // library is the one bound.
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa.so");
        ASSERT_TRUE(visa.LoadVisaLibrary());
        ASSERT_TRUE(sessions.OpenResourceManager());
        ASSERT_EQ(sessions.OpenSerialSession(QStringLiteral("ASRL") + slave + QStringLiteral("::INSTR")),
                  VI_SUCCESS);
        // The pump needs the master descriptor, so it is made only after the pseudo-terminal is
        // open; the Waits built next route each pause through it.
        pump = std::make_unique<PeerPump>(clock, master_);
        waits = std::make_unique<Waits>(clock, *pump);
        // The waits in place before are kept so TearDown can put them back.
        previous_ = SetAppWaits(waits.get());
        controller.ChooseKind(kRelaySerial);
    }
    void TearDown() override {
        // Restores the earlier waits first, then closes the sessions and unloads the library
        // before the master end is closed.
        SetAppWaits(previous_);
        sessions.CloseResourceManager();
        visa.UnloadVisaLibrary();
        qunsetenv(kVisaLibraryEnv);
        if (master_ >= 0) close(master_);
    }
    // Pairs each logged pause length with the bytes the peer had received when that pause began.
    std::vector<std::pair<quint32, QByteArray>> Pauses() const {
        std::vector<std::pair<quint32, QByteArray>> list;
        for (size_t i = 0; i < pump->Log().size(); ++i)
            list.emplace_back(pump->Log()[i].ms, pump->receivedBeforePause[i]);
        return list;
    }

    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    QTemporaryDir dataRoot;
    VisaLibrary visa;
    InstrumentSessions sessions{visa};
    InstrumentState state;
    Settings settings;
    InstrumentIo io{sessions, state, settings};
    // Members are built in declaration order, so visa, sessions, state, settings, io and dataRoot
    // all exist before the controller that takes them.
    ConnectionController controller{sessions, state, io, settings, MainMessagePanel(), dataRoot.path()};
    VirtualClock clock;
    std::unique_ptr<PeerPump> pump;
    std::unique_ptr<Waits> waits;

  private:
    int master_ = -1;
    Waits* previous_ = nullptr;

  protected:
    QByteArray Received(int expected = 0) { return Drain(master_, expected); }
};

TEST_F(RelaySendTest, ItemsGoOutAsBytesAndPauseWithoutDispatching) {
    // After ChooseKind the relay kind starts with this command text.
    EXPECT_EQ(controller.Panel().commandText, "/$FF/$01/$01/d1000");
    sessions.RelayConnected = true;
    // Each of the two pauses waits until three bytes have arrived, so the bytes written before it
    // are sure to be seen.
    pump->expectedBeforePause = {3, 3};
    controller.MutablePanel().commandText = QStringLiteral("/$FF/$01/$01/d1000/$FF/$01/$00/d0250K1/d9999");
    controller.Send();
    using P = std::pair<quint32, QByteArray>;
    // Trace: three hex items go out, then the 1000 ms pause sees FF 01 01; three more go out, then
    // the 250 ms pause of d0250K1 sees FF 01 00.
    EXPECT_EQ(Pauses(),
              (std::vector<P>{{1000, QByteArray("\xFF\x01\x01", 3)}, {250, QByteArray("\xFF\x01\x00", 3)}}));
    // No pause was started with pumping on.
    for (const auto& record : pump->Log()) EXPECT_FALSE(record.pump);
    // The item with a pause of 9999 ms goes out without a wait.
    EXPECT_EQ(Received(2), QByteArray("K1"));
    // 1000 + 250 = 1250 ms on the virtual clock, so the d9999 item added no time.
    EXPECT_EQ(clock.TickMs(), 1250u);
    // No dialog was shown during the send.
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

TEST_F(RelaySendTest, NotConnectedSendsNothingButStillPauses) {
    // With the relay marked not connected, the hex items are not written.
    sessions.RelayConnected = false;
    controller.MutablePanel().commandText = QStringLiteral("/$FF/$01/$01/d1000/$FF/$01/$00/d0500");
    controller.Send();
    using P = std::pair<quint32, QByteArray>;
    // Both pauses are still logged at full length; with no expected counts they wait for nothing.
    EXPECT_EQ(Pauses(), (std::vector<P>{{1000, QByteArray()}, {500, QByteArray()}}));
    EXPECT_EQ(Received(), QByteArray());
}

}  // namespace
}  // namespace quorvel
