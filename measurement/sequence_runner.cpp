// The segment sequences' rows (instruments/sequence_steps.h) walked one step after another.

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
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

// Maps a trace plan to the bit that a step's plans mask is tested against; any value other than
// the first three maps to the set-2 two-trace bit.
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

// An RBW written as an EMI bandwidth word of the short set selects the dBuV reader; any other RBW
// text selects the dBm reader.
TraceReaderKind ReaderByRbw(const QString& bw) {
    return IsEmiBandwidthWord(bw, EmiWordSet::Short) ? TraceReaderKind::SiglentSsaDbuv
                                                     : TraceReaderKind::SiglentSsaDbm;
}

}  // namespace

// One walk through a sequence's rows.
struct SegmentSequences::Walk {
    // The context of the segment being measured; steps read its set, segment number and raw series
    // through it.
    SegmentRunContext& ctx;
    const Seg& s;
    // The trace plan is chosen once per walk by TracePlanFor, and its bit filters the rows.
    int plan;
    unsigned planBit;
    // Starts as the segment's start and is replaced by a RealtimeStart step, so a RealtimeRead
    // with no such step before it uses the segment's start.
    qint64 actualStart;
    // The other set's detector, taken before the first row runs; ReadTraces steps with
    // kDetectorAtStart label second traces with it instead of reading the tables again.
    QString otherDetectorAtStart;
    // Only a SegmentOverReceiverLink step can set this to false; Run returns it.
    bool result = true;
    const char* routine = "";  // the sequence's
    int row = 0;               // the step's, from 1
};

// Walks the rows in order. The row count rises before any skip, so the row named in an
// unknown-step message is the row's position in the sequence even when earlier rows were skipped.
// A row runs only if its plans mask holds the walk's plan bit. Rows marked kUnlessStopped are
// skipped once Stop is requested, while unmarked rows still run after Stop.
bool SegmentSequences::Run(const SequencePlan& sequence, SegmentRunContext& ctx) {
    const int plan = TracePlanFor(ctx.set, sequence.secondTrace);
    Walk walk{ctx, ctx.Segment(), plan, PlanBit(plan), ctx.Segment().Start, OtherSetDetector(ctx.set)};
    walk.routine = sequence.routine;
    for (const SequenceStep& step : sequence.steps) {
        ++walk.row;
        if ((step.plans & walk.planBit) == 0) continue;
        if ((step.options & kUnlessStopped) && m_.core.runFlags.StopRequested) continue;
        RunStep(step, walk);
    }
    return walk.result;
}

void SegmentSequences::RunSetter(const SequenceStep& step, const Walk& walk) {
    // The steps that send one command or text with the segment's or the step's values, reading
    // nothing back and waiting for nothing: one row each.
    struct Input {
        // Each setter receives the sequences object for its helpers and state, the analyzer
        // commands, the segment, the row itself for its text and argument, and the context's set.
        SegmentSequences& self;
        AnalyzerCommands& c;
        const Seg& s;
        const SequenceStep& step;
        int set;
        // The row's text as Latin-1. Setters that append a value put it after this text, e.g. text
        // "X " and Start 150000 write "X 150000".
        QLatin1String Text() const { return QLatin1String(step.text); }
    };
    // One table row pairs a step kind with the function that performs it; captureless lambdas
    // convert to this plain function pointer.
    struct Setter {
        Step op;
        void (*run)(const Input& in);
    };
    // Static and built once. Each step kind should appear only once, since the lookup below stops
    // at the first row whose kind matches.
    static constexpr Setter kSetters[] = {
        {Step::DecimalDot, [](const Input&) { SetDecimalSeparator(QLatin1Char('.')); }},
        {Step::StartFrequency,
         [](const Input& in) { in.c.SetAnalyzerStartFrequency(QString::number(in.s.Start)); }},
        {Step::StopFrequency,
         [](const Input& in) { in.c.SetAnalyzerStopFrequency(QString::number(in.s.Stop)); }},
        {Step::Rbw, [](const Input& in) { in.c.SetAnalyzerRbw(in.s.bw); }},
        {Step::RbwVbw, [](const Input& in) { in.c.SetAnalyzerRbwVbw(in.s.bw); }},
        {Step::RbwEmi, [](const Input& in) { in.c.SetAnalyzerRbwEmi(in.s.bw, QStringLiteral("emi")); }},
        {Step::Attenuation, [](const Input& in) { in.c.SetAnalyzerAttenuation(QString::number(in.s.Att)); }},
        {Step::AttenuationEmi,
         [](const Input& in) {
             in.c.SetAnalyzerAttenuationEmi(QString::number(in.s.Att), QStringLiteral("emi"));
         }},
        {Step::Preamp, [](const Input& in) { in.c.SetAnalyzerPreamp(in.s.PreAmp.toUpper()); }},
        {Step::PreampEmi,
         [](const Input& in) { in.c.SetAnalyzerPreampEmi(in.s.PreAmp.toUpper(), QStringLiteral("emi")); }},
        {Step::Detector, [](const Input& in) { in.c.SetAnalyzerDetector(in.s.Det, in.step.arg, in.Text()); }},
        {Step::OtherSetDetector,
         [](const Input& in) {
             // Uses the detector of the context's other set, not the segment's own detector.
             in.c.SetAnalyzerDetector(in.self.OtherSetDetector(in.set), in.step.arg, in.Text());
         }},
        {Step::ContinuousOff, [](const Input& in) { in.c.SetAnalyzerContinuousOff(); }},
        {Step::ContinuousOn, [](const Input& in) { in.c.SetAnalyzerContinuousOn(); }},
        {Step::SweepTimeEmi, [](const Input& in) { in.self.SweepTimeEmi(in.s.Sweep / 1000.0); }},
        {Step::ScanStart, [](const Input& in) { in.c.SetAnalyzerScanStart(QString::number(in.s.Start)); }},
        {Step::ScanStop, [](const Input& in) { in.c.SetAnalyzerScanStop(QString::number(in.s.Stop)); }},
        {Step::ScanStep,
         [](const Input& in) {
             // Uses the point count currently stored, e.g. one set earlier by a ReadPointCount
             // row.
             const int points = in.self.m_.instruments.state.SweepPoints;
             in.c.SetAnalyzerScanStep(QString::number(ScanStepHz(in.s.Start, in.s.Stop, points)));
         }},
        {Step::RequestScanTrace, [](const Input& in) { in.c.RequestAnalyzerScanTrace(); }},
        {Step::WriteSweepPoints,
         [](const Input& in) {
             in.self.Write(in.Text() + QString::number(in.self.m_.instruments.state.SweepPoints));
         }},
        {Step::WriteStart,
         [](const Input& in) {
             in.self.Write(in.Text() + QString::number(in.s.Start));
             // The start is also kept, with thousands dots inserted, in the record Last() returns;
             // WriteStop does the same for the stop.
             in.c.Last().start = InsertThousandDots(QString::number(in.s.Start));
         }},
        {Step::WriteStop,
         [](const Input& in) {
             in.self.Write(in.Text() + QString::number(in.s.Stop));
             in.c.Last().stop = InsertThousandDots(QString::number(in.s.Stop));
         }},
        {Step::WriteReferenceLevelEmi,
         [](const Input& in) {
             const double refLevel = in.self.m_.core.settings.RefLeveldBm;
             // The reference level is lowered by 10 and shifted by kDbmToDbuv, then sent with a
             // dot as decimal sign.
             in.self.Write(in.Text() + FormatGeneral(refLevel - 10 + kDbmToDbuv, 15, QLatin1Char('.')));
         }},
        {Step::SingleSweep, [](const Input& in) { in.c.StartAnalyzerSingleSweep(); }},
        {Step::PauseSweep, [](const Input& in) { in.c.PauseAnalyzerSweep(); }},
        {Step::BlankTrace1, [](const Input& in) { in.c.BlankAnalyzerTrace1(); }},
        {Step::RequestTrace, [](const Input& in) { in.c.RequestAnalyzerTrace(); }},
        {Step::DisableScanTables, [](const Input& in) { in.c.DisableUnitScanTables(); }},
        {Step::EnableScanTable1, [](const Input& in) { in.c.EnableUnitScanTable1(); }},
        {Step::Write, [](const Input& in) { in.self.Write(in.Text()); }},
        {Step::RealtimeAcquisition,
         [](const Input& in) {
             // An empty acquisition time is sent as 0.035.
             in.self.Write(in.Text() + (in.s.RT_AQT.isEmpty() ? QStringLiteral("0.035") : in.s.RT_AQT));
         }},
        {Step::WriteBandwidth, [](const Input& in) { in.self.Write(in.Text() + in.s.bw); }},
        {Step::RealtimeDetector,
         [](const Input& in) { in.c.SetAnalyzerDetectorRealtime(QStringLiteral("1"), in.s.Det); }},
    };
    // Linear search by step kind; the Input is built for each call from the walk.
    for (const Setter& setter : kSetters) {
        if (setter.op == step.op) {
            setter.run({*this, m_.instruments.commands, walk.s, step, walk.ctx.set});
            return;
        }
    }
    // A step kind with neither a case in RunStep nor a row here: said aloud rather than skipped in
    // silence, with the sequence and row that hold it and its kind's number.
    MainMessagePanel().AddMessage(
        kMessageRed, MessageText(sequence_text::kUnknownStep) + QStringLiteral(" %1 row %2, step %3")
                                                                    .arg(QLatin1String(walk.routine))
                                                                    .arg(walk.row)
                                                                    .arg(static_cast<int>(step.op)));
    // In debug builds this assertion stops the program; where Q_ASSERT_X is compiled out, only the
    // red message remains and the walk goes on with the next row.
    Q_ASSERT_X(false, "SegmentSequences::RunSetter", "a step kind without a case or a setter row");
}

void SegmentSequences::RunStep(const SequenceStep& step, Walk& walk) {
    const Settings& st = m_.core.settings;
    const RunFlags& flags = m_.core.runFlags;
    SegmentRunContext& ctx = walk.ctx;
    const Seg& s = walk.s;

    // The blocks; every other step is a plain setter of RunSetter's table.
    switch (step.op) {
        case Step::RbwSkipping120kHz:
            RbwSkipping120kHz(s);
            break;
        case Step::SweepTime:
            // step.arg selects how the segment's sweep milliseconds become seconds. e.g. for Sweep
            // 2000 ms: SSA_SweepMultiply 1.5 sends 3 s, kSweepPerScanPoint sends 2000 / 1000 / 600
            // ≈ 0.00333 s, and any unlisted arg sends 2 s.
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
        case Step::ScanVbw:
            // The three VBW steps differ only in the scale passed and in the two flags of VbwStep.
            Vbw(s.bw, {VbwScale::ThreeTimesNarrow200, true, false});
            break;
        case Step::ScanOperationComplete:
            ScanOperationComplete();
            break;
        case Step::ReadPointCount:
            // step.arg is the point count stored when the reply is missing or is no number.
            ReadPointCount(QLatin1String(step.text), step.arg);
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
        case Step::Pause:
            Pause();
            break;
        case Step::Delay:
            // Delay and Wait both take milliseconds from step.arg; only Wait is given the run
            // flags.
            DelayMs(static_cast<quint32>(step.arg), false);
            break;
        case Step::Wait:
            WaitMs(static_cast<quint32>(step.arg), true, flags);
            break;
        case Step::VbwRule:
            Vbw(s.bw, {VbwScale::OneThreeTen, true, true});
            break;
        case Step::SweepTimeReadBack: {
            Write(QLatin1String(step.text));
            // A reply that is no number, or none, waits the extra delay only.
            const InstrumentReply reply = m_.instruments.io.ReadAnalyzer(ConnectedTest::Required);
            // e.g. a reply of "0.25" gives 250 ms plus Measure_Delay.
            const double seconds = reply.Received() ? NumberOr(reply.Text().trimmed(), 0) : 0;
            WaitMs(ClampedWaitMs(static_cast<double>(RoundHalfAway64(seconds * 1000.0)) + st.Measure_Delay),
                   true, flags);
            break;
        }
        case Step::EsrPoll:
            EsrPoll();
            break;
        case Step::EsrPollTimed:
            // e.g. Sweep 4000 ms and Measure_Delay 500 ms give 4.5, rounded half away from zero to
            // a limit of 5.
            EsrPoll(RoundHalfAway((static_cast<double>(s.Sweep) + st.Measure_Delay) / 1000.0));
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
            // Only ReadTraces passes a pause before each read and, with kDetectorAtStart, the
            // detector captured at the walk's start; the dBuV variant passes neither and uses the
            // reader chosen by RBW.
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
            // A row with no text passes an empty tag.
            walk.actualStart = RealtimeActualStart(s, QLatin1String(step.text ? step.text : ""));
            break;
        case Step::RealtimeWindow: {
            static const QStringList kWindows = {QStringLiteral("GAUS"), QStringLiteral("FLAT"),
                                                 QStringLiteral("BHAR"), QStringLiteral("RECT"),
                                                 QStringLiteral("HANN"), QStringLiteral("KAIS")};
            // A non-empty window name outside this list sends nothing, so the analyzer keeps its
            // current window; an empty one selects GAUS.
            if (kWindows.contains(s.RT_Win))
                Write(QLatin1String(step.text) + s.RT_Win);
            else if (s.RT_Win.isEmpty())
                Write(QLatin1String(step.text) + QStringLiteral("GAUS"));
            break;
        }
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
        case Step::RealtimeWait:
            WaitMs(RealtimeWaitMs(s), true, flags);
            break;
        case Step::RealtimeRead:
            Write(QLatin1String(step.text));
            // The trace is read from walk.actualStart to the segment's stop, and peaks are shown
            // only when the read was not skipped because of Stop.
            if (ReadTrace(step.reader, 0, *ctx.raw, ctx.rawColour, walk.actualStart, s.Stop))
                m_.peaks->DisplayPeaks();
            break;
        case Step::SegmentOverReceiverLink:
            // The receiver call comes first, so it runs even after an earlier failure, and once
            // any such step fails the walk's result stays false.
            walk.result = m_.receiver->VoskMeasureSegment(ctx) && walk.result;
            break;
        default:
            // Every step kind without a case above goes to RunSetter's table.
            RunSetter(step, walk);
            break;
    }
}

}  // namespace quorvel
