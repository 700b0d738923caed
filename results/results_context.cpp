#include "results/results_context.h"

#include "core/core_context.h"

namespace quorvel {

ResultsContext::ResultsContext(CoreContext& core)
    : mail(core.paths, mailSetup, mailTransport), exitAfterMail(mail, core.exit.Get()), core_(core) {}

ResultsContext::~ResultsContext() {
    // The core context outlives this one: give it back the exit it had.
    if (&core_.exit.Get() == &exitAfterMail) core_.exit.Set(&exitAfterMail.Next());
}

}  // namespace quorvel
