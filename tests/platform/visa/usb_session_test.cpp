// USB INSTR resources found through a fake sysfs tree. The device node is a FIFO, which loops
// written bytes back to the reader, so the open/write/read path runs without hardware.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fake_tree.h"
#include "platform/visa/usb_discovery.h"
#include "platform/visa/visa_api.h"

namespace quorvel::visa {
namespace {

// Three devices go into the fake tree, added in node order 0, 2, 1. Only usbtmc0 gets a device
// node, a FIFO, so only that one can be opened.
class VisaUsb : public ::testing::Test {
  protected:
    void SetUp() override {
        AddDevice("usbtmc0", "1-1", "1ab1", "0960", "DSA8A1234", "00");
        AddDevice("usbtmc2", "1-2", "f4ec", "1300", "SSA3XLBX1R", "00");
        AddDevice("usbtmc1", "2-1", "0aad", "0124", "101234", "01");
        ::mkfifo((tree_.Dev() / "usbtmc0").c_str(), 0600);
        ASSERT_EQ(viOpenDefaultRM(&rm_), VI_SUCCESS);
    }
    void TearDown() override { viClose(rm_); }

    // The kernel's layout: class/usbmisc/<node>/device links to the interface, whose parent
    // folder is the USB device with its identity files.
    void AddDevice(const std::string& node, const std::string& port, const std::string& vid,
                   const std::string& pid, const std::string& serial, const std::string& intf) {
        // Vendor, product and serial sit on the USB device folder. The interface folder under it
        // is named <port>:1.<intf> and holds bInterfaceNumber. The usbmisc entry's device link
        // points at that interface folder.
        std::string dev = "devices/pci0000:00/usb1/" + port;
        tree_.WriteSys(dev + "/idVendor", vid + "\n");
        tree_.WriteSys(dev + "/idProduct", pid + "\n");
        tree_.WriteSys(dev + "/serial", serial + "\n");
        tree_.WriteSys(dev + "/" + port + ":1." + intf + "/bInterfaceNumber", intf + "\n");
        std::filesystem::create_directories(tree_.Sys() / "class/usbmisc" / node);
        std::filesystem::create_symlink(tree_.Sys() / dev / (port + ":1." + intf),
                                        tree_.Sys() / "class/usbmisc" / node / "device");
    }

    test::FakeTree tree_;
    ViSession rm_ = 0;
};

TEST_F(VisaUsb, ListsEveryUsbtmcDeviceAsAResourceName) {
    std::vector<std::string> names;
    // Names are listed in node order (usbtmc0, usbtmc1, usbtmc2), not in the order the devices
    // were added. Ids print as upper-case hex, and the interface number appears only when it is
    // not 0.
    for (const UsbTmcDevice& d : ListUsbTmcDevices()) names.push_back(d.resourceName);
    EXPECT_EQ(names, (std::vector<std::string>{"USB0::0x1AB1::0x0960::DSA8A1234::INSTR",
                                               "USB0::0x0AAD::0x0124::101234::1::INSTR",
                                               "USB0::0xF4EC::0x1300::SSA3XLBX1R::INSTR"}));
}

TEST_F(VisaUsb, FindWalksTheListAndReportsItsEnd) {
    ViFindList list = 0;
    ViUInt32 count = 0;
    char name[VI_FIND_BUFLEN];
    // The first match comes back together with the count. Each viFindNext gives the next name, and
    // after the third one it returns VI_ERROR_RSRC_NFOUND.
    ASSERT_EQ(viFindRsrc(rm_, "USB?*", &list, &count, name), VI_SUCCESS);
    EXPECT_EQ(count, 3u);
    EXPECT_STREQ(name, "USB0::0x1AB1::0x0960::DSA8A1234::INSTR");
    EXPECT_EQ(viFindNext(list, name), VI_SUCCESS);
    EXPECT_STREQ(name, "USB0::0x0AAD::0x0124::101234::1::INSTR");
    EXPECT_EQ(viFindNext(list, name), VI_SUCCESS);
    EXPECT_STREQ(name, "USB0::0xF4EC::0x1300::SSA3XLBX1R::INSTR");
    EXPECT_EQ(viFindNext(list, name), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(viClose(list), VI_SUCCESS);

    // Starts at 5 so the test can see that a failed search sets the list to 0 and the count to 0.
    ViFindList none = 5;
    EXPECT_EQ(viFindRsrc(rm_, "GPIB?*", &none, &count, name), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(none, 0u);
}

TEST_F(VisaUsb, OpensTheMatchingDeviceByHexOrDecimalIds) {
    for (const char* name :
         {"USB0::0x1AB1::0x0960::DSA8A1234::INSTR", "USB0::6833::2400::dsa8a1234::0::INSTR"}) {
        ViSession vi = 0;
        ASSERT_EQ(viOpen(rm_, name, 0, 0, &vi), VI_SUCCESS) << name;
        viSetAttribute(vi, VI_ATTR_TMO_VALUE, 200);
        const std::string query = "*IDN?\n";
        ViUInt32 n = 0;
        ASSERT_EQ(viWrite(vi, reinterpret_cast<ViConstBuf>(query.data()), 6, &n), VI_SUCCESS);
        char buffer[64];
        EXPECT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(buffer), sizeof buffer, &n), VI_SUCCESS);
        // The FIFO hands the written query straight back as the reply. A second read finds the
        // FIFO empty and times out after 200 ms.
        EXPECT_EQ(std::string(buffer, n), query);
        EXPECT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(buffer), sizeof buffer, &n), VI_ERROR_TMO);
        viClose(vi);
    }
}

TEST_F(VisaUsb, NoMatchingDeviceIsResourceNotFound) {
    // Each name differs from the usbtmc0 device in one part, or names a known device whose node is
    // missing from the tree.
    const char* names[] = {
        "USB0::0x1AB1::0x0960::OTHER::INSTR",         // serial differs
        "USB0::0x1AB1::0x0961::DSA8A1234::INSTR",     // product differs
        "USB0::0x1AB1::0x0960::DSA8A1234::1::INSTR",  // interface differs
        "USB0::0xF4EC::0x1300::SSA3XLBX1R::INSTR",    // known, but its node is missing
    };
    for (const char* name : names) {
        ViSession vi = 0;
        EXPECT_EQ(viOpen(rm_, name, 0, 0, &vi), VI_ERROR_RSRC_NFOUND) << name;
    }
}

}  // namespace
}  // namespace quorvel::visa
