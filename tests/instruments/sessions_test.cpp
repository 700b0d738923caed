/*
 * Tests the resource-name helpers and InstrumentSessions against the simulated VISA library that
 * SimVisaTest loads: timeouts given on open, reuse of an open handle, the 127-character name
 * limit, serial attributes, and what closing a session or the resource manager leaves behind. Each
 * fixture test starts from a freshly reset simulator with an open resource manager and opens what
 * it needs through ConnectAnalyzer or ConnectAll.
 */
#include "sim_visa_fixture.h"

namespace quorvel {
namespace {

TEST(ResourceNameTest, SerialPortEntries) {
    struct Case {
        const char* entry;
        const char* expected;
    } const cases[] = {
        {"COM1", "ASRL1::INSTR"},
        {"COM9", "ASRL9::INSTR"},
        {"COM10", "ASRL10::INSTR"},
        {"COM11", "ASRL11::INSTR"},
        {"COM12", "ASRL12::INSTR"},
        {"COM13", "ASRL13::INSTR"},
        {"COM14", "ASRL14::INSTR"},
        {"COM15", "ASRL15::INSTR"},
        {"COM16", "ASRL16::INSTR"},
        {"COM17", "ASRL17::INSTR"},
        {"COM18", "ASRL18::INSTR"},
        {"COM19", "ASRL19::INSTR"},
        {"COM20", "ASRL20::INSTR"},
        {"LPT1", ""},
        {"COM", ""},
    };
    // Each failure is tagged with its entry; two-digit COM numbers map the same way, while LPT1
    // and a bare COM give an empty name.
    for (const auto& c : cases)
        EXPECT_EQ(SerialResourceName(QString::fromLatin1(c.entry)), QString::fromLatin1(c.expected))
            << c.entry;
    EXPECT_EQ(LanResourceName(QStringLiteral("10.0.0.7")), QStringLiteral("TCPIP0::10.0.0.7::INSTR"));
}

using SessionsTest = SimVisaTest;

TEST_F(SessionsTest, AnalyzerAndGeneratorSessionsGetTheOneSecondTimeout) {
    ConnectAll();
    // ConnectAll has opened all four sessions, so both handles here are live.
    for (ViSession session : {sessions.AnalyzerSession, sessions.GeneratorSession}) {
        ViUInt32 timeout = 0;
        ASSERT_EQ(sessions.Api().viGetAttribute(session, VI_ATTR_TMO_VALUE, &timeout), VI_SUCCESS);
        EXPECT_EQ(timeout, 1000u);
    }
    // The GPS session keeps the library's default.
    ViUInt32 gpsTimeout = 0;
    ASSERT_EQ(sessions.Api().viGetAttribute(sessions.GpsSession, VI_ATTR_TMO_VALUE, &gpsTimeout), VI_SUCCESS);
    EXPECT_NE(gpsTimeout, 1000u);
}

TEST_F(SessionsTest, OpenSessionIsReusedWhileNonZero) {
    ConnectAnalyzer();
    const ViSession first = sessions.AnalyzerSession;
    // That profile name would not open, so success here shows the open handle was kept and no new
    // open was made.
    EXPECT_EQ(sessions.OpenAnalyzerSession(QStringLiteral("TCPIP0::no-such-profile::INSTR")), VI_SUCCESS);
    EXPECT_EQ(sessions.AnalyzerSession, first);
}

TEST_F(SessionsTest, ResourceNameLongerThan127IsRefusedBeforeOpening) {
    ViSession session = 0;
    // The prefix has 8 characters and the suffix 7, so 112 letters make exactly 127.
    const QString name127 =
        QStringLiteral("TCPIP0::") + QString(127 - 15, QLatin1Char('a')) + QStringLiteral("::INSTR");
    ASSERT_EQ(name127.size(), 127);
    // At 127 the name is passed on; the simulator finds no such resource, and no red line is
    // written.
    EXPECT_EQ(sessions.OpenSession(session, name127), VI_ERROR_RSRC_NFOUND);  // reached the library
    EXPECT_EQ(RedLines(), 0);
    // One more character is refused before the library is called, leaves the handle at 0 and
    // writes one red line.
    EXPECT_EQ(sessions.OpenSession(session, name127 + QLatin1Char('x')), VI_ERROR_INV_RSRC_NAME);
    EXPECT_EQ(session, 0u);
    EXPECT_EQ(RedLines(), 1);
}

TEST_F(SessionsTest, SerialSettingsAreWrittenWithVisaNumbers) {
    ConnectAll();
    // 19200 baud and 7 data bits, with the VISA constants for even parity, two stop bits and
    // RTS/CTS flow control.
    const SerialSettings wanted{19200, 7, VI_ASRL_PAR_EVEN, VI_ASRL_STOP_TWO, VI_ASRL_FLOW_RTS_CTS};
    ASSERT_EQ(sessions.ApplySerialSettings(sessions.SerialSession, wanted), VI_SUCCESS);
    struct Expect {
        ViAttr attribute;
        ViUInt32 value;
    } const expected[] = {
        {0x3FFF0021, 19200}, {0x3FFF0022, 7}, {0x3FFF0023, 2}, {0x3FFF0024, 20}, {0x3FFF0025, 2}};
    for (const auto& e : expected) {
        ViUInt32 value = 0;  // the simulated library writes the attribute's VISA width
        ASSERT_EQ(sessions.Api().viGetAttribute(sessions.SerialSession, e.attribute, &value), VI_SUCCESS);
        // The first attribute is compared in all 32 bits, the others in their low 16, so only the
        // width the simulator writes counts.
        EXPECT_EQ(value & (e.attribute == 0x3FFF0021 ? 0xFFFFFFFFu : 0xFFFFu), e.value)
            << std::hex << e.attribute;
    }
}

TEST_F(SessionsTest, ClosingZeroesTheHandleAndClearsTheFlags) {
    ConnectAll();
    // Closing one session touches only its own handle and flags; the analyzer stays connected.
    sessions.CloseGeneratorSession();
    EXPECT_EQ(sessions.GeneratorSession, 0u);
    EXPECT_FALSE(sessions.GeneratorConnected);
    EXPECT_FALSE(sessions.GeneratorSessionOpen);
    EXPECT_TRUE(sessions.AnalyzerConnected);

    const ViSession analyzer = sessions.AnalyzerSession;
    // Closing the manager zeroes every session still open and clears their connected flags, while
    // GPS connecting is allowed again.
    sessions.CloseResourceManager();
    EXPECT_EQ(sessions.ResourceManagerSession, 0u);
    EXPECT_EQ(sessions.AnalyzerSession | sessions.GpsSession | sessions.SerialSession, 0u);
    EXPECT_FALSE(sessions.AnalyzerConnected || sessions.GpsConnected || sessions.RelayConnected);
    EXPECT_TRUE(sessions.GpsConnectAllowed);
    // The old handle is really closed.
    ViUInt32 count = 0;
    // A write on the saved handle must fail.
    EXPECT_NE(sessions.Api().viWrite(analyzer, reinterpret_cast<ViConstBuf>("*CLS"), 4, &count), VI_SUCCESS);
}

// The close reports each session's status once: a session or manager that is not open gives
// nothing, and the shut-down reports nothing for it.
TEST_F(SessionsTest, ClosingGivesTheStatusOnlyOfWhatWasOpen) {
    ConnectAll();
    // The first close returns the status; the second finds nothing open.
    EXPECT_EQ(sessions.CloseSerialSession(), std::optional<ViStatus>(VI_SUCCESS));
    EXPECT_EQ(sessions.CloseSerialSession(), std::nullopt);
    const ViSession gps = sessions.GpsSession;
    EXPECT_EQ(sessions.CloseResourceManager(), std::optional<ViStatus>(VI_SUCCESS));
    EXPECT_EQ(sessions.CloseResourceManager(), std::nullopt);
    // The analyzer's handle was zeroed with the manager, so closing it reports nothing.
    EXPECT_EQ(sessions.CloseAnalyzerSession(), std::nullopt);
    // The GPS session went with its manager.
    ViUInt32 count = 0;
    EXPECT_NE(sessions.Api().viWrite(gps, reinterpret_cast<ViConstBuf>("x"), 1, &count), VI_SUCCESS);
}

}  // namespace
}  // namespace quorvel
