#include "app/app_context.h"

namespace quorvel {

AppContext::AppContext() = default;

AppContext::~AppContext() {
    // The applications work on the instrument layer: they go before it.
    applications.reset();
    // The instrument layer goes next: nothing in core may keep pointing at it.
    core.instruments.Set(nullptr);
    core.visaShutdown.Set(nullptr);
    instruments.reset();
    datafiles.reset();
}

}  // namespace quorvel
