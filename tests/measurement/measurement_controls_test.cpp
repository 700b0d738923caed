// The measurement controls beside the chart: reference level per family against the simulator,
// the peak count, the preamplifier and VBW choices, the tracking generator, the fader tab.

#include <gtest/gtest.h>

#include "platform/ini/ini_file.h"
#include "run_fixture.h"

using namespace quorvel;

namespace {

// One reference-level step: the simulator settings applied first, the exact commands expected, the
// dBm value expected to be stored and written to the settings file, and the one message line
// expected.
struct RefLevelCase {
    const char* title;
    const char* resource;
    int family;
    int model;
    bool down;
    std::vector<std::pair<const char*, const char*>> sim;  // settings before
    std::vector<std::string> sent;
    int stored;
    const char* line;
};

class ReferenceLevel : public RunFixture, public ::testing::WithParamInterface<RefLevelCase> {};

// The stored level starts at -20 dBm. The lines fit dBm + 107 in dBuV: -15 gives 92 and -20 gives
// 87. Each stepping command run is bracketed by switching the unit to DBM and back to DBUV.
TEST_P(ReferenceLevel, StepsTheAnalyzersLevel) {
    const RefLevelCase& c = GetParam();
    ConnectDsa(c.resource, c.family, c.model);
    for (const auto& [header, value] : c.sim) Sim(c.resource).SetSetting(header, value);
    core.settings.RefLeveldBm = -20;
    if (c.down)
        m.controls.ReferenceLevelDown();
    else
        m.controls.ReferenceLevelUp();
    EXPECT_EQ(Sim(c.resource).CommandLog(), c.sent);
    EXPECT_EQ(core.settings.RefLeveldBm, c.stored);
    EXPECT_EQ(Lines(), QStringList{c.line});
    EXPECT_EQ(IniFile(core.paths.UserSettingsPath).ReadString("DSA", "RefLeveldBm", "?"),
              QString::number(c.stored));
}

INSTANTIATE_TEST_SUITE_P(
    Families, ReferenceLevel,
    ::testing::Values(RefLevelCase{"Dsa",
                                   "TCPIP0::rigol-dsa815::INSTR",
                                   kFamilyRigol,
                                   kModelDsa815,
                                   true,
                                   {},
                                   {":UNIT:POW DBM", "DISP:WIN:TRAC:Y:RLEV?", "DISP:WIN:TRAC:Y:RLEV -15",
                                    "DISP:WIN:TRAC:Y:RLEV?", ":UNIT:POW DBUV"},
                                   -15,
                                   "Info: RefLev 92dbuV"},
                      RefLevelCase{"DsaUp",
                                   "TCPIP0::rigol-dsa815::INSTR",
                                   kFamilyRigol,
                                   kModelDsa815,
                                   false,
                                   {{"DISP:WIN:TRAC:Y:RLEV", "-7.5"}},
                                   {":UNIT:POW DBM", "DISP:WIN:TRAC:Y:RLEV?", "DISP:WIN:TRAC:Y:RLEV -12.5",
                                    "DISP:WIN:TRAC:Y:RLEV?", ":UNIT:POW DBUV"},
                                   -13,
                                   "Info: RefLev 94dbuV"},
                      RefLevelCase{"RsaEmi",
                                   "TCPIP0::rigol-rsa3030e::INSTR",
                                   kFamilyRigol,
                                   kModelRsa,
                                   true,
                                   {{"INST:SEL", "EMI"}},
                                   {":UNIT:POW DBM", ":INST:SEL?", "DISP:FSC:VIEW:WIND:TRAC:Y:RLEV?",
                                    "DISP:FSC:VIEW:WIND:TRAC:Y:RLEV -15", "DISP:FSC:VIEW:WIND:TRAC:Y:RLEV?",
                                    ":UNIT:POW DBUV"},
                                   -15,
                                   "Info: RefLev 92dbuV"},
                      RefLevelCase{"RsaSa",
                                   "TCPIP0::rigol-rsa3030e::INSTR",
                                   kFamilyRigol,
                                   kModelRsa,
                                   true,
                                   {},
                                   {":UNIT:POW DBM", ":INST:SEL?", "DISP:WIND:TRAC:Y:RLEV?",
                                    "DISP:WIND:TRAC:Y:RLEV -15", "DISP:WIND:TRAC:Y:RLEV?", ":UNIT:POW DBUV"},
                                   -15,
                                   "Info: RefLev 92dbuV"},
                      RefLevelCase{
                          "Siglent",
                          "TCPIP0::siglent-ssa3021x::INSTR",
                          kFamilySiglent,
                          0,
                          true,
                          {},
                          {":UNIT:POW DBM", "DISP:WIND:TRAC:Y:RLEV?", "DISP:WIND:TRAC:Y:RLEV -15 DBM",
                           "DISP:WIND:TRAC:Y:RLEV?", ":UNIT:POW DBUV"},
                          -15,
                          "Info: RefLev 92dbuV"},
                      RefLevelCase{"Fpc",
                                   "TCPIP0::rs-fpc1500::INSTR",
                                   kFamilyRsFpc,
                                   0,
                                   false,
                                   {},
                                   {":UNIT:POW DBM", "DISP:WIND:TRAC:Y:RLEV?", "DISP:WIND:TRAC:Y:RLEV -25",
                                    "DISP:WIND:TRAC:Y:RLEV?", ":UNIT:POW DBUV"},
                                   -25,
                                   "Info: RefLev 82dbuV"},
                      RefLevelCase{"BadReply",
                                   "TCPIP0::rigol-dsa815::INSTR",
                                   kFamilyRigol,
                                   kModelDsa815,
                                   true,
                                   {{"DISP:WIN:TRAC:Y:RLEV", "abc"}},
                                   {":UNIT:POW DBM", "DISP:WIN:TRAC:Y:RLEV?", ":UNIT:POW DBUV"},
                                   -20,
                                   "Info: RefLev 87dbuV"},
                      RefLevelCase{"OtherFamily",
                                   "TCPIP0::owon-xsa1036::INSTR",
                                   kFamilyOwonXsa,
                                   0,
                                   true,
                                   {},
                                   {},
                                   -20,
                                   "Info: RefLev 87dbuV"}),
    [](const auto& info) { return std::string(info.param.title); });

// A query that got no reply gives no level: nothing is stepped from it (the reader's "0" would have
// set the step itself, 5 dBm, on the analyzer), the level stays as it was, and a red line 7 says the
// read failed.
struct RefLevelNoReplyCase {
    // silentFrom names the query, and occurrence selects which of its sends gets no reply and
    // begins the scheduled faults.
    const char* title;
    const char* resource;
    int model;
    const char* silentFrom;  // the first query left without a reply
    int occurrence;
    std::vector<std::string> sent;
    int stored;
    const char* line;
};

class ReferenceLevelNoReply : public RunFixture, public ::testing::WithParamInterface<RefLevelNoReplyCase> {};

TEST_P(ReferenceLevelNoReply, LeavesTheLevelAndSaysSo) {
    const RefLevelNoReplyCase& c = GetParam();
    ConnectDsa(c.resource, kFamilyRigol, c.model);
    // An immediate time-out makes the missing reply fail at once instead of stalling the test.
    in.sessions.SetSessionTimeout(in.sessions.AnalyzerSession, VI_TMO_IMMEDIATE);
    SimFaults silent;
    silent.noReply = true;
    Sim(c.resource).ScheduleFaults(c.silentFrom, c.occurrence, silent);
    core.settings.RefLeveldBm = -20;
    m.controls.ReferenceLevelDown();
    EXPECT_EQ(Sim(c.resource).CommandLog(), c.sent);
    EXPECT_EQ(core.settings.RefLeveldBm, c.stored);
    // Message 7 comes before the level line and must be red.
    EXPECT_EQ(Lines(), (QStringList{MessageText(7), c.line}));
    EXPECT_EQ(ColourOf(MessageText(7)), kMessageRed);
    EXPECT_EQ(IniFile(core.paths.UserSettingsPath).ReadString("DSA", "RefLeveldBm", "?"),
              QString::number(c.stored));
}

INSTANTIATE_TEST_SUITE_P(
    Queries, ReferenceLevelNoReply,
    ::testing::Values(RefLevelNoReplyCase{"Level",
                                          "TCPIP0::rigol-dsa815::INSTR",
                                          kModelDsa815,
                                          "DISP:WIN:TRAC:Y:RLEV?",
                                          1,
                                          {":UNIT:POW DBM", "DISP:WIN:TRAC:Y:RLEV?", ":UNIT:POW DBUV"},
                                          -20,
                                          "Info: RefLev 87dbuV"},
                      // The level was set; its read-back never came: the level set is kept.
                      RefLevelNoReplyCase{
                          "ReadBack",
                          "TCPIP0::rigol-dsa815::INSTR",
                          kModelDsa815,
                          "DISP:WIN:TRAC:Y:RLEV?",
                          2,
                          {":UNIT:POW DBM", "DISP:WIN:TRAC:Y:RLEV?", "DISP:WIN:TRAC:Y:RLEV -15",
                           "DISP:WIN:TRAC:Y:RLEV?", ":UNIT:POW DBUV"},
                          -15,
                          "Info: RefLev 92dbuV"},
                      RefLevelNoReplyCase{"RsaMode",
                                          "TCPIP0::rigol-rsa3030e::INSTR",
                                          kModelRsa,
                                          ":INST:SEL?",
                                          1,
                                          {":UNIT:POW DBM", ":INST:SEL?", ":UNIT:POW DBUV"},
                                          -20,
                                          "Info: RefLev 87dbuV"}),
    [](const auto& info) { return std::string(info.param.title); });

class Controls : public RunFixture {};

// Without a connected analyzer the step shows nothing and writes no settings file.
TEST_F(Controls, ReferenceLevelNeedsAnAnalyzer) {
    m.controls.ReferenceLevelDown();
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_FALSE(QFile::exists(core.paths.UserSettingsPath));
}

// The count is held to 3 to 21; 21 is shown as "all peaks". Every step, even one held at a limit,
// writes the result to Option/MaxPeaks.
TEST_F(Controls, PeakCountStaysWithin3And21) {
    struct Step {
        int before;
        bool up;
        int after;
        const char* caption;
    };
    const Step steps[] = {{3, false, 3, "select 3 maxpeaks"},
                          {4, false, 3, "select 3 maxpeaks"},
                          {20, true, 21, "select all peaks"},
                          {21, true, 21, "select all peaks"},
                          {21, false, 20, "select 20 maxpeaks"}};
    for (const Step& s : steps) {
        core.settings.MaxPeaks = s.before;
        s.up ? m.controls.PeakCountUp() : m.controls.PeakCountDown();
        EXPECT_EQ(core.settings.MaxPeaks, s.after);
        EXPECT_EQ(view.selectCaptions, s.caption);
        EXPECT_EQ(IniFile(core.paths.UserSettingsPath).ReadString("Option", "MaxPeaks", "?"),
                  QString::number(s.after));
    }
}

TEST_F(Controls, PreampAndVbwChoices) {
    ConnectDsa();
    MeasurementSwitches& sw = in.switches;
    m.controls.PreampOn();
    EXPECT_TRUE(sw.PreampRadioOn);
    EXPECT_FALSE(sw.PreampFollowSegment);
    m.controls.PreampOff();
    EXPECT_FALSE(sw.PreampRadioOn || sw.PreampFollowSegment);
    const std::vector<std::string> sent = Sim().CommandLog();
    // Each of "on" and "off" sends one command at once, so two commands in all.
    EXPECT_EQ(sent.size(), 2u);  // "on" and "off" switch at once
    m.controls.PreampSegment();
    EXPECT_TRUE(sw.PreampFollowSegment);
    m.controls.VbwAuto();
    EXPECT_TRUE(sw.VbwAutoOverride);
    m.controls.VbwOneToThree();
    EXPECT_FALSE(sw.VbwAutoOverride);
    EXPECT_EQ(Sim().CommandLog().size(), 2u);  // "seg" and the VBW radios send nothing
}

TEST_F(Controls, TrackingGeneratorBox) {
    ConnectDsa();
    core.state.SourceLimits.MinLevelDbm = -40;
    // The typed level is clamped and written back: "5" comes down to 0, text that is not a number
    // becomes -20, and -50 is raised to the source's -40 minimum. The box is disabled while the
    // generator is on.
    const std::pair<const char*, const char*> cases[] = {
        {"5", "0"}, {"abc", "-20"}, {"-50", "-40"}, {"-30", "-30"}};
    for (const auto& [typed, level] : cases) {
        view.trackingLevel = typed;
        Sim().ClearCommandLog();
        m.controls.TrackingGeneratorClicked(true);
        EXPECT_EQ(view.trackingLevel, level);
        EXPECT_FALSE(view.trackingLevelEnabled);
        EXPECT_EQ(Sim().CommandLog().front(), std::string(":SOUR:POW:LEV:IMM:AMPL ") + level);
    }
    Sim().ClearCommandLog();
    // Turning the generator off sends only ":OUTP 0" and enables the level box again.
    m.controls.TrackingGeneratorClicked(false);
    EXPECT_TRUE(view.trackingLevelEnabled);
    EXPECT_EQ(Sim().CommandLog(), std::vector<std::string>{":OUTP 0"});
}

// Stands in for the chart's fade lists and records each UnfadeRange call as the series numbers and
// the range.
class Fades : public ChartFades {
  public:
    FadeList& Set1FadeList() override { return set1; }
    FadeList& Set2FadeList() override { return set2; }
    void UnfadeRange(ChartSeries& set, ChartSeries& replaced, ChartSeries& fade, double from,
                     double to) override {
        undone.push_back({set.Number(), replaced.Number(), fade.Number(), from, to});
    }
    struct Undo {
        int set, replaced, fade;
        double from, to;
        bool operator==(const Undo&) const = default;
    };
    FadeList set1, set2;
    std::vector<Undo> undone;
};

TEST_F(Controls, ClearLastUndoesTheChosenSetsLastFade) {
    Fades fades;
    m.fades.Set(&fades);
    // With no fades there is nothing to undo and no repaint.
    m.controls.ClearLastFade();  // empty: nothing
    EXPECT_EQ(view.repaints, 0);

    fades.set1 = {{1, 100, 200}, {2, 300, 400}};
    fades.set2 = {{-1, 10, 20}};
    // Only the last entry of the chosen set is undone, over its range 300 to 400, and one repaint
    // follows.
    m.controls.ClearLastFade();
    EXPECT_EQ(fades.undone, (std::vector<Fades::Undo>{{7, 25, 26, 300, 400}}));
    EXPECT_EQ(fades.set1.size(), 1u);
    EXPECT_EQ(view.repaints, 1);

    m.run.SetChosen(2);
    m.controls.ClearLastFade();  // an empty entry is only removed
    EXPECT_EQ(fades.undone.size(), 1u);
    EXPECT_TRUE(fades.set2.empty());
}

TEST_F(Controls, FaderTabAndCompensation) {
    view.clearFade = true;
    // The fade and clear-fade buttons exclude each other; checking one unchecks the other.
    m.controls.FadeClicked(true);
    EXPECT_FALSE(view.clearFade);
    view.fade = true;
    m.controls.ClearFadeClicked(true);
    EXPECT_FALSE(view.fade);

    chart.Series(ChartRole::Compensation1).AddXY(1, 1);
    // Checking the box with no second compensation series loaded shows the message; unchecking it
    // adds no line.
    m.controls.FaderCompensationClicked(true);
    EXPECT_EQ(Lines(), QStringList{"Info: set2 no compensation data available"});
    m.controls.FaderCompensationClicked(false);
    EXPECT_EQ(Lines().size(), 1);

    for (int n : {ChartRole::FadeKept1, ChartRole::FadeKept2, ChartRole::Compensation2})
        chart.Series(n).AddXY(1, 1);
    m.state.ZeroCompensationLoaded = true;
    m.state.ZeroCompensationCaption = "[zero.cmp]";
    view.faderCompensation = true;
    // Clearing the zero resets its flag and caption, restores the window caption, turns off and
    // disables the compensation box, and empties both kept-fade series and both compensation
    // series.
    m.controls.ClearZero();
    EXPECT_FALSE(m.state.ZeroCompensationLoaded);
    EXPECT_TRUE(m.state.ZeroCompensationCaption.isEmpty());
    EXPECT_EQ(view.caption, "Quorvel");
    EXPECT_FALSE(view.faderCompensation || view.faderCompensationEnabled);
    for (int n :
         {ChartRole::FadeKept1, ChartRole::Compensation1, ChartRole::FadeKept2, ChartRole::Compensation2})
        EXPECT_TRUE(chart.Series(n).IsEmpty()) << n;
}

}  // namespace
