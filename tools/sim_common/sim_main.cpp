/*
 * Holds the command-line parsing and start-up steps that the simulator programs share.
 * ParseSimArguments walks argv once, handles the common flags itself and hands every other word to
 * the program's SimOption, which for network instruments can use ParseSimPortOption. OpenSimPort
 * and PrintSerialSimReady report failures on stderr, each prefixed with the program's name, and
 * success on stdout.
 */
#include "sim_main.h"

#include <cstdlib>

#include "pty_port.h"

namespace quorvel {

namespace {

bool ParsePort(const char* text, std::uint16_t& port) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Trailing text such as "80x" leaves end on a non-null character and is refused; "-1" and
    // "70000" fall outside the port range; 0 passes.
    if (!end || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

std::optional<int> ParseSimArguments(const SimProgram& program, int argc, char** argv, std::string& profile,
                                     const SimOption& option) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag given as the last word has no value, so a trailing "--profile" falls through to
        // the option and then counts as a bad argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--list") {
            program.list();
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            program.usage(stdout);
            return 0;
        } else if (arg == "--profile" && hasValue) {
            // Advancing i consumes the name, so it is not read again as an argument.
            profile = argv[++i];
        } else if (!option || !option(arg, hasValue, i)) {
            std::fprintf(stderr, "%s: bad argument \"%s\"%s\n", program.name, arg.c_str(),
                         program.badArgumentHint ? program.badArgumentHint(arg) : "");
            program.usage(stderr);
            return 2;
        }
    }
    return std::nullopt;
}

int UnknownSimProfile(const SimProgram& program, const std::string& profile) {
    std::fprintf(stderr, "%s: unknown profile \"%s\" (see --list)\n", program.name, profile.c_str());
    return 2;
}

bool ParseSimPortOption(const std::string& arg, bool hasValue, char** argv, int& i, SimNetworkPorts& ports) {
    if (!hasValue) return false;
    std::uint16_t* target = nullptr;
    if (arg == "--port")
        target = &ports.raw;
    else if (arg == "--vxi11-port")
        target = &ports.core;
    else if (arg == "--portmapper-port")
        target = &ports.portmapper;
    // hasValue guarantees argv[i + 1] exists; a bad value leaves the port unchanged, since
    // ParsePort writes only on success.
    if (!target || !ParsePort(argv[i + 1], *target)) return false;
    // Only an explicitly given portmapper port is marked fixed, so the default 111 can still be
    // swapped.
    if (target == &ports.portmapper) ports.portmapperFixed = true;
    ++i;
    return true;
}

bool OpenSimPort(const SimProgram& program, PtyPort& port, PortTree& tree, const std::string& treeFolder) {
    std::string error;
    if (!port.Open(&error)) {
        std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
        return false;
    }
    // The tree names the slave path, so it is created only after the pseudo-terminal opens.
    if (!treeFolder.empty() && !tree.Create(treeFolder, port.SlavePath(), &error)) {
        std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
        return false;
    }
    return true;
}

void PrintSerialSimReady(const std::string& profile, const PtyPort& port, const PortTree& tree,
                         bool withTree) {
    std::printf("ready profile=%s pty=%s", profile.c_str(), port.SlavePath().c_str());
    if (withTree)
        std::printf(" port=%s QV_VISA_SYSFS_ROOT=%s QV_VISA_DEV_ROOT=%s", tree.TtyName().c_str(),
                    tree.SysfsRoot().c_str(), tree.DevRoot().c_str());
    std::printf("\n");
    // Flushes so a program reading stdout through a pipe sees the ready line at once.
    std::fflush(stdout);
}

}  // namespace quorvel
