// analyzer-sim: serves one simulated analyzer on 127.0.0.1 as a raw SCPI socket and over VXI-11,
// so Quorvel can be tried without hardware. With --generator it also serves a simulated signal
// generator on its own raw SCPI port, whose output the analyzer sees (a bench).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "generator_profiles.h"
#include "raw_scpi_server.h"
#include "sim_instrument.h"
#include "sim_main.h"
#include "sim_profile.h"
#include "stop_signals.h"
#include "vxi11_server.h"

namespace {

// A second loopback address lets the generator's portmapper take the same port number as the
// analyzer's without a bind clash.
constexpr std::uint32_t kGeneratorVxi11Address = 0x7F000002u;  // 127.0.0.2

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: analyzer-sim --list\n"
                 "       analyzer-sim --profile NAME [--port N] [--vxi11-port N] [--portmapper-port N]\n"
                 "                    [--generator NAME]\n");
}

// Only analyzer profiles are listed here; SimProfiles does not include the generators.
void PrintProfiles() {
    for (const auto& profile : quorvel::SimProfiles()) std::printf("%s\n", profile.name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel;
    const SimProgram program{"analyzer-sim", PrintUsage, PrintProfiles};
    std::string profileName;
    std::string generatorName;
    SimNetworkPorts ports;
    // The option handler consumes the value of --generator by advancing i, and passes every other
    // argument to ParseSimPortOption, which fills ports. A true result means the argument was
    // handled.
    const auto option = [&](const std::string& arg, bool hasValue, int& i) {
        if (arg == "--generator" && hasValue) {
            generatorName = argv[++i];
            return true;
        }
        return ParseSimPortOption(arg, hasValue, argv, i, ports);
    };
    // A set exit code means the run ends here with that code.
    if (const auto exitCode = ParseSimArguments(program, argc, argv, profileName, option)) return *exitCode;
    const SimProfile* profile = FindSimProfile(profileName);
    if (!profile) return UnknownSimProfile(program, profileName);

    const SimProfile* generatorProfile = nullptr;
    if (!generatorName.empty()) {
        generatorProfile = FindSimProfile(generatorName);
        // A name that resolves to an analyzer profile is refused as well, so only profiles flagged
        // as generators can be attached; a failed check exits with code 2, not 1.
        if (!generatorProfile || !generatorProfile->generator) {
            std::fprintf(stderr, "analyzer-sim: unknown generator \"%s\" (see generator-sim --list)\n",
                         generatorName.c_str());
            return 2;
        }
    }

    // A sweep takes its sweep time, as on the instrument.
    SetSimClock([]() -> long long {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    });
    // One instrument backs both the raw and the VXI-11 servers, so a setting made through either
    // is seen by the other.
    SimInstrument instrument(*profile);
    RawScpiServer raw(instrument);
    std::string error;
    if (!raw.Start(ports.raw, &error)) {
        std::fprintf(stderr, "analyzer-sim: cannot listen on 127.0.0.1:%u: %s\n", ports.raw, error.c_str());
        return 1;
    }
    Vxi11Server vxi11(instrument);
    if (!vxi11.StartOrFreePortmapper(ports.core, ports.portmapper, ports.portmapperFixed, &error)) {
        std::fprintf(stderr, "analyzer-sim: cannot start VXI-11: %s\n", error.c_str());
        return 1;
    }

    // The bench's generator on a free raw SCPI port of its own, and over VXI-11 on 127.0.0.2 with a
    // portmapper on the analyzer's portmapper port there (the program's generator connection
    // speaks VXI-11 to an address).
    std::shared_ptr<SimInstrument> generator;
    std::unique_ptr<RawScpiServer> generatorServer;
    std::unique_ptr<Vxi11Server> generatorVxi11;
    if (generatorProfile) {
        generator = std::make_shared<SimInstrument>(*generatorProfile);
        generatorServer = std::make_unique<RawScpiServer>(*generator);
        // Port 0 lets the system choose a free port; the port actually bound appears on the ready
        // line.
        if (!generatorServer->Start(0, &error)) {
            std::fprintf(stderr, "analyzer-sim: cannot serve the generator: %s\n", error.c_str());
            return 1;
        }
        generatorVxi11 = std::make_unique<Vxi11Server>(*generator);
        generatorVxi11->SetAddress(kGeneratorVxi11Address);
        // A failed generator VXI-11 start is not fatal: the server is dropped, the generator stays
        // reachable on its raw port, and the ready line then leaves out the generator-vxi11
        // fields.
        if (!generatorVxi11->Start(0, vxi11.PortmapperPort(), &error)) {
            std::fprintf(stderr, "analyzer-sim: no VXI-11 for the generator: %s\n", error.c_str());
            generatorVxi11.reset();
        }
        instrument.LinkGenerator(generator);
    }

    CatchStopSignals();
    // The ready line is printed only after every server has started, and flushed in one line, so a
    // parent process reading stdout line by line gets every port at once.
    std::printf("ready profile=%s scpi=127.0.0.1:%u vxi11=127.0.0.1:%u portmapper=127.0.0.1:%u",
                profile->name.c_str(), raw.Port(), vxi11.CorePort(), vxi11.PortmapperPort());
    if (generatorServer) std::printf(" generator=127.0.0.1:%u", generatorServer->Port());
    if (generatorVxi11)
        std::printf(" generator-vxi11=127.0.0.2:%u generator-portmapper=127.0.0.2:%u",
                    generatorVxi11->CorePort(), generatorVxi11->PortmapperPort());
    std::printf("\n");
    std::fflush(stdout);

    // Each call drains the command logs, so a command is printed only once; generator commands
    // carry a "generator: " prefix to tell the two instruments apart.
    const auto printLogs = [&] {
        for (const auto& command : instrument.TakeCommandLog()) std::printf("%s\n", command.c_str());
        if (generator) {
            for (const auto& command : generator->TakeCommandLog())
                std::printf("generator: %s\n", command.c_str());
        }
        std::fflush(stdout);
    };
    // The stop flag and the logs are checked every 100 ms, which bounds both shutdown latency and
    // log delay.
    while (!StopSignalled()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        printLogs();
    }
    vxi11.Stop();
    raw.Stop();
    if (generatorVxi11) generatorVxi11->Stop();
    if (generatorServer) generatorServer->Stop();
    // This last drain, after all servers are stopped, prints the commands logged since the last
    // loop tick.
    printLogs();
    return 0;
}
