#pragma once

// The simulated analyzer's noise and chance: xorshift32, small, fast and the same on every
// platform, so a seeded scene or trace is the same everywhere.

#include <cstdint>

namespace quorvel {

inline std::uint32_t NextRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Uniform in [0, 1), from 24 bits of the next number.
inline double Uniform(std::uint32_t& state) {
    return (NextRandom(state) & 0xFFFFFF) / double(0x1000000);
}

}  // namespace quorvel
