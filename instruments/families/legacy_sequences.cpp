#include "instruments/families/legacy_sequences.h"

#include <QString>
#include <map>

#include "core/utils_numbers.h"

namespace quorvel {

namespace {

qint64 Version4(const char* text) {
    return VersionToInt(QString::fromLatin1(text)).value_or(0);
}
qint64 Version5(const char* text) {
    return VersionToInt5(QString::fromLatin1(text)).value_or(0);
}

SegmentSequence Siglent(const SequenceChoice& c) {
    const qint64 fw = c.firmware;
    const bool two = c.twoTraces;
    const SegmentSequence swept = two ? SegmentSequence::SiglentTwoTraces : SegmentSequence::Siglent;
    switch (c.siglentSub) {
        case 1:  // SSA3000X
            if (fw <= Version4("1.2.9.3")) return SegmentSequence::SsaEarly;
            if (fw <= Version4("1.2.9.4")) return SegmentSequence::SsaPolled;
            if (fw >= Version4("1.3.9.5") && fw < Version4("2.1.1.1"))
                return two ? SegmentSequence::SsaDbuvTwoTraces : SegmentSequence::SsaDbuv;
            if (fw >= Version4("2.1.1.1"))
                return two ? SegmentSequence::SsaTimeoutTwoTraces : SegmentSequence::SsaTimeout;
            break;
        case 2:  // SVA1000X, SHA800
            if (fw >= Version5("2.2.1.2.1") && fw < Version5("2.2.1.2.5"))
                return SegmentSequence::SiglentPolled;
            if (fw >= Version5("2.2.1.2.5") && fw < Version5("2.2.1.2.7"))
                return SegmentSequence::SiglentNormal;
            if (fw >= Version5("2.2.1.2.7")) return swept;
            break;
        case 3:  // SSA3000X Plus
            if (fw >= Version5("2.2.1.2.3") && fw < Version5("2.2.1.2.5"))
                return SegmentSequence::SiglentPolledPlus;
            if (fw >= Version5("2.2.1.2.5") && fw < Version5("2.2.1.2.7"))
                return SegmentSequence::SiglentNormal;
            if (fw >= Version5("2.2.1.2.7")) return swept;
            break;
        case 4:  // SSA3000X-R
            if (fw < Version5("3.2.2.3.2")) break;
            if (!c.realTime) return swept;
            return fw < Version5("3.2.2.6.0R7") ? SegmentSequence::SiglentRealtime
                                                : SegmentSequence::SiglentRealtimeContinuous;
        case 5:  // SSA5000
            return c.realTime ? SegmentSequence::SiglentRealtime : swept;
        default:
            break;
    }
    return SegmentSequence::None;
}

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

SegmentSequence Choose(const SequenceChoice& c) {
    switch (c.family) {
        case 2:
            return Siglent(c);
        case 6:
            if (c.owonSub == 1) return SegmentSequence::Owon;
            if (c.owonSub == 2) return SegmentSequence::OwonPoints;
            return SegmentSequence::None;
        case 7:
            return SegmentSequence::Owon;
        case 9:
            if (c.uniTSub == 1 || c.uniTSub == 2)
                return c.twoTraces ? SegmentSequence::UniTTwoTraces : SegmentSequence::UniT;
            return SegmentSequence::None;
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
        for (int i = 1; i <= static_cast<int>(SegmentSequence::SiglentRealtimeContinuous); ++i) {
            const auto s = static_cast<SegmentSequence>(i);
            m[s] = SequencePlan{RoutineOf(s), {rows::Routine(i)}};
        }
        return m;
    }();
    const SegmentSequence s = Choose(choice);
    if (s == SegmentSequence::None) return nullptr;
    return &plans.at(s);
}

}  // namespace quorvel
