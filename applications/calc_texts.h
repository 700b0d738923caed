#pragma once

// The catalogue numbers of the dB calculator's texts (core/message_texts.cpp).

namespace quorvel {

inline constexpr int kCalcTextOutOfRange = 383;      // "Out of range: " before the box's text
inline constexpr int kCalcTextVswrAboveOne = 384;    // "Input >1 requiered"
inline constexpr int kCalcTextReflInsideOpen = 385;  // "Input >0 and <1 requiered"

}  // namespace quorvel
