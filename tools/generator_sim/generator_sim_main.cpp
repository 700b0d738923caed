// generator-sim: serves one simulated signal generator (the Siglent SSG dialect) as a raw SCPI
// socket and over VXI-11 on a loopback address, so Quorvel's generator connection can be tried
// without the instrument. --address 127.0.0.N puts it beside analyzer-sim (which has 127.0.0.1).
#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "generator_profiles.h"
#include "raw_scpi_server.h"
#include "sim_instrument.h"
#include "stop_signals.h"
#include "vxi11_server.h"

namespace {

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: generator-sim --list\n"
                 "       generator-sim --profile NAME [--address 127.0.0.N] [--port N] [--vxi11-port N]\n"
                 "                     [--portmapper-port N]\n");
}

bool ParsePort(const char* text, std::uint16_t& port) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

// Loopback addresses only: the simulator is never reachable from another machine.
bool ParseLoopback(const char* text, std::uint32_t& address) {
    in_addr parsed{};
    if (::inet_pton(AF_INET, text, &parsed) != 1) return false;
    address = ntohl(parsed.s_addr);
    return (address >> 24) == 127;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel;
    std::string profileName;
    std::string addressText = "127.0.0.1";
    std::uint32_t address = 0x7F000001u;
    std::uint16_t rawPort = 5025;
    std::uint16_t corePort = 0;
    std::uint16_t portmapperPort = 111;
    bool portmapperFixed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list") {
            for (const auto& profile : SimGeneratorProfiles())
                std::printf("%-10s %s\n", profile.name.c_str(), profile.description.c_str());
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        } else if (arg == "--profile" && hasValue) {
            profileName = argv[++i];
        } else if (arg == "--address" && hasValue && ParseLoopback(argv[i + 1], address)) {
            addressText = argv[++i];
        } else if (arg == "--port" && hasValue && ParsePort(argv[i + 1], rawPort)) {
            ++i;
        } else if (arg == "--vxi11-port" && hasValue && ParsePort(argv[i + 1], corePort)) {
            ++i;
        } else if (arg == "--portmapper-port" && hasValue && ParsePort(argv[i + 1], portmapperPort)) {
            portmapperFixed = true;
            ++i;
        } else {
            std::fprintf(stderr, "generator-sim: bad argument \"%s\"%s\n", arg.c_str(),
                         arg == "--address" ? " (a loopback address 127.x.y.z)" : "");
            PrintUsage(stderr);
            return 2;
        }
    }
    const SimProfile* profile = nullptr;
    for (const auto& candidate : SimGeneratorProfiles())
        if (candidate.name == profileName) profile = &candidate;
    if (!profile) {
        std::fprintf(stderr, "generator-sim: unknown profile \"%s\" (see --list)\n", profileName.c_str());
        return 2;
    }

    SimInstrument instrument(*profile);
    RawScpiServer raw(instrument);
    raw.SetAddress(address);
    std::string error;
    if (!raw.Start(rawPort, &error)) {
        std::fprintf(stderr, "generator-sim: cannot listen on %s:%u: %s\n", addressText.c_str(), rawPort,
                     error.c_str());
        return 1;
    }
    Vxi11Server vxi11(instrument);
    vxi11.SetAddress(address);
    // The standard portmapper port needs privileges or may be taken by rpcbind; fall back to a free one.
    if (!vxi11.Start(corePort, portmapperPort, &error)) {
        if (portmapperFixed || !vxi11.Start(corePort, 0, &error)) {
            std::fprintf(stderr, "generator-sim: cannot start VXI-11: %s\n", error.c_str());
            return 1;
        }
    }

    CatchStopSignals();
    std::printf("ready profile=%s scpi=%s:%u vxi11=%s:%u portmapper=%s:%u\n", profile->name.c_str(),
                addressText.c_str(), raw.Port(), addressText.c_str(), vxi11.CorePort(), addressText.c_str(),
                vxi11.PortmapperPort());
    std::fflush(stdout);

    while (!StopSignalled()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (const auto& command : instrument.TakeCommandLog()) std::printf("%s\n", command.c_str());
        std::fflush(stdout);
    }
    vxi11.Stop();
    raw.Stop();
    for (const auto& command : instrument.TakeCommandLog()) std::printf("%s\n", command.c_str());
    return 0;
}
