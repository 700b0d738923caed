/*
 * Reads status replies as numbers and polls the analyzer until its event status shows operation
 * complete. Each round dispatches events, checks Stop, writes the query, waits a second before or
 * after the read and tests bit 0 of the value. An optional poll limit ends the wait early; without
 * one, a still-waiting line can appear periodically.
 */
#include "instruments/operation_complete.h"

#include <optional>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/run_flags.h"
#include "core/utils_waits.h"

namespace quorvel {

namespace {

constexpr quint32 kPollDelayMs = 1000;
constexpr int kPollsPerStillWaitingLine = 1000;  // the line after every 1001 polls

}  // namespace

int StatusTextValue(const QString& reply) {
    // An analyzer that answers something else than a number is asked again.
    const std::optional<int> value = ParsePlainInt(reply.left(2));
    // A reply that writes no number gives 0, whose bit 0 is clear, so the poll goes on.
    return value.value_or(0);
}

int StatusValueOf(const InstrumentReply& reply, StatusReading reading) {
    if (!reply.Received()) return 0;
    switch (reading) {
        case StatusReading::FirstOnly:
            // Only the first received byte is read here, taken straight from the raw bytes.
            return StatusTextValue(QString::fromLatin1(reply.bytes.left(1)));
        case StatusReading::FirstTwoTrimmed:
            return StatusTextValue(reply.Text().left(2).trimmed());
        case StatusReading::FirstTwo:
            break;
    }
    return StatusTextValue(reply.Text());
}

PollEnd PollOperationComplete(InstrumentIo& io, const RunFlags& flags, const OperationCompletePoll& poll) {
    if (poll.dropFirstAfterMs >= 0) {
        io.WriteAnalyzer("*ESR?");
        DelayMs(static_cast<quint32>(poll.dropFirstAfterMs), false);
        (void)io.ReadAnalyzer(ConnectedTest::Skipped);
    }
    int polls = 0;
    for (;;) {
        ProcessMessages();
        if (flags.StopRequested) return PollEnd::Stopped;
        io.WriteAnalyzer(poll.query);
        InstrumentReply reply;
        if (poll.readBeforeDelay) {
            reply = io.ReadAnalyzer(poll.connected);
            DelayMs(kPollDelayMs, false);
        } else {
            DelayMs(kPollDelayMs, false);
            reply = io.ReadAnalyzer(poll.connected);
        }
        const int status = StatusValueOf(reply, poll.reading);
        ++polls;
        if (poll.limit) {
            // Example: with a limit of 2.5 the third poll ends the wait; with 0 the first poll
            // does.
            if (polls > *poll.limit) {
                if (poll.limitMessage != 0)
                    MainMessagePanel().AddMessage(poll.limitColour, MessageText(poll.limitMessage));
                return PollEnd::LimitPassed;
            }
        } else if (poll.stillWaitingMessage != 0 && polls > kPollsPerStillWaitingLine) {
            MainMessagePanel().AddMessage(kMessageBlack, MessageText(poll.stillWaitingMessage));
            // The count starts again after the line, so it repeats every 1001 polls rather than
            // appearing once.
            polls = 0;
        }
        // Example: a value of 33 ends the wait, 32 does not.
        if (status & 1) return PollEnd::Complete;
    }
}

}  // namespace quorvel
