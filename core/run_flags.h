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
    // A segment loop is running (set by Play around the loop, so also while it is paused). A Play
    // click resumes a paused run only while it is set; the Options window refuses the run-mode
    // switches while it is set.
    bool RunActive = false;
};

}  // namespace quorvel
