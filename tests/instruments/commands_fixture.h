#pragma once

// The command layer against the simulated VISA library, with one golden log per operation: the
// commands the simulated peer received, the receiver texts and the waits on virtual time, in the
// order they happened.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/decimal_separator.h"
#include "core/virtual_clock.h"
#include "instruments/analyzer_profile.h"
#include "instruments/commands_analyzer.h"
#include "sim_visa_fixture.h"

namespace quorvel {

// One analyzer as the identification leaves it, and the simulated peer that answers for it.
struct Device {
    const char* name;
    int family;
    int model;
    int siglentSub;
    int uniTSub;
    const char* resource;
};

// The switches and settings that change the texts.
struct CaseFlags {
    bool vbwAuto = false;        // VbwAutoOverride
    bool followSeg = true;       // PreampFollowSegment
    bool radioOn = false;        // PreampRadioOn
    bool rtsa = false;           // Ena_RTSA
    bool trace2 = false;         // Ena_Trace2
    bool density = false;        // RTSA_Density
    bool vbwBox = true;          // VBWBox
    int voskMode = 1;            // VOSK_MODE
    qint64 firmware = 0;         // FirmwareVersion
    const char* modelText = "";  // RigolModelText
    const char* impedance = "";  // project grid "Imp [OHM]"
    bool connected = true;       // AnalyzerConnected
    bool generator = false;      // log the external generator (GeneratorFamily 2) instead of the analyzer
};

using Op = std::function<void(AnalyzerCommands&)>;
using SimSettings = std::vector<std::pair<const char*, const char*>>;

// Records the texts the command layer gives the receiver link.
class RecordingReceiver : public ReceiverLink {
  public:
    std::function<void(const std::string&)> onText;
    void WriteReceiver(const QString& text) override { onText("R> " + text.toStdString()); }
};

// A recording pump that also notes where in the peer's command log each wait began.
class InterleavingPump : public RecordingPump {
  public:
    using RecordingPump::RecordingPump;
    std::function<void(const std::string&)> onWait;
    void WaitStarted(quint32 ms, bool pump, bool stoppable) override {
        RecordingPump::WaitStarted(ms, pump, stoppable);
        std::string text = "wait " + std::to_string(ms);
        if (pump) text += " pump";
        if (stoppable) text += " stop";
        onWait(text);
    }
};

class CommandsTest : public SimVisaTest {
  protected:
    static constexpr const char* kGeneratorPeer = "TCPIP0::siglent-ssa3021x::INSTR";

    void SetUp() override {
        SimVisaTest::SetUp();
        SetDecimalSeparator(QLatin1Char('.'));
        previousWaits_ = SetAppWaits(&waits_);
        pump_.onWait = [this](const std::string& text) { Note(text); };
        receiver_.onText = [this](const std::string& text) { Note(text); };
        commands.SetHost(&host_);
    }
    void TearDown() override {
        SetAppWaits(previousWaits_);
        SimVisaTest::TearDown();
    }

    // Sets the identification, the switches and the peer up for one case.
    void Prepare(const Device& device, const CaseFlags& flags, const SimSettings& simSettings) {
        state.InstrumentFamily = device.family;
        state.InstrumentModel = device.model;
        state.SiglentSubModel = device.siglentSub;
        state.UnitSubModel = device.uniTSub;
        state.FirmwareVersion = flags.firmware;
        state.RigolModelText = QString::fromLatin1(flags.modelText);
        state.GeneratorFamily = flags.generator ? 2 : 0;
        state.modelTraits = ModelTraitsFor(state);  // as the identification works them out
        switches.VbwAutoOverride = flags.vbwAuto;
        switches.PreampFollowSegment = flags.followSeg;
        switches.PreampRadioOn = flags.radioOn;
        settings.Ena_RTSA = flags.rtsa;
        settings.Ena_Trace2 = flags.trace2;
        settings.RTSA_Density = flags.density;
        settings.VBWBox = flags.vbwBox;
        settings.VOSK_MODE = flags.voskMode;
        host_.impedance = QString::fromLatin1(flags.impedance);
        peer_ = flags.generator ? kGeneratorPeer : device.resource;
        // Each case gets a fresh session on its own peer.
        if (sessions.AnalyzerSession != 0) sessions.CloseAnalyzerSession();
        if (sessions.GeneratorSession != 0) sessions.CloseGeneratorSession();
        if (flags.connected) ConnectAnalyzer(device.resource);
        if (flags.generator) {
            ASSERT_EQ(sessions.OpenGeneratorSession(QString::fromLatin1(kGeneratorPeer)), VI_SUCCESS);
            sessions.GeneratorSessionOpen = sessions.GeneratorConnected = true;
        }
        for (const auto& [header, value] : simSettings) Sim(peer_).SetSetting(header, value);
        Sim(peer_).ClearCommandLog();
        notes_.clear();
    }

    // The peer's commands with the waits and receiver texts merged in where they happened.
    std::vector<std::string> GoldenLog() {
        const auto commandsSent = Sim(peer_).CommandLog();
        std::vector<std::string> merged;
        size_t next = 0;
        for (const auto& [position, text] : notes_) {
            while (next < position && next < commandsSent.size()) merged.push_back(commandsSent[next++]);
            merged.push_back(text);
        }
        while (next < commandsSent.size()) merged.push_back(commandsSent[next++]);
        return merged;
    }

    std::vector<std::string> PanelTexts() {
        std::vector<std::string> texts;
        for (const auto& line : MainMessagePanel().Lines()) texts.push_back(line.text.toStdString());
        return texts;
    }

    VirtualClock clock_;
    InterleavingPump pump_{clock_};
    Waits waits_{clock_, pump_};
    RecordingReceiver receiver_;
    RunFlags flags;
    MeasurementSwitches switches;
    AnalyzerCommandMemory memory;
    AnalyzerCommands commands{io, state, settings, memory, switches, flags, receiver_};
    // The project grid's impedance and the Options window, as the command layer asks them.
    struct Host : AnalyzerCommandHost {
        QString ProjectImpedance() override { return impedance; }
        void Trace2OptionCleared() override { ++trace2Cleared; }
        QString impedance;
        int trace2Cleared = 0;
    } host_;

  private:
    void Note(const std::string& text) {
        const size_t position = peer_ ? Sim(peer_).CommandLog().size() : 0;
        notes_.emplace_back(position, text);
    }

    Waits* previousWaits_ = nullptr;
    const char* peer_ = nullptr;
    std::vector<std::pair<size_t, std::string>> notes_;
};

// The analyzers of the tables.
namespace dev {
inline constexpr Device Dsa815{"DSA815", 1, 815, 0, 0, "TCPIP0::rigol-dsa815::INSTR"};
inline constexpr Device Dsa1030{"DSA1030", 1, 1030, 0, 0, "TCPIP0::rigol-dsa1030::INSTR"};
inline constexpr Device Rsa{"RSA", 1, 5000, 0, 0, "TCPIP0::rigol-rsa3030e::INSTR"};
inline constexpr Device Ssa{"SSA3000X", 2, 0, 1, 0, "TCPIP0::siglent-ssa3021x::INSTR"};
inline constexpr Device Sva{"SVA1000X", 2, 0, 2, 0, "TCPIP0::siglent-sva1032x::INSTR"};
inline constexpr Device SsaPlus{"SSA3000XPlus", 2, 0, 3, 0, "TCPIP0::siglent-ssa3021x-plus::INSTR"};
inline constexpr Device SsaR{"SSA3000XR", 2, 0, 4, 0, "TCPIP0::siglent-ssa3032x-r::INSTR"};
inline constexpr Device Ssa5000{"SSA5000", 2, 0, 5, 0, "TCPIP0::siglent-ssa5083a::INSTR"};
inline constexpr Device Siglent0{"SiglentSub0", 2, 0, 0, 0, "TCPIP0::siglent-ssa3021x::INSTR"};
inline constexpr Device Hameg{"Hameg", 3, 0, 0, 0, "TCPIP0::hameg-hms3010::INSTR"};
inline constexpr Device Fpc{"FPC", 4, 0, 0, 0, "TCPIP0::rs-fpc1500::INSTR"};
inline constexpr Device Fph{"FPH", 5, 0, 0, 0, "TCPIP0::rs-fph::INSTR"};
inline constexpr Device Xsa{"XSA", 6, 0, 0, 0, "TCPIP0::owon-xsa1036::INSTR"};
inline constexpr Device Hsa{"HSA", 7, 0, 0, 0, "TCPIP0::owon-hsa1016::INSTR"};
inline constexpr Device Uts1032{"UTS1032", 9, 0, 0, 1, "TCPIP0::unit-uts1032::INSTR"};
inline constexpr Device Uts3036{"UTS3036", 9, 0, 0, 2, "TCPIP0::unit-uts3036b::INSTR"};
// The receiver; an analyzer session stays open to show that nothing goes to it.
inline constexpr Device Vosk{"Receiver", 20, 0, 0, 0, "TCPIP0::rigol-dsa815::INSTR"};
// The receiver connected after a UNI-T UTS3036 in the same session: the UNI-T's sub-model stays
// set, and its analyzer session stays open.
inline constexpr Device VoskAfterUts3036{"ReceiverAfterUts3036", 20, 0, 0, 2, "TCPIP0::unit-uts3036b::INSTR"};
// A family code no row names.
inline constexpr Device NoRow{"NoRow", 8, 0, 0, 0, "TCPIP0::rigol-dsa815::INSTR"};
}  // namespace dev

// An OWON write is followed by the writer's 500 ms pacing.
inline std::vector<std::string> Paced(std::initializer_list<const char*> entries) {
    std::vector<std::string> out;
    for (const char* entry : entries) {
        out.emplace_back(entry);
        if (std::string(entry).rfind("wait ", 0) != 0) out.emplace_back("wait 500");
    }
    return out;
}

}  // namespace quorvel

namespace quorvel {

// One golden log: an operation on one analyzer with its switches, the peer's state before it, and
// everything that happened, in order ("R> " receiver texts, "wait <ms> [pump] [stop]").
struct GoldenCase {
    const char* title;
    Device device;
    Op op;
    std::vector<std::string> log;
    CaseFlags flags = {};
    SimSettings sim = {};
    std::vector<std::string> panel = {};  // message panel lines afterwards
};

inline std::string GoldenName(const ::testing::TestParamInfo<GoldenCase>& info) {
    return std::string(info.param.device.name) + "_" + info.param.title;
}

class GoldenLogTest : public CommandsTest, public ::testing::WithParamInterface<GoldenCase> {
  protected:
    void Check() {
        const GoldenCase& c = GetParam();
        Prepare(c.device, c.flags, c.sim);
        c.op(commands);
        EXPECT_EQ(GoldenLog(), c.log);
        EXPECT_EQ(PanelTexts(), c.panel);
    }
};

#define OP(call) [](AnalyzerCommands& c) { call; }

}  // namespace quorvel
