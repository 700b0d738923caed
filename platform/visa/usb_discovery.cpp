/*
 * Scans the usbmisc class directory under the sysfs root for usbtmc<N> entries. For each entry it
 * follows the device link to the USB interface and reads identity files from the interface's
 * parent device. Each entry with readable vendor and product ids becomes a UsbTmcDevice with its
 * device-node path and a USB0 resource name. The list comes back in node-number order. Both roots
 * come from environment variables, with "/sys" and "/dev" as fallbacks.
 */
#include "platform/visa/usb_discovery.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/visa/io_util.h"

namespace quorvel::visa {
namespace fs = std::filesystem;

namespace {

// Returns only the first line, stripped of trailing CR, LF and spaces; a missing file leaves the
// line empty.
std::string ReadLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    return line;
}

// The whole line must be hex no larger than 0xFFFF, e.g. "1ab1" gives 0x1AB1 while "1ab1x" or an
// empty file fails.
bool ReadHex(const fs::path& file, uint16_t* value) {
    std::string text = ReadLine(file);
    if (text.empty()) return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (*end != '\0' || v > 0xFFFF) return false;
    *value = static_cast<uint16_t>(v);
    return true;
}

// Returns -1 unless everything after the prefix is decimal digits, e.g. "usbtmc12" gives 12 while
// "usbtmc" or "usbtmc1a" gives -1.
int NodeNumber(const std::string& name, const std::string& prefix) {
    std::string digits = name.substr(prefix.size());
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return -1;
    return std::atoi(digits.c_str());
}

}  // namespace

std::string SysfsRoot() {
    return EnvOr("QV_VISA_SYSFS_ROOT", "/sys");
}
std::string DevRoot() {
    return EnvOr("QV_VISA_DEV_ROOT", "/dev");
}

std::vector<UsbTmcDevice> ListUsbTmcDevices() {
    std::vector<std::pair<int, UsbTmcDevice>> found;
    std::error_code ec;
    fs::path classDir = fs::path(SysfsRoot()) / "class" / "usbmisc";
    // Passing ec makes a missing directory yield an empty scan instead of an exception.
    for (const auto& entry : fs::directory_iterator(classDir, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("usbtmc", 0) != 0) continue;
        int number = NodeNumber(name, "usbtmc");
        if (number < 0) continue;
        // <class>/usbtmcN/device is the USB interface; its parent the USB device.
        fs::path intf = fs::canonical(entry.path() / "device", ec);
        if (ec) continue;
        fs::path usbDevice = intf.parent_path();
        UsbTmcDevice d;
        d.node = name;
        if (!ReadHex(usbDevice / "idVendor", &d.vendorId) || !ReadHex(usbDevice / "idProduct", &d.productId))
            continue;
        d.serial = ReadLine(usbDevice / "serial");
        uint16_t intfNumber = 0;
        // An unreadable interface number falls back to 0, which also leaves it out of the resource
        // name.
        d.interfaceNumber = ReadHex(intf / "bInterfaceNumber", &intfNumber) ? intfNumber : 0;
        d.devicePath = (fs::path(DevRoot()) / name).string();
        char ids[40];
        // Ids are written as four uppercase hex digits, e.g. vendor 0x1ab1 and product 0x960 give
        // "0x1AB1::0x0960::".
        std::snprintf(ids, sizeof ids, "0x%04X::0x%04X::", d.vendorId, d.productId);
        d.resourceName = std::string("USB0::") + ids + d.serial +
                         (d.interfaceNumber != 0 ? "::" + std::to_string(d.interfaceNumber) : "") + "::INSTR";
        found.emplace_back(number, d);
    }
    // Directory order is unspecified, so entries are sorted numerically, e.g. usbtmc2 comes before
    // usbtmc10.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UsbTmcDevice> list;
    for (auto& f : found) list.push_back(std::move(f.second));
    return list;
}

}  // namespace quorvel::visa
