// The segment sequences' edge cases: completion limits, waits, reader choices, the trace plan,
// the real-time choices, the tracking generator, the OWON point count, and Stop in every wait.

#include <algorithm>
#include <limits>

#include "core/decimal_separator.h"
#include "core/number_format.h"
#include "sequence_fixture.h"

namespace quorvel {

namespace {

int CountOf(const std::vector<std::string>& log, const std::string& text) {
    return static_cast<int>(std::count(log.begin(), log.end(), text));
}
bool Contains(const std::vector<std::string>& log, const std::string& text) {
    return std::find(log.begin(), log.end(), text) != log.end();
}
int CountStarting(const std::vector<std::string>& log, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

double MaxY(const ChartSeries& series) {
    const auto& ys = series.YValues();
    return ys.empty() ? -1e9 : *std::max_element(ys.begin(), ys.end());
}

class SequenceEdgeTest : public SequenceFixture {
  protected:
    void NeverComplete() { Fault(resource_.c_str(), "esr_incomplete_polls", -1); }
};

// ---- Rigol RSA ------------------------------------------------------------------------------------

struct SkipCase {
    bool skip;
    const char* bw;
    const char* det;
    const char* secondRbw;  // the RBW the analyzer is set to just before the sweep
};

class RsaSkipTest : public SequenceFixture, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(RsaSkipTest, RbwBeforeTheSweep) {
    const SkipCase& c = GetParam();
    core.settings.Skip120kHz = c.skip;
    Connect("rigol-rsa3030e");
    Measure(MakeSeg(30000000, 300000000, c.bw, 1000, c.det));
    std::vector<std::string> rbw;
    for (const std::string& l : GoldenLog())
        if (l.rfind(":SENS:BAND:RES ", 0) == 0) rbw.push_back(l);
    ASSERT_EQ(rbw.size(), 2u);
    EXPECT_EQ(rbw[0], std::string(":SENS:BAND:RES ") + c.bw);
    EXPECT_EQ(rbw[1], std::string(":SENS:BAND:RES ") + c.secondRbw);
}

INSTANTIATE_TEST_SUITE_P(Skip120kHz, RsaSkipTest,
                         ::testing::Values(SkipCase{true, "120000", "QPEAK", "100000"},
                                           SkipCase{false, "120000", "QPEAK", "120000"},
                                           SkipCase{true, "120000", "POS", "120000"},
                                           SkipCase{true, "9000", "QPEAK", "9000"},
                                           SkipCase{false, "9000", "POS", "9000"}));

TEST_F(SequenceEdgeTest, RsaSweepOf6000MsWaitsFixed) {
    Connect("rigol-rsa3030e");
    Measure(MakeSeg(30000000, 300000000, "120000", 6000));
    const auto log = GoldenLog();
    EXPECT_EQ(CountOf(log, "*ESR?"), 0);
    EXPECT_TRUE(Contains(log, "wait " + std::to_string(6000 + in.state.ModelSweepDelayMs) + " pump stop"));
}

TEST_F(SequenceEdgeTest, RsaSweepOf6001MsPollsAndTakesThe13thPollAsComplete) {
    Connect("rigol-rsa3030e");
    NeverComplete();
    Measure(MakeSeg(30000000, 300000000, "120000", 6001));
    const auto log = GoldenLog();
    EXPECT_TRUE(Contains(log, "wait 5000"));
    EXPECT_TRUE(Contains(log, "*CLS;*OPC"));
    EXPECT_EQ(CountOf(log, "*ESR?"), 13);
    EXPECT_EQ(LinesOf(sequence_text::kTimeoutWaiting).size(), 1);
    // The trace is read all the same, and continuous sweep comes back on.
    EXPECT_EQ(peaks.Count("display"), 1);
    EXPECT_GT(Raw(1).Count(), 0);
}

TEST_F(SequenceEdgeTest, RsaPollEndsWhenTheSweepCompletesOnTheSimulatorsClock) {
    Connect("rigol-rsa3030e");
    Measure(MakeSeg(30000000, 300000000, "120000", 8000));
    // 5 s before the first poll, then one per second: the 8 s sweep is complete at the 4th.
    EXPECT_EQ(CountOf(GoldenLog(), "*ESR?"), 4);
    EXPECT_TRUE(LinesOf(sequence_text::kTimeoutWaiting).isEmpty());
}

// The expert setting that scales the RSA's sweep poll: a factor of 0 or below is refused where
// the settings file is read (the default stays), so the poll does not give up at its first poll
// and read the trace before the sweep ends.
struct MultiplierCase {
    const char* stored;
    int polls;  // the poll that gives up on a 6001 ms sweep (Sweep / 1000 x factor)
};
void PrintTo(const MultiplierCase& c, std::ostream* os) {
    *os << "TimeOutMultiply=" << c.stored;
}
class RsaTimeOutMultiplyTest : public SequenceFixture,
                               public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(RsaTimeOutMultiplyTest, OnlyAPositiveFactorIsTaken) {
    ReadExpertFile(QByteArray("[RSA5000]\r\nTimeOutMultiply=") + GetParam().stored + "\r\n");
    Connect("rigol-rsa3030e");
    Fault(resource_.c_str(), "esr_incomplete_polls", -1);
    Measure(MakeSeg(30000000, 300000000, "120000", 6001));
    EXPECT_EQ(CountOf(GoldenLog(), "*ESR?"), GetParam().polls) << GetParam().stored;
    EXPECT_EQ(LinesOf(sequence_text::kTimeoutWaiting).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Stored, RsaTimeOutMultiplyTest,
                         ::testing::Values(MultiplierCase{"-1", 13}, MultiplierCase{"0", 13},
                                           MultiplierCase{"-0.5", 13}, MultiplierCase{"3", 19},
                                           MultiplierCase{"0.5", 4}, MultiplierCase{"100", 601},
                                           MultiplierCase{"100.5", 13}, MultiplierCase{"1e300", 13}));

// A negative pre-scan rate is refused (red line 117, 0.17 s/MHz taken) before it becomes a
// negative sweep time: the EMI scan's poll, bounded by the sweep time, then waits out the sweep.
TEST_F(SequenceEdgeTest, NegativePrescanRateGivesThePollTheDefaultSweepTime) {
    Connect("rigol-rsa3030e", false, true);
    NeverComplete();
    SegTable prescan;
    prescan.Count = 1;
    prescan.At(1) = MakeSeg(150000, 30000000, "9000", 1000);
    QString rate = QStringLiteral("-1");
    ASSERT_TRUE(SetPrescanSweepTimes(prescan, rate));
    EXPECT_EQ(rate, QStringLiteral("0.17"));
    EXPECT_EQ(prescan.At(1).Sweep, 5074);  // 29.85 MHz x 0.17 s/MHz, ties to even
    Measure(prescan.At(1));
    // 5.074 + 4 polls: the 10th gives up.
    EXPECT_EQ(CountOf(GoldenLog(), "*ESR?"), 10);
}

struct EmiLimitCase {
    qint64 stop;
    int polls;
};
class RsaEmiLimitTest : public SequenceFixture, public ::testing::WithParamInterface<EmiLimitCase> {};

TEST_P(RsaEmiLimitTest, SilentPollLimit) {
    Connect("rigol-rsa3030e", false, true);
    Fault(resource_.c_str(), "esr_incomplete_polls", -1);
    Measure(MakeSeg(9000, GetParam().stop, "200", 10000));
    EXPECT_EQ(CountOf(GoldenLog(), "*ESR?"), GetParam().polls);
    EXPECT_TRUE(LinesOf(sequence_text::kTimeoutWaiting).isEmpty());
    EXPECT_EQ(peaks.Count("evaluate 1"), 1);
}

INSTANTIATE_TEST_SUITE_P(StopFrequency, RsaEmiLimitTest,
                         ::testing::Values(EmiLimitCase{150000, 41}, EmiLimitCase{30000000, 15}));

TEST_F(SequenceEdgeTest, RsaEmiKeepsTheScanRangeWithThousandDots) {
    Connect("rigol-rsa3030e", false, true);
    Measure(MakeSeg(150000, 30000000));
    EXPECT_EQ(in.commands.Last().start, QStringLiteral("150.000"));
    EXPECT_EQ(in.commands.Last().stop, QStringLiteral("30.000.000"));
    const auto log = GoldenLog();
    EXPECT_TRUE(Contains(log, ":SENSe:FSCan:SCAN1:POINT 801"));
    // The reference level in dBuV: RefLeveldBm - 10 + 106.9897.
    EXPECT_TRUE(Contains(
        log,
        "DISP:FSC:VIEW:WIND:TRAC:Y:RLEV " +
            FormatGeneral(core.settings.RefLeveldBm - 10 + 106.9897, 15, QLatin1Char('.')).toStdString()));
}

// ---- The decimal separator -------------------------------------------------------------------------

// DecimalDot sets the process-wide decimal separator to "." (the Siglent sequences have it before
// their first value); the other setters leave it as they found it. A trace reader sets the dot
// itself, so whole sequences do not show it: each step runs alone here.
TEST_F(SequenceEdgeTest, OnlyDecimalDotSetsTheDot) {
    struct Case {
        SequenceStep step;
        const char* command;  // what the step sends
        char after;
    } cases[] = {
        {rows::DecimalDot, nullptr, '.'},
        {rows::StartFrequency, ":SENS:FREQ:STAR 150000 Hz", ','},
        {rows::Attenuation, ":SENS:POW:RF:ATT 10", ','},
    };
    Connect("siglent-ssa3021x-fw2111");
    ctx.set = 1;
    ctx.n = 1;
    ctx.segments.Count = 1;
    ctx.segments.At(1) = MakeSeg(150000, 30000000);
    for (const Case& c : cases) {
        Sim(resource_.c_str()).ClearCommandLog();
        SetDecimalSeparator(QLatin1Char(','));
        m.sequences.Run(SequencePlan{"rows", {c.step}}, ctx);
        EXPECT_EQ(DecimalSeparator(), QLatin1Char(c.after)) << static_cast<int>(c.step.op);
        const auto log = GoldenLog();
        EXPECT_EQ(log, c.command ? std::vector<std::string>{c.command} : std::vector<std::string>{})
            << static_cast<int>(c.step.op);
    }
    SetDecimalSeparator(QLatin1Char('.'));
}

// ---- Siglent polls and waits -----------------------------------------------------------------------

TEST_F(SequenceEdgeTest, SsaTimedPollEndsAtThe19thPollWithMessage89) {
    Connect("siglent-ssa3021x-fw2111");
    NeverComplete();
    Measure(MakeSeg(150000, 30000000, "9000", 10000));
    EXPECT_EQ(CountOf(GoldenLog(), "*ESR?"), 19);
    EXPECT_EQ(LinesOf(sequence_text::kTimeoutReached).size(), 1);
    EXPECT_TRUE(LinesOf(sequence_text::kStillWaiting).isEmpty());
    EXPECT_EQ(peaks.Count("display"), 1);
}

TEST_F(SequenceEdgeTest, SsaTwoTracesPollsWithoutTimeOut) {
    Connect("siglent-ssa3021x-fw2111", false, true);
    Fault(resource_.c_str(), "esr_incomplete_polls", 40);
    Measure(MakeSeg(150000, 30000000, "9000", 10000));
    EXPECT_EQ(CountOf(GoldenLog(), "*ESR?"), 41);
    EXPECT_TRUE(LinesOf(sequence_text::kTimeoutReached).isEmpty());
}

TEST_F(SequenceEdgeTest, UntimedPollShowsMessage88After1001Polls) {
    Connect("siglent-ssa3021x-fw1294");
    Fault(resource_.c_str(), "esr_incomplete_polls", 1001);
    Measure(MakeSeg(150000, 30000000));
    EXPECT_EQ(CountOf(GoldenLog(), "*ESR?"), 1002);
    EXPECT_EQ(LinesOf(sequence_text::kStillWaiting).size(), 1);
}

// The 1-3-10 VBW rule of the newer Siglent sequences has no value above 1 MHz RBW: the VBW is
// left as it is (an empty VBW value is refused by the analyzer).
struct VbwRuleCase {
    const char* rbw;
    std::vector<std::string> values;  // the VBW value commands sent
};
void PrintTo(const VbwRuleCase& c, std::ostream* os) {
    *os << "RBW " << c.rbw;
}
class SiglentVbwRuleTest : public SequenceFixture, public ::testing::WithParamInterface<VbwRuleCase> {};

TEST_P(SiglentVbwRuleTest, OnlyAValueIsSent) {
    Connect("siglent-sva1032x");
    Measure(MakeSeg(150000, 30000000, GetParam().rbw));
    const auto log = GoldenLog();
    std::vector<std::string> values;
    for (const std::string& l : log)
        if (l.rfind(":SENS:BWID:VID", 0) == 0 && l.rfind(":SENS:BWID:VID:", 0) != 0) values.push_back(l);
    EXPECT_EQ(values, GetParam().values) << GetParam().rbw;
    EXPECT_EQ(CountOf(log, ":SENS:BWID:VID:AUTO OFF"), 1);
    EXPECT_EQ(peaks.Count("display"), 1);
}

INSTANTIATE_TEST_SUITE_P(Rbw, SiglentVbwRuleTest,
                         ::testing::Values(VbwRuleCase{"120000", {":SENS:BWID:VID 300000"}},
                                           VbwRuleCase{"1000000", {":SENS:BWID:VID 3000000"}},
                                           VbwRuleCase{"1000001", {}}, VbwRuleCase{"3000000", {}}));

TEST_F(SequenceEdgeTest, StatusReplyThatIsNoNumberCountsAsZero) {
    EXPECT_EQ(SegmentSequences::StatusValue(QStringLiteral("1")), 1);
    EXPECT_EQ(SegmentSequences::StatusValue(QStringLiteral("33")), 33);
    EXPECT_EQ(SegmentSequences::StatusValue(QStringLiteral("1x")), 0);
    EXPECT_EQ(SegmentSequences::StatusValue(QStringLiteral("abc")), 0);
    EXPECT_EQ(SegmentSequences::StatusValue(QString()), 0);
}

TEST_F(SequenceEdgeTest, SiglentNormalWaitsScaledSweepPlusDelay) {
    Connect("siglent-sva1032x");
    in.state.SweepPoints = 751;
    in.state.ModelSweepDelayMs = 2000;
    core.settings.SSAPLUS_SweepMultiply = 1.0;
    core.settings.ENA_OPC = false;
    Measure(MakeSeg(150000, 30000000, "9000", 1000));
    const auto log = GoldenLog();
    EXPECT_TRUE(Contains(log, "wait 3252 pump stop"));
    EXPECT_EQ(CountOf(log, "*ESR?"), 0);
}

TEST_F(SequenceEdgeTest, SsaEarlyWaitsTheReadBackSweepTimeAndTheDelay) {
    Connect("siglent-ssa3021x-fw1293");
    core.settings.Measure_Delay = 8000;
    Measure(MakeSeg(150000, 30000000, "9000", 1000));
    // 1.25 s written (x [SSA] SweepMultiply), read back, waited with the delay.
    EXPECT_TRUE(Contains(GoldenLog(), "wait 9250 pump stop"));
}

TEST_F(SequenceEdgeTest, SsaEarlySweepTimeThatIsNoNumberWaitsTheDelayOnly) {
    Connect("siglent-ssa3021x-fw1293");
    Peer().SetQueryReply(":SENS:SWE:TIME", "abc");
    core.settings.Measure_Delay = 8000;
    Measure(MakeSeg(150000, 30000000, "9000", 1000));
    const auto log = GoldenLog();
    EXPECT_TRUE(Contains(log, "wait 8000 pump stop"));
    EXPECT_EQ(peaks.Count("display"), 1);
}

// The expert settings that scale the Siglent waits and the SSA's timed poll: a sweep factor of 0
// or below and a negative delay are refused where the settings file is read, so the run is the
// default's, command for command and wait for wait; a value in range is taken.
struct SiglentWaitCase {
    const char* profile;
    const char* stored;  // the expert file
    const char* line;    // a wait or the poll, and how often the run has it
    int count;
    bool asDefault;  // the whole run as with the defaults
};
void PrintTo(const SiglentWaitCase& c, std::ostream* os) {
    *os << c.profile << " " << QString::fromLatin1(c.stored).simplified().toStdString();
}
class SiglentWaitSettingTest : public SequenceFixture, public ::testing::WithParamInterface<SiglentWaitCase> {
  protected:
    std::vector<std::string> Run() {
        Connect(GetParam().profile);
        // The timed poll runs to its limit.
        Fault(resource_.c_str(), "esr_incomplete_polls", -1);
        Measure(MakeSeg(150000, 30000000, "9000", 1000));
        return GoldenLog();
    }
};

TEST_P(SiglentWaitSettingTest, OnlyAValueInRangeIsTaken) {
    const SiglentWaitCase& c = GetParam();
    const std::vector<std::string> defaults = Run();
    ReadExpertFile(c.stored);
    const std::vector<std::string> log = Run();
    EXPECT_EQ(CountOf(log, c.line), c.count);
    EXPECT_EQ(log == defaults, c.asDefault);
}

// Sweeps of 1 s: the SSA3000X up to firmware 1.2.9.3 waits the read-back sweep time (1 s x
// [SSA] SweepMultiply) + [SSA] Measure_Delay; from 2.1.1.1 its poll gives up after
// (1000 + Measure_Delay) / 1000 polls; the SVA1000X waits 1 s / 600 x its 751 points x [SSAPLUS]
// SweepMultiply + its model delay of 8 s.
const SiglentWaitCase kSiglentWaitCases[] = {
    {"siglent-ssa3021x-fw1293", "[SSA]\r\nMeasure_Delay=-8000\r\n", "wait 9250 pump stop", 1, true},
    {"siglent-ssa3021x-fw1293", "[SSA]\r\nSweepMultiply=-1.25\r\n", "wait 9250 pump stop", 1, true},
    {"siglent-ssa3021x-fw1293", "[SSA]\r\nSweepMultiply=0\r\n", "wait 9250 pump stop", 1, true},
    {"siglent-ssa3021x-fw1293", "[SSA]\r\nMeasure_Delay=0\r\n", "wait 1250 pump stop", 1, false},
    {"siglent-ssa3021x-fw1293", "[SSA]\r\nSweepMultiply=2\r\n", "wait 10000 pump stop", 1, false},
    {"siglent-ssa3021x-fw2111", "[SSA]\r\nMeasure_Delay=-1000\r\n", "*ESR?", 10, true},
    {"siglent-ssa3021x-fw2111", "[SSA]\r\nMeasure_Delay=0\r\n", "*ESR?", 2, false},
    {"siglent-sva1032x", "[SSAPLUS]\r\nSweepMultiply=-1\r\n", "wait 9252 pump stop", 1, true},
    {"siglent-sva1032x", "[SSAPLUS]\r\nSweepMultiply=0\r\n", "wait 9252 pump stop", 1, true},
    {"siglent-sva1032x", "[SSAPLUS]\r\nSweepMultiply=2\r\n", "wait 10503 pump stop", 1, false},
    // The largest values are taken; beyond them, the defaults.
    {"siglent-ssa3021x-fw1293", "[SSA]\r\nMeasure_Delay=3600000\r\n", "wait 3601250 pump stop", 1, false},
    {"siglent-ssa3021x-fw1293", "[SSA]\r\nMeasure_Delay=3600001\r\n", "wait 9250 pump stop", 1, true},
    {"siglent-ssa3021x-fw1293", "[SSA]\r\nMeasure_Delay=2147483647\r\n", "wait 9250 pump stop", 1, true},
    {"siglent-ssa3021x-fw1293", "[SSA]\r\nSweepMultiply=100\r\n", "wait 108000 pump stop", 1, false},
    {"siglent-ssa3021x-fw1293", "[SSA]\r\nSweepMultiply=101\r\n", "wait 9250 pump stop", 1, true},
    {"siglent-ssa3021x-fw2111", "[SSA]\r\nMeasure_Delay=3600000\r\n", "*ESR?", 3602, false},
    {"siglent-sva1032x", "[SSAPLUS]\r\nSweepMultiply=100\r\n", "wait 133167 pump stop", 1, false},
    {"siglent-sva1032x", "[SSAPLUS]\r\nSweepMultiply=100.01\r\n", "wait 9252 pump stop", 1, true},
};

INSTANTIATE_TEST_SUITE_P(Stored, SiglentWaitSettingTest, ::testing::ValuesIn(kSiglentWaitCases));

// A read-back sweep time beyond the waits' 32 bits waits the longest they take, delay included,
// rather than a time cut to its low bits or none.
TEST_F(SequenceEdgeTest, SsaEarlyReadBackBeyondTheWaitsRangeWaitsTheLongest) {
    const struct {
        const char* reply;  // seconds
        const char* wait;
    } cases[] = {
        {"4294959.295", "wait 4294967295 pump stop"},
        {"4294959.296", "wait 4294967295 pump stop"},
        {"5e6", "wait 4294967295 pump stop"},
        {"1e300", "wait 4294967295 pump stop"},
        {"-1e300", "wait 0 pump stop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        Connect("siglent-ssa3021x-fw1293");
        Peer().SetQueryReply(":SENS:SWE:TIME", c.reply);
        core.settings.Measure_Delay = 8000;
        Measure(MakeSeg(150000, 30000000, "9000", 1000));
        EXPECT_EQ(CountOf(GoldenLog(), c.wait), 1);
        in.sessions.CloseAnalyzerSession();
    }
}

// A segment's sweep time at the largest a segment file holds, with every expert factor and delay
// at the largest taken: each sum and product of them waits or polls without overflowing. The
// analyzers that poll report the sweep complete at once.
struct LargestCase {
    const char* profile;
    const char* wait;  // a wait of the run, or "" when it only polls
};
void PrintTo(const LargestCase& c, std::ostream* os) {
    *os << c.profile;
}
class LargestSweepTest : public SequenceFixture, public ::testing::WithParamInterface<LargestCase> {};

TEST_P(LargestSweepTest, WaitsAndPollsWithoutOverflow) {
    const LargestCase& c = GetParam();
    ReadExpertFile(
        "[RSA5000]\r\nTimeOutMultiply=100\r\n[SSA]\r\nSweepMultiply=100\r\nMeasure_Delay=3600000\r\n"
        "[SSAPLUS]\r\nSweepMultiply=100\r\n");
    ASSERT_EQ(core.settings.Measure_Delay, 3600000);
    Connect(c.profile);
    Peer().SetQueryReply("*ESR", "1");
    Measure(MakeSeg(150000, 30000000, "9000", std::numeric_limits<int>::max()));
    const auto log = GoldenLog();
    if (*c.wait) EXPECT_EQ(CountOf(log, c.wait), 1) << ::testing::PrintToString(log);
    EXPECT_TRUE(LinesOf(sequence_text::kTimeoutWaiting).isEmpty());
    EXPECT_TRUE(LinesOf(sequence_text::kTimeoutReached).isEmpty());
    EXPECT_GT(Raw(1).Count(), 0);
}

// The DSA waits the sweep and its model delay; the SSA3000X up to firmware 1.2.9.3 the sweep time
// it reads back (x 100) and the delay, beyond 32 bits; from 2.1.1.1 it polls for the sweep and the
// delay; the SVA1000X waits the sweep x 751 / 600 points x 100 and its delay; the RSA polls for
// the sweep x 100.
INSTANTIATE_TEST_SUITE_P(Profiles, LargestSweepTest,
                         ::testing::Values(LargestCase{"rigol-dsa815", "wait 2147486647 pump stop"},
                                           LargestCase{"siglent-ssa3021x-fw1293",
                                                       "wait 4294967295 pump stop"},
                                           LargestCase{"siglent-ssa3021x-fw2111", ""},
                                           LargestCase{"siglent-sva1032x", "wait 4294967295 pump stop"},
                                           LargestCase{"rigol-rsa3030e", ""}));

// ---- Reader choice and trace plans -----------------------------------------------------------------

TEST_F(SequenceEdgeTest, SsaReaderFollowsTheBandwidthWord) {
    Connect("siglent-ssa3021x-fw1395");
    Measure(MakeSeg(150000, 30000000, "9kHz"));
    const double dbuvMax = MaxY(Raw(1));
    Raw(1).Clear();
    Measure(MakeSeg(150000, 30000000, "100000"));
    const double dbmMax = MaxY(Raw(1));
    // The analyzer sends dBuV; the dBm reader adds 106.99 dB once more.
    EXPECT_GT(dbmMax - dbuvMax, 90);
}

struct PlanCase {
    const char* profile;
    const char* other;
    int reads;
    int blanks;  // ":TRAC2:MODE BLAN" sent (the SSA3000X sequences blank both traces first)
};
class TwoTracePlanTest : public SequenceFixture, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(TwoTracePlanTest, QuasiPeakOrEmptySet2BlanksTrace2) {
    const PlanCase& c = GetParam();
    Connect(c.profile, false, true);
    OtherSet(1, c.other);
    Measure(MakeSeg(150000, 30000000));
    const auto log = GoldenLog();
    EXPECT_EQ(CountStarting(log, ":TRAC:DATA? "), c.reads);
    EXPECT_EQ(CountOf(log, ":TRAC2:MODE BLAN"), c.blanks);
    EXPECT_EQ(Contains(log, ":TRAC2:MODE VIEW"), c.reads == 2);
    EXPECT_EQ(peaks.Count("evaluate 1"), 1);
    EXPECT_EQ(peaks.Count("evaluate 2"), c.reads - 1);
}

INSTANTIATE_TEST_SUITE_P(Set2, TwoTracePlanTest,
                         ::testing::Values(PlanCase{"siglent-ssa3021x-plus", "QPEAK", 1, 1},
                                           PlanCase{"siglent-ssa3021x-plus", "", 1, 1},
                                           PlanCase{"siglent-ssa3021x-plus", "CAV", 2, 0},
                                           PlanCase{"siglent-ssa3021x-fw1395", "QPEAK", 1, 2},
                                           PlanCase{"siglent-ssa3021x-fw1395", "CAV", 2, 1},
                                           PlanCase{"siglent-ssa3021x-fw2111", "", 1, 2}));

TEST_F(SequenceEdgeTest, TracePlanValues) {
    OtherSet(1, "CAV");
    EXPECT_EQ(m.sequences.TracePlanFor(1, SecondTraceRule::NotQuasiPeak), 19);
    OtherSet(1, "QPEAK");
    EXPECT_EQ(m.sequences.TracePlanFor(1, SecondTraceRule::NotQuasiPeak), 17);
    OtherSet(2, "CAV");
    EXPECT_EQ(m.sequences.TracePlanFor(2, SecondTraceRule::NotQuasiPeak), 28);
    OtherSet(2, "");
    EXPECT_EQ(m.sequences.TracePlanFor(2, SecondTraceRule::NotQuasiPeak), 20);
}

TEST_F(SequenceEdgeTest, ReaderStoppedByAValueThatIsNoNumber) {
    Connect("siglent-sva1032x-fw22127");
    Fault(resource_.c_str(), "bad_value", 1);
    Measure(MakeSeg(150000, 30000000));
    const QStringList bad = LinesOf(sequence_text::kBadValue);
    ASSERT_EQ(bad.size(), 1);
    EXPECT_TRUE(bad.front().endsWith(QStringLiteral(" ERR")));
    EXPECT_EQ(ColourOf(bad.front()), kMessageRed);
    // The points before the value stay, and the peaks are shown on them.
    EXPECT_GT(Raw(1).Count(), 100);
    EXPECT_LT(Raw(1).Count(), in.state.SweepPoints);
    EXPECT_EQ(peaks.Count("display"), 1);
}

// ---- Real time ---------------------------------------------------------------------------------------

TEST_F(SequenceEdgeTest, RealtimeRbwChoice) {
    EXPECT_EQ(SegmentSequences::RealtimeRbwChoice(100000000, QStringLiteral("1000000")), 3);
    EXPECT_EQ(SegmentSequences::RealtimeRbwChoice(100000000, QStringLiteral("100")), 0);
    EXPECT_EQ(SegmentSequences::RealtimeRbwChoice(100000000, QStringLiteral("10000000")), 6);
}

TEST_F(SequenceEdgeTest, RealtimeRbwTooSmallSelectsNothing) {
    Connect("rigol-rsa3030e", true);
    Measure(RealtimeSegment(30000000, 70000000, "100"));
    EXPECT_EQ(CountStarting(GoldenLog(), ":BAND:SEL"), 0);
}

TEST_F(SequenceEdgeTest, RealtimeEmptyWindowAndAcquisitionTime) {
    Connect("siglent-ssa3032x-r", true);
    Measure(RealtimeSegment(30000000, 50000000, "30000"));
    const auto log = GoldenLog();
    EXPECT_TRUE(Contains(log, ":SENS:FILT:TYPE GAUS"));
    EXPECT_TRUE(Contains(log, ":SENS:ACQ:TIME 0.035"));
    EXPECT_TRUE(Contains(log, ":BWID:RES 30000"));
    EXPECT_TRUE(Contains(log, "wait 2000 pump stop"));
}

TEST_F(SequenceEdgeTest, RealtimeAcquisitionTimeRoundsHalfToEven) {
    Connect("siglent-ssa3032x-r", true);
    Seg s = RealtimeSegment(30000000, 50000000, "30000");
    s.RT_AQT = QStringLiteral("0.0025");  // 2.5 ms
    Measure(s);
    EXPECT_TRUE(Contains(GoldenLog(), "wait 2002 pump stop"));
}

TEST_F(SequenceEdgeTest, RealtimeStartMovedByTheAnalyzer) {
    Connect("siglent-ssa3032x-r", true);
    Measure(RealtimeSegment(30000000, 130000000, "30000"));
    const QStringList moved = LinesOf(sequence_text::kStartMoved);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(ColourOf(moved.front()), kMessageRed);
    // The trace is placed from the start the analyzer reports (25 MHz below the stop).
    ASSERT_GT(Raw(1).Count(), 0);
    EXPECT_DOUBLE_EQ(Raw(1).XValue(0), 105000.0);
}

// A start that never came is no start: the trace keeps the segment's (the reader's "0" placed it
// from 0 Hz and claimed the span was cut).
TEST_F(SequenceEdgeTest, RealtimeStartThatNeverCameKeepsTheSegments) {
    Connect("siglent-ssa3032x-r", true);
    SimFaults silent;
    silent.noReply = true;
    Peer().ScheduleFaults(":SENS:FREQ:STAR?", 1, silent);
    Peer().ScheduleFaults(":TRAC1:MODE", 1, SimFaults{});
    Measure(RealtimeSegment(30000000, 130000000, "30000"));
    EXPECT_TRUE(LinesOf(sequence_text::kStartMoved).isEmpty());
    ASSERT_GT(Raw(1).Count(), 0);
    EXPECT_DOUBLE_EQ(Raw(1).XValue(0), 30000.0);
}

// ---- Tracking generator, OWON points -----------------------------------------------------------

struct TrackingCase {
    bool ticked;
    const char* text;
    const char* sent;  // empty: nothing sent
};
class TrackingTest : public SequenceFixture, public ::testing::WithParamInterface<TrackingCase> {};

TEST_P(TrackingTest, LevelFromTheBox) {
    const TrackingCase& c = GetParam();
    Connect("siglent-sva1032x");
    core.state.SourceLimits.MinLevelDbm = -40;
    view.tracking = c.ticked;
    view.trackingLevel = QString::fromLatin1(c.text);
    m.sequences.SetTrackingGenerator();
    if (*c.sent == '\0') {
        EXPECT_TRUE(GoldenLog().empty());
        EXPECT_TRUE(view.trackingLevelEnabled);
        return;
    }
    EXPECT_EQ(view.trackingLevel, QString::fromLatin1(c.sent));
    EXPECT_FALSE(view.trackingLevelEnabled);
    bool found = false;
    for (const std::string& l : GoldenLog())
        if (l.find(c.sent) != std::string::npos) found = true;
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Levels, TrackingTest,
                         ::testing::Values(TrackingCase{true, "abc", "-40"}, TrackingCase{true, "5", "0"},
                                           TrackingCase{true, "-60", "-40"}, TrackingCase{true, "-25", "-25"},
                                           TrackingCase{false, "-25", ""}));

TEST_F(SequenceEdgeTest, OwonPointsReadBack) {
    Connect("owon-xsa815");
    Peer().SetSetting("SWE:POIN", "375");
    Measure(MakeSeg(150000, 30000000));
    const auto log = GoldenLog();
    EXPECT_TRUE(Contains(log, ":SWE:POIN?\n"));  // with its own line feed
    EXPECT_EQ(in.state.SweepPoints, 375);
    EXPECT_TRUE(LinesOf(sequence_text::kOwonPointsError).isEmpty());
}

TEST_F(SequenceEdgeTest, OwonPointsThatAreNoNumber) {
    Connect("owon-xsa815");
    in.state.SweepPoints = 601;
    Peer().SetSetting("SWE:POIN", "abc");
    Measure(MakeSeg(150000, 30000000));
    EXPECT_EQ(in.state.SweepPoints, 375);
    const QStringList error = LinesOf(sequence_text::kOwonPointsError);
    ASSERT_EQ(error.size(), 1);
    EXPECT_EQ(ColourOf(error.front()), kMessageRed);
}

// A count that never came is no count: as for a reply that is no number (the reader's "0" made
// the point count 0).
TEST_F(SequenceEdgeTest, OwonPointsThatNeverCame) {
    Connect("owon-xsa815");
    in.state.SweepPoints = 601;
    SimFaults silent;
    silent.noReply = true;
    Peer().ScheduleFaults(":SWE:POIN?", 1, silent);
    Peer().ScheduleFaults(":TRAC:DATA?", 1, SimFaults{});
    Measure(MakeSeg(150000, 30000000));
    EXPECT_EQ(in.state.SweepPoints, 375);
    const QStringList error = LinesOf(sequence_text::kOwonPointsError);
    ASSERT_EQ(error.size(), 1);
    EXPECT_EQ(ColourOf(error.front()), kMessageRed);
    EXPECT_EQ(Raw(1).Count(), 375);
}

// ---- Stop in every wait -----------------------------------------------------------------------

struct StopCase {
    const char* profile;
    bool realTime;
    bool twoTraces;
    int sweep;
};
class StopTest : public SequenceFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, StopEndsTheWaitAndNothingIsRead) {
    const StopCase& c = GetParam();
    Connect(c.profile, c.realTime, c.twoTraces);
    OtherSet(1, "CAV");
    pump_.After(1, [this] { core.runFlags.StopRequested = true; });
    Seg s = c.realTime ? RealtimeSegment(30000000, 50000000, "30000")
                       : MakeSeg(150000, 30000000, "9000", c.sweep);
    EXPECT_TRUE(Measure(s));
    EXPECT_TRUE(peaks.calls.empty());
    EXPECT_EQ(Raw(1).Count(), 0);
    EXPECT_EQ(Raw(2).Count(), 0);
    // Every reply asked for was read: the next query gets its own answer.
    EXPECT_FALSE(Peer().HasPendingReply());
    // No wait ran its whole length after the Stop.
    const auto log = GoldenLog();
    const bool rsa = std::string(c.profile).find("rsa") != std::string::npos;
    if (rsa && !c.twoTraces) {
        EXPECT_TRUE(Contains(log, ":INIT:CONT ON") || Contains(log, ":INIT:CONT 1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, StopTest,
                         ::testing::Values(StopCase{"rigol-dsa815", false, false, 1000},
                                           StopCase{"rigol-dsa1030", false, false, 1000},
                                           StopCase{"rigol-rsa3030e", false, false, 1000},
                                           StopCase{"rigol-rsa3030e", false, false, 9000},
                                           StopCase{"rigol-rsa3030e", false, true, 1000},
                                           StopCase{"rigol-rsa3030e", true, false, 0},
                                           StopCase{"unit-uts3036b", false, false, 1000},
                                           StopCase{"unit-uts3036b", false, true, 1000},
                                           StopCase{"owon-xsa1036", false, false, 1000},
                                           StopCase{"owon-xsa815", false, false, 1000},
                                           StopCase{"siglent-ssa3021x-fw1293", false, false, 1000},
                                           StopCase{"siglent-ssa3021x-fw1294", false, false, 1000},
                                           StopCase{"siglent-ssa3021x-fw1395", false, false, 1000},
                                           StopCase{"siglent-ssa3021x-fw1395", false, true, 1000},
                                           StopCase{"siglent-ssa3021x-fw2111", false, false, 1000},
                                           StopCase{"siglent-ssa3021x-fw2111", false, true, 1000},
                                           StopCase{"siglent-sva1032x-fw22121", false, false, 1000},
                                           StopCase{"siglent-ssa3021x-plus-fw22123", false, false, 1000},
                                           StopCase{"siglent-sva1032x", false, false, 1000},
                                           StopCase{"siglent-sva1032x-fw22127", false, false, 1000},
                                           StopCase{"siglent-sva1032x-fw22127", false, true, 1000},
                                           StopCase{"siglent-ssa3032x-r", true, false, 0},
                                           StopCase{"siglent-ssa3032x-r-fw32260r7", true, false, 0}));

// ---- Every step kind --------------------------------------------------------------------------------

// A sequence of the rows given, measured on segment 1 of set 1.
class StepKindTest : public SequenceFixture {
  protected:
    void RunRows(std::vector<SequenceStep> rows) {
        ctx.set = 1;
        ctx.n = 1;
        ctx.segments.Count = 1;
        ctx.segments.At(1) = MakeSeg(150000, 30000000);
        ctx.raw = &Raw(1);
        ctx.rawColour = chart.Colours().Raw1;
        m.sequences.Run(SequencePlan{"Probe", std::move(rows)}, ctx);
    }
};

// Every step kind a row can name is carried out by a case of the walk or a row of its setter
// table: one row of each kind, run alone, never meets the line of an unknown step.
TEST_F(StepKindTest, EveryKindHasACaseOrASetterRow) {
    Connect("rigol-dsa815");
    Peer().SetQueryReply("*ESR", "1");
    for (int kind = 0; kind < static_cast<int>(Step::Count); ++kind) {
        SCOPED_TRACE(kind);
        MainMessagePanel().ClearMessages();
        RunRows({SequenceStep{static_cast<Step>(kind), ":SENS:SWE:POIN?", ":TRAC:DATA? TRACE2", 601}});
        EXPECT_EQ(LinesOf(sequence_text::kUnknownStep), QStringList());
    }
}

// A kind the walk does not know is not skipped in silence: a red line names the sequence, the row
// and the kind's number, the rows around it still run, and a debug build stops at it.
TEST_F(StepKindTest, AnUnknownKindIsSaidAloud) {
    Connect("rigol-dsa815");
    const std::vector<SequenceStep> steps = {rows::Write(":A"), SequenceStep{Step::Count}, rows::Write(":B")};
    EXPECT_DEBUG_DEATH(RunRows(steps), "a step kind without a case or a setter row");
#ifdef NDEBUG
    const QString line = QStringLiteral("Error: unknown sequence step, not carried out: Probe row 2, step %1")
                             .arg(static_cast<int>(Step::Count));
    EXPECT_EQ(LinesOf(sequence_text::kUnknownStep), QStringList{line});
    EXPECT_EQ(ColourOf(line), kMessageRed);
    EXPECT_EQ(GoldenLog(), (std::vector<std::string>{":A", ":B"}));
#endif
}

}  // namespace

}  // namespace quorvel
