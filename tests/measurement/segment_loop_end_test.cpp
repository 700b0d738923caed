// How the segment loops end a run that cannot go on: an empty set with "S" ticked, and a link that
// goes away while box 10 is open, in both loops (the sequences' loop on the simulated DSA815, the
// scan-mode loop on the simulated FPC1500).

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "run_fixture.h"

using namespace quorvel;

namespace {

// The scripted boxes with a hook that runs while a box is open, as the user's clicks would.
class HookedDialogs : public ScriptedDialogs {
  public:
    std::function<void()> whileOpen;
    DialogButton Ask(const MessageBoxRequest& request) override {
        const DialogButton answer = ScriptedDialogs::Ask(request);
        if (whileOpen) whileOpen();
        return answer;
    }
};

struct LoopCase {
    const char* name;
    const char* resource;
    int family;
    int model;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

const LoopCase kLoops[] = {
    {"Sequences", "TCPIP0::rigol-dsa815::INSTR", kFamilyRigol, kModelDsa815},
    {"Scan", "TCPIP0::rs-fpc1500::INSTR", kFamilyRsFpc, 0},
};

class SegmentLoopEnd : public RunFixture, public ::testing::WithParamInterface<LoopCase> {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        ConnectDsa(GetParam().resource, GetParam().family, GetParam().model);
        in.state.SweepPoints = 600;
        mail.boxes = {true, false, false, false, true, false, false};
    }
    int BoxesShown() const { return static_cast<int>(hooked.Records().size()); }

    HookedDialogs hooked;
    ScopedAppDialogs hookedScope{hooked};
};

const QString kNoSegments = QStringLiteral("No project or segfile loaded, segcount:0");

TEST_P(SegmentLoopEnd, AnEmptySetWithRepeatRunsOnePass) {
    core.runFlags.RepeatRun = view.repeat = true;
    // Should the box come back, a few repeats are enough to show it; then the run is let go.
    hooked.whileOpen = [&] {
        if (BoxesShown() >= 3) core.runFlags.RepeatRun = false;
    };
    m.run.Play(false);

    EXPECT_EQ(hooked.Texts(), QStringList{kNoSegments});
    EXPECT_FALSE(core.runFlags.RepeatRun);
    EXPECT_FALSE(view.repeat);
    EXPECT_TRUE(view.play && !view.stop && !view.pause);
    EXPECT_FALSE(core.runFlags.RunActive);
    // The one pass ends as an empty pass without "S" does: counted, with its end mail.
    EXPECT_EQ(view.passCounter, "1");
    EXPECT_EQ(mail.sent.size(), 1u);
    EXPECT_TRUE(LinesOf(109).isEmpty());
}

TEST_P(SegmentLoopEnd, ALinkLostInASinglePassEndsItQuietly) {
    hooked.whileOpen = [&] { in.sessions.AnalyzerConnected = false; };
    m.run.Play(false);

    EXPECT_EQ(hooked.Texts(), QStringList{kNoSegments});
    // Without "S" the pass just ends: no line about a repeat that was never asked for.
    EXPECT_TRUE(LinesOf(109).isEmpty());
    EXPECT_FALSE(view.repeat);
    EXPECT_TRUE(view.play && !view.stop);
    EXPECT_TRUE(view.passCounter.isEmpty());  // nothing measured
    EXPECT_TRUE(mail.sent.empty());
}

INSTANTIATE_TEST_SUITE_P(BothLoops, SegmentLoopEnd, ::testing::ValuesIn(kLoops),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return info.param.name; });

}  // namespace
