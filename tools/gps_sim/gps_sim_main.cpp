// gps-sim: a simulated GPS module on a pseudo-terminal, so Quorvel's GPS connection and the RF
// coverage fixes can be tried without the module.
#include <cstdio>
#include <string>

#include "gps_module.h"
#include "pty_port.h"
#include "sim_main.h"
#include "stop_signals.h"

namespace {

// Usage text for stdout or stderr, as the caller chooses.
void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: gps-sim --list\n"
                 "       gps-sim --profile NAME [--port-tree DIR] [--fault silent|garbled]\n");
}

void PrintProfiles() {
    for (const auto& profile : quorvel::GpsProfiles())
        std::printf("%-16s %s\n", profile.name.c_str(), profile.description.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel;
    const SimProgram program{"gps-sim", PrintUsage, PrintProfiles};
    std::string profileName;
    std::string treeFolder;
    SerialFaults faults;
    // --fault takes only "silent" or "garbled". Any other value, or a missing one, returns false,
    // so ParseSimArguments treats the option as a bad argument.
    const auto option = [&](const std::string& arg, bool hasValue, int& i) {
        if (arg == "--port-tree" && hasValue) {
            treeFolder = argv[++i];
        } else if (arg == "--fault" && hasValue &&
                   (std::string(argv[i + 1]) == "silent" || std::string(argv[i + 1]) == "garbled")) {
            SetSerialFault(faults, argv[++i]);
        } else {
            return false;
        }
        return true;
    };
    if (const auto exitCode = ParseSimArguments(program, argc, argv, profileName, option)) return *exitCode;
    const GpsProfile* profile = FindGpsProfile(profileName);
    if (!profile) return UnknownSimProfile(program, profileName);

    PtyPort port;
    PortTree tree;
    // Opens the pseudo-terminal, and the port tree when a folder was given; the helper reports a
    // failure itself.
    if (!OpenSimPort(program, port, tree, treeFolder)) return 1;
    GpsModule module(*profile);
    // Faults are set before the pump starts, so they apply from the first byte.
    module.SetFaults(faults);
    CatchStopSignals();
    PrintSerialSimReady(profile->name, port, tree, !treeFolder.empty());

    // The loop ends on a stop signal or when Pump reports failure. The module's report lines are
    // printed and flushed after each pump.
    while (!StopSignalled() && port.Pump(module, 50)) {
        for (const auto& line : module.TakeReport()) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    // Prints the report lines gathered since the last pump before exiting.
    for (const auto& line : module.TakeReport()) std::printf("%s\n", line.c_str());
    return 0;
}
