// SOCKET sessions against a loopback peer, through the VISA entry points.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/visa/socket_session.h"
#include "platform/visa/visa_api.h"
#include "test_peers.h"

namespace quorvel::visa {
namespace {

using test::LoopbackServer;

// Each test gets a fresh default resource manager in SetUp, which TearDown closes again.
class VisaSocket : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(viOpenDefaultRM(&rm_), VI_SUCCESS); }
    void TearDown() override { viClose(rm_); }

    // Builds a SOCKET resource name from the server's free port and sets a 200 ms timeout so the
    // timeout tests finish quickly. It uses EXPECT rather than ASSERT because gtest's ASSERT
    // macros only work in functions that return void.
    ViSession Open(const LoopbackServer& server) {
        ViSession vi = 0;
        std::string name = "TCPIP0::127.0.0.1::" + std::to_string(server.Port()) + "::SOCKET";
        EXPECT_EQ(viOpen(rm_, name.c_str(), 0, 0, &vi), VI_SUCCESS);
        EXPECT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 200), VI_SUCCESS);
        return vi;
    }
    static ViStatus Write(ViSession vi, const std::string& text) {
        ViUInt32 n = 0;
        return viWrite(vi, reinterpret_cast<ViConstBuf>(text.data()), static_cast<ViUInt32>(text.size()), &n);
    }
    // Sizes the buffer to count and trims it to the n bytes viRead reported, so text holds
    // whatever arrived even when the status is an error or a timeout.
    static ViStatus Read(ViSession vi, ViUInt32 count, std::string* text) {
        std::string buffer(count, '\0');
        ViUInt32 n = 0;
        ViStatus s = viRead(vi, reinterpret_cast<ViPBuf>(buffer.data()), count, &n);
        *text = buffer.substr(0, n);
        return s;
    }

    ViSession rm_ = 0;
};

TEST_F(VisaSocket, QueryEndsAtTheReplysLineFeed) {
    // Both lines go out in one send, and the read must stop after the first line feed. The final
    // ReadLine keeps the connection open until the server's destructor shuts it down, so the
    // client never sees the peer close during the test.
    LoopbackServer server([](int fd) {
        if (test::ReadLine(fd) == "*IDN?\n")
            test::SendAll(fd, "Rigol Technologies,DSA815,DSA8A1,00.01\nSECOND\n");
        test::ReadLine(fd);
    });
    ViSession vi = Open(server);
    ASSERT_EQ(Write(vi, "*IDN?\n"), VI_SUCCESS);
    std::string reply;
    EXPECT_EQ(Read(vi, 2048, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, "Rigol Technologies,DSA815,DSA8A1,00.01\n");
    // What came in the same packet after the first message is the next read's.
    EXPECT_EQ(Read(vi, 2048, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, "SECOND\n");
}

TEST_F(VisaSocket, LineFeedsInsideABinaryBlockDoNotEndTheReply) {
    // A definite-length block: '#', one digit saying the length has 2 digits, then 12 data bytes
    // that contain three line feeds. Only the line feed after them, at index 16 of the 17 bytes,
    // ends the reply.
    static constexpr char kBlock[] = "#212\n\x01\x02\n\n\x03\x04\x05\x06\x07\x08\x09\n";
    const std::string block(kBlock, sizeof kBlock - 1);
    LoopbackServer server([&](int fd) {
        test::ReadLine(fd);
        // The first 6 bytes carry the header, the first line feed inside the data and one more
        // byte, so the reader must keep its block state across separate receives.
        test::SendAll(fd, block.substr(0, 6));  // split across packets, too
        test::SendAll(fd, block.substr(6));
        test::ReadLine(fd);
    });
    ViSession vi = Open(server);
    ASSERT_EQ(Write(vi, ":TRAC:DATA? TRACE1\n"), VI_SUCCESS);
    std::string reply;
    EXPECT_EQ(Read(vi, 2048, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, block);
}

// An 11-byte reply goes into a 4-byte buffer. The read returns VI_SUCCESS_MAX_CNT with "0123", and
// the remaining 7 bytes are kept for the next read.
TEST_F(VisaSocket, FullBufferGivesMaxCountAndKeepsTheRest) {
    LoopbackServer server([](int fd) {
        test::SendAll(fd, "0123456789\n");
        test::ReadLine(fd);
    });
    ViSession vi = Open(server);
    std::string reply;
    EXPECT_EQ(Read(vi, 4, &reply), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(reply, "0123");
    EXPECT_EQ(Read(vi, 100, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, "456789\n");
}

// With END suppressed, the line feed no longer ends the read. The enabled termination character \r
// ends it instead and is kept in the reply, while "\nX" is left unread.
TEST_F(VisaSocket, TerminationCharacterWhenEndIsSuppressed) {
    LoopbackServer server([](int fd) {
        test::SendAll(fd, "12.5\r\nX");
        test::ReadLine(fd);
    });
    ViSession vi = Open(server);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_SUPPRESS_END_EN, VI_TRUE), VI_SUCCESS);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR, '\r'), VI_SUCCESS);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE), VI_SUCCESS);
    std::string reply;
    EXPECT_EQ(Read(vi, 100, &reply), VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(reply, "12.5\r");
}

// The peer reads but never sends, so after the 200 ms timeout the read returns VI_ERROR_TMO with
// no bytes.
TEST_F(VisaSocket, SilentPeerTimesOut) {
    LoopbackServer server([](int fd) { test::ReadLine(fd); });
    ViSession vi = Open(server);
    std::string reply;
    EXPECT_EQ(Read(vi, 100, &reply), VI_ERROR_TMO);
    EXPECT_EQ(reply, "");
}

// The peer sends four bytes and then shuts down both directions. The read must hand back those
// bytes together with VI_ERROR_CONN_LOST, not a timeout.
TEST_F(VisaSocket, PeerClosingMidReplyLosesTheConnection) {
    LoopbackServer server([](int fd) {
        test::SendAll(fd, "PART");
        ::shutdown(fd, SHUT_RDWR);
    });
    ViSession vi = Open(server);
    std::string reply;
    EXPECT_EQ(Read(vi, 100, &reply), VI_ERROR_CONN_LOST);
    EXPECT_EQ(reply, "PART");
    // Writing to the closed connection is an error status, not a SIGPIPE.
    ViStatus status = VI_SUCCESS;
    // Up to 50 writes of 64 KiB are tried, because the first ones may still land in the system's
    // send buffer and the error shows only once the shutdown has been noticed. Reaching the check
    // at all means no SIGPIPE ended the process.
    for (int i = 0; i < 50 && status == VI_SUCCESS; ++i) status = Write(vi, std::string(65536, 'x'));
    EXPECT_TRUE(status == VI_ERROR_CONN_LOST || status == VI_ERROR_IO) << std::hex << status;
}

// The server in the inner block is destroyed before viOpen, so its port has no listener. vi starts
// at 99 to show that a failed viOpen sets it to 0.
TEST_F(VisaSocket, NobodyListeningIsResourceNotFound) {
    uint16_t port;
    {
        LoopbackServer gone([](int) {});
        port = gone.Port();
    }
    ViSession vi = 99;
    std::string name = "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET";
    EXPECT_EQ(viOpen(rm_, name.c_str(), 0, 0, &vi), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(vi, 0u);
}

// A reply that came after its read gave up waits in the system's socket buffer; the flush before
// the next query drops it, or that query's answer and every later one would be one behind.
TEST(VisaSocketSession, FlushDropsALateReplyWaitingInTheSystemsBuffer) {
    // A connected Unix socket pair: the session reads and writes fds[0], and the test plays the
    // instrument on fds[1].
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    SocketSession session(fds[0], "TCPIP0::127.0.0.1::5025::SOCKET", 0);
    ASSERT_EQ(session.SetAttribute(VI_ATTR_TMO_VALUE, 200), VI_SUCCESS);
    // These bytes are written before the flush, so they sit unread in the system's buffer for
    // fds[0].
    const std::string late = "-61.5\n#14ab\n";  // a late reading and a late block's start
    ASSERT_EQ(::write(fds[1], late.data(), late.size()), static_cast<ssize_t>(late.size()));

    // Asks for both the session's own read buffer and the lower-level input buffer to be
    // discarded.
    EXPECT_EQ(session.Flush(VI_READ_BUF_DISCARD | VI_IO_IN_BUF_DISCARD), VI_SUCCESS);

    const std::string fresh = "-42.0\n";
    ASSERT_EQ(::write(fds[1], fresh.data(), fresh.size()), static_cast<ssize_t>(fresh.size()));
    uint8_t buffer[64];
    uint32_t got = 0;
    // Only fresh comes back, so no byte of the late reading or of the late block's start reached
    // this read.
    EXPECT_EQ(session.Read(buffer, sizeof buffer, &got), VI_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), got), fresh);
    ::close(fds[1]);
}

// "#13" announces one length digit and 3 data bytes, so the three line feeds after it are data and
// the fourth, at index 6, ends the message. "#0" starts an indefinite block that its first line
// feed ends. "#2" followed by a line feed is no valid header, and that line feed ends the message.
// "#10" is an empty block, and the line feed after it ends it.
TEST(VisaScpiMessageTracker, EndsAtTheLineFeedOutsideBlocks) {
    struct Case {
        std::string bytes;
        size_t endAt;  // index of the ending line feed
    } cases[] = {
        {"ABC\n", 3},
        {std::string("#13\n\n\n\n", 7), 6},
        {"#0abc\n", 5},                // indefinite block: first line feed
        {"#2\n", 2},                   // malformed header
        {std::string("#10\n", 4), 3},  // empty block
    };
    for (const Case& c : cases) {
        ScpiMessageTracker t;
        size_t end = std::string::npos;
        // Bytes are fed one at a time, and the loop stops at the first byte for which Feed reports
        // the end, so a later line feed cannot overwrite end.
        for (size_t i = 0; i < c.bytes.size() && end == std::string::npos; ++i)
            if (t.Feed(static_cast<uint8_t>(c.bytes[i]))) end = i;
        EXPECT_EQ(end, c.endAt) << c.bytes;
    }
}

}  // namespace
}  // namespace quorvel::visa
