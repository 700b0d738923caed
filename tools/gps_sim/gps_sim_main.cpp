// gps-sim: a simulated GPS module on a pseudo-terminal, so Quorvel's GPS connection and the RF
// coverage fixes can be tried without the module.
#include <cstdio>
#include <string>

#include "gps_module.h"
#include "pty_port.h"
#include "stop_signals.h"

namespace {

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: gps-sim --list\n"
                 "       gps-sim --profile NAME [--port-tree DIR] [--fault silent|garbled]\n");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel;
    std::string profileName;
    std::string treeFolder;
    SerialFaults faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list") {
            for (const auto& profile : GpsProfiles())
                std::printf("%-16s %s\n", profile.name.c_str(), profile.description.c_str());
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        } else if (arg == "--profile" && hasValue) {
            profileName = argv[++i];
        } else if (arg == "--port-tree" && hasValue) {
            treeFolder = argv[++i];
        } else if (arg == "--fault" && hasValue &&
                   (std::string(argv[i + 1]) == "silent" || std::string(argv[i + 1]) == "garbled")) {
            SetSerialFault(faults, argv[++i]);
        } else {
            std::fprintf(stderr, "gps-sim: bad argument \"%s\"\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        }
    }
    const GpsProfile* profile = FindGpsProfile(profileName);
    if (!profile) {
        std::fprintf(stderr, "gps-sim: unknown profile \"%s\" (see --list)\n", profileName.c_str());
        return 2;
    }

    PtyPort port;
    std::string error;
    if (!port.Open(&error)) {
        std::fprintf(stderr, "gps-sim: %s\n", error.c_str());
        return 1;
    }
    PortTree tree;
    if (!treeFolder.empty() && !tree.Create(treeFolder, port.SlavePath(), &error)) {
        std::fprintf(stderr, "gps-sim: %s\n", error.c_str());
        return 1;
    }
    GpsModule module(*profile);
    module.SetFaults(faults);
    CatchStopSignals();
    std::printf("ready profile=%s pty=%s", profile->name.c_str(), port.SlavePath().c_str());
    if (!treeFolder.empty())
        std::printf(" port=%s QV_VISA_SYSFS_ROOT=%s QV_VISA_DEV_ROOT=%s", tree.TtyName().c_str(),
                    tree.SysfsRoot().c_str(), tree.DevRoot().c_str());
    std::printf("\n");
    std::fflush(stdout);

    while (!StopSignalled() && port.Pump(module, 50)) {
        for (const auto& line : module.TakeReport()) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    for (const auto& line : module.TakeReport()) std::printf("%s\n", line.c_str());
    return 0;
}
