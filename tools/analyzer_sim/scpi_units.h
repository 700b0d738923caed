#pragma once

#include <string>

namespace quorvel {

// A parameter with a unit suffix ("1 kHz", "1000000 Hz", "-10 dBm", "0.5ms") as the plain number
// in the base unit ("1000", "1000000", "-10", "0.0005"), as instruments answer the matching query.
// Anything else ("INT", "ON", "#H1F") is returned as it stands.
std::string ScpiValueInBaseUnits(const std::string& value);

}  // namespace quorvel
