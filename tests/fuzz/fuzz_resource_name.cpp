// VISA resource names as the connection window and the address files give them to our VISA
// library ("TCPIP0::192.168.0.10::INSTR", "ASRL/dev/ttyUSB0::INSTR", ...), and viFindRsrc
// expressions matched against names: the input's first line is the expression, the rest a name
// (names the library finds are resource names, shorter than 256 characters).

#include <string>

#include "platform/visa/resource_name.h"

using namespace quorvel::visa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParseResourceName(text);
    const size_t cut = text.find('\n');
    if (cut != std::string::npos) MatchFindExpression(text.substr(0, cut), text.substr(cut + 1, 255));
    return 0;
}
