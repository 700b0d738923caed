#pragma once

// What the program knows of the maker's receiver beyond its commands: its filter tables, the
// detector words of its compliance mode, the progress in its replies and how long a pass takes
// in each of its modes. The receiver's family file (families/vosk_receiver.cpp) defines them; the
// segment over its link (measurement/receiver_segment.h) uses them, through this header only.

#include <QString>
#include <QtGlobal>

#include <array>

namespace quorvel {

// One filter setting of the receiver (texts as sent).
struct VoskFilter {
    const char* db;      // ":SYS:FLT"
    const char* tpp;     // not sent
    const char* dt;      // ":SWE:TIME"
    const char* MTau;    // ":EMI:TAUM"
    const char* QPTauR;  // ":EMI:TAUR"
    const char* QPTauF;  // ":EMI:TAUF"
};
// Rows 1 .. 10 (index 0 .. 9); the 3 dB table differs only in `db`.
extern const std::array<VoskFilter, 10> VoskFilterTable6dB;
extern const std::array<VoskFilter, 10> VoskFilterTable3dB;
// The row (1 .. 10) for an RBW text; row 1 for anything not listed. Row 6 is never chosen.
int VoskFilterRow(const QString& rbw);

// det unchanged, except in the compliance mode "POS" -> "QPEAK" and "VAV" -> "CAV".
QString VoskDetectorWord(const QString& det, bool compliance);
// The progress in a reply: its digits as one number (DigitsValue).
int ReplyProgressPercent(const QString& reply);
// The pass estimate in seconds by receiver mode (1 .. 4).
int VoskEstimateSeconds(int voskMode, int count, qint64 totalSweepMs, const QString& setDetector);

}  // namespace quorvel
