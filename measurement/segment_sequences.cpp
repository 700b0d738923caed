/*
 * Sets up the tracking generator before a pass when its box is ticked: the typed level is clamped,
 * shown back and sent, followed by the switch-on.
 */
#include "measurement/segment_sequences.h"

#include <algorithm>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/segment_run_context.h"

namespace quorvel {

void SegmentSequences::SetTrackingGenerator() {
    RunView& view = *m_.view;
    if (!view.TrackingGeneratorTicked()) return;
    const int minimum = RoundHalfAway(m_.core.state.SourceLimits.MinLevelDbm);
    const std::optional<int> typed = ParsePlainInt(view.TrackingLevelText());
    int level = typed.value_or(minimum);
    // With a minimum of -40, a typed -55 becomes -40, 7 becomes 0, and text that is no integer
    // gives -40.
    level = std::min(std::max(level, minimum), 0);
    const QString text = QString::number(level);
    view.SetTrackingLevel(text, false);
    m_.instruments.commands.SetTrackingGeneratorLevel(text);
    m_.instruments.commands.SetTrackingGeneratorOn();
}

}  // namespace quorvel
