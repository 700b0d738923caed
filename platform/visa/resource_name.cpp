#include "platform/visa/resource_name.h"

#include <cctype>
#include <vector>

namespace quorvel::visa {
namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "TCPIP", "TCPIP0", "tcpip12": the board number, or -1 when the token is not that keyword.
int BoardOf(const std::string& token, const std::string& keyword) {
    if (token.size() < keyword.size() || Upper(token.substr(0, keyword.size())) != keyword) return -1;
    std::string digits = token.substr(keyword.size());
    if (digits.empty()) return 0;
    if (!AllDigits(digits) || digits.size() > 4) return -1;
    return std::stoi(digits);
}

std::optional<long> ParseNumber(const std::string& s, long max) {
    long value = 0;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        std::string hex = s.substr(2);
        if (hex.size() > 8) return std::nullopt;
        for (char c : hex) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
            value = value * 16 +
                    (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::toupper(c) - 'A' + 10));
        }
    } else {
        if (!AllDigits(s) || s.size() > 9) return std::nullopt;
        value = std::stol(s);
    }
    if (value > max) return std::nullopt;
    return value;
}

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find("::", start);
        if (at == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 2;
    }
}

bool HasControlOrSpace(const std::string& s) {
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7F) return true;
    return false;
}

std::optional<ResourceName> ParseTcpip(int board, const std::string& rest) {
    ResourceName r;
    r.board = board;
    std::string tail;
    if (!rest.empty() && rest[0] == '[') {  // IPv6 literal: its colons are not separators
        size_t close = rest.find(']');
        if (close == std::string::npos || rest.compare(close + 1, 2, "::") != 0) return std::nullopt;
        r.host = rest.substr(1, close - 1);
        tail = rest.substr(close + 3);
    } else {
        size_t at = rest.find("::");
        if (at == std::string::npos) return std::nullopt;
        r.host = rest.substr(0, at);
        tail = rest.substr(at + 2);
    }
    if (r.host.empty() || HasControlOrSpace(r.host)) return std::nullopt;
    std::vector<std::string> parts = Split(tail);
    std::string cls = Upper(parts.back());
    if (parts.size() == 1 && cls == "INSTR") {
        r.kind = ResourceKind::TcpipInstr;
        return r;
    }
    if (parts.size() == 2 && cls == "INSTR") {
        if (parts[0].empty() || HasControlOrSpace(parts[0])) return std::nullopt;
        r.kind = ResourceKind::TcpipInstr;
        r.lanDevice = parts[0];
        return r;
    }
    if (parts.size() == 2 && cls == "SOCKET") {
        if (!AllDigits(parts[0])) return std::nullopt;
        auto port = ParseNumber(parts[0], 65535);
        if (!port || *port == 0) return std::nullopt;
        r.kind = ResourceKind::TcpipSocket;
        r.port = static_cast<uint16_t>(*port);
        return r;
    }
    return std::nullopt;
}

std::optional<ResourceName> ParseUsb(int board, const std::vector<std::string>& parts) {
    // USB<n>::vendor::product::serial[::interface]::INSTR
    if ((parts.size() != 5 && parts.size() != 6) || Upper(parts.back()) != "INSTR") return std::nullopt;
    ResourceName r;
    r.kind = ResourceKind::UsbInstr;
    r.board = board;
    auto vid = ParseNumber(parts[1], 0xFFFF);
    auto pid = ParseNumber(parts[2], 0xFFFF);
    if (!vid || !pid) return std::nullopt;
    r.vendorId = static_cast<uint16_t>(*vid);
    r.productId = static_cast<uint16_t>(*pid);
    r.serial = parts[3];
    if (r.serial.empty() || HasControlOrSpace(r.serial)) return std::nullopt;
    if (parts.size() == 6) {
        auto intf = ParseNumber(parts[4], 255);
        if (!intf) return std::nullopt;
        r.usbInterface = static_cast<int>(*intf);
    }
    return r;
}

std::optional<ResourceName> ParseAsrl(const std::vector<std::string>& parts) {
    if (parts.size() > 2 || (parts.size() == 2 && Upper(parts[1]) != "INSTR")) return std::nullopt;
    std::string body = parts[0].substr(4);
    ResourceName r;
    if (AllDigits(body)) {
        auto n = ParseNumber(body, 9999);
        if (!n || *n == 0) return std::nullopt;
        r.kind = ResourceKind::AsrlNumber;
        r.asrlNumber = static_cast<int>(*n);
        return r;
    }
    // A device path is taken only beneath /dev and without parent steps, so a name typed by the
    // user cannot open some other file.
    if (body.rfind("/dev/", 0) != 0 || body.size() <= 5 || body.find("..") != std::string::npos ||
        HasControlOrSpace(body))
        return std::nullopt;
    r.kind = ResourceKind::AsrlPath;
    r.devicePath = body;
    return r;
}

}  // namespace

std::optional<ResourceName> ParseResourceName(const std::string& text) {
    if (text.empty() || text.size() >= 256) return std::nullopt;
    size_t first = text.find("::");
    std::string head = first == std::string::npos ? text : text.substr(0, first);
    int board = BoardOf(head, "TCPIP");
    if (board >= 0 && first != std::string::npos) return ParseTcpip(board, text.substr(first + 2));
    board = BoardOf(head, "USB");
    if (board >= 0) return ParseUsb(board, Split(text));
    if (Upper(head.substr(0, 4)) == "ASRL") return ParseAsrl(Split(text));
    return std::nullopt;
}

namespace {

bool ItemMatches(char item, char c) {
    return item == '?' ||
           std::toupper(static_cast<unsigned char>(item)) == std::toupper(static_cast<unsigned char>(c));
}

}  // namespace

// Whether the expression from position ei on matches the name from position ni on, worked out for
// every ei from the end of the expression back, each for every ni: trying every run length of each
// repeated item instead takes exponential time for expressions with several "?*".
bool MatchFindExpression(const std::string& e, const std::string& n) {
    const size_t columns = n.size() + 1;
    // Rows ei + 2, ei + 1 and ei of the table; row e.size() matches only the end of the name.
    std::vector<char> after2(columns, 0), after1(columns, 0), row(columns, 0);
    after1[n.size()] = 1;
    for (size_t ei = e.size(); ei-- > 0;) {
        const bool repeated = ei + 1 < e.size() && e[ei + 1] == '*';
        for (size_t ni = columns; ni-- > 0;) {
            const bool item = ni < n.size() && ItemMatches(e[ei], n[ni]);
            // A repeated item: no further run of it (go on after the "*"), or one more.
            row[ni] = repeated ? (after2[ni] || (item && row[ni + 1])) : (item && after1[ni + 1]);
        }
        std::swap(after2, after1);
        std::swap(after1, row);
    }
    return after1[0] != 0;
}

}  // namespace quorvel::visa
