// The segment sequences of the UNI-T analyzers.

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

const QString kNotEmi = QStringLiteral("notemi");
const QString kEmi = QStringLiteral("emi");

}  // namespace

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
    ReadAndDisplay(ctx, TraceReaderKind::UniT);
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
    DropTraceReply(TraceReaderKind::UniTEmi, s);
    TwoTraceReading(ctx, plan, ":FETC:EMI1?", ":FETC:EMI2?", TraceReaderKind::UniTEmi);
}

}  // namespace quorvel
