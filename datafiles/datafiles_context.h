#pragma once

// The state of the data-file layer that the program keeps from start to end: the table the
// editor window shows (every other reader reads into a table of its own), the editor's state,
// the environment the readers and writers work in, and the calls the layer makes to the layers
// above it. The composition root owns the one instance (AppContext::datafiles) and makes it once
// the data root is set; tests build their own.

#include "core/wired.h"
#include "datafiles/data_file_env.h"
#include "datafiles/editor_links.h"
#include "datafiles/editor_state.h"
#include "datafiles/table_document.h"

namespace quorvel {

class MessageCatalogue;
struct CoreContext;

struct DatafilesContext {
    // The environment from the core's data paths and edition; messages and boxes go to the
    // program's message panel and dialogs service.
    DatafilesContext(const CoreContext& core, const MessageCatalogue& catalogue);
    // For tests: an environment of their own.
    explicit DatafilesContext(const DataFileEnv& environment);
    DatafilesContext(const DatafilesContext&) = delete;
    DatafilesContext& operator=(const DatafilesContext&) = delete;

    TableDocument editorTable;  // StringGrid1 and the boxes of the table editor
    EditorState editor;         // EditorKind, EditorOpen, EditorUnitText, the saved chart state
    DataFileEnv env;

    // ---- Calls to the layers above (interface: implementer) ----------------------------------------
    Wired<ProjectPickLists, NoProjectPickLists> projectPickLists;  // measurement/ Projects
};

}  // namespace quorvel
