#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "onc_rpc.h"

#include "loopback_server.h"
#include "sim_instrument.h"

namespace quorvel {

// VXI-11 numbers: the core channel program and the procedures the simulator serves.
constexpr std::uint32_t kVxi11CoreProgram = 0x0607AF;
constexpr std::uint32_t kVxi11CoreVersion = 1;
enum Vxi11Procedure : std::uint32_t {
    kVxi11CreateLink = 10,
    kVxi11DeviceWrite = 11,
    kVxi11DeviceRead = 12,
    kVxi11DeviceReadStb = 13,
    kVxi11DeviceTrigger = 14,
    kVxi11DeviceClear = 15,
    kVxi11DeviceRemote = 16,
    kVxi11DeviceLocal = 17,
    kVxi11DeviceLock = 18,
    kVxi11DeviceUnlock = 19,
    kVxi11DestroyLink = 23,
};
constexpr std::uint32_t kVxi11FlagEnd = 0x08;
constexpr std::uint32_t kVxi11ReasonRequestCount = 0x01;
constexpr std::uint32_t kVxi11ReasonEnd = 0x04;
enum Vxi11Error : std::uint32_t {
    kVxi11NoError = 0,
    kVxi11InvalidLink = 4,
    kVxi11IoTimeout = 15,
    kVxi11IoError = 17,
};

// The VXI-11 core channel (ONC RPC over TCP with record marking) in front of one simulated
// instrument, and a portmapper (program 100000 version 2) that names the core channel's port.
class Vxi11Server {
  public:
    explicit Vxi11Server(SimInstrument& instrument) : instrument_(instrument) {}
    ~Vxi11Server() { Stop(); }
    Vxi11Server(const Vxi11Server&) = delete;
    Vxi11Server& operator=(const Vxi11Server&) = delete;
    // Ports 0 pick free ports. The portmapper answers on TCP and UDP.
    bool Start(std::uint16_t corePort, std::uint16_t portmapperPort, std::string* error = nullptr);
    void Stop();
    std::uint16_t CorePort() const { return core_.Port(); }
    std::uint16_t PortmapperPort() const { return portmapper_.Port(); }

  private:
    void ServeCore(int socket);
    void ServePortmapper(int socket);
    std::string PortmapperReply(const RpcCall& call) const;
    bool StartUdpPortmapper(std::string* error);

    SimInstrument& instrument_;
    LoopbackServer core_;
    LoopbackServer portmapper_;
    int udpSocket_ = -1;
    std::atomic<bool> udpStopping_{false};
    std::thread udpThread_;
};

}  // namespace quorvel
