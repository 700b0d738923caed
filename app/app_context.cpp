#include "app/app_context.h"

namespace quorvel {

AppContext::AppContext() = default;

AppContext::~AppContext() {
    // The instrument layer goes first: nothing in core may keep pointing at it.
    core.instruments.Set(nullptr);
    core.visaShutdown.Set(nullptr);
    results.reset();  // gives the core context its exit back
    instruments.reset();
    datafiles.reset();
}

}  // namespace quorvel
