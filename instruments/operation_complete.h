#pragma once

// The "operation complete" poll of the IEEE 488.2 status commands: the standard event status
// register ("*ESR?") asked once a second until its bit 0 is set, Stop clicked, or a poll limit
// passed. Every family that waits for a sweep this way polls through this routine; what differs
// between the waits is written in its options.

#include <QString>

#include <optional>

#include "instruments/analyzer_io.h"

namespace quorvel {

struct RunFlags;

// How a status reply is read as a number (the number its first characters write; empty, no
// reply or no number count as 0).
enum class StatusReading {
    FirstTwo,         // the first two characters
    FirstOnly,        // the first character only
    FirstTwoTrimmed,  // the first two characters with the white space around them removed
};
int StatusValueOf(const InstrumentReply& reply, StatusReading reading);
// The value of a status text: the number its first two characters write, else 0.
int StatusTextValue(const QString& reply);

struct OperationCompletePoll {
    const char* query = "*ESR?";  // "*OPC;*ESR?" arms the bit again with every poll
    StatusReading reading = StatusReading::FirstTwo;
    ConnectedTest connected = ConnectedTest::Skipped;
    // The reply read at once and the second waited after it (else the second, then the read).
    bool readBeforeDelay = false;
    // >= 0: a first "*ESR?" whose reply is read after this many ms and dropped (the status the
    // previous operation left).
    int dropFirstAfterMs = -1;
    // The poll gives up once more than this many polls went by (any number, even one below 1),
    // whatever the last reply said, with the line `limitMessage` (0: none) in `limitColour`.
    std::optional<double> limit;
    int limitColour = 0;
    int limitMessage = 0;
    // Without a limit: the line `stillWaitingMessage` (0: none) after every 1001 polls.
    int stillWaitingMessage = 0;
};

enum class PollEnd { Complete, Stopped, LimitPassed };

// Dispatches pending events before each poll; ends at once when Stop was clicked.
PollEnd PollOperationComplete(InstrumentIo& io, const RunFlags& flags, const OperationCompletePoll& poll);

}  // namespace quorvel
