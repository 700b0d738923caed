/*
 * Tests the simulated VISA library by loading it with dlopen and calling its entry points through
 * bound function pointers, as the program does. Besides the standard VISA calls it binds the
 * qvsim_ hooks. Tests use these to reach the simulated instrument, list USB resources, switch
 * faults on and read the command log. Before every test, SetUp calls the library's reset and opens
 * a fresh default resource manager. The Open, Write and Read helpers then work on sessions under
 * that manager.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "platform/visa/visa_api.h"
#include "qvsim_api.h"
#include "sim_instrument.h"

namespace quorvel {
namespace {

// The simulated VISA library as the program binds it: by name, from the program folder.
struct VisaSim {
    // Stays null when dlopen fails. SetUp checks it, so every test then fails with dlerror's text
    // instead of calling null pointers.
    void* handle = nullptr;
    ViOpenDefaultRMFn openDefaultRM = nullptr;
    ViOpenFn open = nullptr;
    ViFindRsrcFn findRsrc = nullptr;
    ViFindNextFn findNext = nullptr;
    ViWriteFn write = nullptr;
    ViReadFn read = nullptr;
    ViCloseFn close = nullptr;
    ViFlushFn flush = nullptr;
    ViClearFn clear = nullptr;
    ViGetAttributeFn getAttribute = nullptr;
    ViSetAttributeFn setAttribute = nullptr;
    // The description call has no named function type here, so its pointer type is spelled out.
    ViStatus (*statusDesc)(ViObject, ViStatus, ViChar*) = nullptr;
    QvsimInstrumentFn instrument = nullptr;
    QvsimSetUsbResourcesFn setUsbResources = nullptr;
    QvsimResetFn reset = nullptr;
    QvsimSetFaultFn setFault = nullptr;
    QvsimCommandLogFn commandLog = nullptr;
};

// ASSERT_NE returns only from Bind. Library keeps binding the remaining names, and a missing
// symbol still fails the running test with its name.
template <typename T>
void Bind(void* handle, const char* name, T& target) {
    target = reinterpret_cast<T>(dlsym(handle, name));
    ASSERT_NE(target, nullptr) << name;
}

// The function-local static opens and binds the library once per process, and every test shares
// it. RTLD_NOW resolves all symbols at load time, and RTLD_LOCAL keeps them out of the global
// symbol scope. If dlopen fails, the returned struct has no bound functions.
const VisaSim& Library() {
    static VisaSim sim = [] {
        VisaSim s;
        s.handle = dlopen(QV_BIN_DIR "/libqvvisa_sim.so", RTLD_NOW | RTLD_LOCAL);
        if (!s.handle) return s;
        Bind(s.handle, "viOpenDefaultRM", s.openDefaultRM);
        Bind(s.handle, "viOpen", s.open);
        Bind(s.handle, "viFindRsrc", s.findRsrc);
        Bind(s.handle, "viFindNext", s.findNext);
        Bind(s.handle, "viWrite", s.write);
        Bind(s.handle, "viRead", s.read);
        Bind(s.handle, "viClose", s.close);
        Bind(s.handle, "viFlush", s.flush);
        Bind(s.handle, "viClear", s.clear);
        Bind(s.handle, "viGetAttribute", s.getAttribute);
        Bind(s.handle, "viSetAttribute", s.setAttribute);
        Bind(s.handle, "viStatusDesc", s.statusDesc);
        Bind(s.handle, "qvsim_instrument", s.instrument);
        Bind(s.handle, "qvsim_set_usb_resources", s.setUsbResources);
        Bind(s.handle, "qvsim_reset", s.reset);
        Bind(s.handle, "qvsim_set_fault", s.setFault);
        Bind(s.handle, "qvsim_command_log", s.commandLog);
        return s;
    }();
    return sim;
}

class VisaSimTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Library().handle, nullptr) << dlerror();
        // Resets the library first, so each test starts from its reset state and not from what the
        // previous test left behind.
        visa_.reset();
        ASSERT_EQ(visa_.openDefaultRM(&rm_), VI_SUCCESS);
    }

    ViSession Open(const char* name) {
        ViSession vi = 0;
        // EXPECT rather than ASSERT: a failed open records the error and returns session 0, so the
        // test carries on.
        EXPECT_EQ(visa_.open(rm_, name, 0, 0, &vi), VI_SUCCESS) << name;
        return vi;
    }

    ViStatus Write(ViSession vi, const std::string& text) {
        ViUInt32 count = 0;
        // The byte count written is discarded; callers see only the status.
        return visa_.write(vi, reinterpret_cast<ViConstBuf>(text.data()), static_cast<ViUInt32>(text.size()),
                           &count);
    }

    ViStatus Read(ViSession vi, ViUInt32 size, std::string& text) {
        // The buffer holds exactly `size` bytes, so the library can return at most that many.
        std::string buffer(size, '\0');
        ViUInt32 count = 0;
        const ViStatus status = visa_.read(vi, reinterpret_cast<ViPBuf>(buffer.data()), size, &count);
        // Trimmed to the count actually read, so the reply has none of the buffer's trailing zero
        // bytes.
        text = buffer.substr(0, count);
        return status;
    }

    // Bound when the fixture is constructed, before SetUp runs.
    const VisaSim& visa_ = Library();
    ViSession rm_ = 0;
};

TEST_F(VisaSimTest, IdentityQueryOverLanAndUsbNames) {
    // A LAN INSTR name, a USB name and a raw socket name all reach the same simulated instrument
    // and give the same identity.
    const char* names[] = {"TCPIP0::rigol-dsa815::INSTR", "USB0::0x1AB1::0x0960::DSA8A123456789::INSTR",
                           "TCPIP0::rigol-dsa815::5025::SOCKET"};
    for (const char* name : names) {
        const ViSession vi = Open(name);
        ASSERT_EQ(Write(vi, "*IDN?\n"), VI_SUCCESS);
        std::string reply;
        EXPECT_EQ(Read(vi, 2048, reply), VI_SUCCESS) << name;
        EXPECT_EQ(reply, "Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n");
    }
    // The USB serial picks the older-firmware DSA815 among two of the same ids.
    const ViSession old = Open("USB0::0x1AB1::0x0960::DSA8A118000001::INSTR");
    Write(old, "*IDN?\n");
    std::string reply;
    Read(old, 2048, reply);
    EXPECT_NE(reply.find("00.01.18"), std::string::npos);
}

TEST_F(VisaSimTest, SmallBufferGivesMaxCountAndTheRestFollows) {
    const ViSession vi = Open("TCPIP0::siglent-ssa3021x::INSTR");
    Write(vi, "*IDN?\n");
    std::string first, rest;
    // An 8-byte buffer takes "Siglent " and returns VI_SUCCESS_MAX_CNT. The rest of the reply
    // stays pending for the next read.
    EXPECT_EQ(Read(vi, 8, first), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(first, "Siglent ");
    EXPECT_EQ(Read(vi, 2048, rest), VI_SUCCESS);
    EXPECT_EQ(first + rest, "Siglent Technologies,SSA3021X,SSA3XAAQ123456,3.2.2.5.1R2\n");
}

TEST_F(VisaSimTest, ResourceNamesThatNameNoInstrument) {
    struct Case {
        const char* name;
        ViStatus status;
    };
    // Names of unknown hosts or USB ids give "not found". An unsupported interface (GPIB) or an
    // empty name is rejected as an invalid name.
    const Case cases[] = {
        {"TCPIP0::10.0.0.7::INSTR", VI_ERROR_RSRC_NFOUND},
        {"USB0::0x1234::0x5678::X::INSTR", VI_ERROR_RSRC_NFOUND},
        {"GPIB0::7::INSTR", VI_ERROR_INV_RSRC_NAME},
        {"", VI_ERROR_INV_RSRC_NAME},
    };
    for (const auto& c : cases) {
        // Starts non-zero so the check below proves that a failed open writes 0 to the session.
        ViSession vi = 77;
        EXPECT_EQ(visa_.open(rm_, c.name, 0, 0, &vi), c.status) << c.name;
        EXPECT_EQ(vi, 0u);
    }
    // Looking up a name with no instrument returns null.
    EXPECT_EQ(visa_.instrument("TCPIP0::10.0.0.7::INSTR"), nullptr);
}

TEST_F(VisaSimTest, TestsReachTheInstrumentBehindASession) {
    const ViSession vi = Open("TCPIP0::unit-uts3036b::INSTR");
    // The hook returns the live instrument object behind the resource name; the cast assumes it is
    // a SimInstrument.
    auto* instrument = static_cast<SimInstrument*>(visa_.instrument("TCPIP0::unit-uts3036b::INSTR"));
    ASSERT_NE(instrument, nullptr);
    Write(vi, ":INST:SEL EMI\n");
    Write(vi, ":FETCh:EMI1?\n");
    // The instrument logs each command without its line feed.
    EXPECT_EQ(instrument->CommandLog(), (std::vector<std::string>{":INST:SEL EMI", ":FETCh:EMI1?"}));
    char log[64];
    // The C call joins the entries with line feeds: 14 bytes for ":INST:SEL EMI\n" plus 13 for
    // ":FETCh:EMI1?\n" give 27. After this call with 1 as the last argument, the instrument's log
    // is empty.
    EXPECT_EQ(visa_.commandLog("TCPIP0::unit-uts3036b::INSTR", log, sizeof log, 1), 27);
    EXPECT_STREQ(log, ":INST:SEL EMI\n:FETCh:EMI1?\n");
    EXPECT_TRUE(instrument->CommandLog().empty());
    // The trace reply is longer than a small read: the reader sees MAX_CNT first.
    std::string part;
    EXPECT_EQ(Read(vi, 100, part), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(part.substr(0, 2), "#4");
    // VI_READ_BUF_DISCARD drops the unread rest of the trace reply, so nothing is pending
    // afterwards.
    ASSERT_EQ(visa_.flush(vi, VI_READ_BUF_DISCARD), VI_SUCCESS);
    EXPECT_FALSE(instrument->HasPendingReply());
}

TEST_F(VisaSimTest, FaultSwitchesGiveVisaStatuses) {
    const char* name = "TCPIP0::rs-fpc1500::INSTR";
    const ViSession vi = Open(name);
    // A time-out of 0 makes the no_reply case fail at once with VI_ERROR_TMO instead of waiting.
    ASSERT_EQ(visa_.setAttribute(vi, VI_ATTR_TMO_VALUE, 0), VI_SUCCESS);
    std::string reply;

    // setFault returns 0 for a known switch name and -1 for an unknown one. Each switch below is
    // turned off again, so every step sees only one fault.
    ASSERT_EQ(visa_.setFault(name, "no_reply", 1), 0);
    EXPECT_EQ(Write(vi, "*IDN?\n"), VI_SUCCESS);
    EXPECT_EQ(Read(vi, 2048, reply), VI_ERROR_TMO);
    EXPECT_TRUE(reply.empty());
    visa_.setFault(name, "no_reply", 0);

    visa_.setFault(name, "write_failure", 1);
    EXPECT_EQ(Write(vi, "*IDN?\n"), VI_ERROR_IO);
    visa_.setFault(name, "write_failure", 0);

    ASSERT_EQ(visa_.setFault(name, "garbage_reply", 1), 0);
    EXPECT_EQ(Write(vi, "*OPC?\n"), VI_SUCCESS);
    EXPECT_EQ(Read(vi, 2048, reply), VI_SUCCESS);
    // With garbage_reply on, *OPC? is answered with "#\n", which is not a valid reply.
    EXPECT_EQ(reply, "#\n");
    visa_.setFault(name, "garbage_reply", 0);

    // link_closed is left on. The session stays unusable for the rest of this test until the next
    // SetUp resets the library.
    visa_.setFault(name, "link_closed", 1);
    EXPECT_EQ(Write(vi, "*IDN?\n"), VI_ERROR_CONN_LOST);
    EXPECT_EQ(Read(vi, 2048, reply), VI_ERROR_CONN_LOST);
    EXPECT_EQ(visa_.setFault(name, "no_such_switch", 1), -1);
}

// An exception inside the library (the "exception" switch) reaches the caller as a status, and
// the session works again once the switch is off.
TEST_F(VisaSimTest, ExceptionsInsideTheLibraryBecomeSystemErrors) {
    const char* name = "TCPIP0::rigol-dsa815::INSTR";
    const ViSession vi = Open(name);
    std::string reply;
    ASSERT_EQ(visa_.setFault(name, "exception", 1), 0);
    EXPECT_EQ(Write(vi, "*IDN?\n"), VI_ERROR_SYSTEM_ERROR);
    EXPECT_EQ(Read(vi, 2048, reply), VI_ERROR_SYSTEM_ERROR);
    // Flush and clear go through the same exception handling as write and read.
    EXPECT_EQ(visa_.flush(vi, VI_READ_BUF_DISCARD), VI_ERROR_SYSTEM_ERROR);
    EXPECT_EQ(visa_.clear(vi), VI_ERROR_SYSTEM_ERROR);
    ASSERT_EQ(visa_.setFault(name, "exception", 0), 0);
    EXPECT_EQ(Write(vi, "*IDN?\n"), VI_SUCCESS);
    EXPECT_EQ(Read(vi, 2048, reply), VI_SUCCESS);
    EXPECT_EQ(reply, "Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n");
}

// The status texts are the ones of our VISA library (one table for both).
TEST_F(VisaSimTest, StatusDescriptions) {
    char text[VI_FIND_BUFLEN];
    // Passing object 0 is enough here; the description depends only on the status code.
    EXPECT_EQ(visa_.statusDesc(0, VI_ERROR_TMO, text), VI_SUCCESS);
    EXPECT_STREQ(text, "Timeout expired before operation completed.");
    EXPECT_EQ(visa_.statusDesc(0, VI_ERROR_SYSTEM_ERROR, text), VI_SUCCESS);
    EXPECT_STREQ(text, "Unknown system error.");
    // A code that has no text returns a warning status instead of failing.
    EXPECT_EQ(visa_.statusDesc(0, 0x12345, text), VI_WARN_UNKNOWN_STATUS);
}

TEST_F(VisaSimTest, FindListsTheConfiguredUsbResources) {
    // A comma-separated list sets the USB resources that find reports.
    visa_.setUsbResources(
        "USB0::0x1AB1::0x0960::DSA8A123456789::INSTR,USB0::0xF4EC::0x1300::SSA3XAAQ123456::INSTR");
    ViFindList list = 0;
    ViUInt32 count = 0;
    char name[VI_FIND_BUFLEN];
    // viFindRsrc returns the match count and the first name; viFindNext then walks the rest.
    ASSERT_EQ(visa_.findRsrc(rm_, "USB?*", &list, &count, name), VI_SUCCESS);
    EXPECT_EQ(count, 2u);
    EXPECT_STREQ(name, "USB0::0x1AB1::0x0960::DSA8A123456789::INSTR");
    EXPECT_EQ(visa_.findNext(list, name), VI_SUCCESS);
    EXPECT_STREQ(name, "USB0::0xF4EC::0x1300::SSA3XAAQ123456::INSTR");
    // Once every match has been returned, the next call reports "not found".
    EXPECT_EQ(visa_.findNext(list, name), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(visa_.findRsrc(rm_, "ASRL?*", &list, &count, name), VI_ERROR_RSRC_NFOUND);
    // A pattern with no match also sets the count to 0.
    EXPECT_EQ(count, 0u);
    visa_.setUsbResources("");
    // An empty list removes all USB resources again.
    EXPECT_EQ(visa_.findRsrc(rm_, "USB?*", &list, &count, name), VI_ERROR_RSRC_NFOUND);
}

TEST_F(VisaSimTest, SerialPeerKeepsItsPortSettings) {
    const ViSession serial = Open("ASRL3::INSTR");
    struct Setting {
        ViAttr attribute;
        ViAttrState value;
    };
    const Setting settings[] = {{VI_ATTR_ASRL_BAUD, 4800},
                                {VI_ATTR_ASRL_DATA_BITS, 7},
                                {VI_ATTR_ASRL_PARITY, VI_ASRL_PAR_EVEN},
                                {VI_ATTR_ASRL_STOP_BITS, VI_ASRL_STOP_TWO},
                                {VI_ATTR_ASRL_FLOW_CNTRL, VI_ASRL_FLOW_RTS_CTS}};
    for (const auto& s : settings) {
        ASSERT_EQ(visa_.setAttribute(serial, s.attribute, s.value), VI_SUCCESS);
        ViUInt32 wide = 0;
        ViUInt16 narrow = 0;
        // Baud is read back into a 32-bit value, the other port settings into 16-bit ones. The
        // buffer must match the width the library writes.
        if (s.attribute == VI_ATTR_ASRL_BAUD) {
            ASSERT_EQ(visa_.getAttribute(serial, s.attribute, &wide), VI_SUCCESS);
            EXPECT_EQ(wide, s.value);
        } else {
            ASSERT_EQ(visa_.getAttribute(serial, s.attribute, &narrow), VI_SUCCESS);
            EXPECT_EQ(narrow, s.value);
        }
    }
    EXPECT_EQ(Write(serial, "/$01"), VI_SUCCESS);
    auto* peer = static_cast<SimInstrument*>(visa_.instrument("ASRL3::INSTR"));
    ASSERT_NE(peer, nullptr);
    // Serial writes reach the peer exactly as sent, with no line feed added or removed.
    EXPECT_EQ(peer->RawWrites(), std::vector<std::string>{"/$01"});
    // A LAN session has no serial settings.
    const ViSession lan = Open("TCPIP0::owon-xsa1036::INSTR");
    // Serial attributes apply only to ASRL sessions.
    EXPECT_EQ(visa_.setAttribute(lan, VI_ATTR_ASRL_BAUD, 9600), VI_ERROR_NSUP_ATTR);
}

TEST_F(VisaSimTest, ClosingTheResourceManagerClosesItsSessions) {
    const ViSession vi = Open("TCPIP0::rigol-rsa3030e::INSTR");
    // Closing the resource manager also invalidates the sessions it opened.
    ASSERT_EQ(visa_.close(rm_), VI_SUCCESS);
    EXPECT_EQ(Write(vi, "*IDN?\n"), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(visa_.close(vi), VI_ERROR_INV_OBJECT);
    ViSession again = 0;
    // The closed manager handle can no longer open sessions.
    EXPECT_EQ(visa_.open(rm_, "TCPIP0::rigol-rsa3030e::INSTR", 0, 0, &again), VI_ERROR_INV_OBJECT);
}

}  // namespace
}  // namespace quorvel
