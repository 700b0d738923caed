/*
 * Turns a SequenceChoice into a SequencePlan for the segment sequences that still run as one
 * routine each. Choose picks a SegmentSequence from the family number alone, and LegacySequenceFor
 * looks that value up in a map of plans built on its first call; None ends as nullptr. Each plan
 * carries the routine's name from RoutineOf and a single Routine step numbered by the enumerator.
 */
#include "instruments/families/legacy_sequences.h"

#include <QString>
#include <map>

#include "core/utils_numbers.h"

namespace quorvel {

namespace {

// Gives the routine's name for a sequence; None, and any value outside the enumeration, give an
// empty text.
const char* RoutineOf(SegmentSequence s) {
    switch (s) {
        case SegmentSequence::None:
            return "";
        case SegmentSequence::RigolDsa:
            return "MeasureSegmentRigolDsa";
        case SegmentSequence::RigolDsa1030:
            return "MeasureSegmentRigolDsa1030";
        case SegmentSequence::RigolRsa:
            return "MeasureSegmentRigolRsa";
        case SegmentSequence::RigolRsaEmi:
            return "MeasureSegmentRigolRsaEmi";
        case SegmentSequence::RigolRsaRealtime:
            return "MeasureSegmentRigolRsaRealtime";
        case SegmentSequence::UniT:
            return "MeasureSegmentUnit";
        case SegmentSequence::UniTTwoTraces:
            return "MeasureSegmentUnitTwoTraces";
        case SegmentSequence::Vosk:
            return "VoskMeasureSegment";
        case SegmentSequence::Owon:
            return "MeasureSegmentOwon";
        case SegmentSequence::OwonPoints:
            return "MeasureSegmentOwonPoints";
        case SegmentSequence::SsaEarly:
            return "MeasureSegmentSsaEarly";
        case SegmentSequence::SsaPolled:
            return "MeasureSegmentSsaPolled";
        case SegmentSequence::SsaDbuv:
            return "MeasureSegmentSsaDbuv";
        case SegmentSequence::SsaDbuvTwoTraces:
            return "MeasureSegmentSsaDbuvTwoTraces";
        case SegmentSequence::SsaTimeout:
            return "MeasureSegmentSsaTimeout";
        case SegmentSequence::SsaTimeoutTwoTraces:
            return "MeasureSegmentSsaTimeoutTwoTraces";
        case SegmentSequence::SiglentPolled:
            return "MeasureSegmentSiglentPolled";
        case SegmentSequence::SiglentPolledPlus:
            return "MeasureSegmentSiglentPolledPlus";
        case SegmentSequence::SiglentNormal:
            return "MeasureSegmentSiglentNormal";
        case SegmentSequence::Siglent:
            return "MeasureSegmentSiglent";
        case SegmentSequence::SiglentTwoTraces:
            return "MeasureSegmentSiglentTwoTraces";
        case SegmentSequence::SiglentRealtime:
            return "MeasureSegmentSiglentRealtime";
        case SegmentSequence::SiglentRealtimeContinuous:
            return "MeasureSegmentSiglentRealtimeContinuous";
    }
    return "";
}

// Only family number 20 gets a sequence here; every other family gets None, whatever the choice's
// other fields hold.
SegmentSequence Choose(const SequenceChoice& c) {
    switch (c.family) {
        case 20:
            return SegmentSequence::Vosk;
        default:
            return SegmentSequence::None;
    }
}

}  // namespace

const SequencePlan* LegacySequenceFor(const SequenceChoice& choice) {
    static const std::map<SegmentSequence, SequencePlan> plans = [] {
        std::map<SegmentSequence, SequencePlan> m;
        // The loop starts at 1 so that None has no plan, and stops at SiglentRealtimeContinuous,
        // so an enumerator added after it would get no plan and at() would throw for it.
        for (int i = 1; i <= static_cast<int>(SegmentSequence::SiglentRealtimeContinuous); ++i) {
            const auto s = static_cast<SegmentSequence>(i);
            // The step number is the enumerator's value: Vosk, the eighth after None, gives
            // Routine(8) and the name "VoskMeasureSegment".
            m[s] = SequencePlan{RoutineOf(s), {rows::Routine(i)}};
        }
        return m;
    }();
    const SegmentSequence s = Choose(choice);
    if (s == SegmentSequence::None) return nullptr;
    return &plans.at(s);
}

}  // namespace quorvel
