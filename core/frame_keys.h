#pragma once

// The main window sees every key first and never consumes one. The arrow keys move the chart's
// snap cursor in EMC mode and step the generator in generator mode, each only with its box
// ticked; Esc hides the pop-up file list.

namespace quorvel {

enum class ArrowKey { Left, Right, Up, Down };

enum class FrameKeyAction {
    None,
    SnapCursorLeft,  // one unit of the x axis
    SnapCursorRight,
    LevelStepUp,  // the generator panel's spin buttons, after moving the focus to its dummy edit
    LevelStepDown,
    FrequencyStepDown,
    FrequencyStepUp,
};

// snapTicked: the chart's "Snap" box; stepTicked: the generator panel's "step with cursor keys".
FrameKeyAction ArrowKeyAction(int appMode, bool snapTicked, bool stepTicked, ArrowKey key);

}  // namespace quorvel
