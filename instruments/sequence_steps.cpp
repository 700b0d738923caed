/*
 * Concatenates row parts in the order given, keeping duplicates.
 */
#include "instruments/sequence_steps.h"

namespace quorvel::rows {

std::vector<SequenceStep> Join(std::initializer_list<std::vector<SequenceStep>> parts) {
    std::vector<SequenceStep> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace quorvel::rows
