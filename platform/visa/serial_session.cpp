/*
 * Opens a serial tty for ASRL resources and keeps its line settings in termios. ToTermios turns
 * SerialSettings into termios flags, and Apply writes them to the descriptor, adding a custom baud
 * rate through SetCustomBaud when the rate has no Bxxx constant. SetAttribute validates each
 * change, applies it and rolls back on failure. Reads and writes go through StreamSession; this
 * class adds the terminating character on output and flushes the driver's queues on Clear.
 */
#include "platform/visa/serial_session.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/visa/serial_ports.h"

namespace quorvel::visa {
namespace {

struct BaudConstant {
    uint32_t rate;
    speed_t constant;
};

// Rates listed here get their termios constant; any other rate is set through termios2 by
// SetCustomBaud.
constexpr BaudConstant kBauds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

}  // namespace

bool ToTermios(const SerialSettings& settings, termios* t) {
    ::cfmakeraw(t);
    t->c_cflag |= CLOCAL | CREAD;
    t->c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t->c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // Data bits 5 to 8 index the table, so 7 gives CS7; any other value falls back to CS8.
    t->c_cflag |= sizes[settings.dataBits >= 5 && settings.dataBits <= 8 ? settings.dataBits - 5 : 3];
    switch (settings.parity) {
        case VI_ASRL_PAR_ODD:
            t->c_cflag |= PARENB | PARODD;
            break;
        case VI_ASRL_PAR_EVEN:
            t->c_cflag |= PARENB;
            break;
        case VI_ASRL_PAR_MARK:
            // CMSPAR with PARODD sends a parity bit that is always 1 (mark); without PARODD it is
            // always 0 (space).
            t->c_cflag |= PARENB | CMSPAR | PARODD;
            break;
        case VI_ASRL_PAR_SPACE:
            t->c_cflag |= PARENB | CMSPAR;
            break;
        default:
            break;
    }
    // With 5 data bits a UART sends 1.5 stop bits where CSTOPB asks for 2.
    if (settings.stopBits != VI_ASRL_STOP_ONE) t->c_cflag |= CSTOPB;
    if (settings.flow & VI_ASRL_FLOW_RTS_CTS) t->c_cflag |= CRTSCTS;
    if (settings.flow & VI_ASRL_FLOW_XON_XOFF) t->c_iflag |= IXON | IXOFF;
    t->c_cc[VMIN] = 0;  // reads wait in poll(), never in the driver
    t->c_cc[VTIME] = 0;
    const BaudConstant* standard = nullptr;
    for (const auto& b : kBauds)
        if (b.rate == settings.baud) standard = &b;
    // An unlisted rate leaves B9600 in termios and returns false, which tells Apply to set the
    // real rate afterwards.
    speed_t speed = standard ? standard->constant : B9600;
    ::cfsetispeed(t, speed);
    ::cfsetospeed(t, speed);
    return standard != nullptr;
}

SerialSession::SerialSession(int fd, std::string resourceName, uint16_t number)
    : StreamSession(fd, false, std::move(resourceName), VI_INTF_ASRL, number) {}

ViStatus SerialSession::Open(const ResourceName& name, const std::string& text,
                             std::unique_ptr<Session>* out) {
    std::string path = name.devicePath;
    if (name.kind == ResourceKind::AsrlNumber) {
        std::vector<SerialPort> ports = ListSerialPorts();
        // ASRL numbers count from 1 in ListSerialPorts order, so ASRL2 is ports[1].
        if (name.asrlNumber < 1 || static_cast<size_t>(name.asrlNumber) > ports.size())
            return VI_ERROR_RSRC_NFOUND;
        path = ports[static_cast<size_t>(name.asrlNumber - 1)].devicePath;
    }
    // O_NONBLOCK keeps open from waiting for carrier on a modem line.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY ? VI_ERROR_RSRC_BUSY : VI_ERROR_RSRC_NFOUND;
    if (!::isatty(fd)) {  // only terminals are serial ports
        ::close(fd);
        return VI_ERROR_RSRC_NFOUND;
    }
    // For an ASRL/dev path name, asrlNumber keeps its default of 0.
    auto session = std::make_unique<SerialSession>(fd, text, static_cast<uint16_t>(name.asrlNumber));
    ViStatus status = session->Apply();
    // Any failure to set up the line, an I/O error included, is reported as the resource not being
    // found.
    if (status != VI_SUCCESS) return VI_ERROR_RSRC_NFOUND;
    ::tcflush(fd, TCIOFLUSH);
    *out = std::move(session);
    return VI_SUCCESS;
}

ViStatus SerialSession::Apply() {
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return VI_ERROR_IO;
    // A standard rate goes in through tcsetattr. Otherwise tcsetattr first carries B9600 along
    // with the other flags, and SetCustomBaud then replaces the rate.
    bool standard = ToTermios(settings_, &t);
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return VI_ERROR_NSUP_ATTR_STATE;
    if (!standard && !SetCustomBaud(fd_, settings_.baud)) return VI_ERROR_NSUP_ATTR_STATE;
    return VI_SUCCESS;
}

ViStatus SerialSession::SetAttribute(ViAttr attribute, ViAttrState value) {
    // Kept so that a change the port refuses can be undone.
    const SerialSettings old = settings_;
    switch (attribute) {
        case VI_ATTR_ASRL_BAUD:
            if (value == 0 || value > 0xFFFFFFFFu) return VI_ERROR_NSUP_ATTR_STATE;
            settings_.baud = static_cast<uint32_t>(value);
            break;
        case VI_ATTR_ASRL_DATA_BITS:
            if (value < 5 || value > 8) return VI_ERROR_NSUP_ATTR_STATE;
            // 1.5 stop bits need 5 data bits, so while ONE5 is set only 5 is accepted.
            if (settings_.stopBits == VI_ASRL_STOP_ONE5 && value != 5) return VI_ERROR_NSUP_ATTR_STATE;
            settings_.dataBits = static_cast<uint16_t>(value);
            break;
        case VI_ATTR_ASRL_PARITY:
            if (value > VI_ASRL_PAR_SPACE) return VI_ERROR_NSUP_ATTR_STATE;
            settings_.parity = static_cast<uint16_t>(value);
            break;
        case VI_ATTR_ASRL_STOP_BITS:
            // termios has no 1.5 stop bits of its own; a UART gives them only with 5 data bits.
            if (value != VI_ASRL_STOP_ONE && value != VI_ASRL_STOP_TWO &&
                !(value == VI_ASRL_STOP_ONE5 && settings_.dataBits == 5))
                return VI_ERROR_NSUP_ATTR_STATE;
            settings_.stopBits = static_cast<uint16_t>(value);
            break;
        case VI_ATTR_ASRL_FLOW_CNTRL:
            // Linux has no DTR/DSR hardware handshake.
            if (value & ~static_cast<ViAttrState>(VI_ASRL_FLOW_XON_XOFF | VI_ASRL_FLOW_RTS_CTS))
                return VI_ERROR_NSUP_ATTR_STATE;
            settings_.flow = static_cast<uint16_t>(value);
            break;
        case VI_ATTR_ASRL_END_IN:
            if (value != VI_ASRL_END_NONE && value != VI_ASRL_END_TERMCHAR) return VI_ERROR_NSUP_ATTR_STATE;
            endIn_ = static_cast<uint16_t>(value);
            // End modes touch no termios flag, so they return without calling Apply.
            return VI_SUCCESS;
        case VI_ATTR_ASRL_END_OUT:
            if (value != VI_ASRL_END_NONE && value != VI_ASRL_END_TERMCHAR) return VI_ERROR_NSUP_ATTR_STATE;
            endOut_ = static_cast<uint16_t>(value);
            return VI_SUCCESS;
        default:
            return Session::SetAttribute(attribute, value);
    }
    // On failure the old settings are applied again and the first failure is returned, so
    // settings_ goes back to what was last set.
    ViStatus status = Apply();
    if (status != VI_SUCCESS) {
        settings_ = old;
        Apply();
    }
    return status;
}

ViStatus SerialSession::GetAttribute(ViAttr attribute, void* value) {
    switch (attribute) {
        case VI_ATTR_ASRL_BAUD:
            return StoreAttribute<ViUInt32>(value, settings_.baud);
        case VI_ATTR_ASRL_DATA_BITS:
            return StoreAttribute<ViUInt16>(value, settings_.dataBits);
        case VI_ATTR_ASRL_PARITY:
            return StoreAttribute<ViUInt16>(value, settings_.parity);
        case VI_ATTR_ASRL_STOP_BITS:
            return StoreAttribute<ViUInt16>(value, settings_.stopBits);
        case VI_ATTR_ASRL_FLOW_CNTRL:
            return StoreAttribute<ViUInt16>(value, settings_.flow);
        case VI_ATTR_ASRL_END_IN:
            return StoreAttribute<ViUInt16>(value, endIn_);
        case VI_ATTR_ASRL_END_OUT:
            return StoreAttribute<ViUInt16>(value, endOut_);
        default:
            return Session::GetAttribute(attribute, value);
    }
}

ViStatus SerialSession::Write(const uint8_t* data, uint32_t count, uint32_t* written) {
    if (endOut_ != VI_ASRL_END_TERMCHAR || !sendEndEnabled_)
        return StreamSession::Write(data, count, written);
    // termChar_ is sent in the same write as the data.
    std::vector<uint8_t> framed(data, data + count);
    framed.push_back(termChar_);
    uint32_t done = 0;
    ViStatus status = StreamSession::Write(framed.data(), static_cast<uint32_t>(framed.size()), &done);
    // The added byte is not counted: with count 5 and all 6 bytes sent, *written is 5.
    if (written) *written = done > count ? count : done;
    return status;
}

ViStatus SerialSession::Clear() {
    // Drops received bytes, both those StreamSession holds and those in the driver, then any
    // output not yet sent.
    DiscardInput();
    ::tcflush(fd_, TCOFLUSH);
    return VI_SUCCESS;
}

void SerialSession::DiscardInput() {
    // The base class clears its own buffered input first, then the driver's input queue is
    // flushed.
    StreamSession::DiscardInput();
    ::tcflush(fd_, TCIFLUSH);
}

// tcdrain blocks until all queued output has been transmitted.
void SerialSession::DrainOutput() {
    ::tcdrain(fd_);
}

}  // namespace quorvel::visa
