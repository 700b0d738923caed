// Finding USBTMC instruments through sysfs: every /sys/class/usbmisc/usbtmc<N> whose USB device
// has the vendor, product and serial number the resource name asks for. QV_VISA_SYSFS_ROOT and
// QV_VISA_DEV_ROOT replace "/sys" and "/dev" (tests point them at a tree of their own).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::visa {

struct UsbTmcDevice {
    std::string node;  // e.g. "usbtmc0"
    uint16_t vendorId = 0, productId = 0;
    std::string serial;
    int interfaceNumber = 0;
    std::string devicePath;    // <dev root>/usbtmc0
    std::string resourceName;  // "USB0::0x1AB1::0x0960::DSA8A0000001::INSTR"
};

std::string SysfsRoot();
std::string DevRoot();

// All USBTMC devices the kernel driver has bound, sorted by node number.
std::vector<UsbTmcDevice> ListUsbTmcDevices();

}  // namespace quorvel::visa
