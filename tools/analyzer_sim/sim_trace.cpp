/*
 * Produces simple synthetic trace levels and the two wire forms a trace reply takes. The first is
 * an IEEE 488.2 definite-length block of 4-byte floats in either byte order. The second is a
 * comma-separated ASCII list behind an optional header. SimulatedTraceLevels depends only on point
 * count and seed. The encoders take any level vector, and ZeroPadded supplies the fixed-width
 * length digits both headers need.
 */
#include "sim_trace.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "sim_random.h"

namespace quorvel {

namespace {

// Left-pads with zeros up to digits; a number that already has more digits is returned whole, not
// shortened.
std::string ZeroPadded(std::size_t value, int digits) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

}  // namespace

std::vector<float> SimulatedTraceLevels(int points, std::uint32_t seed) {
    std::vector<float> levels;
    if (points <= 0) return levels;
    levels.reserve(points);
    // A zero seed would keep xorshift at 0, so a fixed nonzero state replaces it.
    std::uint32_t state = seed == 0 ? 0x9E3779B9u : seed;
    struct Peak {
        double position;  // fraction of the span
        double level;     // dBm
    };
    const Peak peaks[] = {{0.15, -45.0}, {0.42, -30.0}, {0.77, -55.0}};
    // Peak width in points scales with the trace: 601 points gives about 4.0, and short traces
    // keep at least 1.
    const double width = std::max(1.0, points / 150.0);
    for (int i = 0; i < points; ++i) {
        // Sum of three uniform draws: a bell-shaped noise of about 1.7 dB deviation.
        const double noise = (Uniform(state) + Uniform(state) + Uniform(state) - 1.5) * 3.4;
        double level = -95.0 + noise;
        for (const auto& peak : peaks) {
            // The distance is measured in widths, and the level falls 6 dB per squared width: one
            // width off the -30 dBm peak gives -36 dBm. max() keeps whichever of noise and peak
            // shapes is highest.
            const double distance = (i - peak.position * (points - 1)) / width;
            const double shaped = peak.level - 6.0 * distance * distance;
            level = std::max(level, shaped);
        }
        levels.push_back(static_cast<float>(level));
    }
    return levels;
}

std::string EncodeIeeeBlock(const std::vector<float>& values, bool bigEndian, int lengthDigits) {
    const std::size_t byteCount = values.size() * 4;
    // Example: 601 values with 9 digits give "#9000002404" followed by 2404 bytes.
    std::string block = "#" + std::to_string(lengthDigits) + ZeroPadded(byteCount, lengthDigits);
    for (float value : values) {
        std::uint32_t bits = 0;
        // memcpy reads the float's bit pattern without breaking aliasing rules; the shifts then
        // pick each byte.
        std::memcpy(&bits, &value, sizeof bits);
        char bytes[4];
        for (int i = 0; i < 4; ++i) {
            // Little-endian emits bits 0–7 first; big-endian emits bits 24–31 first.
            const int shift = bigEndian ? (3 - i) * 8 : i * 8;
            bytes[i] = static_cast<char>((bits >> shift) & 0xFF);
        }
        block.append(bytes, 4);
    }
    return block;
}

std::string FormatSimValue(double value, int width) {
    if (std::isnan(value)) return "NaN";
    char buffer[64];
    if (width <= 0) {
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
    } else {
        // "d.ddde+XX" is 6 characters plus the decimals; a minus sign costs one decimal.
        const int decimals = std::max(0, width - 6 - (value < 0 ? 1 : 0));
        // Example: width 12 for -45.5 gives 5 decimals, "-4.55000e+01", exactly 12 characters
        // while the exponent has two digits.
        std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
    }
    return buffer;
}

std::string EncodeAsciiList(const std::vector<float>& values, const SimTraceFormat& format) {
    std::string list;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) list += ',';
        list += FormatSimValue(values[i], format.valueWidth);
    }
    if (format.trailingComma && !values.empty()) list += ',';
    const std::string& header = format.asciiHeader;
    // Only a two-character "#1".."#9" header becomes a length header. For example, "#4" with a
    // 1200-byte list gives "#41200" + list. The count covers the list, including any trailing
    // comma, but not the header.
    if (header.size() == 2 && header[0] == '#' && header[1] >= '1' && header[1] <= '9') {
        return header + ZeroPadded(list.size(), header[1] - '0') + list;
    }
    return header + list;
}

}  // namespace quorvel
