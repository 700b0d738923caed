// VXI-11 INSTR sessions against a fake instrument with its own portmapper on a free port.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/visa/visa_api.h"
#include "test_peers.h"

namespace quorvel::visa {
namespace {

using test::FakeVxi11Instrument;

// SetUp points QV_VXI11_PORTMAPPER_PORT at the fake instrument's portmapper before the resource
// manager is opened, and TearDown removes it again, so every open in these tests reaches the fake.
class VisaVxi11 : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("QV_VXI11_PORTMAPPER_PORT", std::to_string(instrument_.PortmapperPort()).c_str(), 1);
        ASSERT_EQ(viOpenDefaultRM(&rm_), VI_SUCCESS);
    }
    void TearDown() override {
        viClose(rm_);
        ::unsetenv("QV_VXI11_PORTMAPPER_PORT");
    }
    // The default name has no device part, and the link is then created for inst0. The 200 ms
    // timeout keeps the timeout tests short.
    ViSession Open(const char* name = "TCPIP0::127.0.0.1::INSTR") {
        ViSession vi = 0;
        EXPECT_EQ(viOpen(rm_, name, 0, 0, &vi), VI_SUCCESS);
        EXPECT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 200), VI_SUCCESS);
        return vi;
    }
    // Keeps the bytes viRead reported even when the status is not success.
    static ViStatus Read(ViSession vi, ViUInt32 count, std::string* text) {
        std::string buffer(count, '\0');
        ViUInt32 n = 0;
        ViStatus s = viRead(vi, reinterpret_cast<ViPBuf>(buffer.data()), count, &n);
        *text = buffer.substr(0, n);
        return s;
    }

    FakeVxi11Instrument instrument_;
    ViSession rm_ = 0;
};

TEST_F(VisaVxi11, WriteAndReadOneMessage) {
    ViSession vi = Open();
    EXPECT_EQ(instrument_.LinkDevice(), "inst0");
    const std::string query = "*IDN?\n";
    ViUInt32 written = 0;
    ASSERT_EQ(viWrite(vi, reinterpret_cast<ViConstBuf>(query.data()), 6, &written), VI_SUCCESS);
    EXPECT_EQ(written, 6u);
    // Six bytes fit in one device_write, so exactly one call is recorded, and it must carry END.
    ASSERT_EQ(instrument_.Writes().size(), 1u);
    EXPECT_EQ(instrument_.Writes()[0].data, query);
    EXPECT_EQ(instrument_.Writes()[0].flags & 8u, 8u);  // END with the message

    instrument_.QueueReply("Siglent Technologies,SSA3021X,SSA3X1,1.2\n");
    std::string reply;
    EXPECT_EQ(Read(vi, 2048, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, "Siglent Technologies,SSA3021X,SSA3X1,1.2\n");
}

TEST_F(VisaVxi11, ReplyInPiecesIsGatheredUntilEnd) {
    ViSession vi = Open("TCPIP0::127.0.0.1::inst1::INSTR");
    EXPECT_EQ(instrument_.LinkDevice(), "inst1");
    // With 5-byte pieces, the 19-byte reply needs four device_read calls, the first three without
    // END, and the session joins them into one reply.
    instrument_.readPiece = 5;
    instrument_.QueueReply("-12.5,-13.0,-14.25\n");
    std::string reply;
    EXPECT_EQ(Read(vi, 2048, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, "-12.5,-13.0,-14.25\n");
}

TEST_F(VisaVxi11, FullBufferGivesMaxCountAndTheRestFollows) {
    ViSession vi = Open();
    instrument_.QueueReply("0123456789\n");
    std::string reply;
    // Asking for 4 bytes makes the fake serve exactly 4 with the request-count reason. The read
    // returns VI_SUCCESS_MAX_CNT, and the other 7 bytes stay queued for the next read.
    EXPECT_EQ(Read(vi, 4, &reply), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(reply, "0123");
    EXPECT_EQ(Read(vi, 2048, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, "456789\n");
}

TEST_F(VisaVxi11, LongWriteGoesInPiecesOfMaxRecvSizeWithEndOnTheLast) {
    // 2500 bytes with a maxRecvSize of 1024 go out as 1024, 1024 and 452 bytes, with END only on
    // the last.
    instrument_.maxRecvSize = 1024;
    ViSession vi = Open();
    std::string data(2500, 'a');
    ViUInt32 written = 0;
    ASSERT_EQ(viWrite(vi, reinterpret_cast<ViConstBuf>(data.data()), 2500, &written), VI_SUCCESS);
    EXPECT_EQ(written, 2500u);
    auto writes = instrument_.Writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].data.size(), 1024u);
    EXPECT_EQ(writes[1].data.size(), 1024u);
    EXPECT_EQ(writes[2].data.size(), 452u);
    EXPECT_EQ(writes[0].flags & 8u, 0u);
    EXPECT_EQ(writes[1].flags & 8u, 0u);
    EXPECT_EQ(writes[2].flags & 8u, 8u);
}

TEST_F(VisaVxi11, DeviceTimeOutAndSilentServerBothGiveTimeOut) {
    ViSession vi = Open();
    std::string reply;
    EXPECT_EQ(Read(vi, 2048, &reply), VI_ERROR_TMO);  // the device reports its I/O time-out
    // From here on the fake sends no reply at all, so only the client's own 200 ms timeout can end
    // the read.
    instrument_.onRead = FakeVxi11Instrument::OnRead::NeverAnswer;
    EXPECT_EQ(Read(vi, 2048, &reply), VI_ERROR_TMO);
}

TEST_F(VisaVxi11, ServerClosingLosesTheConnection) {
    ViSession vi = Open();
    // The fake shuts the core connection down as soon as a device_read arrives, so the read sees
    // the connection end.
    instrument_.onRead = FakeVxi11Instrument::OnRead::CloseConnection;
    std::string reply;
    EXPECT_EQ(Read(vi, 2048, &reply), VI_ERROR_CONN_LOST);
}

TEST_F(VisaVxi11, ClearAndCloseReachTheDevice) {
    ViSession vi = Open();
    // The queued reply is never read, because device_clear drops it. The only procedures recorded
    // are create_link, device_clear and destroy_link, in that order.
    instrument_.QueueReply("stale\n");
    EXPECT_EQ(viClear(vi), VI_SUCCESS);
    EXPECT_EQ(viClose(vi), VI_SUCCESS);
    auto procedures = instrument_.Procedures();
    ASSERT_EQ(procedures.size(), 3u);
    EXPECT_EQ(procedures[0], "create_link");
    EXPECT_EQ(procedures[1], "device_clear");
    EXPECT_EQ(procedures[2], "destroy_link");
}

// Some instruments' portmappers answer only datagrams: a refused TCP connection is followed by
// GETPORT over UDP on the same port.
TEST_F(VisaVxi11, PortmapperThatRefusesTcpIsAskedOverUdp) {
    // Overrides the SetUp setting. The TCP attempt on this port is refused, GETPORT over UDP names
    // the fake's core port, and exactly one UDP answer is expected before the session goes on over
    // TCP.
    test::UdpOnlyPortmapper udpOnly(instrument_.CorePort());
    ASSERT_NE(udpOnly.Port(), 0);
    ::setenv("QV_VXI11_PORTMAPPER_PORT", std::to_string(udpOnly.Port()).c_str(), 1);
    ViSession vi = Open();
    EXPECT_EQ(udpOnly.Answered(), 1);
    EXPECT_EQ(instrument_.LinkDevice(), "inst0");
    const std::string query = "*IDN?\n";
    ViUInt32 written = 0;
    ASSERT_EQ(viWrite(vi, reinterpret_cast<ViConstBuf>(query.data()), 6, &written), VI_SUCCESS);
    instrument_.QueueReply("UNI-T,UTS3036B,3036B2021001,V1.01.0001\r\n");
    std::string reply;
    EXPECT_EQ(Read(vi, 2048, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, "UNI-T,UTS3036B,3036B2021001,V1.01.0001\r\n");
}

TEST_F(VisaVxi11, NoVxi11ServiceIsResourceNotFound) {
    ::setenv("QV_VXI11_PORTMAPPER_PORT", "1", 1);  // nothing listens on port 1 of loopback
    ViSession vi = 0;
    // The portmapper cannot be reached at all, so the open reports VI_ERROR_RSRC_NFOUND.
    EXPECT_EQ(viOpen(rm_, "TCPIP0::127.0.0.1::INSTR", 0, 0, &vi), VI_ERROR_RSRC_NFOUND);
}

}  // namespace
}  // namespace quorvel::visa
