#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim_profile.h"

namespace quorvel {

// Levels of one sweep in dBm: a noise floor near -95 dBm with three peaks, the same for the
// same seed and point count.
std::vector<float> SimulatedTraceLevels(int points, std::uint32_t seed);

// IEEE 488.2 definite-length block: "#" + n + the byte count in n digits + 4 bytes per value.
std::string EncodeIeeeBlock(const std::vector<float>& values, bool bigEndian, int lengthDigits);

// One value as the list form writes it: width 0 gives "%.2f", a width gives scientific notation
// of exactly that many characters. NaN is written "NaN".
std::string FormatSimValue(double value, int width);

// Values joined by "," (and one after the last when the format says so), behind the format's header.
std::string EncodeAsciiList(const std::vector<float>& values, const SimTraceFormat& format);

}  // namespace quorvel
