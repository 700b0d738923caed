/*
 * Converts a numeric SCPI parameter with a unit suffix into a plain number in the base unit. It
 * reads the leading number with strtod, matches the upper-cased remainder against a fixed suffix
 * table and prints the scaled result.
 */
#include "scpi_units.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorvel {

namespace {

std::string Upper(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string ScpiValueInBaseUnits(const std::string& value) {
    const char* text = value.c_str();
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    if (end == text || !std::isfinite(number)) return value;
    while (*end == ' ' || *end == '\t') ++end;
    const std::string unit = Upper(end);
    struct Suffix {
        const char* name;
        double factor;
    };
    static const Suffix kSuffixes[] = {
        {"", 1},  {"HZ", 1},    {"KHZ", 1e3}, {"MHZ", 1e6}, {"GHZ", 1e9}, {"DBM", 1},
        {"S", 1}, {"MS", 1e-3}, {"US", 1e-6}, {"V", 1},     {"MV", 1e-3}, {"PCT", 1},
    };
    for (const Suffix& suffix : kSuffixes) {
        // The suffix must match in full once leading spaces are skipped: "1 kHz" gives "KHZ" with
        // a factor of 1e3. An unlisted suffix such as "dBuV", or trailing text after the suffix,
        // returns the value unchanged.
        if (unit != suffix.name) continue;
        const double base = number * suffix.factor;
        char buffer[64];
        // Whole values below 1e15 print with no decimal point, so 1 kHz gives "1000"; other values
        // print with 12 significant digits, so 0.5 ms gives "0.0005".
        if (std::fabs(base) < 1e15 && base == std::floor(base))
            std::snprintf(buffer, sizeof buffer, "%.0f", base);
        else
            std::snprintf(buffer, sizeof buffer, "%.12g", base);
        return buffer;
    }
    return value;
}

}  // namespace quorvel
