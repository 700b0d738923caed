// relay-sim: a simulated relay box on a pseudo-terminal. It prints the line settings Quorvel sets
// and every byte string Quorvel sends, so segment scripts and SEND can be tried without the box.
#include <cstdio>
#include <string>

#include "pty_port.h"
#include "relay_box.h"
#include "stop_signals.h"

namespace {

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: relay-sim --list\n"
                 "       relay-sim --profile NAME [--port-tree DIR]\n");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel;
    std::string profileName;
    std::string treeFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list") {
            for (const auto& profile : RelayProfiles())
                std::printf("%-20s %s\n", profile.name.c_str(), profile.description.c_str());
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        } else if (arg == "--profile" && hasValue) {
            profileName = argv[++i];
        } else if (arg == "--port-tree" && hasValue) {
            treeFolder = argv[++i];
        } else {
            std::fprintf(stderr, "relay-sim: bad argument \"%s\"\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        }
    }
    const RelayProfile* profile = FindRelayProfile(profileName);
    if (!profile) {
        std::fprintf(stderr, "relay-sim: unknown profile \"%s\" (see --list)\n", profileName.c_str());
        return 2;
    }

    PtyPort port;
    std::string error;
    if (!port.Open(&error)) {
        std::fprintf(stderr, "relay-sim: %s\n", error.c_str());
        return 1;
    }
    PortTree tree;
    if (!treeFolder.empty() && !tree.Create(treeFolder, port.SlavePath(), &error)) {
        std::fprintf(stderr, "relay-sim: %s\n", error.c_str());
        return 1;
    }
    RelayBox box(*profile);
    CatchStopSignals();
    std::printf("ready profile=%s pty=%s", profile->name.c_str(), port.SlavePath().c_str());
    if (!treeFolder.empty())
        std::printf(" port=%s QV_VISA_SYSFS_ROOT=%s QV_VISA_DEV_ROOT=%s", tree.TtyName().c_str(),
                    tree.SysfsRoot().c_str(), tree.DevRoot().c_str());
    std::printf("\n");
    std::fflush(stdout);

    // Short turns: a byte string ends after 20 ms of silence.
    while (!StopSignalled() && port.Pump(box, 5)) {
        for (const auto& line : box.TakeReport()) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    box.TakeOutput(SimClock::now() + RelayBox::kGap);
    for (const auto& line : box.TakeReport()) std::printf("%s\n", line.c_str());
    return 0;
}
