// The one table of VISA status texts: each status code our VISA libraries return with its name
// and its description, for viStatusDesc in both libraries and for readable test messages.
#pragma once

#include "platform/visa/visa_api.h"

namespace quorvel::visa {

struct VisaStatusText {
    ViStatus status;
    const char* name;         // "VI_ERROR_TMO"
    const char* description;  // "Timeout expired before operation completed."
};

// The entry of a status; nullptr for a code the table does not know.
const VisaStatusText* FindVisaStatusText(ViStatus status);

// The name, or "unknown status" for a code the table does not know.
const char* VisaStatusName(ViStatus status);

// viStatusDesc: the description into `desc` (at most VI_FIND_BUFLEN bytes with the terminating
// zero) and VI_SUCCESS; "Unknown status code." and VI_WARN_UNKNOWN_STATUS for an unknown code;
// VI_ERROR_USER_BUF without a buffer.
ViStatus DescribeVisaStatus(ViStatus status, ViChar desc[]);

}  // namespace quorvel::visa
