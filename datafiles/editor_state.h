// The table editor's state as the rest of the program reads it: the kind of table it was opened
// for and whether it is open. The editor's openers set it and its close clears it; Play refuses
// to start while EditorOpen is set.
#pragma once

namespace quorvel {

struct EditorState {
    int EditorKind = 0;
    bool EditorOpen = false;
};

}  // namespace quorvel
