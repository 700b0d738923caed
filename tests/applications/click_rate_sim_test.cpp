// The click-rate loop against the simulated analyzer, on virtual time: the set-up commands, the
// frames read, freeze, stop, the counts of the simulator's scripted bursts, recalling a click.
#include <gtest/gtest.h>

#include <algorithm>

#include "applications/click_rate_settings.h"
#include "click_fixture.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "qstring_printer.h"
#include "sim_click_frames.h"
#include "tests/instruments/commands_fixture.h"

namespace quorvel {
namespace {

constexpr const char* kQuery = ":TRAC:DATA? TRACE1";

class ClickRateSim : public CommandsTest {
  protected:
    void SetUp() override {
        CommandsTest::SetUp();
        MainMessagePanel().SetClickRatePanel(&clickRatePanel);
        mode.SetView(&view);
        mode.Clock().SetNowSource([this] { return VirtualNow(clock_); });
        mode.Clock().SetFormats(QStringLiteral("dd.MM.yyyy"), QStringLiteral("hh:mm:ss"));
        Prepare(dev::Dsa815, {}, {});
        // What the identification of the simulated DSA815 leaves.
        state.SweepPoints = 601;
        state.RigolBigEndianBlock = true;
        settings.Invert_IEEE = -1;
    }
    void TearDown() override {
        MainMessagePanel().SetClickRatePanel(nullptr);
        CommandsTest::TearDown();
    }

    SimInstrument& Peer() { return Sim(dev::Dsa815.resource); }
    int FramesRead() {
        const auto log = Peer().CommandLog();
        return static_cast<int>(std::count(log.begin(), log.end(), std::string(kQuery)));
    }
    // Plays; `atPass` runs after each pass with the passes so far; the run ends by Stop after
    // `passes` passes unless the hook stops it earlier.
    void PlayFor(int passes, std::function<void(int)> atPass = {}) {
        view.frames.clear();
        view.onPass = [this, passes, atPass](int pass) {
            if (atPass) atPass(pass);
            if (pass == passes) mode.Stop();
        };
        mode.Play();
    }
    // Clicks the button in the event loop's next pass, as a user would.
    void ClickSoon(std::function<void()> action) { pump_.After(0, std::move(action)); }

    MessagePanel clickRatePanel;
    RecordingClickView view;
    TestClickList clickList;
    ClickRateMode mode{ClickRateInstruments{sessions, io, state, commands, settings}, clickList};
};

TEST_F(ClickRateSim, PlaySetsTheAnalyzerUpThenReadsFrames) {
    PlayFor(1);
    // The CISPR 9 kHz filter is switched on for the 9000 Hz bandwidth.
    const std::vector<std::string> expected = {
        ":CAL:AUTO OFF",
        "*CLS",
        ":UNIT:POW DBUV",
        ":CAL:AUTO OFF",
        ":SENS:SWE:TIME:AUTO OFF",
        ":SENS:FREQ:SPAN 0",
        ":SENS:SWE:TIME 0.4",
        ":SENS:FREQ:CENT 150000",
        ":SENS:BAND:EMIF:STAT?",
        ":SENS:BAND:EMIF:STAT ON",
        ":SENS:BAND:RES 9000",
        ":SENS:POW:RF:ATT 10",
        ":FORM:BORD NORM",
        ":FORM:TRACE:DATA REAL,32",
        ":INIT:CONT 1",
        ":TRIGger:SEQuence:SOURce VID",
        ":TRIGger:SEQuence:VIDeo:LEVel 66",
        kQuery,
    };
    EXPECT_EQ(GoldenLog(), expected);
    EXPECT_EQ(clickRatePanel.Lines().first().text, MessageText(253));
    EXPECT_EQ(clickRatePanel.Lines().last().text, MessageText(254));
    EXPECT_EQ(view.startTime, "13.12.2026 05:10:00");
    EXPECT_EQ(view.stopTime, "13.12.2026 05:10:00");
    EXPECT_EQ(view.frames, QStringList{"1"});
}

TEST_F(ClickRateSim, SettingsGoOutAsTheRowsLeftThemWithADotWhateverTheSeparator) {
    mode.Rows().SetValue(kClickRowSweep, "1500");
    mode.ValidateSetting(kClickRowSweep);
    mode.Rows().SetValue(kClickRowFreq, "30.000.000");
    mode.ValidateSetting(kClickRowFreq);
    mode.Rows().SetValue(kClickRowLimit, "54");
    mode.ValidateSetting(kClickRowLimit);
    mode.Rows().SetValue(kClickRowAtt, "0");
    mode.ValidateSetting(kClickRowAtt);
    SetDecimalSeparator(QLatin1Char(','));  // as a GPS fix leaves it
    PlayFor(1);
    const auto log = Peer().CommandLog();
    for (const char* sent : {":SENS:SWE:TIME 1.5", ":SENS:FREQ:CENT 30000000", ":SENS:POW:RF:ATT 0",
                             ":TRIGger:SEQuence:VIDeo:LEVel 54"})
        EXPECT_NE(std::find(log.begin(), log.end(), std::string(sent)), log.end()) << sent;
    EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
}

TEST_F(ClickRateSim, NoAnalyzerNoStart) {
    sessions.AnalyzerConnected = false;
    mode.Play();
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text, MessageText(9));
    EXPECT_EQ(clickRatePanel.MessageCount(), 0);
    EXPECT_TRUE(Peer().CommandLog().empty());
    EXPECT_TRUE(view.frames.isEmpty());
}

TEST_F(ClickRateSim, StopEndsAfterTheFrameInHand) {
    PlayFor(100, [this](int pass) {
        if (pass == 3) ClickSoon([this] { mode.Stop(); });
    });
    // The Stop arrives in the fourth pass's dispatch; that pass still reads its frame.
    EXPECT_EQ(FramesRead(), 4);
    EXPECT_EQ(view.frames.size(), 4);
    EXPECT_TRUE(mode.ClickRateStop.Stopped());
}

TEST_F(ClickRateSim, FreezeReadsExactlyOneMoreFrameAndFreezeOffResumes) {
    mode.FreezeBoxes[0] = true;  // "T<10 ": the first simulated frame holds one
    int readAtFreeze = -1;
    PlayFor(12, [&](int pass) {
        if (pass == 8) {
            readAtFreeze = FramesRead();
            ClickSoon([this] { mode.FreezeOff(); });
        }
    });
    // Frame 1 had the click, frame 2 was read after it, passes 3 to 8 read nothing.
    EXPECT_EQ(readAtFreeze, 2);
    // "Freeze off" came in pass 9: passes 9 to 12 read.
    EXPECT_EQ(FramesRead(), 6);
    EXPECT_EQ(view.frames.size(), 12);
    EXPECT_EQ(view.frames.last(), "12") << "the counter rose while frozen";
    // Each frozen pass gave the processor away while dispatching, on virtual time.
    EXPECT_GE(pump_.Log().size(), 6u);
    ASSERT_GE(view.lines.size(), 2);
    EXPECT_TRUE(view.lines[0].startsWith("1 1 T<10 ")) << view.lines[0];
    // The simulator's third frame was read in pass 9: frame numbers count the frozen passes.
    EXPECT_TRUE(view.lines[1].startsWith("2 9 T>10 ")) << view.lines[1];
}

TEST_F(ClickRateSim, ChangedLimitActsAtTheNextFrameTheTriggerLevelOnlyAtPlay) {
    PlayFor(3, [this](int pass) {
        if (pass == 1) {
            // 30 dBuV lies within the simulator's noise: every sample there counts.
            mode.Rows().SetValue(kClickRowLimit, QStringLiteral("30"));
            mode.ValidateSetting(kClickRowLimit);
        }
    });
    EXPECT_EQ(mode.ClickRateState.limit, 30);
    // Frames 2 and 3 were searched at 30 dBuV: each is one click from its first to its last sample.
    EXPECT_EQ(mode.ClickRateState.g000cnt, 2);
    EXPECT_EQ(mode.ClickRateState.clickcnt, 3);
    ASSERT_EQ(view.lines.size(), 3);
    EXPECT_TRUE(view.lines[2].startsWith("3 3 T<? ")) << view.lines[2];
    EXPECT_TRUE(view.lines[2].contains(" 0-600:600=")) << view.lines[2];
    const auto log = Peer().CommandLog();
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& c) { return c.rfind(":TRIGger:SEQuence:VIDeo:LEVel", 0) == 0; }),
        1);
    EXPECT_NE(std::find(log.begin(), log.end(), ":TRIGger:SEQuence:VIDeo:LEVel 66"), log.end());
}

TEST_F(ClickRateSim, FortyFramesCountTheScriptedBursts) {
    PlayFor(kSimClickCycle, [this](int) { clock_.Advance(400); });
    const C_R& s = mode.ClickRateState;
    // The simulator's cycle at 601 points and 400 ms: five clicks below 10 ms, three of 10 to
    // 20 ms, two of 20 to 200 ms, two above 200 ms, two running past the frame's end.
    EXPECT_EQ(s.k10cnt, 5);
    EXPECT_EQ(s.g10cnt, 3);
    EXPECT_EQ(s.g20cnt, 2);
    EXPECT_EQ(s.g200cnt, 2);
    EXPECT_EQ(s.g000cnt, 2);
    EXPECT_EQ(s.clickcnt, 14);
    EXPECT_EQ(view.lines.size(), 14);
    EXPECT_EQ(clickList.Count(), 14);
    EXPECT_EQ(view.counters.k10cnt, 5);
    EXPECT_EQ(view.counters.g000cnt, 2);
    EXPECT_EQ(view.counters.rate, "0 C/m") << "16 s: no whole minute yet";
    EXPECT_EQ(view.frames.last(), "40");
    EXPECT_EQ(view.duration, "00:00:16");
    // Every frame went through the analyzer's read of the block; no size warning.
    EXPECT_EQ(FramesRead(), kSimClickCycle);
    EXPECT_EQ(clickRatePanel.MessageCount(), 2);  // 253, 254
}

TEST_F(ClickRateSim, RateShowsTheLastWholeMinute) {
    // Two cycles with 2 s per pass: the first minute closes within the second cycle.
    PlayFor(2 * kSimClickCycle, [this](int) { clock_.Advance(2000); });
    EXPECT_GT(mode.ClickRateState.N, 0);
    EXPECT_EQ(view.counters.rate, QString::number(mode.ClickRateState.N) + " C/m");
}

TEST_F(ClickRateSim, RecallingALineShowsItsRecordedFrame) {
    PlayFor(12);
    ASSERT_GE(clickList.Count(), 3);
    ASSERT_EQ(view.lines.size(), clickList.Count());
    const int repaints = view.repaints;
    for (int i = 0; i < clickList.Count(); ++i) {
        mode.RecallClick(i);
        clicks recorded;
        ASSERT_EQ(clickList.GetValue(i, recorded), 1);
        for (int s = 0; s < 601; ++s) ASSERT_EQ(mode.Series1().YValue(s), recorded[s]) << i << " " << s;
    }
    EXPECT_EQ(view.repaints, repaints + clickList.Count());
    // A line beyond the list changes nothing.
    const std::vector<double> shown = mode.Series1().YValues();
    mode.RecallClick(clickList.Count());
    EXPECT_EQ(mode.Series1().YValues(), shown);
}

TEST_F(ClickRateSim, RepeatedFrameFromTheAnalyzerIsSkipped) {
    // Frame 3 holds a click of 10 to 20 ms; the analyzer sends frame 2 again in its place.
    PlayFor(3, [this](int pass) {
        if (pass == 2) Fault(dev::Dsa815.resource, "repeat_frame", 1);
    });
    EXPECT_TRUE(mode.ClickRateState.ignore);
    EXPECT_EQ(mode.ClickRateState.g10cnt, 0);
    EXPECT_EQ(mode.ClickRateState.clickcnt, 1);
    EXPECT_EQ(FramesRead(), 3);
}

TEST_F(ClickRateSim, ListThatCannotGrowStopsTheRunAfterItsFrame) {
    clickList.failAfter = 0;
    PlayFor(100);
    // The first click (frame 1) could not be kept: 64, stop, and the loop ends with that frame.
    EXPECT_EQ(FramesRead(), 1);
    EXPECT_EQ(clickList.Count(), 0);
    ASSERT_GE(clickRatePanel.MessageCount(), 2);
    EXPECT_EQ(clickRatePanel.Line(1).text, MessageText(64));
    EXPECT_EQ(clickRatePanel.Line(1).colour, kMessageRed);
    EXPECT_EQ(view.stopTime, "13.12.2026 05:10:00");
}

TEST_F(ClickRateSim, MoreSamplesThanTheOldFixedReadAreReadWhole) {
    const struct {
        int points;
        bool cut;
    } cases[] = {{873, false}, {1001, false}, {1200, true}};
    for (const auto& c : cases) {
        clickRatePanel.ClearMessages();
        Peer().SetSetting(":SWE:POIN", std::to_string(c.points));
        state.SweepPoints = c.points;
        PlayFor(2);
        QStringList red;
        for (const MessageLine& line : clickRatePanel.Lines())
            if (line.colour == kMessageRed) red << line.text;
        if (c.cut)
            EXPECT_EQ(red, QStringList{MessageText(kClickSamplesCutMessage) + " 1200"}) << c.points;
        else
            EXPECT_TRUE(red.isEmpty()) << c.points << ": " << red.join('|');
        EXPECT_EQ(mode.Series1().Count(), std::min(c.points, kClickSamples)) << c.points;
        EXPECT_GE(mode.ClickRateState.clickcnt, 1) << c.points;
    }
}

TEST_F(ClickRateSim, PlayKeepsTheClickInProgressFieldsAndTheLastSample) {
    PlayFor(5);
    const C_R before = mode.ClickRateState;
    const double last = mode.ClickSamples[600];
    C_R atFirstPass;
    double lastAtFirstPass = 0;
    // Inspected in the first dispatch of the next run, before it reads a frame.
    ClickSoon([&] {
        atFirstPass = mode.ClickRateState;
        lastAtFirstPass = mode.ClickSamples[600];
    });
    PlayFor(1);
    EXPECT_EQ(atFirstPass.max, before.max);
    EXPECT_EQ(atFirstPass.start, before.start);
    EXPECT_EQ(atFirstPass.stop, before.stop);
    EXPECT_EQ(lastAtFirstPass, last);
    EXPECT_EQ(atFirstPass.clickcnt, 0);
    EXPECT_EQ(atFirstPass.k10cnt, 0);
    EXPECT_EQ(view.lines.size(), mode.ClickRateState.clickcnt);
}

}  // namespace
}  // namespace quorvel
