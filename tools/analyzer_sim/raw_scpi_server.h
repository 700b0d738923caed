#pragma once

#include <cstdint>
#include <string>

#include "loopback_server.h"
#include "sim_instrument.h"

namespace quorvel {

// The raw SCPI socket (the "::SOCKET" resource form): commands end at LF, every reply ends at LF.
class RawScpiServer {
  public:
    explicit RawScpiServer(SimInstrument& instrument) : instrument_(instrument) {}
    void SetAddress(std::uint32_t address) { server_.SetAddress(address); }
    bool Start(std::uint16_t port, std::string* error = nullptr);
    void Stop() { server_.Stop(); }
    std::uint16_t Port() const { return server_.Port(); }

  private:
    void Serve(int socket);

    SimInstrument& instrument_;
    LoopbackServer server_;
};

}  // namespace quorvel
