// The segment sequences of the Rigol, UNI-T and OWON analyzers.

#include <algorithm>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/segment_run_context.h"
#include "measurement/segment_sequences.h"

namespace quorvel {

namespace {

// The same limits as in the sequence blocks: a fixed wait for sweeps up to 6000 ms, and polling
// after a 5000 ms delay beyond that.
constexpr int kRsaFixedWaitUpToMs = 6000;
constexpr quint32 kRsaPollStartMs = 5000;
// Pause between the DSA1030's settings.
constexpr quint32 kDsa1030PauseMs = 500;
// Point count stored when the OWON's reply to the point query is no integer.
constexpr int kOwonFallbackPoints = 375;

void Line(int colour, const QString& text) {
    MainMessagePanel().AddMessage(colour, text);
}

// Tags passed to the analyzer command helpers to select their non-EMI or EMI form.
const QString kNotEmi = QStringLiteral("notemi");
const QString kEmi = QStringLiteral("emi");

}  // namespace

// The trace is requested only after the fixed wait and the pause command. ReadAndDisplay then
// reads the reply with the Rigol reader and shows peaks unless Stop was requested.
void SegmentSequences::MeasureSegmentRigolDsa(SegmentRunContext& ctx) {
    AnalyzerCommands& c = m_.instruments.commands;
    const Seg& s = ctx.Segment();
    SetDecimalSeparator(QLatin1Char('.'));
    CommonSettings(s);
    c.SetAnalyzerContinuousOff();
    SweepTime(CommonSweepSeconds(s));
    c.StartAnalyzerSingleSweep();
    FixedWait(s);
    c.PauseAnalyzerSweep();
    c.RequestAnalyzerTrace();
    ReadAndDisplay(ctx, TraceReaderKind::Rigol);
}

// The same settings as RigolDsa's are sent one by one. Single sweep is started twice with a pause
// between, before the fixed wait.
void SegmentSequences::MeasureSegmentRigolDsa1030(SegmentRunContext& ctx) {
    AnalyzerCommands& c = m_.instruments.commands;
    const Seg& s = ctx.Segment();
    SetDecimalSeparator(QLatin1Char('.'));
    // This model loses settings that follow each other too quickly.
    DelayMs(kDsa1030PauseMs, false);
    c.SetAnalyzerStartFrequency(QString::number(s.Start));
    DelayMs(kDsa1030PauseMs, false);
    c.SetAnalyzerStopFrequency(QString::number(s.Stop));
    DelayMs(kDsa1030PauseMs, false);
    c.SetAnalyzerRbwVbw(s.bw);
    DelayMs(kDsa1030PauseMs, false);
    c.SetAnalyzerAttenuation(QString::number(s.Att));
    c.SetAnalyzerPreamp(s.PreAmp.toUpper());
    c.SetAnalyzerDetector(s.Det, 0, kNotEmi);
    c.SetAnalyzerContinuousOff();
    SweepTime(CommonSweepSeconds(s));
    c.StartAnalyzerSingleSweep();
    DelayMs(kDsa1030PauseMs, false);
    c.StartAnalyzerSingleSweep();
    FixedWait(s);
    c.PauseAnalyzerSweep();
    c.RequestAnalyzerTrace();
    ReadAndDisplay(ctx, TraceReaderKind::Rigol);
}

// RBW is set, then VBW through RsaVbw, then RBW again after the detector through RsaRbwAgain. The
// sweep is waited for with the same pattern as SweepWaitPolledBeyond6s, with the loop written out
// here.
void SegmentSequences::MeasureSegmentRigolRsa(SegmentRunContext& ctx) {
    AnalyzerCommands& c = m_.instruments.commands;
    InstrumentIo& io = m_.instruments.io;
    const RunFlags& flags = m_.core.runFlags;
    const Seg& s = ctx.Segment();
    SetDecimalSeparator(QLatin1Char('.'));
    c.SetAnalyzerStartFrequency(QString::number(s.Start));
    c.SetAnalyzerStopFrequency(QString::number(s.Stop));
    c.SetAnalyzerRbw(s.bw);
    RsaVbw(s.bw);
    c.SetAnalyzerPreamp(s.PreAmp.toUpper());
    c.SetAnalyzerAttenuation(QString::number(s.Att));
    c.SetAnalyzerDetector(s.Det, 0, kNotEmi);
    RsaRbwAgain(s);
    c.SetAnalyzerContinuousOff();
    SweepTime(s.Sweep / 1000.0);
    c.StartAnalyzerSingleSweep();

    // e.g. Sweep 10000 ms with TimeOutMultiply 2 gives a limit of 20. After the 5 s delay, each
    // poll waits 1 s before reading the reply's first character, and the 21st poll is treated as
    // complete and logs a time-out.
    if (s.Sweep <= kRsaFixedWaitUpToMs) {
        FixedWait(s);
    } else {
        DelayMs(kRsaPollStartMs, false);
        int polls = 0;
        io.WriteAnalyzer("*CLS;*OPC");
        const double limit = s.Sweep / 1000.0 * m_.core.settings.TimeOutMultiply;
        for (;;) {
            ProcessMessages();
            // Stop ends the loop at once; the trace is still requested and read below, where
            // ReadTrace reads the reply without showing it.
            if (flags.StopRequested) break;
            io.WriteAnalyzer("*ESR?");
            DelayMs(1000, false);
            QString reply = io.ReadAnalyzerFirstChar();
            ++polls;
            if (polls > limit) {
                reply = QStringLiteral("1");
                Line(kMessageRed, MessageText(sequence_text::kTimeoutWaiting));
            }
            // Bit 0 of the standard event status register is Operation Complete, so an odd status
            // ends the wait.
            if (StatusValue(reply) & 1) break;
        }
    }

    c.PauseAnalyzerSweep();
    c.RequestAnalyzerTrace();
    ReadAndDisplay(ctx, TraceReaderKind::Rigol);
    // Left in continuous sweep, also after Stop, so the screen goes on showing the input.
    c.SetAnalyzerContinuousOn();
}

// Scan points, start and stop go out as raw commands, so the start and stop are recorded into
// Last() by hand, with thousands dots.
void SegmentSequences::MeasureSegmentRigolRsaEmi(SegmentRunContext& ctx) {
    AnalyzerCommands& c = m_.instruments.commands;
    InstrumentIo& io = m_.instruments.io;
    const RunFlags& flags = m_.core.runFlags;
    const Settings& st = m_.core.settings;
    const Seg& s = ctx.Segment();
    SetDecimalSeparator(QLatin1Char('.'));

    const QString start = QString::number(s.Start);
    const QString stop = QString::number(s.Stop);
    // The point count comes from the stored SweepPoints.
    Write(QStringLiteral(":SENSe:FSCan:SCAN1:POINT ") + QString::number(m_.instruments.state.SweepPoints));
    Write(QStringLiteral(":SENSe:FSCan:SCAN1:STAR ") + start);
    Write(QStringLiteral(":SENSe:FSCan:SCAN1:STOP ") + stop);
    c.Last().start = InsertThousandDots(start);
    c.Last().stop = InsertThousandDots(stop);
    // The low band's narrow filters take longer than the sweep time says.
    const double extraPolls = s.Stop < 200000 ? 30 : 4;

    c.SetAnalyzerRbwEmi(s.bw, kEmi);
    RsaVbw(s.bw);
    c.SetAnalyzerPreampEmi(s.PreAmp.toUpper(), kEmi);
    c.SetAnalyzerAttenuationEmi(QString::number(s.Att), kEmi);
    Write(QStringLiteral("DISP:FSC:VIEW:WIND:TRAC:Y:RLEV ") +
          FormatGeneral(st.RefLeveldBm - 10 + 106.9897, 15, QLatin1Char('.')));
    Write(QStringLiteral(":TRAC1:DISP:STAT ON"));
    Write(QStringLiteral(":TRAC2:DISP:STAT OFF"));
    Write(QStringLiteral(":TRAC2:DISP:STAT OFF"));
    // The plan from TwoTracePlan decides which traces EmiTraceDisplay sets up and which readings
    // TwoTraceReading makes at the end, so both use the same value.
    const int plan = TwoTracePlan(ctx.set);
    EmiTraceDisplay(ctx, plan);
    RsaRbwAgain(s);
    SweepTimeEmi(s.Sweep / 1000.0);
    DelayMs(100, false);
    // *CLS clears status before *OPC is armed on the same line as the last command, so the polls
    // below see completion from this line only.
    for (const char* command : {":SENS:FSC:SEQ SCAN", ":SENSe:FSCan:SCAN1:STAT ON", ":INIT2:CONT 0", "*CLS",
                                "*ESE 1", ":INIT2:IMM;*OPC"})
        io.WriteAnalyzer(command);

    DelayMs(5000, false);
    int polls = 0;
    // e.g. Sweep 3000 ms and Stop 150000 Hz give 3 + 30 = 33 polls. Here each reply is read before
    // the 1 s delay, and a poll beyond the limit is treated as complete with no message.
    const double limit = s.Sweep / 1000.0 + extraPolls;
    for (;;) {
        ProcessMessages();
        if (flags.StopRequested) break;
        io.WriteAnalyzer("*ESR?");
        QString reply = io.ReadAnalyzerFirstChar();
        DelayMs(1000, false);
        ++polls;
        if (polls > limit) reply = QStringLiteral("1");
        if (StatusValue(reply) & 1) break;
    }

    TwoTraceReading(ctx, plan, ":TRAC:DATA? TRACE1", ":TRAC:DATA? TRACE2", TraceReaderKind::RigolEmi);
}

void SegmentSequences::MeasureSegmentRigolRsaRealtime(SegmentRunContext& ctx) {
    AnalyzerCommands& c = m_.instruments.commands;
    const Seg& s = ctx.Segment();
    SetDecimalSeparator(QLatin1Char('.'));
    c.SetAnalyzerStartFrequency(QString::number(s.Start));
    c.SetAnalyzerStopFrequency(QString::number(s.Stop));
    // The start is read back right after start and stop are set; the trace is later read from this
    // value.
    const qint64 actualStart = RealtimeActualStart(s, QStringLiteral("5000"));

    static const QStringList kWindows = {QStringLiteral("GAUS"), QStringLiteral("FLAT"),
                                         QStringLiteral("BHAR"), QStringLiteral("RECT"),
                                         QStringLiteral("HANN"), QStringLiteral("KAIS")};
    if (kWindows.contains(s.RT_Win))
        Write(QStringLiteral(":SENSe:BAND:SHAP ") + s.RT_Win);
    else if (s.RT_Win.isEmpty())
        Write(QStringLiteral(":SENSe:BAND:SHAP GAUS"));
    // An empty acquisition time is sent as 0.035.
    Write(QStringLiteral(":SENSe:ACQ:TIME ") + (s.RT_AQT.isEmpty() ? QStringLiteral("0.035") : s.RT_AQT));
    if (!s.RT_BW.isEmpty()) {
        Write(QStringLiteral(":BAND:SEL ") + s.RT_BW);
    } else {
        // An RBW below every selectable one selects nothing: the analyzer keeps its own.
        const int choice = RealtimeRbwChoice(s.Stop - s.Start, s.bw);
        if (choice > 0) Write(QStringLiteral(":BAND:SEL RBW") + QString::number(choice));
    }
    c.SetAnalyzerPreamp(s.PreAmp.toUpper());
    c.SetAnalyzerAttenuation(QString::number(s.Att));
    c.SetAnalyzerDetectorRealtime(QStringLiteral("1"), s.Det);
    c.SetAnalyzerContinuousOff();
    c.StartAnalyzerSingleSweep();
    // Waits for the acquisition time plus 2 s, ending early on Stop.
    WaitMs(RealtimeWaitMs(s), true, m_.core.runFlags);
    c.PauseAnalyzerSweep();
    Write(QStringLiteral(":TRAC:DATA? TRACE1"));
    if (ReadTrace(TraceReaderKind::RigolRealtime, 0, *ctx.raw, ctx.rawColour, actualStart, s.Stop))
        m_.peaks->DisplayPeaks();
    // Continuous sweep is turned back on after the read, also when Stop skipped it.
    c.SetAnalyzerContinuousOn();
}

// The sweep time is sent both before and after the scan tables are set. The detector uses the EMI
// form with argument 1, and the trace is read with the Unit reader after the fixed wait.
void SegmentSequences::MeasureSegmentUnit(SegmentRunContext& ctx) {
    AnalyzerCommands& c = m_.instruments.commands;
    const Seg& s = ctx.Segment();
    SetDecimalSeparator(QLatin1Char('.'));
    c.SetAnalyzerContinuousOff();
    c.DisableUnitScanTables();
    c.SetAnalyzerStartFrequency(QString::number(s.Start));
    c.SetAnalyzerStopFrequency(QString::number(s.Stop));
    c.SetAnalyzerRbwEmi(s.bw, kEmi);
    SweepTime(CommonSweepSeconds(s));
    c.SetAnalyzerAttenuationEmi(QString::number(s.Att), kEmi);
    c.SetAnalyzerPreampEmi(s.PreAmp.toUpper(), kEmi);
    c.SetAnalyzerDetector(s.Det, 1, kEmi);
    c.EnableUnitScanTable1();
    SweepTime(CommonSweepSeconds(s));
    c.StartAnalyzerSingleSweep();
    FixedWait(s);
    c.RequestAnalyzerTrace();
    ReadAndDisplay(ctx, TraceReaderKind::Unit);
}

void SegmentSequences::MeasureSegmentUnitTwoTraces(SegmentRunContext& ctx) {
    AnalyzerCommands& c = m_.instruments.commands;
    const Seg& s = ctx.Segment();
    SetDecimalSeparator(QLatin1Char('.'));
    c.SetAnalyzerContinuousOff();
    c.DisableUnitScanTables();
    c.SetAnalyzerStartFrequency(QString::number(s.Start));
    c.SetAnalyzerStopFrequency(QString::number(s.Stop));
    c.SetAnalyzerRbwEmi(s.bw, kEmi);
    SweepTime(CommonSweepSeconds(s));
    c.SetAnalyzerAttenuationEmi(QString::number(s.Att), kEmi);
    c.SetAnalyzerPreampEmi(s.PreAmp.toUpper(), kEmi);
    // Trace 1 is shown and trace 2 hidden before EmiTraceDisplay applies the plan.
    Write(QStringLiteral(":TRAC1:DISP:STAT ON"));
    Write(QStringLiteral(":TRAC2:DISP:STAT OFF"));
    Write(QStringLiteral(":TRAC2:DISP:STAT OFF"));
    const int plan = TwoTracePlan(ctx.set);
    EmiTraceDisplay(ctx, plan);
    c.EnableUnitScanTable1();
    SweepTime(CommonSweepSeconds(s));
    c.StartAnalyzerSingleSweep();
    FixedWait(s);
    c.RequestAnalyzerTrace();
    // The request is a query of trace 1 itself; each reading below asks again.
    DropTraceReply(TraceReaderKind::UnitEmi, s);
    // Reads each planned trace with its own :FETC:EMI query.
    TwoTraceReading(ctx, plan, ":FETC:EMI1?", ":FETC:EMI2?", TraceReaderKind::UnitEmi);
}

void SegmentSequences::MeasureSegmentOwon(SegmentRunContext& ctx) {
    AnalyzerCommands& c = m_.instruments.commands;
    const Seg& s = ctx.Segment();
    SetDecimalSeparator(QLatin1Char('.'));
    // The gauge display is switched on and automatic sweep time turned off, so the sweep time sent
    // next is kept.
    Write(QStringLiteral(":DISP:WIN:TRAC:Y:GAU ON"));
    CommonSettings(s);
    Write(QStringLiteral(":SWE:TIME:AUTO OFF"));
    SweepTime(CommonSweepSeconds(s));
    c.StartAnalyzerSingleSweep();
    FixedWait(s);
    c.RequestAnalyzerTrace();
    // One second passes between the trace request and the read.
    DelayMs(1000, false);
    ReadAndDisplay(ctx, TraceReaderKind::Owon);
}

void SegmentSequences::MeasureSegmentOwonPoints(SegmentRunContext& ctx) {
    AnalyzerCommands& c = m_.instruments.commands;
    InstrumentState& is = m_.instruments.state;
    const Seg& s = ctx.Segment();
    SetDecimalSeparator(QLatin1Char('.'));
    Write(QStringLiteral(":DISP:WIN:TRAC:Y:GAU ON"));
    CommonSettings(s);
    Write(QStringLiteral(":SWE:TIME:AUTO OFF"));
    // Unlike MeasureSegmentOwon, the sweep time is the segment's own seconds, not scaled by the
    // point count, and one second passes before the single sweep.
    SweepTime(s.Sweep / 1000.0);
    DelayMs(1000, false);
    c.StartAnalyzerSingleSweep();
    FixedWait(s);
    // The point count is asked for after the sweep. The reply is read with the tag "5000" and
    // stripped of CR and LF, and must be a plain integer; otherwise kOwonFallbackPoints is stored
    // and a red message is logged.
    Write(QStringLiteral(":SWE:POIN?\n"));
    QString reply = m_.instruments.io.ReadAnalyzerReplyBasic(QStringLiteral("5000"));
    reply.remove(QLatin1Char('\r'));
    reply.remove(QLatin1Char('\n'));
    const std::optional<int> points = ParsePlainInt(reply);
    if (points) {
        is.SweepPoints = *points;
    } else {
        Line(kMessageRed, MessageText(sequence_text::kOwonPointsError));
        is.SweepPoints = kOwonFallbackPoints;
    }
    c.RequestAnalyzerTrace();
    DelayMs(1000, false);
    ReadAndDisplay(ctx, TraceReaderKind::OwonPoints);
}

}  // namespace quorvel
