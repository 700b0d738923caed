#pragma once

// The user's Stop, Pause and Play clicks arriving in a chosen phase of a run. The run engine works
// on its own contexts against the simulated VISA library (run_fixture.h) with the real peak
// lists; a probe pump watches the analyzer's command log and the message panel at every dispatch
// pass and clicks when the phase is reached, as a user's click is dispatched by the next pumping
// wait. The simulated analyzer holds each sweep for its sweep time on the same virtual clock.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/virtual_clock.h"
#include "run_fixture.h"

namespace quorvel {

// A recording pump that asks a probe before each dispatch pass.
class ProbePump : public RecordingPump {
  public:
    using RecordingPump::RecordingPump;
    std::function<void()> probe;
    void ProcessMessages() override {
        if (probe) probe();
        RecordingPump::ProcessMessages();
    }
};

// When a case clicks: the n-th time a command reached the analyzer, or the n-th panel line
// starting with a text, plus an optional delay of virtual time before the click is dispatched.
struct PhaseTrigger {
    std::string command;  // sim command log entry (exact), or empty
    int occurrence = 1;
    QString panelLine;  // a message-panel line starting with this, or empty
    quint32 delayMs = 0;
};

// The run's view, with a hook where the chart picture is saved (the mail's "add Chart").
class HookedRunView : public FakeRunView {
  public:
    std::function<void()> onSavePicture;
    bool SaveChartJpeg(const QString& path, int w, int h) override {
        if (onSavePicture) onSavePicture();
        return FakeRunView::SaveChartJpeg(path, w, h);
    }
};

class UserStopFixture : public RunFixture {
  protected:
    static constexpr const char* kTraceQuery = ":TRAC:DATA? TRACE1";

    void SetUp() override {
        RunFixture::SetUp();
        previousWaits_ = SetAppWaits(&waits_);
        auto setClock =
            reinterpret_cast<QvsimSetClockFn>(dlsym(in.visa.VisaLibraryHandle, "qvsim_set_clock"));
        ASSERT_NE(setClock, nullptr);
        clockForSim_ = &clock_;
        setClock(&UserStopFixture::SimNow);
        m.view.Set(&hookedView);
        // The real evaluation and re-measurement, pumping every 200 points.
        m.peaks.Set(&m.peakLists);
        core.settings.MaxPeaks = 6;
        // A limit under the analyzer's lines, so each segment gives peaks.
        for (int role : {ChartRole::Lim1, ChartRole::Lim2}) {
            ChartSeries& lim = chart.Series(role);
            lim.Clear();
            lim.AddXY(0, 40);
            lim.AddXY(1e7, 40);
        }
        // The re-measurement's rows of the project grid.
        Row(core.rowKeys.High, "80");
        Row(core.rowKeys.DriftSpan, "2");
        Row(core.rowKeys.QpDwellTime, "1");
    }
    void Row(const QString& key, const QString& value) {
        if (!hookedView.projectGrid.SetValueOf(key, value)) hookedView.projectGrid.AppendRow(key, value);
    }
    void TearDown() override {
        auto setClock =
            reinterpret_cast<QvsimSetClockFn>(dlsym(in.visa.VisaLibraryHandle, "qvsim_set_clock"));
        if (setClock) setClock(nullptr);
        clockForSim_ = nullptr;
        pump_.probe = nullptr;
        SetAppWaits(previousWaits_);
        RunFixture::TearDown();
    }

    static long long SimNow() { return clockForSim_ ? clockForSim_->TickMs() : 0; }

    // Three segments of 100, 200 and 300 ms sweep time.
    void LoadThree() {
        LoadSet(1, {{150000, 30000000, "9000", 100},
                    {30000000, 100000000, "120000", 200},
                    {100000000, 300000000, "120000", 300}});
    }

    int CommandCount(const char* resource, const std::string& command) {
        const std::vector<std::string> log = Sim(resource).CommandLog();
        return static_cast<int>(std::count(log.begin(), log.end(), command));
    }
    int PanelLinesStarting(const QString& start) const {
        int n = 0;
        for (const MessageLine& l : MainMessagePanel().Lines())
            if (l.text.startsWith(start)) ++n;
        return n;
    }
    // Runs `click` once, at the first dispatch pass at or after the trigger (plus its delay).
    void ClickAt(const PhaseTrigger& t, std::function<void()> click, const char* resource = kDsa) {
        fired_ = false;
        pump_.probe = [this, t, click, resource] {
            if (fired_) return;
            const bool reached = !t.command.empty() ? CommandCount(resource, t.command) >= t.occurrence
                                                    : PanelLinesStarting(t.panelLine) >= t.occurrence;
            if (!reached) return;
            fired_ = true;
            firedAtMs_ = clock_.TickMs();
            if (t.delayMs == 0)
                click();
            else
                pump_.After(t.delayMs, click);
        };
    }
    bool Fired() const { return fired_; }
    quint32 FiredAtMs() const { return firedAtMs_; }

    // The user's clicks, through the handlers the buttons call.
    void ClickStop() { m.run.Stop(); }
    void ClickPause() { m.run.Pause(); }
    void ClickPlay() { m.run.Play(false); }

    // The buttons and flags of an idle window.
    void ExpectIdle() {
        EXPECT_TRUE(hookedView.play);
        EXPECT_FALSE(hookedView.stop);
        EXPECT_FALSE(hookedView.pause);
        EXPECT_TRUE(hookedView.runBoxes && hookedView.setChoice && hookedView.menus && hookedView.grid);
        EXPECT_FALSE(core.runFlags.RunActive);
        EXPECT_FALSE(core.runFlags.StopRequested);
        EXPECT_FALSE(core.runFlags.PauseRequested);
    }

    // Corrected points of set 1 that lie outside every measured segment's range: the placeholders
    // an evaluation left behind when it ended early.
    int PointsBelowKhz(int role, double khz) {
        int n = 0;
        const ChartSeries& s = chart.Series(role);
        for (int i = 0; i < s.Count(); ++i)
            if (s.XValue(i) < khz) ++n;
        return n;
    }

    VirtualClock clock_;
    ProbePump pump_{clock_};
    Waits waits_{clock_, pump_};
    HookedRunView hookedView;

  private:
    static inline VirtualClock* clockForSim_ = nullptr;
    Waits* previousWaits_ = nullptr;
    bool fired_ = false;
    quint32 firedAtMs_ = 0;
};

}  // namespace quorvel
