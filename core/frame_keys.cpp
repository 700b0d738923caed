/*
 * Turns an arrow key into a frame action from the work mode and two ticked boxes; nothing here
 * acts on the key itself.
 */
#include "core/frame_keys.h"

namespace quorvel {

FrameKeyAction ArrowKeyAction(int appMode, bool snapTicked, bool stepTicked, ArrowKey key) {
    if (appMode == 1 && snapTicked) {
        if (key == ArrowKey::Left) return FrameKeyAction::SnapCursorLeft;
        if (key == ArrowKey::Right) return FrameKeyAction::SnapCursorRight;
    }
    if (appMode == 3 && stepTicked) {
        switch (key) {
            case ArrowKey::Up:
                return FrameKeyAction::LevelStepUp;
            case ArrowKey::Down:
                return FrameKeyAction::LevelStepDown;
            case ArrowKey::Left:
                return FrameKeyAction::FrequencyStepDown;
            case ArrowKey::Right:
                return FrameKeyAction::FrequencyStepUp;
        }
    }
    // Mode 1 uses only Left and Right, so Up and Down there, any other mode or an unticked box
    // give None.
    return FrameKeyAction::None;
}

}  // namespace quorvel
