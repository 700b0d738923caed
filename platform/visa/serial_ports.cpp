/*
 * Builds the ASRL<n> port list from the sysfs tty entries, sorted by number within each group,
 * with device paths under DevRoot().
 */
#include "platform/visa/serial_ports.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/visa/usb_discovery.h"

namespace quorvel::visa {
namespace fs = std::filesystem;

std::vector<SerialPort> ListSerialPorts() {
    const char* groups[] = {"ttyS", "ttyUSB", "ttyACM"};
    std::vector<std::vector<std::pair<int, std::string>>> found(3);
    std::error_code ec;
    fs::path classDir = fs::path(SysfsRoot()) / "class" / "tty";
    // With the error_code overload, a missing class directory yields no entries, so the list comes
    // back empty rather than throwing.
    for (const auto& entry : fs::directory_iterator(classDir, ec)) {
        std::string name = entry.path().filename().string();
        for (int g = 0; g < 3; ++g) {
            std::string prefix = groups[g];
            if (name.rfind(prefix, 0) != 0) continue;
            std::string digits = name.substr(prefix.size());
            // Only the prefix followed by digits counts, so an entry that is just the bare prefix,
            // or has non-digits after it, is skipped.
            if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
            if (g == 0) {
                // Most kernels create ttyS0..ttyS31 whether or not a UART is there.
                std::ifstream typeFile(entry.path() / "type");
                int type = 0;
                if (!(typeFile >> type) || type == 0) continue;
            }
            // The number is kept as an int so that sorting puts ttyUSB10 after ttyUSB2, not before
            // it.
            found[g].emplace_back(std::atoi(digits.c_str()), name);
        }
    }
    std::vector<SerialPort> ports;
    for (auto& group : found) {
        std::sort(group.begin(), group.end());
        for (auto& [number, name] : group) ports.push_back({name, (fs::path(DevRoot()) / name).string()});
    }
    return ports;
}

}  // namespace quorvel::visa
