// A requested trace of each simulated analyzer family arrives in the raw series, read through the
// simulated VISA library the way the program reads a real analyzer.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/message_catalogue.h"
#include "core/run_flags.h"
#include "core/virtual_clock.h"
#include "instruments/trace_session.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/ui/chart_widget.h"
#include "sim_visa_fixture.h"

namespace quorvel {
namespace {

using K = TraceReaderKind;

struct FamilyCase {
    const char* name;
    const char* resource;
    const char* query;
    K kind;
    int family;
    int model;
    int points;
    bool bigEndianBlock;
    int siglentSubModel;
    double levelAdded;  // the simulated analyzers send dBm
};

const FamilyCase kFamilies[] = {
    {"RigolDsaBigEndian", "TCPIP0::rigol-dsa815::INSTR", ":TRAC:DATA? TRACE1", K::Rigol, 1, 815, 601, true, 0,
     0},
    {"RigolDsaLittleEndian", "TCPIP0::rigol-dsa815-fw118::INSTR", ":TRAC:DATA? TRACE1", K::Rigol, 1, 815, 601,
     false, 0, 0},
    {"RigolRsa", "TCPIP0::rigol-rsa3030e::INSTR", ":TRAC:DATA? TRACE1", K::Rigol, 1, 5000, 801, false, 0, 0},
    {"SiglentSsa", "TCPIP0::siglent-ssa3021x::INSTR", ":TRACe:DATA? 1", K::SiglentSsaDbm, 2, 0, 751, false, 1,
     kDbmToDbuv},
    {"SiglentSva", "TCPIP0::siglent-sva1032x::INSTR", ":TRACe:DATA? 1", K::SiglentDbm, 2, 0, 751, false, 2,
     kDbmToDbuv},
    {"RsFpc", "TCPIP0::rs-fpc1500::INSTR", ":TRAC:DATA? TRACE1", K::Fpc, 4, 0, 600, false, 0, 0},
    {"Owon", "TCPIP0::owon-xsa1036::INSTR", ":TRAC:DATA? TRACE1", K::Owon, 6, 0, 601, false, 0, kDbmToDbuv},
    {"Unit", "TCPIP0::unit-uts3036b::INSTR", ":FETCh:EMI1?", K::UniT, 9, 0, 601, false, 0, kDbmToDbuv},
};

class SimTraceTest : public SimVisaTest, public ::testing::WithParamInterface<FamilyCase> {
  protected:
    TraceReadResult RequestAndRead(const FamilyCase& c) {
        state.InstrumentFamily = c.family;
        state.InstrumentModel = c.model;
        state.SweepPoints = c.points;
        state.RigolBigEndianBlock = c.bigEndianBlock;
        state.SiglentSubModel = c.siglentSubModel;
        state.FirmwareVersion = 302020501;
        io.WriteAnalyzer(c.query);
        return ReadShown(c.kind, c.kind == K::SiglentSsaDbm ? 1 : 0);
    }

    // Reads into the raw series and shows what the reader has to tell, as a run does.
    TraceReadResult ReadShown(K kind, int lengthCheckFlag = 0) {
        const TraceReadResult result = readers.Read(kind, chart.Series(ChartRole::Raw1), chart.Colours().Raw1,
                                                    kStart, kStop, lengthCheckFlag);
        for (const MessageLine& line : result.panelLines)
            MainMessagePanel().AddMessage(line.colour, line.text);
        if (result.boxMessage != 0)
            AppDialogs().MessageDlg(MessageText(result.boxMessage), DialogKind::Error, buttons::kOk);
        return result;
    }

    static constexpr qint64 kStart = 150000;
    static constexpr qint64 kStop = 30000000;
    VirtualWaits waits;  // OWON writes are paced by 500 ms
    ChartModel chart;
    RunFlags flags;
    TraceReaders readers{sessions, state, settings, flags};
};

TEST_P(SimTraceTest, RequestedTraceArrivesInTheRawSeries) {
    const FamilyCase& c = GetParam();
    ConnectAnalyzer(c.resource);
    RequestAndRead(c);

    const ChartSeries& raw = chart.Series(ChartRole::Raw1);
    ASSERT_EQ(raw.Count(), c.points);
    EXPECT_EQ(raw.XValue(0), 150.0);
    EXPECT_NEAR(raw.XValue(c.points - 1), 30000.0, 1e-6);
    EXPECT_EQ(RedLines(), 0);
    // The simulated trace peaks at -30 dBm over a noise floor near -95 dBm.
    const auto& ys = raw.YValues();
    EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), -30.0 + c.levelAdded, 0.5);
    EXPECT_GT(*std::min_element(ys.begin(), ys.end()), -105.0 + c.levelAdded);

    // And the chart shows it: one graph, over the segment's span, with the peak in view.
    ChartWidget view(chart);
    view.resize(1200, 600);
    view.Refresh();
    ASSERT_NE(view.GraphOf(ChartRole::Raw1), nullptr);
    EXPECT_EQ(view.ShownGraphCount(), 1);
    bool found = false;
    const QCPRange keys = view.GraphOf(ChartRole::Raw1)->getKeyRange(found);
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(keys.lower, 150.0);
    EXPECT_NEAR(keys.upper, 30000.0, 1e-6);
    if (qEnvironmentVariableIsSet("QV_SNAPSHOT_DIR"))
        view.grab().save(qEnvironmentVariable("QV_SNAPSHOT_DIR") + "/" + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Families, SimTraceTest, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

// The list forms of the other modes: the analyzer is switched first, as the set-up does.
TEST_F(SimTraceTest, ModeListsArriveInTheRawSeries) {
    const struct {
        const char* name;
        const char* resource;
        const char* mode;  // ":INST:SEL" word, or nullptr
        const char* query;
        K kind;
        int points;
    } cases[] = {
        {"RigolRealtime", "TCPIP0::rigol-rsa3030e::INSTR", "RTSA", ":TRAC:DATA? TRACE1", K::RigolRealtime,
         801},
        {"RigolEmi", "TCPIP0::rigol-rsa3030e::INSTR", "EMI", ":TRAC:DATA? TRACE1", K::RigolEmi, 801},
        {"SiglentRealtime", "TCPIP0::siglent-ssa3021x::INSTR", "RTSA", ":TRACe:DATA? 1", K::SiglentRealtime,
         800},
        {"UnitEmi", "TCPIP0::unit-uts3036b::INSTR", nullptr, ":FETCh:EMI1?", K::UniTEmi, 601},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectAnalyzer(c.resource);
        if (c.mode) io.WriteAnalyzer(QStringLiteral(":INST:SEL ") + QLatin1String(c.mode));
        state.SweepPoints = c.points;
        io.WriteAnalyzer(QLatin1String(c.query));
        ChartSeries& raw = chart.Series(ChartRole::Raw1);
        raw.Clear();
        const TraceReadResult result = ReadShown(c.kind);
        EXPECT_EQ(result.count, c.points);
        ASSERT_EQ(raw.Count(), c.points);
        EXPECT_NEAR(raw.XValue(c.points - 1), 30000.0, 1e-6);
        EXPECT_EQ(RedLines(), 0);                  // the Siglent real-time reply is its 11200 bytes
        io.WriteAnalyzer(QStringLiteral("*RST"));  // back to the swept mode for the other tests
        sessions.CloseAnalyzerSession();
    }
}

TEST_F(SimTraceTest, MaxHoldKeepsTheFirstSweepWhereItWasHigher) {
    const FamilyCase& c = kFamilies[0];
    ConnectAnalyzer(c.resource);
    RequestAndRead(c);
    const std::vector<double> first = chart.Series(ChartRole::Raw1).YValues();
    flags.MaxHoldOn = true;
    io.WriteAnalyzer(":INIT:IMM");  // a new sweep: other noise
    RequestAndRead(c);
    const std::vector<double>& held = chart.Series(ChartRole::Raw1).YValues();
    ASSERT_EQ(held.size(), first.size());
    int raised = 0;
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_GE(held[i], first[i]);
        raised += held[i] > first[i];
    }
    EXPECT_GT(raised, 0);
}

TEST_F(SimTraceTest, BlockFaultsOfTheSimulator) {
    const FamilyCase& c = kFamilies[0];
    ConnectAnalyzer(c.resource);

    Fault(c.resource, "nan_value", 1);
    RequestAndRead(c);
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), 300);  // the points before the NaN
    ASSERT_EQ(dialogs.Records().size(), 1);
    EXPECT_EQ(dialogs.Records()[0].text, MessageText(5));
    Fault(c.resource, "nan_value", 0);

    chart.Series(ChartRole::Raw1).Clear();
    Fault(c.resource, "truncated_block", 1);
    RequestAndRead(c);
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), 300);
    EXPECT_EQ(RedLines(), 1);
    Fault(c.resource, "truncated_block", 0);

    // Padding after the block is no data; the whole padded reply is read, nothing is left over.
    chart.Series(ChartRole::Raw1).Clear();
    Fault(c.resource, "overlong_reply", 3600);
    RequestAndRead(c);
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), 601);
    EXPECT_EQ(RedLines(), 2);
    Fault(c.resource, "overlong_reply", 0);
    EXPECT_EQ(io.WriteAnalyzer("*IDN?"), VI_SUCCESS);
    EXPECT_TRUE(io.ReadAnalyzer(ConnectedTest::Required).Text().startsWith("Rigol Technologies,DSA815"));
}

TEST_F(SimTraceTest, NoReplyWritesNothing) {
    const FamilyCase& c = kFamilies[3];  // Siglent SSA, length checked
    ConnectAnalyzer(c.resource);
    Fault(c.resource, "no_reply", 1);
    sessions.SetSessionTimeout(sessions.AnalyzerSession, VI_TMO_IMMEDIATE);
    const TraceReadResult result = RequestAndRead(c);
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(chart.Series(ChartRole::Raw1).Count(), 0);
    EXPECT_EQ(RedLines(), 1);  // message 71
}

TEST_F(SimTraceTest, ListNaNBecomesAGap) {
    const FamilyCase& c = kFamilies[6];  // OWON, conversion errors not caught
    ConnectAnalyzer(c.resource);
    Fault(c.resource, "nan_value", 1);
    const TraceReadResult result = RequestAndRead(c);
    EXPECT_FALSE(result.conversionError);
    ASSERT_EQ(chart.Series(ChartRole::Raw1).Count(), 601);
    EXPECT_TRUE(chart.Series(ChartRole::Raw1).IsNull(300));
}

}  // namespace
}  // namespace quorvel
