// Analyzer faults in every phase of a measurement run, and of the peak re-measurement after it:
// what the user sees, what the run does, which data stay, and that the program works on (a
// reconnect where the link went down, then a run that measures every segment).

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

#include "analyzer_fault_fixture.h"
#include "core/message_catalogue.h"

namespace quorvel {
namespace {

// ---- Connect and identify -------------------------------------------------------------------------

struct ConnectCase {
    const char* name;
    SimFaults fault;  // switched on before Connect DSA
    bool identified;  // Rigol DSA815; otherwise reported as not supported
};

void PrintTo(const ConnectCase& c, std::ostream* os) {
    *os << c.name;
}

class ConnectFaults : public AnalyzerFaultFixture, public ::testing::WithParamInterface<ConnectCase> {};

// Connect DSA waits 1000 ms after "*IDN?" and then reads with the session's 1000 ms time-out: a
// reply within 2000 ms identifies the analyzer; none, a late one, garbage or a broken link read
// as "0" or as a reply that names no analyzer, and the device is reported as not supported.
TEST_P(ConnectFaults, IdentifiesOrReportsNotSupportedAndConnectsAgain) {
    const ConnectCase& c = GetParam();
    Sim("TCPIP0::rigol-dsa815::INSTR").SetFaults(c.fault);
    ConnectLan("rigol-dsa815");

    EXPECT_TRUE(in.sessions.AnalyzerConnected);  // the session stays open either way
    if (c.identified) {
        EXPECT_EQ(in.state.InstrumentFamily, kFamilyRigol);
        EXPECT_EQ(in.state.InstrumentModel, kModelDsa815);
        EXPECT_TRUE(dialogs.Texts().isEmpty());
    } else {
        EXPECT_EQ(in.state.InstrumentFamily, kFamilyNone);
        ASSERT_EQ(dialogs.Texts().size(), 1);
        EXPECT_TRUE(dialogs.Texts()[0].startsWith(MessageText(306))) << dialogs.Texts()[0].toStdString();
        EXPECT_TRUE(dialogs.Texts()[0].endsWith(MessageText(307)));
    }

    // The cable back in: the same button identifies the analyzer, and a run measures.
    dialogs.ClearRecords();
    Reconnect();
    EXPECT_EQ(in.state.InstrumentFamily, kFamilyRigol);
    EXPECT_EQ(in.state.InstrumentModel, kModelDsa815);
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
    LoadThreeSegments();
    m.run.Play(false);
    EXPECT_EQ(PointsPerSegment(), (std::array<int, 3>{601, 601, 601}));
}

INSTANTIATE_TEST_SUITE_P(Identify, ConnectFaults,
                         ::testing::Values(ConnectCase{"NoReply", NoReply(), false},
                                           ConnectCase{"SlowWithinWait", SlowReply(1900), true},
                                           ConnectCase{"SlowPastTimeout", SlowReply(2100), false},
                                           ConnectCase{"Garbage", GarbageReply(), false},
                                           ConnectCase{"LinkLost", LinkLost(), false},
                                           ConnectCase{"ClosedMidReply", ClosesMidReply(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Faults during a run --------------------------------------------------------------------------

// What a segment's raw trace holds after the run.
enum class Got { All, Part, None };

struct RunCase {
    const char* name;
    const char* profile;
    int fullPoints;  // a whole sweep of this analyzer
    // The fault switches on at this occurrence of a command (segment 2's) ...
    const char* armAt;
    int armOccurrence;
    SimFaults fault;
    // ... and off again at this one (nullptr: it stays; the link must be connected again).
    const char* disarmAt;
    int disarmOccurrence;
    std::array<Got, 3> got;
    std::vector<std::pair<int, int>> messages;  // catalogue number, lines of it
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

// Segment commands of each analyzer: where segment n starts, its trace query.
constexpr const char* kDsaProfile = "rigol-dsa815";
constexpr const char* kDsaStart = ":SENS:FREQ:STAR";
constexpr const char* kDsaTrace = ":TRAC:DATA? TRACE1";
constexpr const char* kSsaProfile = "siglent-ssa3021x-fw2111";
constexpr const char* kSsaStart = ":TRAC1:MODE BLAN";
constexpr const char* kSsaTrace = ":TRACe:DATA? 1";
constexpr const char* kUniTProfile = "unit-uts3036b";
constexpr const char* kUniTStart = ":SENS:FSC:SCAN1:STAR";
constexpr const char* kUniTTrace = ":FETCh:EMI1?";
constexpr const char* kFpcProfile = "rs-fpc1500";
constexpr const char* kOwonProfile = "owon-xsa1036";
constexpr const char* kFpcStart = ":SENS:SCAN:STAR";
constexpr const char* kFpcTrace = " trace1:data?";

constexpr int kWriteFailed = 373;  // the first failed write after a good one
constexpr int kReplySize = 71;     // a reply of unexpected size or value count
constexpr int kValueRead = 73;     // a value that does not convert
constexpr int kTimeoutReached = 89;

class RunFaults : public AnalyzerFaultFixture, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunFaults, RunEndsAsItShouldKeepsTheDataAndTheProgramWorksOn) {
    const RunCase& c = GetParam();
    ConnectLan(c.profile);
    ASSERT_NE(in.state.InstrumentFamily, kFamilyNone);
    LoadThreeSegments();
    MainMessagePanel().ClearMessages();
    Peer().ScheduleFaults(c.armAt, c.armOccurrence, c.fault);
    if (c.disarmAt) Peer().ScheduleFaults(c.disarmAt, c.disarmOccurrence, SimFaults{});

    m.run.Play(false);

    // The run went through all three segments and ended; the window is idle.
    EXPECT_EQ(CountOf(94), 3);
    ExpectIdle();
    EXPECT_TRUE(dialogs.Records().isEmpty()) << dialogs.Texts().join("|").toStdString();
    const std::array<int, 3> points = PointsPerSegment();
    for (size_t k = 0; k < points.size(); ++k) {
        switch (c.got[k]) {
            case Got::All:
                EXPECT_EQ(points[k], c.fullPoints) << "segment " << k + 1;
                break;
            case Got::Part:
                EXPECT_GT(points[k], 0) << "segment " << k + 1;
                EXPECT_LT(points[k], c.fullPoints) << "segment " << k + 1;
                break;
            case Got::None:
                EXPECT_EQ(points[k], 0) << "segment " << k + 1;
                break;
        }
    }
    for (const auto& [message, lines] : c.messages)
        EXPECT_EQ(CountOf(message), lines) << "message " << message << "\n" << PanelText();
    for (int message : {kWriteFailed, kReplySize, kValueRead, kTimeoutReached}) {
        const bool expected = std::any_of(c.messages.begin(), c.messages.end(),
                                          [&](const auto& m) { return m.first == message; });
        if (!expected) {
            EXPECT_EQ(CountOf(message), 0) << "message " << message << "\n" << PanelText();
        }
    }

    // The program works on: the link connected again where it went down, and the next run
    // measures every segment.
    if (!c.disarmAt) Reconnect();
    ASSERT_NE(in.state.InstrumentFamily, kFamilyNone);
    Peer().ClearScheduledFaults();
    Peer().SetFaults({});
    MainMessagePanel().ClearMessages();
    m.run.Play(false);
    EXPECT_EQ(PointsPerSegment(), (std::array<int, 3>{c.fullPoints, c.fullPoints, c.fullPoints}));
    for (int message : {kWriteFailed, kReplySize, kValueRead, kTimeoutReached})
        EXPECT_EQ(CountOf(message), 0) << "message " << message << "\n" << PanelText();
    ExpectIdle();
}

constexpr Got A = Got::All, P = Got::Part, N = Got::None;

INSTANTIATE_TEST_SUITE_P(
    Phases, RunFaults,
    ::testing::Values(
        // Segment set-up: the EMI filter query of segment 2 unanswered or garbled.
        RunCase{"DsaSetupNoReply",
                kDsaProfile,
                601,
                ":SENS:BAND:EMIF:STAT?",
                2,
                NoReply(),
                ":INIT:IMM",
                2,
                {A, A, A},
                {}},
        RunCase{"DsaSetupGarbage",
                kDsaProfile,
                601,
                ":SENS:BAND:EMIF:STAT?",
                2,
                GarbageReply(),
                ":INIT:IMM",
                2,
                {A, A, A},
                {}},
        RunCase{"DsaSetupSlowPastTimeout",
                kDsaProfile,
                601,
                ":SENS:BAND:EMIF:STAT?",
                2,
                SlowReply(1500),
                ":INIT:IMM",
                2,
                {A, A, A},
                {}},
        // The sweep wait: the link goes down while the analyzer sweeps.
        RunCase{"DsaSweepLinkLost",
                kDsaProfile,
                601,
                ":INIT:PAU",
                2,
                LinkLost(),
                nullptr,
                0,
                {A, N, N},
                {{kWriteFailed, 1}, {kReplySize, 2}}},
        // The Siglent status polls of segment 2 unanswered: the timed poll ends with 89.
        RunCase{"SsaPollNoReply",
                kSsaProfile,
                751,
                ":INIT:IMM",
                2,
                NoReply(),
                kSsaTrace,
                2,
                {A, A, A},
                {{kTimeoutReached, 1}}},
        RunCase{"SsaPollGarbage",
                kSsaProfile,
                751,
                ":INIT:IMM",
                2,
                GarbageReply(),
                kSsaTrace,
                2,
                {A, A, A},
                {{kTimeoutReached, 1}}},
        // The trace read of segment 2.
        RunCase{"DsaTraceNoReply",
                kDsaProfile,
                601,
                kDsaTrace,
                2,
                NoReply(),
                kDsaStart,
                3,
                {A, N, A},
                {{kReplySize, 1}}},
        RunCase{"DsaTraceSlowWithinTimeout",
                kDsaProfile,
                601,
                kDsaTrace,
                2,
                SlowReply(900),
                kDsaStart,
                3,
                {A, A, A},
                {}},
        RunCase{"DsaTraceSlowPastTimeout",
                kDsaProfile,
                601,
                kDsaTrace,
                2,
                SlowReply(1500),
                kDsaStart,
                3,
                {A, N, A},
                {{kReplySize, 1}}},
        RunCase{"DsaTraceTruncated",
                kDsaProfile,
                601,
                kDsaTrace,
                2,
                TruncatedBlock(),
                kDsaStart,
                3,
                {A, P, A},
                {{kReplySize, 1}}},
        RunCase{"DsaTraceGarbage",
                kDsaProfile,
                601,
                kDsaTrace,
                2,
                GarbageReply(),
                kDsaStart,
                3,
                {A, N, A},
                {{kReplySize, 1}}},
        RunCase{"DsaTraceLinkClosedMidRead",
                kDsaProfile,
                601,
                kDsaTrace,
                2,
                ClosesMidReply(),
                nullptr,
                0,
                {A, P, N},
                {{kWriteFailed, 1}, {kReplySize, 2}}},
        // This Siglent reader checks no length: the lost segment shows no message.
        RunCase{"SsaTraceNoReply", kSsaProfile, 751, kSsaTrace, 2, NoReply(), kSsaStart, 3, {A, N, A}, {}},
        RunCase{"SsaTraceGarbage",
                kSsaProfile,
                751,
                kSsaTrace,
                2,
                GarbageReply(),
                kSsaStart,
                3,
                {A, N, A},
                {{kValueRead, 1}}},
        // Segment 3's status polls get no reply: the timed poll ends with 89.
        RunCase{"SsaTraceLinkClosedMidRead",
                kSsaProfile,
                751,
                kSsaTrace,
                2,
                ClosesMidReply(),
                nullptr,
                0,
                {A, P, N},
                {{kWriteFailed, 1}, {kTimeoutReached, 1}}},
        RunCase{
            "UnitTraceNoReply", kUniTProfile, 601, kUniTTrace, 2, NoReply(), kUniTStart, 3, {A, N, A}, {}},
        RunCase{"UnitTraceGarbage",
                kUniTProfile,
                601,
                kUniTTrace,
                2,
                GarbageReply(),
                kUniTStart,
                3,
                {A, N, A},
                {{kValueRead, 1}}},
        RunCase{"FpcTraceGarbage",
                kFpcProfile,
                600,
                kFpcTrace,
                2,
                GarbageReply(),
                kFpcStart,
                3,
                {A, N, A},
                {{kValueRead, 1}}},
        // Between segments: the link is gone when segment 2 starts.
        RunCase{"DsaLinkLostBetweenSegments",
                kDsaProfile,
                601,
                kDsaStart,
                2,
                LinkLost(),
                nullptr,
                0,
                {A, N, N},
                {{kWriteFailed, 1}, {kReplySize, 2}}},
        RunCase{"UnitLinkLostBetweenSegments",
                kUniTProfile,
                601,
                kUniTStart,
                2,
                LinkLost(),
                nullptr,
                0,
                {A, N, N},
                {{kWriteFailed, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The write error box ("Show visa errors" ticked) ------------------------------------------------

// The link lost between segments with the box on: the first failed write asks Abort or Ignore.
// Abort drops the analyzer connection: the rest of the run writes nothing and shows no further
// box; the user connects again and measures.
TEST_F(AnalyzerFaultFixture, WriteErrorBoxAbortDropsTheConnectionForTheRestOfTheRun) {
    ConnectLan(kDsaProfile);
    LoadThreeSegments();
    core.settings.Show_Connection_Err_Box = true;
    dialogs.QueueAnswer(DialogButton::Abort);
    Peer().ScheduleFaults(kDsaStart, 2, LinkLost());

    m.run.Play(false);

    ASSERT_EQ(dialogs.Texts().size(), 1);
    EXPECT_EQ(dialogs.Texts()[0], MessageText(6) + QStringLiteral(":SENS:FREQ:STAR 40000000\n BFFF00A6"));
    EXPECT_FALSE(in.sessions.AnalyzerConnected);
    EXPECT_TRUE(core.settings.Show_Connection_Err_Box);  // on again after Abort
    EXPECT_EQ(CountOf(kWriteFailed), 0);
    EXPECT_EQ(CountOf(94), 3);
    EXPECT_EQ(PointsPerSegment(), (std::array<int, 3>{601, 0, 0}));
    ExpectIdle();

    dialogs.ClearRecords();
    Reconnect();
    EXPECT_TRUE(in.sessions.AnalyzerConnected);
    MainMessagePanel().ClearMessages();
    m.run.Play(false);
    EXPECT_EQ(PointsPerSegment(), (std::array<int, 3>{601, 601, 601}));
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// ---- Waits that end only on the complete bit or Stop ---------------------------------------------

struct EndlessPollCase {
    const char* name;
    const char* profile;
    int fullPoints;
    const char* sweepStart;  // segment 2's sweep command: the polls follow it
    SimFaults fault;
};

void PrintTo(const EndlessPollCase& c, std::ostream* os) {
    *os << c.name;
}

class EndlessPolls : public AnalyzerFaultFixture, public ::testing::WithParamInterface<EndlessPollCase> {};

// The R&S completion poll and the untimed Siglent "*ESR?" poll have no time-out: a silent or
// garbling analyzer keeps them polling, with "still waiting" after every 1001 polls, until the
// user's Stop, which ends the run with what was measured before.
TEST_P(EndlessPolls, StopEndsTheWaitAndKeepsTheSegmentsBefore) {
    const EndlessPollCase& c = GetParam();
    ConnectLan(c.profile);
    ASSERT_NE(in.state.InstrumentFamily, kFamilyNone);
    LoadThreeSegments();
    MainMessagePanel().ClearMessages();
    Peer().ScheduleFaults(c.sweepStart, 2, c.fault);
    // An hour of polls (1000 ms apart), then Stop.
    time.pump.After(3600 * 1000, [&] { m.run.Stop(); });

    m.run.Play(false);

    EXPECT_GE(time.clock.TickMs(), 3600u * 1000u);
    EXPECT_EQ(CountOf(88), 3);  // after polls 1001, 2002 and 3003
    EXPECT_EQ(CountOf(93), 1);  // "measurement stopped"
    EXPECT_EQ(CountOf(94), 2);  // segment 3 never started
    EXPECT_EQ(PointsPerSegment(), (std::array<int, 3>{c.fullPoints, 0, 0}));
    ExpectIdle();
    EXPECT_FALSE(core.runFlags.StopRequested);

    // The analyzer answers again: the next run measures every segment.
    Peer().SetFaults({});
    MainMessagePanel().ClearMessages();
    m.run.Play(false);
    EXPECT_EQ(PointsPerSegment(), (std::array<int, 3>{c.fullPoints, c.fullPoints, c.fullPoints}));
}

INSTANTIATE_TEST_SUITE_P(
    StatusLoops, EndlessPolls,
    ::testing::Values(EndlessPollCase{"FpcNoReply", kFpcProfile, 600, ":INIT:IMM", NoReply()},
                      EndlessPollCase{"FpcGarbage", kFpcProfile, 600, ":INIT:IMM", GarbageReply()},
                      EndlessPollCase{"SsaUntimedNoReply", "siglent-ssa3021x-fw1294", 751, ":INIT:IMM",
                                      NoReply()}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Another analyzer after a reconnect -----------------------------------------------------------

// The link goes down in segment 2 and the user connects again to the same address, where another
// analyzer now answers: the identification takes the new identity, and the next run measures with
// that family's sequence and reader. The first run's segment stays in the chart until then.
TEST_F(AnalyzerFaultFixture, AnotherAnalyzerBehindTheAddressIsIdentifiedAnew) {
    const std::string address = "192.168.7.20";
    address_ = address;
    SwapAnalyzer(kDsaProfile);
    ConnectLan(address);
    ASSERT_EQ(in.state.InstrumentFamily, kFamilyRigol);
    LoadThreeSegments();
    Peer().ScheduleFaults(kDsaStart, 2, LinkLost());
    m.run.Play(false);
    EXPECT_EQ(PointsPerSegment(), (std::array<int, 3>{601, 0, 0}));

    SwapAnalyzer(kSsaProfile);
    MainMessagePanel().ClearMessages();
    Reconnect();
    EXPECT_EQ(in.state.InstrumentFamily, kFamilySiglent);
    EXPECT_EQ(in.state.SiglentSubModel, kSiglentSsa);
    EXPECT_EQ(in.connection.MainStatus().panel3, QStringLiteral("SIG SSA 2.1.1.1"));
    EXPECT_EQ(in.connection.MainStatus().panel8, QStringLiteral("SSA3XAAQ100004"));
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
    m.run.Play(false);
    EXPECT_EQ(PointsPerSegment(), (std::array<int, 3>{751, 751, 751}));
    EXPECT_EQ(CountOf(kReplySize), 0);
    EXPECT_EQ(Peer().CommandLog().back(), kSsaTrace);

    // A device the program does not support behind the address: box 306, nothing is measured.
    SwapAnalyzer("ssg3021");
    dialogs.ClearRecords();
    Reconnect();
    EXPECT_EQ(in.state.InstrumentFamily, kFamilyNone);
    ASSERT_EQ(dialogs.Texts().size(), 1);
    EXPECT_TRUE(dialogs.Texts()[0].startsWith(MessageText(306)));
}

// ---- The re-measurement of peaks ------------------------------------------------------------------

struct RemeasureCase {
    const char* name;
    SimFaults fault;         // at the first peak's marker reading
    bool stays;              // the fault stays (the link is down)
    const char* firstLevel;  // the first peak's quasi-peak reading as listed
    const char* profile = kDsaProfile;
    const char* reading = ":CALC:MARK1:Y?";  // the query whose reply is read as the level
    bool readErrorBox = false;               // box 7 for the reading that got no reply
};

void PrintTo(const RemeasureCase& c, std::ostream* os) {
    *os << c.name;
}

class RemeasureFaults : public AnalyzerFaultFixture, public ::testing::WithParamInterface<RemeasureCase> {
  protected:
    void SetUp() override {
        AnalyzerFaultFixture::SetUp();
        Row(core.rowKeys.High, "80");
        Row(core.rowKeys.DriftSpan, "2");
        Row(core.rowKeys.QpDwellTime, "1");
        ConnectLan(GetParam().profile);
        LoadThreeSegments();
        PeakSetResults& r = m.peakResults.Set(1);
        const QStringList texts = {"1;1000.00;43.00;7.00;50.00;56.00;QPEAK;",
                                   "2;1200.00;41.00;9.00;50.00;56.00;QPEAK;"};
        for (int i = 0; i < texts.size(); ++i) {
            r.AddPeakLine(QStringLiteral("peak %1").arg(i + 1));
            r.peakTexts << texts[i];
            r.peakFreqs << texts[i].split(';')[1];
            r.peakLevels << texts[i].split(';')[2];
            r.printGrid.SetRowCount(3 + i);
        }
        r.selected = {true, true};
    }
    void Row(const QString& key, const QString& value) {
        if (!view.projectGrid.SetValueOf(key, value)) view.projectGrid.AppendRow(key, value);
    }
};

// "Measure (ignore drift)" as the run calls it after its segments: a reading that fails is no
// level ("--"), the other peak is measured, and the handler ends with its done line.
TEST_P(RemeasureFaults, AFailedReadingIsNoLevelAndTheOtherPeaksAreMeasured) {
    const RemeasureCase& c = GetParam();
    Peer().ScheduleFaults(c.reading, 1, c.fault);
    if (!c.stays) Peer().ScheduleFaults(c.reading, 2, SimFaults{});
    MainMessagePanel().ClearMessages();
    dialogs.ClearRecords();

    m.peakLists.MeasureIgnoreDrift();

    EXPECT_EQ(dialogs.Texts(), c.readErrorBox ? QStringList{MessageText(7)} : QStringList{});
    const PeakSetResults& r = m.peakResults.Set(1);
    ASSERT_EQ(r.qpLines.size(), 2);
    EXPECT_EQ(r.qpLines[0], QStringLiteral("1  [QP 120000] 1000.00kHz --> 1000.00kHz ") + c.firstLevel);
    EXPECT_EQ(LinesOf(160).size(), 1);
    EXPECT_TRUE(view.play);
    EXPECT_FALSE(view.stop);
    if (!c.stays) {
        EXPECT_TRUE(r.qpLines[1].startsWith(QStringLiteral("2  [QP 120000] 1200.00kHz --> 1200.00kHz ")));
        EXPECT_FALSE(r.qpLines[1].endsWith(QStringLiteral("--dBuV"))) << r.qpLines[1].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(MarkerReads, RemeasureFaults,
                         ::testing::Values(RemeasureCase{"NoReply", NoReply(), false, "--dBuV"},
                                           RemeasureCase{"Garbage", GarbageReply(), false, "--dBuV"},
                                           RemeasureCase{"SlowPastTimeout", SlowReply(1500), false, "--dBuV"},
                                           RemeasureCase{"LinkLost", LinkLost(), true, "--dBuV"},
                                           // The checked reader's box, and no made-up level (its "0"
                                           // converted from dBm listed about 107 dBuV).
                                           RemeasureCase{"OwonNoReply", NoReply(), false, "--dBuV",
                                                         kOwonProfile, ":CALC:MARK1:Y?", true},
                                           // The meter's "0" is its reply without a number.
                                           RemeasureCase{"UniTMeterNoReply", NoReply(), false, "--dBuV",
                                                         kUniTProfile, ":CALC:MET:POW?"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
