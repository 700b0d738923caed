// The segment sequences' rows (instruments/sequence_steps.h) walked one step after another.

#include <algorithm>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/commands_words.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/segment_run_context.h"
#include "measurement/segment_sequences.h"

namespace quorvel {

namespace {

unsigned PlanBit(int plan) {
    switch (plan) {
        case TracePlan::kSet1OneTrace:
            return kPlanSet1OneTrace;
        case TracePlan::kSet1TwoTraces:
            return kPlanSet1TwoTraces;
        case TracePlan::kSet2OneTrace:
            return kPlanSet2OneTrace;
        default:
            return kPlanSet2TwoTraces;
    }
}

TraceReaderKind ReaderByRbw(const QString& bw) {
    return IsEmiBandwidthWord(bw, EmiWordSet::Short) ? TraceReaderKind::SiglentSsaDbuv
                                                     : TraceReaderKind::SiglentSsaDbm;
}

}  // namespace

// One walk through a sequence's rows.
struct SegmentSequences::Walk {
    SegmentRunContext& ctx;
    const Seg& s;
    int plan;
    unsigned planBit;
    qint64 actualStart;
    QString otherDetectorAtStart;
    bool result = true;
};

bool SegmentSequences::Run(const SequencePlan& sequence, SegmentRunContext& ctx) {
    const int plan = TracePlanFor(ctx.set, sequence.secondTrace);
    Walk walk{ctx, ctx.Segment(), plan, PlanBit(plan), ctx.Segment().Start, OtherSetDetector(ctx.set)};
    for (const SequenceStep& step : sequence.steps) {
        if ((step.plans & walk.planBit) == 0) continue;
        if ((step.options & kUnlessStopped) && m_.core.runFlags.StopRequested) continue;
        RunStep(step, walk);
    }
    return walk.result;
}

void SegmentSequences::RunStep(const SequenceStep& step, Walk& walk) {
    AnalyzerCommands& c = m_.instruments.commands;
    const Settings& st = m_.core.settings;
    const RunFlags& flags = m_.core.runFlags;
    SegmentRunContext& ctx = walk.ctx;
    const Seg& s = walk.s;

    switch (step.op) {
        case Step::DecimalDot:
            SetDecimalSeparator(QLatin1Char('.'));
            break;
        case Step::StartFrequency:
            c.SetAnalyzerStartFrequency(QString::number(s.Start));
            break;
        case Step::StopFrequency:
            c.SetAnalyzerStopFrequency(QString::number(s.Stop));
            break;
        case Step::Rbw:
            c.SetAnalyzerRbw(s.bw);
            break;
        case Step::RbwVbw:
            c.SetAnalyzerRbwVbw(s.bw);
            break;
        case Step::RbwEmi:
            c.SetAnalyzerRbwEmi(s.bw, QStringLiteral("emi"));
            break;
        case Step::RbwSkipping120kHz:
            RbwSkipping120kHz(s);
            break;
        case Step::Attenuation:
            c.SetAnalyzerAttenuation(QString::number(s.Att));
            break;
        case Step::AttenuationEmi:
            c.SetAnalyzerAttenuationEmi(QString::number(s.Att), QStringLiteral("emi"));
            break;
        case Step::Preamp:
            c.SetAnalyzerPreamp(s.PreAmp.toUpper());
            break;
        case Step::PreampEmi:
            c.SetAnalyzerPreampEmi(s.PreAmp.toUpper(), QStringLiteral("emi"));
            break;
        case Step::Detector:
            c.SetAnalyzerDetector(s.Det, step.arg, QLatin1String(step.text));
            break;
        case Step::OtherSetDetector:
            c.SetAnalyzerDetector(OtherSetDetector(ctx.set), step.arg, QLatin1String(step.text));
            break;
        case Step::ContinuousOff:
            c.SetAnalyzerContinuousOff();
            break;
        case Step::ContinuousOn:
            c.SetAnalyzerContinuousOn();
            break;
        case Step::SweepTime:
            switch (step.arg) {
                case kSweepSsaMultiplied:
                    SweepTime(s.Sweep / 1000.0 * st.SSA_SweepMultiply);
                    break;
                case kSweepPerPoints:
                    SweepTime(CommonSweepSeconds(s));
                    break;
                case kSweepPerScanPoint:
                    SweepTime(s.Sweep / 1000.0 / 600.0);
                    break;
                default:
                    SweepTime(s.Sweep / 1000.0);
                    break;
            }
            break;
        case Step::SweepTimeEmi:
            SweepTimeEmi(s.Sweep / 1000.0);
            break;
        case Step::ScanStart:
            c.SetAnalyzerScanStart(QString::number(s.Start));
            break;
        case Step::ScanStop:
            c.SetAnalyzerScanStop(QString::number(s.Stop));
            break;
        case Step::ScanStep:
            c.SetAnalyzerScanStep(
                QString::number(ScanStepHz(s.Start, s.Stop, m_.instruments.state.SweepPoints)));
            break;
        case Step::RequestScanTrace:
            c.RequestAnalyzerScanTrace();
            break;
        case Step::ScanVbw:
            Vbw(s.bw, {VbwScale::ThreeTimesNarrow200, true, false});
            break;
        case Step::ScanOperationComplete:
            ScanOperationComplete();
            break;
        case Step::ReadPointCount:
            ReadPointCount(QLatin1String(step.text), step.arg);
            break;
        case Step::WriteSweepPoints:
            Write(QLatin1String(step.text) + QString::number(m_.instruments.state.SweepPoints));
            break;
        case Step::WriteStart:
            Write(QLatin1String(step.text) + QString::number(s.Start));
            c.Last().start = InsertThousandDots(QString::number(s.Start));
            break;
        case Step::WriteStop:
            Write(QLatin1String(step.text) + QString::number(s.Stop));
            c.Last().stop = InsertThousandDots(QString::number(s.Stop));
            break;
        case Step::WriteReferenceLevelEmi:
            Write(QLatin1String(step.text) +
                  FormatGeneral(st.RefLeveldBm - 10 + kDbmToDbuv, 15, QLatin1Char('.')));
            break;
        case Step::FixedWait:
            FixedWait(s);
            break;
        case Step::VbwThreeTimesRbw:
            Vbw(s.bw, {VbwScale::ThreeTimes, false, true});
            break;
        case Step::SweepWaitPolledBeyond6s:
            SweepWaitPolledBeyond6s(s);
            break;
        case Step::FinalScanPoll:
            FinalScanPoll(s);
            break;
        case Step::SingleSweep:
            c.StartAnalyzerSingleSweep();
            break;
        case Step::PauseSweep:
            c.PauseAnalyzerSweep();
            break;
        case Step::BlankTrace1:
            c.BlankAnalyzerTrace1();
            break;
        case Step::RequestTrace:
            c.RequestAnalyzerTrace();
            break;
        case Step::DisableScanTables:
            c.DisableUnitScanTables();
            break;
        case Step::EnableScanTable1:
            c.EnableUnitScanTable1();
            break;
        case Step::Pause:
            Pause();
            break;
        case Step::Delay:
            DelayMs(static_cast<quint32>(step.arg), false);
            break;
        case Step::Wait:
            WaitMs(static_cast<quint32>(step.arg), true, flags);
            break;
        case Step::Write:
            Write(QLatin1String(step.text));
            break;
        case Step::VbwRule:
            Vbw(s.bw, {VbwScale::OneThreeTen, true, true});
            break;
        case Step::SweepTimeReadBack: {
            Write(QLatin1String(step.text));
            // A reply that is no number, or none, waits the extra delay only.
            const InstrumentReply reply = m_.instruments.io.ReadAnalyzer(ConnectedTest::Required);
            const double seconds = reply.Received() ? NumberOr(reply.Text().trimmed(), 0) : 0;
            const qint64 ms = RoundHalfAway64(seconds * 1000.0) + st.Measure_Delay;
            WaitMs(static_cast<quint32>(std::max<qint64>(0, ms)), true, flags);
            break;
        }
        case Step::EsrPoll:
            EsrPoll();
            break;
        case Step::EsrPollTimed:
            EsrPoll(RoundHalfAway((s.Sweep + st.Measure_Delay) / 1000.0));
            break;
        case Step::OperationCompleteOrScaledWait:
            OperationCompleteOrScaledWait(s);
            break;
        case Step::Read:
            ReadAndDisplay(ctx, step.reader, step.arg);
            break;
        case Step::ReadDbuvForEmiBandwidth:
            ReadAndDisplay(ctx, ReaderByRbw(s.bw), step.arg);
            break;
        case Step::ReadTraces:
            TwoTraceReading(ctx, walk.plan, step.text, step.text2, step.reader, step.arg,
                            static_cast<quint32>(step.pauseMs),
                            (step.options & kDetectorAtStart) ? &walk.otherDetectorAtStart : nullptr);
            break;
        case Step::ReadTracesDbuvForEmiBandwidth:
            TwoTraceReading(ctx, walk.plan, step.text, step.text2, ReaderByRbw(s.bw), step.arg);
            break;
        case Step::DropTraceReply:
            DropTraceReply(step.reader, s);
            break;
        case Step::RealtimeStart:
            walk.actualStart = RealtimeActualStart(s, QLatin1String(step.text ? step.text : ""));
            break;
        case Step::RealtimeWindow: {
            static const QStringList kWindows = {QStringLiteral("GAUS"), QStringLiteral("FLAT"),
                                                 QStringLiteral("BHAR"), QStringLiteral("RECT"),
                                                 QStringLiteral("HANN"), QStringLiteral("KAIS")};
            if (kWindows.contains(s.RT_Win))
                Write(QLatin1String(step.text) + s.RT_Win);
            else if (s.RT_Win.isEmpty())
                Write(QLatin1String(step.text) + QStringLiteral("GAUS"));
            break;
        }
        case Step::RealtimeAcquisition:
            Write(QLatin1String(step.text) + (s.RT_AQT.isEmpty() ? QStringLiteral("0.035") : s.RT_AQT));
            break;
        case Step::WriteBandwidth:
            Write(QLatin1String(step.text) + s.bw);
            break;
        case Step::RealtimeBandSelect:
            if (!s.RT_BW.isEmpty()) {
                Write(QLatin1String(step.text) + s.RT_BW);
            } else {
                // An RBW below every selectable one selects nothing: the analyzer keeps its own.
                const int choice = RealtimeRbwChoice(s.Stop - s.Start, s.bw);
                if (choice > 0)
                    Write(QLatin1String(step.text) + QStringLiteral("RBW") + QString::number(choice));
            }
            break;
        case Step::RealtimeDetector:
            c.SetAnalyzerDetectorRealtime(QStringLiteral("1"), s.Det);
            break;
        case Step::RealtimeWait:
            WaitMs(RealtimeWaitMs(s), true, flags);
            break;
        case Step::RealtimeRead:
            Write(QLatin1String(step.text));
            if (ReadTrace(step.reader, 0, *ctx.raw, ctx.rawColour, walk.actualStart, s.Stop))
                m_.peaks->DisplayPeaks();
            break;
        case Step::SegmentOverReceiverLink:
            walk.result = m_.receiver->VoskMeasureSegment(ctx) && walk.result;
            break;
    }
}

}  // namespace quorvel
