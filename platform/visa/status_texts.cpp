/*
 * A fixed table pairs each known status code with the spelling of its macro name and a
 * description. One macro builds both, so a name always matches its code. FindVisaStatusText scans
 * the table and returns a pointer into it, or nullptr. The other two functions fall back to fixed
 * strings for codes the table lacks. Every returned pointer refers to static storage and stays
 * valid for the program's lifetime.
 */
#include "platform/visa/status_texts.h"

#include <algorithm>
#include <cstring>

namespace quorvel::visa {
namespace {

// #code turns the argument into its own spelling, so VI_ERROR_TMO supplies both its value and the
// name "VI_ERROR_TMO".
#define QV_STATUS(code, text) \
    { code, #code, text }

// Order does not matter for lookup; if a code were listed twice, only its first entry would ever
// be returned.
const VisaStatusText kTexts[] = {
    QV_STATUS(VI_SUCCESS, "Operation completed successfully."),
    QV_STATUS(VI_SUCCESS_TERM_CHAR, "The specified termination character was read."),
    QV_STATUS(VI_SUCCESS_MAX_CNT, "The number of bytes read is equal to the input count."),
    QV_STATUS(VI_WARN_UNKNOWN_STATUS, "The status code passed to the operation could not be interpreted."),
    QV_STATUS(VI_ERROR_SYSTEM_ERROR, "Unknown system error."),
    QV_STATUS(VI_ERROR_INV_OBJECT, "The given session or object reference is invalid."),
    QV_STATUS(VI_ERROR_RSRC_LOCKED, "The resource is locked by another session."),
    QV_STATUS(VI_ERROR_INV_EXPR, "Invalid expression specified for search."),
    QV_STATUS(VI_ERROR_RSRC_NFOUND,
              "Insufficient location information or resource not present in the system."),
    QV_STATUS(VI_ERROR_INV_RSRC_NAME, "Invalid resource reference specified. Parsing error."),
    QV_STATUS(VI_ERROR_INV_ACC_MODE, "Invalid access mode."),
    QV_STATUS(VI_ERROR_TMO, "Timeout expired before operation completed."),
    QV_STATUS(VI_ERROR_NSUP_ATTR,
              "The specified attribute is not defined or not supported by the referenced "
              "resource."),
    QV_STATUS(VI_ERROR_NSUP_ATTR_STATE,
              "The specified state of the attribute is not valid or not supported."),
    QV_STATUS(VI_ERROR_ATTR_READONLY, "The specified attribute is read-only."),
    QV_STATUS(VI_ERROR_ABORT, "The operation was aborted."),
    QV_STATUS(VI_ERROR_ALLOC, "Insufficient system resources to perform the necessary memory allocation."),
    QV_STATUS(VI_ERROR_INV_MASK, "Invalid buffer mask specified."),
    QV_STATUS(VI_ERROR_IO, "Could not perform the operation because of an I/O error."),
    QV_STATUS(VI_ERROR_NSUP_OPER, "The operation is not supported by this resource."),
    QV_STATUS(VI_ERROR_USER_BUF, "A specified user buffer is not valid or cannot be accessed."),
    QV_STATUS(VI_ERROR_RSRC_BUSY, "The resource is valid, but VISA cannot currently access it."),
    QV_STATUS(VI_ERROR_INV_PARAMETER, "The value of a parameter is invalid."),
    QV_STATUS(VI_ERROR_CONN_LOST, "The connection for the given session has been lost."),
};

#undef QV_STATUS

}  // namespace

// A plain scan over the 24 entries; the first entry whose code matches wins.
const VisaStatusText* FindVisaStatusText(ViStatus status) {
    for (const VisaStatusText& text : kTexts) {
        if (text.status == status) return &text;
    }
    return nullptr;
}

const char* VisaStatusName(ViStatus status) {
    const VisaStatusText* text = FindVisaStatusText(status);
    return text ? text->name : "unknown status";
}

ViStatus DescribeVisaStatus(ViStatus status, ViChar desc[]) {
    // A null buffer is refused before any lookup, so nothing is written.
    if (!desc) return VI_ERROR_USER_BUF;
    const VisaStatusText* text = FindVisaStatusText(status);
    const char* description = text ? text->description : "Unknown status code.";
    // The copy stops at VI_FIND_BUFLEN - 1 bytes, so the terminating zero always fits in the
    // buffer the caller provides.
    const size_t length = std::min<size_t>(std::strlen(description), VI_FIND_BUFLEN - 1);
    std::memcpy(desc, description, length);
    desc[length] = '\0';
    // An unknown code still gets a description written, but with a warning status instead of
    // success.
    return text ? VI_SUCCESS : VI_WARN_UNKNOWN_STATUS;
}

}  // namespace quorvel::visa
