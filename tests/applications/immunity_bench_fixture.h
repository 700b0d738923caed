#pragma once

// The single-point measurement on the simulated bench: an analyzer from a profile, the simulated
// Siglent signal generator on demand, the signal source and the command-layer measurement over
// them, every wait on the virtual clock and noted with the peers' shared command count.

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "applications/immunity_calibration.h"
#include "applications/immunity_measurement.h"
#include "applications/signal_source.h"
#include "core/message_catalogue.h"
#include "tests/measurement/sequence_fixture.h"

namespace quorvel {

constexpr const char* kSsg = "TCPIP0::ssg3021::INSTR";

class RecordingPointView : public ImmunityPointView {
  public:
    void SetSourceLabel(const QString& text) override { labels << text; }
    void AddPointMessage(const QString& line) override { memo << line; }
    QStringList labels;
    QStringList memo;
};

// Every text of the calibration run's window, kept in memory.
class MemoHost : public ImmunityCalibrationHost {
  public:
    void AddMemoLine(const QString& line) override { memo << line; }
    int MemoLineCount() const override { return static_cast<int>(memo.size()); }
    void RemoveMemoLine(int index) override {
        if (index >= 0 && index < memo.size()) memo.removeAt(index);
    }
    void ClearMemo() override { memo.clear(); }
    void SetSaveEnabled(bool enabled) override { save = enabled; }
    void SetCaption(const QString&) override {}
    QStringList memo;
    bool save = false;
};

class ImmunityPoint : public SequenceFixture {
  protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        BuildMessageCatalogue();
        // Waits are noted with the shared command count, so they merge into both peers' logs.
        nextStamp_ =
            reinterpret_cast<QvsimNextLogStampFn>(dlsym(in.visa.VisaLibraryHandle, "qvsim_next_log_stamp"));
        ASSERT_TRUE(nextStamp_);
        pump_.onWait = [this](const std::string& text) { waits_.emplace_back(nextStamp_(), text); };
        measure.SetView(&view);
        TrackingLimits(-40, 0);
    }

    void TrackingLimits(int min, int max) {
        in.state.TrackingGeneratorLimits.MinLevelDbm = min;
        in.state.TrackingGeneratorLimits.MaxLevelDbm = max;
        in.state.TrackingGeneratorLimits.MinFreqHz = 9000;
        in.state.TrackingGeneratorLimits.MaxFreqHz = 3200000000LL;
        in.state.GeneratorLimits = {};
        in.state.GeneratorLimits.MinLevelDbm = min;
        in.state.GeneratorLimits.MaxLevelDbm = max;
        in.state.GeneratorLimits.MinFreqHz = 9000;
        in.state.GeneratorLimits.MaxFreqHz = 2100000000LL;
        source.CopyLimits();
    }

    void ConnectGenerator() {
        ASSERT_EQ(in.sessions.OpenGeneratorSession(QString::fromLatin1(kSsg)), VI_SUCCESS);
        in.sessions.GeneratorSessionOpen = in.sessions.GeneratorConnected = true;
        in.state.GeneratorFamily = 2;
        source.CopyLimits();
        Sim(kSsg).ClearCommandLog();
    }
    void DisconnectGenerator() {
        in.sessions.GeneratorConnected = false;
        in.state.GeneratorFamily = 0;
    }

    // The analyzer's and the generator's commands ("G> ") and the waits, in the order they came.
    std::vector<std::string> BenchLog() {
        std::vector<std::pair<std::uint64_t, std::string>> all;
        for (auto& [stamp, text] : Peer().StampedCommandLog()) all.emplace_back(stamp * 2 + 1, text);
        if (in.sessions.GeneratorSessionOpen) {
            for (auto& [stamp, text] : Sim(kSsg).StampedCommandLog())
                all.emplace_back(stamp * 2 + 1, "G> " + text);
        }
        // A wait comes before the first command sent after it began.
        for (auto& [stamp, text] : waits_) all.emplace_back(stamp * 2, text);
        std::stable_sort(all.begin(), all.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> out;
        for (auto& entry : all) out.push_back(entry.second);
        return out;
    }
    void ClearLogs() {
        Peer().ClearCommandLog();
        if (in.sessions.GeneratorSessionOpen) Sim(kSsg).ClearCommandLog();
        waits_.clear();
    }
    // The reading the zero-span marker gives from now on.
    void Reading(const char* reply) { Peer().SetQueryReply("CALC:MARK1:Y", std::string(reply)); }

    SignalSource source{
        SignalSourceLinks{core.state.SourceLimits, in.sessions, in.state, in.commands, core.runFlags}};
    CommandImmunityMeasurements measure{
        ImmunityPointLinks{source, in.commands, in.state, m.peakLists.Remeasure(), dialogs}};
    RecordingPointView view;
    // The stop token of the routine that measures; never stopped unless a test does.
    StopToken running;
    std::vector<std::pair<std::uint64_t, std::string>> waits_;
    QvsimNextLogStampFn nextStamp_ = nullptr;
};

}  // namespace quorvel
