#pragma once

// The command line and the start-up the simulator programs share: the arguments every one takes
// (--list, --help, --profile), the network ports of the simulated instruments on loopback, and
// the pseudo-terminal of the simulated serial devices with the line that says they are ready.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace quorvel {

class PtyPort;
class PortTree;

struct SimProgram {
    const char* name;  // "gps-sim": the start of every error line
    void (*usage)(std::FILE* out);
    void (*list)();  // --list
    // Words after "bad argument \"...\"" for an argument (nullptr: none).
    const char* (*badArgumentHint)(const std::string& arg) = nullptr;
};

// One argument of the program's own: `arg` at argv[i], `hasValue` when a word follows it. Takes
// the value by advancing i; false for an argument it does not know or a bad value.
using SimOption = std::function<bool(const std::string& arg, bool hasValue, int& i)>;

// Reads the command line: --list and --help (-h) print and end the program with 0, --profile NAME
// sets `profile`, any other argument goes to `option`; one it refuses prints "<name>: bad
// argument" and the usage and ends the program with 2. Nothing: go on.
std::optional<int> ParseSimArguments(const SimProgram& program, int argc, char** argv, std::string& profile,
                                     const SimOption& option = {});

// Prints "<name>: unknown profile" and gives the exit code 2.
int UnknownSimProfile(const SimProgram& program, const std::string& profile);

// The ports of a simulated instrument: raw SCPI, VXI-11's core channel (0: any free one) and its
// portmapper (the standard port unless given; a fixed one is never swapped for a free one).
struct SimNetworkPorts {
    std::uint16_t raw = 5025;
    std::uint16_t core = 0;
    std::uint16_t portmapper = 111;
    bool portmapperFixed = false;
};
// --port N, --vxi11-port N and --portmapper-port N into `ports` (a SimOption's part).
bool ParseSimPortOption(const std::string& arg, bool hasValue, char** argv, int& i, SimNetworkPorts& ports);

// Opens the pseudo-terminal and, with a folder, the port tree naming it a USB serial adapter;
// prints "<name>: <error>" and gives false when either fails.
bool OpenSimPort(const SimProgram& program, PtyPort& port, PortTree& tree, const std::string& treeFolder);
// "ready profile=<profile> pty=<slave>", with the port tree's names when there is one.
void PrintSerialSimReady(const std::string& profile, const PtyPort& port, const PortTree& tree,
                         bool withTree);

}  // namespace quorvel
