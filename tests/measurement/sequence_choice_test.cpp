// Which segment sequence measures a segment: family, model, sub-model, firmware and the two run
// modes; the Siglent firmware box once per pass; the receiver segment measured once more.

#include <gtest/gtest.h>

#include "core/utils_numbers.h"
#include "instruments/analyzer_profile.h"
#include "measurement/segment_sequences.h"
#include "run_fixture.h"

using namespace quorvel;

namespace {

qint64 V4(const char* text) {
    return VersionToInt(QString::fromLatin1(text)).value();
}
// The five-part form is used by Siglent sub-models 2 to 4.
qint64 V5(const char* text) {
    return VersionToInt5(QString::fromLatin1(text)).value();
}

struct ChoiceCase {
    SequenceChoice choice;
    const char* name;
};

class SequenceChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// When no plan is chosen the result compares as "", so every "" case expects no sequence.
TEST_P(SequenceChoiceTest, Name) {
    const SequencePlan* plan = ChooseSequence(GetParam().choice);
    EXPECT_EQ(std::string(plan ? plan->routine : ""), GetParam().name);
}

// {family, model, siglentSub, uniTSub, owonSub, firmware, realTime, twoTraces}
INSTANTIATE_TEST_SUITE_P(
    Families, SequenceChoiceTest,
    ::testing::Values(ChoiceCase{{1, 700}, "MeasureSegmentRigolDsa"},
                      ChoiceCase{{1, 815}, "MeasureSegmentRigolDsa"},
                      ChoiceCase{{1, 832}, "MeasureSegmentRigolDsa"},
                      ChoiceCase{{1, 875, 0, 0, 0, 0, true, true}, "MeasureSegmentRigolDsa"},
                      ChoiceCase{{1, 1030}, "MeasureSegmentRigolDsa1030"},
                      ChoiceCase{{1, 5000}, "MeasureSegmentRigolRsa"},
                      ChoiceCase{{1, 5000, 0, 0, 0, 0, false, true}, "MeasureSegmentRigolRsaEmi"},
                      ChoiceCase{{1, 5000, 0, 0, 0, 0, true, true}, "MeasureSegmentRigolRsaRealtime"},
                      ChoiceCase{{1, 0}, ""}, ChoiceCase{{9, 0, 0, 1}, "MeasureSegmentUnit"},
                      ChoiceCase{{9, 0, 0, 2, 0, 0, false, true}, "MeasureSegmentUnitTwoTraces"},
                      ChoiceCase{{9, 0, 0, 0}, ""}, ChoiceCase{{20}, "VoskMeasureSegment"},
                      ChoiceCase{{6, 0, 0, 0, 1}, "MeasureSegmentOwon"},
                      ChoiceCase{{6, 0, 0, 0, 2}, "MeasureSegmentOwonPoints"},
                      ChoiceCase{{6, 0, 0, 0, 0}, ""}, ChoiceCase{{7}, "MeasureSegmentOwon"},
                      ChoiceCase{{0}, ""}, ChoiceCase{{3}, ""}, ChoiceCase{{4}, ""}, ChoiceCase{{5}, ""}));

INSTANTIATE_TEST_SUITE_P(
    Siglent, SequenceChoiceTest,
    ::testing::Values(
        ChoiceCase{{2, 0, 1, 0, 0, V4("1.2.9.3")}, "MeasureSegmentSsaEarly"},
        ChoiceCase{{2, 0, 1, 0, 0, V4("1.2.9.4")}, "MeasureSegmentSsaPolled"},
        ChoiceCase{{2, 0, 1, 0, 0, V4("1.3.0.0")}, ""},  // between 1.2.9.4 and 1.3.9.5: unknown
        ChoiceCase{{2, 0, 1, 0, 0, V4("1.3.9.5")}, "MeasureSegmentSsaDbuv"},
        ChoiceCase{{2, 0, 1, 0, 0, V4("2.1.1.0"), false, true}, "MeasureSegmentSsaDbuvTwoTraces"},
        ChoiceCase{{2, 0, 1, 0, 0, V4("2.1.1.1")}, "MeasureSegmentSsaTimeout"},
        ChoiceCase{{2, 0, 1, 0, 0, V4("3.2.2.5"), false, true}, "MeasureSegmentSsaTimeoutTwoTraces"},
        ChoiceCase{{2, 0, 2, 0, 0, V5("2.2.1.2.0")}, ""},
        ChoiceCase{{2, 0, 2, 0, 0, V5("2.2.1.2.1")}, "MeasureSegmentSiglentPolled"},
        ChoiceCase{{2, 0, 2, 0, 0, V5("2.2.1.2.5")}, "MeasureSegmentSiglentNormal"},
        ChoiceCase{{2, 0, 2, 0, 0, V5("2.2.1.2.7")}, "MeasureSegmentSiglent"},
        ChoiceCase{{2, 0, 2, 0, 0, V5("2.2.1.2.7"), false, true}, "MeasureSegmentSiglentTwoTraces"},
        ChoiceCase{{2, 0, 3, 0, 0, V5("2.2.1.2.2")}, ""},
        ChoiceCase{{2, 0, 3, 0, 0, V5("2.2.1.2.3")}, "MeasureSegmentSiglentPolledPlus"},
        ChoiceCase{{2, 0, 3, 0, 0, V5("2.2.1.2.6")}, "MeasureSegmentSiglentNormal"},
        ChoiceCase{{2, 0, 3, 0, 0, V5("3.2.2.5.1"), false, true}, "MeasureSegmentSiglentTwoTraces"},
        ChoiceCase{{2, 0, 4, 0, 0, V5("3.2.2.3.1")}, ""},
        ChoiceCase{{2, 0, 4, 0, 0, V5("3.2.2.3.2")}, "MeasureSegmentSiglent"},
        ChoiceCase{{2, 0, 4, 0, 0, V5("3.2.2.6.0R6"), true}, "MeasureSegmentSiglentRealtime"},
        ChoiceCase{{2, 0, 4, 0, 0, V5("3.2.2.6.0R7"), true}, "MeasureSegmentSiglentRealtimeContinuous"},
        ChoiceCase{{2, 0, 5, 0, 0, 0}, "MeasureSegmentSiglent"},
        ChoiceCase{{2, 0, 5, 0, 0, 0, true}, "MeasureSegmentSiglentRealtime"},
        ChoiceCase{{2, 0, 0, 0, 0, V5("3.2.2.5.1")}, ""}));

class SequenceInTheLoop : public RunFixture {};

// With no sequence chosen, the dialog appears once in each of the two passes, and each of the
// three segments logs message 96 in both passes, giving six lines.
TEST_F(SequenceInTheLoop, UnknownSiglentFirmwareShowsItsBoxOncePerPass) {
    ConnectDsa("TCPIP0::siglent-ssa3021x::INSTR", kFamilySiglent, 0);
    in.state.SiglentSubModel = kSiglentSsa;
    in.state.FirmwareVersion = V4("1.3.0.0");
    LoadSet(1, {{150000, 1000000}, {1000000, 2000000}, {2000000, 3000000}});
    // Repeat keeps Play running pass after pass until something clears RepeatRun.
    core.runFlags.RepeatRun = view.repeat = true;
    // Two passes: "S" goes off when the second one starts.
    struct Passes : RecordingPeaks {
        RunFlags* flags = nullptr;
        int passes = 0;
        void ClearPeakList(int) override {
            if (++passes == 2) flags->RepeatRun = false;
        }
    } twoPasses;
    // The pointer has to be set before Play, since the override dereferences it without checking.
    twoPasses.flags = &core.runFlags;
    m.peaks.Set(&twoPasses);
    m.run.Play(false);

    EXPECT_EQ(dialogs.Texts(),
              (QStringList{"Unknown dsa firmware:1030000 ", "Unknown dsa firmware:1030000 "}));
    EXPECT_EQ(LinesOf(96).size(), 6);  // the segments pass unmeasured
}

// Returning false asks for the same segment to be measured again, but only once more: although
// false is always returned, segments 1 and 2 are each measured twice.
TEST_F(SequenceInTheLoop, AReceiverSegmentIsMeasuredOnceMore) {
    struct Receiver : NoReceiverSegments {
        std::vector<int> calls;
        bool VoskMeasureSegment(SegmentRunContext& ctx) override {
            calls.push_back(ctx.n);
            return false;  // always "once more"
        }
    } receiver;
    m.receiver.Set(&receiver);
    ConnectDsa(kDsa, kFamilyVoskReceiver, 0);
    LoadSet(1, {{150000, 1000000}, {1000000, 2000000}});
    m.run.Play(false);
    EXPECT_EQ(receiver.calls, (std::vector<int>{1, 1, 2, 2}));
}

// When ticked, the level is limited to the range from the minimum up to 0 dBm: 5 becomes 0, -60
// becomes -40, and text that is not a number becomes the minimum. An unticked box sends nothing
// and leaves the text alone.
TEST_F(SequenceInTheLoop, TheTrackingGeneratorBeforeAPass) {
    struct Case {
        bool ticked;
        const char* level;
        double minimum;
        const char* shown;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {true, "-30", -40, "-30", {":SOUR:POW:LEV:IMM:AMPL -30", ":OUTP 1", ":OUTP 1"}},
        {true, "5", -40, "0", {":SOUR:POW:LEV:IMM:AMPL 0", ":OUTP 1", ":OUTP 1"}},
        {true, "abc", -40, "-40", {":SOUR:POW:LEV:IMM:AMPL -40", ":OUTP 1", ":OUTP 1"}},
        {true, "-60", -40, "-40", {":SOUR:POW:LEV:IMM:AMPL -40", ":OUTP 1", ":OUTP 1"}},
        {false, "abc", -40, "abc", {}},
    };
    ConnectDsa();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        view.tracking = c.ticked;
        view.trackingLevel = c.level;
        view.trackingLevelEnabled = true;
        core.state.SourceLimits.MinLevelDbm = c.minimum;
        // The command log is cleared in each case so that only that case's commands are compared.
        Sim().ClearCommandLog();
        m.sequences.SetTrackingGenerator();
        EXPECT_EQ(view.trackingLevel, c.shown);
        // The level edit is disabled exactly when the generator is ticked.
        EXPECT_EQ(view.trackingLevelEnabled, !c.ticked);
        EXPECT_EQ(Sim().CommandLog(), c.sent);
    }
}

}  // namespace
