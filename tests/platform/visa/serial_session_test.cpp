// ASRL sessions on a pseudo-terminal: the test holds the master side, the session the slave.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fake_tree.h"
#include "platform/visa/serial_ports.h"
#include "platform/visa/serial_session.h"
#include "platform/visa/visa_api.h"

namespace quorvel::visa {
namespace {

// The test holds the pseudo-terminal master and opens sessions on the slave path that ptsname
// returns, so bytes written to the master are what the session reads.
class VisaSerial : public ::testing::Test {
  protected:
    void SetUp() override {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling
        // terminal.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        // grantpt and unlockpt must both succeed before the slave side can be opened.
        ASSERT_EQ(::grantpt(master_), 0);
        ASSERT_EQ(::unlockpt(master_), 0);
        slavePath_ = ::ptsname(master_);
        ASSERT_EQ(viOpenDefaultRM(&rm_), VI_SUCCESS);
    }
    void TearDown() override {
        viClose(rm_);
        ::close(master_);
    }
    // The timeout is shortened to 200 so that reads which find no terminator end soon.
    ViSession Open(const std::string& name) {
        ViSession vi = 0;
        EXPECT_EQ(viOpen(rm_, name.c_str(), 0, 0, &vi), VI_SUCCESS) << name;
        viSetAttribute(vi, VI_ATTR_TMO_VALUE, 200);
        return vi;
    }
    // A second descriptor on the slave sees the settings the session gave the terminal, because
    // they belong to the device.
    termios SlaveSettings() const {
        int fd = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
        termios t{};
        ::tcgetattr(fd, &t);
        ::close(fd);
        return t;
    }
    void MasterSends(const std::string& bytes) const {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), (ssize_t)bytes.size());
    }

    int master_ = -1;
    std::string slavePath_;
    ViSession rm_ = 0;
};

// Raw mode is proved by setting ECHO and ICANON first and expecting both cleared.
TEST(VisaSerialTermios, SettingsBecomeTerminalFlags) {
    struct Case {
        SerialSettings settings;
        speed_t speed;
        tcflag_t size, parityFlags, stopFlag, rtscts;
        bool xon, standardRate;
    } cases[] = {
        {{9600, 8, VI_ASRL_PAR_NONE, VI_ASRL_STOP_ONE, VI_ASRL_FLOW_NONE}, B9600, CS8, 0, 0, 0, false, true},
        {{4800, 7, VI_ASRL_PAR_EVEN, VI_ASRL_STOP_TWO, VI_ASRL_FLOW_RTS_CTS},
         B4800,
         CS7,
         PARENB,
         CSTOPB,
         CRTSCTS,
         false,
         true},
        {{38400, 8, VI_ASRL_PAR_ODD, VI_ASRL_STOP_ONE, VI_ASRL_FLOW_XON_XOFF},
         B38400,
         CS8,
         PARENB | PARODD,
         0,
         0,
         true,
         true},
        {{19200, 8, VI_ASRL_PAR_MARK, VI_ASRL_STOP_ONE, VI_ASRL_FLOW_NONE},
         B19200,
         CS8,
         PARENB | PARODD | CMSPAR,
         0,
         0,
         false,
         true},
        {{19200, 8, VI_ASRL_PAR_SPACE, VI_ASRL_STOP_ONE, VI_ASRL_FLOW_NONE},
         B19200,
         CS8,
         PARENB | CMSPAR,
         0,
         0,
         false,
         true},
        {{57800, 5, VI_ASRL_PAR_NONE, VI_ASRL_STOP_ONE5, VI_ASRL_FLOW_NONE},
         B9600,
         CS5,
         0,
         CSTOPB,
         0,
         false,
         false},
    };
    for (const Case& c : cases) {
        termios t{};
        t.c_lflag = ECHO | ICANON;
        // ToTermios returns whether the rate has a termios constant; for 57800 it returns false
        // and leaves the speed at B9600, while five data bits give CS5 and one and a half stop
        // bits give CSTOPB.
        EXPECT_EQ(ToTermios(c.settings, &t), c.standardRate) << c.settings.baud;
        EXPECT_EQ(::cfgetospeed(&t), c.speed) << c.settings.baud;
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << c.settings.baud;
        // Mark parity is PARENB with PARODD and CMSPAR; space parity is PARENB with CMSPAR.
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parityFlags) << c.settings.baud;
        EXPECT_EQ(t.c_cflag & CSTOPB, c.stopFlag) << c.settings.baud;
        EXPECT_EQ(t.c_cflag & CRTSCTS, c.rtscts) << c.settings.baud;
        EXPECT_EQ((t.c_iflag & IXON) != 0, c.xon) << c.settings.baud;
        EXPECT_EQ(t.c_lflag & (ECHO | ICANON), 0u);  // raw: no echo, no line editing
    }
}

// A pseudo-terminal keeps baud rate, stop bits and flow control (it forces 8 bits, no parity).
TEST_F(VisaSerial, PortSettingsReachTheTerminal) {
    ViSession vi = Open("ASRL" + slavePath_ + "::INSTR");
    struct Case {
        ViAttrState baud, stopBits, flow;
        speed_t speed;
        tcflag_t stopFlag, rtscts;
        bool xon;
    } cases[] = {
        {4800, VI_ASRL_STOP_TWO, VI_ASRL_FLOW_RTS_CTS, B4800, CSTOPB, CRTSCTS, false},
        {38400, VI_ASRL_STOP_ONE, VI_ASRL_FLOW_XON_XOFF, B38400, 0, 0, true},
        {9600, VI_ASRL_STOP_ONE, VI_ASRL_FLOW_NONE, B9600, 0, 0, false},
    };
    // Each case checks both the flags the terminal received and the attribute values read back
    // from the session.
    for (const Case& c : cases) {
        ASSERT_EQ(viSetAttribute(vi, VI_ATTR_ASRL_BAUD, c.baud), VI_SUCCESS);
        ASSERT_EQ(viSetAttribute(vi, VI_ATTR_ASRL_STOP_BITS, c.stopBits), VI_SUCCESS);
        ASSERT_EQ(viSetAttribute(vi, VI_ATTR_ASRL_FLOW_CNTRL, c.flow), VI_SUCCESS);
        termios t = SlaveSettings();
        EXPECT_EQ(::cfgetospeed(&t), c.speed) << c.baud;
        EXPECT_EQ(t.c_cflag & CSTOPB, c.stopFlag) << c.baud;
        EXPECT_EQ(t.c_cflag & CRTSCTS, c.rtscts) << c.baud;
        EXPECT_EQ((t.c_iflag & IXON) != 0, c.xon) << c.baud;
        ViUInt32 baud = 0;
        ViUInt16 stop = 0;
        ASSERT_EQ(viGetAttribute(vi, VI_ATTR_ASRL_BAUD, &baud), VI_SUCCESS);
        ASSERT_EQ(viGetAttribute(vi, VI_ATTR_ASRL_STOP_BITS, &stop), VI_SUCCESS);
        EXPECT_EQ(baud, c.baud);
        EXPECT_EQ(stop, c.stopBits);
    }
}

// A rate with no termios constant is still accepted and reads back as 57800.
TEST_F(VisaSerial, RateWithoutAConstantIsSetThroughTermios2) {
    ViSession vi = Open("ASRL" + slavePath_ + "::INSTR");
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_ASRL_BAUD, 57800), VI_SUCCESS);
    ViUInt32 baud = 0;
    ASSERT_EQ(viGetAttribute(vi, VI_ATTR_ASRL_BAUD, &baud), VI_SUCCESS);
    EXPECT_EQ(baud, 57800u);
}

// A refused value leaves the port unchanged, shown by the defaults of one stop bit and no flow
// control; flow starts at 99 so that an untouched output would show.
TEST_F(VisaSerial, SettingsLinuxCannotMakeAreRefusedAndLeftAsTheyWere) {
    ViSession vi = Open("ASRL" + slavePath_ + "::INSTR");
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_ASRL_STOP_BITS, VI_ASRL_STOP_ONE5), VI_ERROR_NSUP_ATTR_STATE);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_ASRL_FLOW_CNTRL, VI_ASRL_FLOW_DTR_DSR), VI_ERROR_NSUP_ATTR_STATE);
    // Nine data bits get VI_ERROR_NSUP_ATTR_STATE too.
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_ASRL_DATA_BITS, 9), VI_ERROR_NSUP_ATTR_STATE);
    ViUInt16 stop = 0, flow = 99;
    viGetAttribute(vi, VI_ATTR_ASRL_STOP_BITS, &stop);
    viGetAttribute(vi, VI_ATTR_ASRL_FLOW_CNTRL, &flow);
    EXPECT_EQ(stop, VI_ASRL_STOP_ONE);
    EXPECT_EQ(flow, VI_ASRL_FLOW_NONE);
}

TEST_F(VisaSerial, ReadEndsAtLineFeedAndWriteSendsExactBytes) {
    ViSession vi = Open("ASRL" + slavePath_ + "::INSTR");
    MasterSends("$GPRMC,1*2A\r\n$NEXT");
    char buffer[128];
    ViUInt32 n = 0;
    // The read stops after the line feed and returns the carriage return with it; "$NEXT" stays
    // for the next read.
    EXPECT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(buffer), sizeof buffer, &n), VI_SUCCESS);
    EXPECT_EQ(std::string(buffer, n), "$GPRMC,1*2A\r\n");
    // The unterminated rest arrives with a time-out and its count.
    EXPECT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(buffer), sizeof buffer, &n), VI_ERROR_TMO);
    EXPECT_EQ(std::string(buffer, n), "$NEXT");

    const std::string frame = "$PERDINFO*0D";
    // 12 is the length of the frame; the master must receive exactly those 12 bytes.
    ASSERT_EQ(viWrite(vi, reinterpret_cast<ViConstBuf>(frame.data()), 12, &n), VI_SUCCESS);
    char got[32] = {};
    ASSERT_EQ(::read(master_, got, sizeof got), 12);
    EXPECT_EQ(std::string(got, 12), frame);
}

TEST_F(VisaSerial, FlushDiscardsWhatWasReceived) {
    ViSession vi = Open("ASRL" + slavePath_ + "::INSTR");
    MasterSends("old reply\n");
    char buffer[64];
    ViUInt32 n = 0;
    // A count of 3 stops at "old" with VI_SUCCESS_MAX_CNT, leaving the rest of the line buffered
    // for the flush to discard.
    ASSERT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(buffer), 3, &n),
              VI_SUCCESS_MAX_CNT);  // "old" buffered rest
    EXPECT_EQ(viFlush(vi, VI_READ_BUF_DISCARD), VI_SUCCESS);
    MasterSends("new\n");
    EXPECT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(buffer), sizeof buffer, &n), VI_SUCCESS);
    EXPECT_EQ(std::string(buffer, n), "new\n");
    // A mask of 0 names no buffer and gives VI_ERROR_INV_MASK.
    EXPECT_EQ(viFlush(vi, 0), VI_ERROR_INV_MASK);
}

TEST_F(VisaSerial, NumberedPortsFollowTheDocumentedOrder) {
    // The tree sets the sysfs and device roots after SetUp opened rm_, yet viOpen and viFindRsrc
    // see it, so ports are looked up when those calls run.
    test::FakeTree tree;
    tree.WriteSys("class/tty/ttyS0/type", "4\n");
    tree.WriteSys("class/tty/ttyS1/type", "0\n");  // no UART behind it
    tree.WriteSys("class/tty/ttyS10/type", "4\n");
    tree.WriteSys("class/tty/ttyUSB0/dev", "188:0\n");
    tree.WriteSys("class/tty/ttyACM0/dev", "166:0\n");
    tree.WriteSys("class/tty/tty1/dev", "4:1\n");
    std::vector<std::string> names;
    for (const SerialPort& p : ListSerialPorts()) names.push_back(p.name);
    // ttyS1, whose type is 0, and tty1 are left out; the remaining four are listed as ttyS0,
    // ttyS10, ttyUSB0, ttyACM0.
    EXPECT_EQ(names, (std::vector<std::string>{"ttyS0", "ttyS10", "ttyUSB0", "ttyACM0"}));

    // ASRL3 is ttyUSB0, here a link to the pseudo-terminal.
    std::filesystem::create_symlink(slavePath_, tree.Dev() / "ttyUSB0");
    // ASRL numbers count from 1 in the listed order, so ASRL3 is ttyUSB0, which the link under the
    // fake device root points at the slave.
    ViSession vi = Open("ASRL3::INSTR");
    MasterSends("OK\n");
    char buffer[16];
    ViUInt32 n = 0;
    EXPECT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(buffer), sizeof buffer, &n), VI_SUCCESS);
    EXPECT_EQ(std::string(buffer, n), "OK\n");

    ViSession none = 0;
    // Only four ports are listed, so ASRL5 is not found.
    EXPECT_EQ(viOpen(rm_, "ASRL5::INSTR", 0, 0, &none), VI_ERROR_RSRC_NFOUND);
    ViFindList list = 0;
    ViUInt32 count = 0;
    char name[VI_FIND_BUFLEN];
    ASSERT_EQ(viFindRsrc(rm_, "ASRL?*", &list, &count, name), VI_SUCCESS);
    EXPECT_EQ(count, 4u);
    // viFindRsrc returns the first match in name while count holds all four.
    EXPECT_STREQ(name, "ASRL1::INSTR");
}

TEST_F(VisaSerial, AFileThatIsNoTerminalIsNotOpened) {
    ViSession vi = 0;
    // /dev/null is inside /dev and passes the parser, but it is not a terminal, so the open fails
    // as a missing resource, just like a path that does not exist.
    EXPECT_EQ(viOpen(rm_, "ASRL/dev/null::INSTR", 0, 0, &vi), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(viOpen(rm_, "ASRL/dev/no_such_tty::INSTR", 0, 0, &vi), VI_ERROR_RSRC_NFOUND);
}

}  // namespace
}  // namespace quorvel::visa
