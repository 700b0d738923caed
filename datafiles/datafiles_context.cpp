/*
 * Builds the layer's environment either from the core's data paths and edition or, for tests, as a
 * copy of a given one.
 */
#include "datafiles/datafiles_context.h"

#include "core/core_context.h"

namespace quorvel {

DatafilesContext::DatafilesContext(const CoreContext& core, const MessageCatalogue& catalogue)
    : env(catalogue) {
    env.SetFolders(core.paths);
    env.ReceiverEdition = core.state.ReceiverEdition;
}

DatafilesContext::DatafilesContext(const DataFileEnv& environment) : env(environment) {}

}  // namespace quorvel
