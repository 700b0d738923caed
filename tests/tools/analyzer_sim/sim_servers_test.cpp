/*
 * Drives the simulator's two network front ends, a raw SCPI line server and a VXI-11 server with
 * its portmapper, through real loopback sockets. Each test wraps a SimInstrument in a server
 * started with port 0, reads back the port it reports and connects a client. That client is the
 * Socket helper for text lines, the Call helper for ONC RPC over record-marked TCP, or a bare UDP
 * datagram. Checks cover both the bytes the client receives and the commands the instrument
 * logged.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/visa/xdr.h"
#include "raw_scpi_server.h"
#include "sim_instrument.h"
#include "sim_profile.h"
#include "vxi11_server.h"

namespace quorvel {
namespace {

using visa::ReadRecord;
using visa::WriteRecord;
using visa::XdrReader;
using visa::XdrWriter;

// Minimal TCP client to a loopback port. A failed connect is recorded instead of asserted, so the
// test checks connected() itself, and the destructor closes the descriptor.
class Socket {
  public:
    explicit Socket(std::uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Socket() { ::close(fd_); }
    int fd() const { return fd_; }
    bool connected() const { return connected_; }
    // The assertion ends only this call on failure, not the whole test.
    void Send(const std::string& bytes) { ASSERT_TRUE(SendAll(fd_, bytes.data(), bytes.size())); }
    // Reads until a line feed; gives up (empty) after a generous bound so a broken server fails the test.
    std::string ReadLine() {
        std::string line;
        char c;
        while (line.empty() || line.back() != '\n') {
            pollfd waitFor{fd_, POLLIN, 0};
            // One byte per recv means nothing past the line feed is consumed, and each byte may
            // wait up to 10 s. A time-out or end of stream returns whatever was read, so a closed
            // connection with no reply gives "".
            if (::poll(&waitFor, 1, 10000) <= 0 || ::recv(fd_, &c, 1, 0) != 1) return line;
            line += c;
        }
        return line;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

TEST(RawScpiServer, AnswersQueriesLineByLineAndLogsCommands) {
    SimInstrument instrument(*FindSimProfile("owon-xsa1036"));
    RawScpiServer server(instrument);
    ASSERT_TRUE(server.Start(0));
    Socket client(server.Port());
    ASSERT_TRUE(client.connected());
    // Two commands in one packet, the second a query: only the query answers.
    client.Send(":SWE:POIN 375\n*IDN?\n");
    // Only the query answers; the :SWE:POIN setter in the same packet produces no line.
    EXPECT_EQ(client.ReadLine(), "OWON,XSA1036-TG,2052004,V3.3.0\r\n");
    client.Send(":SWE:POIN?\n");
    EXPECT_EQ(client.ReadLine(), "375\r\n");
    const std::vector<std::string> expected = {":SWE:POIN 375", "*IDN?", ":SWE:POIN?"};
    // Commands reach the log without terminators and in arrival order, including both commands
    // from one packet.
    EXPECT_EQ(instrument.CommandLog(), expected);
    server.Stop();
}

TEST(RawScpiServer, ClosedLinkDropsTheConnection) {
    SimInstrument instrument(*FindSimProfile("rigol-dsa815"));
    RawScpiServer server(instrument);
    ASSERT_TRUE(server.Start(0));
    Socket client(server.Port());
    SimFaults faults;
    faults.linkClosed = true;
    // The fault is set after connecting, so the server must drop a connection that is already
    // open.
    instrument.SetFaults(faults);
    client.Send("*IDN?\n");
    EXPECT_EQ(client.ReadLine(), "");  // end of stream, no reply
}

// A minimal ONC RPC client: one call, one reply, the reply's results returned after its header.
std::string Call(int fd, std::uint32_t xid, std::uint32_t program, std::uint32_t version,
                 std::uint32_t procedure, const std::string& arguments, std::uint32_t* acceptStat) {
    XdrWriter call;
    // ONC RPC call header: xid, message type CALL (0), RPC version 2, program, version and
    // procedure, then empty credential and verifier (flavor 0, length 0 each).
    for (std::uint32_t word : {xid, 0u, 2u, program, version, procedure, 0u, 0u, 0u, 0u}) call.U32(word);
    EXPECT_TRUE(WriteRecord(fd, call.Bytes() + arguments));
    std::string record;
    EXPECT_TRUE(ReadRecord(fd, record));
    XdrReader reply(record);
    std::uint32_t replyXid = 0, type = 0, state = 0, flavor = 0;
    std::string verifier;
    // The reply must read as xid, message type, reply state, verifier flavor and body, then the
    // accept status, which is passed back to the caller.
    EXPECT_TRUE(reply.U32(replyXid) && reply.U32(type) && reply.U32(state) && reply.U32(flavor) &&
                reply.Opaque(verifier) && reply.U32(*acceptStat));
    EXPECT_EQ(replyXid, xid);
    // Type 1 is REPLY and state 0 is an accepted call; the results after the accept status are
    // returned raw.
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(state, 0u);
    return std::string(reply.Rest());
}

TEST(Vxi11Server, PortmapperNamesTheCorePortAndALinkCarriesAQuery) {
    SimInstrument instrument(*FindSimProfile("siglent-ssa3021x"));
    Vxi11Server server(instrument);
    ASSERT_TRUE(server.Start(0, 0));
    std::uint32_t stat = 99;

    Socket portmapper(server.PortmapperPort());
    XdrWriter getPort;
    // GETPORT arguments: the VXI-11 core program, version 1, protocol 6 (TCP) and port 0.
    for (std::uint32_t word : {0x0607AFu, 1u, 6u, 0u}) getPort.U32(word);
    // Program 100000, version 2, procedure 3 is the portmapper's GETPORT.
    const std::string portBytes = Call(portmapper.fd(), 7, 100000, 2, 3, getPort.Bytes(), &stat);
    XdrReader port(portBytes);
    std::uint32_t corePort = 0;
    ASSERT_EQ(stat, 0u);
    ASSERT_TRUE(port.U32(corePort));
    EXPECT_EQ(corePort, server.CorePort());
    // Another program is not registered: port 0.
    XdrWriter other;
    for (std::uint32_t word : {0x0607B1u, 1u, 6u, 0u}) other.U32(word);
    const std::string noneBytes = Call(portmapper.fd(), 8, 100000, 2, 3, other.Bytes(), &stat);
    XdrReader none(noneBytes);
    std::uint32_t zero = 1;
    ASSERT_TRUE(none.U32(zero));
    EXPECT_EQ(zero, 0u);

    Socket core(static_cast<std::uint16_t>(corePort));
    XdrWriter create;
    create.U32(1);  // client id
    create.U32(0);  // no lock
    create.U32(0);
    create.Opaque("inst0");
    // Procedure 10 is create_link, whose reply gives the error, link id, abort port and maximum
    // receive size.
    const std::string createdBytes = Call(core.fd(), 1, 0x0607AF, 1, 10, create.Bytes(), &stat);
    XdrReader created(createdBytes);
    std::uint32_t error = 1, link = 0, abortPort = 0, maxReceive = 0;
    ASSERT_TRUE(created.U32(error) && created.U32(link) && created.U32(abortPort) && created.U32(maxReceive));
    EXPECT_EQ(error, 0u);
    EXPECT_GT(maxReceive, 0u);

    XdrWriter write;
    // device_write (procedure 11) takes the link, I/O timeout 1000 ms, lock timeout 0 and flags;
    // size 6 is the length of "*IDN?\n".
    for (std::uint32_t word : {link, 1000u, 0u, 8u}) write.U32(word);  // flags: END
    write.Opaque("*IDN?\n");
    const std::string writtenBytes = Call(core.fd(), 2, 0x0607AF, 1, 11, write.Bytes(), &stat);
    XdrReader written(writtenBytes);
    std::uint32_t size = 0;
    ASSERT_TRUE(written.U32(error) && written.U32(size));
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(size, 6u);

    // A read smaller than the reply ends on the request count, the next one on END.
    auto read = [&](std::uint32_t xid, std::uint32_t count, std::uint32_t& reason, std::string& data) {
        XdrWriter args;
        for (std::uint32_t word : {link, count, 0u, 0u, 0u, 0u}) args.U32(word);
        const std::string resultBytes = Call(core.fd(), xid, 0x0607AF, 1, 12, args.Bytes(), &stat);
        XdrReader result(resultBytes);
        std::uint32_t readError = 99;
        EXPECT_TRUE(result.U32(readError) && result.U32(reason) && result.Opaque(data));
        return readError;
    };
    std::uint32_t reason = 0;
    std::string first, rest;
    // Asking for 8 bytes of the identity stops on the request count, and the remainder follows
    // with END.
    EXPECT_EQ(read(3, 8, reason, first), 0u);
    EXPECT_EQ(reason, visa::kVxi11ReasonRequestCount);
    EXPECT_EQ(read(4, 1000, reason, rest), 0u);
    EXPECT_EQ(reason, visa::kVxi11ReasonEnd);
    EXPECT_EQ(first + rest, "Siglent Technologies,SSA3021X,SSA3XAAQ123456,3.2.2.5.1R2\n");
    // Nothing pending and no time to wait: the I/O time-out error.
    EXPECT_EQ(read(5, 1000, reason, rest), visa::kVxi11IoTimeout);

    XdrWriter destroy;
    destroy.U32(link);
    // Procedure 23 is destroy_link; destroying the same link again gives the invalid-link error.
    const std::string destroyedBytes = Call(core.fd(), 6, 0x0607AF, 1, 23, destroy.Bytes(), &stat);
    XdrReader destroyed(destroyedBytes);
    ASSERT_TRUE(destroyed.U32(error));
    EXPECT_EQ(error, 0u);
    const std::string againBytes = Call(core.fd(), 7, 0x0607AF, 1, 23, destroy.Bytes(), &stat);
    XdrReader again(againBytes);
    ASSERT_TRUE(again.U32(error));
    EXPECT_EQ(error, visa::kVxi11InvalidLink);
    // Link management does not reach the instrument; only the written query is logged.
    EXPECT_EQ(instrument.CommandLog(), std::vector<std::string>{"*IDN?"});
    server.Stop();
}

TEST(Vxi11Server, PortmapperAlsoAnswersOverUdp) {
    SimInstrument instrument(*FindSimProfile("rigol-dsa815"));
    Vxi11Server server(instrument);
    ASSERT_TRUE(server.Start(0, 0));
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.PortmapperPort());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    XdrWriter call;
    // Over UDP the call goes as one datagram without record marking: the RPC header followed
    // directly by the GETPORT arguments.
    for (std::uint32_t word : {42u, 0u, 2u, 100000u, 2u, 3u, 0u, 0u, 0u, 0u, 0x0607AFu, 1u, 6u, 0u})
        call.U32(word);
    ASSERT_EQ(::sendto(fd, call.Bytes().data(), call.Bytes().size(), 0, reinterpret_cast<sockaddr*>(&address),
                       sizeof address),
              static_cast<ssize_t>(call.Bytes().size()));
    pollfd waitFor{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&waitFor, 1, 10000), 1);
    char buffer[256];
    const ssize_t received = ::recv(fd, buffer, sizeof buffer, 0);
    ::close(fd);
    // xid, REPLY, accepted, null verifier, SUCCESS, then the port.
    ASSERT_EQ(received, 28);
    XdrReader reply(std::string_view(buffer, 28));
    std::uint32_t words[7] = {};
    for (auto& word : words) ASSERT_TRUE(reply.U32(word));
    EXPECT_EQ(words[0], 42u);
    EXPECT_EQ(words[1], 1u);
    EXPECT_EQ(words[5], 0u);
    EXPECT_EQ(words[6], server.CorePort());
}

}  // namespace
}  // namespace quorvel
