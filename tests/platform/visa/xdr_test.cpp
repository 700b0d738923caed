// The shared XDR/ONC RPC codec: byte layouts written out by hand, record marking in pieces, and
// replies that are not what a caller expects.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/visa/xdr.h"

namespace quorvel::visa {
namespace {

std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(Xdr, WordsAreBigEndianAndOpaqueIsPaddedToFourBytes) {
    XdrWriter w;
    w.U32(0x0607AF);
    w.Opaque("inst0");
    w.Opaque("");
    EXPECT_EQ(w.Bytes(), Bytes({0, 6, 7, 0xAF, 0, 0, 0, 5, 'i', 'n', 's', 't', '0', 0, 0, 0, 0, 0, 0, 0}));

    XdrReader r(w.Bytes());
    uint32_t word = 0;
    std::string text = "x";
    std::string_view empty = "x";
    ASSERT_TRUE(r.U32(word) && r.Opaque(text) && r.Opaque(empty));
    EXPECT_EQ(word, 0x0607AFu);
    EXPECT_EQ(text, "inst0");
    EXPECT_TRUE(empty.empty());
    EXPECT_FALSE(r.U32(word));  // at the end
}

TEST(Xdr, ShortDataFailsAndLeavesThePosition) {
    // An opaque announcing 8 bytes with only 4 there, then nothing.
    XdrReader r(Bytes({0, 0, 0, 8, 'a', 'b', 'c', 'd'}));
    std::string data;
    EXPECT_FALSE(r.Opaque(data));
    uint32_t length = 0;
    ASSERT_TRUE(r.U32(length));  // the failed read consumed nothing
    EXPECT_EQ(length, 8u);
    XdrReader three(Bytes({1, 2, 3}));
    EXPECT_FALSE(three.U32(length));
}

TEST(RecordMarking, FragmentsAreJoinedOnlyOnceTheLastIsComplete) {
    // "abc" in a first fragment, "de" in the last one (bit 31 set), then the start of the next record.
    const std::string bytes = Bytes({0, 0, 0, 3, 'a', 'b', 'c', 0x80, 0, 0, 2, 'd', 'e', 0x80, 0, 0});
    std::string record = "untouched";
    for (size_t cut : {size_t{0}, size_t{3}, size_t{7}, size_t{12}}) {
        std::string received = bytes.substr(0, cut);
        EXPECT_EQ(TakeRecord(received, record), RecordState::Incomplete) << cut;
        EXPECT_EQ(received.size(), cut);
        EXPECT_EQ(record, "untouched");
    }
    std::string received = bytes;
    ASSERT_EQ(TakeRecord(received, record), RecordState::Complete);
    EXPECT_EQ(record, "abcde");
    EXPECT_EQ(received, Bytes({0x80, 0, 0}));  // the next record's start stays

    std::string huge = Bytes({0x80, 0x10, 0, 0});  // 1 MiB announced
    EXPECT_EQ(TakeRecord(huge, record, 1024), RecordState::TooLarge);
    EXPECT_EQ(FrameRecord("de"), Bytes({0x80, 0, 0, 2, 'd', 'e'}));
}

TEST(RecordMarking, BlockingReadJoinsFragmentsAndSeesTheEnd) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const std::string bytes = Bytes({0, 0, 0, 3, 'a', 'b', 'c', 0x80, 0, 0, 2, 'd', 'e'});
    ASSERT_EQ(::write(pair[0], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ASSERT_TRUE(WriteRecord(pair[0], "fgh"));
    std::string record;
    EXPECT_TRUE(ReadRecord(pair[1], record));
    EXPECT_EQ(record, "abcde");
    EXPECT_TRUE(ReadRecord(pair[1], record));
    EXPECT_EQ(record, "fgh");
    ::close(pair[0]);
    EXPECT_FALSE(ReadRecord(pair[1], record));
    ::close(pair[1]);
}

TEST(RpcMessages, CallLayoutAndParse) {
    // GETPORT of the VXI-11 core channel over TCP, xid 7.
    XdrWriter args;
    for (uint32_t word : {kVxi11CoreProgram, kVxi11CoreVersion, kIpProtoTcp, 0u}) args.U32(word);
    const std::string message =
        RpcCallMessage(7, kPortmapperProgram, kPortmapperVersion, kPortmapperGetPort, args.Bytes());
    EXPECT_EQ(message.substr(0, 40),
              Bytes({0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0x86, 0xA0, 0, 0, 0, 2,
                     0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0, 0, 0, 0}));
    RpcCall call;
    ASSERT_TRUE(ParseRpcCall(message, call));
    EXPECT_EQ(call.xid, 7u);
    EXPECT_EQ(call.program, 100000u);
    EXPECT_EQ(call.version, 2u);
    EXPECT_EQ(call.procedure, 3u);
    EXPECT_EQ(call.arguments, args.Bytes());
    // A reply is no call, and an RPC version 3 call is refused.
    EXPECT_FALSE(ParseRpcCall(RpcAcceptedReply(7, kRpcSuccess), call));
    std::string version3 = message;
    version3[11] = 3;
    EXPECT_FALSE(ParseRpcCall(version3, call));
}

TEST(RpcMessages, RepliesAcceptedDeniedAndMalformed) {
    XdrWriter port;
    port.U32(40021);
    const std::string accepted = RpcAcceptedReply(9, kRpcSuccess, port.Bytes());
    EXPECT_EQ(accepted, Bytes({0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 0, 0,    0,
                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x9C, 0x55}));
    RpcReply reply;
    ASSERT_TRUE(ParseRpcReply(accepted, reply));
    EXPECT_EQ(reply.xid, 9u);
    EXPECT_TRUE(reply.accepted);
    EXPECT_EQ(reply.acceptStat, kRpcSuccess);
    uint32_t value = 0;
    ASSERT_TRUE(reply.results.U32(value));
    EXPECT_EQ(value, 40021u);

    RpcReply unavailable;
    ASSERT_TRUE(ParseRpcReply(RpcAcceptedReply(10, kRpcProgUnavail), unavailable));
    EXPECT_EQ(unavailable.acceptStat, kRpcProgUnavail);

    // MSG_DENIED (authentication error, AUTH_BADCRED).
    RpcReply denied;
    ASSERT_TRUE(ParseRpcReply(Bytes({0, 0, 0, 11, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}), denied));
    EXPECT_EQ(denied.xid, 11u);
    EXPECT_FALSE(denied.accepted);

    RpcReply bad;
    EXPECT_FALSE(ParseRpcReply(Bytes({0, 0, 0, 12, 0, 0, 0, 0}), bad));  // a call, not a reply
    EXPECT_FALSE(ParseRpcReply(Bytes({0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}), bad));  // cut short
}

}  // namespace
}  // namespace quorvel::visa
