#include "app/app_context.h"

namespace quorvel {

AppContext::AppContext() = default;

AppContext::~AppContext() {
    // The measurement engine and the instrument layer go first: nothing in core may keep pointing
    // at them.
    core.segments.Set(nullptr);
    measurement.reset();
    core.instruments.Set(nullptr);
    core.visaShutdown.Set(nullptr);
    instruments.reset();
}

}  // namespace quorvel
