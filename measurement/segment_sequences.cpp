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
    return SegmentSequence::SiglentUnknownFirmware;
}

}  // namespace

SegmentSequence SegmentSequenceFor(const SequenceChoice& c) {
    switch (c.family) {
        case 1:
            switch (c.model) {
                case 700:
                case 815:
                case 832:
                case 875:
                    return SegmentSequence::RigolDsa;
                case 1030:
                    return SegmentSequence::RigolDsa1030;
                case 5000:
                    if (c.realTime) return SegmentSequence::RigolRsaRealtime;
                    return c.twoTraces ? SegmentSequence::RigolRsaEmi : SegmentSequence::RigolRsa;
                default:
                    return SegmentSequence::None;
            }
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

QString SegmentSequenceName(SegmentSequence s) {
    switch (s) {
        case SegmentSequence::None:
        case SegmentSequence::SiglentUnknownFirmware:
            return {};
        case SegmentSequence::RigolDsa:
            return QStringLiteral("MeasureSegmentRigolDsa");
        case SegmentSequence::RigolDsa1030:
            return QStringLiteral("MeasureSegmentRigolDsa1030");
        case SegmentSequence::RigolRsa:
            return QStringLiteral("MeasureSegmentRigolRsa");
        case SegmentSequence::RigolRsaEmi:
            return QStringLiteral("MeasureSegmentRigolRsaEmi");
        case SegmentSequence::RigolRsaRealtime:
            return QStringLiteral("MeasureSegmentRigolRsaRealtime");
        case SegmentSequence::UniT:
            return QStringLiteral("MeasureSegmentUnit");
        case SegmentSequence::UniTTwoTraces:
            return QStringLiteral("MeasureSegmentUnitTwoTraces");
        case SegmentSequence::Vosk:
            return QStringLiteral("VoskMeasureSegment");
        case SegmentSequence::Owon:
            return QStringLiteral("MeasureSegmentOwon");
        case SegmentSequence::OwonPoints:
            return QStringLiteral("MeasureSegmentOwonPoints");
        case SegmentSequence::SsaEarly:
            return QStringLiteral("MeasureSegmentSsaEarly");
        case SegmentSequence::SsaPolled:
            return QStringLiteral("MeasureSegmentSsaPolled");
        case SegmentSequence::SsaDbuv:
            return QStringLiteral("MeasureSegmentSsaDbuv");
        case SegmentSequence::SsaDbuvTwoTraces:
            return QStringLiteral("MeasureSegmentSsaDbuvTwoTraces");
        case SegmentSequence::SsaTimeout:
            return QStringLiteral("MeasureSegmentSsaTimeout");
        case SegmentSequence::SsaTimeoutTwoTraces:
            return QStringLiteral("MeasureSegmentSsaTimeoutTwoTraces");
        case SegmentSequence::SiglentPolled:
            return QStringLiteral("MeasureSegmentSiglentPolled");
        case SegmentSequence::SiglentPolledPlus:
            return QStringLiteral("MeasureSegmentSiglentPolledPlus");
        case SegmentSequence::SiglentNormal:
            return QStringLiteral("MeasureSegmentSiglentNormal");
        case SegmentSequence::Siglent:
            return QStringLiteral("MeasureSegmentSiglent");
        case SegmentSequence::SiglentTwoTraces:
            return QStringLiteral("MeasureSegmentSiglentTwoTraces");
        case SegmentSequence::SiglentRealtime:
            return QStringLiteral("MeasureSegmentSiglentRealtime");
        case SegmentSequence::SiglentRealtimeContinuous:
            return QStringLiteral("MeasureSegmentSiglentRealtimeContinuous");
    }
    return {};
}

bool IsSiglentSequence(SegmentSequence s) {
    return s >= SegmentSequence::SsaEarly && s <= SegmentSequence::SiglentRealtimeContinuous;
}

bool SegmentSequences::Run(SegmentSequence sequence, SegmentRunContext& ctx) {
    switch (sequence) {
        case SegmentSequence::None:
        case SegmentSequence::SiglentUnknownFirmware:
            return true;
        case SegmentSequence::Vosk:
            return m_.receiver->VoskMeasureSegment(ctx);
        case SegmentSequence::SiglentPolledPlus:
            return MeasureSegmentSiglentPolled(ctx, true);
        case SegmentSequence::RigolDsa:
            MeasureSegmentRigolDsa(ctx);
            return true;
        case SegmentSequence::RigolDsa1030:
            MeasureSegmentRigolDsa1030(ctx);
            return true;
        case SegmentSequence::RigolRsa:
            MeasureSegmentRigolRsa(ctx);
            return true;
        case SegmentSequence::RigolRsaEmi:
            MeasureSegmentRigolRsaEmi(ctx);
            return true;
        case SegmentSequence::RigolRsaRealtime:
            MeasureSegmentRigolRsaRealtime(ctx);
            return true;
        case SegmentSequence::UniT:
            MeasureSegmentUnit(ctx);
            return true;
        case SegmentSequence::UniTTwoTraces:
            MeasureSegmentUnitTwoTraces(ctx);
            return true;
        case SegmentSequence::Owon:
            MeasureSegmentOwon(ctx);
            return true;
        case SegmentSequence::OwonPoints:
            MeasureSegmentOwonPoints(ctx);
            return true;
        case SegmentSequence::SsaEarly:
            return MeasureSegmentSsaEarly(ctx);
        case SegmentSequence::SsaPolled:
            return MeasureSegmentSsaPolled(ctx);
        case SegmentSequence::SsaDbuv:
            return MeasureSegmentSsaDbuv(ctx);
        case SegmentSequence::SsaDbuvTwoTraces:
            return MeasureSegmentSsaDbuvTwoTraces(ctx);
        case SegmentSequence::SsaTimeout:
            return MeasureSegmentSsaTimeout(ctx);
        case SegmentSequence::SsaTimeoutTwoTraces:
            return MeasureSegmentSsaTimeoutTwoTraces(ctx);
        case SegmentSequence::SiglentPolled:
            return MeasureSegmentSiglentPolled(ctx);
        case SegmentSequence::SiglentNormal:
            return MeasureSegmentSiglentNormal(ctx);
        case SegmentSequence::Siglent:
            return MeasureSegmentSiglent(ctx);
        case SegmentSequence::SiglentTwoTraces:
            return MeasureSegmentSiglentTwoTraces(ctx);
        case SegmentSequence::SiglentRealtime:
            return MeasureSegmentSiglentRealtime(ctx);
        case SegmentSequence::SiglentRealtimeContinuous:
            return MeasureSegmentSiglentRealtimeContinuous(ctx);
    }
    return true;
}

void SegmentSequences::SetTrackingGenerator() {
    RunView& view = *m_.view;
    if (!view.TrackingGeneratorTicked()) return;
    const int minimum = RoundHalfAway(m_.core.state.SourceLimits.MinLevelDbm);
    const std::optional<int> typed = ParsePlainInt(view.TrackingLevelText());
    int level = typed.value_or(minimum);
    level = std::min(std::max(level, minimum), 0);
    const QString text = QString::number(level);
    view.SetTrackingLevel(text, false);
    m_.instruments.commands.SetTrackingGeneratorLevel(text);
    m_.instruments.commands.SetTrackingGeneratorOn();
}

}  // namespace quorvel
