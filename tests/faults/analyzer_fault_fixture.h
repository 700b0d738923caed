#pragma once

// Whole runs on virtual time against a simulated analyzer that misbehaves at a chosen point of
// the run: the engine of tests/measurement/run_fixture.h, connected and identified by the real
// connection window logic, the simulator's sweeps and late replies on the test's virtual clock,
// and fault switches placed at a command of the sequence (SimInstrument::ScheduleFaults).

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <string>
#include <vector>

#include "../measurement/run_fixture.h"
#include "core/settings_files.h"
#include "instruments/connection_controller.h"

namespace quorvel {

// The switches of one fault, by name.
inline SimFaults NoReply() {
    SimFaults f;
    f.noReply = true;
    return f;
}
inline SimFaults SlowReply(int ms) {
    SimFaults f;
    f.replyDelayMs = ms;
    return f;
}
inline SimFaults TruncatedBlock() {
    SimFaults f;
    f.truncatedBlock = true;
    return f;
}
inline SimFaults GarbageReply() {
    SimFaults f;
    f.garbageReply = true;
    return f;
}
// The link goes down at the command the step is placed at, half-way through its reply.
inline SimFaults ClosesMidReply() {
    SimFaults f;
    f.closeAfterCommands = 1;
    return f;
}
inline SimFaults LinkLost() {
    SimFaults f;
    f.linkClosed = true;
    return f;
}

// The session time-out of the analyzer connection, in ms.
inline constexpr int kAnalyzerTimeoutMs = 1000;

class AnalyzerFaultFixture : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        clockNow_ = &time.clock;
        setClock_ = reinterpret_cast<QvsimSetClockFn>(dlsym(in.visa.VisaLibraryHandle, "qvsim_set_clock"));
        setAddress_ = reinterpret_cast<QvsimSetAddressProfileFn>(
            dlsym(in.visa.VisaLibraryHandle, "qvsim_set_address_profile"));
        ASSERT_TRUE(setClock_ && setAddress_);
        setClock_(&VirtualNow);
        // Every setting at its default, as on a fresh installation.
        ReadUserSettings(core.settings, root.path() + "/missing-user.ini");
        ReadExpertSettings(core.settings, root.path() + "/missing-expert.ini");
        core.settings.Show_Connection_Err_Box = false;
    }
    void TearDown() override {
        if (setClock_) setClock_(nullptr);
        clockNow_ = nullptr;
        RunFixture::TearDown();
    }

    // "SA TCP" with this address and Connect DSA, as the user does it in the connection window.
    void ConnectLan(const std::string& address) {
        address_ = address;
        in.connection.ChooseKind(kAnalyzerLan);
        in.connection.MutablePanel().addressText = QString::fromStdString(address);
        in.connection.ConnectDsa();
    }
    // The cable back in (every switch off) and the user's Disconnect and Connect DSA.
    void Reconnect() {
        Peer().ClearScheduledFaults();
        Peer().SetFaults({});
        in.connection.Disconnect();
        in.connection.ConnectDsa();
    }
    // Another analyzer answers behind the address from now on.
    void SwapAnalyzer(const char* profile) { ASSERT_EQ(setAddress_(address_.c_str(), profile), 0); }

    std::string Resource() const { return "TCPIP0::" + address_ + "::INSTR"; }
    SimInstrument& Peer() { return Sim(Resource().c_str()); }

    // Three segments with a gap between them, so each point belongs to one segment.
    static constexpr std::array<std::array<qint64, 2>, 3> kSegments = {
        {{150000, 30000000}, {40000000, 100000000}, {110000000, 300000000}}};
    void LoadThreeSegments() {
        std::vector<SegSpec> segs;
        for (const auto& s : kSegments) segs.push_back({s[0], s[1], "120000", 100});
        LoadSet(1, segs);
    }
    // The points set 1's raw trace holds within each segment.
    std::array<int, 3> PointsPerSegment() const {
        std::array<int, 3> counts{};
        const ChartSeries& raw = chart.Series(ChartRole::Raw1);
        for (int i = 0; i < raw.Count(); ++i) {
            if (raw.IsNull(i)) continue;
            for (size_t k = 0; k < kSegments.size(); ++k) {
                const double khz = raw.XValue(i);
                // The x values are summed point by point: the last one may lie a little past stop.
                if (khz >= kSegments[k][0] / 1000.0 && khz <= kSegments[k][1] / 1000.0 + 1.0) ++counts[k];
            }
        }
        return counts;
    }
    // The panel's lines that start with a catalogue text.
    int CountOf(int message) const { return static_cast<int>(LinesOf(message).size()); }
    std::string PanelText() const { return Lines().join(QLatin1Char('\n')).toStdString(); }

    // The run is over and the window idle again: Play on, Stop and Pause off, boxes usable.
    void ExpectIdle() const {
        EXPECT_TRUE(view.play);
        EXPECT_FALSE(view.stop);
        EXPECT_FALSE(view.pause);
        EXPECT_TRUE(view.runBoxes && view.setChoice && view.menus && view.grid);
        EXPECT_FALSE(core.runFlags.RunActive);
    }

  private:
    static long long VirtualNow() { return clockNow_ ? static_cast<long long>(clockNow_->TickMs()) : 0; }

    static inline VirtualClock* clockNow_ = nullptr;
    QvsimSetClockFn setClock_ = nullptr;
    QvsimSetAddressProfileFn setAddress_ = nullptr;

  protected:
    std::string address_;  // the LAN address typed into the connection window
};

}  // namespace quorvel
