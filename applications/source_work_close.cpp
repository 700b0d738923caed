#include "applications/source_work_close.h"

#include "applications/generator_panel.h"
#include "applications/immunity_run.h"
#include "applications/signal_source.h"
#include "instruments/commands_analyzer.h"

namespace quorvel {

bool SourceWorkClose::Running() const {
    return source_.Work().Driven();
}

void SourceWorkClose::End() {
    immunity_.EndWork();
    generator_.EndWork();
    // The source is chosen at every step: a signal generator linked during the work took over from
    // the tracking generator, which still holds what the work set before.
    if (source_.UsesGenerator() && source_.AnalyzerConnected()) source_.Commands().SetTrackingGeneratorOff();
    source_.Commands().KeepSourcesOff();
}

}  // namespace quorvel
