/*
 * Shared attribute handling and flushing for every session kind. SetAttribute checks and stores
 * the timeout, the termination character and the three END flags in protected fields that
 * transports read during their own I/O. GetAttribute copies each value out at the attribute's own
 * width. Flush checks a buffer mask, then calls the transport's DiscardInput and DrainOutput
 * hooks. UsbTmcSession calls SetAttribute here first and passes only accepted values on to its
 * driver.
 */
#include "platform/visa/session.h"

#include <cstring>

namespace quorvel::visa {

// A zero mask, a bit outside the eight known ones, or a request to both flush and discard the read
// buffer is refused. Every input bit drops received bytes. Only the two plain output bits drain;
// the output discard bits are accepted but cause no call.
ViStatus Session::Flush(uint16_t mask) {
    constexpr uint16_t known = VI_READ_BUF | VI_WRITE_BUF | VI_READ_BUF_DISCARD | VI_WRITE_BUF_DISCARD |
                               VI_IO_IN_BUF | VI_IO_OUT_BUF | VI_IO_IN_BUF_DISCARD | VI_IO_OUT_BUF_DISCARD;
    if (mask == 0 || (mask & ~known) != 0) return VI_ERROR_INV_MASK;
    if ((mask & VI_READ_BUF) && (mask & VI_READ_BUF_DISCARD)) return VI_ERROR_INV_MASK;
    if (mask & (VI_READ_BUF | VI_READ_BUF_DISCARD | VI_IO_IN_BUF | VI_IO_IN_BUF_DISCARD)) DiscardInput();
    if (mask & (VI_IO_OUT_BUF | VI_WRITE_BUF)) DrainOutput();
    return VI_SUCCESS;
}

ViStatus Session::SetAttribute(ViAttr attribute, ViAttrState value) {
    switch (attribute) {
        case VI_ATTR_TMO_VALUE:
            // Values beyond the 32-bit field are refused rather than cut down.
            if (value > 0xFFFFFFFFu) return VI_ERROR_NSUP_ATTR_STATE;
            timeoutMs_ = static_cast<uint32_t>(value);
            return VI_SUCCESS;
        case VI_ATTR_TERMCHAR:
            // Only one byte is stored, so 0x100 and above are refused.
            if (value > 0xFF) return VI_ERROR_NSUP_ATTR_STATE;
            termChar_ = static_cast<uint8_t>(value);
            return VI_SUCCESS;
        case VI_ATTR_TERMCHAR_EN:
        case VI_ATTR_SEND_END_EN:
        case VI_ATTR_SUPPRESS_END_EN: {
            // Booleans take only 0 or 1; the conditional picks which of the three flags the single
            // assignment goes to.
            if (value > 1) return VI_ERROR_NSUP_ATTR_STATE;
            bool on = value == VI_TRUE;
            (attribute == VI_ATTR_TERMCHAR_EN   ? termCharEnabled_
             : attribute == VI_ATTR_SEND_END_EN ? sendEndEnabled_
                                                : suppressEndEnabled_) = on;
            return VI_SUCCESS;
        }
        // Name and interface identity are fixed at construction, so they can be read but never
        // set.
        case VI_ATTR_RSRC_NAME:
        case VI_ATTR_INTF_TYPE:
        case VI_ATTR_INTF_NUM:
            return VI_ERROR_ATTR_READONLY;
        default:
            return VI_ERROR_NSUP_ATTR;
    }
}

// The caller's storage must be as wide as the attribute's type, because each case writes exactly
// that width.
ViStatus Session::GetAttribute(ViAttr attribute, void* value) {
    switch (attribute) {
        case VI_ATTR_TMO_VALUE:
            return StoreAttribute<ViUInt32>(value, timeoutMs_);
        case VI_ATTR_TERMCHAR:
            return StoreAttribute<ViUInt8>(value, termChar_);
        case VI_ATTR_TERMCHAR_EN:
            return StoreAttribute<ViBoolean>(value, termCharEnabled_);
        case VI_ATTR_SEND_END_EN:
            return StoreAttribute<ViBoolean>(value, sendEndEnabled_);
        case VI_ATTR_SUPPRESS_END_EN:
            return StoreAttribute<ViBoolean>(value, suppressEndEnabled_);
        case VI_ATTR_INTF_TYPE:
            return StoreAttribute<ViUInt16>(value, interfaceType_);
        case VI_ATTR_INTF_NUM:
            return StoreAttribute<ViUInt16>(value, interfaceNumber_);
        case VI_ATTR_RSRC_NAME: {
            char* out = static_cast<char*>(value);
            // A name longer than the buffer is truncated rather than rejected, leaving room for
            // the terminating zero.
            size_t n = resourceName_.size() < VI_FIND_BUFLEN - 1 ? resourceName_.size() : VI_FIND_BUFLEN - 1;
            std::memcpy(out, resourceName_.data(), n);
            out[n] = '\0';
            return VI_SUCCESS;
        }
        default:
            return VI_ERROR_NSUP_ATTR;
    }
}

}  // namespace quorvel::visa
