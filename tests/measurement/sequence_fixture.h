#pragma once

// The segment sequences on the simulated analyzers: an analyzer connected and identified from
// its profile's identity, one segment in the loop's context, the simulator's sweeps on the
// test's virtual clock, and the golden log of a run: the commands the peer received with the
// waits merged in where they began ("wait <ms> [pump] [stop]").

#include <dlfcn.h>

#include <QByteArray>
#include <QFile>

#include <string>
#include <utility>
#include <vector>

#include "core/settings_files.h"
#include "instruments/analyzer_identification.h"
#include "instruments/analyzer_profile.h"
#include "run_fixture.h"

namespace quorvel {

// Notes where in the peer's command log each wait began.
class NotingPump : public RecordingPump {
  public:
    using RecordingPump::RecordingPump;
    std::function<void(const std::string&)> onWait;
    void WaitStarted(quint32 ms, bool pump, bool stoppable) override {
        RecordingPump::WaitStarted(ms, pump, stoppable);
        std::string text = "wait " + std::to_string(ms);
        if (pump) text += " pump";
        if (stoppable) text += " stop";
        if (onWait) onWait(text);
    }
};

// The segment a case measures unless it says otherwise.
inline Seg MakeSeg(qint64 start, qint64 stop, const char* bw = "9000", int sweep = 1000,
                   const char* det = "POS") {
    Seg s;
    s.nr = 1;
    s.Start = start;
    s.Stop = stop;
    s.bw = QString::fromLatin1(bw);
    s.Sweep = sweep;
    s.Att = 10;
    s.PreAmp = QStringLiteral("off");
    s.Det = QString::fromLatin1(det);
    return s;
}

// A real-time segment without its own RBW, acquisition time or window.
inline Seg RealtimeSegment(qint64 start, qint64 stop, const char* bw) {
    return MakeSeg(start, stop, bw);
}

class SequenceFixture : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        previousWaits_ = SetAppWaits(&waits_);
        pump_.onWait = [this](const std::string& text) { Note(text); };
        clockNow_ = &clock_;
        setClock_ = reinterpret_cast<QvsimSetClockFn>(dlsym(in.visa.VisaLibraryHandle, "qvsim_set_clock"));
        ASSERT_TRUE(setClock_);
        setClock_(&VirtualNow);
        // Every setting at its default, as on a fresh installation.
        ReadUserSettings(core.settings, root.path() + "/missing-user.ini");
        ReadExpertSettings(core.settings, root.path() + "/missing-expert.ini");
        core.settings.Show_Connection_Err_Box = false;
        MainMessagePanel().ClearMessages();
    }
    void TearDown() override {
        if (setClock_) setClock_(nullptr);
        clockNow_ = nullptr;
        SetAppWaits(previousWaits_);
        RunFixture::TearDown();
    }

    // Reads these bytes as the expert settings file.
    void ReadExpertFile(const QByteArray& bytes) {
        const QString expert = root.path() + "/emc_set.ini";
        QFile file(expert);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ReadExpertSettings(core.settings, expert);
    }

    // Connects the profile's analyzer and identifies it from its identity reply.
    void Connect(const std::string& profile, bool realTime = false, bool twoTraces = false) {
        resource_ = "TCPIP0::" + profile + "::INSTR";
        core.settings.Ena_RTSA = realTime;
        core.settings.Ena_Trace2 = twoTraces;
        ASSERT_EQ(in.sessions.OpenAnalyzerSession(QString::fromStdString(resource_)), VI_SUCCESS);
        in.sessions.AnalyzerConnected = true;
        const QString identity = QString::fromStdString(Sim(resource_.c_str()).Profile().identity) + "\n";
        in.state = IdentifyAnalyzer(identity, core.settings, in.state).state;
        ASSERT_NE(in.state.InstrumentFamily, kFamilyNone) << profile;
        // The analyzer as the loop's preparation leaves it (mode, unit, real-time point count).
        in.commands.PresetAnalyzer(realTime    ? QStringLiteral("RTSA")
                                   : twoTraces ? QStringLiteral("EMI")
                                               : QStringLiteral("SA"));
        in.commands.InitAnalyzerMeasurement(0);
        Sim(resource_.c_str()).ClearCommandLog();
        MainMessagePanel().ClearMessages();
        notes_.clear();
    }

    // The sequence the analyzer's profile chooses; nullptr when it has none.
    const SequencePlan* Chosen() const {
        return ChooseSequence(ChoiceFor(in.state, core.settings.Ena_RTSA, core.settings.Ena_Trace2));
    }
    // Its routine's name; empty without a sequence.
    std::string ChosenName() const {
        const SequencePlan* plan = Chosen();
        return plan ? plan->routine : "";
    }

    // The other set's working table: one segment with this set detector (empty: no segment).
    void OtherSet(int set, const char* detector) {
        SegTable& other = m.tables.Working(set == 1 ? 2 : 1);
        if (*detector == '\0') {
            other.Count = 0;
            other.At(1).Det.clear();
            return;
        }
        other.Count = 1;
        other.At(1) = MakeSeg(150000, 30000000, "9000", 1000, detector);
    }

    // Measures `seg` as segment 1 of `set` with the sequence the dispatch chooses.
    bool Measure(const Seg& seg, int set = 1) {
        ctx.set = set;
        ctx.n = 1;
        ctx.segments.Count = 1;
        ctx.segments.At(1) = seg;
        ChartModel& c = chart;
        ctx.raw = &c.Series(set == 1 ? ChartRole::Raw1 : ChartRole::Raw2);
        ctx.rawColour = set == 1 ? c.Colours().Raw1 : c.Colours().Raw2;
        const SequencePlan* plan = Chosen();
        return plan ? m.sequences.Run(*plan, ctx) : true;
    }

    std::vector<std::string> GoldenLog() {
        const auto commands = Sim(resource_.c_str()).CommandLog();
        std::vector<std::string> merged;
        size_t next = 0;
        for (const auto& [position, text] : notes_) {
            while (next < position && next < commands.size()) merged.push_back(commands[next++]);
            merged.push_back(text);
        }
        while (next < commands.size()) merged.push_back(commands[next++]);
        return merged;
    }
    std::vector<std::string> PanelTexts() const {
        std::vector<std::string> texts;
        for (const MessageLine& l : MainMessagePanel().Lines()) texts.push_back(l.text.toStdString());
        return texts;
    }
    SimInstrument& Peer() { return Sim(resource_.c_str()); }
    ChartSeries& Raw(int set) { return chart.Series(set == 1 ? ChartRole::Raw1 : ChartRole::Raw2); }

    VirtualClock clock_;
    NotingPump pump_{clock_};
    Waits waits_{clock_, pump_};
    SegmentRunContext ctx;
    std::string resource_;

  private:
    static long long VirtualNow() { return clockNow_ ? static_cast<long long>(clockNow_->TickMs()) : 0; }
    void Note(const std::string& text) {
        const size_t position = resource_.empty() ? 0 : Sim(resource_.c_str()).CommandLog().size();
        notes_.emplace_back(position, text);
    }

    static inline VirtualClock* clockNow_ = nullptr;
    Waits* previousWaits_ = nullptr;
    QvsimSetClockFn setClock_ = nullptr;
    std::vector<std::pair<size_t, std::string>> notes_;
};

}  // namespace quorvel
