#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "loopback_server.h"
#include "platform/visa/xdr.h"
#include "sim_instrument.h"

namespace quorvel {

// The VXI-11 core channel (ONC RPC over TCP with record marking) in front of one simulated
// instrument, and a portmapper (program 100000 version 2) that names the core channel's port.
class Vxi11Server {
  public:
    explicit Vxi11Server(SimInstrument& instrument) : instrument_(instrument) {}
    ~Vxi11Server() { Stop(); }
    Vxi11Server(const Vxi11Server&) = delete;
    Vxi11Server& operator=(const Vxi11Server&) = delete;
    // The loopback address of both channels, host byte order (127.0.0.1 unless set).
    void SetAddress(std::uint32_t address) {
        core_.SetAddress(address);
        portmapper_.SetAddress(address);
    }
    // Ports 0 pick free ports. The portmapper answers on TCP and UDP.
    bool Start(std::uint16_t corePort, std::uint16_t portmapperPort, std::string* error = nullptr);
    // Start, and on a free portmapper port when the one asked for cannot be had and was not fixed
    // by the user (the standard port needs privileges or may be taken by rpcbind).
    bool StartOrFreePortmapper(std::uint16_t corePort, std::uint16_t portmapperPort, bool portmapperFixed,
                               std::string* error = nullptr);
    void Stop();
    std::uint16_t CorePort() const { return core_.Port(); }
    std::uint16_t PortmapperPort() const { return portmapper_.Port(); }

  private:
    void ServeCore(int socket);
    void ServePortmapper(int socket);
    std::string PortmapperReply(const visa::RpcCall& call) const;
    bool StartUdpPortmapper(std::string* error);

    SimInstrument& instrument_;
    LoopbackServer core_;
    LoopbackServer portmapper_;
    int udpSocket_ = -1;
    std::atomic<bool> udpStopping_{false};
    std::thread udpThread_;
};

}  // namespace quorvel
