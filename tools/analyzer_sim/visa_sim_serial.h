#pragma once

// Simulated devices behind the ASRL<n> resources of the simulated VISA library: a GPS module or a
// relay box (tools/gps_sim, tools/relay_sim) instead of the plain logging peer. Set by a test with
// qvsim_set_serial_peer, or for trying Quorvel by hand with the environment variable
// QVSIM_SERIAL_PEERS ("ASRL1=gps:navk1,ASRL2=relay:relay-9600").

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/visa/visa_api.h"
#include "serial_peer.h"

namespace quorvel {

inline constexpr const char* kSerialPeersEnv = "QVSIM_SERIAL_PEERS";

// "gps:<profile>" or "relay:<profile>" as a new device; nullptr when the kind or profile is unknown.
std::shared_ptr<SerialPeer> MakeSerialPeer(const std::string& spec);

// "ASRL1=gps:navk1,ASRL2=relay:relay-9600" (also ";" between entries) as (lower-case resource
// board "asrl1", spec) pairs; malformed entries are skipped.
std::vector<std::pair<std::string, std::string>> ParseSerialPeerList(const std::string& text);

// The line settings of a session's serial attributes.
SerialLine LineFromAttributes(const std::map<ViAttr, ViAttrState>& attributes);

// The program's side of a port with a device on it: what the device sent and the program has not
// read yet. A session of the simulated VISA library reads and writes through it.
class SerialEndpoint {
  public:
    explicit SerialEndpoint(std::shared_ptr<SerialPeer> peer) : peer_(std::move(peer)) {}

    SerialPeer& Peer() { return *peer_; }
    ViStatus Write(const char* data, std::size_t count);
    // As a serial session of a VISA library reads by default: up to `count` bytes, ending with
    // VI_SUCCESS at a line feed, VI_SUCCESS_MAX_CNT when the buffer fills first, VI_ERROR_TMO
    // (with what came) when the time-out passes.
    ViStatus Read(char* buffer, std::size_t count, int timeoutMs, std::size_t* got);
    // Discards what was received and not read.
    void Flush();

  private:
    std::shared_ptr<SerialPeer> peer_;
    std::mutex mutex_;
    std::string input_;
};

}  // namespace quorvel
