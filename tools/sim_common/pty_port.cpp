/*
 * Builds and drives the pseudo-terminal a serial simulator sits on. PtyPort::Open creates the
 * master/slave pair. Each Pump turn reports changed line settings to the SerialPeer, feeds it the
 * bytes read from the master and writes back its output, keeping in unsent_ what the master did
 * not take. PtyRunner repeats those turns on its own thread. PortTree stands apart: it publishes a
 * device path as ttyUSB<k> in a folder of sysfs and /dev entries.
 */
#include "pty_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace quorvel {

// termios2 clashes with <termios.h>; line_baud.cpp reads the exact rate.
std::uint32_t ReadLineBaud(int fd);

namespace {

namespace fs = std::filesystem;

void SetError(std::string* error, const std::string& text) {
    // Reads errno as the failed call left it, so it must run before anything else can change
    // errno.
    if (error) *error = text + ": " + std::strerror(errno);
}

}  // namespace

PtyPort::~PtyPort() {
    Close();
}

bool PtyPort::Open(std::string* error) {
    // Opening again drops any earlier pair first.
    Close();
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) {
        SetError(error, "posix_openpt");
        return false;
    }
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        SetError(error, "grantpt/unlockpt");
        Close();
        return false;
    }
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        SetError(error, "ptsname");
        Close();
        return false;
    }
    slavePath_ = name;
    // Kept open so the pair survives the program closing the slave; nonblocking so it never stalls
    // the simulator.
    slaveKeeper_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slaveKeeper_ < 0) {
        SetError(error, "open " + slavePath_);
        Close();
        return false;
    }
    // Raw from the start: no echo of the device's output back to it, no line editing.
    termios t{};
    ::tcgetattr(slaveKeeper_, &t);
    ::cfmakeraw(&t);
    // CLOCAL ignores modem control lines and CREAD enables receiving; 9600 holds only until the
    // program sets its own rate.
    t.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    ::tcsetattr(slaveKeeper_, TCSANOW, &t);
    // Makes the first Pump report the settings.
    lineKnown_ = false;
    return true;
}

void PtyPort::Close() {
    if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
    if (master_ >= 0) ::close(master_);
    slaveKeeper_ = master_ = -1;
    slavePath_.clear();
    unsent_.clear();
}

SerialLine PtyPort::CurrentLine() const {
    SerialLine line;
    termios t{};
    if (master_ < 0 || ::tcgetattr(master_, &t) != 0) return line;
    line.baud = ReadLineBaud(master_);
    // Data bits and parity are filled in below but marked unknown, so DescribeSerialLine leaves
    // them out and SerialLineMatches ignores them.
    line.framingKnown = false;
    switch (t.c_cflag & CSIZE) {
        case CS5:
            line.dataBits = 5;
            break;
        case CS6:
            line.dataBits = 6;
            break;
        case CS7:
            line.dataBits = 7;
            break;
        default:
            line.dataBits = 8;
            break;
    }
    if (t.c_cflag & PARENB) {
        // The codes follow DescribeSerialLine's table: 1 odd, 2 even, 3 mark, 4 space. With CMSPAR
        // set, PARODD selects mark.
        if (t.c_cflag & CMSPAR)
            line.parity = (t.c_cflag & PARODD) ? 3 : 4;
        else
            line.parity = (t.c_cflag & PARODD) ? 1 : 2;
    }
    // A UART sends 1.5 stop bits for CSTOPB with 5 data bits.
    line.stopBits = (t.c_cflag & CSTOPB) ? (line.dataBits == 5 ? 15 : 20) : 10;
    // Bit 1 stands for XON/XOFF and bit 2 for RTS/CTS, so both together give 3.
    line.flow = ((t.c_iflag & IXON) ? 1 : 0) | ((t.c_cflag & CRTSCTS) ? 2 : 0);
    return line;
}

bool PtyPort::Pump(SerialPeer& peer, int timeoutMs) {
    // The only false return: a port that is not open.
    if (master_ < 0) return false;
    pollfd wait{master_, POLLIN, 0};
    const int ready = ::poll(&wait, 1, timeoutMs);
    // Settings first: bytes that arrive with new settings were sent with them.
    const SerialLine line = CurrentLine();
    // Each difference, and the first turn after Open, reaches the peer once, before any bytes read
    // in the same turn.
    if (!lineKnown_ || !(line == lastLine_)) {
        peer.LineChanged(line);
        lastLine_ = line;
        lineKnown_ = true;
    }
    if (ready > 0 && (wait.revents & POLLIN)) {
        char buffer[4096];
        // The master is nonblocking, so this drains everything buffered and stops at the first
        // read that returns nothing.
        for (;;) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                peer.Receive(std::string_view(buffer, static_cast<std::size_t>(n)), SimClock::now());
                continue;
            }
            break;
        }
    }
    // TakeOutput runs every turn, even without input, so a peer that acts on time, such as one
    // ending a string after silence, gets its chance.
    unsent_ += peer.TakeOutput(SimClock::now());
    while (!unsent_.empty()) {
        const ssize_t n = ::write(master_, unsent_.data(), unsent_.size());
        if (n <= 0) break;  // the program has not read its input yet; try again next turn
        // A partial write keeps the rest, in order, for the next turn.
        unsent_.erase(0, static_cast<std::size_t>(n));
    }
    return true;
}

void PtyRunner::Start() {
    Stop();
    stopping_ = false;
    // Each turn waits at most 5 ms, so Stop's join returns soon after the flag is set.
    thread_ = std::thread([this] {
        while (!stopping_ && port_.Pump(peer_, 5)) {
        }
    });
}

void PtyRunner::Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

bool PortTree::Create(const std::string& folder, const std::string& devicePath, std::string* error) {
    Remove();
    std::error_code ec;
    const fs::path root = fs::absolute(folder, ec);
    const fs::path classDir = root / "sys" / "class" / "tty";
    const fs::path devDir = root / "dev";
    fs::create_directories(classDir, ec);
    fs::create_directories(devDir, ec);
    if (ec) {
        if (error) *error = "cannot create " + root.string() + ": " + ec.message();
        return false;
    }
    // Takes the first k from 0 to 255 for which neither entry exists.
    for (int k = 0; k < 256; ++k) {
        const std::string name = "ttyUSB" + std::to_string(k);
        // Taken when either entry exists (also a link left dangling by a simulator that was killed).
        if (fs::exists(fs::symlink_status(devDir / name)) || fs::exists(classDir / name)) continue;
        // create_directory returns false when the directory already exists, so when two simulators
        // race for one number only one goes on.
        if (!fs::create_directory(classDir / name, ec)) continue;  // another simulator was quicker
        fs::create_symlink(devicePath, devDir / name, ec);
        if (ec) {
            fs::remove(classDir / name);
            if (error) *error = "cannot link " + (devDir / name).string() + ": " + ec.message();
            return false;
        }
        // The dev file holds major 188, the Linux number for USB serial ports, and minor k.
        std::ofstream(classDir / name / "dev") << "188:" << k << "\n";
        folder_ = root.string();
        name_ = name;
        return true;
    }
    if (error) *error = "no free ttyUSB number in " + root.string();
    return false;
}

void PortTree::Remove() {
    if (name_.empty()) return;
    std::error_code ec;
    // Both entries are removed, so the number is free for the next Create.
    fs::remove(fs::path(DevRoot()) / name_, ec);
    fs::remove_all(fs::path(SysfsRoot()) / "class" / "tty" / name_, ec);
    name_.clear();
}

}  // namespace quorvel
