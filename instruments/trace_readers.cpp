// One decoded reply written into its series, with the messages the readers give.
#include "instruments/trace_readers.h"

#include <algorithm>

#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/number_format.h"
#include "platform/chart/chart_series.h"

namespace quorvel {

namespace {

void AddReadoutLines(TraceStepping stepping, const std::vector<double>& received,
                     const std::vector<double>& finalLevels, QVector<MessageLine>& lines) {
    const QChar dot = QLatin1Char('.');
    double x = stepping.startKhz;
    for (std::size_t i = 0; i < finalLevels.size(); ++i) {
        const QString xText = FormatFixed(x, 10, 15, dot);
        lines.push_back(
            {QLatin1Char('>') + xText + QLatin1String("->") + FormatFixed(received[i], 2, 15, dot),
             kMessageBlack});
        lines.push_back(
            {QLatin1Char('#') + xText + QLatin1String("->") + FormatFixed(finalLevels[i], 2, 15, dot),
             kMessageBlack});
        x += stepping.stepKhz;
    }
}

}  // namespace

TraceReadResult ApplyTraceReply(TraceReaderKind kind, const QByteArray& reply, const TraceTarget& target,
                                const TraceReaderContext& context, const TraceReaderArgs& args) {
    SetDecimalSeparator(QLatin1Char('.'));
    const bool block = kind == TraceReaderKind::Rigol;
    DecodedTrace trace =
        block ? DecodeRigolBlock(reply, context) : DecodeAsciiTrace(kind, reply, context, args);

    TraceReadResult result;
    result.count = trace.count;
    result.conversionError = trace.conversionError;
    result.badValueText = trace.badValueText;

    // The points step from start to stop over the analyzer's point count: values beyond it would
    // land past the segment's stop frequency, so they are dropped, with one size warning per reply.
    const int points = kind == TraceReaderKind::OwonPoints ? args.pointCount : context.SweepPoints;
    if (points > 1 && trace.levels.size() > static_cast<std::size_t>(points)) {
        trace.levels.resize(static_cast<std::size_t>(points));
        trace.received.resize(static_cast<std::size_t>(points));
        const bool reported = std::any_of(trace.messages.begin(), trace.messages.end(),
                                          [](const TraceMessage& m) { return m.number == 71; });
        if (!reported) trace.messages.push_back({71, MessageText(71)});
    }

    // The block's size warning comes before its points, the lists' messages as they are met.
    for (const TraceMessage& message : trace.messages)
        result.panelLines.push_back({message.text, kMessageRed});

    if (target.series && !trace.levels.empty()) {
        const TraceStepping stepping =
            TraceStep(target.startHz, target.stopHz, points, static_cast<int>(trace.levels.size()));
        const bool readout = block && context.ShowReadoutValues;
        std::vector<double> finalLevels;
        result.written = WriteTracePoints(*target.series, target.colour, stepping, trace.levels,
                                          context.MaxHoldOn, readout ? &finalLevels : nullptr);
        if (readout) AddReadoutLines(stepping, trace.received, finalLevels, result.panelLines);
    }

    result.boxMessage = trace.boxMessage;
    return result;
}

}  // namespace quorvel
