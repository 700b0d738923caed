#pragma once

namespace quorvel {

// The simulator programs run until SIGINT or SIGTERM: CatchStopSignals installs handlers that set
// the flag StopSignalled() reads.
void CatchStopSignals();
bool StopSignalled();

}  // namespace quorvel
