#pragma once

namespace quorvel {

// The run-control flags. Written by the Play, Stop, Pause, "S", "M" and "Run both sets"
// handlers; polled by every loop and by the stoppable wait. One GUI thread, so plain Booleans.
struct RunFlags {
    bool StopRequested = false;
    bool PauseRequested = false;
    bool RepeatRun = false;
    bool RunBothSets = false;
    bool MaxHoldOn = false;  // keep old traces; readers keep the larger level per point
};

}  // namespace quorvel
