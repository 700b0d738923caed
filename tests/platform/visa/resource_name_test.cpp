/*
 * Tests the parsing of VISA resource names and the matching of find expressions against them.
 * ParseResourceName returns an empty result for any name it refuses, which the tests check through
 * its truth value, and otherwise a record whose fields depend on its kind: host, LAN device and
 * port for TCPIP, vendor, product, serial and interface for USB, and a number or device path for
 * ASRL. MatchFindExpression takes the pattern given to viFindRsrc and a resource name and answers
 * whether the whole name matches, ignoring case.
 */
#include "platform/visa/resource_name.h"

#include <gtest/gtest.h>

namespace quorvel::visa {
namespace {

TEST(VisaResourceName, ParsesTheFormsThisLibraryServes) {
    // With no LAN device in the name, the parser supplies inst0.
    auto lan = ParseResourceName("TCPIP0::192.168.1.20::INSTR");
    ASSERT_TRUE(lan);
    EXPECT_EQ(lan->kind, ResourceKind::TcpipInstr);
    EXPECT_EQ(lan->host, "192.168.1.20");
    EXPECT_EQ(lan->lanDevice, "inst0");

    // Lower-case names are accepted; the board number comes from the prefix, and a LAN device such
    // as gpib0,5 is kept verbatim.
    auto named = ParseResourceName("tcpip1::analyzer.lab::gpib0,5::instr");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->board, 1);
    EXPECT_EQ(named->host, "analyzer.lab");
    EXPECT_EQ(named->lanDevice, "gpib0,5");

    // The brackets around an IPv6 address are stripped from the stored host.
    auto v6 = ParseResourceName("TCPIP::[fe80::1]::5025::SOCKET");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->kind, ResourceKind::TcpipSocket);
    EXPECT_EQ(v6->host, "fe80::1");
    EXPECT_EQ(v6->port, 5025);

    // With no interface field in the name, usbInterface is -1.
    auto usb = ParseResourceName("USB0::0x1AB1::0x0960::DSA8A154202692::INSTR");
    ASSERT_TRUE(usb);
    EXPECT_EQ(usb->kind, ResourceKind::UsbInstr);
    EXPECT_EQ(usb->vendorId, 0x1AB1);
    EXPECT_EQ(usb->productId, 0x0960);
    EXPECT_EQ(usb->serial, "DSA8A154202692");
    EXPECT_EQ(usb->usbInterface, -1);

    // The ids here are decimal, 6833 read as six thousand eight hundred thirty-three, and the
    // optional interface field gives 1.
    auto usbDecimal = ParseResourceName("USB::6833::2400::sn-7::1::INSTR");
    ASSERT_TRUE(usbDecimal);
    EXPECT_EQ(usbDecimal->vendorId, 6833);
    EXPECT_EQ(usbDecimal->serial, "sn-7");
    EXPECT_EQ(usbDecimal->usbInterface, 1);

    auto com12 = ParseResourceName("ASRL12::INSTR");
    ASSERT_TRUE(com12);
    EXPECT_EQ(com12->kind, ResourceKind::AsrlNumber);
    EXPECT_EQ(com12->asrlNumber, 12);

    // A path after ASRL gives the AsrlPath kind with the path stored as written.
    auto path = ParseResourceName("ASRL/dev/ttyUSB0::INSTR");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->kind, ResourceKind::AsrlPath);
    EXPECT_EQ(path->devicePath, "/dev/ttyUSB0");
}

// Among the refused names are ASRL0, ports out of range or not numeric, USB ids with bad or too
// many digits, paths outside /dev, paths climbing out of /dev through .., and the bare /dev/.
TEST(VisaResourceName, RefusesMalformedAndUnsafeNames) {
    const char* bad[] = {
        "",
        "GPIB0::7::INSTR",
        "TCPIP0::INSTR",
        "TCPIP0::::INSTR",
        "TCPIP0::host name::INSTR",
        "TCPIP0::host::0::SOCKET",
        "TCPIP0::host::70000::SOCKET",
        "TCPIP0::host::50x5::SOCKET",
        "TCPIP0::host::inst0::SOCKETS",
        "USB0::0x1AB1::0x0960::INSTR",
        "USB0::0x1AB1G::0x0960::SN::INSTR",
        "USB0::0x11AB1::0x0960::SN::INSTR",
        "USB0::0x1AB1::0x0960::::INSTR",
        "ASRL0::INSTR",
        "ASRL::INSTR",
        "ASRL1::SOCKET",
        "ASRL/etc/passwd::INSTR",
        "ASRL/dev/../etc/passwd::INSTR",
        "ASRL/dev/::INSTR",
    };
    for (const char* name : bad) EXPECT_FALSE(ParseResourceName(name)) << name;
    // A 260-character host is refused as well.
    EXPECT_FALSE(ParseResourceName("TCPIP0::" + std::string(260, 'a') + "::INSTR"));
}

// Here ? matches one character, * repeats the item before it zero or more times, and case is
// ignored, so "a*B" matches "AAAb" and "ASRL?::INSTR" misses "ASRL12::INSTR".
TEST(VisaFindExpression, MatchesLikeVisa) {
    struct Case {
        const char* expression;
        std::string name;
        bool match;
    } cases[] = {
        {"USB?*", "USB0::0x1AB1::0x0960::DSA8A::INSTR", true},
        {"usb?*", "USB0::0x1AB1::0x0960::DSA8A::INSTR", true},
        {"USB?*", "ASRL1::INSTR", false},
        {"?*INSTR", "ASRL1::INSTR", true},
        {"?*INSTR", "TCPIP0::h::5025::SOCKET", false},
        {"ASRL?*", "ASRL3::INSTR", true},
        {"ASRL1::INSTR", "ASRL1::INSTR", true},
        {"ASRL1::INSTR", "ASRL12::INSTR", false},
        {"ASRL?::INSTR", "ASRL12::INSTR", false},
        {"?*", "", true},
        {"", "", true},
        {"", "A", false},
        {"A*B", "B", true},
        {"a*B", "AAAb", true},
        {"A*B", "AAC", false},
        {"A*", "", true},
        {"TCPIP?*::INSTR", "TCPIP0::10.0.0.1::INSTR", true},
        {"TCPIP?*::INSTR", "TCPIP0::10.0.0.1::SOCKET", false},
        {"?*::?*::?*::INSTR", "USB0::0x1AB1::0x0960::SN::INSTR", true},
        // Many repeated items before one that cannot match: answered at once, where trying every
        // run length of every item took exponential time.
        {"?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*X", std::string(60, 'a'), false},
        {"?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*a", std::string(60, 'a'), true},
    };
    // The expression and name are printed with any failure.
    for (const Case& c : cases)
        EXPECT_EQ(MatchFindExpression(c.expression, c.name), c.match) << c.expression << " " << c.name;
}

}  // namespace
}  // namespace quorvel::visa
