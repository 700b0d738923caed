// Parsing of VISA resource names and matching of viFindRsrc expressions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel::visa {

enum class ResourceKind { TcpipInstr, TcpipSocket, UsbInstr, AsrlNumber, AsrlPath };

struct ResourceName {
    ResourceKind kind = ResourceKind::TcpipInstr;
    int board = 0;                         // the n of TCPIP<n>, USB<n>
    std::string host;                      // TCPIP: host name or address (IPv6 without brackets)
    std::string lanDevice = "inst0";       // TCPIP INSTR: VXI-11 device name
    uint16_t port = 0;                     // TCPIP SOCKET
    uint16_t vendorId = 0, productId = 0;  // USB
    std::string serial;                    // USB, exactly as given
    int usbInterface = -1;                 // USB; -1 when the name leaves it out
    int asrlNumber = 0;                    // ASRL<n>
    std::string devicePath;                // ASRL/dev/...
};

// Parses a resource name; std::nullopt when it is not one of the forms this library serves.
// Keywords ("TCPIP", "USB", "ASRL", "INSTR", "SOCKET") match regardless of case.
std::optional<ResourceName> ParseResourceName(const std::string& text);

// A VISA find expression: "?" is any one character, "*" repeats the item before it zero or more
// times, everything else matches itself regardless of case. "?*" therefore matches anything.
bool MatchFindExpression(const std::string& expression, const std::string& name);

}  // namespace quorvel::visa
