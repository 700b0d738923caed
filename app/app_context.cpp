#include "app/app_context.h"

namespace quorvel {

AppContext::AppContext() = default;

AppContext::~AppContext() {
    // The applications and the measurement engine work on the instrument layer: they go before
    // it. Nothing in core may keep pointing at them.
    if (applications) core.work.Remove(&applications->clickRate);
    applications.reset();
    core.segments.Set(nullptr);
    measurement.reset();
    // The instrument layer goes next.
    core.instruments.Set(nullptr);
    core.visaShutdown.Set(nullptr);
    results.reset();  // gives the core context its exit back
    instruments.reset();
    datafiles.reset();
}

}  // namespace quorvel
