#pragma once

// The segment sequences not yet written as rows: each runs as one Routine step whose number is
// its SegmentSequence (measurement/ runs the routine), while the families move into their files.

#include "instruments/sequence_steps.h"

namespace quorvel {

enum class SegmentSequence {
    None,
    RigolDsa,
    RigolDsa1030,
    RigolRsa,
    RigolRsaEmi,
    RigolRsaRealtime,
    UniT,
    UniTTwoTraces,
    Vosk,
    Owon,
    OwonPoints,
    SsaEarly,
    SsaPolled,
    SsaDbuv,
    SsaDbuvTwoTraces,
    SsaTimeout,
    SsaTimeoutTwoTraces,
    SiglentPolled,
    SiglentPolledPlus,
    SiglentNormal,
    Siglent,
    SiglentTwoTraces,
    SiglentRealtime,
    SiglentRealtimeContinuous,
};

// nullptr where the family has no sequence (and for Siglent firmware no row names).
const SequencePlan* LegacySequenceFor(const SequenceChoice& choice);

}  // namespace quorvel
