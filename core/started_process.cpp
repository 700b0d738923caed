/*
 * Ends the receiver process this program adopted, then forgets it.
 */
#include "core/started_process.h"

namespace quorvel {

void StartedReceiverProcess::EndStarted() {
    if (process_) process_->terminate();
    process_.clear();
}

}  // namespace quorvel
