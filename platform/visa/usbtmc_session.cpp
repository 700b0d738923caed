/*
 * Drives a USBTMC instrument through the Linux usbtmc character device. Open takes the first
 * discovered device that matches the vendor, the product, the serial (ignoring case) and, when one
 * is given, the interface number. The timeout ioctl run in the constructor sets driverIoctls_.
 * When that ioctl succeeds, reads and writes rely on the driver's timeout and message-end
 * attribute, and later attribute changes are pushed to the driver. When it fails, the session
 * waits on the descriptor with its own deadline and skips the other ioctls.
 */
#include "platform/visa/usbtmc_session.h"

#include <fcntl.h>
#include <linux/usb/tmc.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/visa/io_util.h"
#include "platform/visa/usb_discovery.h"

namespace quorvel::visa {

UsbTmcSession::UsbTmcSession(int fd, std::string resourceName, uint16_t board)
    : Session(std::move(resourceName), VI_INTF_USB, board), fd_(fd) {
    // This must run in the constructor, because it sets driverIoctls_, which every other method
    // checks.
    ApplyTimeout();
}

UsbTmcSession::~UsbTmcSession() {
    if (fd_ >= 0) ::close(fd_);
}

ViStatus UsbTmcSession::Open(const ResourceName& name, const std::string& text,
                             std::unique_ptr<Session>* out) {
    for (const UsbTmcDevice& d : ListUsbTmcDevices()) {
        if (d.vendorId != name.vendorId || d.productId != name.productId) continue;
        if (::strcasecmp(d.serial.c_str(), name.serial.c_str()) != 0) continue;
        if (name.usbInterface >= 0 && name.usbInterface != d.interfaceNumber) continue;
        int fd = ::open(d.devicePath.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
        // Only the first match is tried; EBUSY maps to busy, and any other open failure maps to
        // not found.
        if (fd < 0) return errno == EBUSY ? VI_ERROR_RSRC_BUSY : VI_ERROR_RSRC_NFOUND;
        *out = std::make_unique<UsbTmcSession>(fd, text, static_cast<uint16_t>(name.board));
        return VI_SUCCESS;
    }
    return VI_ERROR_RSRC_NFOUND;
}

void UsbTmcSession::ApplyTimeout() {
    // The driver takes milliseconds and refuses less than 100; "infinite" becomes a long wait.
    uint32_t ms = timeoutMs_ == VI_TMO_INFINITE ? 0x7FFFFFFF : (timeoutMs_ < 100 ? 100 : timeoutMs_);
    // A refused ioctl turns off every driver-specific path for this session.
    driverIoctls_ = ::ioctl(fd_, USBTMC_IOCTL_SET_TIMEOUT, &ms) == 0;
}

void UsbTmcSession::ApplyTermChar() {
    if (!driverIoctls_) return;
    // The character and its enable flag travel together in one call, and the result is ignored.
    usbtmc_termchar tc{termChar_, static_cast<__u8>(termCharEnabled_ ? 1 : 0)};
    ::ioctl(fd_, USBTMC_IOCTL_CONFIG_TERMCHAR, &tc);  // devices without term-char support refuse it
}

ViStatus UsbTmcSession::SetAttribute(ViAttr attribute, ViAttrState value) {
    // Only values that Session accepted and stored are passed on; its errors are returned
    // unchanged.
    ViStatus status = Session::SetAttribute(attribute, value);
    if (status != VI_SUCCESS) return status;
    if (attribute == VI_ATTR_TMO_VALUE) ApplyTimeout();
    if (attribute == VI_ATTR_TERMCHAR || attribute == VI_ATTR_TERMCHAR_EN) ApplyTermChar();
    if (attribute == VI_ATTR_SEND_END_EN && driverIoctls_) {
        __u8 eom = sendEndEnabled_ ? 1 : 0;
        ::ioctl(fd_, USBTMC_IOCTL_EOM_ENABLE, &eom);
    }
    return VI_SUCCESS;
}

// ETIMEDOUT means timeout; ENODEV, ESHUTDOWN and EPIPE mean a lost connection; every other errno
// becomes a generic I/O error.
static ViStatus ErrnoToStatus(int err) {
    switch (err) {
        case ETIMEDOUT:
            return VI_ERROR_TMO;
        case ENODEV:
        case ESHUTDOWN:
        case EPIPE:
            return VI_ERROR_CONN_LOST;
        default:
            return VI_ERROR_IO;
    }
}

ViStatus UsbTmcSession::Write(const uint8_t* data, uint32_t count, uint32_t* written) {
    size_t done = 0;
    ViStatus status = VI_SUCCESS;
    if (driverIoctls_) {
        // On the driver path, only EINTR is retried; a zero-byte write or any other error ends the
        // loop, and the bytes already written are still reported.
        while (done < count) {
            ssize_t n = ::write(fd_, data + done, count - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                status = n < 0 ? ErrnoToStatus(errno) : VI_ERROR_IO;
                break;
            }
        }
    } else {
        status = WriteAll(fd_, false, data, count, Deadline(timeoutMs_), &done);
    }
    if (written) *written = static_cast<uint32_t>(done);
    return status;
}

ViStatus UsbTmcSession::Read(uint8_t* buffer, uint32_t count, uint32_t* got) {
    if (got) *got = 0;
    // A zero count returns at once without touching the device.
    if (count == 0) return VI_SUCCESS_MAX_CNT;
    if (!driverIoctls_) {
        // Without the driver's timeout, the session waits for readability itself so the read below
        // cannot block forever.
        WaitResult w = WaitFd(fd_, false, Deadline(timeoutMs_));
        if (w == WaitResult::TimedOut) return VI_ERROR_TMO;
        if (w == WaitResult::Failed) return VI_ERROR_IO;
    }
    ssize_t n;
    do {
        n = ::read(fd_, buffer, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return ErrnoToStatus(errno);
    if (n == 0) return driverIoctls_ ? VI_ERROR_IO : VI_ERROR_CONN_LOST;
    if (got) *got = static_cast<uint32_t>(n);
    // A short read means the device ended its transfer. A full buffer asks the driver for the last
    // transfer's attributes, where bit 0 marks end of message; e.g. 64 bytes into a 64-byte buffer
    // end the message only if that bit is set.
    bool endOfMessage = static_cast<uint32_t>(n) < count;
    if (!endOfMessage && driverIoctls_) {
        __u8 attr = 0;
        endOfMessage = ::ioctl(fd_, USBTMC_IOCTL_MSG_IN_ATTR, &attr) == 0 && (attr & 1);
    }
    if (endOfMessage && !suppressEndEnabled_) return VI_SUCCESS;
    // Only the last byte is compared, and n is at least 1 here.
    if (termCharEnabled_ && buffer[n - 1] == termChar_) return VI_SUCCESS_TERM_CHAR;
    return VI_SUCCESS_MAX_CNT;
}

ViStatus UsbTmcSession::Clear() {
    // Without the driver, no device clear can be sent, yet the call still reports success.
    if (!driverIoctls_) return VI_SUCCESS;
    return ::ioctl(fd_, USBTMC_IOCTL_CLEAR) == 0 ? VI_SUCCESS : ErrnoToStatus(errno);
}

}  // namespace quorvel::visa
