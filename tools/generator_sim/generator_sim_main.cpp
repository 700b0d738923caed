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
#include "sim_main.h"
#include "stop_signals.h"
#include "vxi11_server.h"

namespace {

// Written to the stream given, so the caller decides where usage goes.
void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: generator-sim --list\n"
                 "       generator-sim --profile NAME [--address 127.0.0.N] [--port N] [--vxi11-port N]\n"
                 "                     [--portmapper-port N]\n");
}

// Loopback addresses only: the simulator is never reachable from another machine.
bool ParseLoopback(const char* text, std::uint32_t& address) {
    in_addr parsed{};
    if (::inet_pton(AF_INET, text, &parsed) != 1) return false;
    address = ntohl(parsed.s_addr);
    return (address >> 24) == 127;
}

void PrintProfiles() {
    for (const auto& profile : quorvel::SimGeneratorProfiles())
        std::printf("%-10s %s\n", profile.name.c_str(), profile.description.c_str());
}

// Extra text for the message about an option with a bad value; only --address has any.
const char* BadArgumentHint(const std::string& arg) {
    return arg == "--address" ? " (a loopback address 127.x.y.z)" : "";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel;
    const SimProgram program{"generator-sim", PrintUsage, PrintProfiles, BadArgumentHint};
    std::string profileName;
    std::string addressText = "127.0.0.1";
    std::uint32_t address = 0x7F000001u;
    SimNetworkPorts ports;
    const auto option = [&](const std::string& arg, bool hasValue, int& i) {
        // --address takes the next argument only when it is a loopback address. Otherwise the
        // option goes on to the port options, which fail it as a bad argument.
        if (arg == "--address" && hasValue && ParseLoopback(argv[i + 1], address)) {
            addressText = argv[++i];
            return true;
        }
        return ParseSimPortOption(arg, hasValue, argv, i, ports);
    };
    // ParseSimArguments returns an exit code when the program should end now, as after --list or
    // bad arguments.
    if (const auto exitCode = ParseSimArguments(program, argc, argv, profileName, option)) return *exitCode;
    const SimProfile* profile = nullptr;
    for (const auto& candidate : SimGeneratorProfiles())
        if (candidate.name == profileName) profile = &candidate;
    if (!profile) return UnknownSimProfile(program, profileName);

    // The raw SCPI and VXI-11 servers share this one instrument, so a command sent through either
    // changes the same state.
    SimInstrument instrument(*profile);
    RawScpiServer raw(instrument);
    raw.SetAddress(address);
    std::string error;
    if (!raw.Start(ports.raw, &error)) {
        std::fprintf(stderr, "generator-sim: cannot listen on %s:%u: %s\n", addressText.c_str(), ports.raw,
                     error.c_str());
        return 1;
    }
    Vxi11Server vxi11(instrument);
    vxi11.SetAddress(address);
    // The portmapper may end up on a free port when the one asked for is taken; the ready line
    // reports the port actually used.
    if (!vxi11.StartOrFreePortmapper(ports.core, ports.portmapper, ports.portmapperFixed, &error)) {
        std::fprintf(stderr, "generator-sim: cannot start VXI-11: %s\n", error.c_str());
        return 1;
    }

    // Signals are caught only after both servers listen; a failure before this simply returns 1.
    CatchStopSignals();
    // The ready line goes out and is flushed at once so a parent process reading stdout learns the
    // ports.
    std::printf("ready profile=%s scpi=%s:%u vxi11=%s:%u portmapper=%s:%u\n", profile->name.c_str(),
                addressText.c_str(), raw.Port(), addressText.c_str(), vxi11.CorePort(), addressText.c_str(),
                vxi11.PortmapperPort());
    std::fflush(stdout);

    while (!StopSignalled()) {
        // Every 100 ms the commands the instrument received are printed and flushed.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (const auto& command : instrument.TakeCommandLog()) std::printf("%s\n", command.c_str());
        std::fflush(stdout);
    }
    // The servers stop before the last drain, so no command arrives after it is printed.
    vxi11.Stop();
    raw.Stop();
    for (const auto& command : instrument.TakeCommandLog()) std::printf("%s\n", command.c_str());
    return 0;
}
