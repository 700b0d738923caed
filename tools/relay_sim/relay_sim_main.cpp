// relay-sim: a simulated relay box on a pseudo-terminal. It prints the line settings Quorvel sets
// and every byte string Quorvel sends, so segment scripts and SEND can be tried without the box.
#include <cstdio>
#include <string>

#include "pty_port.h"
#include "relay_box.h"
#include "sim_main.h"
#include "stop_signals.h"

namespace {

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: relay-sim --list\n"
                 "       relay-sim --profile NAME [--port-tree DIR]\n");
}

void PrintProfiles() {
    for (const auto& profile : quorvel::RelayProfiles())
        std::printf("%-20s %s\n", profile.name.c_str(), profile.description.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel;
    const SimProgram program{"relay-sim", PrintUsage, PrintProfiles};
    std::string profileName;
    std::string treeFolder;
    const auto option = [&](const std::string& arg, bool hasValue, int& i) {
        if (arg != "--port-tree" || !hasValue) return false;
        treeFolder = argv[++i];
        return true;
    };
    if (const auto exitCode = ParseSimArguments(program, argc, argv, profileName, option)) return *exitCode;
    const RelayProfile* profile = FindRelayProfile(profileName);
    if (!profile) return UnknownSimProfile(program, profileName);

    PtyPort port;
    PortTree tree;
    if (!OpenSimPort(program, port, tree, treeFolder)) return 1;
    RelayBox box(*profile);
    CatchStopSignals();
    PrintSerialSimReady(profile->name, port, tree, !treeFolder.empty());

    // Short turns: a byte string ends after 20 ms of silence.
    while (!StopSignalled() && port.Pump(box, 5)) {
        for (const auto& line : box.TakeReport()) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    box.TakeOutput(SimClock::now() + RelayBox::kGap);
    for (const auto& line : box.TakeReport()) std::printf("%s\n", line.c_str());
    return 0;
}
