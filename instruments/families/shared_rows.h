#pragma once

// Rows and answers that more than one family shares.

#include <optional>
#include <vector>

#include "instruments/analyzer_profile.h"
#include "instruments/sequence_steps.h"

namespace quorvel {

// The trace display of the EMI final-scan sequences (Rigol RSA, UNI-T): the segment's detector on
// trace 1 and, with a second trace, the other set's on trace 2, both in "emi"; then the traces on,
// the one that feeds the measured set last, or trace 1 on and trace 2 off.
const std::vector<SequenceStep>& EmiTraceDisplayRows();

// Neither zero-span option (the families with a scan mode or without a zero-span reading).
std::optional<ZeroSpanOptions> ZeroSpanOptionsOff(const InstrumentState& state);

}  // namespace quorvel
