#pragma once

// Rows that more than one family's sequences share.

#include <vector>

#include "instruments/sequence_steps.h"

namespace quorvel {

// The trace display of the EMI final-scan sequences (Rigol RSA, UNI-T): the segment's detector on
// trace 1 and, with a second trace, the other set's on trace 2, both in "emi"; then the traces on,
// the one that feeds the measured set last, or trace 1 on and trace 2 off.
const std::vector<SequenceStep>& EmiTraceDisplayRows();

}  // namespace quorvel
