#pragma once

// Catalogue numbers of the immunity window's own texts (core/message_texts.cpp).

namespace quorvel::immunity_text {

// "Error: file not found:" and the name, for a file row whose file is missing or refused.
inline constexpr int kFileNotFound = 388;
// "Error: more than 1000 points in the file, the first 1000 were read:" and the name.
inline constexpr int kTooManyPoints = 389;
// "Error: calibration not saved, the old file is kept:" and the path and reason.
inline constexpr int kCalibrationNotSaved = 390;
// "Error: ISO chart not drawn, start, stop or level is no number".
inline constexpr int kIsoCurveNotDrawn = 391;
// "Error: file not saved:" and the path and reason (messages file, ISO chart exports).
inline constexpr int kFileNotSaved = 392;
// "Error: the file is outside the row's folder, not taken:" and the file, for a file picked with a
// row's "..." button outside the folder its pick list names files from.
inline constexpr int kFileOutsideFolder = 400;
// "Info: the row takes its files from the folder:" and the folder, after a refused file (400): with
// "src/Immunity/" and "src/immunity/" side by side only one of them is the row's.
inline constexpr int kRowFolder = 414;

}  // namespace quorvel::immunity_text
