/*
 * Serves an instrument over a raw socket on which each line feed ends a command. Start registers
 * Serve with the LoopbackServer as the per-connection handler. Serve buffers the bytes it receives
 * and passes each complete line to SimInstrument::Write. It then drains every queued reply through
 * Read and sends each one ending in a line feed before it takes the next line.
 */
#include "raw_scpi_server.h"

#include <sys/socket.h>

#include <cerrno>

namespace quorvel {

namespace {
// How long a connection waits for a slowed reply before it gives up on it.
constexpr int kReplyWaitMs = 60000;
}  // namespace

bool RawScpiServer::Start(std::uint16_t port, std::string* error) {
    return server_.Start(
        port, [this](int socket) { Serve(socket); }, error);
}

void RawScpiServer::Serve(int socket) {
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t received = ::recv(socket, buffer, sizeof buffer, 0);
        if (received < 0 && errno == EINTR) continue;
        if (received <= 0) return;
        pending.append(buffer, static_cast<std::size_t>(received));
        std::size_t lineEnd;
        while ((lineEnd = pending.find('\n')) != std::string::npos) {
            const std::string message = pending.substr(0, lineEnd + 1);
            pending.erase(0, lineEnd + 1);
            if (!instrument_.Write(message) && instrument_.Faults().linkClosed) return;
            std::string reply;
            while (instrument_.HasPendingReply()) {
                auto chunk = instrument_.Read(1 << 20, kReplyWaitMs);
                // A timeout stops draining and goes back to reading commands; only a closed link
                // or a failed send ends the connection.
                if (chunk.status != SimInstrument::ReadStatus::Data) {
                    if (chunk.status == SimInstrument::ReadStatus::Closed) return;
                    break;
                }
                reply += chunk.bytes;
                if (!chunk.end) continue;
                if (reply.empty() || reply.back() != '\n') reply += '\n';
                if (!SendAll(socket, reply.data(), reply.size())) return;
                reply.clear();
            }
        }
    }
}

}  // namespace quorvel
