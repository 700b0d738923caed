#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// One SCPI program message unit split into its parts.
struct ScpiUnit {
    std::string key;         // normalised header without "?" (see NormaliseScpiHeader)
    bool query = false;      // the header ended with "?"
    std::string parameters;  // text after the header, trimmed, as sent
};

// Upper case, long forms cut to their short forms ("FREQuency" -> "FREQ", "SWEep" -> "SWE"),
// numeric suffixes kept, leading ":" and the optional "SENSe" root dropped, so that every
// spelling of one command gives one key.
std::string NormaliseScpiHeader(std::string_view header);

// Splits a message at ";" into units (a "#<n><len>" block parameter is not expected from a
// controller and is not treated specially).
std::vector<ScpiUnit> ParseScpiMessage(std::string_view message);

std::string TrimScpi(std::string_view text);

}  // namespace quorvel
