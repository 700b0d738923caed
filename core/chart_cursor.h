#pragma once

// The chart's snap cursor as the main window's frame moves it with the arrow keys. Core declares
// it, results/ implements it (SnapCursor, results/snap_cursor.h), the composition root sets it on
// the CoreContext. The default has no cursor.

#include "core/frame_keys.h"

namespace quorvel {

class ChartCursor {
  public:
    virtual ~ChartCursor() = default;
    // SnapCursorLeft or SnapCursorRight: one unit of the x axis.
    virtual void MoveSnapCursor(FrameKeyAction action) = 0;
};

class NoChartCursor : public ChartCursor {
  public:
    void MoveSnapCursor(FrameKeyAction) override {}
};

}  // namespace quorvel
